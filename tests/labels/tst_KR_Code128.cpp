/*
 * Checks KR_Code128 from its pattern table through encoding to painting. The encoder returns a
 * byte array of bar and space widths in modules. The values helper maps those widths back to
 * symbol values by matching each group against func_Pattern, so encoding expectations can be
 * written as symbol lists. Painting is checked on a white image: the test samples the first and
 * last pixel column of each bar and space at mid height, then looks for text pixels above or below
 * the bars.
 */
#include "KR_Code128.h"

#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>

// Code 128 patterns, encoding (code sets B and C) and painting.
class tst_KR_Code128 : public QObject
{
    Q_OBJECT

    // Symbol values read back from the widths through the pattern table.
    static QList<int> values(const QByteArray& pWidths)
    {
        // Reads the widths in groups of six; a group that matches no pattern comes back as -1, so
        // a bad encoding shows up in the compared list rather than stopping the read. For "AB" the
        // 31 widths give four groups of six and a last group of seven, read back as 104, 33, 34,
        // 102, 106.
        QList<int> result;
        int at = 0;
        while (at < pWidths.size()) {
            // Exactly seven widths left is taken as the seven-width stop pattern; any other
            // remainder is read in sixes.
            const int length = (pWidths.size() - at == 7) ? 7 : 6;
            QString pattern;
            // The bound on at + i keeps a short trailing group from reading past the array; such a
            // group matches no pattern and gives -1.
            for (int i = 0; i < length && at + i < pWidths.size(); ++i)
                pattern += QChar('0' + pWidths.at(at + i));
            int value = -1;
            // Every value from 0 to 106 is tried; patternTable checks that the 107 patterns are
            // distinct, so at most one matches.
            for (int v = 0; v <= 106; ++v) {
                if (KR_Code128::func_Pattern(v) == pattern)
                    value = v;
            }
            result << value;
            at += length;
        }
        return result;
    }

private slots:
    void patternTable()
    {
        QCOMPARE(var_Code128Patterns[0], QStringLiteral("212222"));
        QCOMPARE(var_Code128Patterns[1], QStringLiteral("222122"));
        QCOMPARE(var_Code128Patterns[2], QStringLiteral("222221"));
        QCOMPARE(var_Code128Patterns[102], QStringLiteral("411131"));
        QCOMPARE(var_Code128Patterns[103], QStringLiteral("211412"));
        QCOMPARE(var_Code128Patterns[104], QStringLiteral("211214"));
        QCOMPARE(var_Code128Patterns[105], QStringLiteral("211232"));
        QCOMPARE(var_Code128Patterns[106], QStringLiteral("2331112"));
        // The entry after the stop pattern is an empty string.
        QCOMPARE(var_Code128Patterns[107], QString());
        QSet<QString> distinct;
        // Each width must be 1 to 4 modules, each symbol must total 11 modules and the stop 13,
        // and no two strings may be equal.
        for (int value = 0; value <= 106; ++value) {
            const QString pattern = var_Code128Patterns[value];
            int modules = 0;
            int barModules = 0;
            for (int i = 0; i < pattern.size(); ++i) {
                const int width = pattern.at(i).digitValue();
                QVERIFY2(width >= 1 && width <= 4, qPrintable(pattern));
                modules += width;
                // Even positions are bars, since each pattern starts with a bar.
                if (i % 2 == 0)
                    barModules += width;
            }
            QCOMPARE(modules, value == 106 ? 13 : 11);
            // The standard's bars always take an even number of modules.
            if (value < 106)
                QVERIFY2(barModules % 2 == 0, qPrintable(QString::number(value)));
            distinct.insert(pattern);
        }
        // 107 distinct strings means no two symbol values share a pattern.
        QCOMPARE(distinct.size(), 107);
    }

    void patternLookup_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("pattern");
        // Values past 106 and below 0 give an empty pattern, not a neighbour's.
        QTest::newRow("start B") << 104 << "211214";
        QTest::newRow("stop") << 106 << "2331112";
        QTest::newRow("107") << 107 << "";
        QTest::newRow("200") << 200 << "";
        QTest::newRow("negative") << -1 << "";
    }
    void patternLookup()
    {
        QFETCH(int, value);
        QFETCH(QString, pattern);
        QCOMPARE(KR_Code128::func_Pattern(value), pattern);
    }

    void encodedValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("values");
        // Each list is start code, data values, checksum and stop. The checksum is the start value
        // plus each data value times its position, modulo 103: for "1234" in set C, 105 + 1·12 +
        // 2·34 = 185, and 185 mod 103 = 82.
        QTest::newRow("1234") << "1234" << QList<int>{105, 12, 34, 82, 106};
        QTest::newRow("AB") << "AB" << QList<int>{104, 33, 34, 102, 106};
        // Four trailing digits switch from set B to set C with 99; in "1234AB" the value 100
        // switches back to B.
        QTest::newRow("AB1234") << "AB1234" << QList<int>{104, 33, 34, 99, 12, 34, 102, 106};
        QTest::newRow("1234AB") << "1234AB" << QList<int>{105, 12, 34, 100, 33, 34, 66, 106};
        // An odd digit run starts set C with 12 and 34, and the fifth digit goes to set B after
        // 100 as 21.
        QTest::newRow("12345") << "12345" << QList<int>{105, 12, 34, 100, 21, 54, 106};
        // Three digits are too short a run to start in set C, so they are encoded in B as their
        // character codes minus 32.
        QTest::newRow("123 stays in B") << "123" << QList<int>{104, 17, 18, 19, 8, 106};
        // The run "07" has only two digits, so after switching back with 100 it stays in B.
        QTest::newRow("program ID") << "A1234_07" << QList<int>{104, 33, 99, 12, 34, 100, 63, 16, 23, 33, 106};
        // Tab and é both come out as 0, the set B space, while ~ keeps 94; checksum 104 + 3·94 =
        // 386, and 386 mod 103 = 77.
        QTest::newRow("control and wide characters as spaces")
            << QStringLiteral("\t\u00e9~") << QList<int>{104, 0, 0, 94, 77, 106};
    }
    void encodedValues()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, values);
        // Comparing symbol values rather than raw widths makes a mismatch readable.
        QCOMPARE(this->values(KR_Code128::func_Encode(text)), values);
    }

    void widthsOfTheSymbol()
    {
        const QByteArray widths = KR_Code128::func_Encode(QStringLiteral("AB1234"));
        // "AB1234" gives seven six-width symbols (start, A, B, 99, 12, 34, checksum) plus the
        // seven-width stop: 49 widths.
        QCOMPARE(widths.size(), 7 * 6 + 7);
        int modules = 0;
        for (const char width : widths)
            modules += width;
        // Widths are in modules: 7 × 11 + 13 = 90. func_Width scales that by var_ModuleWidth, here
        // 3 × 90 = 270.
        QCOMPARE(modules, 11 * 7 + 13);
        KR_Code128 code;
        code.var_ModuleWidth = 3;
        code.func_SetText(QStringLiteral("AB1234"));
        // func_SetText stores both the text and the same widths that func_Encode returns.
        QCOMPARE(code.var_Widths, widths);
        QCOMPARE(code.var_Text, QStringLiteral("AB1234"));
        QCOMPARE(code.func_Width(), 3 * (11 * 7 + 13));
    }

    void lengthLimits_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("encoded");
        // Empty text and text over 100 characters encode to nothing. func_SetText still keeps the
        // text, but func_Width is then not positive.
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("one") << 1 << true;
        QTest::newRow("100") << 100 << true;
        QTest::newRow("101") << 101 << false;
    }
    void lengthLimits()
    {
        QFETCH(int, length);
        QFETCH(bool, encoded);
        const QString text(length, QLatin1Char('x'));
        QCOMPARE(!KR_Code128::func_Encode(text).isEmpty(), encoded);
        KR_Code128 code;
        code.func_SetText(text);
        QCOMPARE(code.var_Text, text);
        QCOMPARE(code.func_Width() > 0, encoded);
    }

    void digitRuns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("run");
        // func_DigitRun gives the length of the digit run starting at index, rounded down to an
        // even count: five digits give 4, three give 2, one gives 0.
        QTest::newRow("five digits") << "12345" << 0 << 4;
        QTest::newRow("from inside") << "A1234" << 1 << 4;
        QTest::newRow("three") << "123A" << 0 << 2;
        QTest::newRow("one") << "1A" << 0 << 0;
        QTest::newRow("letter") << "A12" << 0 << 0;
        // An index at or past the end, or below 0, gives 0 instead of reading outside the text.
        QTest::newRow("past the end") << "12" << 2 << 0;
        QTest::newRow("negative") << "12" << -1 << 0;
        // Digits of another script count as digits here.
        QTest::newRow("other script digits") << QStringLiteral("\u0661\u0662") << 0 << 2;
    }
    void digitRuns()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QFETCH(int, run);
        QCOMPARE(KR_Code128::func_DigitRun(text, index), run);
    }

    // Bars from the left edge, spaces untouched, text below or above.
    void paintingBarsAndText_data()
    {
        QTest::addColumn<bool>("showText");
        QTest::addColumn<bool>("above");
        QTest::newRow("bars only") << false << false;
        QTest::newRow("text below") << true << false;
        QTest::newRow("text above") << true << true;
    }
    void paintingBarsAndText()
    {
        QFETCH(bool, showText);
        QFETCH(bool, above);
        KR_Code128 code;
        code.var_ModuleWidth = 2;
        code.var_Height = 40.0f;
        code.var_ShowText = showText;
        code.var_TextAbove = above;
        code.func_SetText(QStringLiteral("AB"));
        // Twenty spare columns on the right let the test check that painting stops at func_Width.
        QImage image(code.func_Width() + 20, 50, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        const int fontHeight = QFontMetrics(painter.font()).height();
        code.func_Paint(&painter, QRect(0, 0, image.width(), 50));
        painter.end();

        // Shown text takes its font height out of var_Height: a font 13 pixels high would leave
        // bars 27 pixels high.
        const int barHeight = showText ? int(40.0f - float(fontHeight)) : 40;
        // With text above, the bars are expected to start one row above the font height.
        const int barsTop = (showText && above) ? fontHeight - 1 : 0;
        // Colours are sampled half way down the bars.
        const int y = barsTop + barHeight / 2;
        int x = 0;
        for (int i = 0; i < code.var_Widths.size(); ++i) {
            const int width = code.var_Widths.at(i) * 2;
            const QColor expected = (i % 2 == 0) ? QColor(Qt::black) : QColor(Qt::white);
            // The first and last pixel of each element are checked: bars at even indices must be
            // black, spaces white, and each element is its width times the module width of 2.
            QCOMPARE(image.pixelColor(x, y), expected);
            QCOMPARE(image.pixelColor(x + width - 1, y), expected);
            x += width;
        }
        // The pixel just after the last element must be white.
        QCOMPARE(image.pixelColor(x, y), QColor(Qt::white));
        QCOMPARE(image.pixelColor(0, barsTop), QColor(Qt::black));
        QCOMPARE(image.pixelColor(0, barsTop + barHeight - 1), QColor(Qt::black));
        // Some ink in the text band when the text is shown.
        const int bandTop = above ? 0 : barHeight - 1;
        bool ink = false;
        for (int row = bandTop; row < bandTop + fontHeight && row < image.height(); ++row) {
            for (int column = 0; column < image.width(); ++column) {
                // Only rows outside the bars count, so the bars' own black pixels are never taken
                // for text.
                if (image.pixelColor(column, row) != QColor(Qt::white) && (row < barsTop || row >= barsTop + barHeight))
                    ink = true;
            }
        }
        // Ink is expected exactly when text is shown.
        QCOMPARE(ink, showText);
    }
};

// QTEST_MAIN makes a GUI application, which fonts and painting on a QImage need.
QTEST_MAIN(tst_KR_Code128)
#include "tst_KR_Code128.moc"

/*
 * Checks the module's unit and formatting helpers in TQuenlow_NS. It covers the command enum's
 * numbering, the parsing of unit keys and sub-module names, and the clamping of stored values. It
 * also covers truncation to a fraction, the text of lengths in inches, feet and millimetres, and
 * copying lines to the clipboard. The formatting functions read the namespace's unit globals, so
 * each formatting test sets them through setUnits first, and cleanup restores the defaults after
 * every test.
 */
#include "TQuenlow_NS.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QTest>

// Module commands, unit settings and the formatting of lengths.
class tst_TQuenlow_Units : public QObject
{
    Q_OBJECT

    static void setUnits(int pDisplay, int pDenominator, bool pOptimise, double pMMperInch = 25.4)
    {
        // These are namespace globals shared by all tests, so a value left here would leak into
        // the next test.
        TQuenlow_NS::var_UnitsDisplay = pDisplay;
        TQuenlow_NS::var_ImperialDenominator = pDenominator;
        TQuenlow_NS::var_ImperialOptimise = pOptimise;
        TQuenlow_NS::var_MMperInch = pMMperInch;
    }

private slots:
    // Runs after each test function and resets to millimetres, sixteenths, reduction on and 25.4
    // mm per inch.
    void cleanup() { setUnits(TQuenlow_NS::METRIC_MM, 16, true); }

    void moduleCommandNumbers()
    {
        const QMetaEnum commands = QMetaEnum::fromType<TQuenlow_NS::ModuleCMD>();
        // There are 41 values from 1000 to 1040; minus the 9 listed gaps that leaves 32, which
        // matches the key count, so no key lies outside this range.
        QCOMPARE(commands.keyCount(), 32);
        QList<int> unused{1014, 1016, 1017, 1018, 1019, 1020, 1021, 1023, 1024};
        for (int value = 1000; value <= 1040; ++value)
            QCOMPARE(commands.valueToKey(value) != nullptr, !unused.contains(value));
        QCOMPARE(commands.keyToValue("FEEDER_FEED_TO_LINE"), 1025);
        QCOMPARE(commands.keyToValue("NESTING_CANCELSLABS_ERROR"), 1015);
        QCOMPARE(commands.keyToValue("MANIFEST_RELOAD_ACTIVITY"), 1040);
        QCOMPARE(QString::fromLatin1(TQuenlow_NS::var_ModuleName), QStringLiteral("TovikQuenlow"));
    }

    void unitKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("display");
        QTest::addColumn<int>("units");
        // The rows expect keys to be trimmed but matched with case, so lower case, numbers and
        // empty text fall back to 0. Each text is read once as a display value and once as a file
        // units value, where only IMPERIAL gives 1.
        QTest::newRow("inches with blanks") << "  IMPERIAL_INCHES " << 2 << 0;
        QTest::newRow("lower case") << "imperial_inches" << 0 << 0;
        QTest::newRow("feet") << "IMPERIAL_FEET" << 1 << 0;
        QTest::newRow("metric mm") << "METRIC_MM" << 0 << 0;
        QTest::newRow("imperial files") << "IMPERIAL" << 0 << 1;
        QTest::newRow("metric files") << "METRIC" << 0 << 0;
        QTest::newRow("a number") << "1" << 0 << 0;
        QTest::newRow("empty") << "" << 0 << 0;
    }
    void unitKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, display);
        QFETCH(int, units);
        QCOMPARE(TQuenlow_NS::func_GetUnitsDisplayValue(text), display);
        QCOMPARE(TQuenlow_NS::func_GetUnitsValue(text), units);
    }

    void validValues()
    {
        // Values outside the accepted range, such as 3 or -1 for the display and 2 for the units,
        // come back as 0.
        QCOMPARE(TQuenlow_NS::func_ValidUnitsDisplay(2), 2);
        QCOMPARE(TQuenlow_NS::func_ValidUnitsDisplay(3), 0);
        QCOMPARE(TQuenlow_NS::func_ValidUnitsDisplay(-1), 0);
        QCOMPARE(TQuenlow_NS::func_ValidUnits(1), 1);
        QCOMPARE(TQuenlow_NS::func_ValidUnits(2), 0);
    }

    void subModuleNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("value");
        QTest::newRow("LINE") << "LINE" << 0;
        // Unlike the unit keys, sub-module names are expected trimmed and matched without regard
        // to case; a scoped name, empty text or an unknown name gives -1.
        QTest::newRow("cnc with blanks") << " cnc  " << 1;
        QTest::newRow("Info") << "Info" << 2;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("other") << "SAW" << -1;
        QTest::newRow("scoped") << "TQuenlow_NS::INFO" << -1;
    }
    void subModuleNames()
    {
        QFETCH(QString, name);
        QFETCH(int, value);
        QCOMPARE(TQuenlow_NS::func_GetSubModuleValue(name), value);
    }

    void truncateToFraction_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<double>("result");
        // Worked example: 1.99 × 4 = 7.96 is cut to 7, giving 7/4 = 1.75, and the negative row
        // expects -1.75, so the cut goes toward zero. Likewise 3.99 × 16 = 63.84 gives 63/16 =
        // 3.9375. A denominator of zero or below returns the value unchanged.
        QTest::newRow("1.99 by quarters") << 1.99 << 4 << 1.75;
        QTest::newRow("-1.99 by quarters") << -1.99 << 4 << -1.75;
        QTest::newRow("exact multiple") << 0.75 << 4 << 0.75;
        QTest::newRow("2.3 by tenths") << 2.3 << 10 << 2.3;
        QTest::newRow("sixteenths") << 3.99 << 16 << 3.9375;
        QTest::newRow("zero denominator") << 1.99 << 0 << 1.99;
        QTest::newRow("negative denominator") << 1.99 << -4 << 1.99;
    }
    void truncateToFraction()
    {
        QFETCH(double, value);
        QFETCH(int, denominator);
        QFETCH(double, result);
        QCOMPARE(TQuenlow_NS::func_TruncateToFraction(value, denominator), result);
    }

    void formatInches_data()
    {
        QTest::addColumn<double>("inches");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<bool>("optimise");
        QTest::addColumn<QString>("text");
        // Here the fraction is rounded, not cut: 3.99 × 16 = 63.84 rounds to 64/16, a whole 4, and
        // 2.3 × 16 = 36.8 rounds to 37, giving 2 5/16. A zero whole part is dropped, and a zero
        // fraction leaves only the whole number.
        QTest::newRow("zero") << 0.0 << 16 << true << "0\"";
        QTest::newRow("half, no whole part") << 0.5 << 16 << true << "1/2\"";
        QTest::newRow("3.25") << 3.25 << 16 << true << "3 1/4\"";
        QTest::newRow("rounds up to a whole inch") << 3.99 << 16 << true << "4\"";
        QTest::newRow("2.3") << 2.3 << 16 << true << "2 5/16\"";
        QTest::newRow("three eighths") << 1.375 << 16 << true << "1 3/8\"";
        // With optimise on, each expected fraction is in lowest terms (8/16, 5/10 and 6/12 become
        // 1/2; 3/10 is kept); with it off, the raw count over the denominator is shown.
        QTest::newRow("reduction off") << 0.5 << 16 << false << "8/16\"";
        QTest::newRow("denominator 2 is not reduced") << 2.5 << 2 << true << "2 1/2\"";
        QTest::newRow("denominator 10 reduces by halving") << 1.5 << 10 << true << "1 1/2\"";
        QTest::newRow("denominator 10, 3/10 stays") << 1.3 << 10 << true << "1 3/10\"";
        QTest::newRow("denominator 12, 6/12") << 0.5 << 12 << true << "1/2\"";
        // A denominator of zero or below falls back to 16.
        QTest::newRow("zero denominator keeps 16") << 0.5 << 0 << false << "8/16\"";
        QTest::newRow("negative denominator keeps 16") << 3.25 << -8 << true << "3 1/4\"";
    }
    void formatInches()
    {
        QFETCH(double, inches);
        QFETCH(int, denominator);
        QFETCH(bool, optimise);
        QFETCH(QString, text);
        setUnits(TQuenlow_NS::IMPERIAL_INCHES, denominator, optimise);
        QCOMPARE(TQuenlow_NS::func_FormatInches(inches), text);
    }

    void formatFeetInches_data()
    {
        QTest::addColumn<double>("inches");
        QTest::addColumn<int>("denominator");
        QTest::addColumn<QString>("text");
        // 30.5 inches is 2 feet and 6.5 inches. When the whole inches are 0 but a fraction
        // remains, the empty whole part still leaves its blank, hence two blanks after the foot
        // mark. Below a foot, no foot part is written.
        QTest::newRow("30.5") << 30.5 << 16 << "2' 6 1/2\"";
        QTest::newRow("24") << 24.0 << 16 << "2' 0\"";
        QTest::newRow("12.5 keeps both blanks") << 12.5 << 16 << "1'  1/2\"";
        // 11.99 × 16 rounds to 192 sixteenths, which is 12 inches and carries into the feet.
        QTest::newRow("11.99 carries a foot") << 11.99 << 16 << "1' 0\"";
        QTest::newRow("under a foot") << 7.25 << 16 << "7 1/4\"";
        QTest::newRow("half an inch") << 0.5 << 16 << "1/2\"";
        QTest::newRow("zero") << 0.0 << 16 << "0\"";
        QTest::newRow("23.99 carries into 2 feet") << 23.99 << 16 << "2' 0\"";
        QTest::newRow("zero denominator keeps 16") << 30.5 << 0 << "2' 6 1/2\"";
    }
    void formatFeetInches()
    {
        QFETCH(double, inches);
        QFETCH(int, denominator);
        QFETCH(QString, text);
        setUnits(TQuenlow_NS::IMPERIAL_FEET, denominator, true);
        QCOMPARE(TQuenlow_NS::func_FormatFeetInches(inches), text);
    }

    void numberToText_data()
    {
        QTest::addColumn<int>("display");
        QTest::addColumn<double>("mmPerInch");
        QTest::addColumn<double>("millimetres");
        QTest::addColumn<double>("precision");
        QTest::addColumn<QString>("text");
        // In metric the precision picks the decimals: 1 and 0.5 give none, 0.01 gives two, and
        // 0.1, 0.05, 10, 0 and negatives give one. Numbers have no group separators, and an
        // unknown display counts as metric.
        QTest::newRow("metric, 0.1") << 0 << 25.4 << 1234.56 << 0.1 << "1234.6";
        QTest::newRow("metric, 1") << 0 << 25.4 << 1234.56 << 1.0 << "1235";
        QTest::newRow("metric, 0.01") << 0 << 25.4 << 1234.5 << 0.01 << "1234.50";
        QTest::newRow("metric, 0.5") << 0 << 25.4 << 12.34 << 0.5 << "12";
        QTest::newRow("metric, 0.05") << 0 << 25.4 << 12.34 << 0.05 << "12.3";
        QTest::newRow("metric, 10") << 0 << 25.4 << 12.34 << 10.0 << "12.3";
        QTest::newRow("metric, no group separator") << 0 << 25.4 << 1234567.0 << 1.0 << "1234567";
        QTest::newRow("metric, precision 0 keeps 0.1") << 0 << 25.4 << 12.34 << 0.0 << "12.3";
        QTest::newRow("metric, negative precision keeps 0.1") << 0 << 25.4 << 12.34 << -1.0 << "12.3";
        QTest::newRow("unknown display is metric") << 7 << 25.4 << 12.34 << 1.0 << "12";
        // Imperial rows first divide by mm per inch (82.55 / 25.4 = 3.25, 774.7 / 25.4 = 30.5); a
        // value of zero or below falls back to 25.4.
        QTest::newRow("inches") << 2 << 25.4 << 82.55 << 0.1 << "3 1/4\"";
        QTest::newRow("feet") << 1 << 25.4 << 774.7 << 0.1 << "2' 6 1/2\"";
        QTest::newRow("inches, other mm per inch") << 2 << 25.0 << 50.0 << 1.0 << "2\"";
        QTest::newRow("inches, zero mm per inch keeps 25.4") << 2 << 0.0 << 82.55 << 0.1 << "3 1/4\"";
        QTest::newRow("feet, negative mm per inch keeps 25.4") << 1 << -1.0 << 774.7 << 0.1 << "2' 6 1/2\"";
    }
    void numberToText()
    {
        QFETCH(int, display);
        QFETCH(double, mmPerInch);
        QFETCH(double, millimetres);
        QFETCH(double, precision);
        QFETCH(QString, text);
        setUnits(display, 16, true, mmPerInch);
        QCOMPARE(TQuenlow_NS::func_NumberToText(millimetres, precision), text);
    }

    void copyToClipboard()
    {
        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        // The lines are joined by newlines with no trailing one; an empty list replaces the old
        // text with empty text.
        TQuenlow_NS::func_CopyToClipboard({QStringLiteral("A1\t600"), QStringLiteral("B7\t300")});
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("A1\t600\nB7\t300"));
        TQuenlow_NS::func_CopyToClipboard({});
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    }
};

QTEST_MAIN(tst_TQuenlow_Units)
#include "tst_TQuenlow_Units.moc"

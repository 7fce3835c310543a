#include "KR_Delegate_Cell.h"
#include "KR_ManifestKeysCheck.h"
#include "KR_Delegate_Rect.h"
#include "KR_Delegate_Root.h"
#include "KR_Model_Manifests.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>

using namespace Manifests;

// The manifest delegates: box layout and what each paints.
class tst_KR_Delegate_Manifests : public QObject
{
    Q_OBJECT

    const QDate d1{2026, 3, 1};
    KR_Model_Manifests* var_Model = nullptr;
    QStandardItem* var_Date = nullptr;
    QStandardItem* var_Order = nullptr;

    QStyleOptionViewItem option(int pWidth) const
    {
        QStyleOptionViewItem option;
        option.font = QApplication::font();
        option.fontMetrics = QFontMetrics(option.font);
        option.rect = QRect(0, 0, pWidth, 20);
        option.state = QStyle::State_Enabled;
        return option;
    }

    QModelIndex proxyIndex(QStandardItem* pItem, int pColumn = 0) const
    {
        return var_Model->var_Proxy.mapFromSource(pItem->index().siblingAtColumn(pColumn));
    }

    // The bold font a root cell paints its texts in.
    static QFont rootFont()
    {
        QFont font = QApplication::font();
        font.setBold(true);
        return font;
    }

    // The width of a root cell's text as the layout measures it: in the font it is painted in.
    int measured(const QString& pText, int pLetters) const
    {
        const QFontMetrics metrics(rootFont());
        return std::max({metrics.boundingRect(pText).width(), metrics.horizontalAdvance(pText),
                         metrics.boundingRect(QString(pLetters, 'O')).width()});
    }

    static QRgb rgb(const QColor& pColour) { return pColour.rgba(); }

private slots:
    void init()
    {
        var_Model = new KR_Model_Manifests(this);
        QList<QStandardItem*> date = KR_Model_Manifests::func_CreateRow(0);
        date[0]->setData(d1, Qt::UserRole + 8);
        var_Model->appendRow(date);
        var_Date = date[0];
        QList<QStandardItem*> order = KR_Model_Manifests::func_CreateRow(1);
        order[0]->setData(QString("A100"), Qt::UserRole + 9);
        order[0]->setData(true, Qt::UserRole + 12);
        order[1]->setData(3, Qt::UserRole);
        var_Date->appendRow(order);
        var_Order = order[0];
    }

    void cleanup()
    {
        delete var_Model;
        var_Model = nullptr;
    }

    void layout_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<int>("extra");
        QTest::newRow("plain, natural width") << false << 0;
        QTest::newRow("plain, stretched") << false << 40;
        QTest::newRow("check box, stretched") << true << 40;
    }

    // An order's root: three boxes, the order's box stretches.
    void layout()
    {
        QFETCH(bool, checkable);
        QFETCH(int, extra);
        var_Model->func_SetCheckable(checkable);
        KR_Delegate_Root delegate;
        const QModelIndex index = proxyIndex(var_Order);
        const int w0 = measured("F", 1);
        const int w1 = measured("A100", 10);
        const int w2 = measured("R", 1);
        QList<CellText> texts;
        const QSize natural = delegate.func_LayoutTexts(option(0), index, &texts);
        const int height = texts.at(0).var_BoxRect.height() + 2;
        const int gap = checkable ? height + 2 : 0;
        QCOMPARE(natural, QSize(gap + w0 + w1 + w2 + 2 * 12 + 10 + 2, height));
        const QSize size = delegate.func_LayoutTexts(option(natural.width() + extra), index, &texts);
        QCOMPARE(size.width(), natural.width() + extra);
        QCOMPARE(texts.size(), 3);
        QCOMPARE(texts[0].var_BoxRect.topLeft(), QPoint(1 + gap, 1));
        QCOMPARE(texts[0].var_TextRect.topLeft(), QPoint(6 + gap, 1));
        QCOMPARE(texts[1].var_TextRect.left(), 6 + gap + w0 + 12);
        QCOMPARE(texts[1].var_TextRect.width(), w1 + extra);
        QCOMPARE(texts[2].var_TextRect.left(), 6 + gap + w0 + 12 + w1 + 12 + extra);
        // Two pixels between neighbouring boxes.
        QCOMPARE(texts[1].var_BoxRect.left() - texts[0].var_BoxRect.right() - 1, 2);
        QCOMPARE(texts[2].var_BoxRect.left() - texts[1].var_BoxRect.right() - 1, 2);
        QCOMPARE(texts[2].var_BoxRect.right() + 2, size.width());
        QCOMPARE(texts[1].var_Text, QString("A100"));
        QCOMPARE(texts[2].var_Colour, QColor(0xFF, 0x00, 0xFF));
        QVERIFY(texts[1].var_Font.bold());
        QCOMPARE(texts[1].var_Alignment, int(Qt::AlignCenter));
    }

    void longKey_data()
    {
        QTest::addColumn<bool>("checkable");
        QTest::addColumn<double>("lacking");
        QTest::newRow("as wide as it asks") << false << 0.0;
        QTest::newRow("a little short") << false << 0.05;
        QTest::newRow("check box, a little short") << true << 0.05;
        QTest::newRow("half short") << false << 0.5;
        QTest::newRow("at its least") << false << 1.0;
    }

    // A twenty-character order in a cell that lacks the share "lacking" of
    // what the number can give up (all but a "…"): the cell still asks for
    // the room of the whole number, which it shows whole where it has it;
    // short of it, the number is cut in its middle with "…", keeping its
    // start and its end, drawn within its box, and the boxes after it stay
    // within the cell. The row's tooltip holds the whole number.
    void longKey()
    {
        QFETCH(bool, checkable);
        QFETCH(double, lacking);
        const QString number = QStringLiteral("SO8130001-REWORK-A12");
        var_Order->setData(number, Qt::UserRole + 9);
        var_Model->func_SetCheckable(checkable);
        KR_Delegate_Root delegate;
        const QModelIndex index = proxyIndex(var_Order);
        const int natural = delegate.sizeHint(option(0), index).width();
        const int least = QFontMetrics(rootFont()).horizontalAdvance(QChar(0x2026));
        const int lack = qRound(lacking * (measured(number, 10) - least));
        const int width = natural - lack;
        QCOMPARE(delegate.sizeHint(option(width), index).width(), natural);
        QList<CellText> texts;
        delegate.func_LayoutTexts(option(width), index, &texts);
        QCOMPARE(texts.size(), 3);
        const CellText& key = texts.at(1);
        QCOMPARE(key.var_Text, number);
        QVERIFY(key.var_Font.bold());
        const QString shown = func_ShownText(key);
        const int drawn = QFontMetrics(key.var_Font).horizontalAdvance(shown);
        QVERIFY2(drawn <= key.var_TextRect.width(), qPrintable(QStringLiteral("\"%1\" is %2 px in %3 px")
                                                                   .arg(shown)
                                                                   .arg(drawn)
                                                                   .arg(key.var_TextRect.width())));
        if (lack == 0) {
            QCOMPARE(shown, number);
        } else {
            const qsizetype mark = shown.indexOf(QChar(0x2026));
            QVERIFY2(mark >= 0 && number.startsWith(shown.left(mark)) && number.endsWith(shown.mid(mark + 1)),
                     qPrintable(shown));
        }
        const int end = texts.at(2).var_BoxRect.right();
        QVERIFY2(end < width, qPrintable(QStringLiteral("R box ends at %1 of a %2 px cell").arg(end).arg(width)));
        QCOMPARE(index.data(Qt::ToolTipRole).toString(), number);

        // Painted, nothing but the order's frame on the cell's edge lies past the cell.
        QImage image(width + 60, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            delegate.paint(&painter, option(width), index);
        }
        for (int x = width + 1; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                QVERIFY2(image.pixel(x, y) == rgb(QColor(Qt::white)),
                         qPrintable(QStringLiteral("painted at %1,%2 past a %3 px cell").arg(x).arg(y).arg(width)));
    }

    // A suspended order's note in its cell at every width from the room of
    // a "…" to that of the whole note: it keeps its start (who and why) in
    // whole words with "…" after the last, never a part of a word or of a
    // time, and loses no more words than its room lacks, drawn within its
    // box and its cell; a note is free text, so a "Reason:" in it binds no
    // words before it. Its tooltip holds the whole note. (An order's number,
    // one word, keeps its middle cut: longKey.)
    void noteCut_data()
    {
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("reads");
        QTest::newRow("a wait") << "Waiting for the customer's template"
                                << "Olivia Office - Waiting for the customer's template - \u2026";
        QTest::newRow("a reason") << "Reason: the customer's template is late" << "Olivia Office - \u2026";
        QTest::newRow("a reason after a wait") << "Waiting for the template. Reason: it is late"
                                               << "Olivia Office - Waiting \u2026";
    }
    void noteCut()
    {
        QFETCH(QString, details);
        QFETCH(QString, reads);
        QStandardItem* notes = var_Model->itemFromIndex(var_Order->index().siblingAtColumn(7));
        notes->setData(2, Qt::UserRole);
        notes->setData(QString("Olivia Office"), Qt::UserRole + 8);
        notes->setData(details, Qt::UserRole + 9);
        notes->setData(QDateTime(QDate(2026, 12, 16), QTime(9, 14, 18), Qt::UTC), Qt::UserRole + 10);
        KR_Delegate_Rect delegate;
        const QModelIndex index = proxyIndex(var_Order, 7);
        const QString whole = index.data(Qt::UserRole + 2).toStringList().value(1);
        QVERIFY2(whole.startsWith("Olivia Office - " + details + " - ["), qPrintable(whole));
        QCOMPARE(index.data(Qt::ToolTipRole).toString(), whole);

        const int natural = delegate.sizeHint(option(0), index).width();
        QList<CellText> texts;
        delegate.func_LayoutTexts(option(natural), index, &texts);
        QCOMPARE(texts.size(), 2);
        const QFontMetrics metrics(texts.at(1).var_Font);
        const int least = natural - (texts.at(1).var_TextRect.width() - metrics.horizontalAdvance(QChar(0x2026)));
        QStringList shownAt;
        for (int width = least; width <= natural; ++width) {
            delegate.func_LayoutTexts(option(width), index, &texts);
            const CellText& note = texts.at(1);
            QCOMPARE(note.var_Text, whole);
            const QString shown = func_ShownText(note);
            const QString at = QStringLiteral("at %1 px: \"%2\" in %3 px").arg(width).arg(shown).arg(note.var_TextRect.width());
            QVERIFY2(metrics.horizontalAdvance(shown) <= note.var_TextRect.width(), qPrintable(at));
            QVERIFY2(texts.last().var_BoxRect.right() < width, qPrintable(at));
            const QString wrong = KR_ManifestKeysCheck::cutWrong(whole, shown);
            QVERIFY2(wrong.isEmpty(), qPrintable(at + QStringLiteral(": ") + wrong));
            if (shown != whole) {
                // The next whole word and "…" would not fit.
                qsizetype next = shown.size() - 1;
                while (next < whole.size() && !whole.at(next).isSpace())
                    ++next;
                while (next < whole.size() && whole.at(next).isSpace())
                    ++next;
                const QString more = next < whole.size() ? whole.left(next) + QChar(0x2026) : whole;
                QVERIFY2(metrics.horizontalAdvance(more) > note.var_TextRect.width(),
                         qPrintable(at + QStringLiteral(", where \"%1\" fits").arg(more)));
            }
            if (shownAt.isEmpty() || shownAt.last() != shown)
                shownAt << shown;
        }
        QCOMPARE(shownAt.first(), QString(QChar(0x2026)));
        QCOMPARE(shownAt.last(), whole);
        QVERIFY2(shownAt.contains(reads), qPrintable(shownAt.join(" | ")));
    }

    void noTexts()
    {
        KR_Delegate_Rect delegate;
        QList<CellText> texts;
        const QModelIndex index = proxyIndex(var_Date, 1);
        QCOMPARE(delegate.func_LayoutTexts(option(100), index, &texts), delegate.QStyledItemDelegate::sizeHint(option(100), index));
        QVERIFY(texts.isEmpty());
    }

    // Date, order and part rows painted into an image.
    void painting()
    {
        QImage image(200, 20, QImage::Format_ARGB32);
        auto paint = [&](const QAbstractItemDelegate& pDelegate, const QModelIndex& pIndex, bool pSelected = false) {
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOptionViewItem opt = option(200);
            if (pSelected)
                opt.state |= QStyle::State_Selected;
            pDelegate.paint(&painter, opt, pIndex);
        };
        KR_Delegate_Root root;
        KR_Delegate_Cell cell;
        KR_Delegate_Rect rect;

        // A date row: the gradient's base colour at the bottom, white near 30 %.
        paint(rect, proxyIndex(var_Date, 1));
        QCOMPARE(image.pixel(190, 17), rgb(QColor(0x80, 0x80, 0xFF)));
        QCOMPARE(image.pixel(150, 0), rgb(QColor(0xE6, 0xE6, 0xE6)));
        // The root's date box on top of it, in the tint of the date colour.
        paint(root, proxyIndex(var_Date));
        QCOMPARE(image.pixel(20, 8), rgb(QColor::fromHsl(QColor(0x80, 0x80, 0xFF).hslHue(),
                                                          QColor(0x80, 0x80, 0xFF).hslSaturation(), 242)));

        // An order row: tinted boxes with coloured outlines, full colour when selected.
        paint(root, proxyIndex(var_Order));
        const QColor tint = QColor::fromHsl(QColor(0, 0, 0x80).hslHue(), QColor(0, 0, 0x80).hslSaturation(), 242);
        QCOMPARE(image.pixel(40, 8), rgb(tint));
        paint(root, proxyIndex(var_Order), true);
        QCOMPARE(image.pixel(40, 8), rgb(QColor(0, 0, 0x80)));
        // The colours column's delegate leaves the order's texts to the style inside the light-grey frame.
        paint(cell, proxyIndex(var_Order, 1));
        QCOMPARE(image.pixel(40, 8), rgb(QColor(Qt::white)));
        QCOMPARE(image.pixel(100, 0), rgb(QColor(0xC0, 0xC0, 0xC0)));
        paint(rect, proxyIndex(var_Order, 1));
        QCOMPARE(image.pixel(40, 8), rgb(QColor::fromHsl(QColor(0, 0x80, 0).hslHue(), QColor(0, 0x80, 0).hslSaturation(), 242)));
    }
};

QTEST_MAIN(tst_KR_Delegate_Manifests)
#include "tst_KR_Delegate_Manifests.moc"

/*
 * Checks the box delegate against sums worked out in the test itself. boxes() stores texts,
 * colours and the stretching box's index in one shared model under user roles 2 to 4. option()
 * builds a fixed 24-pixel-high view option. paint() draws into a white image, and single pixels
 * are then read along its middle row. Expected widths come from the same font the delegate is
 * given, so they hold for whatever font is actually used.
 */
#include "KR_ItemDelegate_Rect.h"
#include "KR_Item_Base.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTest>

// The box delegate: its size hint and its painting into an image.
class tst_KR_ItemDelegate_Rect : public QObject
{
    Q_OBJECT

    QStandardItemModel var_Model;
    // Set once in initTestCase and used both for the options and for the expected text widths.
    QFont var_Font;

    // The model lives for the whole run, so rows pile up; each test uses only the index it gets
    // back.
    QModelIndex boxes(const QStringList& pTexts, const QVariantList& pColours, int pStretch)
    {
        auto* item = new QStandardItem();
        item->setData(pTexts, Qt::UserRole + 2);
        item->setData(pColours, Qt::UserRole + 3);
        item->setData(pStretch, Qt::UserRole + 4);
        var_Model.appendRow(item);
        return item->index();
    }

    QStyleOptionViewItem option(int pWidth, bool pSelected)
    {
        QStyleOptionViewItem opt;
        // Height 24 matches the image height, so row 12 lies across the middle of the boxes.
        opt.rect = QRect(0, 0, pWidth, 24);
        opt.font = var_Font;
        opt.fontMetrics = QFontMetrics(var_Font);
        opt.state = QStyle::State_Enabled;
        if (pSelected)
            opt.state |= QStyle::State_Selected;
        opt.palette = QApplication::palette();
        return opt;
    }

    int textWidth(const QString& pText) const { return QFontMetrics(var_Font).boundingRect(pText).width(); }
    // The minimum box width is the width of pChars capital O's; for 3 that is the width of "OOO".
    int minimum(int pChars) const { return textWidth(QString(pChars, QLatin1Char('O'))); }

    QImage paint(const KR_ItemDelegate_Rect& pDelegate, const QStyleOptionViewItem& pOption,
                 const QModelIndex& pIndex)
    {
        // At least 300 wide and 40 beyond the option, so pixels right of the option rect can be
        // checked to stay white.
        QImage image(qMax(pOption.rect.width() + 40, 300), 24, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setBrush(Qt::NoBrush);
        // A distinctive pen and an empty brush show whether the delegate gives back the painter
        // state it changed.
        const QPen pen(Qt::darkGreen, 3);
        painter.setPen(pen);
        pDelegate.paint(&painter, pOption, pIndex);
        // The painter comes back as it was given.
        [&]() {
            QCOMPARE(painter.pen(), pen);
            QCOMPARE(painter.brush().style(), Qt::NoBrush);
        }();
        painter.end();
        return image;
    }

private slots:
    void initTestCase()
    {
        // Fusion and a named font keep metrics and palette the same from platform to platform.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        var_Font = QFont(QStringLiteral("DejaVu Sans"), 9);
    }

    void sizeHintFromTheTexts_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("minChars");
        QTest::newRow("two texts") << QStringList{"I", "WWWWWWWW"} << 3;
        QTest::newRow("one empty text") << QStringList{""} << 4;
        QTest::newRow("no text") << QStringList{} << 2;
        QTest::newRow("untrimmed") << QStringList{"  A  "} << 1;
    }
    void sizeHintFromTheTexts()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, minChars);
        KR_ItemDelegate_Rect delegate(nullptr, true, minChars);
        const QModelIndex index = boxes(texts, {}, 0);
        const QStyleOptionViewItem opt = option(10, false);
        // With no texts the delegate still sizes one box of the minimum plus 16. Otherwise each
        // box is its text width, raised to the minimum, plus 16, with 2 pixels between neighbours:
        // for {"I", "WWWWWWWW"} and 3 chars that is (minimum(3) + 16) + (textWidth("WWWWWWWW") +
        // 16) + 2.
        int need = minimum(minChars) + 16;
        if (!texts.isEmpty()) {
            need = 2 * int(texts.size()) - 2;
            for (const QString& text : texts)
                need += qMax(textWidth(text), minimum(minChars)) + 16;
        }
        // The base delegate's hint gives the height and a lower bound on the width; the delegate
        // adds 2 to the larger of the two widths.
        const QSize base = QStyledItemDelegate().sizeHint(opt, index);
        const QSize hint = delegate.sizeHint(opt, index);
        QCOMPARE(hint.height(), base.height());
        QCOMPARE(hint.width(), qMax(need, base.width()) + 2);
        QVERIFY(hint.width() > need);
    }

    // Selected: every box is filled with its colour (outlined in white).
    void selectedBoxesAreFilledWithTheirColour()
    {
        KR_ItemDelegate_Rect delegate(nullptr, false, 3);
        const QModelIndex index = boxes({"AB", "CD"}, {QColor(Qt::red), QStringLiteral("#0000ff")}, 0);
        const QImage image = paint(delegate, option(200, true), index);
        // With stretch index 0 the second box keeps its natural width at the right of the
        // 200-pixel option, and the first box takes the room left over.
        const int second = 1 + 200 - (textWidth("CD") + 16) - 3 + 1; // the first box stretches
        QCOMPARE(image.pixelColor(7, 12), QColor(Qt::red));
        QCOMPARE(image.pixelColor(second + 3, 12), QColor(Qt::blue));
        // 260 is past the option width of 200 but inside the 300-pixel image.
        QCOMPARE(image.pixelColor(260, 12), QColor(Qt::white)); // outside the option
    }

    void unselectedBoxesTakeTheLightTintWhenFilled()
    {
        KR_ItemDelegate_Rect delegate(nullptr, true, 3);
        const QModelIndex index = boxes({"AB"}, {QColor(Qt::red)}, 0);
        const QImage image = paint(delegate, option(120, false), index);
        const QColor red(Qt::red);
        // The unselected fill keeps the colour's hue and saturation at HSL lightness 242, fully
        // opaque.
        QCOMPARE(image.pixelColor(7, 12).rgb(), QColor::fromHsl(red.hslHue(), red.hslSaturation(), 242, 255).rgb());
    }

    // Without fill the painter's empty brush leaves the inside untouched and
    // only the outline shows the colour.
    void unselectedBoxesWithoutFillAreOutlines()
    {
        KR_ItemDelegate_Rect delegate(nullptr, false, 3);
        const QModelIndex index = boxes({"AB"}, {QColor(Qt::red)}, 0);
        const QImage image = paint(delegate, option(120, false), index);
        QCOMPARE(image.pixelColor(7, 12), QColor(Qt::white));
        // Anti-aliasing may blend the outline with white, so only red is exact and green just has
        // to stay well below white.
        const QColor edge = image.pixelColor(1, 12);
        QCOMPARE(edge.red(), 255);
        QVERIFY2(edge.green() < 200, qPrintable(edge.name()));
    }

    void noTextsPaintNoBoxes()
    {
        KR_ItemDelegate_Rect delegate(nullptr, true, 3);
        // Stretch index -1 with an empty text list; the whole middle row must stay white.
        const QImage image = paint(delegate, option(120, false), boxes({}, {}, -1));
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixelColor(x, 12), QColor(Qt::white));
    }

    // Boxes wider than the column: the stretching box loses n + 1 pixels.
    void tooNarrowColumnShrinksTheStretchingBox()
    {
        KR_ItemDelegate_Rect delegate(nullptr, false, 3);
        const QModelIndex index = boxes({"WWWW", "WWWW"}, {QColor(Qt::red), QColor(Qt::blue)}, 0);
        const int width = textWidth("WWWW") + 16;
        // The option is only 20 pixels wide, yet the pixels checked below lie past x = 20, so the
        // boxes are laid out at their own widths.
        const QImage image = paint(delegate, option(20, true), index);
        // Expected left edge of the second box: the first box's start at 1, plus its natural width
        // less 3, plus 1.
        const int secondLeft = 1 + (width - 3) + 1;
        QCOMPARE(image.pixelColor(secondLeft + 3, 12), QColor(Qt::blue));
        // Six pixels left of the second box is still inside the shrunk first box.
        QCOMPARE(image.pixelColor(secondLeft - 6, 12), QColor(Qt::red));
    }

    // A base item without a value paints one empty box across the column.
    void baseItemWithoutValue()
    {
        // A base item with no value yields one empty text, so the hint is a single minimum-width
        // box.
        auto* item = new KR_Item_Base();
        var_Model.appendRow(item);
        KR_ItemDelegate_Rect delegate(nullptr, false, 3);
        QStyleOptionViewItem opt = option(120, true);
        QCOMPARE(delegate.sizeHint(opt, item->index()).width(),
                 qMax(minimum(3) + 16, QStyledItemDelegate().sizeHint(opt, item->index()).width()) + 2);
        const QImage image = paint(delegate, opt, item->index());
        const QColor inside = image.pixelColor(60, 12);
        // Pixel 60 lies inside the single box; it must differ from the selection highlight, so the
        // box is painted over the selected background.
        const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        QVERIFY2(inside != highlight, "the box covers the selection");
    }
};

// QTEST_MAIN creates a QApplication, which styles, palettes and font metrics need.
QTEST_MAIN(tst_KR_ItemDelegate_Rect)
#include "tst_KR_ItemDelegate_Rect.moc"

/*
 * Paints the order table's item delegates into white 200×24 images and checks sampled pixel
 * colours. It also drives the combo-box and check-box editors through creating, loading,
 * committing, writing back and placing. All tests share one model, and every call to part()
 * appends a row to it, so rows build up over the run and each test works only on the row it just
 * added. initTestCase fixes the style, font, units, routes, icons and thickness colour table that
 * the expected colours depend on. cleanupTestCase clears the table and resets the icons.
 */
#include "KR_CenterIconDelegate.h"
#include "KR_CheckBoxDelegate.h"
#include "KR_Item_Part.h"
#include "KR_Model_Order.h"
#include "KR_OrderFixtures.h"
#include "KR_OrderIcons.h"
#include "KR_PartPathItemDelegate.h"
#include "KR_PartSizeItemDelegate.h"
#include "TQuenlow_NS.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QWidget>

using namespace Order;
using Model = KR_Model_Order;

namespace
{
// Only red, green and blue are compared, each within pTolerance, and alpha is ignored. The
// tolerance absorbs antialiasing and font rendering differences.
bool near(QColor pActual, QColor pExpected, int pTolerance)
{
    return qAbs(pActual.red() - pExpected.red()) <= pTolerance && qAbs(pActual.green() - pExpected.green()) <= pTolerance
        && qAbs(pActual.blue() - pExpected.blue()) <= pTolerance;
}

// Averages each channel with integer division. For example, (0,128,0) and (200,255,200) give
// (100,191,100). Tests use it as the expected colour of an edge pixel where frame and background
// mix.
QColor blend(QColor pA, QColor pB)
{
    return QColor((pA.red() + pB.red()) / 2, (pA.green() + pB.green()) / 2, (pA.blue() + pB.blue()) / 2);
}

// Whether some pixel of the area is dark (text drawn in a dark pen).
bool hasDarkPixel(const QImage& pImage, const QRect& pArea)
{
    // Both bounds are inclusive, since QRect's right() and bottom() are the last pixel. Lightness
    // is on the 0–255 scale, and the first pixel below 100 ends the scan.
    for (int y = pArea.top(); y <= pArea.bottom(); ++y) {
        for (int x = pArea.left(); x <= pArea.right(); ++x) {
            if (QColor(pImage.pixel(x, y)).lightness() < 100)
                return true;
        }
    }
    return false;
}

// Gives the #rrggbb name, so a failed QVERIFY2 prints the colour actually found.
QString describe(QColor pColour) { return pColour.name(); }
} // namespace

// The order table's delegates painted offscreen into images, and the editors.
class tst_KR_OrderDelegates : public QObject
{
    Q_OBJECT

    QFont var_Font;
    // Created once in initTestCase with the test object as parent. Rows that part() appends are
    // never removed, so later tests see earlier rows.
    Model* var_Model = nullptr;

    // A cell of width pWidth and fixed height 24 at the origin, enabled and active, using the test
    // font and the application palette. The height matches the images that paint() makes.
    QStyleOptionViewItem option(int pWidth, bool pSelected) const
    {
        QStyleOptionViewItem opt;
        opt.rect = QRect(0, 0, pWidth, 24);
        opt.font = var_Font;
        opt.fontMetrics = QFontMetrics(var_Font);
        opt.state = QStyle::State_Enabled | QStyle::State_Active;
        if (pSelected)
            opt.state |= QStyle::State_Selected;
        opt.palette = QApplication::palette();
        return opt;
    }

    // The image is 200 pixels wide whatever the option's width, so anything a delegate draws past
    // a narrow cell still lands in the image. pathPills relies on this for its 20-pixel cell. The
    // painter is ended before returning so that all drawing is flushed into the image.
    QImage paint(const QAbstractItemDelegate& pDelegate, const QStyleOptionViewItem& pOption, const QModelIndex& pIndex)
    {
        QImage image(200, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        pDelegate.paint(&painter, pOption, pIndex);
        painter.end();
        return image;
    }

    // A part row with the thickness, the route and the allowed routes.
    QModelIndex part(double pThickness, int pRoute = 0, const QVariantList& pRoutes = {0})
    {
        // The name comes from the row count before the append (P0, P1, …), so it stays unique
        // across the tests that share the model.
        var_Model->appendRow(func_CreateOrderRow(QStringLiteral("P%1").arg(var_Model->rowCount()), QString()));
        const int row = var_Model->rowCount() - 1;
        // Thickness goes into the thickness column under ROLE_CSV. Route and allowed routes both
        // go into the path column, under ROLE_SQL and ROLE_PATHS. Callers get the thickness index
        // and reach other columns with siblingAtColumn.
        var_Model->setData(var_Model->index(row, Model::COL_THICK), pThickness, ROLE_CSV);
        var_Model->setData(var_Model->index(row, Model::COL_PATH), pRoute, ROLE_SQL);
        var_Model->setData(var_Model->index(row, Model::COL_PATH), pRoutes, ROLE_PATHS);
        return var_Model->index(row, Model::COL_THICK);
    }

private slots:
    void initTestCase()
    {
        // The Fusion style draws the same frames and fills on every platform, so sampled pixels
        // can be compared with fixed colours.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        var_Font = QFont(QStringLiteral("DejaVu Sans"), 9);
        TQuenlow_NS::var_UnitsDisplay = TQuenlow_NS::METRIC_MM;
        TQuenlow_NS::var_PrecisionOrder = 0.1;
        KR_OrderFixtures::fillRoutes();
        Order::func_LoadOrderIcons();
        // Thresholds 12, 20 and 30 each map to a frame colour and a background colour.
        // thicknessClasses expects a thickness to take the style of the highest threshold not
        // above it: 29.9 takes 20's green and 40 takes 30's red. Below 12, as with 6, it expects
        // the light-gray frame on white.
        var_ThicknessStyles.clear();
        var_ThicknessStyles.insert(12, {QColor(0, 0, 255), QColor(200, 200, 255)});
        var_ThicknessStyles.insert(20, {QColor(0, 128, 0), QColor(200, 255, 200)});
        var_ThicknessStyles.insert(30, {QColor(255, 0, 0), QColor(255, 200, 200)});
        var_Model = new Model(this);
    }
    void cleanupTestCase()
    {
        // Undoes the global table and icons that initTestCase set up.
        var_ThicknessStyles.clear();
        Order::func_ResetOrderIcons();
    }

    void thicknessClasses_data()
    {
        QTest::addColumn<double>("thickness");
        QTest::addColumn<QColor>("frame");
        QTest::addColumn<QColor>("background");
        QTest::newRow("20 mm: the second threshold") << 20.0 << QColor(0, 128, 0) << QColor(200, 255, 200);
        QTest::newRow("just below a threshold") << 29.9 << QColor(0, 128, 0) << QColor(200, 255, 200);
        QTest::newRow("above the last threshold") << 40.0 << QColor(255, 0, 0) << QColor(255, 200, 200);
        QTest::newRow("6 mm: the defaults") << 6.0 << QColor(Qt::lightGray) << QColor(Qt::white);
    }
    void thicknessClasses()
    {
        QFETCH(double, thickness);
        QFETCH(QColor, frame);
        QFETCH(QColor, background);
        KR_PartSizeItemDelegate delegate;
        const QImage image = paint(delegate, option(120, false), part(thickness));
        // x = 8 at mid-height lies inside the frame and must show the background. x = 2 lies on
        // the frame's edge, where frame and background mix, so it is compared with their average
        // at a wide tolerance of 40.
        QVERIFY2(near(image.pixelColor(8, 12), background, 3), qPrintable(describe(image.pixelColor(8, 12))));
        QVERIFY2(near(image.pixelColor(2, 12), blend(frame, background), 40),
                 qPrintable(describe(image.pixelColor(2, 12))));
        // A dark pixel somewhere in the text area shows that the thickness was written legibly.
        QVERIFY(hasDarkPixel(image, QRect(10, 4, 100, 16)));
    }

    // A selected cell has a white frame two pixels wide.
    void selectedThicknessHasWhiteFrame()
    {
        KR_PartSizeItemDelegate delegate;
        const QImage image = paint(delegate, option(120, true), part(20));
        // Both x = 1 and x = 2 are sampled to span the frame's width. The inside at x = 8 keeps
        // threshold 20's unselected background, so selection changes only the frame.
        QVERIFY2(near(image.pixelColor(1, 12), Qt::white, 10), qPrintable(describe(image.pixelColor(1, 12))));
        QVERIFY2(near(image.pixelColor(2, 12), Qt::white, 10), qPrintable(describe(image.pixelColor(2, 12))));
        QVERIFY(near(image.pixelColor(8, 12), QColor(200, 255, 200), 3));
    }

    // A thickness of 0 is written in the background colour: nothing legible.
    void zeroThicknessIsBlank()
    {
        KR_PartSizeItemDelegate delegate;
        const QImage image = paint(delegate, option(120, false), part(0));
        // No dark pixel appears anywhere across the text area, and the middle stays white, so a
        // zero thickness also falls back to the default white background.
        QVERIFY(!hasDarkPixel(image, QRect(6, 4, 108, 16)));
        QVERIFY(near(image.pixelColor(60, 12), Qt::white, 3));
    }

    void pathPills_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("width");
        QTest::addColumn<QColor>("fill");
        // Unselected pills are expected in the route's hue at saturation 255 and lightness 242.
        // AUTO's gray has no hue, hence -1 and saturation 0. A selected pill is expected in the
        // route colour itself.
        QTest::newRow("AUTO: a pale gray pill") << 0 << false << 120 << QColor::fromHsl(-1, 0, 242);
        QTest::newRow("JET: a pale blue pill") << 1 << false << 120 << QColor::fromHsl(240, 255, 242);
        QTest::newRow("selected: filled with the route colour") << 2 << true << 120 << QColor(Qt::darkGreen);
        QTest::newRow("long text reaches past the cell") << 4 << false << 20
                                                         << QColor::fromHsl(QColor(Qt::magenta).hslHue(), 255, 242);
    }
    void pathPills()
    {
        QFETCH(int, route);
        QFETCH(bool, selected);
        QFETCH(int, width);
        QFETCH(QColor, fill);
        KR_PartPathItemDelegate delegate;
        // part() stores the route in the path column's ROLE_SQL, and this delegate paints that
        // column.
        const QModelIndex index = part(20, route).siblingAtColumn(Model::COL_PATH);
        const QImage image = paint(delegate, option(width, selected), index);
        // Inside the pill, clear of the text: the fill; beyond a narrow cell still the pill.
        const int x = width < 40 ? 40 : 6;
        // Row y = 3 is sampled. With the 20-pixel cell, x = 40 lies outside the cell, so a pill
        // colour there shows that the long route text widens the pill past the cell.
        QVERIFY2(near(image.pixelColor(x, 3), fill, 3), qPrintable(describe(image.pixelColor(x, 3))));
        // Also pins the colours of routes 0 to 4: gray, blue, dark green, dark magenta and
        // magenta. The last row's pale fill above is derived from magenta's hue.
        QCOMPARE(func_GetPathColour(route), QList<QColor>({Qt::gray, Qt::blue, Qt::darkGreen, Qt::darkMagenta,
                                                           Qt::magenta})
                                                .at(route));
    }

    void pathEditor_data()
    {
        QTest::addColumn<QVariantList>("allowed");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QVariant>("correction");
        // allowed becomes ROLE_PATHS. listed is the combo's expected text in the same order, with
        // key 9, which has no route, left out. correction is what ROLE_NEW holds afterwards: the
        // chosen key, or an invalid QVariant when the choice equals the part's stored route 2
        // (CNC).
        QTest::newRow("every route, JET chosen") << QVariantList{0, 1, 2, 3, 4}
                                                 << QStringList{"AUTO", "JET", "CNC", "JET - CNC", "CNC - JET"}
                                                 << "JET" << QVariant(1);
        QTest::newRow("the imported route removes the correction")
            << QVariantList{0, 2} << QStringList{"AUTO", "CNC"} << "CNC" << QVariant();
        QTest::newRow("a key without a route is not listed")
            << QVariantList{2, 9, 0} << QStringList{"CNC", "AUTO"} << "AUTO" << QVariant(0);
    }
    void pathEditor()
    {
        QFETCH(QVariantList, allowed);
        QFETCH(QStringList, listed);
        QFETCH(QString, choice);
        QFETCH(QVariant, correction);
        KR_PartPathItemDelegate delegate;
        QWidget parent;
        const QModelIndex index = part(20, 2, allowed).siblingAtColumn(Model::COL_PATH);
        // ROLE_NEW is preset to 1, so the test shows whether setModelData overwrites it with the
        // choice or clears it.
        var_Model->setData(index, 1, ROLE_NEW);
        QWidget* editor = delegate.createEditor(&parent, option(120, false), index);
        auto* combo = qobject_cast<QComboBox*>(editor);
        QVERIFY(combo);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        QCOMPARE(items, listed);
        delegate.setEditorData(combo, index);
        // The spies start after setEditorData, so loading the editor is not counted.
        QSignalSpy commits(&delegate, &QAbstractItemDelegate::commitData);
        QSignalSpy closes(&delegate, &QAbstractItemDelegate::closeEditor);
        // Setting the text does not emit activated, so the signal is emitted by hand as a user's
        // pick would. The delegate must answer with exactly one commitData and one closeEditor.
        combo->setCurrentText(choice);
        emit combo->activated(combo->currentIndex());
        QCOMPARE(commits.count(), 1);
        QCOMPARE(closes.count(), 1);
        // No view is connected to act on commitData, so the model is written explicitly.
        delegate.setModelData(combo, var_Model, index);
        QCOMPARE(index.data(ROLE_NEW), correction);
        delegate.updateEditorGeometry(combo, option(120, false), index);
        // The editor must take the option's full cell rectangle.
        QCOMPARE(combo->geometry(), QRect(0, 0, 120, 24));
    }

    void centredIcon_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("red");
        QTest::newRow("failed drawing: red circle in the middle") << 3 << true;
        QTest::newRow("passed drawing: no red") << 1 << false;
    }
    void centredIcon()
    {
        QFETCH(int, state);
        QFETCH(bool, red);
        KR_CenterIconDelegate delegate;
        const QModelIndex index = part(20).siblingAtColumn(Model::COL_DXF);
        var_Model->setData(index, state, ROLE_DXF);
        const QImage image = paint(delegate, option(60, false), index);
        const QColor middle = image.pixelColor(30, 12);
        // Red means a red channel above 180 and a green channel below 110 at the cell's centre.
        QCOMPARE(middle.red() > 180 && middle.green() < 110, red);
        // Pixels at x = 4 and x = 56 stay white, so the icon sits in the middle and does not reach
        // the cell's sides.
        QVERIFY(near(image.pixelColor(4, 12), Qt::white, 3));
        QVERIFY(near(image.pixelColor(56, 12), Qt::white, 3));
    }

    // An icon that failed to load leaves the plain cell.
    void nullIconDrawsThePlainCell()
    {
        KR_CenterIconDelegate delegate;
        const QModelIndex index = part(20).siblingAtColumn(Model::COL_DXF);
        // An empty QIcon goes in the decoration role. The whole 60×24 cell must then show no dark
        // pixel and stay white at the centre.
        var_Model->setData(index, QIcon(), Qt::DecorationRole);
        const QImage image = paint(delegate, option(60, false), index);
        QVERIFY(!hasDarkPixel(image, QRect(0, 0, 60, 24)));
        QVERIFY(near(image.pixelColor(30, 12), Qt::white, 3));
    }

    void checkBoxEditor()
    {
        KR_CheckBoxDelegate delegate;
        QWidget parent;
        const QModelIndex index = part(20).siblingAtColumn(Model::COL_AB);
        auto* box = qobject_cast<QCheckBox*>(delegate.createEditor(&parent, option(60, false), index));
        QVERIFY(box);
        // A freshly appended row's AB column loads unchecked.
        delegate.setEditorData(box, index);
        QVERIFY(!box->isChecked());
        QSignalSpy closes(&delegate, &QAbstractItemDelegate::closeEditor);
        // Toggling the box by itself must close the editor exactly once.
        box->setChecked(true);
        QCOMPARE(closes.count(), 1);
        delegate.setModelData(box, var_Model, index);
        // The new state is written to ROLE_NEW, like the path editor's choice.
        QCOMPARE(index.data(ROLE_NEW), QVariant(true));
        delegate.updateEditorGeometry(box, option(60, false), index);
        // A 23-pixel square at the top, centred in the 60-pixel cell: (60 − 23) / 2 = 18 with
        // integer division.
        QCOMPARE(box->geometry(), QRect(18, 0, 23, 23));
    }
};

QTEST_MAIN(tst_KR_OrderDelegates)
#include "tst_KR_OrderDelegates.moc"

/*
 * Drives the DXF R12 viewer dialog through opening, saving, highlighting, painting and table
 * sizing, and checks the results against Qt's own behaviour. initTestCase writes two fixture
 * drawings into a temporary folder and replaces the dialog's file chooser with a lambda that
 * counts its calls and returns var_Chosen. The helpers in the anonymous namespace read pen widths
 * from the entity model, walk tree and table rows, render scenes into images, and rebuild a scene
 * from plain Qt items so painting can be compared pixel by pixel. Each test makes its own dialog,
 * closes it and waits for its deletion, and cleanup flushes deferred deletions so no dialog or
 * drawing outlives its test.
 */
#include "KR_DxfPartFixture.h"
#include "KR_DxfTest.h"
#include "KR_TestFiles.h"

#include "Dialog_DXFr12.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Model_Objects.h"
#include "KR_DxfR12_Model_Tests.h"
#include "KR_DxfR12_Tovik.h"
#include "KR_DxfR12_Scene.h"

#include "KR_DxfR12_ArcItem.h"
#include "KR_DxfR12_Circle.h"
#include "KR_DxfR12_PathItem.h"
#include "KR_DxfR12_PolylineItem.h"
#include "KR_DxfR12_TangRect.h"

#include <QGraphicsLineItem>
#include <QPainter>
#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace KR_DxfPartFixture;

namespace
{
// The role at which the entity model's column 12 cells return a KR_DxfR12_MDPack, as penWidths
// reads them.
constexpr int ROLE_PACK = Qt::UserRole + 5;

// Pen width of every entity of a drawing, in row order.
QList<double> penWidths(const KR_DxfR12& pDrawing)
{
    QList<double> widths;
    const KR_DxfR12_Model_Entities* model = pDrawing.var_Model_Entities;
    for (int row = 0; row < model->rowCount(); ++row) {
        // Column 12 holds the pack whose var_Item is the scene item drawing that row's entity.
        const auto pack = model->index(row, 12).data(ROLE_PACK).value<KR_DxfR12_MDPack>();
        const auto* shape = dynamic_cast<QAbstractGraphicsShapeItem*>(pack.var_Item);
        const auto* line = dynamic_cast<QGraphicsLineItem*>(pack.var_Item);
        // Shape items and line items have no common base with a pen, so both casts are tried; a
        // row whose item is neither reads as -1. A highlighted entity reads 4, the highlighted pen
        // thickness that ShellValues restores, and an unlit one reads 0.
        widths.append(shape ? shape->pen().widthF() : (line ? line->pen().widthF() : -1.0));
    }
    return widths;
}
// Notes the last row whose cell size was asked for.
class RowRecorder : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Asked for each row the table measures, so var_LastRow ends up as the highest row measured
    // during sizing.
    QSize sizeHint(const QStyleOptionViewItem& pOption, const QModelIndex& pIndex) const override
    {
        // qMax keeps the highest row, so later requests for rows near the top do not lower it.
        var_LastRow = qMax(var_LastRow, pIndex.row());
        return QStyledItemDelegate::sizeHint(pOption, pIndex);
    }
    // -1 until a row is measured; mutable because sizeHint is const.
    mutable int var_LastRow = -1;
};

// The first cells of the rows a tree shows, from the top down.
QModelIndexList shownRows(const QTreeView* pTree)
{
    QModelIndexList rows;
    // indexBelow visits only rows whose parents are expanded, so the list equals everyRow only
    // when the whole tree is expanded.
    for (QModelIndex row = pTree->model()->index(0, 0); row.isValid(); row = pTree->indexBelow(row))
        rows.append(row);
    return rows;
}

// The first cells of every row of a model, each row followed by its own.
QModelIndexList everyRow(const QAbstractItemModel* pModel, const QModelIndex& pParent = QModelIndex())
{
    QModelIndexList rows;
    for (int row = 0; row < pModel->rowCount(pParent); ++row) {
        rows.append(pModel->index(row, 0, pParent));
        // Depth-first, each row directly followed by its children: the order indexBelow yields
        // when everything is expanded.
        rows += everyRow(pModel, rows.last());
    }
    return rows;
}

// Heights of the rows in view and widths of the columns of a table.
QList<int> sizes(const QTableView* pTable)
{
    QList<int> result;
    // The row under the viewport's last pixel; rowAt gives -1 where there is no row, and the loop
    // then records no heights at all.
    const int last = pTable->rowAt(pTable->viewport()->height() - 1);
    for (int row = pTable->rowAt(0); row <= last; ++row)
        result.append(pTable->rowHeight(row));
    // Column widths follow the row heights, so a table of 13 columns with at least one visible row
    // yields more than 13 values, which the sizing tests check.
    for (int column = 0; column < pTable->model()->columnCount(); ++column)
        result.append(pTable->columnWidth(column));
    return result;
}
// The scene painted into an image of 400 x 200 pixels, antialiased, pSource
// fitted into it.
QImage rendered(QGraphicsScene* pScene, const QRectF& pSource)
{
    // White fill, so any pixel left unpainted equals qRgb(255, 255, 255), the value the
    // small-entity test treats as empty.
    QImage image(400, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // KeepAspectRatio scales pSource uniformly and centres it; smallEntitiesPaint recomputes the
    // same scale and margin to find where an item lands in the image.
    pScene->render(&painter, QRectF(image.rect()), pSource, Qt::KeepAspectRatio);
    return image;
}

// Qt's own items drawing what each shown item of pScene draws, with the
// same pens, brushes and stacking.
void copyItems(const QGraphicsScene* pScene, QGraphicsScene* pCopy)
{
    // Added in ascending stacking order, so items of equal z keep their relative order in the
    // copy; z values are copied as well.
    for (QGraphicsItem* item : pScene->items(Qt::AscendingOrder)) {
        // Hidden items are skipped, so markers turned off by the check box or hidden by a test are
        // not compared.
        if (!item->isVisible())
            continue;
        QAbstractGraphicsShapeItem* shape = nullptr;
        // Arcs are copied from their shape(), polylines from var_Path and other path items from
        // path(), each as a plain QGraphicsPathItem.
        if (auto* arc = dynamic_cast<KR_DxfR12_ArcItem*>(item)) {
            shape = new QGraphicsPathItem(arc->shape());
        } else if (auto* polyline = dynamic_cast<KR_DxfR12_PolylineItem*>(item)) {
            shape = new QGraphicsPathItem(polyline->var_Path);
        } else if (auto* path = dynamic_cast<QGraphicsPathItem*>(item)) {
            shape = new QGraphicsPathItem(path->path());
        } else if (auto* ellipse = dynamic_cast<QGraphicsEllipseItem*>(item)) {
            // A selected one frames its outline, as the drawing's circles do.
            auto* copy = item->isSelected() ? new KR_DxfR12_CircleItem(ellipse->rect().center(), ellipse->rect().width() / 2.0)
                                            : new QGraphicsEllipseItem(ellipse->rect());
            // Start and span angles are copied, so partial ellipses draw the same arc.
            copy->setStartAngle(ellipse->startAngle());
            copy->setSpanAngle(ellipse->spanAngle());
            shape = copy;
        } else if (dynamic_cast<KR_DxfR12_TangRect*>(item)) {
            // QFAIL only returns from this helper, so callers check QTest::currentTestFailed()
            // after copying; corner markers must be hidden before they get here.
            QFAIL("a corner marker, which is not copied");
        } else if (auto* rect = dynamic_cast<QGraphicsRectItem*>(item)) {
            shape = new QGraphicsRectItem(rect->rect());
        } else if (auto* line = dynamic_cast<QGraphicsLineItem*>(item)) {
            // Line items are not QAbstractGraphicsShapeItem and have no brush, so they get pen and
            // z here and skip the common copy below.
            auto* copy = new QGraphicsLineItem(line->line());
            copy->setPen(line->pen());
            copy->setZValue(item->zValue());
            pCopy->addItem(copy);
            continue;
        } else {
            QFAIL("an item of a kind not copied");
        }
        const auto* original = dynamic_cast<const QAbstractGraphicsShapeItem*>(item);
        // Pen, brush and z of the original are carried over for every shape branch above.
        shape->setPen(original->pen());
        shape->setBrush(original->brush());
        shape->setZValue(item->zValue());
        pCopy->addItem(shape);
        if (item->isSelected()) {
            // The selectable flag is set first because setSelected has no effect on an item that
            // cannot be selected.
            shape->setFlag(QGraphicsItem::ItemIsSelectable);
            shape->setSelected(true);
        }
    }
}
} // namespace

class tst_Dialog_DXFr12 : public QObject
{
    Q_OBJECT

private:
    // Removed with its contents when the test object is destroyed; holds the fixture drawings and
    // saved copies.
    QTemporaryDir var_Folder;
    QString var_First;
    QString var_Second;
    // What the installed file chooser returns; an empty string stands for a cancelled choice.
    QString var_Chosen;
    // Counts chooser calls, so the test can see that each button click asked for a file.
    int var_Choices = 0;

private slots:
    void initTestCase()
    {
        // Fills the global machining layer lists before any drawing is loaded.
        func_SetLayerLists();
        var_First = var_Folder.filePath(QStringLiteral("first.dxf"));
        var_Second = var_Folder.filePath(QStringLiteral("second.dxf"));
        // Five entities in file order: the TAPHOLE circle, then the four OUTLINE lines; UNUSED is
        // declared but drawn on by nothing. penWidths in viewer relies on this order.
        QVERIFY(KR_TestFiles::writeFile(
            var_First, func_Drawing({{"UNUSED", 3}, {"TAPHOLE", 1}, {"OUTLINE", 7}},
                                    KR_DxfTest::func_Circle(100, 100, 4, "TAPHOLE") + func_Rect(0, 0, 1000, 600, {"OUTLINE"}))));
        // Eight entities: four SINK_P lines, then four lines on OTHER, a layer absent from the
        // layer table.
        QVERIFY(KR_TestFiles::writeFile(var_Second,
                                        func_Drawing({{"SINK_P", 3}}, func_Rect(0, 0, 300, 200, {"SINK_P"})
                                                                          + func_Rect(500, 0, 2000, 800, {"OTHER"}))));
        // Replaces the dialog's file dialog so that Open and Save run without user input.
        Dialog_DXFr12::func_SetFileChooser([this](Dialog_DXFr12::FileChoice, const QString&) {
            ++var_Choices;
            return var_Chosen;
        });
    }
    // Removes the hook, whose lambda captures this, before the test object goes away.
    void cleanupTestCase() { Dialog_DXFr12::func_SetFileChooser(nullptr); }
    // Closed dialogs and replaced drawings are deleted later; flushing here keeps them from
    // leaking into the next test.
    void cleanup() { KR_DxfTest::func_DeleteDeferred(); }

    void viewer()
    {
        // QPointer becomes null once the dialog, deleted on close, is gone; the end of each test
        // waits for that.
        QPointer<Dialog_DXFr12> dialog = new Dialog_DXFr12;
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("DXF R12"));
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(dialog->var_Button_Open->icon().isNull(), false);

        // Cancelled choices change nothing and write nothing.
        var_Chosen.clear();
        // Message boxes are recorded instead of shown, so the test does not block; the handler is
        // removed at the end of scope.
        KR_DxfTest::BoxRecorder boxes;
        dialog->var_Button_Open->click();
        dialog->var_Button_Save->click();
        // Two clicks with an empty choice: both asked the chooser, neither loaded a drawing or
        // showed a box.
        QCOMPARE(var_Choices, 2);
        QVERIFY(!dialog->var_Dxf);
        QVERIFY(boxes.var_Boxes.isEmpty());
        // Toggling the check box with no drawing loaded must not fail.
        dialog->var_CBox_ShowVertexes->setChecked(false);
        dialog->var_CBox_ShowVertexes->setChecked(true);

        // Open: title, hidden columns, layers in use first, tests run.
        var_Chosen = var_First;
        dialog->var_Button_Open->click();
        KR_DxfR12_Tovik* first = dialog->var_Dxf;
        QVERIFY(first);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("DXF R12 - ") + var_First);
        for (int column = 0; column < 7; ++column)
            QCOMPARE(dialog->var_TableView_LTYPES->isColumnHidden(column), column != 0 && column != 2);
        for (int column = 0; column < 7; ++column)
            QCOMPARE(dialog->var_TableView_LAYERS->isColumnHidden(column), column == 3 || column == 6);
        const QAbstractItemModel* layers = dialog->var_TableView_LAYERS->model();
        QStringList names;
        for (int row = 0; row < layers->rowCount(); ++row)
            names.append(layers->index(row, 0).data().toString());
        // The file declares UNUSED, TAPHOLE, OUTLINE; the table lists the two layers in use before
        // the unused one.
        QCOMPARE(names, (QStringList{"OUTLINE", "TAPHOLE", "UNUSED"}));
        QCOMPARE(dialog->var_TableView_ENTITIES->model(), static_cast<QAbstractItemModel*>(first->var_Model_Entities));
        QCOMPARE(dialog->var_TreeView_OBJECTS->model(), static_cast<QAbstractItemModel*>(first->var_Model_Objects));
        // Every category shows its objects.
        QVERIFY(first->var_Model_Objects->rowCount(first->var_Model_Objects->index(0, 0)) > 0);
        // Checks that every category of the objects tree is expanded.
        QCOMPARE(shownRows(dialog->var_TreeView_OBJECTS), everyRow(first->var_Model_Objects));
        // Row 6, column 2 of the tests model gives the result text for a drawing loaded without a
        // slab size.
        QCOMPARE(dialog->var_TableView_TESTS->model()->index(6, 2).data().toString(), QStringLiteral("No Slab Size Set"));
        QCOMPARE(dialog->var_GView->scene(), static_cast<QGraphicsScene*>(first->var_Scene));
        // The entity rows stay in file order until a header is clicked.
        QCOMPARE(first->var_Model_Entities->index(0, 0).data().toString(), QStringLiteral("CIRCLE"));

        // Highlighting: a layer lights its entities and clears the others'
        // current rows; an object row keeps the entity view's current row.
        dialog->var_TableView_ENTITIES->setCurrentIndex(first->var_Model_Entities->index(0, 0));
        // Entity row 0 is the circle: only it gets the highlighted pen.
        QCOMPARE(penWidths(*first), (QList<double>{4, 0, 0, 0, 0}));
        dialog->var_TableView_LAYERS->setCurrentIndex(layers->index(0, 0));
        // Layer row 0 is OUTLINE: its four lines light, the circle goes dark and the entity view
        // loses its current row.
        QCOMPARE(penWidths(*first), (QList<double>{0, 4, 4, 4, 4}));
        QVERIFY(!dialog->var_TableView_ENTITIES->currentIndex().isValid());
        dialog->var_TableView_ENTITIES->setCurrentIndex(first->var_Model_Entities->index(0, 0));
        const QModelIndex holes = first->var_Model_Objects->index(KR_DxfR12_Model_Objects::HOLES_DRILLED, 0);
        // Choosing the holes category row leaves the widths as the entity row set them.
        dialog->var_TreeView_OBJECTS->setCurrentIndex(holes);
        QCOMPARE(penWidths(*first), (QList<double>{4, 0, 0, 0, 0}));
        // The first child of the first category lights the four outline lines; the entity view
        // keeps row 0 while the layer view's current row is cleared.
        dialog->var_TreeView_OBJECTS->setCurrentIndex(first->var_Model_Objects->index(0, 0, first->var_Model_Objects->index(0, 0)));
        QCOMPARE(penWidths(*first), (QList<double>{0, 4, 4, 4, 4}));
        QCOMPARE(dialog->var_TableView_ENTITIES->currentIndex().row(), 0);
        QVERIFY(!dialog->var_TableView_LAYERS->currentIndex().isValid());

        // The vertex markers follow the check box.
        dialog->var_CBox_ShowVertexes->setChecked(false);
        // The front vertex follows the check box both ways.
        QVERIFY(!first->var_Vertexes.front()->var_Visible);
        dialog->var_CBox_ShowVertexes->setChecked(true);
        QVERIFY(first->var_Vertexes.front()->var_Visible);

        // Save writes what reads back the same.
        var_Chosen = var_Folder.filePath(QStringLiteral("saved/copy.dxf"));
        dialog->var_Button_Save->click();
        KR_DxfR12_Tovik copy;
        QVERIFY(copy.func_LoadDxfFile(var_Chosen, 0));
        QCOMPARE(copy.var_Model_Entities->rowCount(), first->var_Model_Entities->rowCount());
        // The first object of the first category reads the same in the copy as in the original.
        QCOMPARE(copy.var_Model_Objects->index(0, 0, copy.var_Model_Objects->index(0, 0)).data(),
                 first->var_Model_Objects->index(0, 0, first->var_Model_Objects->index(0, 0)).data());

        // A file that cannot be read leaves the first drawing on show; one
        // that is there but cannot be opened also says why.
        var_Chosen = var_Folder.filePath(QStringLiteral("missing.dxf"));
        dialog->var_Button_Open->click();
        QCOMPARE(dialog->var_Dxf, first);
        QVERIFY(boxes.var_Boxes.isEmpty());
        // The folder itself exists but is not a drawing: the open fails, the first drawing stays
        // on show and one box titled "Dxf File Loading" is shown.
        var_Chosen = var_Folder.path();
        dialog->var_Button_Open->click();
        QCOMPARE(dialog->var_Dxf, first);
        QCOMPARE(dialog->var_GView->scene(), static_cast<QGraphicsScene*>(first->var_Scene));
        QCOMPARE(boxes.var_Boxes.size(), 1);
        QCOMPARE(boxes.var_Boxes.first().first, QStringLiteral("Dxf File Loading"));

        // A second file replaces the first, with new connections.
        var_Chosen = var_Second;
        // Watches the first drawing, which is deleted asynchronously once replaced.
        QPointer<KR_DxfR12_Tovik> old = first;
        dialog->var_Button_Open->click();
        KR_DxfR12_Tovik* second = dialog->var_Dxf;
        QVERIFY(second != first);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("DXF R12 - ") + var_Second);
        QCOMPARE(dialog->var_TableView_TESTS->model(), static_cast<QAbstractItemModel*>(second->var_Model_Tests));
        QCOMPARE(shownRows(dialog->var_TreeView_OBJECTS), everyRow(second->var_Model_Objects));
        // Waits up to ten seconds for the deferred deletion of the replaced drawing.
        QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), 10000);
        QCOMPARE(dialog->var_GView->scene(), static_cast<QGraphicsScene*>(second->var_Scene));
        QVERIFY(second->var_Scene->isActive());
        dialog->var_TableView_LAYERS->setCurrentIndex(dialog->var_TableView_LAYERS->model()->index(0, 0));
        // Layer row 0 here is SINK_P: its four lines light and the four lines on OTHER stay unlit.
        QCOMPARE(penWidths(*second), (QList<double>{4, 4, 4, 4, 0, 0, 0, 0}));
        dialog->var_TreeView_OBJECTS->setCurrentIndex(second->var_Model_Objects->index(0, 0));
        // Object row 0 of the second drawing lights the four lines on OTHER and clears the SINK_P
        // ones.
        QCOMPARE(penWidths(*second), (QList<double>{0, 0, 0, 0, 4, 4, 4, 4}));

        // Resizing refits the view.
        dialog->resize(800, 500);
        // The refit after a resize may be delayed, so the test waits for a positive horizontal
        // scale.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->var_GView->transform().m11() > 0.0, 10000);

        dialog->close();
        // The dialog deletes itself on close; waiting keeps it from overlapping the next test.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
    }

    // The drawing is fitted into the view as the view rectangle says, and
    // painted the same whether or not the view saves the painter around
    // each item (pens, brushes, markers and object outlines included).
    void fitAndPaint()
    {
        QPointer<Dialog_DXFr12> dialog = new Dialog_DXFr12;
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Loads directly, bypassing the chooser.
        QVERIFY(dialog->func_LoadFile(var_First));
        KR_DxfR12_Tovik* drawing = dialog->var_Dxf;
        QGraphicsView* view = dialog->var_GView;
        QCOMPARE(drawing->var_Scene->sceneRect(), drawing->func_GetDrawingRect());
        const QTransform fitted = view->transform();
        view->fitInView(drawing->func_GetViewRect(), Qt::KeepAspectRatio);
        // Refitting to func_GetViewRect leaves the transform unchanged, showing the dialog had
        // already fitted the view to that rectangle.
        QCOMPARE(view->transform(), fitted);

        dialog->var_TableView_LAYERS->setCurrentIndex(dialog->var_TableView_LAYERS->model()->index(0, 0));
        QVERIFY(view->optimizationFlags() & QGraphicsView::DontSavePainterState);
        // The corner markers turn when first painted.
        view->viewport()->grab();
        const QImage unsaved = view->viewport()->grab().toImage();
        view->setOptimizationFlag(QGraphicsView::DontSavePainterState, false);
        const QImage saved = view->viewport()->grab().toImage();
        // With DontSavePainterState on, each item must restore the painter itself; any state
        // leaking between items would make the two grabs differ.
        QCOMPARE(unsaved, saved);
        QImage blank(unsaved.size(), unsaved.format());
        // Filled with the corner pixel, so a uniform picture fails: something must have been
        // drawn.
        blank.fill(unsaved.pixel(0, 0));
        QVERIFY(unsaved != blank);

        dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
    }

    // Entities smaller than a pixel are painted as a point; the picture
    // differs from Qt's own painting of them only within a pixel or two of
    // such an entity, which stays visible. Larger ones paint the same, and
    // so do the filled outlines of the drawing and of its holes.
    void smallEntitiesPaint_data()
    {
        QTest::addColumn<bool>("wholeDrawing");
        QTest::newRow("whole drawing") << true;
        QTest::newRow("close up") << false;
    }
    void smallEntitiesPaint()
    {
        QFETCH(bool, wholeDrawing);
        // At the whole-drawing view the scale is min(400/200000, 200/100000) = 0.002 pixels per
        // unit, so a circle of radius 8, 16 units across, covers only 0.032 pixels.
        Pairs entities = func_Rect(0, 0, 200000, 100000, {"OUTLINE"});
        // Each of the four spots gets a circle, an arc, a line and a closed polyline on TAPHOLE:
        // sixteen entities, each under a pixel at the whole-drawing view.
        const QList<QPointF> spots{{20000, 20000}, {60000, 70000}, {150000, 40000}, {180000, 90000}};
        for (const QPointF& spot : spots) {
            entities += KR_DxfTest::func_Circle(spot.x(), spot.y(), 8, "TAPHOLE");
            entities += KR_DxfTest::func_Arc(spot.x() + 30, spot.y(), 10, 30, 200, "TAPHOLE");
            entities += KR_DxfTest::func_Line(spot.x() - 40, spot.y(), spot.x() - 25, spot.y() + 6, "TAPHOLE");
            entities += func_Polyline({spot + QPointF(0, 30), spot + QPointF(12, 30), spot + QPointF(6, 42)}, "TAPHOLE");
        }
        const QString path = var_Folder.filePath(QStringLiteral("small.dxf"));
        QVERIFY(KR_TestFiles::writeFile(path, func_Drawing({{"TAPHOLE", 1}, {"OUTLINE", 7}}, entities)));
        QPointer<Dialog_DXFr12> dialog = new Dialog_DXFr12;
        dialog->var_CBox_ShowVertexes->setChecked(false);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(dialog->func_LoadFile(path));
        QGraphicsScene* scene = dialog->var_Dxf->var_Scene;
        const QList<QGraphicsItem*> items = scene->items();
        // The drawing shows nine visible path items, and the reference must reproduce all of them.
        QCOMPARE(std::count_if(items.cbegin(), items.cend(),
                               [](const QGraphicsItem* pItem) {
                                   return dynamic_cast<const KR_DxfR12_PathItem*>(pItem) && pItem->isVisible();
                               }),
                 9);
        QGraphicsScene reference;
        copyItems(scene, &reference);
        QVERIFY(!QTest::currentTestFailed());
        // Sixteen small entities plus the outline items, so at least 17 copies.
        QVERIFY(reference.items().size() >= 17);

        // The scene's y axis runs opposite to the drawing's, hence the negated y. The close-up is
        // 100 by 50 units around the first spot, a scale of 4, so that circle spans 64 pixels and
        // is not small.
        const QRectF source = wholeDrawing ? QRectF(0, -100000, 200000, 100000)
                                           : QRectF(spots[0].x() - 50, -spots[0].y() - 25, 100, 50);
        const double scale = std::min(400.0 / source.width(), 200.0 / source.height());
        // The same scale and centring as render with KeepAspectRatio; both margins are zero for
        // the sources used here.
        const QPointF margin((400.0 - source.width() * scale) / 2.0, (200.0 - source.height() * scale) / 2.0);
        QList<QPointF> small;
        for (const QGraphicsItem* item : scene->items()) {
            const QRectF rect = item->boundingRect();
            // An item whose longer side covers under one pixel is small; its centre is mapped to
            // image pixels. The spot at (20000, 20000) lands near pixel (40, 160) in the whole
            // view.
            if (std::max(rect.width(), rect.height()) * scale < 1.0)
                small.append((rect.center() - source.topLeft()) * scale + margin);
        }
        // The whole view finds at least the sixteen small entities; the close-up finds none.
        QVERIFY(wholeDrawing ? small.size() >= 16 : small.isEmpty());

        const QImage painted = rendered(scene, source);
        const QImage expected = rendered(&reference, source);
        const auto nearSmall = [&small](int pX, int pY, double pReach) {
            return std::any_of(small.cbegin(), small.cend(), [&](const QPointF& pCentre) {
                // Compares the pixel's centre, hence the 0.5, and accepts a square of the given
                // reach on each axis: five pixels across for a reach of 2.
                return std::abs(pCentre.x() - (pX + 0.5)) <= pReach && std::abs(pCentre.y() - (pY + 0.5)) <= pReach;
            });
        };
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                // A difference anywhere away from a small entity fails the test.
                if (painted.pixel(x, y) != expected.pixel(x, y) && !nearSmall(x, y, 2.0))
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2 differs").arg(x).arg(y)));
            }
        }
        for (const QPointF& centre : std::as_const(small)) {
            bool shown = false;
            // The 3 by 3 block around each small centre must hold a non-white pixel, so painting
            // an entity as a point never makes it vanish.
            for (int y = int(centre.y()) - 1; y <= int(centre.y()) + 1; ++y) {
                for (int x = int(centre.x()) - 1; x <= int(centre.x()) + 1; ++x)
                    shown = shown || painted.pixel(x, y) != qRgb(255, 255, 255);
            }
            QVERIFY(shown);
        }
        if (!wholeDrawing)
            QCOMPARE(painted, expected);

        dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
    }

    // Vertex markers paint as Qt paints them, to within a small part of a
    // pixel: at several zooms, beside a highlighted layer, and selected.
    void markersPaint_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("highlightAndSelect");
        QTest::newRow("whole drawing") << 1.0 << false;
        QTest::newRow("whole drawing, highlighted and selected") << 1.0 << true;
        QTest::newRow("closer") << 2.7 << false;
        QTest::newRow("close up") << 40.0 << true;
    }
    void markersPaint()
    {
        QFETCH(double, zoom);
        QFETCH(bool, highlightAndSelect);
        // Corners, a slot of lines and arcs joined smoothly, three lines
        // meeting and open ends: markers of every shape and colour.
        Pairs entities = func_Rect(0, 0, 1000, 600, {"OUTLINE"});
        // A slot: two lines joined to two half arcs, each join tangent.
        entities += KR_DxfTest::func_Line(100, 100, 300, 100, "SINK_P");
        entities += KR_DxfTest::func_Arc(300, 150, 50, 270, 90, "SINK_P");
        entities += KR_DxfTest::func_Line(300, 200, 100, 200, "SINK_P");
        entities += KR_DxfTest::func_Arc(100, 150, 50, 90, 270, "SINK_P");
        // Three TAPHOLE lines leave one point with fractional coordinates: a meeting of three plus
        // three open ends.
        for (const QPointF& end : {QPointF(650, 100), QPointF(500, 233), QPointF(613, 187)})
            entities += KR_DxfTest::func_Line(500.3, 100.45, end.x(), end.y(), "TAPHOLE");
        const QString path = var_Folder.filePath(QStringLiteral("markers.dxf"));
        QVERIFY(KR_TestFiles::writeFile(path, func_Drawing({{"TAPHOLE", 1}, {"SINK_P", 3}, {"OUTLINE", 7}}, entities)));
        QPointer<Dialog_DXFr12> dialog = new Dialog_DXFr12;
        dialog->var_CBox_ShowVertexes->setChecked(true);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(dialog->func_LoadFile(path));
        QGraphicsScene* scene = dialog->var_Dxf->var_Scene;
        // Corner markers paint themselves as before and are left out.
        QList<QGraphicsItem*> markers;
        for (QGraphicsItem* item : scene->items()) {
            // Corner markers are hidden so copyItems skips them; the remaining visible QObject
            // shape items that are not path items are the vertex markers.
            if (dynamic_cast<KR_DxfR12_TangRect*>(item))
                item->hide();
            else if (dynamic_cast<QObject*>(item) && dynamic_cast<QAbstractGraphicsShapeItem*>(item)
                && !dynamic_cast<QGraphicsPathItem*>(item) && item->isVisible())
                markers.append(item);
        }
        QCOMPARE(markers.size(), 8);
        if (highlightAndSelect) {
            // Highlighting layer row 0 paints some markers beside lit entities.
            dialog->var_TableView_LAYERS->setCurrentIndex(dialog->var_TableView_LAYERS->model()->index(0, 0));
            const auto circle = std::find_if(markers.cbegin(), markers.cend(), [](QGraphicsItem* pItem) {
                // The first marker that is a KR_DxfR12_Circle is made selectable and selected, so
                // its selected look is compared too.
                return dynamic_cast<KR_DxfR12_Circle*>(pItem);
            });
            QVERIFY(circle != markers.cend());
            (*circle)->setFlag(QGraphicsItem::ItemIsSelectable);
            (*circle)->setSelected(true);
        }
        QGraphicsScene reference;
        copyItems(scene, &reference);
        QVERIFY(!QTest::currentTestFailed());

        const QRectF whole = dialog->var_Dxf->func_GetViewRect();
        const QPointF centre(300.0, -100.0);
        QRectF source(0, 0, whole.width() / zoom, whole.height() / zoom);
        // Zoom divides the view rectangle; zoomed sources centre on (300, -100), the point (300,
        // 100) where the slot's lower line meets its right arc, with y negated for the scene.
        source.moveCenter(zoom == 1.0 ? whole.center() : centre);
        const QImage painted = rendered(scene, source);
        const QImage expected = rendered(&reference, source);
        // A marker lands within a small part of a pixel of Qt's: its
        // smoothed edge pixels may differ a little, no pixel by much.
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const QRgb mine = painted.pixel(x, y);
                const QRgb qts = expected.pixel(x, y);
                // The largest difference over red, green and blue; up to 24 of 255 is allowed for
                // smoothed edges.
                const int most = std::max({std::abs(qRed(mine) - qRed(qts)), std::abs(qGreen(mine) - qGreen(qts)),
                                           std::abs(qBlue(mine) - qBlue(qts))});
                if (most > 24)
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2 differs by %3").arg(x).arg(y).arg(most)));
            }
        }
        // Only the close-up, at zoom 40, must match exactly.
        if (zoom > 20.0)
            QCOMPARE(painted, expected);

        dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
    }

    // The entity table of a short and of a long drawing of every entity
    // kind is sized as Qt sizes its columns and rows to their contents.
    void entityTableSizedAsQtSizesIt_data()
    {
        QTest::addColumn<int>("groups");
        QTest::newRow("short") << 20;
        QTest::newRow("long") << 160;
    }
    void entityTableSizedAsQtSizesIt()
    {
        QFETCH(int, groups);
        Pairs entities;
        for (int i = 0; i < groups; ++i) {
            const double x = i * 1234.5678;
            // Layer names of three lengths, so the layer column is sized by its widest text.
            const QByteArray layer = i % 3 == 0 ? "OUTLINE" : (i % 3 == 1 ? "SINK_P" : "A_MUCH_LONGER_LAYER_NAME");
            // Each group adds an arc, a circle, a three-point polyline and four rectangle lines:
            // seven rows, so 20 groups give 140 rows and 160 give 1120.
            entities += KR_DxfTest::func_Arc(x, 10, 5 + i, 0, 90 + i % 180, layer);
            entities += KR_DxfTest::func_Circle(x, 500, 0.25 * i + 1, layer);
            entities += func_Polyline({{x, 0}, {x + 10, 0}, {x + 10, 10.125}}, layer);
            entities += func_Rect(x, 1000, 900 + i, 600, {layer});
        }
        const QString path = var_Folder.filePath(QStringLiteral("kinds.dxf"));
        QVERIFY(KR_TestFiles::writeFile(
            path, func_Drawing({{"OUTLINE", 7}, {"SINK_P", 3}, {"A_MUCH_LONGER_LAYER_NAME", 1}}, entities)));
        QPointer<Dialog_DXFr12> dialog = new Dialog_DXFr12;
        QTableView* table = dialog->var_TableView_ENTITIES;
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(dialog->func_LoadFile(path));
        QCOMPARE(table->model()->rowCount(), groups * 7);
        // The long case has more rows than the header's resize precision and the short one does
        // not, so both sizing paths are covered.
        QCOMPARE(groups * 7 > table->verticalHeader()->resizeContentsPrecision(), groups > 100);

        const QList<int> shown = sizes(table);
        QVERIFY(shown.size() > 13);
        table->resizeColumnsToContents();
        table->resizeRowsToContents();
        // Resizing every column and row to its contents must change nothing the table shows.
        QCOMPARE(sizes(table), shown);

        dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
    }

    // A drawing opened or put in place of another shows its vertex markers
    // as the check box says, from the start.
    void markersShownAsTheBoxSays_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }
    void markersShownAsTheBoxSays()
    {
        QFETCH(bool, shown);
        QPointer<Dialog_DXFr12> dialog = new Dialog_DXFr12;
        // Set before the drawing exists, so markers must be created with the right visibility
        // instead of being toggled later.
        dialog->var_CBox_ShowVertexes->setChecked(shown);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The second file replaces the first, covering both a first load and a replacement.
        for (const QString& path : {var_First, var_Second}) {
            QVERIFY(dialog->func_LoadFile(path));
            QVERIFY(!dialog->var_Dxf->var_Vertexes.empty());
            for (const auto& vertex : dialog->var_Dxf->var_Vertexes) {
                QVERIFY(vertex->var_Marker);
                // Every marker belongs to the current drawing's scene, none left over from the
                // replaced one.
                QCOMPARE(vertex->var_Marker->scene(), static_cast<QGraphicsScene*>(dialog->var_Dxf->var_Scene));
                QCOMPARE(vertex->var_Marker->isVisible(), shown);
                QCOMPARE(vertex->var_Visible, shown);
            }
        }
        dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
    }

    // A long entity table is sized from as many rows as its columns are
    // (the header's precision), not from every row, and shows the rows in
    // view and the columns as sizing every row to its contents would.
    void longEntityTable()
    {
        Pairs entities;
        for (int i = 0; i < 300; ++i)
            entities += func_Rect(i * 1000, 0, 900, 600, {"OUTLINE"});
        const QString path = var_Folder.filePath(QStringLiteral("long.dxf"));
        QVERIFY(KR_TestFiles::writeFile(path, func_Drawing({{"OUTLINE", 7}}, entities)));
        QPointer<Dialog_DXFr12> dialog = new Dialog_DXFr12;
        QTableView* table = dialog->var_TableView_ENTITIES;
        // Installed before loading, so it sees every row measured while the table is sized.
        auto* recorder = new RowRecorder(table);
        table->setItemDelegate(recorder);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY(dialog->func_LoadFile(path));
        QCOMPARE(table->model()->rowCount(), 1200);
        QCOMPARE(table->model()->columnCount(), 13);
        const int precision = table->verticalHeader()->resizeContentsPrecision();
        QVERIFY(precision > 0 && precision < 1200);
        // The highest row measured is precision - 1: sizing read only the first precision rows,
        // not all 1200.
        QCOMPARE(recorder->var_LastRow, precision - 1);
        // Rows beyond those measured get the same height as the first.
        QCOMPARE(table->rowHeight(1199), table->rowHeight(0));

        const QList<int> shown = sizes(table);
        QVERIFY(shown.size() > 13);
        table->resizeRowsToContents();
        table->resizeColumnsToContents();
        QCOMPARE(sizes(table), shown);

        dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
    }
};

// Builds the application, runs every private slot in order and exits with the result; the moc
// include is needed because the class is declared in this file.
QTEST_MAIN(tst_Dialog_DXFr12)
#include "tst_Dialog_DXFr12.moc"

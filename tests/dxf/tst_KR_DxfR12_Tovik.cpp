/*
 * Qt Test suite for the DXF part drawing KR_DxfR12_Tovik. Each test builds DXF text with the
 * fixture helpers, loads it through readPart and checks the results: the object tree's categories
 * and names, the box size, the eight check rows, the fills in the scene, and the layer, edge and
 * machining queries. Several tests also reset the unique_ptr and use QPointer to prove that every
 * child went with the drawing at once. Data-driven slots take their rows from the matching _data
 * slot. initTestCase calls func_SetLayerLists once before any test, and cleanup runs pending
 * deferred deletions after each one.
 */
#include "KR_DxfPartFixture.h"
#include "KR_DxfTest.h"

#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_Icons.h"
#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Objects.h"
#include "KR_DxfR12_Model_Tests.h"
#include "KR_DxfR12_Nesting.h"
#include "KR_DxfR12_Order.h"
#include "KR_DxfR12_PathItem.h"
#include "KR_DxfR12_Proxy_Active.h"
#include "KR_DxfR12_Scene.h"
#include "KR_DxfR12_Tovik.h"

#include <QAbstractGraphicsShapeItem>
#include <QBrush>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <vector>

#include <malloc.h>

using namespace KR_DxfPartFixture;
using KR_DxfTest::func_Arc;
using KR_DxfTest::func_Circle;
using KR_DxfTest::func_Line;

namespace
{
// While it lives, the C library keeps no small freed blocks aside, as a
// program may choose at its start; the library's default comes back after.
// Where the C library is another (or replaced by a sanitizer's), nothing
// is ever counted as kept aside.
class FastBlocksOff
{
public:
    FastBlocksOff()
    {
#if defined(M_MXFAST) && defined(__GLIBC__)
        // An M_MXFAST of 0 turns off glibc's fastbins, so freed small chunks go to the ordinary
        // bins and never appear in fsmblks.
        mallopt(M_MXFAST, 0);
#endif
    }
    ~FastBlocksOff()
    {
#if defined(M_MXFAST) && defined(__GLIBC__)
        // The glibc default is 64 * sizeof(size_t) / 4, which is 64 * 8 / 4 = 128 bytes where
        // size_t has 8 bytes.
        mallopt(M_MXFAST, int(64 * sizeof(size_t) / 4));
#endif
    }
    // Not copyable, so one object changes the setting once and restores it once.
    FastBlocksOff(const FastBlocksOff&) = delete;
    FastBlocksOff& operator=(const FastBlocksOff&) = delete;

    // Frees some small blocks and tells how many bytes the C library keeps
    // aside for reuse.
    size_t func_KeptAside() const
    {
        // 64 blocks of 40 bytes stay under the 128-byte default fastbin limit, so with fastbins
        // on, freeing them would leave bytes in fsmblks.
        std::vector<void*> blocks(64);
        for (void*& block : blocks)
            block = std::malloc(40);
        for (void* block : blocks)
            std::free(block);
#if defined(M_MXFAST) && defined(__GLIBC__)
        // fsmblks counts the bytes held in freed fastbin chunks; with M_MXFAST at 0 it should read
        // 0.
        return mallinfo2().fsmblks;
#else
        return 0;
#endif
    }
};

// The drawing is on the heap in a unique_ptr, so a test can delete it at an exact point with
// reset() and then inspect its QPointers.
std::unique_ptr<KR_DxfR12_Tovik> readPart(const QByteArray& pText)
{
    auto drawing = std::make_unique<KR_DxfR12_Tovik>();
    drawing->func_LoadDxfData(pText, 0);
    return drawing;
}

// Every object as "category|name", categories in order.
QStringList objectsOf(const KR_DxfR12_Tovik& pDrawing)
{
    // The model is a two-level tree: top rows are categories 0 to 6 and their children are the
    // objects, giving strings such as "1|(1) - Hole - D: 8.0mm".
    QStringList objects;
    const KR_DxfR12_Model_Objects* model = pDrawing.var_Model_Objects;
    for (int category = 0; category < model->rowCount(); ++category) {
        const QModelIndex parent = model->index(category, 0);
        for (int row = 0; row < model->rowCount(parent); ++row)
            objects.append(QStringLiteral("%1|%2").arg(category).arg(model->index(row, 0, parent).data().toString()));
    }
    return objects;
}

// Messages of the test rows 0 to 7 and which of them passed.
QStringList messagesOf(const KR_DxfR12_Tovik& pDrawing)
{
    QStringList messages;
    // Eight rows, matching the test model's row count checked in fresh; column 2 holds each
    // check's message.
    for (int row = 0; row < 8; ++row)
        messages.append(pDrawing.var_Model_Tests->index(row, 2).data().toString());
    return messages;
}

// Builds one character per check row, '1' when the row's decoration icon has the same cacheKey as
// the check icon; for example "11111101" means only row 6 failed.
QString passedOf(const KR_DxfR12_Tovik& pDrawing)
{
    QString passed;
    for (int row = 0; row < 8; ++row) {
        const auto icon = pDrawing.var_Model_Tests->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
        passed += icon.cacheKey() == KR_DxfR12_Icons::func_Check().cacheKey() ? QLatin1Char('1') : QLatin1Char('0');
    }
    return passed;
}

// A 1000 x 600 rectangle on OUTLINE, shared by many rows; it is detected as "External Box - Size:
// 1000mm x 600mm".
const Pairs outline = func_Rect(0, 0, 1000, 600, {"OUTLINE"});
} // namespace

class tst_KR_DxfR12_Tovik : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { func_SetLayerLists(); }
    // Runs deletions that were deferred, so nothing a test scheduled leaks into the next test.
    void cleanup() { KR_DxfTest::func_DeleteDeferred(); }

    void fresh()
    {
        KR_DxfR12_Order order;
        KR_DxfR12_Nesting nesting;
        // Both subclasses start in the same state: sizes of -1 mean not set yet, there are seven
        // object categories and eight check rows, and the drawing owns the objects model.
        for (KR_DxfR12_Tovik* drawing : {static_cast<KR_DxfR12_Tovik*>(&order), static_cast<KR_DxfR12_Tovik*>(&nesting)}) {
            QCOMPARE(drawing->var_SlabSize, QSizeF(-1, -1));
            QCOMPARE(drawing->var_BoxSize, QSizeF(-1, -1));
            QCOMPARE(drawing->var_Model_Objects->rowCount(), 7);
            QCOMPARE(drawing->var_Model_Tests->rowCount(), 8);
            QCOMPARE(drawing->var_Model_Objects->parent(), static_cast<QObject*>(drawing));
        }
    }

    // A drawing that goes takes its objects' loops along at once (no
    // deletion is left for the event loop).
    void objectLoopsGoWithTheDrawing()
    {
        auto drawing = readPart(func_Drawing({}, outline + func_Circle(100, 100, 4.0, "TAPHOLE")
                                                     + func_Rect(300, 100, 50, 50, {"TAPHOLE", "TAPHOLE", "OTHER"})));
        QList<QPointer<KR_DxfR12_Loop>> loops;
        for (int category = 0; category < drawing->var_Model_Objects->rowCount(); ++category) {
            for (KR_DxfR12_Loop* loop : drawing->var_Model_Objects->func_GetLoops(category))
                loops << loop;
        }
        // Three loops: the outline, the drilled circle, and the rectangle with one side on OTHER.
        QCOMPARE(loops.size(), 3);
        // No events are processed between reset and the checks, so a null QPointer proves a direct
        // delete and not a deleteLater.
        drawing.reset();
        for (const QPointer<KR_DxfR12_Loop>& loop : std::as_const(loops))
            QVERIFY(loop.isNull());
    }

    void detection_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("objects");
        QTest::addColumn<QSizeF>("box");

        // Diameters are twice the radius: 4.0 and 4.0004 give 8.0 and 35.0 stays drilled (category
        // 1), while 4.05 gives 8.1 and lands in category 2 as a cut hole; numbering restarts at
        // (1) in each category.
        QTest::newRow("drilled and cut holes")
            << func_Drawing({}, outline + func_Circle(100, 100, 4.0, "TAPHOLE") + func_Circle(200, 100, 4.0004, "TAPHOLE")
                                    + func_Circle(300, 100, 4.05, "TAPHOLE") + func_Circle(400, 100, 17.5, "TAPHOLE"))
            << QStringList{"0|(1) - External Box - Size: 1000mm x 600mm", "1|(1) - Hole - D: 8.0mm",
                           "1|(2) - Hole - D: 8.0mm", "1|(3) - Hole - D: 35.0mm", "2|(1) - Hole"}
            << QSizeF(1000, 600);
        // The all-TAPHOLE square is a cut hole in category 2; the square with an OTHER side falls
        // to category 6 as unknown.
        QTest::newRow("cut hole of lines; mixed layers take no layer pass")
            << func_Drawing({}, outline + func_Rect(100, 100, 50, 50, {"TAPHOLE"})
                                    + func_Rect(300, 100, 50, 50, {"TAPHOLE", "TAPHOLE", "OTHER"}))
            << QStringList{"0|(1) - External Box - Size: 1000mm x 600mm", "2|(1) - Hole", "6|(1) - Unkown"}
            << QSizeF(1000, 600);
        // On the BOTH layer a 30-radius circle and a 200 x 200 square both become holes in
        // category 2.
        QTest::newRow("a tap-hole and sink layer makes holes")
            << func_Drawing({}, outline + func_Circle(100, 100, 30, "BOTH") + func_Rect(300, 100, 200, 200, {"BOTH"}))
            << QStringList{"0|(1) - External Box - Size: 1000mm x 600mm", "2|(1) - Hole", "2|(2) - Hole"}
            << QSizeF(1000, 600);
        // All three sink kinds share category 3, but the numbering follows the pass: Polished Sink
        // (1) and (2), then Inset Sink (1).
        QTest::newRow("sinks, hobs and sockets number per pass")
            << func_Drawing({}, outline + func_Rect(10, 10, 100, 100, {"SINK_P"}) + func_Rect(200, 10, 100, 100, {"SINK_I"})
                                    + func_Rect(400, 10, 100, 100, {"SINK_P"}) + func_Circle(700, 300, 80, "HOB")
                                    + func_Rect(800, 10, 20, 20, {"SOCKET"}))
            << QStringList{"0|(1) - External Box - Size: 1000mm x 600mm", "3|(1) - Polished Sink",
                           "3|(2) - Polished Sink", "3|(1) - Inset Sink", "4|(1) - Hob", "5|(1) - PowerSocket"}
            << QSizeF(1000, 600);
        // Two outlines of the same 1000 x 600 size: the one listed first becomes the box and the
        // other is unknown.
        QTest::newRow("equal largest loops: the first is the box")
            << func_Drawing({}, outline + func_Rect(2000, 0, 1000, 600, {"OUTLINE"}))
            << QStringList{"0|(1) - External Box - Size: 1000mm x 600mm", "6|(1) - Unkown"} << QSizeF(1000, 600);
        // Without a box the size becomes 0 x 0, unlike the -1 x -1 of a fresh drawing.
        QTest::newRow("a drilled hole alone: no box")
            << func_Drawing({}, func_Circle(0, 0, 4, "TAPHOLE")) << QStringList{"1|(1) - Hole - D: 8.0mm"}
            << QSizeF(0, 0);
        // The name rounds 600.4 to 600mm while var_BoxSize keeps the exact 600.4.
        QTest::newRow("size texts without decimals")
            << func_Drawing({}, func_Rect(0, 0, 3000, 600.4, {"OUTLINE"}))
            << QStringList{"0|(1) - External Box - Size: 3000mm x 600mm"} << QSizeF(3000, 600.4);
        // Lower and mixed case layer names do not match here, so both objects are unknown.
        QTest::newRow("layer names differ in case")
            << func_Drawing({}, outline + func_Circle(100, 100, 4, "taphole") + func_Rect(300, 100, 50, 50, {"Sink_P"}))
            << QStringList{"0|(1) - External Box - Size: 1000mm x 600mm", "6|(1) - Unkown", "6|(2) - Unkown"}
            << QSizeF(1000, 600);
        // The first listed Belfast layer is not drawn; the second still is found.
        QTest::newRow("second Belfast layer, grooves LINE LINE ARC LINE")
            << func_Drawing({{"OUTLINE", 7}, {"BELFAST1", 1}, {"BELFAST2", 2}, {"GROOVES", 3}},
                            outline + func_Line(100, 100, 200, 100, "BELFAST2") + func_Line(200, 100, 200, 300, "BELFAST2")
                                    + func_Line(500, 100, 600, 100, "GROOVES") + func_Line(500, 200, 600, 200, "GROOVES")
                                    + func_Arc(500, 300, 10, 0, 90, "GROOVES") + func_Line(500, 400, 600, 400, "GROOVES"))
            << QStringList{"0|(1) - External Box - Size: 1000mm x 600mm", "3|(1) - Belfast Sink", "3|(1) - Grooves x2"}
            << QSizeF(1000, 600);
        // A negative colour marks the layer as off in DXF, and its circle appears in no category.
        QTest::newRow("a layer that is off counts nowhere")
            << func_Drawing({{"OUTLINE", 7}, {"TAPHOLE", -1}}, outline + func_Circle(100, 100, 4, "TAPHOLE"))
            << QStringList{"0|(1) - External Box - Size: 1000mm x 600mm"} << QSizeF(1000, 600);
        // A box made of four lines and a quarter arc is still found, with the full 1000 x 600
        // size.
        QTest::newRow("outline of lines and arcs")
            << func_Drawing({}, func_Line(0, 0, 900, 0, "OUTLINE") + func_Arc(900, 100, 100, 270, 360, "OUTLINE")
                                    + func_Line(1000, 100, 1000, 600, "OUTLINE") + func_Line(1000, 600, 0, 600, "OUTLINE")
                                    + func_Line(0, 600, 0, 0, "OUTLINE"))
            << QStringList{"0|(1) - External Box - Size: 1000mm x 600mm"} << QSizeF(1000, 600);
    }
    void detection()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, objects);
        QFETCH(QSizeF, box);
        // Each row loads fresh text, so no detection state is carried over between rows.
        auto drawing = readPart(text);
        QCOMPARE(objectsOf(*drawing), objects);
        QCOMPARE(drawing->var_BoxSize.width(), box.width());
        QCOMPARE(drawing->var_BoxSize.height(), box.height());
        // var_Loops is empty once detection is done.
        QVERIFY(drawing->var_Loops.isEmpty());
        // After the analysis no entity is active.
        drawing->var_Model_Entities->func_ProxyActive()->invalidateFilter();
        QCOMPARE(drawing->var_Model_Entities->func_ProxyActive()->rowCount(), 0);
        // Each object's loop reaches its entities: an object alone holds them.
        for (KR_DxfR12_Loop* loop : drawing->var_Model_Objects->func_GetLoops(0)) {
            // All entities are cleared first, so only the entities reached by this loop's signal
            // stay active; each box outline has at least four sides.
            emit drawing->signal_EntitiesSetActive(false);
            emit loop->signal_SetActive(true);
            drawing->var_Model_Entities->func_ProxyActive()->invalidateFilter();
            QVERIFY(drawing->var_Model_Entities->func_ProxyActive()->rowCount() >= 4);
        }
    }

    // The detection finds each loop's entities without switching the whole
    // drawing per loop; isolating through the proxy gives the same rows.
    void isolationAsThroughProxy()
    {
        // The box has an extra OUTLINE line at x = 500, a HIDDEN layer that is off (-2), a
        // polyline, and a sink chain with one OTHER side.
        Pairs pairs = func_Rect(0, 0, 1000, 600, {"OUTLINE"}) + func_Line(500, 0, 500, 600, "OUTLINE")
                      + func_Circle(100, 100, 4, "TAPHOLE") + func_Circle(200, 100, 30, "HIDDEN")
                      + func_Circle(300, 100, 30, "OTHER")
                      + func_Polyline({{600, 100}, {700, 100}, {700, 200}}, "OTHER")
                      + func_Line(610, 300, 690, 300, "SINK_P") + func_Arc(690, 310, 10, 270, 360, "SINK_P")
                      + func_Line(700, 310, 700, 390, "SINK_P") + func_Line(700, 390, 610, 390, "OTHER")
                      + func_Line(610, 390, 610, 300, "SINK_P");
        // Twenty rectangles far to the right, each 50 wide and 50 + i high, add twenty separate
        // unknown loops of differing sizes.
        for (int i = 0; i < 20; ++i)
            pairs += func_Rect(2000 + i * 100, 0, 50, 50 + i, {"OTHER"});
        auto drawing = readPart(func_Drawing({{"OUTLINE", 7}, {"TAPHOLE", 1}, {"HIDDEN", -2}, {"OTHER", 3}, {"SINK_P", 4}},
                                             pairs));
        KR_DxfR12_Proxy_Active* proxy = drawing->var_Model_Entities->func_ProxyActive();
        int checked = 0;
        // Only the box (0) and unknown (6) categories are compared.
        for (int category : {0, 6}) {
            for (KR_DxfR12_Loop* loop : drawing->var_Model_Objects->func_GetLoops(category)) {
                emit drawing->signal_EntitiesSetActive(false);
                emit loop->signal_SetActive(true);
                proxy->invalidateFilter();
                QRectF rect(0, 0, 0, 0);
                for (int row = 0; row < proxy->rowCount(); ++row) {
                    // Column 12 under UserRole + 5 holds the entity's MDPack. The union of its
                    // items' bounding rects must equal the rect the detection stored on the loop.
                    const auto pack = proxy->index(row, 12).data(Qt::UserRole + 5).value<KR_DxfR12_MDPack>();
                    rect = row == 0 ? pack.var_Item->boundingRect() : (rect | pack.var_Item->boundingRect());
                }
                QCOMPARE(loop->var_Rect, rect);
                ++checked;
            }
        }
        // The box plus the twenty far rectangles already give 21 loops; at least one more unknown
        // loop is expected.
        QVERIFY(checked >= 22);
        QVERIFY(objectsOf(*drawing).contains(QStringLiteral("0|(1) - External Box - Size: 1000mm x 600mm")));
        // One side of the sink chain lies on OTHER, so the chain does not count as a polished
        // sink.
        QVERIFY(!objectsOf(*drawing).contains(QStringLiteral("3|(1) - Polished Sink")));
    }

    // A drawing goes whole, shown in a view or not, its markers drawn any
    // number of times, with children of its users between and after its
    // outlines, and inside another drawing: each of its objects goes once
    // (a second deletion would crash here). The drawing leaves the
    // program's settings alone: a program that keeps no small freed blocks
    // aside still keeps none after a drawing went.
    void drawingGoesWhole_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("redraws");
        QTest::addColumn<bool>("nested");
        QTest::newRow("not shown, no markers") << false << 0 << false;
        QTest::newRow("not shown, markers drawn three times") << false << 3 << false;
        QTest::newRow("shown, markers drawn once") << true << 1 << false;
        QTest::newRow("shown, markers drawn three times, inside another") << true << 3 << true;
    }

    void drawingGoesWhole()
    {
        QFETCH(bool, shown);
        QFETCH(int, redraws);
        QFETCH(bool, nested);
        // Content is enough to produce a box, a drilled hole, an unknown square and a loose line.
        const QByteArray text = func_Drawing({}, outline + func_Circle(100, 100, 4.0, "TAPHOLE")
                                                     + func_Rect(300, 100, 50, 50, {"TAPHOLE", "TAPHOLE", "OTHER"})
                                                     + func_Line(500, 300, 700, 300, "OTHER"));
        auto drawing = readPart(text);
        QList<QPointer<QObject>> watched;
        // A user's plain child and path item out of the scene, then one of
        // its path items in the drawing's scene, behind the outlines.
        watched << new QObject(drawing.get()) << new KR_DxfR12_PathItem(drawing.get());
        // This path item sits both in the drawing's scene and under the drawing as QObject parent,
        // so it has two possible owners.
        auto* added = new KR_DxfR12_PathItem(drawing.get());
        drawing->var_Scene->addItem(added);
        watched << added;
        QGraphicsScene other;
        // An item in a scene the drawing does not own, whose QObject parent is still the drawing.
        auto* elsewhere = new KR_DxfR12_PathItem(drawing.get());
        other.addItem(elsewhere);
        watched << elsewhere << new QObject(drawing.get());
        if (nested) {
            // With markers drawn, the inner drawing has children of its own.
            auto inner = readPart(text);
            inner->func_DrawVertexes(true);
            watched << inner.get();
            // release() comes before setParent so the unique_ptr no longer deletes it; the outer
            // drawing becomes its only owner.
            inner.release()->setParent(drawing.get());
        }

        // Not shown: the view gives the markers its size, never the scene.
        QGraphicsView view;
        view.resize(400, 300);
        // The view is set even when it never shows the scene; per the comment above, the markers
        // take their size from it.
        drawing->func_SetGraphicsView(&view);
        if (shown) {
            view.setScene(drawing->var_Scene);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
        }
        // Each pass widens the view by 50 (400, 450, 500) and alternates true and false, so
        // markers are rebuilt at a new size each time.
        for (int redraw = 0; redraw < redraws; ++redraw) {
            view.resize(400 + 50 * redraw, 300);
            drawing->func_DrawVertexes(redraw % 2 == 0);
            QCoreApplication::processEvents();
        }

        int markers = 0;
        for (const auto& vertex : drawing->var_Vertexes) {
            if (auto* marker = dynamic_cast<QObject*>(vertex->var_Marker)) {
                watched << marker;
                ++markers;
            }
        }
        // Markers exist exactly when at least one redraw ran.
        QCOMPARE(markers > 0, redraws > 0);
        int loops = 0;
        for (int category = 0; category < drawing->var_Model_Objects->rowCount(); ++category) {
            for (KR_DxfR12_Loop* loop : drawing->var_Model_Objects->func_GetLoops(category)) {
                watched << loop << dynamic_cast<QObject*>(loop->var_PathItem);
                ++loops;
            }
        }
        QVERIFY(loops >= 3);
        // Each entity's active object must also go with the drawing.
        for (int row = 0; row < drawing->var_Model_Entities->rowCount(); ++row)
            watched << drawing->var_Model_Entities->func_Pack(row).var_Active;
        // Every pointer is non-null before deletion, so a null after reset can only come from a
        // deletion.
        QVERIFY(!watched.contains(nullptr));

        // Created just before reset, so the frees during the drawing's deletion happen with
        // fastbins off; its destructor restores the default at the end of the slot.
        const FastBlocksOff fastBlocksOff;
        drawing.reset();
        for (qsizetype index = 0; index < watched.size(); ++index)
            QVERIFY2(watched.at(index).isNull(), qPrintable(QString::number(index)));
        // Deferred deletions run before the measurement, so their frees are counted too.
        KR_DxfTest::func_DeleteDeferred();
        QCOMPARE(fastBlocksOff.func_KeptAside(), size_t(0));
    }

    // Fills behind the objects: box grey at -3, objects white at -2, unknown
    // red at -1; layer objects get none.
    // The objects' outlines go with the drawing, also one taken out of the
    // scene before (its QObject parent deletes it).
    void outlinesGoWithTheDrawing()
    {
        auto drawing = readPart(func_Drawing({}, outline + func_Circle(100, 100, 4.0, "TAPHOLE")
                                                     + func_Rect(300, 100, 50, 50, {"TAPHOLE", "TAPHOLE", "OTHER"})));
        QList<QPointer<QObject>> outlines;
        QList<QGraphicsItem*> items;
        for (int category = 0; category < drawing->var_Model_Objects->rowCount(); ++category) {
            for (KR_DxfR12_Loop* loop : drawing->var_Model_Objects->func_GetLoops(category)) {
                // Each loop's outline item is in the drawing's scene after loading.
                QCOMPARE(loop->var_PathItem->scene(), static_cast<QGraphicsScene*>(drawing->var_Scene));
                items << loop->var_PathItem;
                outlines << dynamic_cast<QObject*>(loop->var_PathItem);
            }
        }
        QCOMPARE(outlines.size(), 3);
        // Once out of the scene, the scene no longer deletes it at teardown, so only its QObject
        // parent can.
        drawing->var_Scene->removeItem(items.at(1));
        drawing.reset();
        for (const QPointer<QObject>& object : std::as_const(outlines))
            QVERIFY(object.isNull());
    }

    void fills()
    {
        // The BELFAST1 line gives a category 3 loop, and the OTHER square far outside the box
        // gives an unknown loop.
        auto drawing = readPart(func_Drawing({{"OUTLINE", 7}, {"TAPHOLE", 1}, {"OTHER", 2}, {"BELFAST1", 3}},
                                             outline + func_Circle(100, 100, 4, "TAPHOLE")
                                                     + func_Rect(2000, 0, 10, 10, {"OTHER"})
                                                     + func_Line(100, 100, 200, 100, "BELFAST1")));
        // Returns the first loop's path item of a category as a shape item, or nullptr when the
        // category has no loops or the item is of another type.
        const auto fill = [&](int pCategory) {
            const QList<KR_DxfR12_Loop*> loops = drawing->var_Model_Objects->func_GetLoops(pCategory);
            return loops.isEmpty() ? nullptr : dynamic_cast<QAbstractGraphicsShapeItem*>(loops.first()->var_PathItem);
        };
        const struct
        {
            int category;
            double z;
            QColor colour;
            Qt::BrushStyle style;
        } cases[] = {{0, -3, QColor(230, 230, 230), Qt::SolidPattern},
                     {1, -2, QColor(Qt::white), Qt::SolidPattern},
                     {6, -1, QColor(255, 0, 0), Qt::Dense6Pattern}};
        for (const auto& expected : cases) {
            QAbstractGraphicsShapeItem* item = fill(expected.category);
            QVERIFY2(item, qPrintable(QString::number(expected.category)));
            QCOMPARE(item->zValue(), expected.z);
            QCOMPARE(item->brush().color(), expected.colour);
            QCOMPARE(item->brush().style(), expected.style);
            QVERIFY(item->isVisible());
            QCOMPARE(item->scene(), static_cast<QGraphicsScene*>(drawing->var_Scene));
        }
        // DXF y runs upward and is negated in the scene, so the box from y 0 to 600 covers y -600
        // to 0.
        QCOMPARE(dynamic_cast<QGraphicsPathItem*>(fill(0))->path().boundingRect(), QRectF(0, -600, 1000, 600));
        QCOMPARE(drawing->var_Model_Objects->func_GetLoops(3).size(), 1);
        // The Belfast loop has no path item, so it gets no fill.
        QVERIFY(!drawing->var_Model_Objects->func_GetLoops(3).first()->var_PathItem);
    }

    // The fill of a chain with an arc follows the arc, in either direction,
    // also when the arc's end angle is below its start (270 to 0 runs
    // counter-clockwise through 90 degrees).
    void arcFill_data()
    {
        QTest::addColumn<bool>("reversed");
        QTest::addColumn<double>("endAngle");
        for (double end : {360.0, 0.0}) {
            QTest::addRow("270 to %g", end) << false << end;
            QTest::addRow("270 to %g, listed from the other end", end) << true << end;
        }
    }
    void arcFill()
    {
        QFETCH(bool, reversed);
        QFETCH(double, endAngle);
        {
            // The corner at (1000, 0) is replaced by an arc of radius 100 about (900, 100),
            // running from (900, 0) to (1000, 100).
            Pairs pairs = func_Line(0, 0, 900, 0, "OUTLINE") + func_Arc(900, 100, 100, 270, endAngle, "OUTLINE")
                          + func_Line(1000, 100, 1000, 600, "OUTLINE") + func_Line(1000, 600, 0, 600, "OUTLINE")
                          + func_Line(0, 600, 0, 0, "OUTLINE");
            if (reversed) // the same outline listed from the other end
                pairs = func_Line(0, 600, 0, 0, "OUTLINE") + func_Line(1000, 600, 0, 600, "OUTLINE")
                        + func_Line(1000, 100, 1000, 600, "OUTLINE") + func_Arc(900, 100, 100, 270, endAngle, "OUTLINE")
                        + func_Line(0, 0, 900, 0, "OUTLINE");
            auto drawing = readPart(func_Drawing({}, pairs));
            const QList<KR_DxfR12_Loop*> boxes = drawing->var_Model_Objects->func_GetLoops(0);
            QCOMPARE(boxes.size(), 1);
            const auto* fill = dynamic_cast<QGraphicsPathItem*>(boxes.first()->var_PathItem);
            QVERIFY(fill);
            const QPainterPath path = fill->path();
            // With y negated, (950, -50) is the drawing point (950, 50). It lies about 70.7 from
            // the arc's centre, within the radius of 100, so it is filled.
            QVERIFY(path.contains(QPointF(500, -300)));
            QVERIFY(path.contains(QPointF(950, -50)));
            // (995, 5) lies about 134 from the arc's centre, in the cut-off corner, so the fill
            // must not cover it.
            QVERIFY(!path.contains(QPointF(995, -5)));
            // Both directions are checked with 0.5 of slack, so the bounds match the box without
            // needing exact floating-point equality.
            QVERIFY(path.boundingRect().adjusted(-0.5, -0.5, 0.5, 0.5).contains(QRectF(0, -600, 1000, 600)));
            QVERIFY(QRectF(0, -600, 1000, 600).adjusted(-0.5, -0.5, 0.5, 0.5).contains(path.boundingRect()));
        }
    }

    void tests_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QSizeF>("slab");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("passed");

        const Layers layers = {{"OUTLINE", 7}, {"TAPHOLE", 1}};
        const QSizeF noSlab(-1, -1);
        const QSizeF slab(3200, 1600);
        // A plain outline with a slab set passes all eight checks with empty messages.
        QTest::newRow("clean part") << func_Drawing(layers, outline) << slab
                                    << QStringList{"", "", "", "", "", "", "", ""} << "11111111";
        // A slab of -1 is never passed to func_SetSlabSize, so only row 6 fails.
        QTest::newRow("no slab size") << func_Drawing(layers, outline) << noSlab
                                      << QStringList{"", "", "", "", "", "", "No Slab Size Set", ""} << "11111101";
        // Without a box, row 0 fails and row 6 has nothing to compare against.
        QTest::newRow("no box to compare")
            << func_Drawing(layers, func_Circle(0, 0, 4, "TAPHOLE")) << slab
            << QStringList{"Can't Find an External Box", "", "", "", "", "", "No External Box Found To Compare", ""}
            << "01111101";
        // 3300 is wider than the 3200 slab.
        QTest::newRow("too big")
            << func_Drawing(layers, func_Rect(0, 0, 3300, 600, {"OUTLINE"})) << slab
            << QStringList{"", "", "", "", "", "", "Slab 3200mm x 1600mm; Box 3300mm x 600mm - Too Big", ""}
            << "11111101";
        // 1600 x 3200 fails against 3200 x 1600, so the box is not turned to fit.
        QTest::newRow("not turned")
            << func_Drawing(layers, func_Rect(0, 0, 1600, 3200, {"OUTLINE"})) << slab
            << QStringList{"", "", "", "", "", "", "Slab 3200mm x 1600mm; Box 1600mm x 3200mm - Too Big", ""}
            << "11111101";
        // A box exactly the slab's size passes, so the limit is inclusive.
        QTest::newRow("exactly the slab") << func_Drawing(layers, func_Rect(0, 0, 3200, 1600, {"OUTLINE"})) << slab
                                          << QStringList{"", "", "", "", "", "", "", ""} << "11111111";
        // Sizes print as with %g: 1234.5678 becomes 1234.57 and 1000.5 stays 1000.5.
        QTest::newRow("numbers as %g")
            << func_Drawing(layers, func_Rect(0, 0, 1234.5678, 100, {"OUTLINE"})) << QSizeF(1000.5, 1600)
            << QStringList{"", "", "", "", "", "", "Slab 1000.5mm x 1600mm; Box 1234.57mm x 100mm - Too Big", ""}
            << "11111101";
        // The two polylines fail row 1 and, counted as unknown objects, also fail row 2, giving
        // "10011111".
        QTest::newRow("two polylines")
            << func_Drawing(layers, outline + func_Polyline({{10, 10}, {20, 10}, {20, 20}}, "OUTLINE")
                                        + func_Polyline({{50, 50}, {60, 50}, {60, 60}}, "OUTLINE"))
            << slab
            << QStringList{"", "Found Polylines: 2 pcs.", "Found Uknown Objets: 2 pcs.", "", "", "", "", ""}
            << "10011111";
        // Three lines share the end point (100, 100), which is reported in row 3 as Multi = 1.
        QTest::newRow("three lines meet; ends of one entity")
            << func_Drawing(layers, outline + func_Line(100, 100, 200, 100, "OUTLINE") + func_Line(100, 100, 100, 200, "OUTLINE")
                                        + func_Line(100, 100, 0, 300, "OUTLINE"))
            << slab << QStringList{"", "", "", "Found Zero = 0; Multi = 1", "", "", "", ""} << "11101111";
        // OFF is hidden and unused, and JUNK is not a machining layer; its circle is also unknown,
        // so rows 2, 4 and 5 fail.
        QTest::newRow("hidden unused layer, non-machining layer")
            << func_Drawing({{"OUTLINE", 7}, {"OFF", -7}, {"JUNK", 3}}, outline + func_Circle(100, 100, 50, "JUNK"))
            << slab
            << QStringList{"", "", "Found Uknown Objets: 1 pcs.", "", "Found Hidden Layers: 1 pcs.",
                           "Found NonMachining Layers: 1 pcs.", "", ""}
            << "11010011";
    }
    void tests()
    {
        QFETCH(QByteArray, text);
        QFETCH(QSizeF, slab);
        QFETCH(QStringList, messages);
        QFETCH(QString, passed);
        auto drawing = readPart(text);
        // Rows with a negative width leave the slab unset.
        if (slab.width() >= 0)
            drawing->func_SetSlabSize(slab);
        // func_RunTests returns true exactly when every row passed.
        QCOMPARE(drawing->func_RunTests(), !passed.contains(QLatin1Char('0')));
        QCOMPARE(messagesOf(*drawing), messages);
        QCOMPARE(passedOf(*drawing), passed);
        // The polyline test leaves every entity active.
        drawing->var_Model_Entities->func_ProxyActive()->invalidateFilter();
        QCOMPARE(drawing->var_Model_Entities->func_ProxyActive()->rowCount(), drawing->var_Model_Entities->rowCount());
        // A second run overwrites the first.
        QCOMPARE(drawing->func_RunTests(), !passed.contains(QLatin1Char('0')));
        QCOMPARE(messagesOf(*drawing), messages);
    }

    void emptyMachiningList()
    {
        // The global list is saved and restored around the load and run, so later tests see it
        // unchanged.
        const QStringList saved = TQuenlow_NS::var_Layers_Machining;
        TQuenlow_NS::var_Layers_Machining.clear();
        auto drawing = readPart(func_Drawing({{"OUTLINE", 7}, {"TAPHOLE", 1}, {"UNUSED", 2}},
                                             outline + func_Circle(100, 100, 4, "TAPHOLE")));
        drawing->func_RunTests();
        // Restored before any QCOMPARE, because a failing QCOMPARE returns from the slot and would
        // otherwise leave the list empty.
        TQuenlow_NS::var_Layers_Machining = saved;
        // With the machining list empty, two of the three defined layers count as non-machining.
        QCOMPARE(messagesOf(*drawing).at(5), QStringLiteral("Found NonMachining Layers: 2 pcs."));
    }

    // The size in the name of the Max. Size row is set, then replaced.
    void slabSizeName()
    {
        KR_DxfR12_Tovik drawing;
        // Row 6, column 1 holds the Max. Size check's name; the index stays valid while the text
        // changes.
        const QModelIndex name = drawing.var_Model_Tests->index(6, 1);
        QCOMPARE(name.data().toString(), QStringLiteral("Max. Size"));
        drawing.func_SetSlabSize(QSizeF(3200, 1600));
        QCOMPARE(name.data().toString(), QStringLiteral("Max. Size 3200mm x 1600mm"));
        drawing.func_SetSlabSize(QSizeF(3000.5, 1500));
        QCOMPARE(name.data().toString(), QStringLiteral("Max. Size 3000.5mm x 1500mm"));
        QCOMPARE(drawing.var_SlabSize, QSizeF(3000.5, 1500));
    }

    void polishedEdges_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("flags"); // AB BC CD AD

        // 2000 x 100 around the origin: bottom AD, right CD, top BC, left AB.
        const auto upstand = [](const QByteArray& pBottom, const QByteArray& pRight, const QByteArray& pTop,
                                const QByteArray& pLeft) {
            return func_Line(-1000, -50, 1000, -50, pBottom) + func_Line(1000, -50, 1000, 50, pRight)
                   + func_Line(1000, 50, -1000, 50, pTop) + func_Line(-1000, 50, -1000, -50, pLeft);
        };
        // All flags start true in polishedEdges, so "0000" shows the method also wrote false to
        // each one.
        QTest::newRow("none") << func_Drawing({}, upstand("E", "E", "E", "E")) << true << "0000";
        QTest::newRow("AB, case ignored") << func_Drawing({}, upstand("E", "E", "E", "polish")) << true << "1000";
        QTest::newRow("BC and CD") << func_Drawing({}, upstand("E", "POLISH", "POLISH", "E")) << true << "0110";
        // A polished bottom alone is reported as AB, so the part is read as turned.
        QTest::newRow("AD only: turned") << func_Drawing({}, upstand("POLISH", "E", "E", "E")) << true << "1000";
        // A polished bottom and right side come back as AB and BC.
        QTest::newRow("AD and CD: turned") << func_Drawing({}, upstand("POLISH", "POLISH", "E", "E")) << true << "1100";
        // A fifth entity makes the call return false and leaves every flag false.
        QTest::newRow("fifth entity") << func_Drawing({}, upstand("E", "E", "E", "E") + func_Line(0, 0, 1, 1, "E"))
                                      << false << "0000";
        QTest::newRow("an arc")
            << func_Drawing({}, func_Line(-1000, -50, 1000, -50, "E") + func_Line(1000, -50, 1000, 50, "E")
                                    + func_Line(1000, 50, -1000, 50, "E") + func_Arc(-1000, 0, 50, 90, 270, "E"))
            << false << "0000";
        // The right side ends at x = 1001, so it is not vertical and the shape is rejected.
        QTest::newRow("tilted side")
            << func_Drawing({}, func_Line(-1000, -50, 1000, -50, "E") + func_Line(1000, -50, 1001, 50, "E")
                                    + func_Line(1001, 50, -1000, 50, "E") + func_Line(-1000, 50, -1000, -50, "E"))
            << false << "0000";
        // The fourth line goes over the right side again instead of closing the left, and the call
        // still returns true with no flag set.
        QTest::newRow("three sides")
            << func_Drawing({}, func_Line(-50, -50, 50, -50, "POLISH") + func_Line(50, -50, 50, 50, "POLISH")
                                    + func_Line(50, 50, -50, 50, "POLISH") + func_Line(50, 50, 50, -50, "POLISH"))
            << true << "0000";
    }
    void polishedEdges()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, result);
        QFETCH(QString, flags);
        auto drawing = readPart(text);
        // Starting each flag at true proves that every flag is written.
        bool ab = true, bc = true, cd = true, ad = true;
        QCOMPARE(drawing->func_GetPolishedEdges(&ab, &bc, &cd, &ad), result);
        QString got;
        for (bool flag : {ab, bc, cd, ad})
            got += flag ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(got, flags);
    }

    void machiningFlags_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("flags"); // cnc water both
        QTest::addColumn<QStringList>("outer");

        QTest::newRow("plain") << func_Drawing({}, outline) << "000" << QStringList{};
        // WATER used as the outline itself sets no flag and gives no outer layer.
        QTest::newRow("water on the outline") << func_Drawing({}, func_Rect(0, 0, 1000, 600, {"WATER"})) << "000"
                                              << QStringList{};
        // A WATER line that is not part of the outline loop sets the water flag and lists WATER as
        // an outer layer.
        QTest::newRow("water outside the outline")
            << func_Drawing({}, outline + func_Line(100, 100, 200, 100, "WATER")) << "010" << QStringList{"WATER"};
        QTest::newRow("cnc on the outline")
            << func_Drawing({}, func_Rect(0, 0, 1000, 600, {"CNC", "OUTLINE"})) << "100" << QStringList{};
        QTest::newRow("shared layer inside")
            << func_Drawing({}, func_Rect(0, 0, 1000, 600, {"BOTH_M", "OUTLINE"})) << "001" << QStringList{};
        // The outer layers come back sorted, one entry per layer.
        QTest::newRow("shared layer outside, two outer layers")
            << func_Drawing({}, outline + func_Circle(100, 100, 20, "BOTH_M") + func_Line(300, 100, 400, 100, "CNC"))
            << "101" << QStringList{"BOTH_M", "CNC"};
        // Without a box, no flag is set even though a WATER line exists.
        QTest::newRow("no box") << func_Drawing({}, func_Line(100, 100, 200, 100, "WATER")) << "000" << QStringList{};
    }
    void machiningFlags()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, flags);
        QFETCH(QStringList, outer);
        auto drawing = readPart(text);
        // Started at true so the expected zeros prove the flags were written.
        bool cnc = true, water = true, both = true;
        drawing->func_GetMachiningFlags(&cnc, &water, &both);
        QString got;
        for (bool flag : {cnc, water, both})
            got += flag ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(got, flags);
        QCOMPARE(drawing->func_GetOuterLayers(), outer);
        // Every entity is inactive afterwards.
        drawing->var_Model_Entities->func_ProxyActive()->invalidateFilter();
        QCOMPARE(drawing->var_Model_Entities->func_ProxyActive()->rowCount(), 0);
    }

    void layerQueries()
    {
        auto drawing = readPart(func_Drawing(
            {{"OUTLINE", 7}, {"POLISH", 1}, {"ARCS", 2}, {"SINK_P", 3}, {"GROOVES", 4}, {"HOB", 5}, {"CUT1", 6},
             {"CUT2", 8}},
            func_Line(0, 0, 900, 0, "POLISH") + func_Arc(900, 100, 100, 270, 360, "ARCS")
                    + func_Line(1000, 100, 1000, 600, "OUTLINE") + func_Line(1000, 600, 0, 600, "OUTLINE")
                    + func_Line(0, 600, 0, 0, "OUTLINE") + func_Rect(10, 10, 100, 100, {"SINK_P"})
                    + func_Line(300, 100, 400, 100, "GROOVES") + func_Line(300, 200, 400, 200, "GROOVES")
                    + func_Line(300, 300, 400, 300, "GROOVES") + func_Circle(700, 300, 80, "HOB")
                    + func_Circle(500, 300, 80, "HOB") + func_Line(600, 50, 650, 50, "CUT1")
                    + func_Line(600, 60, 650, 60, "CUT2")));
        // The argument 15 returns the three layers of the outline, sorted by name; 2 returns only
        // ARCS.
        QCOMPARE(drawing->func_GetObjectLayers(15), (QStringList{"ARCS", "OUTLINE", "POLISH"}));
        QCOMPARE(drawing->func_GetObjectLayers(2), QStringList{"ARCS"});
        QVERIFY(drawing->func_HasPolishLayer());
        // Three GROOVES lines give "Grooves x3", and each HOB circle is listed on its own.
        QCOMPARE(drawing->func_GetSinksAndHobs(), (QStringList{"Polished Sink", "Grooves x3", "Hob", "Hob"}));
        // The ZPL list adds a single "Cutts" entry for the CUT1 and CUT2 lines.
        QCOMPARE(drawing->func_GetZplFeatures(), (QStringList{"Polished Sink", "Grooves x3", "Hob", "Hob", "Cutts"}));

        // A lone POLISH line forms no box, so there are no object layers, no polish layer and no
        // features.
        auto plain = readPart(func_Drawing({}, func_Line(0, 0, 10, 0, "POLISH")));
        QVERIFY(plain->func_GetObjectLayers(15).isEmpty());
        QVERIFY(!plain->func_HasPolishLayer());
        QCOMPARE(plain->func_GetZplFeatures(), QStringList{});
    }
};

// QTEST_MAIN supplies main() and the application object that QGraphicsView and the event
// processing above require.
QTEST_MAIN(tst_KR_DxfR12_Tovik)
#include "tst_KR_DxfR12_Tovik.moc"

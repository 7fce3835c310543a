/*
 * Checks the graphics items that draw DXF entities and vertex markers, and the scene that holds
 * them, with roughly one item kind per slot. Most slots build an item directly, set its geometry
 * and compare boxes, shapes or paths with values worked out by hand. Many of these values show DXF
 * y mapped to scene -y: an arc from 0 to 90 degrees ends at (0, -10). outlinesPaint renders the
 * same paths through KR_DxfR12_PathItem and through QGraphicsPathItem and compares the images. The
 * last slots cover QObject ownership, the scene's double-click signal and fitting items into a
 * view.
 */
#include "KR_DxfTest.h"

#include "KR_DxfR12_Arc.h"
#include "KR_DxfR12_Circle.h"
#include "KR_DxfR12_Line.h"
#include "KR_DxfR12_OutlineStamp.h"
#include "KR_DxfR12_PathItem.h"
#include "KR_DxfR12_Polyline.h"
#include "KR_DxfR12_Rect.h"
#include "KR_DxfR12_Scene.h"
#include "KR_DxfR12_TangRect.h"
#include "KR_Item_DxfR12_Double.h"

#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace
{
// Absolute tolerance on each coordinate and size, and the test is strict: a difference equal to
// pTolerance fails.
bool near(const QRectF& pA, const QRectF& pB, double pTolerance = 1e-9)
{
    return std::fabs(pA.x() - pB.x()) < pTolerance && std::fabs(pA.y() - pB.y()) < pTolerance
           && std::fabs(pA.width() - pB.width()) < pTolerance && std::fabs(pA.height() - pB.height()) < pTolerance;
}

QString text(const QRectF& pRect)
{
    // Readable form of a rectangle for failure messages.
    return QStringLiteral("(%1, %2, %3, %4)").arg(pRect.x()).arg(pRect.y()).arg(pRect.width()).arg(pRect.height());
}

// A loop as the drawing outlines one: straight sides and rounded corners,
// pSize across, its corner at pCorner.
QPainterPath loop(const QPointF& pCorner, double pSize)
{
    // The corner radius is a quarter of the size: pSize 8 gives arcs of radius 2.
    const double round = pSize / 4.0;
    QPainterPath path;
    path.moveTo(pCorner + QPointF(round, 0.0));
    path.lineTo(pCorner + QPointF(pSize - round, 0.0));
    // The ellipse is centred at (pSize - round, round); Qt's 90 degrees is its top, which is the
    // current point, and the -90 sweep turns to its right side, (pSize, round).
    path.arcTo(QRectF(pCorner + QPointF(pSize - 2.0 * round, 0.0), QSizeF(2.0 * round, 2.0 * round)), 90.0, -90.0);
    path.lineTo(pCorner + QPointF(pSize, pSize));
    path.lineTo(pCorner + QPointF(0.0, pSize));
    // This ellipse is centred at (0, pSize) and starts at angle 0, the point (round, pSize), not
    // at the current point (0, pSize), so Qt first adds a straight piece to it.
    path.arcTo(QRectF(pCorner + QPointF(-round, pSize - round), QSizeF(2.0 * round, 2.0 * round)), 0.0, 75.0);
    // Returns to the starting point, closing the outline by hand.
    path.lineTo(pCorner + QPointF(round, 0.0));
    return path;
}
} // namespace

// Graphics items of the entities and vertex markers, and the scene.
class tst_KR_DxfR12_Items : public QObject
{
    Q_OBJECT

private slots:
    void lineRect_data()
    {
        QTest::addColumn<QLineF>("line");
        QTest::addColumn<QRectF>("rect");
        // A segment with no height still gets a box of zero height, not an empty rectangle.
        QTest::newRow("horizontal") << QLineF(0, 0, 100, 0) << QRectF(0, 0, 100, 0);
        // Ends given right to left come back as a normalized box with positive width and height.
        QTest::newRow("backwards diagonal") << QLineF(5, 5, -5, -5) << QRectF(-5, -5, 10, 10);
    }
    void lineRect()
    {
        QFETCH(QLineF, line);
        QFETCH(QRectF, rect);
        KR_DxfR12_Line item(line.x1(), line.y1(), line.x2(), line.y2());
        QCOMPARE(item.boundingRect(), rect);
        // Type numbers are compared as fixed values: a line is 6, circles and arcs 4, polylines
        // and path items 2, square markers 3.
        QCOMPARE(item.type(), 6);
    }

    void circle()
    {
        KR_DxfR12_Circle item(QPointF(5, -5), 10);
        QCOMPARE(item.boundingRect(), QRectF(-5, -15, 20, 20));
        QCOMPARE(item.type(), 4);
        // 5760 is a full turn in Qt's sixteenths of a degree.
        QCOMPARE(item.spanAngle(), 5760);
        // From these four numbers the test expects radius 2 and centre (3, 4), a 4 by 4 box at (1,
        // 2).
        KR_DxfR12_Circle square(1, 2, 4, 6);
        QCOMPARE(square.var_Centre, QPointF(3, 4));
        QCOMPARE(square.var_Radius, 2.0);
        QCOMPARE(square.boundingRect(), QRectF(1, 2, 4, 4));
    }

    void arcSpan_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("span");
        // The span is measured counter-clockwise from start to end: 350 to 10 gives 20, 10 to 350
        // gives 340, and equal angles give 0, not a full circle.
        QTest::newRow("across zero") << 350.0 << 10.0 << 20.0;
        QTest::newRow("long way") << 10.0 << 350.0 << 340.0;
        QTest::newRow("none") << 30.0 << 30.0 << 0.0;
        // A start of -90 is kept as given, not turned into 270, and still spans 90 to reach 0.
        QTest::newRow("negative start") << -90.0 << 0.0 << 90.0;
    }
    void arcSpan()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, span);
        KR_DxfR12_Arc arc(QPointF(0, 0), 10);
        arc.func_SetAngles(start, end);
        QCOMPARE(arc.var_SpanAngle, span);
        QCOMPARE(arc.var_StartAngle, start);
        QCOMPARE(arc.type(), 4);
    }

    void arcGeometry()
    {
        KR_DxfR12_Arc arc(QPointF(0, 0), 10);
        // Until angles are set, the arc has no box and no shape.
        QCOMPARE(arc.boundingRect(), QRectF(0, 0, 0, 0));
        QVERIFY(arc.shape().isEmpty());
        arc.func_SetAngles(0, 90);
        // Radius 10 from 0 to 90 degrees: the DXF end (0, 10) lands at scene (0, -10), and the box
        // covers only that quarter, from (0, -10) to (10, 0).
        QCOMPARE(arc.var_StartPoint, QPointF(10, 0));
        QCOMPARE(arc.var_EndPoint, QPointF(0, -10));
        QCOMPARE(arc.boundingRect(), QRectF(0, -10, 10, 10));
        // The path runs from the start point through the upper right.
        const QPointF middle = arc.shape().pointAtPercent(0.5);
        // At 45 degrees the midpoint is about (7.071, -7.071).
        QVERIFY(std::fabs(middle.x() - 10 * std::cos(M_PI / 4)) < 1e-6);
        QVERIFY(std::fabs(middle.y() + 10 * std::sin(M_PI / 4)) < 1e-6);
    }

    void polylineLineThereAndBack()
    {
        KR_DxfR12_Polyline polyline;
        // Building with no vertices gives an empty box rather than failing.
        polyline.func_BuildPath();
        QCOMPARE(polyline.boundingRect(), QRectF(0, 0, 0, 0));
        polyline.func_AddVertex(QPointF(0, 0), 0);
        polyline.func_AddVertex(QPointF(10, 0), 0);
        polyline.func_BuildPath();
        QCOMPARE(polyline.boundingRect(), QRectF(0, 0, 10, 0));
        // Two vertices give three path elements: a move, the line out and the line back, since the
        // open outline runs there and back.
        QCOMPARE(polyline.var_Path.elementCount(), 3);
        // The built outline lives in var_Path, while the item's own path() stays empty.
        QVERIFY(polyline.path().isEmpty());
        QCOMPARE(polyline.type(), 2);
    }

    void polylineSquareCloses()
    {
        KR_DxfR12_Polyline polyline;
        for (const QPointF& point : {QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(0, 10)})
            polyline.func_AddVertex(point, 0);
        polyline.func_BuildPath();
        // The y flip puts the DXF square from (0, 0) to (10, 10) at scene y -10 to 0.
        QCOMPARE(polyline.boundingRect(), QRectF(0, -10, 10, 10));
        // Four vertices close back on the first, so the path ends at (0, 0) again.
        QCOMPARE(polyline.var_Path.currentPosition(), QPointF(0, 0));
        QVERIFY(polyline.shape().contains(QPointF(5, -5)));
    }

    void polylineBulges_data()
    {
        QTest::addColumn<double>("bulge");
        QTest::addColumn<QPointF>("middle");
        QTest::addColumn<QRectF>("rect");
        // Half circles between (0, 0) and (10, 0); DXF (5, -5) is the scene
        // point (5, 5).
        QTest::newRow("positive, counter-clockwise") << 1.0 << QPointF(5, 5) << QRectF(0, 0, 10, 5);
        // A bulge of 1 is the tangent of a quarter of 180 degrees, so each row is a half circle of
        // radius 5 over the 10-long chord. Only the sign picks the side: -1 bows to DXF y +5,
        // which is scene -5.
        QTest::newRow("negative, clockwise") << -1.0 << QPointF(5, -5) << QRectF(0, -5, 10, 5);
    }
    void polylineBulges()
    {
        QFETCH(double, bulge);
        QFETCH(QPointF, middle);
        QFETCH(QRectF, rect);
        KR_DxfR12_Polyline polyline;
        polyline.func_AddVertex(QPointF(0, 0), bulge);
        polyline.func_AddVertex(QPointF(10, 0), 0);
        polyline.func_BuildPath();
        QVERIFY2(near(polyline.boundingRect(), rect), qPrintable(text(polyline.boundingRect())));
        // The arc is the first half of the path (the way back is straight).
        const double arcLength = M_PI * 5;
        // The arc is 5π ≈ 15.708 long, plus 10 straight back, ≈ 25.708 in all; half the arc,
        // 7.854, sits at about 0.3055 of the length, and 0.05 is allowed because the curve's
        // length is approximated.
        const QPointF point = polyline.var_Path.pointAtPercent((arcLength / 2) / (arcLength + 10));
        QVERIFY2(std::fabs(point.x() - middle.x()) < 0.05 && std::fabs(point.y() - middle.y()) < 0.05,
                 qPrintable(QStringLiteral("%1 %2").arg(point.x()).arg(point.y())));
    }

    void polylineBulgeOnAZeroChord()
    {
        KR_DxfR12_Polyline polyline;
        // Bulge 0.5 on a segment of zero length: no arc fits, and the box still comes out finite,
        // just the line from (1, 1) to (4, 1) at scene y -1.
        polyline.func_AddVertex(QPointF(1, 1), 0.5);
        polyline.func_AddVertex(QPointF(1, 1), 0);
        polyline.func_AddVertex(QPointF(4, 1), 0);
        polyline.func_BuildPath();
        QCOMPARE(polyline.boundingRect(), QRectF(1, -1, 3, 0));
    }

    // The vertex model is made when asked for and follows later vertices.
    void polylineModelOnDemand()
    {
        KR_DxfR12_Polyline polyline;
        polyline.func_AddVertex(QPointF(1, 2), 0.5);
        polyline.func_AddVertex(QPointF(3, 4), 0);
        QStandardItemModel* model = polyline.func_Model();
        // The model is made on the first call and the same one is handed out afterwards.
        QCOMPARE(polyline.func_Model(), model);
        // A vertex added after the model exists still shows up as a new row.
        polyline.func_AddVertex(QPointF(5, 6), -1);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->columnCount(), 3);
        // One row per vertex, holding x, y and bulge in that order.
        const double expected[3][3] = {{1, 2, 0.5}, {3, 4, 0}, {5, 6, -1}};
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                QStandardItem* cell = model->item(row, column);
                QVERIFY(dynamic_cast<KR_Item_DxfR12_Double*>(cell));
                // Each cell is a KR_Item_DxfR12_Double that carries its number under the value
                // role.
                QCOMPARE(cell->data(KR_Item_DxfR12::ROLE_VALUE).toDouble(), expected[row][column]);
            }
        }
    }

    void squareMarkers()
    {
        // Centre and half size: centre (1, 2) with half size 0.5 gives the box (0.5, 1.5, 1, 1).
        KR_DxfR12_Rect rect(QPointF(1, 2), 0.5);
        QCOMPARE(rect.boundingRect(), QRectF(0.5, 1.5, 1, 1));
        QCOMPARE(rect.type(), 3);
        // From the box (0, 0, 4, 4): centre (2, 2) and half size 2.
        KR_DxfR12_Rect fromCorner(0, 0, 4, 4);
        QCOMPARE(fromCorner.var_Centre, QPointF(2, 2));
        QCOMPARE(fromCorner.var_HalfSize, 2.0);
    }

    void markerWithBall()
    {
        KR_DxfR12_TangRect marker(QPointF(0, 0), 1, 0);
        // With half size 1 the box reaches 1 + √2 ≈ 2.414 from the centre on each side, room for
        // the ball beyond the square.
        const double grow = 1 + std::sqrt(2.0);
        QVERIFY2(near(marker.boundingRect(), QRectF(-grow, -grow, 2 * grow, 2 * grow)),
                 qPrintable(text(marker.boundingRect())));
        QCOMPARE(marker.type(), 3);
        const QPointF ball = marker.func_BallCentre();
        // The ball sits on the diagonal at (√2 + 0.5, √2 + 0.5) ≈ (1.914, 1.914).
        QVERIFY(std::fabs(ball.x() - (std::sqrt(2.0) + 0.5)) < 1e-12);
        QVERIFY(std::fabs(ball.y() - ball.x()) < 1e-12);

        // The image is only a paint target; nothing in it is checked.
        QImage image(20, 20, QImage::Format_ARGB32);
        QPainter painter(&image);
        marker.paint(&painter, nullptr);
        // After painting, the rotation is -(angle + 45) about (0, 0), which is the marker's centre
        // here: angle 0 gives -45, angle 90 gives -135.
        QCOMPARE(marker.rotation(), -45.0);
        QCOMPARE(marker.transformOriginPoint(), QPointF(0, 0));
        KR_DxfR12_TangRect turned(QPointF(3, 3), 1, 90);
        turned.paint(&painter, nullptr);
        QCOMPARE(turned.rotation(), -135.0);
    }

    void pathItem()
    {
        QPainterPath path;
        path.addRect(0, 0, 2, 2);
        KR_DxfR12_PathItem item(path);
        // Same type number as the polyline, and the path comes back unchanged.
        QCOMPARE(item.type(), 2);
        QCOMPARE(item.path(), path);
    }

    // An outline's pen is stroked as Qt strokes it. Where the outline is
    // smaller than two pixels on screen, its curves are first made straight
    // pieces there, and it paints as Qt paints those pieces: a solid dot of
    // the pen's width, where Qt's offsetting of such tiny curves leaves holes
    // and notches. Larger outlines paint exactly as Qt's.
    void outlinesPaint_data()
    {
        QTest::addColumn<double>("pixels");
        QTest::newRow("a twentieth of a pixel") << 0.05;
        QTest::newRow("half a pixel") << 0.5;
        QTest::newRow("a pixel and a half") << 1.5;
        QTest::newRow("two pixels") << 2.0;
        QTest::newRow("forty pixels") << 40.0;
    }
    void outlinesPaint()
    {
        QFETCH(double, pixels);
        // The pens and brushes of the drawing's objects, its outer box and
        // its unknown objects; each shape at sixteen places within a pixel.
        QPen wide(Qt::white);
        // Cosmetic pens keep their 4 and 2 pixel widths whatever the scale of the render below.
        wide.setCosmetic(true);
        wide.setWidthF(4.0);
        QPen narrow = wide;
        narrow.setColor(Qt::red);
        narrow.setWidthF(2.0);
        const QList<QPair<QPen, QBrush>> paints{{wide, QBrush(Qt::white)},
                                               {wide, QBrush(QColor(230, 230, 230))},
                                               {narrow, QBrush(QColor(255, 0, 0), Qt::Dense6Pattern)}};
        // Each scene unit is drawn 8 pixels wide, so a shape of pixels / 8 units covers pixels on
        // screen.
        const double scale = 8.0;
        // Each shape gets a square cell 16 pixels larger than its whole-pixel size, so neighbours
        // stay apart.
        const int cell = int(pixels) + 16;
        QGraphicsScene mine;
        QGraphicsScene qts;
        QList<QPointF> centres;
        for (int kind = 0; kind < paints.size(); ++kind) {
            for (int place = 0; place < 16; ++place) {
                // A 4 by 4 grid of quarter-pixel offsets: place 5 sits 1/4 right and 1/4 down of
                // its base point, place 15 sits 3/4 each way.
                const QPointF corner(place * cell + 8 + (place % 4) / 4.0, kind * cell + 8 + (place / 4) / 4.0);
                centres.append(corner + QPointF(pixels, pixels) / 2.0);
                QPainterPath path = loop(corner / scale, pixels / scale);
                // Every third place is a plain ellipse instead of the loop, and every fifth gains
                // an inner rectangle of half the size; places 0 and 15 get both.
                if (place % 3 == 0) {
                    path = QPainterPath();
                    path.addEllipse(QRectF(corner / scale, QSizeF(pixels, pixels) / scale));
                }
                if (place % 5 == 0)
                    path.addRect(QRectF((corner + QPointF(pixels, pixels) / 4.0) / scale,
                                        QSizeF(pixels, pixels) / (2.0 * scale)));
                // Qt's reference below two pixels is the same path flattened into polygons, with
                // the same fill rule.
                QPainterPath straight;
                straight.setFillRule(path.fillRule());
                for (const QPolygonF& piece : path.toSubpathPolygons())
                    straight.addPolygon(piece);
                // From two pixels up, both scenes hold the very same path, so the images must
                // match exactly.
                QAbstractGraphicsShapeItem* items[] = {new KR_DxfR12_PathItem(path),
                                                       new QGraphicsPathItem(pixels < 2.0 ? straight : path)};
                for (QAbstractGraphicsShapeItem* item : items) {
                    item->setPen(paints[kind].first);
                    item->setBrush(paints[kind].second);
                }
                mine.addItem(items[0]);
                qts.addItem(items[1]);
            }
        }
        // Sixteen cells across, and one row of cells for each pen and brush pair.
        const QSize size(16 * cell, int(paints.size()) * cell);
        const auto render = [&size, scale](QGraphicsScene* pScene) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            // The source rectangle is in scene units: the image size divided by the scale.
            const QRectF source(QPointF(0.0, 0.0), QSizeF(size) / scale);
            pScene->render(&painter, QRectF(image.rect()), source);
            return image;
        };
        const QImage painted = render(&mine);
        const QImage expected = render(&qts);
        if (pixels >= 2.0) {
            QCOMPARE(painted, expected);
            return;
        }
        // Painted again, the dots come from the pictures made of them the
        // first time, every one, and look the same.
        const quint64 hits = KR_DxfR12_OutlineStamp::func_Usage().var_PictureHits;
        const QImage again = render(&mine);
        // Three rows of sixteen shapes: the second render must reuse a picture 48 times, once per
        // shape.
        QCOMPARE(KR_DxfR12_OutlineStamp::func_Usage().var_PictureHits - hits, quint64(centres.size()));
        for (int y = 0; y < again.height(); ++y) {
            for (int x = 0; x < again.width(); ++x) {
                const QRgb first = painted.pixel(x, y);
                const QRgb second = again.pixel(x, y);
                const int off = std::max({std::abs(qRed(first) - qRed(second)), std::abs(qGreen(first) - qGreen(second)),
                                          std::abs(qBlue(first) - qBlue(second))});
                // At most 2 colour levels of difference per channel are allowed for rounding.
                QVERIFY2(off <= 2, qPrintable(QStringLiteral("painted again, %1 levels off at %2, %3").arg(off).arg(x).arg(y)));
            }
        }
        // Each dot holds as much of its pen's colour as Qt's straight form,
        // in the same place; a wide pen's dot is solid at its middle.
        for (int shape = 0; shape < centres.size(); ++shape) {
            const QPointF centre = centres[shape];
            const QColor pen = paints[shape / 16].first.color();
            // Sums the red channel, which every pen and brush here carries, over a cell-sized
            // window round the shape's centre, and returns the ink-weighted middle through
            // pMiddle.
            const auto ink = [&centre, cell](const QImage& pImage, QPointF* pMiddle) {
                double total = 0.0;
                QPointF weighted;
                for (int y = int(centre.y()) - cell / 2; y < int(centre.y()) + cell / 2; ++y) {
                    for (int x = int(centre.x()) - cell / 2; x < int(centre.x()) + cell / 2; ++x) {
                        const double level = qRed(pImage.pixel(x, y)) / 255.0;
                        total += level;
                        weighted += level * QPointF(x + 0.5, y + 0.5);
                    }
                }
                *pMiddle = weighted / total;
                return total;
            };
            QPointF myMiddle;
            QPointF qtsMiddle;
            const double myInk = ink(painted, &myMiddle);
            const double qtsInk = ink(expected, &qtsMiddle);
            const QString where = QStringLiteral("shape %1 at %2, %3").arg(shape).arg(centre.x()).arg(centre.y());
            // The ink must lie within 30 % of Qt's, and its middle within a quarter pixel of Qt's.
            QVERIFY2(std::abs(myInk - qtsInk) <= 0.3 * qtsInk,
                     qPrintable(where + QStringLiteral(": ink %1 against %2").arg(myInk).arg(qtsInk)));
            QVERIFY2(QLineF(myMiddle, qtsMiddle).length() <= 0.25, qPrintable(where + QStringLiteral(": moved")));
            const QRgb middle = painted.pixel(int(centre.x()), int(centre.y()));
            const int gap = std::max({std::abs(qRed(middle) - pen.red()), std::abs(qGreen(middle) - pen.green()),
                                      std::abs(qBlue(middle) - pen.blue())});
            // Only the 4-pixel pens must have a solid centre, within 24 levels of the pen colour;
            // the red 2-pixel pen is exempt.
            QVERIFY2(paints[shape / 16].first.widthF() < 4.0 || gap <= 24,
                     qPrintable(where + QStringLiteral(": not solid, %1 levels off").arg(gap)));
        }
    }

    void itemsDieWithTheirOwner()
    {
        // The items take a QObject owner as their last argument, and deleting the owner deletes
        // them.
        auto* owner = new QObject;
        QPointer<QObject> line = new KR_DxfR12_Line(0, 0, 1, 1, owner);
        KR_DxfR12_Scene scene;
        auto* circle = new KR_DxfR12_Circle(QPointF(0, 0), 1, owner);
        scene.addItem(circle);
        QPointer<QObject> watched = circle;
        // Deleting the owner also takes the circle out of the scene it was added to.
        delete owner;
        QVERIFY(line.isNull());
        QVERIFY(watched.isNull());
        QVERIFY(scene.items().isEmpty());
    }

    void doubleClickIsReported()
    {
        KR_DxfR12_Scene scene;
        auto* line = new KR_DxfR12_Line(0, 0, 10, 0);
        scene.addItem(line);
        QSignalSpy clicked(&scene, &KR_DxfR12_Scene::signal_MouseDblClicked);
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseDoubleClick);
        // The signal's first argument is the click's scene position, (3, 0) on the line.
        event.setScenePos(QPointF(3, 0));
        event.setButton(Qt::LeftButton);
        QCoreApplication::sendEvent(&scene, &event);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().first().toPointF(), QPointF(3, 0));
    }

    void itemsViewRect()
    {
        KR_DxfTest::ShellValues restore;
        KR_DxfR12_Scene scene;
        scene.addItem(new KR_DxfR12_Line(0, -600, 3000, 0));
        const QRectF view = scene.func_GetItemsViewRect(QSizeF(300, 200));
        // The numbers match a margin of 5 pixels per side: 3000 units over the 290 pixels left is
        // about 10.345 units per pixel, so 51.724 units of margin on all four sides. The width
        // decides, because 600 units over 190 pixels needs fewer units per pixel.
        QVERIFY2(near(view, QRectF(-51.724137931, -651.724137931, 3103.448275862, 703.448275862), 1e-6),
                 qPrintable(text(view)));
        // A view narrower than both margins is left out of the scale.
        const QRectF narrow = scene.func_GetItemsViewRect(QSizeF(8, 200));
        // With only 8 pixels, less than the margins take, the width must still be a finite number.
        QVERIFY(std::isfinite(narrow.width()));
    }
};

QTEST_MAIN(tst_KR_DxfR12_Items)
#include "tst_KR_DxfR12_Items.moc"

/*
 * Checks the geometry helpers through Qt Test: the angle and arc formulas of KR_GraphicsMath, the
 * bounding box of KR_GraphicsArcItem, the tolerant comparison of KR_Coord, and how KR_Vertex
 * classifies a point where entities meet and draws its marker. Vertex data comes from a
 * QStandardItemModel whose column order is the Column enum. initTestCase copies that order and the
 * drawing settings into KR_Vertex's static fields once, so every vertex test depends on it having
 * run first. init resets the shared coordinate precision before each test, because coordComparison
 * changes it. Each data-driven slot is paired with a _data slot whose rows QFETCH reads back.
 */
#include "KR_Coord.h"
#include "KR_GraphicsArcItem.h"
#include "KR_GraphicsMath.h"
#include "KR_Vertex.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QStandardItemModel>
#include <QTest>

#include <cmath>
#include <limits>

class tst_KR_Geometry : public QObject
{
    Q_OBJECT

private:
    // Column positions of an entity row, handed to KR_Vertex in initTestCase; addEntity must
    // append its values in this same order.
    enum Column
    {
        ID,
        START_X,
        START_Y,
        START_Z,
        START_KOEF,
        END_KOEF
    };

    // One row per entity: id, start point and the tangent angles at both ends.
    static void addEntity(QStandardItemModel& pModel, int pId, double pX, double pY, double pStartKoef,
                          double pEndKoef)
    {
        // The id goes in as text and Z is always 0. appendRow gives the model ownership of the new
        // items, so they are freed with the model at the end of the test.
        QList<QStandardItem*> row;
        for (const QVariant& value :
             {QVariant(QString::number(pId)), QVariant(pX), QVariant(pY), QVariant(0.0), QVariant(pStartKoef),
              QVariant(pEndKoef)}) {
            auto* item = new QStandardItem;
            item->setData(value, Qt::DisplayRole);
            row.append(item);
        }
        pModel.appendRow(row);
    }

private slots:
    // Runs once before all tests. The static indexes must match Column, since KR_Vertex reads
    // entity rows by them. TangPrecision 0.5 is the angle tolerance behind the vertexJoint rows,
    // Thickness 3 is the pen width checked there, and Diameter 10 is the marker size that
    // vertexMarker scales.
    void initTestCase()
    {
        KR_Vertex::var_EntityIdIndex = ID;
        KR_Vertex::var_StartXIndex = START_X;
        KR_Vertex::var_StartYIndex = START_Y;
        KR_Vertex::var_StartZIndex = START_Z;
        KR_Vertex::var_StartKoefIndex = START_KOEF;
        KR_Vertex::var_EndKoefIndex = END_KOEF;
        KR_Vertex::var_TangPrecision = 0.5;
        KR_Vertex::var_Thickness = 3;
        KR_Vertex::var_Diameter = 10.0;
    }

    // Runs before every test and undoes the 0.0 and 0.01 precisions that coordComparison leaves
    // behind.
    void init() { KR_Coord::var_CoordPrecision = 0.001; }

    // Rows hold the expected 10·cos and 10·sin of an angle in degrees: 60° gives (5,
    // 8.660254037844) and -30° gives (8.660254037844, -5). 450 and 540 show that whole turns are
    // removed. exactX and exactY mark components that must be exactly 0.0, which plain std::cos or
    // std::sin of a multiple of π/2 in radians would miss by a tiny non-zero amount.
    void deltas_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("deltaX");
        QTest::addColumn<double>("deltaY");
        QTest::addColumn<bool>("exactX");
        QTest::addColumn<bool>("exactY");
        QTest::newRow("0") << 0.0 << 10.0 << 0.0 << false << true;
        QTest::newRow("90") << 90.0 << 0.0 << 10.0 << true << false;
        QTest::newRow("180") << 180.0 << -10.0 << 0.0 << false << true;
        QTest::newRow("270") << 270.0 << 0.0 << -10.0 << true << false;
        QTest::newRow("450 reduces to 90") << 450.0 << 0.0 << 10.0 << true << false;
        QTest::newRow("540 reduces to 180") << 540.0 << -10.0 << 0.0 << false << true;
        QTest::newRow("60") << 60.0 << 5.0 << 8.660254037844 << false << false;
        QTest::newRow("-30 keeps its sign") << -30.0 << 8.660254037844 << -5.0 << false << false;
    }

    void deltas()
    {
        QFETCH(double, angle);
        QFETCH(double, deltaX);
        QFETCH(double, deltaY);
        QFETCH(bool, exactX);
        QFETCH(bool, exactY);
        const double x = KR_GraphicsMath::func_GetDeltaX(angle, 10.0);
        const double y = KR_GraphicsMath::func_GetDeltaY(angle, 10.0);
        // Axis-aligned components must be exactly 0.0, while the others only need to agree within
        // 1e-9. On failure the message prints the value with 17 significant digits.
        if (exactX)
            QCOMPARE(x, 0.0);
        else
            QVERIFY2(std::fabs(x - deltaX) < 1e-9, qPrintable(QString::number(x, 'g', 17)));
        if (exactY)
            QCOMPARE(y, 0.0);
        else
            QVERIFY2(std::fabs(y - deltaY) < 1e-9, qPrintable(QString::number(y, 'g', 17)));
    }

    // A boundary angle belongs to the quadrant it opens: 90 is quadrant 2, 180 is 3, and 360 wraps
    // to 1. Negative angles count back from 360 (-45 → 315 → 4, -135 → 225 → 3). 450.5 reduces to
    // 90.5 and keeps its fraction. NaN and infinity give 0.
    void quadrant_data()
    {
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("quadrant");
        QTest::newRow("0") << 0.0 << 1;
        QTest::newRow("45") << 45.0 << 1;
        QTest::newRow("90") << 90.0 << 2;
        QTest::newRow("135") << 135.0 << 2;
        QTest::newRow("180") << 180.0 << 3;
        QTest::newRow("225") << 225.0 << 3;
        QTest::newRow("270") << 270.0 << 4;
        QTest::newRow("315") << 315.0 << 4;
        QTest::newRow("-45") << -45.0 << 4;
        QTest::newRow("360") << 360.0 << 1;
        QTest::newRow("450.5 fraction kept") << 450.5 << 2;
        QTest::newRow("-135") << -135.0 << 3;
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 0;
    }

    void quadrant()
    {
        QFETCH(double, angle);
        QFETCH(int, quadrant);
        QCOMPARE(KR_GraphicsMath::func_GetQuadrant(angle), quadrant);
    }

    // Radius 10 with the centre at the origin. The expected magnitude is atan(6/8) ≈ 36.87°. The
    // sign is positive when x and y have opposite signs and negative when they share one, and the
    // point straight above the centre gives 0.
    void arcKoef_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("koef");
        QTest::newRow("top of the circle") << 0.0 << 10.0 << 0.0;
        QTest::newRow("below centre, right") << 6.0 << -8.0 << 36.86989764584;
        QTest::newRow("above centre, right") << 6.0 << 8.0 << -36.86989764584;
        QTest::newRow("below centre, left") << -6.0 << -8.0 << -36.86989764584;
    }

    void arcKoef()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, koef);
        QVERIFY(std::fabs(KR_GraphicsMath::func_GetArcKoef(10.0, x, y, 0.0, 0.0) - koef) < 1e-9);
    }

    // The point (11, 0) is farther from the centre than the radius 10, so no angle exists and the
    // test expects NaN.
    void arcKoefOutsideIsNaN() { QVERIFY(std::isnan(KR_GraphicsMath::func_GetArcKoef(10.0, 11.0, 0.0, 0.0, 0.0))); }

    // Each arc lies on a circle of radius 10 around (100, 50), with angles counted anticlockwise
    // from +x. Because scene y points down, angle a sits at (100 + 10cos a, 50 - 10sin a). The box
    // covers both ends plus every axis point (0, 90, 180, 270) the arc passes. For 45→135 with c ≈
    // 7.07, x spans 100 ± c, the top is 40 from the 90° point, and the ends set the bottom at 50 -
    // c.
    void arcBoundingRect_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("span");
        QTest::addColumn<QRectF>("box");
        // Centre (100, 50), radius 10, scene y pointing down.
        const double c = 10.0 * std::cos(M_PI / 4.0);
        QTest::newRow("45 to 135 takes the top") << 45.0 << 135.0 << 90.0 << QRectF(100 - c, 40, 2 * c, 10 - c);
        // 20→10 with a span of 350 passes all four axis points, so the box is the full circle's
        // square.
        QTest::newRow("20 to 10 is the whole circle") << 20.0 << 10.0 << 350.0 << QRectF(90, 40, 20, 20);
        // This arc wraps through 0°. The right edge is 110 from the 0° point, the left edge is the
        // ends' x of 100 + 10cos10°, and the height is the 20sin10° between the two ends.
        QTest::newRow("350 to 10 takes the right side")
            << 350.0 << 10.0 << 20.0
            << QRectF(100 + 10 * std::cos(10 * M_PI / 180), 50 - 10 * std::sin(10 * M_PI / 180),
                      10 - 10 * std::cos(10 * M_PI / 180), 20 * std::sin(10 * M_PI / 180));
        // The arc passes 180, 270 and 0 but not 90. That gives the full width of 20 and a bottom
        // at 60 from the 270° point, while the top stays at the ends' 50 - c.
        QTest::newRow("135 to 45 takes left, bottom and right") << 135.0 << 45.0 << 270.0
                                                                << QRectF(90, 50 - c, 20, 10 + c);
        // The arc crosses no axis point, so the box is just the rectangle spanned by the 20° and
        // 10° end points.
        QTest::newRow("10 to 20 stays between its ends")
            << 10.0 << 20.0 << 10.0
            << QRectF(100 + 10 * std::cos(20 * M_PI / 180), 50 - 10 * std::sin(20 * M_PI / 180),
                      10 * (std::cos(10 * M_PI / 180) - std::cos(20 * M_PI / 180)),
                      10 * (std::sin(20 * M_PI / 180) - std::sin(10 * M_PI / 180)));
    }

    void arcBoundingRect()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, span);
        QFETCH(QRectF, box);
        const QPointF centre(100, 50);
        // Maps an angle in degrees to its scene point, subtracting the sine because scene y grows
        // downwards.
        const auto point = [&](double pAngle) {
            return QPointF(centre.x() + 10 * std::cos(pAngle * M_PI / 180), centre.y() - 10 * std::sin(pAngle * M_PI / 180));
        };
        // The item starts on the full circle's square. The test expects boundingRect to narrow it
        // using the angles, span, radius, end points and centre set next.
        KR_GraphicsArcItem item(90, 40, 20, 20);
        item.func_SetAngles(start, end, span);
        item.func_SetRadius(10);
        item.func_SetPoints(point(start), point(end), centre);
        const QRectF rect = item.boundingRect();
        const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
        QVERIFY2(near(rect.left(), box.left()) && near(rect.top(), box.top()) && near(rect.width(), box.width())
                     && near(rect.height(), box.height()),
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(rect.left()).arg(rect.top()).arg(rect.width()).arg(rect.height())));
    }

    // With precision 0.0 even identical coordinates compare unequal, so equality needs every axis
    // difference to be strictly below the precision. With 0.01, differences of 0.005 and 0.009
    // pass, while 0.02 on any one axis (Z or X here) fails.
    void coordComparison()
    {
        KR_Coord::var_CoordPrecision = 0.0;
        QVERIFY(!(KR_Coord(1, 2, 3) == KR_Coord(1, 2, 3)));
        KR_Coord::var_CoordPrecision = 0.01;
        QVERIFY(KR_Coord(1, 2, 3) == KR_Coord(1.005, 1.995, 3.009));
        QVERIFY(!(KR_Coord(1, 2, 3) == KR_Coord(1, 2, 3.02)));
        QVERIFY(!(KR_Coord(1, 2, 3) == KR_Coord(1.02, 2, 3)));

        // func_Swap exchanges all three axes: a takes 4 and 5, and b takes Z 3. func_GetCoord
        // returns only X and Y as a QPointF, and func_SetCoord replaces all three.
        KR_Coord a(1, 2, 3);
        KR_Coord b(4, 5, 6);
        KR_Coord::func_Swap(a, b);
        QCOMPARE(a.func_GetCoord(), QPointF(4, 5));
        QCOMPARE(b.var_Z, 3.0);
        a.func_SetCoord(7, 8, 9);
        QCOMPARE(a.func_GetCoord(), QPointF(7, 8));
    }

    // A fresh vertex has var_Left -1 and var_Joint 1. func_GetIDListExceptGiven drops every
    // occurrence of the id, so {1,2,1,3} without 1 is {2,3}. When the id is absent it returns the
    // list unchanged, duplicates included. func_SwapLeftRight exchanges the sides, so the unset
    // right side (-1) moves to the left.
    void vertexIdsAndSides()
    {
        KR_Vertex vertex;
        QCOMPARE(vertex.var_Left, -1);
        QCOMPARE(vertex.var_Joint, 1);
        vertex.var_EntityIds = {1, 2, 1, 3};
        QCOMPARE(vertex.func_GetIDListExceptGiven(1), QList<int>({2, 3}));
        QCOMPARE(vertex.func_GetIDListExceptGiven(9), QList<int>({1, 2, 1, 3}));
        vertex.var_Left = 4;
        vertex.func_SwapLeftRight();
        QCOMPARE(vertex.var_Left, -1);
        QCOMPARE(vertex.var_Right, 4);
    }

    // The joint is 0 when the two tangent angles point the same way or exactly opposite within
    // var_TangPrecision 0.5, and 1 otherwise. 30/210.4 is 180.4 apart and stays 0. 30/30.6 is 0.6
    // apart and becomes 1. 30/120 is a 90° corner.
    void vertexJoint_data()
    {
        QTest::addColumn<double>("firstAngle");
        QTest::addColumn<double>("secondAngle");
        QTest::addColumn<int>("joint");
        QTest::newRow("straight on 30/210") << 30.0 << 210.0 << 0;
        QTest::newRow("same direction") << 30.0 << 30.0 << 0;
        QTest::newRow("within tolerance") << 30.0 << 210.4 << 0;
        QTest::newRow("corner 30/120") << 30.0 << 120.0 << 1;
        QTest::newRow("just past tolerance") << 30.0 << 30.6 << 1;
    }

    // Entity 1 starts at the vertex, entity 2 ends there: the start angle of
    // the first and the end angle of the second are compared.
    void vertexJoint()
    {
        QFETCH(double, firstAngle);
        QFETCH(double, secondAngle);
        QFETCH(int, joint);
        QStandardItemModel model;
        // Each row fills in only the angle of the end that meets the vertex. The other end gets
        // 999, which matches no test angle, so reading the wrong column would change the joint.
        addEntity(model, 1, 5, 5, firstAngle, 999);
        // Entity 2 starts at (50, 50), away from the vertex, so its end angle is the one compared.
        addEntity(model, 2, 50, 50, 999, secondAngle);
        addEntity(model, 12, 5, 5, 77, 77); // id text "12" must not match "1" or "2"
        KR_Vertex vertex;
        vertex.var_EntityModel = &model;
        vertex.var_X = 5;
        vertex.var_Y = 5;
        vertex.var_EntityIds = {1, 2};
        // Two entities give state 3, z-order 1 and a green pen of var_Thickness 3 with mitred
        // joins, whatever the joint turns out to be.
        vertex.func_ValidVertex();
        QCOMPARE(vertex.var_State, 3);
        QCOMPARE(vertex.var_ZOrder, 1);
        QCOMPARE(vertex.var_Joint, joint);
        QCOMPARE(vertex.var_Pen.color(), QColor(0, 128, 0));
        QCOMPARE(vertex.var_Pen.width(), 3);
        QCOMPARE(vertex.var_Pen.joinStyle(), Qt::MiterJoin);
    }

    // Vertices are classed by entity count. None gives state 1, z-order 3, light red. One is an
    // open end: state 2, z-order 2, orange. Three give state 4, z-order 3, red.
    void vertexClasses_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("zOrder");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("no entity") << QList<int>() << 1 << 3 << QColor(255, 128, 128);
        QTest::newRow("open end") << QList<int>({1}) << 2 << 2 << QColor(255, 181, 106);
        QTest::newRow("three entities") << QList<int>({1, 2, 3}) << 4 << 3 << QColor(255, 0, 0);
    }

    void vertexClasses()
    {
        QFETCH(QList<int>, ids);
        QFETCH(int, state);
        QFETCH(int, zOrder);
        QFETCH(QColor, colour);
        // There are two default vertices and no entity model. The first keeps no entity and must
        // come out as state 1, which shows func_ValidVertexList validates every element. The
        // second's joint is set to 0, unlike the default 1, so the last check proves the
        // classification left it untouched.
        QList<KR_Vertex> vertices(2);
        vertices[1].var_EntityIds = ids;
        vertices[1].var_Joint = 0;
        KR_Vertex::func_ValidVertexList(vertices);
        QCOMPARE(vertices[0].var_State, 1);
        QCOMPARE(vertices[1].var_State, state);
        QCOMPARE(vertices[1].var_ZOrder, zOrder);
        QCOMPARE(vertices[1].var_Pen.color(), colour);
        QCOMPARE(vertices[1].var_Joint, 0); // only two entities decide the shape
    }

    // The marker size is var_Diameter 10 divided by the smaller view-to-scene ratio. A 400 × 100
    // view gives ratios 2 and 1, so the size is 10 / 1 = 10. A 100 × 100 view gives 0.5 and 1, so
    // the size is 10 / 0.5 = 20.
    void vertexMarker_data()
    {
        QTest::addColumn<int>("joint");
        QTest::addColumn<double>("viewWidth");
        QTest::addColumn<double>("viewHeight");
        QTest::addColumn<double>("size");
        // Scene 200 x 100: a wider view scales by height, a narrower one by width.
        QTest::newRow("circle, wide view") << 0 << 400.0 << 100.0 << 10.0;
        QTest::newRow("square, square view") << 1 << 100.0 << 100.0 << 20.0;
    }

    void vertexMarker()
    {
        QFETCH(int, joint);
        QFETCH(double, viewWidth);
        QFETCH(double, viewHeight);
        QFETCH(double, size);
        // The scene rect runs from y -100 to 0, and the marker is expected centred at (30, -40):
        // the vertex Y is negated into scene coordinates.
        QGraphicsScene scene(QRectF(0, -100, 200, 100));
        KR_Vertex vertex;
        vertex.var_Scene = &scene;
        vertex.var_X = 30;
        vertex.var_Y = 40;
        vertex.var_EntityIds = {1};
        // One entity makes an open end (state 2), which is why the marker's z value is 2. The
        // joint is set afterwards to pick the marker shape directly.
        vertex.func_ValidVertex();
        vertex.var_Joint = joint;
        vertex.func_DrawVertex(viewWidth, viewHeight);

        // Exactly one item must be drawn, tagged "Vertex" under data key 0. Joint 0 gives an
        // unfilled circle and joint 1 a square, both with sides of length size.
        QCOMPARE(scene.items().size(), 1);
        QGraphicsItem* item = scene.items().first();
        QCOMPARE(item->data(0).toString(), QStringLiteral("Vertex"));
        QCOMPARE(item->zValue(), 2.0);
        const QRectF expected(30 - size / 2, -40 - size / 2, size, size);
        if (joint == 0) {
            auto* ellipse = qgraphicsitem_cast<QGraphicsEllipseItem*>(item);
            QVERIFY(ellipse);
            QCOMPARE(ellipse->rect(), expected);
            QCOMPARE(ellipse->brush().style(), Qt::NoBrush);
        } else {
            auto* rect = qgraphicsitem_cast<QGraphicsRectItem*>(item);
            QVERIFY(rect);
            QCOMPARE(rect->rect(), expected);
        }
    }

    // Joints other than 0 and 1 draw no marker, and reaching that case needs no entities or model.
    void vertexMarkerOtherShapeDrawsNothing()
    {
        QGraphicsScene scene(QRectF(0, 0, 10, 10));
        KR_Vertex vertex;
        vertex.var_Scene = &scene;
        vertex.var_Joint = 2;
        vertex.func_DrawVertex(10, 10);
        QVERIFY(scene.items().isEmpty());
    }
};

QTEST_MAIN(tst_KR_Geometry)
#include "tst_KR_Geometry.moc"

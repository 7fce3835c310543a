/*
 * Checks the DXF R12 helpers: name and number lookups for the format's enums, plane geometry
 * (angles, polar points, tolerant point comparison, corner and arc bounding rectangles), the
 * per-entity switch that highlights, hides and activates one graphics item, the loop that forwards
 * those signals to every connected switch, and the metadata pack that carries an ID, an item, a
 * switch and a loop through a QVariant. Tests that change global drawing settings create a
 * KR_DxfTest::ShellValues object first, for the length of the test.
 */
#include "KR_DxfTest.h"

#include "Dxf_R12.h"
#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_Geometry.h"
#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_ModuleSettings.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QPen>
#include <QTest>

#include <cmath>

// Enums, switches, switch groups and plane geometry of the drawings.
class tst_KR_DxfR12_Records : public QObject
{
    Q_OBJECT

private slots:
    // Entity names are matched exactly: lower case, a scoped name, the empty string and a name
    // outside the R12 entity list all give -1.
    void enumValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("entity");
        QTest::newRow("POLYLINE") << "POLYLINE" << 3;
        QTest::newRow("LINE") << "LINE" << 0;
        QTest::newRow("lower case") << "polyline" << -1;
        QTest::newRow("LWPOLYLINE is no entity") << "LWPOLYLINE" << -1;
        QTest::newRow("scoped name") << "Dxf_R12::LINE" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void enumValues()
    {
        QFETCH(QString, key);
        QFETCH(int, entity);
        QCOMPARE(Dxf_R12::func_GetEnumValue_DXF_ENTITIES(key), entity);
    }

    // Each enum has its own key and value lookups; keys with no entry give an empty QString, and
    // value lookups are case-sensitive like the entity one.
    void enumKeys()
    {
        QCOMPARE(Dxf_R12::func_GetEnumKey_DXF_TABLES(1), QStringLiteral("LAYER"));
        QCOMPARE(Dxf_R12::func_GetEnumKey_DXF_TABLES(2), QString());
        QCOMPARE(Dxf_R12::func_GetEnumKey_DXF_SECTIONS(3), QStringLiteral("ENTITIES"));
        QCOMPARE(Dxf_R12::func_GetEnumKey_DXF_POLYLINE(1), QStringLiteral("SEQEND"));
        QCOMPARE(Dxf_R12::func_GetEnumValue_DXF_SECTIONS(QStringLiteral("BLOCKS")), 2);
        QCOMPARE(Dxf_R12::func_GetEnumValue_DXF_POLYLINE(QStringLiteral("VERTEX")), 0);
        QCOMPARE(Dxf_R12::func_GetEnumValue_DXF_TABLES(QStringLiteral("layer")), -1);
    }

    // Rows expect degrees measured counter-clockwise from the positive x axis, kept in [0, 360),
    // so straight down is 270 and not -90.
    void angle_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<double>("angle");
        QTest::newRow("straight down") << QPointF(0, 0) << QPointF(0, -5) << 270.0;
        QTest::newRow("straight up") << QPointF(0, 0) << QPointF(0, 5) << 90.0;
        QTest::newRow("right") << QPointF(1, 1) << QPointF(5, 1) << 0.0;
        QTest::newRow("left") << QPointF(0, 0) << QPointF(-3, 0) << 180.0;
        QTest::newRow("lower left") << QPointF(0, 0) << QPointF(-1, -1) << 225.0;
        QTest::newRow("lower right") << QPointF(0, 0) << QPointF(1, -1) << 315.0;
        QTest::newRow("upper left") << QPointF(0, 0) << QPointF(-1, 1) << 135.0;
    }
    void angle()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(double, angle);
        // One is added to both sides because qFuzzyCompare cannot match a value against exactly 0,
        // which the "right" row expects.
        QVERIFY(qFuzzyCompare(func_GetAngle(from, to) + 1.0, angle + 1.0));
    }

    void angleOfEqualPointsIsNotANumber()
    {
        QVERIFY(std::isnan(func_GetAngle(QPointF(2, 3), QPointF(2, 3))));
    }

    void polarPoint()
    {
        // Exact zeros on the axes, whole turns reduced.
        QCOMPARE(func_GetPolarPoint(90, QPointF(0, 0), 10), QPointF(0, 10));
        // 450 degrees must land on the same point as 90, with x exactly 0.0 rather than the tiny
        // residue cos(pi/2) leaves in floating point.
        QCOMPARE(func_GetPolarPoint(450, QPointF(0, 0), 10).x(), 0.0);
        QCOMPARE(func_GetPolarPoint(180, QPointF(1, 1), 2), QPointF(-1, 1));
        QCOMPARE(func_GetPolarPoint(270, QPointF(0, 0), 4), QPointF(0, -4));
        // At 45 degrees the radius sqrt(2) gives (1, 1) only to rounding, so this check uses a
        // 1e-12 margin instead of QCOMPARE.
        const QPointF diagonal = func_GetPolarPoint(45, QPointF(0, 0), std::sqrt(2.0));
        QVERIFY(std::fabs(diagonal.x() - 1.0) < 1e-12 && std::fabs(diagonal.y() - 1.0) < 1e-12);
    }

    void comparePoints()
    {
        // Created before var_DxfPrecision is written below and kept for the whole test scope.
        KR_DxfTest::ShellValues restore;
        // With the settings the test starts from, 0.0009 off on each axis still matches while
        // 0.0011 off in x alone does not, so the tolerance lies between them.
        QVERIFY(func_ComparePoints(QPointF(1.0, 2.0), QPointF(1.0009, 1.9991)));
        QVERIFY(!func_ComparePoints(QPointF(1.0, 2.0), QPointF(1.0011, 2.0)));
        // Here the tolerance is passed in: 179.995 is 0.005 from 180 and matches, 179.98 is 0.02
        // away and fails.
        QVERIFY(func_CompareValues(179.995, 180.0, 0.01));
        QVERIFY(!func_CompareValues(179.98, 180.0, 0.01));
        TQuenlow_NS::var_DxfPrecision = 0.1;
        // Raising the precision setting to 0.1 widens point matching, so 0.05 off on both axes now
        // matches.
        QVERIFY(func_ComparePoints(QPointF(1.0, 2.0), QPointF(1.05, 2.05)));
        // A missing precision setting (0) keeps a tolerance.
        TQuenlow_NS::var_DxfPrecision = 0.0;
        QVERIFY(func_ComparePoints(QPointF(1.0, 2.0), QPointF(1.0005, 2.0)));
    }

    void rectFromPoints()
    {
        // With the flag set the two corners are normalised: left 1, top 1, width 5-1=4, height
        // 4-1=3; without it y is mirrored, so the top becomes -4.
        QCOMPARE(func_GetRectFromPoints(QPointF(5, 1), QPointF(1, 4), true), QRectF(1, 1, 4, 3));
        QCOMPARE(func_GetRectFromPoints(QPointF(5, 1), QPointF(1, 4), false), QRectF(1, -4, 4, 3));
    }

    void arcRect_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QRectF>("rect");
        // Around (0, 0) with radius 10, scene y downwards.
        QTest::newRow("first quadrant") << 0.0 << 90.0 << QRectF(0, -10, 10, 10);
        // The arc from 350 to 10 crosses direction 0, so the box reaches the rightmost point x=10;
        // left is cos(10°)*10 ≈ 9.848 and the height spans ±sin(10°)*10 ≈ ±1.736.
        QTest::newRow("through direction 0") << 350.0 << 10.0 << QRectF(std::cos(qDegreesToRadians(10.0)) * 10, -std::sin(qDegreesToRadians(10.0)) * 10, 10 - std::cos(qDegreesToRadians(10.0)) * 10, 2 * std::sin(qDegreesToRadians(10.0)) * 10);
        QTest::newRow("upper half") << 0.0 << 180.0 << QRectF(-10, -10, 20, 10);
        QTest::newRow("lower half") << 180.0 << 360.0 << QRectF(-10, 0, 20, 10);
        QTest::newRow("same quadrant, short") << 10.0 << 80.0 << QRectF(std::cos(qDegreesToRadians(80.0)) * 10, -std::sin(qDegreesToRadians(80.0)) * 10, (std::cos(qDegreesToRadians(10.0)) - std::cos(qDegreesToRadians(80.0))) * 10, (std::sin(qDegreesToRadians(80.0)) - std::sin(qDegreesToRadians(10.0))) * 10);
        // Going counter-clockwise from 80 round to 10 passes all four axis extremes, so the box is
        // the full 20 by 20 square.
        QTest::newRow("same quadrant, long way") << 80.0 << 10.0 << QRectF(-10, -10, 20, 20);
        // From 300 through 0 and 90 to 100: right edge 10 and top -10 from the axes, left
        // cos(100°)*10 ≈ -1.736, bottom sin(300°)*-10 ≈ 8.66, so the height is ≈ 18.66.
        QTest::newRow("from quadrant 4 to 2") << 300.0 << 100.0 << QRectF(std::cos(qDegreesToRadians(100.0)) * 10, -10, 10 - std::cos(qDegreesToRadians(100.0)) * 10, 10 + std::sin(qDegreesToRadians(300.0)) * -10);
        // Equal angles give an empty rectangle at the single point (0, -10), not a full circle.
        QTest::newRow("equal angles") << 90.0 << 90.0 << QRectF(0, -10, 0, 0);
    }
    void arcRect()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QRectF, rect);
        const QRectF result = func_GetArcRect(QPointF(0, 0), 10, start, end);
        // Expected values are built with separately computed trigonometry, so each edge is
        // compared to 1e-9 rather than exactly.
        const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
        QVERIFY2(near(result.left(), rect.left()) && near(result.top(), rect.top())
                     && near(result.width(), rect.width()) && near(result.height(), rect.height()),
                 qPrintable(QStringLiteral("(%1, %2, %3, %4)")
                                .arg(result.x())
                                .arg(result.y())
                                .arg(result.width())
                                .arg(result.height())));
    }

    void switchHighlightFitsItemType()
    {
        KR_DxfTest::ShellValues restore;
        // Highlight width comes from this global setting; only the width changes, while colour and
        // dash style are kept.
        TQuenlow_NS::var_DxfHighlightedPenThickeness = 3.0;
        QGraphicsLineItem line(0, 0, 1, 1);
        QGraphicsEllipseItem ellipse(0, 0, 2, 2);
        QGraphicsPathItem path;
        QPen pen(Qt::red);
        pen.setStyle(Qt::DashLine);
        line.setPen(pen);
        ellipse.setPen(pen);
        path.setPen(pen);

        KR_DxfR12_Active lineSwitch(Dxf_R12::LINE);
        lineSwitch.var_Item = &line;
        lineSwitch.slot_SetHighlight(true);
        QCOMPARE(line.pen().widthF(), 3.0);
        QCOMPARE(line.pen().color(), QColor(Qt::red));
        QCOMPARE(line.pen().style(), Qt::DashLine);
        // Switching highlight off leaves a zero-width (cosmetic) pen.
        lineSwitch.slot_SetHighlight(false);
        QCOMPARE(line.pen().widthF(), 0.0);

        // The arc type goes with an ellipse item and the polyline type with a path item; each gets
        // the highlight width.
        KR_DxfR12_Active arcSwitch(Dxf_R12::ARC);
        arcSwitch.var_Item = &ellipse;
        arcSwitch.slot_SetHighlight(true);
        QCOMPARE(ellipse.pen().widthF(), 3.0);

        KR_DxfR12_Active polylineSwitch(Dxf_R12::POLYLINE);
        polylineSwitch.var_Item = &path;
        polylineSwitch.slot_SetHighlight(true);
        QCOMPARE(path.pen().widthF(), 3.0);

        // An item of another kind than the type is left alone.
        KR_DxfR12_Active mismatch(Dxf_R12::CIRCLE);
        mismatch.var_Item = &line;
        mismatch.slot_SetHighlight(true);
        QCOMPARE(line.pen().widthF(), 0.0);

        // Hiding ignores the type mismatch that blocked the highlight, so the line is hidden
        // anyway.
        mismatch.slot_SetVisible(false);
        QVERIFY(!line.isVisible());
        // A switch with no item takes all three calls without touching any item, and its active
        // flag is still set.
        KR_DxfR12_Active empty(Dxf_R12::LINE);
        empty.slot_SetHighlight(true);
        empty.slot_SetVisible(false);
        empty.slot_SetActivate(true);
        QVERIFY(empty.var_Active);
    }

    void loopDrivesItsSwitches()
    {
        // No shell setting is changed here, so the 4.0 expected below is the highlight width the
        // settings hold when the test starts.
        QGraphicsLineItem items[4];
        KR_DxfR12_Active* switches[4];
        KR_DxfR12_Loop loop;
        for (int i = 0; i < 4; ++i) {
            switches[i] = new KR_DxfR12_Active(Dxf_R12::LINE);
            switches[i]->var_Item = &items[i];
            items[i].setPen(QPen(Qt::black, 0));
            // The fourth switch is never connected and serves as the control that must not react.
            if (i < 3)
                loop.func_ConnectActive(switches[i]);
        }
        // Connecting a null switch must be harmless; the signals below still reach the three real
        // ones.
        loop.func_ConnectActive(nullptr);
        emit loop.signal_SetHighlight(true);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(items[i].pen().widthF(), i < 3 ? 4.0 : 0.0);

        // Once disconnected, the second switch no longer follows the loop and keeps its width of
        // 4.0.
        loop.func_DisconnectActive(switches[1]);
        emit loop.signal_SetHighlight(false);
        QCOMPARE(items[0].pen().widthF(), 0.0);
        QCOMPARE(items[1].pen().widthF(), 4.0);
        QCOMPARE(items[2].pen().widthF(), 0.0);

        // Activation reaches only the switches still connected, here the first and third.
        loop.slot_SetActive(true);
        QVERIFY(switches[0]->var_Active && switches[2]->var_Active);
        QVERIFY(!switches[1]->var_Active && !switches[3]->var_Active);
        emit loop.signal_SetVisible(false);
        QVERIFY(!items[0].isVisible() && items[1].isVisible());
        // The switches were allocated with new and are deleted here.
        qDeleteAll(switches, switches + 4);
    }

    void packIsAPlainValue()
    {
        // A fresh pack has ID -1 and null item, switch and loop pointers.
        KR_DxfR12_MDPack pack;
        QCOMPARE(pack.var_ID, -1);
        QVERIFY(!pack.var_Item && !pack.var_Active && !pack.var_Loop);
        KR_DxfR12_Loop loop;
        pack.func_SetID(4);
        pack.func_SetLoop(&loop);
        // The pack's metatype name is checked, then its ID and loop pointer are read back from the
        // QVariant copy; the pointer still refers to the same loop object.
        const QVariant variant = QVariant::fromValue(pack);
        QCOMPARE(variant.metaType().name(), "KR_DxfR12_MDPack");
        const auto copy = variant.value<KR_DxfR12_MDPack>();
        QCOMPARE(copy.var_ID, 4);
        QCOMPARE(copy.var_Loop, &loop);
    }
};

// The Q_OBJECT class is declared in this source file, so the moc output is included after
// QTEST_MAIN.
QTEST_MAIN(tst_KR_DxfR12_Records)
#include "tst_KR_DxfR12_Records.moc"

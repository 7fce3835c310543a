/*
 * Checks the table models built from DXF group-code pairs: line types with their dash lengths, and
 * layers whose colour sign and on/off state are kept in step while a per-layer loop tracks which
 * entity switches sit on each layer. It also checks the sorting layer proxy, a proxy that hides
 * rows whose graphics item is not visible, and the fixed rows of the objects and tests models. The
 * helpers in the anonymous namespace build LAYER records and read back model cells, so each test
 * states its expectations in terms of cell roles and looks.
 */
#include "KR_DxfTest.h"

#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_Line.h"
#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Model_LTypes.h"
#include "KR_DxfR12_Model_Objects.h"
#include "KR_DxfR12_Model_Tests.h"
#include "KR_DxfR12_Proxy_Layers.h"
#include "KR_DxfR12_Proxy_Visible.h"
#include "KR_Item_DxfR12_MetaData.h"

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QTest>

namespace
{
// Role under which the models keep a cell's typed value apart from its display text, so the colour
// cell can show 7 while holding -7.
constexpr int ROLE_VALUE = Qt::UserRole + 4;

// Builds a LAYER record as DXF group codes: 2 for the name, 62 for the colour number, 6 for the
// line-type name and 70 for the flags.
QList<DxfPair> layer(const QByteArray& pName, const QByteArray& pColour, const QByteArray& pLineType = "CONTINUOUS")
{
    return KR_DxfTest::func_Pairs({{2, pName}, {62, pColour}, {6, pLineType}, {70, "0"}});
}

// Dash lengths live in column 6 as one child row whose columns each hold one length; with no child
// row the loop body never runs and the list stays empty.
QList<double> elements(const KR_DxfR12_Model_LTypes& pModel, int pRow)
{
    QList<double> lengths;
    const QStandardItem* cell = pModel.item(pRow, 6);
    for (int column = 0; cell->rowCount() > 0 && column < cell->columnCount(); ++column)
        lengths.append(cell->child(0, column)->data(ROLE_VALUE).toDouble());
    return lengths;
}

// A layer name looks in use when it is not italic, is left and vertically centred, and has no
// foreground brush set.
bool inUseLook(const KR_DxfR12_Model_Layers& pModel, int pRow)
{
    const QStandardItem* name = pModel.item(pRow, 0);
    return !name->font().italic() && name->data(Qt::TextAlignmentRole).toInt() == int(Qt::AlignLeft | Qt::AlignVCenter)
           && name->data(Qt::ForegroundRole).value<QBrush>().style() == Qt::NoBrush;
}
} // namespace

// Line-type and layer tables, the drawing proxies, objects and tests tables.
class tst_KR_DxfR12_Tables : public QObject
{
    Q_OBJECT

private slots:
    void lineTypes_data()
    {
        QTest::addColumn<QList<DxfPair>>("record");
        QTest::addColumn<QList<double>>("lengths");
        const QList<QPair<int, QByteArray>> plain = {{2, "CONTINUOUS"}, {70, "0"}, {3, "Solid line"}, {72, "65"}};
        // With a count of 0 no child row is created, so no lengths are read back.
        QTest::newRow("no elements") << KR_DxfTest::func_Pairs(plain + QList<QPair<int, QByteArray>>{{73, "0"}, {40, "0.0"}})
                                     << QList<double>();
        QTest::newRow("two elements")
            << KR_DxfTest::func_Pairs(plain + QList<QPair<int, QByteArray>>{{73, "2"}, {40, "0.75"}, {49, "0.5"}, {49, "-0.25"}})
            << QList<double>{0.5, -0.25};
        // Two slots are opened by code 73 but only one 49 arrives, so the missing length reads as
        // 0.0.
        QTest::newRow("one of two given")
            << KR_DxfTest::func_Pairs(plain + QList<QPair<int, QByteArray>>{{73, "2"}, {49, "0.5"}})
            << QList<double>{0.5, 0.0};
        // A 49 before any 73 has no slot to fill and is discarded.
        QTest::newRow("length before count dropped")
            << KR_DxfTest::func_Pairs(plain + QList<QPair<int, QByteArray>>{{49, "9"}, {73, "2"}, {49, "0.3"}})
            << QList<double>{0.3, 0.0};
        QTest::newRow("surplus lengths dropped")
            << KR_DxfTest::func_Pairs(plain + QList<QPair<int, QByteArray>>{{73, "1"}, {49, "0.3"}, {49, "0.4"}})
            << QList<double>{0.3};
        // A second 73 clears the earlier lengths, so only 0.7 survives, followed by one empty
        // slot.
        QTest::newRow("later count starts afresh")
            << KR_DxfTest::func_Pairs(plain + QList<QPair<int, QByteArray>>{{73, "1"}, {49, "0.3"}, {73, "2"}, {49, "0.7"}})
            << QList<double>{0.7, 0.0};
        // A hostile count makes no more slots than the record can fill plus
        // the format's twelve.
        QTest::newRow("hostile count")
            << KR_DxfTest::func_Pairs(plain + QList<QPair<int, QByteArray>>{{73, "2000000000"}, {49, "1"}})
            << (QList<double>{1.0} + QList<double>(12, 0.0));
    }
    void lineTypes()
    {
        QFETCH(QList<DxfPair>, record);
        QFETCH(QList<double>, lengths);
        KR_DxfR12_Model_LTypes model;
        model.func_AddLType(record);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.item(0, 0)->text(), QStringLiteral("CONTINUOUS"));
        QCOMPARE(model.item(0, 2)->data(ROLE_VALUE).toString(), QStringLiteral("Solid line"));
        QCOMPARE(model.item(0, 3)->data(ROLE_VALUE).toInt(), 65);
        QCOMPARE(elements(model, 0), lengths);
        // The child row holding the lengths exists only when at least one slot was opened.
        QCOMPARE(model.item(0, 6)->rowCount(), lengths.isEmpty() ? 0 : 1);
        // All seven cells of the row carry UserRole + 1 set to true, and column 6 also carries
        // UserRole + 2.
        for (int column = 0; column < 7; ++column)
            QVERIFY(model.item(0, column)->data(Qt::UserRole + 1).toBool());
        QCOMPARE(model.item(0, 6)->data(Qt::UserRole + 2).toBool(), true);
        QCOMPARE(model.headerData(5, Qt::Horizontal).toString(), QStringLiteral("Total Lenght"));
    }

    void lineTypeRemoval()
    {
        KR_DxfR12_Model_LTypes model;
        // An empty record adds no row.
        model.func_AddLType({});
        QCOMPARE(model.rowCount(), 0);
        model.func_AddLType(KR_DxfTest::func_Pairs({{2, "A"}}));
        model.func_AddLType(KR_DxfTest::func_Pairs({{2, "B"}}));
        // A duplicate name is still added, giving rows A, B, A; the removal below drops only the
        // first A, leaving B then A, and an unknown name removes nothing.
        model.func_AddLType(KR_DxfTest::func_Pairs({{2, "A"}}));
        model.func_RemoveLType(QStringLiteral("A"));
        model.func_RemoveLType(QStringLiteral("none"));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.item(0, 0)->text(), QStringLiteral("B"));
    }

    void layerOffByColourSign()
    {
        KR_DxfR12_Model_Layers model;
        // A negative colour marks the layer off: the On cell holds false, the colour cell shows 7
        // but keeps -7, and the name is drawn italic.
        model.func_AddLayer(layer("CUT", "-7"));
        QCOMPARE(model.item(0, 1)->data(ROLE_VALUE).toBool(), false);
        QCOMPARE(model.item(0, 4)->data(Qt::DisplayRole).toInt(), 7);
        QCOMPARE(model.item(0, 4)->data(ROLE_VALUE).toInt(), -7);
        QVERIFY(!inUseLook(model, 0));
        QVERIFY(model.item(0, 0)->font().italic());
        QCOMPARE(model.func_GetLayerColour(QStringLiteral("CUT")), -7);
        QCOMPARE(model.func_GetLayerLType(QStringLiteral("CUT")), QStringLiteral("CONTINUOUS"));
        // Name lookups are case-sensitive; an unknown layer gives colour -1 and an empty line
        // type.
        QCOMPARE(model.func_GetLayerColour(QStringLiteral("cut")), -1);
        QCOMPARE(model.func_GetLayerLType(QStringLiteral("none")), QString());
    }

    void layerColourOutOfRange()
    {
        KR_DxfR12_Model_Layers model;
        // A colour of 300 is stored as 0, and since 0 is not negative the layer stays on.
        model.func_AddLayer(layer("BIG", "300"));
        QCOMPARE(model.item(0, 4)->data(ROLE_VALUE).toInt(), 0);
        QCOMPARE(model.item(0, 1)->data(ROLE_VALUE).toBool(), true);
    }

    void entitiesOnALayer()
    {
        KR_DxfR12_Model_Layers model;
        model.func_AddLayer(layer("ON", "3"));
        model.func_AddLayer(layer("OFF", "-3"));
        KR_DxfR12_Line first(0, 0, 1, 0);
        KR_DxfR12_Line second(0, 0, 0, 1);
        KR_DxfR12_Line hidden(0, 0, 1, 1);
        KR_DxfR12_Line stray(0, 0, 2, 2);
        KR_DxfR12_Active firstSwitch(0), secondSwitch(0), hiddenSwitch(0), straySwitch(0);
        firstSwitch.var_Item = &first;
        secondSwitch.var_Item = &second;
        hiddenSwitch.var_Item = &hidden;
        straySwitch.var_Item = &stray;
        first.setVisible(false);

        // Adding an entity marks the layer used in column 2, gives the name its in-use look and
        // makes the hidden first line visible.
        model.slot_AddedEntity(QStringLiteral("ON"), &firstSwitch);
        QVERIFY(inUseLook(model, 0));
        QVERIFY(model.item(0, 2)->data(ROLE_VALUE).toBool());
        QVERIFY(first.isVisible());
        model.slot_AddedEntity(QStringLiteral("ON"), &secondSwitch);
        // An entity on an off layer is hidden, while one on an unknown layer is left as it was.
        model.slot_AddedEntity(QStringLiteral("OFF"), &hiddenSwitch);
        QVERIFY(!hidden.isVisible());
        model.slot_AddedEntity(QStringLiteral("MISSING"), &straySwitch);
        QVERIFY(stray.isVisible());

        // The layer's group switch drives its entities.
        auto* group = model.item(0, 6)->data(Qt::UserRole + 5).value<KR_DxfR12_MDPack>().var_Loop;
        QVERIFY(group);
        emit group->signal_SetHighlight(true);
        QCOMPARE(first.pen().widthF(), 4.0);
        QCOMPARE(second.pen().widthF(), 4.0);
        // The line on the OFF layer is not in this group, so it keeps its starting width of 1.0.
        QCOMPARE(hidden.pen().widthF(), 1.0);

        // The layer stays used while one entity remains, and the removed switch no longer follows
        // the group, so the first line keeps 4.0.
        model.slot_RemovedEntity(QStringLiteral("ON"), &firstSwitch);
        QVERIFY(model.item(0, 2)->data(ROLE_VALUE).toBool());
        emit group->signal_SetHighlight(false);
        QCOMPARE(first.pen().widthF(), 4.0);
        QCOMPARE(second.pen().widthF(), 0.0);
        // Removing the last entity clears the used flag and the in-use look.
        model.slot_RemovedEntity(QStringLiteral("ON"), &secondSwitch);
        QVERIFY(!model.item(0, 2)->data(ROLE_VALUE).toBool());
        QVERIFY(!inUseLook(model, 0));

        QCOMPARE(model.func_GetLayerColour(QStringLiteral("OFF")), -3);
        // Marking a layer used by hand gives it the in-use look without any entity, and its colour
        // stays -3.
        model.func_SetLayerUsed(QStringLiteral("OFF"), true);
        QVERIFY(inUseLook(model, 1));
    }

    void onAndColourStayInStep()
    {
        KR_DxfR12_Model_Layers model;
        model.func_AddLayer(layer("L", "3"));
        // An edit that makes the colour negative switches the layer off, and switching it back on
        // flips the colour to +3.
        model.setData(model.index(0, 4), -3, Qt::EditRole);
        QCOMPARE(model.item(0, 1)->data(ROLE_VALUE).toBool(), false);
        model.setData(model.index(0, 1), true, Qt::EditRole);
        QCOMPARE(model.item(0, 4)->data(ROLE_VALUE).toInt(), 3);
        // A DisplayRole write to the On cell also keeps the two in step, turning the colour from 3
        // back to -3.
        model.setData(model.index(0, 1), false, Qt::DisplayRole);
        QCOMPARE(model.func_GetLayerColour(QStringLiteral("L")), -3);
        // A renamed layer is found under its new name.
        model.setData(model.index(0, 0), QStringLiteral("NEW"), Qt::EditRole);
        QCOMPARE(model.func_GetLayerColour(QStringLiteral("NEW")), -3);
        QCOMPARE(model.func_GetLayerColour(QStringLiteral("L")), -1);
        model.func_RemoveLayer(QStringLiteral("NEW"));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.func_GetLayerColour(QStringLiteral("NEW")), -1);
    }

    void layersSortUsedFirstThenByName()
    {
        KR_DxfR12_Model_Layers model;
        for (const QByteArray& name : {QByteArray("a"), QByteArray("Z"), QByteArray("M"), QByteArray("B")})
            model.func_AddLayer(layer(name, "1"));
        KR_DxfR12_Active one(0), two(0);
        model.slot_AddedEntity(QStringLiteral("M"), &one);
        model.slot_AddedEntity(QStringLiteral("a"), &two);
        // Sorting on the used column puts used layers first; names then compare case-sensitively,
        // so upper-case M comes before a, and B before Z.
        model.var_Proxy->sort(2, Qt::AscendingOrder);
        QStringList names;
        for (int row = 0; row < model.var_Proxy->rowCount(); ++row)
            names.append(model.var_Proxy->index(row, 0).data().toString());
        QCOMPARE(names, (QStringList{"M", "a", "B", "Z"}));
        // The vertical header numbers proxy rows from 1 in their sorted order, not by source row.
        QCOMPARE(model.var_Proxy->headerData(0, Qt::Vertical).toInt(), 1);
        QCOMPARE(model.var_Proxy->headerData(3, Qt::Vertical).toInt(), 4);
    }

    void visibleProxyAfterInvalidate()
    {
        QStandardItemModel source(0, 2);
        // The pack sits in column 1 of each source row, the column number passed to this proxy.
        KR_DxfR12_Proxy_Visible proxy(nullptr, 1);
        proxy.setSourceModel(&source);
        KR_DxfR12_Line lines[3] = {{0, 0, 1, 1}, {0, 0, 2, 2}, {0, 0, 3, 3}};
        for (KR_DxfR12_Line& line : lines) {
            auto* metaData = new KR_Item_DxfR12_MetaData;
            KR_DxfR12_MDPack pack;
            pack.var_Item = &line;
            metaData->setData(QVariant::fromValue(pack), Qt::UserRole + 5);
            source.appendRow({new QStandardItem, metaData});
        }
        // A row whose metadata holds no pack has no item and is filtered out, so four source rows
        // give three.
        source.appendRow({new QStandardItem, new KR_Item_DxfR12_MetaData});
        QCOMPARE(proxy.rowCount(), 3);
        // Changing visibility is not seen by the proxy until its filter is invalidated.
        lines[1].setVisible(false);
        QCOMPARE(proxy.rowCount(), 3);
        proxy.invalidateFilter();
        QCOMPARE(proxy.rowCount(), 2);
        // After the second line is filtered out, the header still numbers rows consecutively, so
        // the second remaining row shows 2.
        QCOMPARE(proxy.headerData(1, Qt::Vertical).toInt(), 2);
    }

    void objectsModel()
    {
        KR_DxfR12_Model_Objects model;
        QCOMPARE(model.columnCount(), 1);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Object Name"));
        // The seven categories are fixed bold top-level rows that start with no children.
        const QStringList categories = {"EXTERNAL BOX", "HOLES - DRILLED", "HOLES - CUTTED", "SINKS",
                                        "HOBS",         "POWER SOCKETS",   "UNKNOWN"};
        QCOMPARE(model.rowCount(), categories.size());
        for (int row = 0; row < categories.size(); ++row) {
            QCOMPARE(model.item(row)->text(), categories[row]);
            QCOMPARE(model.item(row)->rowCount(), 0);
            QVERIFY(model.item(row)->font().bold());
        }

        // A created row holds a name cell and a metadata cell; a row for category 6 gets an italic
        // name.
        QList<QStandardItem*> unknown = KR_DxfR12_Model_Objects::func_CreateRow(6);
        QList<QStandardItem*> hole = KR_DxfR12_Model_Objects::func_CreateRow(1);
        QCOMPARE(unknown.size(), 2);
        QVERIFY(unknown[0]->font().italic());
        QVERIFY(dynamic_cast<KR_Item_DxfR12_MetaData*>(unknown[1]));
        auto* loop = new KR_DxfR12_Loop;
        KR_DxfR12_MDPack pack;
        pack.var_Loop = loop;
        hole[1]->setData(QVariant::fromValue(pack), Qt::UserRole + 5);
        hole[0]->setText(QStringLiteral("(1) - Hole - D: 8mm"));
        model.item(1)->appendRow(hole);
        model.item(6)->appendRow(unknown);
        // Loops are gathered from a category's children: a child without a loop contributes
        // nullptr, and a category with no children gives an empty list.
        QCOMPARE(model.func_GetLoops(1), QList<KR_DxfR12_Loop*>{loop});
        QCOMPARE(model.func_GetLoops(6), QList<KR_DxfR12_Loop*>{nullptr});
        QCOMPARE(model.func_GetLoops(3), QList<KR_DxfR12_Loop*>());
        // The pack stored on the child's metadata cell is also reachable through a model index
        // under its category.
        QCOMPARE(model.index(0, 1, model.index(1, 0)).data(Qt::UserRole + 5).value<KR_DxfR12_MDPack>().var_Loop, loop);
    }

    void testsModel()
    {
        KR_DxfR12_Model_Tests model;
        // Eight fixed rows: column 0 is an empty, non-editable status cell, column 1 holds the
        // bold test name and column 2 an empty italic red message.
        const QStringList tests = {"External Box",   "Polyline",           "Uknown Objects", "Zero|Multi Entities",
                                   "Hidden Layers",  "NonMachining Layers", "Max. Size",      "Entities Out Of Box"};
        QCOMPARE(model.rowCount(), 8);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString());
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Test Name"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Message"));
        for (int row = 0; row < 8; ++row) {
            QCOMPARE(model.item(row, 1)->text(), tests[row]);
            QCOMPARE(model.item(row, 0)->text(), QString());
            QCOMPARE(model.item(row, 2)->text(), QString());
            QVERIFY(model.item(row, 1)->font().bold());
            QVERIFY(model.item(row, 2)->font().italic());
            QCOMPARE(model.item(row, 2)->foreground().color(), QColor(Qt::red));
            QVERIFY(!model.item(row, 0)->isEditable());
        }
    }
};

// Built as its own test executable; the moc output is included because the Q_OBJECT class is
// declared in this file.
QTEST_MAIN(tst_KR_DxfR12_Tables)
#include "tst_KR_DxfR12_Tables.moc"

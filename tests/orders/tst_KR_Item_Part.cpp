/*
 * Tests the order table's cell items: the base KR_Item_Part and its subclasses for drawing state,
 * sizes, colour, type, edges, path and errors. A cell keeps one value per source role (DEF, CSV,
 * SQL, DXF, NEW), and the tests feed these through step strings parsed by apply. They then read
 * the roles the item derives: display text, ROLE_IMPORTED, ROLE_NEW, ROLE_VALUE, foreground
 * colour, tooltip and decoration icon. Icons are compared by cacheKey against global icons loaded
 * once in initTestCase. Part types and error ids come from registry models filled by
 * KR_OrderFixtures without a database, and cleanupTestCase clears the models and the icons again.
 */
#include "KR_Item_Part.h"
#include "KR_Item_Part_Colour.h"
#include "KR_Item_Part_DXF.h"
#include "KR_Item_Part_Edge.h"
#include "KR_Item_Part_Errors.h"
#include "KR_Item_Part_Path.h"
#include "KR_Item_Part_Size.h"
#include "KR_Item_Part_Type.h"
#include "KR_OrderFixtures.h"
#include "KR_OrderIcons.h"
#include "TQuenlow_NS.h"

#include <QBrush>
#include <QFont>
#include <QRegularExpression>
#include <QIcon>
#include <QStandardItemModel>
#include <QTest>

#include <memory>

using namespace Order;

namespace
{
// The item for a column, as the row builder makes it.
std::unique_ptr<KR_Item_Part> makeItem(int pColumn)
{
    // The column picks the subclass, so each data row selects the class under test through its
    // column; columns 1, 2, 7 and any unlisted column get the plain base item.
    switch (pColumn) {
    case 0: return std::make_unique<KR_Item_Part_DXF>(0);
    case 3:
    case 4:
    case 5: return std::make_unique<KR_Item_Part_Size>(pColumn);
    case 6: return std::make_unique<KR_Item_Part_Colour>(6);
    case 8: return std::make_unique<KR_Item_Part_Type>(8);
    case 9:
    case 10:
    case 11:
    case 12: return std::make_unique<KR_Item_Part_Edge>(pColumn);
    case 13: return std::make_unique<KR_Item_Part_Path>(13);
    case 14: return std::make_unique<KR_Item_Part_Errors>(14);
    default: return std::make_unique<KR_Item_Part>(pColumn);
    }
}

// Unknown names return -1, so apply rejects a step with a misspelt role.
int roleOf(const QString& pName)
{
    static const QMap<QString, int> roles{{"DEF", ROLE_DEF}, {"CSV", ROLE_CSV},   {"SQL", ROLE_SQL},
                                          {"DXF", ROLE_DXF}, {"NEW", ROLE_NEW},   {"EDIT", Qt::EditRole},
                                          {"DISPLAY", Qt::DisplayRole}};
    return roles.value(pName, -1);
}

// Steps "ROLE=text" write a text, "ROLE=" an empty text, "ROLE!" an invalid
// value, "ROLE#n" a number, "ROLE?b" a bool.
void apply(KR_Item_Part& pItem, const QStringList& pSteps)
{
    for (const QString& step : pSteps) {
        // A step splits at its first marker: for "CSV#600.04" the marker is at 3, the role is
        // ROLE_CSV and the rest "600.04" becomes the double 600.04. A marker at 0 means an empty
        // role name and fails the check.
        const qsizetype at = step.indexOf(QRegularExpression(QStringLiteral("[=!#?]")));
        QVERIFY2(at > 0, qPrintable(step));
        const int role = roleOf(step.left(at));
        QVERIFY2(role >= 0, qPrintable(step));
        const QChar kind = step.at(at);
        const QString rest = step.mid(at + 1);
        QVariant value;
        // For "!" no branch matches, so an invalid QVariant is written; this is how the tests
        // remove a correction.
        if (kind == QLatin1Char('='))
            value = rest;
        else if (kind == QLatin1Char('#'))
            value = rest.toDouble();
        else if (kind == QLatin1Char('?'))
            value = rest == QLatin1String("1");
        // The steps are applied in the order listed, and the precedence rows depend on that order.
        pItem.setData(value, role);
    }
}

// Icons match only when they share the cache key of the global icon, not merely when their pixmaps
// look alike.
qint64 iconKey(const QStandardItem& pItem)
{
    return pItem.data(Qt::DecorationRole).value<QIcon>().cacheKey();
}
} // namespace

// The order cells: sources, precedence, undo, colours, tooltips and icons.
class tst_KR_Item_Part : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set before any item is built; the expected texts such as "600.0" and "2400.3" follow the
        // 0.1 precision.
        TQuenlow_NS::var_UnitsDisplay = TQuenlow_NS::METRIC_MM;
        TQuenlow_NS::var_PrecisionOrder = 0.1;
        Order::func_LoadOrderIcons();
        // The module's own resources hold every icon.
        for (const QIcon* icon : {&var_IconWarning, &var_IconEdgePolished, &var_IconEdgeRaw, &var_IconDxfNone,
                                  &var_IconDxfOk, &var_IconDxfWarning, &var_IconDxfError})
            QVERIFY(!icon->pixmap(16, 16).isNull());
        KR_OrderFixtures::registerPartTypes();
        // The ids are registered out of order so that errorFlags can show that ids come back
        // sorted.
        KR_OrderFixtures::registerErrors(TQuenlow_NS::MODEL_PARTS_ERRORS, {15, 2, 10});
    }
    void cleanupTestCase()
    {
        KR_OrderFixtures::clearRegistry();
        Order::func_ResetOrderIcons();
        // After the reset the global icons are expected to be null again.
        QVERIFY(var_IconWarning.isNull() && var_IconDxfOk.isNull());
    }

    // A later source overrides an earlier one in the order DEF, CSV, SQL, DXF, NEW. Setting SQL or
    // DEF drops the sources ranked above them. ROLE_IMPORTED is the winning source other than NEW,
    // and each winning source has its own foreground colour.
    void precedence_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QVariant>("imported");
        QTest::addColumn<QVariant>("correction");
        QTest::addColumn<QColor>("colour");
        const QVariant none;
        // The same DEF source is black in column 1 but gray in column 2, so the DEF colour depends
        // on the column.
        QTest::newRow("part default in black") << 1 << QStringList{"DEF=P1"} << "P1" << QVariant("P1") << none
                                               << QColor(Qt::black);
        QTest::newRow("IFS default in gray") << 2 << QStringList{"DEF=I1"} << "I1" << QVariant("I1") << none
                                             << QColor(Qt::gray);
        QTest::newRow("CSV over DEF") << 2 << QStringList{"DEF=a", "CSV=b"} << "b" << QVariant("b") << none
                                      << QColor(Qt::darkMagenta);
        QTest::newRow("SQL over CSV") << 2 << QStringList{"DEF=a", "CSV=b", "SQL=c"} << "c" << QVariant("c")
                                      << none << QColor(Qt::black);
        QTest::newRow("DXF over SQL") << 2 << QStringList{"CSV=b", "SQL=c", "DXF=d"} << "d" << QVariant("d")
                                      << none << QColor(Qt::darkGreen);
        // NEW does not replace the import: the imported value stays "d" while the display and the
        // correction show "e".
        QTest::newRow("NEW over everything") << 2 << QStringList{"CSV=b", "DXF=d", "NEW=e"} << "e" << QVariant("d")
                                             << QVariant("e") << QColor(Qt::blue);
        QTest::newRow("SQL discards DXF and NEW") << 2 << QStringList{"CSV=b", "DXF=d", "NEW=e", "SQL=c"} << "c"
                                                  << QVariant("c") << none << QColor(Qt::black);
        QTest::newRow("DEF discards every source") << 2 << QStringList{"CSV=b", "SQL=c", "NEW=e", "DEF=a"} << "a"
                                                   << QVariant("a") << none << QColor(Qt::gray);
        // A correction equal to the imported value is treated as an undo: the correction
        // disappears and the CSV colour comes back.
        QTest::newRow("undo: NEW equal to the import") << 2 << QStringList{"CSV=b", "NEW=x", "NEW=b"} << "b"
                                                       << QVariant("b") << none << QColor(Qt::darkMagenta);
        QTest::newRow("invalid NEW removes the correction") << 2 << QStringList{"SQL=c", "NEW=x", "NEW!"} << "c"
                                                            << QVariant("c") << none << QColor(Qt::black);
        // DEF#0, DXF#600, NEW#600: the correction equals the DXF value, so it is dropped and the
        // cell shows DXF's 600.0 in dark green.
        QTest::newRow("undo compares numbers, not types") << 3 << QStringList{"DEF#0", "DXF#600", "NEW#600"}
                                                          << "600.0" << QVariant(600.0) << none
                                                          << QColor(Qt::darkGreen);
        // An empty text still counts as a CSV value and beats the DEF "a".
        QTest::newRow("an empty text is a value") << 2 << QStringList{"DEF=a", "CSV="} << "" << QVariant("")
                                                  << none << QColor(Qt::darkMagenta);
        // Writes through the edit and display roles leave the SQL value in place.
        QTest::newRow("edit and display roles change nothing")
            << 6 << QStringList{"SQL=White", "EDIT=Black", "DISPLAY=Grey"} << "White" << QVariant("White") << none
            << QColor(Qt::black);
        // With no source set, the item has no foreground role at all, not a default colour.
        QTest::newRow("nothing set") << 2 << QStringList{} << "" << none << none << QColor();
    }
    void precedence()
    {
        QFETCH(int, column);
        QFETCH(QStringList, steps);
        QFETCH(QString, display);
        QFETCH(QVariant, imported);
        QFETCH(QVariant, correction);
        QFETCH(QColor, colour);
        auto item = makeItem(column);
        apply(*item, steps);
        QCOMPARE(item->data(Qt::DisplayRole).toString(), display);
        QCOMPARE(item->text(), display);
        QCOMPARE(item->data(ROLE_IMPORTED), imported);
        QCOMPARE(item->data(ROLE_NEW), correction);
        // ROLE_VALUE is the correction when there is one, otherwise the imported value.
        QCOMPARE(item->data(ROLE_VALUE), correction.isValid() ? correction : imported);
        if (colour.isValid())
            QCOMPARE(item->data(Qt::ForegroundRole).value<QBrush>().color(), colour);
        else
            QVERIFY(!item->data(Qt::ForegroundRole).isValid());
    }

    // NEW set again to the value it holds: text and tooltip are refreshed,
    // the colour is not.
    void sameCorrectionRefreshesWithoutColour()
    {
        // The red brush and the "stale" tooltip are set by hand so that a second, identical NEW
        // can show which of them it rewrites.
        QStandardItemModel model;
        auto* item = new KR_Item_Part_Colour(6);
        model.appendRow(item);
        item->setData(QStringLiteral("White"), ROLE_SQL);
        item->setData(QStringLiteral("Black"), ROLE_NEW);
        item->setData(QBrush(Qt::red), Qt::ForegroundRole);
        item->setData(QStringLiteral("stale"), Qt::ToolTipRole);
        item->setData(QStringLiteral("Black"), ROLE_NEW);
        QCOMPARE(item->data(ROLE_NEW).toString(), QStringLiteral("Black"));
        QCOMPARE(item->data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
        QCOMPARE(item->toolTip(), QStringLiteral(" DEF: \n CSV: \n SQL: White\n DXF: \n NEW: Black"));
    }

    void tooltips_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("tooltip");
        // Numbers appear with one decimal and a missing source as 0.0, so CSV 600.04 shows as
        // "600.0"; every tooltip has five lines, one per source in role order.
        QTest::newRow("sizes as numbers, missing as 0")
            << 4 << QStringList{"DEF#0", "CSV#600.04", "DXF#598"}
            << " DEF: 0.0\n CSV: 600.0\n SQL: 0.0\n DXF: 598.0\n NEW: 0.0";
        QTest::newRow("texts") << 8 << QStringList{"CSV=Worktop", "NEW=Upstand"}
                               << " DEF: \n CSV: Worktop\n SQL: \n DXF: \n NEW: Upstand";
        // Edge tooltips show the booleans as Raw or Polished, and leave unset sources blank.
        QTest::newRow("edges") << 10 << QStringList{"DEF?0", "SQL?1"}
                               << " DEF: Raw\n CSV: \n SQL: Polished\n DXF: \n NEW: ";
        QTest::newRow("part column has none") << 1 << QStringList{"DEF=P1", "NEW=P2"} << "";
        QTest::newRow("path column has none") << 13 << QStringList{"SQL#2"} << "";
    }
    void tooltips()
    {
        QFETCH(int, column);
        QFETCH(QStringList, steps);
        QFETCH(QString, tooltip);
        auto item = makeItem(column);
        apply(*item, steps);
        QCOMPARE(item->toolTip(), tooltip);
    }

    // The warning icon appears when two different non-default sources disagree by exact text, so a
    // trailing blank counts as a difference. Once SQL has dropped the DXF value, or a correction
    // has been undone, nothing is left to disagree.
    void colourWarning_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("warning");
        QTest::newRow("CSV and SQL agree") << QStringList{"CSV=White", "SQL=White"} << false;
        QTest::newRow("a trailing blank disagrees") << QStringList{"CSV=White", "SQL=White "} << true;
        QTest::newRow("NEW against DXF") << QStringList{"DXF=White", "NEW=Black"} << true;
        QTest::newRow("DEF is not compared") << QStringList{"DEF=Grey", "CSV=White"} << false;
        QTest::newRow("undone correction") << QStringList{"SQL=White", "NEW=Black", "NEW=White"} << false;
        QTest::newRow("a later SQL drops the DXF") << QStringList{"CSV=White", "DXF=Black", "SQL=White"} << false;
    }
    void colourWarning()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, warning);
        KR_Item_Part_Colour item(6);
        apply(item, steps);
        QCOMPARE(iconKey(item) == var_IconWarning.cacheKey(), warning);
        // Without a warning the item must have no decoration at all, not an empty icon.
        if (!warning)
            QVERIFY(!item.data(Qt::DecorationRole).isValid());
    }

    // The current value (the correction if present) is checked against the type list
    // case-sensitively and without trimming, while the list entries themselves are trimmed; an
    // empty DEF warns as well.
    void typeWarning_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("warning");
        QTest::newRow("known type") << QStringList{"CSV=Worktop"} << false;
        QTest::newRow("list entries are trimmed") << QStringList{"CSV=Splashback"} << false;
        QTest::newRow("case counts") << QStringList{"CSV=worktop"} << true;
        QTest::newRow("the value is not trimmed") << QStringList{"SQL=Plinth "} << true;
        QTest::newRow("unknown type corrected to a known one") << QStringList{"SQL=Slab", "NEW=Upstand"} << false;
        QTest::newRow("empty default") << QStringList{"DEF="} << true;
    }
    void typeWarning()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, warning);
        KR_Item_Part_Type item(8);
        // The list comes from the NAME column of the registered part-type model, with " Splashback
        // " trimmed.
        QCOMPARE(var_PartTypes, (QStringList{"Worktop", "Upstand", "Splashback", "Plinth"}));
        apply(item, steps);
        QCOMPARE(iconKey(item) == var_IconWarning.cacheKey(), warning);
    }

    // For the drawing item, ROLE_DXF holds a state: 1 shows the ok icon, 2 warning, 3 error, and
    // any other number the none icon. The text "3" counts as 3.
    void drawingStates_data()
    {
        QTest::addColumn<QVariant>("state");
        QTest::addColumn<QString>("icon");
        QTest::newRow("passed") << QVariant(1) << "ok";
        QTest::newRow("warning") << QVariant(2) << "warning";
        QTest::newRow("failed") << QVariant(3) << "error";
        QTest::newRow("not tested") << QVariant(0) << "none";
        QTest::newRow("unknown") << QVariant(7) << "none";
        QTest::newRow("text") << QVariant("3") << "error";
    }
    void drawingStates()
    {
        QFETCH(QVariant, state);
        QFETCH(QString, icon);
        const QMap<QString, qint64> icons{{"ok", var_IconDxfOk.cacheKey()},
                                          {"warning", var_IconDxfWarning.cacheKey()},
                                          {"error", var_IconDxfError.cacheKey()},
                                          {"none", var_IconDxfNone.cacheKey()}};
        KR_Item_Part_DXF item(0);
        item.setData(QStringLiteral("kept"), ROLE_NEW);
        item.setData(state, ROLE_DXF);
        QCOMPARE(iconKey(item), icons.value(icon));
        // The state is stored as an int even when it was given as text.
        QCOMPARE(item.data(ROLE_DXF), QVariant(state.toInt()));
        // The drawing state keeps the correction and shows no text.
        QCOMPARE(item.data(ROLE_NEW).toString(), QStringLiteral("kept"));
        QCOMPARE(item.text(), QString());
    }

    void edges_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("polished");
        // A new edge item already shows the raw icon before any step is applied.
        QTest::newRow("fresh") << QStringList{"DEF?0"} << false;
        QTest::newRow("imported polished") << QStringList{"DEF?0", "SQL?1"} << true;
        QTest::newRow("corrected raw") << QStringList{"DEF?0", "SQL?1", "NEW?0"} << false;
        // Removing the NEW raw correction brings back the DXF polished value.
        QTest::newRow("corrected raw, then undone") << QStringList{"DXF?1", "NEW?0", "NEW!"} << true;
    }
    void edges()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, polished);
        KR_Item_Part_Edge item(9);
        QCOMPARE(iconKey(item), var_IconEdgeRaw.cacheKey());
        apply(item, steps);
        QCOMPARE(iconKey(item), polished ? var_IconEdgePolished.cacheKey() : var_IconEdgeRaw.cacheKey());
        QCOMPARE(item.text(), QString());
    }

    void pathEditable_data()
    {
        QTest::addColumn<QVariantList>("paths");
        QTest::addColumn<bool>("editable");
        QTest::newRow("none") << QVariantList{} << false;
        QTest::newRow("one route") << QVariantList{0} << false;
        QTest::newRow("two routes") << QVariantList{0, 1} << true;
        QTest::newRow("five routes") << QVariantList{0, 1, 2, 3, 4} << true;
    }
    void pathEditable()
    {
        QFETCH(QVariantList, paths);
        QFETCH(bool, editable);
        KR_Item_Part_Path item(13);
        // A new path item has value 0 before any route is given.
        QCOMPARE(item.data(ROLE_VALUE), QVariant(0));
        item.setData(QVariantList{0, 1, 2}, ROLE_PATHS);
        // ROLE_PATHS is replaced, not merged: after {0, 1, 2} the item reads back exactly the
        // second list. The cell is editable only with two or more routes.
        item.setData(paths, ROLE_PATHS);
        item.setData(2, ROLE_AUTOPATH);
        QCOMPARE(item.isEditable(), editable);
        QCOMPARE(item.data(ROLE_PATHS).toList(), paths);
        QCOMPARE(item.data(ROLE_AUTOPATH).toInt(), 2);
        // SQL sets the value to 3 even when 3 is not in the route list, and even when the list is
        // empty.
        item.setData(3, ROLE_SQL);
        QCOMPARE(item.data(ROLE_VALUE).toInt(), 3);
        QCOMPARE(item.text(), QString());
    }

    void errorFlags()
    {
        KR_Item_Part_Errors item(14);
        // Only flag sets 0 and 1 exist; func_SetError on set 5 and on id 99, which the error model
        // does not list, leaves every readable flag unchanged.
        QCOMPARE(item.var_Errors.keys(), (QList<int>{0, 1}));
        item.func_SetError(1, 10, true);
        item.func_SetError(1, 2, true);
        item.func_SetError(1, 15, true);
        item.func_SetError(0, 10, true);
        item.func_SetError(1, 99, true);
        item.func_SetError(5, 2, true);
        // Ids with a set flag in set 1 come back as ascending strings. In set 0 only 10 was set,
        // so asking for cleared flags gives 2 and 15.
        QCOMPARE(item.func_GetErrorIds(1, true), (QStringList{"2", "10", "15"}));
        QCOMPARE(item.func_GetErrorIdNumbers(0, false), (QList<uint>{2, 15}));
        QVERIFY(!item.func_GetError(1, 99));
        QVERIFY(!item.func_GetError(5, 2));
        QVERIFY(item.func_GetErrorIds(5, false).isEmpty());
        QCOMPARE(item.text(), QString());
    }

    // Without the part-error model the item holds no ids.
    void errorFlagsWithoutModel()
    {
        // With the model removed, even a known id is not kept; the model is registered again
        // afterwards for the tests that follow.
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_PARTS_ERRORS, nullptr);
        KR_Item_Part_Errors item(14);
        item.func_SetError(1, 2, true);
        QVERIFY(item.func_GetErrorIds(1, true).isEmpty());
        KR_OrderFixtures::registerErrors(TQuenlow_NS::MODEL_PARTS_ERRORS, {15, 2, 10});
    }

    void sizeTexts_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        const int right = int(Qt::AlignRight | Qt::AlignVCenter);
        // 2400.26 rounds to "2400.3" with the 0.1 precision, text "600" is read as a number, and
        // an empty text stays empty. Thickness (column 5) is centred, while length and width are
        // right-aligned.
        QTest::newRow("length") << 3 << QVariant(2400.26) << "2400.3" << right;
        QTest::newRow("width from text") << 4 << QVariant("600") << "600.0" << right;
        QTest::newRow("empty text") << 4 << QVariant("") << "" << right;
        QTest::newRow("thickness centred") << 5 << QVariant(20.0) << "20.0" << int(Qt::AlignCenter);
    }
    void sizeTexts()
    {
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(int, alignment);
        KR_Item_Part_Size item(column);
        item.setData(value, ROLE_CSV);
        QCOMPARE(item.text(), text);
        QCOMPARE(item.data(Qt::TextAlignmentRole).toInt(), alignment);
    }
};

QTEST_MAIN(tst_KR_Item_Part)
#include "tst_KR_Item_Part.moc"

/*
 * Runs the slab-stock SQL model against a real database. initTestCase creates a schema with a
 * table and a view whose fields are renamed and reordered, and fill() rewrites the table's rows.
 * Each slot loads or reloads the model through func_SetQuery, then checks the slab model behind
 * it, its numbered proxies and the free lookup functions. A reload is called with an empty query
 * text and is expected to update rows in place, drop vanished SKUs, append new ones in one
 * insertion and emit dataChanged only for changed cells. KR_PaintedTexts records what a real table
 * view paints, to show that a reload reaches the screen.
 */
#include "KR_Item_SlabBase.h"
#include "KR_Model_SlabStock.h"
#include "KR_ProxyModel.h"
#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QBrush>
#include <QHash>
#include <QPair>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace TQuenlow_NS;

namespace
{
// Keeps the text it last painted in each cell, by the row's SKU and the column.
class KR_PaintedTexts : public QStyledItemDelegate
{
public:
    // Gives an empty string for a cell not painted yet, which QTRY_COMPARE keeps polling past.
    QString func_Text(const QString& pSku, int pColumn) const { return var_Texts.value({pSku, pColumn}); }

    void paint(QPainter* pPainter, const QStyleOptionViewItem& pOption, const QModelIndex& pIndex) const override
    {
        QStyleOptionViewItem option = pOption;
        // initStyleOption fills option.text with the text as the view shows it, so the recorded
        // value is the formatted display text, e.g. "3050.0" for a length.
        initStyleOption(&option, pIndex);
        // Keyed by the row's SKU rather than its row number, so entries stay right when the
        // proxy's sort or filter moves rows.
        var_Texts.insert({pIndex.siblingAtColumn(KR_Model_SlabStock::COL_SKU).data().toString(), pIndex.column()},
                         option.text);
        QStyledItemDelegate::paint(pPainter, pOption, pIndex);
    }

private:
    // mutable because paint() is const.
    mutable QHash<QPair<QString, int>, QString> var_Texts;
};
} // namespace

// The slab-stock model against a view of its own, its proxies and the lookups.
class tst_KR_SqlQueryModel_SlabStock : public QObject
{
    Q_OBJECT

    const QString var_Schema = QStringLiteral("kr_tst_slabstock_model");
    QSqlDatabase var_Db;

    // Each statement is a template whose %1 becomes the test schema; a failed statement is logged
    // with the driver's error text and returns false, so callers can QVERIFY it.
    bool exec(const QString& pText)
    {
        QSqlQuery query(var_Db);
        if (query.exec(pText.arg(var_Schema)))
            return true;
        qWarning() << pText << query.lastError().text();
        return false;
    }

    // The query the models load at first; later reloads pass an empty text instead.
    QString query() const { return QStringLiteral("SELECT * FROM %1.view_slabs_stock").arg(var_Schema); }

    // sku, material, colour, code, template, lenght, width, thickness, stock 1, stock 2, reserved, sorting
    bool fill(const QStringList& pRows)
    {
        // The table is emptied first, so each call fully replaces the rows; each string in pRows
        // is a VALUES list in the column order named above.
        if (!exec(QStringLiteral("DELETE FROM %1.slab_rows")))
            return false;
        for (const QString& row : pRows) {
            if (!exec(QStringLiteral("INSERT INTO %1.slab_rows (sku, material, colour, code, template, lenght, width, "
                                     "thickness, stock_1, stock_2, reserved, sorting) VALUES (") + row + QLatin1Char(')')))
                return false;
        }
        return true;
    }

    // Reads one column of every row as text; the default role is the one holding raw values, e.g.
    // 3050.0 in the length column.
    static QStringList column(const QAbstractItemModel* pModel, int pColumn, int pRole = Qt::UserRole + 1)
    {
        QStringList values;
        for (int row = 0; row < pModel->rowCount(); ++row)
            values << pModel->index(row, pColumn).data(pRole).toString();
        return values;
    }

    // CSIVO20 has colour Ivory but code WHT, and its template "CS* " carries a trailing blank, so
    // lookups and the template proxy can be seen to keep them apart.
    const QStringList var_Plant{
        "'QZWHT20','QUARTZ','White','WHT','QZ*',3050,1440,20,3,4,1,1",
        "'QZWHT30','QUARTZ','White','WHT','QZ*',900,1440,30,0,0,0,1",
        "'QZBLK20','QUARTZ','Black','BLK','QZ*',3050,1400,20,5,0,0,2",
        "'CSWHT20','CERAMIC','White','WHT','CS*',3200,1600,20,1,1,0,1",
        "'CSIVO20','CERAMIC','Ivory','WHT','CS* ',3200,1600,20,2,0,0,3",
        "'CSIVO12','CERAMIC','Ivory','IVO','CS*',3200,1600,12,0,0,0,3",
        "'CSIVO12B','CERAMIC','Ivory','IVO','CS*',3000,1600,12,0,0,0,3"};

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        // Server app type, so models built here get server cells unless a slot switches the type.
        KR_Static::var_AppType = KR_Static_NS::CONSOLE_SERVER;
        QString error;
        var_Db = KR_TestDb::open(QStringLiteral("slabs"), QString(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
        // Removes a schema left over from an earlier aborted run, so creation starts from nothing.
        QVERIFY(exec(QStringLiteral("DROP DATABASE IF EXISTS %1")));
        QVERIFY(exec(QStringLiteral("CREATE DATABASE %1")));
        QVERIFY(exec(QStringLiteral(
            "CREATE TABLE %1.slab_rows (sku VARCHAR(32), material VARCHAR(45), colour VARCHAR(50), code VARCHAR(3), "
            "template VARCHAR(45), lenght DOUBLE, width DOUBLE, thickness DOUBLE, stock_1 INT, stock_2 INT, "
            "reserved INT, sorting INT, id INT AUTO_INCREMENT PRIMARY KEY)")));
        // Fields in another order than the model's columns: they are found by name.
        QVERIFY(exec(QStringLiteral(
            "CREATE VIEW %1.view_slabs_stock AS SELECT sorting, stock_2 AS stock_2_qty, stock_1 AS stock_1_qty, "
            "sku, material, colour, code, template, lenght, width, thickness, reserved AS reserved_qty, "
            "stock_1 + stock_2 - reserved AS total_qty FROM %1.slab_rows ORDER BY id")));
    }

    void cleanupTestCase()
    {
        // Unregisters the SQL models before their schema is dropped.
        func_ClearSqlModels();
        if (var_Db.isOpen())
            exec(QStringLiteral("DROP DATABASE IF EXISTS %1"));
    }

    void cleanup()
    {
        func_ClearSqlModels();
        // Runs pending deleteLater deletions now, so objects released by one slot are gone before
        // the next one starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // First fill in view order; a reload updates in place; a failed reload
    // keeps the rows and still brackets itself.
    void fillAndReloadInPlace()
    {
        // Rows are inserted B1, A1, C1, and the model must keep this view order, not SKU order.
        QVERIFY(fill({"'B1','QUARTZ','White','WHT','QZ*',3050,1440,20,3,4,1,1",
                      "'A1','QUARTZ','Black','BLK','QZ*',3050,1440,30,2,0,0,2",
                      "'C1','CERAMIC','Grey','GRY','CS*',3200,1600,12,1,1,0,3"}));
        KR_SqlQueryModel_SlabStock model;
        KR_Model_SlabStock* slabs = model.func_GetSlabModel();
        QVERIFY(model.func_SetQuery(var_Db, query()));
        QCOMPARE(column(slabs, 0), (QStringList{"B1", "A1", "C1"}));
        QCOMPARE(column(slabs, 0, Qt::UserRole + 2), (QStringList{"1", "1", "1"}));
        // STK shows stock 1 + stock 2 (3+4=7, 2+0=2, 1+1=2), column 9 shows reserved, and column
        // 10 shows the view's total, e.g. 3+4−1=6.
        QCOMPARE(column(slabs, 8), (QStringList{"7", "2", "2"}));
        QCOMPARE(column(slabs, 9), (QStringList{"1", "0", "0"}));
        QCOMPARE(column(slabs, 10), (QStringList{"6", "2", "2"}));
        QCOMPARE(column(slabs, 11), (QStringList{"1", "2", "3"}));
        // The raw length is the double 3050.0, while the display text is formatted with one
        // decimal.
        QCOMPARE(slabs->index(0, 5).data(Qt::UserRole + 1), QVariant(3050.0));
        QCOMPARE(slabs->index(0, 5).data().toString(), QStringLiteral("3050.0"));
        QCOMPARE(slabs->headerData(8, Qt::Horizontal).toString(), QStringLiteral("STK"));
        QCOMPARE(model.func_GetStaleSlabRow(), -1);

        // A1 vanished, B1 changed, D1 is new.
        QVERIFY(fill({"'D1','QUARTZ','Grey','GRY','QZ*',3050,1440,20,0,0,0,3",
                      "'C1','CERAMIC','Grey','GRY','CS*',3200,1600,12,1,1,0,3",
                      "'B1','QUARTZ','White','WHT','QZ*',3000,1400,20,10,5,2,1"}));
        // The cell pointer is kept to show that the reload rewrites B1's existing cells instead of
        // replacing the row.
        QStandardItem* kept = slabs->item(0, 8);
        QSignalSpy removed(slabs, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(slabs, &QAbstractItemModel::dataChanged);
        // An empty query text reloads the query set last.
        QVERIFY(model.func_SetQuery(var_Db, QString()));
        // B1 keeps row 0, C1 moves up once A1 is removed and D1 is appended; the view's new order
        // D1, C1, B1 is not followed.
        QCOMPARE(column(slabs, 0), (QStringList{"B1", "C1", "D1"}));
        QCOMPARE(slabs->item(0, 8), kept); // the row keeps its cells
        // B1 now has 10+5=15 in stock, stock 1 alone is 10, and its total is 15−2=13.
        QCOMPARE(column(slabs, 8), (QStringList{"15", "2", "0"}));
        QCOMPARE(slabs->index(0, 8).data(Qt::UserRole + 4), QVariant(10));
        QCOMPARE(slabs->index(0, 5).data(Qt::UserRole + 1), QVariant(3000.0));
        QCOMPARE(column(slabs, 10), (QStringList{"13", "2", "0"}));
        QCOMPARE(column(slabs, 0, Qt::UserRole + 2), (QStringList{"1", "1", "1"}));
        QCOMPARE(removed.count(), 1);
        // C1 moves into A1's place with equal values, so only B1 signals, spanning from its length
        // to its total.
        QCOMPARE(changed.count(), 1); // B1's changed cells, in one span
        QCOMPARE(changed.at(0).at(0).toModelIndex(), slabs->index(0, KR_Model_SlabStock::COL_LEN));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), slabs->index(0, KR_Model_SlabStock::COL_QTY));

        // A failed reload keeps every row.
        QSignalSpy brackets(&model, &KR_SqlQueryModel::signal_UpdateModel);
        // A failing query still emits signal_UpdateModel twice, true then false, so the bracket
        // closes, and the rows stay as they were.
        QVERIFY(!model.func_SetQuery(var_Db, QStringLiteral("SELECT * FROM %1.no_such_view").arg(var_Schema)));
        QCOMPARE(brackets.count(), 2);
        QCOMPARE(brackets.at(0).at(0).toBool(), true);
        QCOMPARE(brackets.at(1).at(0).toBool(), false);
        QCOMPARE(column(slabs, 0), (QStringList{"B1", "C1", "D1"}));
        QCOMPARE(column(slabs, 8), (QStringList{"15", "2", "0"}));

        // Two view rows with one SKU: the later wins, the second row goes.
        QVERIFY(fill({"'B1','QUARTZ','White','WHT','QZ*',3000,1400,20,1,0,0,1",
                      "'C1','CERAMIC','Grey','GRY','CS*',3200,1600,12,1,1,0,3",
                      "'C1','CERAMIC','Grey','GRY','CS*',3200,1600,12,4,0,0,3"}));
        // D1 disappears, and of the two C1 rows only one remains.
        QVERIFY(model.func_SetQuery(var_Db, query()));
        QCOMPARE(column(slabs, 0), (QStringList{"B1", "C1"}));
        // C1 shows 4, from the later of its two view rows, rather than 1+1 from the earlier one.
        QCOMPARE(column(slabs, 8), (QStringList{"1", "4"}));
    }

    void reloadRepaintsTheView_data()
    {
        QTest::addColumn<QString>("changedRow");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // The three arguments are stock 1, stock 2 and reserved; the first fill's 3, 4, 1 gives
        // STK 7, RES 1 and QTY 6.
        const QString stock = QStringLiteral("'B1','QUARTZ','White','WHT','QZ*',3050,1440,20,%1,%2,%3,1");
        // 10, 4, 1 gives STK 10+4=14 and QTY 14−1=13.
        QTest::newRow("storage import: STK") << stock.arg(10).arg(4).arg(1) << int(KR_Model_SlabStock::COL_STK)
                                              << "7" << "14";
        QTest::newRow("reservation: RES") << stock.arg(3).arg(4).arg(2) << int(KR_Model_SlabStock::COL_RES) << "1" << "2";
        QTest::newRow("storage import: QTY") << stock.arg(10).arg(4).arg(1) << int(KR_Model_SlabStock::COL_QTY)
                                              << "6" << "13";
        QTest::newRow("colour") << "'B1','QUARTZ','Grey','WHT','QZ*',3050,1440,20,3,4,1,1"
                                << int(KR_Model_SlabStock::COL_COLOUR) << "White" << "Grey";
        QTest::newRow("size") << "'B1','QUARTZ','White','WHT','QZ*',3000,1440,20,3,4,1,1"
                              << int(KR_Model_SlabStock::COL_LEN) << "3050.0" << "3000.0";
    }
    // A view of the stock, as the dock shows it, paints a reload's new
    // values without being redrawn from outside.
    void reloadRepaintsTheView()
    {
        QFETCH(QString, changedRow);
        QFETCH(int, column);
        QFETCH(QString, before);
        QFETCH(QString, after);
        // GUI app type so the model builds GUI cells; the guard restores the server type when the
        // slot ends, also on failure.
        KR_Static::var_AppType = KR_Static_NS::GUI_CLIENT;
        const auto restore = qScopeGuard([] { KR_Static::var_AppType = KR_Static_NS::CONSOLE_SERVER; });
        const QString other = QStringLiteral("'A1','QUARTZ','Black','BLK','QZ*',3050,1440,30,2,0,0,2");
        QVERIFY(fill({"'B1','QUARTZ','White','WHT','QZ*',3050,1440,20,3,4,1,1", other}));
        KR_SqlQueryModel_SlabStock model;
        QVERIFY(model.func_SetQuery(var_Db, query()));
        // The view shows the QUARTZ-filtered materials proxy, so the model's change signals must
        // pass through a proxy to reach it.
        KR_ProxyModel* materials = model.func_GetProxy(KR_SqlQueryModel_SlabStock::PROXY_MATERIALS);
        materials->func_SetFilter(KR_Model_SlabStock::COL_MATERIAL, {QStringLiteral("QUARTZ")});
        materials->func_UpdateFilter();
        QTableView view;
        KR_PaintedTexts painted;
        view.setItemDelegate(&painted);
        view.setModel(materials);
        view.resize(1400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // QTRY polls while events run, until the first paint has recorded B1's value.
        QTRY_COMPARE(painted.func_Text(QStringLiteral("B1"), column), before);

        QVERIFY(fill({changedRow, other}));
        // Nothing tells the view to redraw: only the model's change signals can make it repaint
        // the new value within the 10 s allowed.
        QVERIFY(model.func_SetQuery(var_Db, QString()));
        QTRY_COMPARE_WITH_TIMEOUT(painted.func_Text(QStringLiteral("B1"), column), after, 10000);
    }

    // GUI programs get the GUI cells, formatted from the first fill on.
    void guiProgramsGetFormattedCells()
    {
        // The GUI type is set only around the first load; switching back afterwards must not take
        // away the cells' GUI formatting.
        KR_Static::var_AppType = KR_Static_NS::GUI_CLIENT;
        QVERIFY(fill({"'B1','QUARTZ','White','WHT','QZ*',3050,1440,20,3,4,1,1"}));
        KR_SqlQueryModel_SlabStock model;
        QVERIFY(model.func_SetQuery(var_Db, query()));
        KR_Static::var_AppType = KR_Static_NS::CONSOLE_SERVER;
        KR_Model_SlabStock* slabs = model.func_GetSlabModel();
        // A total of 6 is dark green, the reserved 1 is blue, the stock tooltip lists both stocks,
        // and the width is right-aligned.
        QCOMPARE(slabs->index(0, 10).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::darkGreen));
        QCOMPARE(slabs->index(0, 9).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
        QCOMPARE(slabs->index(0, 8).data(Qt::ToolTipRole).toString(), QStringLiteral("Stock 1: 3\nStock 2: 4"));
        QCOMPARE(slabs->index(0, 6).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
    }

    // The proxies: filters on an empty list hide everything; sorting by
    // colour then SKU, sizes numerically; one row per material and template.
    void proxies()
    {
        QVERIFY(fill(var_Plant));
        KR_SqlQueryModel_SlabStock model;
        QVERIFY(model.func_SetQuery(var_Db, query()));
        KR_ProxyModel* materials = model.func_GetProxy(1);
        // A new material proxy, like proxy 2, shows nothing until it is given a filter list.
        QCOMPARE(materials->rowCount(), 0);
        QCOMPARE(model.func_GetProxy(2)->rowCount(), 0);
        materials->func_SetFilter(1, {QStringLiteral("QUARTZ")});
        materials->func_UpdateFilter();
        // Ordered by colour, then SKU: Black before White, and QZWHT20 before QZWHT30.
        QCOMPARE(column(materials, 0), (QStringList{"QZBLK20", "QZWHT20", "QZWHT30"}));

        KR_ProxyModel* bySku = model.func_GetProxy(5);
        QCOMPARE(column(bySku, 0), (QStringList{"CSIVO12", "CSIVO12B", "CSIVO20", "CSWHT20", "QZBLK20", "QZWHT20", "QZWHT30"}));
        // Sorting by length compares numbers: 900, 3000, 3050, 3200; equal lengths keep SKU order,
        // e.g. QZBLK20 before QZWHT20 at 3050.
        bySku->sort(5);
        QCOMPARE(column(bySku, 0), (QStringList{"QZWHT30", "CSIVO12B", "QZBLK20", "QZWHT20", "CSIVO12", "CSIVO20", "CSWHT20"}));

        // One row per distinct value; "CS*" and "CS* " count as two templates.
        QCOMPARE(column(model.func_GetProxy(3), 1), (QStringList{"CERAMIC", "QUARTZ"}));
        QCOMPARE(column(model.func_GetProxy(4), 4), (QStringList{"CS*", "CS* ", "QZ*"}));
        // Still one row each after a reload.
        QVERIFY(model.func_SetQuery(var_Db, QString()));
        QCOMPARE(column(model.func_GetProxy(3), 1), (QStringList{"CERAMIC", "QUARTZ"}));
        QCOMPARE(model.func_GetProxy(0)->rowCount(), var_Plant.size());
        // Proxy 0 shows the view's own fields sorted on its first one (sorting), also after a reload.
        QCOMPARE(column(model.func_GetProxy(0), 3, Qt::DisplayRole).first(), QStringLiteral("QZWHT20"));
        QVERIFY(fill(var_Plant.mid(1)));
        QVERIFY(model.func_SetQuery(var_Db, QString()));
        // Without QZWHT20 the sorting values run 1, 1, 2, 3, 3, 3, and equal values keep view
        // order.
        QCOMPARE(column(model.func_GetProxy(0), 3, Qt::DisplayRole),
                 (QStringList{"QZWHT30", "CSWHT20", "QZBLK20", "CSIVO20", "CSIVO12", "CSIVO12B"}));
    }

    // The first fill, and the rows a reload adds, reach the model as one
    // insertion each; the sorted proxies order them as before.
    void rowsArriveInOneInsertion()
    {
        QVERIFY(fill(var_Plant.mid(0, 4)));
        KR_SqlQueryModel_SlabStock model;
        KR_Model_SlabStock* slabs = model.func_GetSlabModel();
        KR_ProxyModel* bySku = model.func_GetProxy(KR_SqlQueryModel_SlabStock::PROXY_BY_SKU);
        QSignalSpy inserted(slabs, &QAbstractItemModel::rowsInserted);
        // The SKU proxy must also receive the first fill as a single insertion.
        QSignalSpy sorted(bySku, &QAbstractItemModel::rowsInserted);
        QVERIFY(model.func_SetQuery(var_Db, query()));
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        // rowsInserted carries parent, first and last row: rows 0 to 3.
        QCOMPARE(inserted.at(0).at(2).toInt(), 3);
        QCOMPARE(sorted.count(), 1);
        QCOMPARE(column(slabs, 0), (QStringList{"QZWHT20", "QZWHT30", "QZBLK20", "CSWHT20"}));
        QCOMPARE(column(bySku, 0), (QStringList{"CSWHT20", "QZBLK20", "QZWHT20", "QZWHT30"}));

        inserted.clear();
        QVERIFY(fill(var_Plant));
        QVERIFY(model.func_SetQuery(var_Db, QString()));
        QCOMPARE(inserted.count(), 1);
        // Reloading the full plant appends the three new rows, 4 to 6, in one insertion.
        QCOMPARE(inserted.at(0).at(1).toInt(), 4);
        QCOMPARE(inserted.at(0).at(2).toInt(), 6);
        QCOMPARE(column(bySku, 0), (QStringList{"CSIVO12", "CSIVO12B", "CSIVO20", "CSWHT20", "QZBLK20", "QZWHT20", "QZWHT30"}));
        // Sorting values 1, 1, 1, 2, 3, 3, 3; equal values keep model order.
        QCOMPARE(column(model.func_GetProxy(KR_SqlQueryModel_SlabStock::PROXY_BY_SORTING), 0),
                 (QStringList{"QZWHT20", "QZWHT30", "CSWHT20", "QZBLK20", "CSIVO20", "CSIVO12", "CSIVO12B"}));
    }

    // The sort orders over texts and numbers: colours trimmed and
    // case-sensitive before the SKU, the sorting column as a number, and the
    // one-row-per-value proxies sorted again after a reload brings new values.
    void sortOrders()
    {
        // The colours differ by case and by blanks around them, and the sorting values -1, 9, 10
        // and 100 would order differently as text.
        QVERIFY(fill({"'S9','QUARTZ','white','WHT','QZ*',3050,1440,20,0,0,0,9",
                      "'S10','QUARTZ','White ','WHT','QZ*',3050,1440,20,0,0,0,10",
                      "'S2','QUARTZ',' White','WHT','QZ*',3050,1440,20,0,0,0,100",
                      "'S1','QUARTZ','Black','BLK','QZ*',3050,1440,20,0,0,0,-1"}));
        KR_SqlQueryModel_SlabStock model;
        QVERIFY(model.func_SetQuery(var_Db, query()));
        KR_ProxyModel* materials = model.func_GetProxy(KR_SqlQueryModel_SlabStock::PROXY_MATERIALS);
        materials->func_SetFilter(KR_Model_SlabStock::COL_MATERIAL, {QStringLiteral("QUARTZ")});
        materials->func_UpdateFilter();
        // Black comes first; "White " and " White" trim to White and tie, so SKU decides, with S10
        // before S2 as text; "white" comes last because case counts and 'W' precedes 'w'.
        QCOMPARE(column(materials, 0), (QStringList{"S1", "S10", "S2", "S9"}));
        // Numeric order -1, 9, 10, 100 gives S1, S9, S10, S2.
        QCOMPARE(column(model.func_GetProxy(KR_SqlQueryModel_SlabStock::PROXY_BY_SORTING), 0),
                 (QStringList{"S1", "S9", "S10", "S2"}));
        QCOMPARE(column(model.func_GetProxy(KR_SqlQueryModel_SlabStock::PROXY_BY_SKU), 0),
                 (QStringList{"S1", "S10", "S2", "S9"}));

        QVERIFY(fill({"'S9','QUARTZ','white','WHT','QZ*',3050,1440,20,0,0,0,9",
                      "'S3','CERAMIC','Grey','GRY','CS*',3050,1440,20,0,0,0,3",
                      "'S4','AGGLO','Grey','GRY','AG*',3050,1440,20,0,0,0,4"}));
        // The reload removes S10, S2 and S1 and brings CERAMIC and AGGLO, which the
        // one-row-per-value proxies must sort in.
        QVERIFY(model.func_SetQuery(var_Db, QString()));
        QCOMPARE(column(model.func_GetProxy(KR_SqlQueryModel_SlabStock::PROXY_COMBO_MATERIAL), 1),
                 (QStringList{"AGGLO", "CERAMIC", "QUARTZ"}));
        QCOMPARE(column(model.func_GetProxy(KR_SqlQueryModel_SlabStock::PROXY_COMBO_TEMPLATE), 4),
                 (QStringList{"AG*", "CS*", "QZ*"}));
        // The material combo proxy stays sorted on the material column.
        QCOMPARE(model.func_GetProxy(KR_SqlQueryModel_SlabStock::PROXY_COMBO_MATERIAL)->sortColumn(),
                 int(KR_Model_SlabStock::COL_MATERIAL));
    }

    // Proxy 0 orders the view's own fields, texts, whole numbers, sizes and
    // empty (NULL) fields alike, as a plain sort proxy over the same model does.
    void queryProxyOrders()
    {
        // Adds a row with NULL material, code, length, stock 2 and sorting and an empty template,
        // plus 'n1', which differs from 'N1' only in case and has a negative stock.
        QVERIFY(fill(var_Plant + QStringList{"'N1',NULL,'Grey',NULL,'',NULL,1440,20,1,NULL,0,NULL",
                                             "'n1','QUARTZ','grey','GRY','QZ*',900,1440,20,-1,0,3,2"}));
        KR_SqlQueryModel_SlabStock model;
        QVERIFY(model.func_SetQuery(var_Db, query()));
        KR_ProxyModel* proxy = model.func_GetProxy(KR_SqlQueryModel_SlabStock::PROXY_QUERY);
        QSortFilterProxyModel plain;
        plain.setSourceModel(&model);
        const auto order = [](const QSortFilterProxyModel* pProxy) {
            QList<int> rows;
            for (int row = 0; row < pProxy->rowCount(); ++row)
                rows << pProxy->mapToSource(pProxy->index(row, 0)).row();
            return rows;
        };
        // For every column, both directions and both case modes, proxy 0 must map its rows to the
        // same source row order as a plain QSortFilterProxyModel.
        for (int column = 0; column < model.columnCount(); ++column) {
            for (Qt::SortOrder direction : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
                    // Sensitivity is set before each sort so that the sort uses it.
                    proxy->setSortCaseSensitivity(cs);
                    plain.setSortCaseSensitivity(cs);
                    proxy->sort(column, direction);
                    plain.sort(column, direction);
                    QCOMPARE(order(proxy), order(&plain));
                }
            }
        }
    }

    void lookups_data()
    {
        // The lookups run here, in the data function, and lookups() only compares the results, so
        // the order of clearing, registering and changing settings between rows decides each
        // answer.
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QVariant>("expected");
        // Without a registered model every lookup has its not-found answer.
        func_ClearSqlModels();
        QTest::newRow("none: value") << func_GetSlabValue_BySKU("QZWHT20", 2) << QVariant();
        QTest::newRow("none: row") << QVariant(func_GetSlabRow_BySKU("QZWHT20")) << QVariant(-1);
        QTest::newRow("none: sku") << QVariant(func_GetSlabSKU("QUARTZ", "White", 20)) << QVariant(QString());
        QTest::newRow("none: size") << QVariant(func_GetSlabMaxSize("QZWHT20")) << QVariant(QSizeF(-1, -1));
        QTest::newRow("none: same colour") << QVariant(func_GetSKUs_SameColour("QZWHT20")) << QVariant(QStringList());
        QTest::newRow("none: codes") << QVariant(func_GetColourCodes({"White"})) << QVariant(QStringList{""});
        QTest::newRow("none: templates") << QVariant(func_GetSlabTemplates()) << QVariant(QStringList());
        {
            // The returned model is deleted by the caller, here through unique_ptr.
            std::unique_ptr<QStandardItemModel> empty(func_GetThicknessModel("QUARTZ", "White", nullptr));
            QTest::newRow("none: thicknesses") << QVariant(empty->rowCount()) << QVariant(0);
        }

        // If the table cannot be filled, only the "none" rows are produced.
        if (!fill(var_Plant))
            return;
        auto* model = new KR_SqlQueryModel_SlabStock();
        model->func_SetQuery(var_Db, query());
        // From here the lookups read this model, until cleanup clears the registered models.
        func_SetSqlModel(MODEL_SLABS_STOCK, model);
        // Max-size settings: 20 off the length and 10 off the width, so QZWHT20 gives 3050−20=3030
        // by 1440−10=1430.
        KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/DXF/SlabMaxLenght"), "20");
        KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/DXF/SlabMaxWidth"), "10");

        // Column 8 of QZWHT20 is its stock, 3+4=7.
        QTest::newRow("value by sku") << func_GetSlabValue_BySKU("QZWHT20", 8) << QVariant(7);
        // The SKU must match exactly: other case or a trailing blank finds nothing.
        QTest::newRow("value by sku, other case") << func_GetSlabValue_BySKU("qzwht20", 2) << QVariant();
        QTest::newRow("value by sku, blank") << func_GetSlabValue_BySKU("QZWHT20 ", 2) << QVariant();
        // Of the White slabs, QZWHT20 comes first in sorting order.
        QTest::newRow("value by colour: sorting order") << func_GetSlabValue_ByColour("White", 0) << QVariant("QZWHT20");
        QTest::newRow("colour") << QVariant(func_GetSlabColour("CSIVO20")) << QVariant("Ivory");
        QTest::newRow("thickness") << QVariant(func_GetSlabThickness("QZWHT30")) << QVariant(30.0);
        QTest::newRow("thickness unknown") << QVariant(func_GetSlabThickness("XX")) << QVariant(0.0);
        // QZBLK20 is the third row, index 2.
        QTest::newRow("row by sku") << QVariant(func_GetSlabRow_BySKU("QZBLK20")) << QVariant(2);
        QTest::newRow("sku") << QVariant(func_GetSlabSKU("CERAMIC", "Ivory", 12)) << QVariant("CSIVO12");
        // The thickness must match exactly; 12.5 finds nothing.
        QTest::newRow("sku unknown thickness") << QVariant(func_GetSlabSKU("CERAMIC", "Ivory", 12.5)) << QVariant(QString());
        QTest::newRow("max size") << QVariant(func_GetSlabMaxSize("QZWHT20")) << QVariant(QSizeF(3030, 1430));
        QTest::newRow("max size unknown") << QVariant(func_GetSlabMaxSize("XX")) << QVariant(QSizeF(-1, -1));
        // The SKU is the part of the name before the first underscore, or the whole name when it
        // has none.
        QTest::newRow("sku from name") << QVariant(func_GetSkuFromName("QZWHT20_0002_B")) << QVariant("QZWHT20");
        QTest::newRow("sku from plain name") << QVariant(func_GetSkuFromName("QZWHT20")) << QVariant("QZWHT20");
        QTest::newRow("sku from empty name") << QVariant(func_GetSkuFromName("")) << QVariant(QString());
        // QZWHT30's colour is White: the White rows in view order, without CSIVO20 although its
        // code is WHT.
        QTest::newRow("same colour") << QVariant(func_GetSKUs_SameColour("QZWHT30"))
                                     << QVariant(QStringList{"QZWHT20", "QZWHT30", "CSWHT20"});
        QTest::newRow("same colour, unknown sku") << QVariant(func_GetSKUs_SameColour("XX")) << QVariant(QStringList());
        // Black, asked for twice, adds its SKU once, and the result is in SKU order.
        QTest::newRow("skus by colours") << QVariant(func_GetSKUs_ByColours({"Black", "White", "Black"}))
                                         << QVariant(QStringList{"CSWHT20", "QZBLK20", "QZWHT20", "QZWHT30"});
        QTest::newRow("materials by colours") << QVariant(func_GetMaterials_ByColours({"White", "Ivory"}))
                                              << QVariant(QStringList{"CERAMIC", "QUARTZ"});
        QTest::newRow("colours by material") << QVariant(func_GetColours_ByMaterial("CERAMIC"))
                                             << QVariant(QStringList{"Ivory", "White"});
        QTest::newRow("colour codes") << QVariant(func_GetColourCodes({"White", "Ivory", "Nope"}))
                                      << QVariant(QStringList{"", "WHT"});
        QTest::newRow("colour codes of nothing") << QVariant(func_GetColourCodes({})) << QVariant(QStringList());
        QTest::newRow("templates") << QVariant(func_GetSlabTemplates()) << QVariant(QStringList{"CS*", "QZ*"});
        const auto thicknesses = [](const QList<double>* pList) {
            std::unique_ptr<QStandardItemModel> result(func_GetThicknessModel("CERAMIC", "Ivory", pList));
            QStringList texts;
            for (int row = 0; row < result->rowCount(); ++row)
                texts << result->index(row, 0).data().toString();
            return texts;
        };
        const QList<double> some{20, 30};
        // CERAMIC Ivory rows are CSIVO20, CSIVO12 and CSIVO12B, so 12.0 appears twice; with the
        // list {20, 30} only 20.0 is left.
        QTest::newRow("thicknesses") << QVariant(thicknesses(nullptr)) << QVariant(QStringList{"20.0", "12.0", "12.0"});
        QTest::newRow("thicknesses of a list") << QVariant(thicknesses(&some)) << QVariant(QStringList{"20.0"});
        KR_Static::var_SqlSettings.clear();
        // With the settings cleared, the max size is the slab's own 3050 by 1440.
        QTest::newRow("max size without settings") << QVariant(func_GetSlabMaxSize("QZWHT20")) << QVariant(QSizeF(3050, 1440));
    }
    void lookups()
    {
        QFETCH(QVariant, result);
        QFETCH(QVariant, expected);
        QCOMPARE(result, expected);
    }
};

QTEST_MAIN(tst_KR_SqlQueryModel_SlabStock)
#include "tst_KR_SqlQueryModel_SlabStock.moc"

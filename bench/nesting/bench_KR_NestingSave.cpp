// Save DBase of a large nesting: 100 nested slabs, each with a 2,000-line saw
// program, carrying 500 parts, in one transaction against the demo database.
// Needs the test database (KR_TEST_DB_* as printed by scripts/db.sh env).

#include "KR_NestingFixture.h"
#include "KR_TestDb.h"

#include "KR_MessageBox.h"
#include "Mode_Nesting.h"

#include <QApplication>
#include <QDateTime>
#include <QSizeF>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{
// 500 parts over 100 slabs gives five parts a slab.
constexpr int kSlabs = 100;
constexpr int kParts = 500;
constexpr int kOrders = 5;
constexpr int kProgramLines = 2000;
// Manifest day shared by the database rows that main inserts and by the parts that fillPage adds.
const QDate kDay(2032, 2, 2);

// Set in main from the current milliseconds modulo 1,000,000, so slab ids differ between runs of
// the program against the same database.
QString var_Run;
// Built once in main; every slab of every iteration carries this same program text.
QByteArray var_Program;
// Holds "title|text" of every box shown; it is joined into the skip message when a save leaves
// data behind.
QStringList var_Boxes;

// Part n goes to order n % 5 and gets name n / 5, so part 12 becomes order B30_2, part P2. Every
// (order, part) pair is distinct, matching the rows that main inserts.
QString orderName(int pPart) { return QStringLiteral("B30_%1").arg(pPart % kOrders); }
QString partName(int pPart) { return QStringLiteral("P%1").arg(pPart / kOrders); }

void fillPage(Mode_Nesting& pPage, int pIteration)
{
    using namespace KR_NestingFixture;
    // The iteration number is part of the id, so each pass saves new slabs. With var_Run 12345,
    // iteration 1 and slab 7, the id is QZWHT20_B12345_1_007 (slab padded to three digits).
    const auto slabId = [pIteration](int pSlab) {
        return QStringLiteral("QZWHT20_B%1_%2_%3").arg(var_Run).arg(pIteration).arg(pSlab, 3, 10, QLatin1Char('0'));
    };
    KR_Model_Nesting& model = *pPage.var_Model_Nesting;
    for (int part = 0; part < kParts; ++part) {
        // The row index returned by func_AddPart addresses the items set below.
        const int row = func_AddPart(model, kDay, orderName(part), partName(part), "WORKTOP", "QZWHT20", 1, QString(),
                                     {}, false);
        model.item(row, KR_Model_Nesting::COL_PATH)->setData(4, Qt::UserRole);
        model.item(row, KR_Model_Nesting::COL_PATH)->setData("POLISH,JET,CNC,FINISH", Qt::UserRole + 9);
        model.item(row, KR_Model_Nesting::COL_QTY)->setData(1, Qt::UserRole + 5);
        model.item(row, KR_Model_Nesting::COL_METADATA)->setData(QStringList{"Polish", "Raw", "Raw", "Polish"},
                                                                 Qt::UserRole + 9);
        QStandardItem* status = model.item(row, KR_Model_Nesting::COL_STATUS);
        status->setData(2, Qt::UserRole + 7);
        // Each part is placed on slab part % 100, so slab 0 takes parts 0, 100, 200, 300 and 400.
        status->setData(QVariantMap{{slabId(part % kSlabs), "1200.5,310,0"}}, Qt::UserRole + 9);
        status->setData(2, Qt::UserRole + 6);
    }
    for (int slab = 0; slab < kSlabs; ++slab) {
        // One entry per slab id; a slab's id matches the one stored in its parts' status data
        // because both come from slabId with the same iteration.
        pPage.var_SlabData.insert(slabId(slab),
                                  {QStringLiteral("QZWHT20"), QSizeF(3050, 1440), 20.0, 4392000.0, 3000000.0, 295400.0,
                                   1096600.0, 0, 0, 0, 0, QString(), QStringList{kDay.toString("dd-MM-yyyy")}, 0,
                                   var_Program});
    }
}

void BM_SaveNesting(benchmark::State& pState)
{
    // One page serves every iteration; a successful save is expected to empty it, and fillPage
    // refills it each time.
    Mode_Nesting page(nullptr);
    int iteration = 0;
    for (auto _ : pState) {
        pState.PauseTiming();
        fillPage(page, iteration++);
        pState.ResumeTiming();
        page.slot_TriggeredAction_SaveDatabase();
        // Any slab data or nesting row left after the save counts as a failure. The collected
        // boxes become the error text and the loop stops.
        if (!page.var_SlabData.isEmpty() || page.var_Model_Nesting->rowCount() != 0) {
            pState.SkipWithError(qPrintable(var_Boxes.join(" / ")));
            break;
        }
    }
}
} // namespace

BENCHMARK(BM_SaveNesting)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString error;
    // Without the database the program ends with code 1.
    if (!KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow"), KR_TestDb::schema(), &error).isOpen()) {
        std::fprintf(stderr, "no database: %s\n", qPrintable(error));
        return 1;
    }
    TQuenlow_NS::var_DatabaseName = KR_TestDb::schema();
    func_FillNestingRoutes();
    // Example: 1700000123456 ms gives var_Run "123456".
    var_Run = QString::number(QDateTime::currentMSecsSinceEpoch() % 1000000);
    for (int line = 0; line < kProgramLines; ++line)
        var_Program += QStringLiteral("N%1 G01 X%2 Y%3\r\n").arg(line * 10).arg(line % 3050).arg(line % 1440).toUtf8();

    // The bench's 500 parts in five orders of a manifest day of their own.
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow")));
    // INSERT IGNORE lets a rerun against the same database keep rows it finds already there
    // instead of failing. The manifest comes first, then the orders, then the parts, because each
    // part row takes its order id from orders.
    QStringList sql{QStringLiteral("INSERT IGNORE INTO manifests (manifest) VALUES ('%1')").arg(kDay.toString(Qt::ISODate))};
    for (int order = 0; order < kOrders; ++order) {
        sql << QStringLiteral("INSERT IGNORE INTO orders (manifest, `order`) VALUES ('%1', '%2')")
                   .arg(kDay.toString(Qt::ISODate), orderName(order));
    }
    for (int part = 0; part < kParts; ++part) {
        sql << QStringLiteral("INSERT IGNORE INTO order_parts (order_id, part, type, sku) SELECT id, '%1', 'WORKTOP', "
                              "'QZWHT20' FROM orders WHERE manifest = '%2' AND `order` = '%3'")
                   .arg(partName(part), kDay.toString(Qt::ISODate), orderName(part));
    }
    // Statements run in list order; the first failure prints the statement and the error and ends
    // with code 1.
    for (const QString& text : sql) {
        if (!query.exec(text)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(text), qPrintable(query.lastError().text()));
            return 1;
        }
    }
    // Installed after the fixture setup; every box is recorded for BM_SaveNesting's error text and
    // answered Ok.
    KR_MessageBox::func_SetHandler([](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                      QMessageBox::StandardButtons) {
        var_Boxes << pTitle + QLatin1Char('|') + pText;
        return QMessageBox::Ok;
    });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

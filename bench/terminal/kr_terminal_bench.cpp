// Terminal speed on the demo plant over loopback.
//
//   kr_terminal_bench [--scans 20] [--selections 20]
//
// 1. Scan to job list: the CNC terminal program, the server program and a
//    schema with the demo data; each code is written to the pseudo-terminal
//    scanner and the time runs until the job list holds the part's line.
// 2. Selection to program information: the line terminal screen in this
//    process on the same schema; each selection of a demo program runs until
//    its table and slab fields are filled.
//
// Needs the test database (KR_TEST_DB_* as printed by scripts/db.sh env), the
// built server and terminal programs (KR_SOURCE_DIR and KR_BIN_DIR as the
// tests have them) and socat.

#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_Static.h"
#include "KR_TerminalPlant.h"
#include "Mode_Terminal_Line.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QSettings>
#include <QStandardItemModel>

#include <algorithm>
#include <cstdio>

using namespace KR_TerminalPlant;

namespace
{
void func_Print(const QString& pText)
{
    std::printf("%s\n", pText.toLocal8Bit().constData());
    std::fflush(stdout);
}

QString func_Figures(QList<double> pValues)
{
    std::sort(pValues.begin(), pValues.end());
    const qsizetype n = pValues.size();
    const double median = n % 2 ? pValues.at(n / 2) : (pValues.at(n / 2 - 1) + pValues.at(n / 2)) / 2;
    return QStringLiteral("n=%1 median=%2 ms min=%3 ms max=%4 ms")
        .arg(n)
        .arg(median, 0, 'f', 1)
        .arg(pValues.first(), 0, 'f', 1)
        .arg(pValues.last(), 0, 'f', 1);
}

QByteArray func_Read(const QString& pPath)
{
    QFile file(pPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("scans"), QStringLiteral("Scans to time."), QStringLiteral("n"), QStringLiteral("20")});
    parser.addOption({QStringLiteral("selections"), QStringLiteral("Selections to time."), QStringLiteral("n"),
                      QStringLiteral("20")});
    parser.process(app);
    const int scans = parser.value(QStringLiteral("scans")).toInt();
    const int selections = parser.value(QStringLiteral("selections")).toInt();

    Plant plant;
    QString error;
    if (!plant.setUp(&error) || !plant.startTerminal(QStringLiteral("CNC"), QStringLiteral("tst_cnc"), &error)) {
        func_Print(QStringLiteral("set-up failed: ") + error);
        return 1;
    }

    // 1. Scan to job list, alternating two demo parts so each line is new.
    const QString jobList = plant.network(QStringLiteral("terminals/cnc_1/joblist/JobList.txt"));
    const QList<QPair<QByteArray, QByteArray>> parts{{"100240_A", "100240_A.nc,1,20.0,1,0,1\r\n"},
                                                     {"100240_B", "100240_B.nc,1,20.0,1,0,1\r\n"}};
    QList<double> scanTimes;
    for (int i = 0; i < scans + 1; ++i) {
        const auto& part = parts.at(i % 2);
        QElapsedTimer timer;
        timer.start();
        plant.scan(part.first);
        while (func_Read(jobList) != part.second && timer.elapsed() < 30000)
            QThread::usleep(500);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (func_Read(jobList) != part.second) {
            func_Print(QStringLiteral("scan %1 timed out: %2").arg(i).arg(plant.var_Terminal.errorText()));
            return 1;
        }
        if (i > 0) // the first scan warms the connections up
            scanTimes << ms;
    }
    func_Print(QStringLiteral("scan to job list: ") + func_Figures(scanTimes));

    // 2. Selection to program information.
    QString dbError;
    QSqlDatabase db = KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow"), plant.var_Schema.name(), &dbError);
    if (!db.isOpen()) {
        func_Print(QStringLiteral("database: ") + dbError);
        return 1;
    }
    TQuenlow_NS::var_DatabaseName = plant.var_Schema.name();
    auto* stock = new KR_SqlQueryModel_SlabStock();
    stock->func_SetQuery(db, QStringLiteral("SELECT * FROM %1.view_slabs_stock").arg(TQuenlow_NS::var_DatabaseName));
    TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK, stock);
    QSettings ini(plant.var_Dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
    KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), &ini);
    // The demo's line 1 holds one program; a second comes as a feed to the
    // line brings it, so that the selections alternate between two.
    const QString folder = plant.network(QStringLiteral("lines/line_1/QZWHT20_0002"));
    if (!QDir().mkpath(folder)
        || !QFile::copy(plant.network(QStringLiteral("lines/line_1/QZWHT20_0001/QZWHT20_0001.Pgm")),
                        folder + QStringLiteral("/QZWHT20_0002.Pgm"))) {
        func_Print(QStringLiteral("the second program could not be put on line 1"));
        return 1;
    }
    QList<double> selectTimes;
    {
        Mode_Terminal_Line page(nullptr);
        page.func_LoadData();
        QElapsedTimer wait;
        wait.start();
        const auto listed = [&]() {
            return page.var_ListView_JobList->model() ? page.var_ListView_JobList->model()->rowCount(
                                                            page.var_ListView_JobList->rootIndex())
                                                      : 0;
        };
        while (listed() < 2 && wait.elapsed() < 10000)
            app.processEvents(QEventLoop::AllEvents, 20);
        if (listed() < 2) {
            func_Print(QStringLiteral("the line folder lists %1 programs").arg(listed()));
            return 1;
        }
        const QModelIndex root = page.var_ListView_JobList->rootIndex();
        const QAbstractItemModel* model = page.var_ListView_JobList->model();
        for (int i = 0; i < selections + 1; ++i) {
            const QModelIndex index = model->index(i % 2, 0, root);
            QElapsedTimer timer;
            timer.start();
            page.var_ListView_JobList->setCurrentIndex(index);
            app.processEvents();
            const double ms = timer.nsecsElapsed() / 1e6;
            if (page.var_Current_ProgramName->text() != index.data().toString() || page.var_Model_PrgInfo->rowCount() == 0) {
                func_Print(QStringLiteral("selection %1 showed nothing").arg(i));
                return 1;
            }
            if (i > 0)
                selectTimes << ms;
        }
        page.func_UtilizeMode();
    }
    KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    func_Print(QStringLiteral("selection to program information: ") + func_Figures(selectTimes));
    return 0;
}

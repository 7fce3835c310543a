/*
 * Runs Mode_Order, the order page, with no display on order folders built under a temporary
 * directory. initTestCase sets the time zone, a temporary INI settings object with the orders and
 * backup roots, SQL settings under kPrefix, a message box handler that records "title|text" and
 * answers questions with var_Answer, the part types, routes and stock from KR_OrderFixtures, and,
 * unless the run skips it, a test database. Most tests build an order with makeOrder, feed
 * func_ReservationAnswer a line from answer(), then read the rows through cell and parts, the open
 * mode, the enabled actions and the MANIFEST_JOB_PROJECT data the page sends, caught with
 * QSignalSpy. Tests that need stored orders skip when var_HasDb is false.
 */
#include "../dxf/KR_DxfPartFixture.h"
#include "KR_OrderFixtures.h"
#include "KR_TestDb.h"
#include "KR_TestFiles.h"

#include "KR_AnswerWait.h"
#include "KR_DxfR12_Order.h"
#include "KR_Item_Part.h"
#include "KR_OrderActions.h"
#include "KR_MessageBox.h"
#include "KR_OrderFolder.h"
#include "KR_OrderIcons.h"
#include "KR_DxfR12_Scene.h"
#include "KR_ModuleSettings.h"
#include "KR_ProxyModel.h"
#include "KR_ProxyModel_Order.h"
#include "KR_Static.h"
#include "Mode_Order.h"
#include "StatusBar_Modes.h"
#include "TovikQuenlow_GUI_Client.h"
#include "TQuenlow_NS.h"

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QStackedWidget>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QToolBar>

#include <memory>

#include <time.h>

using namespace KR_DxfPartFixture;
using Order::KR_Model_Order;

namespace
{
// Prefix of every key this test puts into KR_Static::var_SqlSettings.
const QString kPrefix = QStringLiteral("TovikQuenlow/");

// Order folders are named by manifest date in this form, e.g. 05-03-2024.
QString dateText(const QDate& pDate) { return pDate.toString(QStringLiteral("dd-MM-yyyy")); }
// Answers and the data the page sends carry the date in this form, e.g. 2024-03-05.
QString isoText(const QDate& pDate) { return pDate.toString(QStringLiteral("yyyy-MM-dd")); }

// A reservation answer "date|order|code|user", e.g. "2024-03-05|700100|0|tester"; the code chooses
// the open mode, as banner_data lists.
QByteArray answer(const QDate& pDate, const QString& pOrder, const QString& pCode)
{
    return QStringLiteral("%1|%2|%3|tester").arg(isoText(pDate), pOrder, pCode).toUtf8();
}

// Indexes var_Model itself, so pRow is a source row, not a row of the sorted proxy the table view
// shows.
QVariant cell(const Mode_Order& pPage, int pRow, int pColumn, int pRole)
{
    return pPage.var_Model.index(pRow, pColumn).data(pRole);
}

// The parts of the rows in the model's order.
QStringList parts(const Mode_Order& pPage)
{
    QStringList list;
    for (int row = 0; row < pPage.var_Model.rowCount(); ++row)
        list << cell(pPage, row, KR_Model_Order::COL_PART, Order::ROLE_VALUE).toString();
    return list;
}

// Gives -1 when no row has that part, which orderInfoConnection relies on when the order did not
// load.
int rowOf(const Mode_Order& pPage, const QString& pPart) { return int(parts(pPage).indexOf(pPart)); }

// Keeps only MANIFEST_JOB_PROJECT signals and turns their byte data into text such as
// "2024-03-05|77|1"; any other command the page sends is ignored.
QStringList sentData(const QSignalSpy& pSpy)
{
    QStringList list;
    for (const QList<QVariant>& signal : pSpy) {
        if (signal.at(0).toInt() == TQuenlow_NS::MANIFEST_JOB_PROJECT)
            list << QString::fromUtf8(signal.at(1).toByteArray());
    }
    return list;
}
} // namespace

// The order page offscreen, on fixture order folders: reservation answers,
// the banner, releases, the order's rows from drawings, CSV and database,
// the drawing tests, corrections and the PDF export.
class tst_Mode_Order : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    // Owned here; KR_Static::var_Settings holds only its raw pointer under "TovikQuenlow" until
    // cleanupTestCase removes it.
    std::unique_ptr<QSettings> var_Settings;
    // Each box as "title|text", in the order the page raised them.
    QStringList var_Boxes;
    // The answer to a question box.
    QMessageBox::StandardButton var_Answer = QMessageBox::Ok;
    // Read once when the test object is built; folders and answers of every test use this date.
    QDate var_Today = QDate::currentDate();
    // True only when the test database opened; tests on stored orders skip otherwise.
    bool var_HasDb = false;

    QString orders() const { return var_Dir.filePath(QStringLiteral("orders")); }
    QString backup() const { return var_Dir.filePath(QStringLiteral("backup")); }

    // Makes the parent folders first and truncates an existing file; a failed open makes QVERIFY
    // return from write only, so the test is marked failed while the caller goes on.
    static void write(const QString& pPath, const QByteArray& pText)
    {
        QDir().mkpath(QFileInfo(pPath).absolutePath());
        QFile file(pPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pText);
    }

    // An order folder with its project file and one drawing per part.
    QString makeOrder(const QString& pRoot, const QDate& pDate, const QString& pOrder,
                      const QMap<QString, QByteArray>& pDrawings, bool pProject = true)
    {
        // The folder is root/dd-MM-yyyy/order; removing it first lets the data rows of one test
        // reuse an order number without files left from a previous row.
        const QString folder = QStringLiteral("%1/%2/%3").arg(pRoot, dateText(pDate), pOrder);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // The project file is order.prj, which the "prj" extension set in initTestCase accepts;
        // pProject false gives refused its "Project file doesn't exist." case.
        if (pProject)
            write(folder + QLatin1Char('/') + pOrder + QStringLiteral(".prj"), "project\r\n");
        for (auto it = pDrawings.cbegin(); it != pDrawings.cend(); ++it)
            write(QStringLiteral("%1/%2.%3.dxf").arg(folder, pOrder, it.key()), it.value());
        return folder;
    }

    static QByteArray box(double pW, double pH, const QByteArray& pLayer = "OUTLINE")
    {
        // A rectangle pW by pH from the origin on one layer, OUTLINE by default, which the tests
        // read back as the part's length and width.
        return func_Drawing({}, func_Rect(0, 0, pW, pH, {pLayer}));
    }

    std::unique_ptr<Mode_Order> newPage()
    {
        auto page = std::make_unique<Mode_Order>(nullptr);
        // A 20 ms folder timer so folder changes are handled quickly; opensAtOnce builds its page
        // without this to keep the configured 60000 ms.
        page->var_OrderData.var_Timer.setInterval(20);
        return page;
    }

private slots:
    void initTestCase()
    {
        // Stored times are UTC; the page shows them in local time.
        qputenv("TZ", "Asia/Kolkata");
        // tzset makes the C library read the new TZ value now rather than the one it started with.
        tzset();
        QVERIFY(var_Dir.isValid());
        var_Settings = std::make_unique<QSettings>(var_Dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
        // The orders root and the backup root, both under the temporary directory; backupRoot puts
        // an order only in the latter.
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/Orders"), orders());
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/OrdersBackup"), backup());
        var_Settings->setValue(QStringLiteral("APPLICATIONS/pdf"), QStringLiteral("true"));
        // Project files with these extensions count; makeOrder writes .prj.
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("ORDER/PROJECT_FILE/Extentions"), "prj,tops");
        // Regular expressions for drawing file names, in either letter case of the extension.
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("DXF/FileNameFilter"), ".*.dxf|.*.DXF");
        // The CSV files written by the tests use ';' between values.
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("ORDER/CSV/Separator"), ";");
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("ORDER/CSV/ReadRowCount"), -1);
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("ORDER/CSV/Import_FirstRowTitles"), true);
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("ORDER/CSV/Import_ValueIsFramed"), false);
        KR_Static::var_SqlSettings.insert(kPrefix + QStringLiteral("ORDER/CSV/Import_ValueFrame"), "\"");
        // Every box is recorded; a question returns var_Answer and any other kind returns Ok, so a
        // test chooses Cancel, Discard or Save by setting var_Answer before the call.
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind pKind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes << pTitle + QLatin1Char('|') + pText;
            return pKind == KR_MessageBox::QUESTION ? var_Answer : QMessageBox::Ok;
        });
        func_SetLayerLists();
        KR_OrderFixtures::fillRoutes();
        KR_OrderFixtures::registerPartTypes();
        // Quartz comes in White at 20 and 30 and in Black at 20, Ceramic in Beige at 12;
        // stockReload counts on these two colours and their thicknesses.
        KR_OrderFixtures::registerStock({{QStringLiteral("QZWHT20"), QStringLiteral("Quartz"), QStringLiteral("White"), 20},
                                         {QStringLiteral("QZWHT30"), QStringLiteral("Quartz"), QStringLiteral("White"), 30},
                                         {QStringLiteral("QZBLK20"), QStringLiteral("Quartz"), QStringLiteral("Black"), 20},
                                         {QStringLiteral("CSBEI12"), QStringLiteral("Ceramic"), QStringLiteral("Beige"), 12}});
        // The stock's lookups by SKU and by sorting walk its proxies 5 and 6.
        KR_SqlQueryModel* stock = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK);
        // Proxies with the ids 5 and 6 over the stock's item model, owned by the stock model.
        for (int id : {5, 6}) {
            auto* proxy = new KR_ProxyModel(stock);
            proxy->setSourceModel(stock->var_ItemModel);
            stock->var_Proxies.insert(id, proxy);
        }
        // Sizes round to 0.1; rounding changes it per data row and sets it back.
        TQuenlow_NS::var_PrecisionOrder = 0.1;
        TQuenlow_NS::var_UnitsImportCsvOrder = TQuenlow_NS::METRIC;
        TQuenlow_NS::var_UnitsImportDxfOrder = TQuenlow_NS::METRIC;

        // When the run asks to skip the database, var_HasDb stays false; otherwise a failure to
        // open ends the test case with the error text.
        if (!KR_TestDb::skipRequested()) {
            QString error;
            var_HasDb = KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow"), KR_TestDb::schema(), &error).isOpen();
            QVERIFY2(var_HasDb, qPrintable(error));
            // The page's queries use this schema name.
            TQuenlow_NS::var_DatabaseName = KR_TestDb::schema();
        }
    }

    void cleanupTestCase()
    {
        KR_MessageBox::func_SetHandler({});
        // Clears the registered types, routes and stock again.
        KR_OrderFixtures::clearRegistry();
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    }

    void init()
    {
        var_Boxes.clear();
        // Back to Ok so a Cancel or Discard from one data row does not answer the next.
        var_Answer = QMessageBox::Ok;
    }

    void construction()
    {
        auto page = newPage();
        QToolBar* bar = page->func_GetToolBar();
        QCOMPARE(bar->windowTitle(), QStringLiteral("Order ToolBar"));
        QStringList enabled;
        QStringList names;
        for (QAction* action : bar->actions()) {
            // Actions without an object name are not counted.
            if (action->objectName().isEmpty())
                continue;
            names << action->objectName();
            if (action->isEnabled())
                enabled << action->objectName();
        }
        // The named actions, in toolbar order.
        QCOMPARE(names, (QStringList{"Open", "Find", "Print_ZPL", "Templator", "Reset_DXF", "Drawings", "save", "Clear",
                                     "Errors_Order", "Erors_Parts", "Order_Folder", "Csv_Folder", "Img_Folder",
                                     "Statistic"}));
        // With no order open only Open and Find can be used.
        QCOMPARE(enabled, (QStringList{"Open", "Find"}));
        QVERIFY(!page->var_Button_Suspend->isEnabled());
        QVERIFY(!page->var_EditBlock->isEnabled());
        QCOMPARE(page->var_CurrentLocation->text(), QString());
        QCOMPARE(page->var_OpenMode, Mode_Order::OPEN_MODE_UNDEFINED);
        QVERIFY(!Order::var_IconDxfOk.isNull());
        // A triggered action stays enabled.
        page->func_GetAction(QStringLiteral("Find"))->setEnabled(true);
        // Triggering an action through the toolbar's signal must not disable it.
        emit bar->actionTriggered(page->func_GetAction(QStringLiteral("Find")));
        QVERIFY(page->func_GetAction(QStringLiteral("Find"))->isEnabled());
    }

    void banner_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        // Code to open mode and banner: 0 and 1, negative codes and text that reads as no number
        // all give mode 6, reserved, on green; 2 gives 4, in use, on orange; 3 gives 5; 4 and 9
        // both give 0, but only 4 shows a banner; 5, 6 and 7 give 1, 2 and 3, all on red.
        QTest::newRow("0 reserved") << "0" << 6 << "THE ORDER - RESERVED TO EDIT" << "green";
        QTest::newRow("1 reserved") << "1" << 6 << "THE ORDER - RESERVED TO EDIT" << "green";
        QTest::newRow("negative") << "-2" << 6 << "THE ORDER - RESERVED TO EDIT" << "green";
        QTest::newRow("no number reads 0") << "x" << 6 << "THE ORDER - RESERVED TO EDIT" << "green";
        QTest::newRow("2 in use") << "2" << 4 << "THE ORDER - IN USE" << "orange";
        QTest::newRow("3 editable") << "3" << 5 << "THE ORDER - NOT RESERVED" << "red";
        QTest::newRow("4 unknown") << "4" << 0 << "THE ORDER - UNKNOWN STATUS" << "red";
        QTest::newRow("5 removed") << "5" << 1 << "THE ORDER - REMOVED" << "red";
        QTest::newRow("6 dispatched") << "6" << 2 << "THE ORDER - DISPACHED" << "red";
        QTest::newRow("7 produced") << "7" << 3 << "THE ORDER - PRODUCED" << "red";
        QTest::newRow("9 none") << "9" << 0 << "" << "";
    }
    void banner()
    {
        QFETCH(QString, code);
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        // An order with one 1000 by 600 drawing and its print PDF, which keeps the Drawings action
        // enabled.
        makeOrder(orders(), var_Today, QStringLiteral("700100"), {{QStringLiteral("A"), box(1000, 600)}});
        write(QStringLiteral("%1/%2/700100/700100_print.pdf").arg(orders(), dateText(var_Today)), "%PDF-1.4\n");
        auto page = newPage();
        QByteArray data = answer(var_Today, QStringLiteral("700100"), code);
        QVERIFY(page->func_ReservationAnswer(data));
        QCOMPARE(int(page->var_OpenMode), mode);
        QCOMPARE(page->var_Label_OpenMode->text(), text);
        // No colour means no style sheet at all; otherwise white text on the colour.
        QCOMPARE(page->var_Label_OpenMode->styleSheet(),
                 colour.isEmpty() ? QString() : QStringLiteral("background-color: %1; color: white").arg(colour));
        // Only modes 5 and 6 let the order be edited, saved and opened in the templator.
        const bool editable = mode == 5 || mode == 6;
        // The actions may change only after the call returns, so the test waits for them.
        QTRY_VERIFY_WITH_TIMEOUT(page->func_GetAction(QStringLiteral("Clear"))->isEnabled(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(page->var_EditBlock->isEnabled(), editable, 10000);
        QCOMPARE(page->func_GetAction(QStringLiteral("save"))->isEnabled(), editable);
        QCOMPARE(page->func_GetAction(QStringLiteral("Templator"))->isEnabled(), editable);
        QVERIFY(page->func_GetAction(QStringLiteral("Drawings"))->isEnabled());
        QVERIFY(page->func_GetAction(QStringLiteral("Reset_DXF"))->isEnabled());
        QVERIFY(page->var_Button_Suspend->isEnabled());
        // The order and manifest fields show the answer's order and its date in folder form.
        QCOMPARE(page->var_LineEdit_Order->text(), QStringLiteral("700100"));
        QCOMPARE(page->var_LineEdit_Manifest->text(), dateText(var_Today));
        QVERIFY(page->isEnabled());
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("boxText");
        const QString today = isoText(var_Today);
        // Answers that must not open anything: fewer than four fields and an empty answer fail
        // without a box; a missing folder, a name with a path in it, an impossible date (shown as
        // 00-00-0000) and a folder without a project file each raise one box.
        QTest::newRow("two fields") << QStringLiteral("%1|700100").arg(today).toUtf8() << "";
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("no folder") << QStringLiteral("%1|700199|0|u").arg(today).toUtf8()
                                   << QStringLiteral("Manifest Activity|Can't find order [%1] 700199").arg(dateText(var_Today));
        QTest::newRow("not a plain name") << QStringLiteral("%1|../%2/700100|0|u").arg(today, dateText(var_Today)).toUtf8()
                                          << QStringLiteral("Manifest Activity|Can't find order [%1] ../%1/700100")
                                                 .arg(dateText(var_Today));
        QTest::newRow("bad date") << QByteArray("2024-13-01|700100|0|u")
                                  << "Manifest Activity|Can't find order [00-00-0000] 700100";
        QTest::newRow("no project file") << QStringLiteral("%1|700101|0|u").arg(today).toUtf8()
                                         << "Manifest Activity|Project file doesn't exist.";
    }
    void refused()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, boxText);
        // 700100 is complete; 700101 has a drawing but no project file.
        makeOrder(orders(), var_Today, QStringLiteral("700100"), {{QStringLiteral("A"), box(1000, 600)}});
        makeOrder(orders(), var_Today, QStringLiteral("700101"), {{QStringLiteral("A"), box(1000, 600)}}, false);
        auto page = newPage();
        QSignalSpy sent(page.get(), &KR_ModeBase::signal_SendSocketData);
        QVERIFY(!page->func_ReservationAnswer(data));
        QCOMPARE(var_Boxes, boxText.isEmpty() ? QStringList() : QStringList{boxText});
        // A refused answer sends no release and leaves the page as it was built.
        QCOMPARE(sent.count(), 0);
        QCOMPARE(page->var_OpenMode, Mode_Order::OPEN_MODE_UNDEFINED);
        QCOMPARE(page->var_Model.rowCount(), 0);
    }

    void backupRoot()
    {
        // Three days back, so the folder name differs from today's orders.
        const QDate date = var_Today.addDays(-3);
        // The order exists only under the backup root.
        const QString folder = makeOrder(backup(), date, QStringLiteral("700102"), {{QStringLiteral("A"), box(900, 600)}});
        auto page = newPage();
        QByteArray data = answer(date, QStringLiteral("700102"), QStringLiteral("0"));
        QVERIFY(page->func_ReservationAnswer(data));
        // The page records and shows the folder it found there.
        QCOMPARE(page->var_CurrentFolder, folder);
        QCOMPARE(page->var_CurrentLocation->text(), folder);
        QCOMPARE(parts(*page), QStringList{"A"});
    }

    // Walks the releases the page sends: switching from one reserved order to another releases the
    // first with code 0, the same answer again releases nothing, a reconnection renews with code
    // 1, an in-use answer for the open order releases it and opens it read-only, and Clear
    // releases the order it puts away.
    void releases()
    {
        makeOrder(orders(), var_Today, QStringLiteral("700110"), {{QStringLiteral("A"), box(1000, 600)}});
        makeOrder(orders(), var_Today, QStringLiteral("700111"), {{QStringLiteral("A"), box(1000, 600)}});
        auto page = newPage();
        QSignalSpy sent(page.get(), &KR_ModeBase::signal_SendSocketData);
        const QString today = isoText(var_Today);

        QByteArray a = answer(var_Today, QStringLiteral("700110"), QStringLiteral("0"));
        // The first order: nothing to release yet.
        QVERIFY(page->func_ReservationAnswer(a));
        QCOMPARE(sentData(sent), QStringList());
        QByteArray b = answer(var_Today, QStringLiteral("700111"), QStringLiteral("1"));
        QVERIFY(page->func_ReservationAnswer(b));
        // Opening 700111 releases 700110.
        QCOMPARE(sentData(sent), QStringList{today + QStringLiteral("|700110|0")});
        // The same order again (a reconnection): no release.
        QVERIFY(page->func_ReservationAnswer(b));
        QCOMPARE(sent.count(), 1);
        // The renewal asks for the open order again with code 1.
        page->func_ReconnectingServer();
        QCOMPARE(sentData(sent).last(), today + QStringLiteral("|700111|1"));
        // Refused for the open order: released, reopened read-only, not renewed.
        QByteArray inUse = answer(var_Today, QStringLiteral("700111"), QStringLiteral("2"));
        QVERIFY(page->func_ReservationAnswer(inUse));
        // The order is given up at once and reopened for reading only.
        QCOMPARE(sentData(sent).last(), today + QStringLiteral("|700111|0"));
        QCOMPARE(page->var_OpenMode, Mode_Order::OPEN_MODE_APPROVED_READ);
        // A read-only order is not renewed, so a reconnection sends nothing.
        const int count = sent.count();
        page->func_ReconnectingServer();
        QCOMPARE(sent.count(), count);
        // Unloading keeps the reservation; Clear releases it.
        QVERIFY(page->func_ReservationAnswer(b));
        QCOMPARE(sent.count(), count);
        // func_UtilizeMode unloads the page without a release.
        page->func_UtilizeMode();
        QCOMPARE(sent.count(), count);
        QVERIFY(page->func_ReservationAnswer(b));
        page->slot_TriggeredAction_Clear();
        QCOMPARE(sentData(sent).last(), today + QStringLiteral("|700111|0"));
        QCOMPARE(page->var_Model.rowCount(), 0);
        QCOMPARE(page->var_Label_OpenMode->text(), QString());
        // The actions change after the call returns, so the test waits.
        QTRY_VERIFY_WITH_TIMEOUT(!page->func_GetAction(QStringLiteral("Clear"))->isEnabled(), 10000);
        QVERIFY(page->func_GetAction(QStringLiteral("Open"))->isEnabled());
    }

    void requests_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("data");
        // A picked folder asks for its order with code 1: the name ends at its first point, so
        // 123456.old asks for 123456; a parent that is no date leaves the date field empty; a
        // folder that does not exist sends nothing.
        QTest::newRow("order") << "05-03-2024/123456" << "2024-03-05|123456|1";
        QTest::newRow("order ends at the first dot") << "05-03-2024/123456.old" << "2024-03-05|123456|1";
        QTest::newRow("parent not a date") << "misc/123456" << "|123456|1";
        QTest::newRow("not a folder") << "05-03-2024/none" << "";
    }
    void requests()
    {
        QFETCH(QString, folder);
        QFETCH(QString, data);
        // These three folders exist; "05-03-2024/none" does not.
        const QString root = var_Dir.filePath(QStringLiteral("picked"));
        QDir().mkpath(root + QStringLiteral("/05-03-2024/123456"));
        QDir().mkpath(root + QStringLiteral("/05-03-2024/123456.old"));
        QDir().mkpath(root + QStringLiteral("/misc/123456"));
        auto page = newPage();
        QSignalSpy sent(page.get(), &KR_ModeBase::signal_SendSocketData);
        page->slot_OrderSelected_InSide(root + QLatin1Char('/') + folder);
        QCOMPARE(sentData(sent), data.isEmpty() ? QStringList() : QStringList{data});
        // An order picked in the manifest is asked for by date and name, without looking at
        // folders.
        page->slot_OrderSelected_OutSide(QDate(2024, 3, 5), QStringLiteral("77"));
        QCOMPARE(sentData(sent).last(), QStringLiteral("2024-03-05|77|1"));
    }

    // No answer to a reservation in time: the page is usable again, the user
    // is told and the status shows it; the late answer still opens the order.
    void noAnswer_data()
    {
        QTest::addColumn<bool>("afterSave");
        QTest::newRow("order asked for") << false;
        QTest::newRow("saved order asked for again") << true;
    }
    void noAnswer()
    {
        QFETCH(bool, afterSave);
        const QString order = QStringLiteral("700130");
        const QString folder = makeOrder(orders(), var_Today, order, {{QStringLiteral("A"), box(2000, 600)}});
        auto page = newPage();
        page->func_SetEnabled(true);
        // The wait times out after 200 ms and shows busy after 20 ms, so the whole run takes well
        // under a second.
        page->var_AnswerWait->var_TimeOut = 200;
        page->var_AnswerWait->var_BusyDelay = 20;
        QSignalSpy silent(page.get(), &KR_ModeBase::signal_ServerNotAnswering);
        QSignalSpy waiting(page.get(), &KR_ModeBase::signal_ServerWaiting);
        // After a save the actions disable the page and ask for the saved folder again; an order
        // picked in the manifest leaves the page enabled.
        if (afterSave) {
            emit page->var_Actions->signal_SetEnabled(false);
            emit page->var_Actions->signal_RequestOrder(folder);
        } else {
            page->slot_OrderSelected_OutSide(var_Today, order);
        }
        QCOMPARE(page->isEnabled(), !afterSave);
        QTRY_COMPARE_WITH_TIMEOUT(silent.count(), 1, 30000);
        QVERIFY(page->isEnabled());
        // The 200 ms show as "0.2 s".
        QCOMPARE(var_Boxes, QStringList{"Order|The server did not answer within 0.2 s."});
        // The wait showed before the time ran out, and ended with it.
        QCOMPARE(waiting.count(), 2);
        QCOMPARE(waiting.at(0).at(0).toBool(), true);
        QCOMPARE(waiting.at(1).at(0).toBool(), false);
        // The busy cursor is gone once the wait ends.
        QCOMPARE(page->cursor().shape(), Qt::ArrowCursor);

        var_Boxes.clear();
        QByteArray late = answer(var_Today, order, QStringLiteral("0"));
        // The timeout does not cancel the request: the late answer opens the order and raises no
        // second timeout.
        QVERIFY(page->func_ReservationAnswer(late));
        QCOMPARE(page->var_OrderData.var_OrderName, order);
        QCOMPARE(parts(*page), QStringList{"A"});
        QVERIFY(page->isEnabled());
        QVERIFY(!page->var_AnswerWait->func_IsWaiting());
        QCOMPARE(silent.count(), 1);
        QVERIFY(!var_Boxes.join(QLatin1Char('\n')).contains(QStringLiteral("did not answer")));
    }

    // Rows follow the drawings: 123.P1 and 123.p2 against rows P1 and P3.
    void syncRows()
    {
        const QString folder = makeOrder(orders(), var_Today, QStringLiteral("123"),
                                         {{QStringLiteral("P1"), box(1000, 600)}, {QStringLiteral("p2"), box(800, 600)}});
        auto page = newPage();
        page->var_OrderData.func_SetOrderFolder(folder);
        // Rows P1, P3 and P4, each with its part name as its second value too; only P1 has a
        // drawing, and p2 has a drawing but no row.
        for (const QString& part : {QStringLiteral("P1"), QStringLiteral("P3"), QStringLiteral("P4")})
            page->var_Model.appendRow(Order::func_CreateOrderRow(part, part));
        // A drawing held for P3, whose file does not exist.
        auto* stale = new KR_DxfR12_Order();
        page->var_Drawings.insert(QStringLiteral("P3"), stale);
        // Turns null when the stale drawing is deleted.
        QPointer<KR_DxfR12_Order> guard(stale);
        page->func_SyncPartsWithDxfFiles(TQuenlow_NS::func_GetDxfFiles(folder));
        // Rows without a drawing go, a drawing without a row adds one, and the part name is
        // upper-cased: p2 becomes P2.
        QCOMPARE(parts(*page), (QStringList{"P1", "P2"}));
        // A new row's IFS value is order_part, e.g. 123_P2; P1 keeps the value it was created
        // with.
        QCOMPARE(cell(*page, 1, KR_Model_Order::COL_IFS, Order::ROLE_VALUE).toString(), QStringLiteral("123_P2"));
        QCOMPARE(cell(*page, 0, KR_Model_Order::COL_IFS, Order::ROLE_VALUE).toString(), QStringLiteral("P1"));
        QVERIFY(!page->var_Drawings.contains(QStringLiteral("P3")));
        // QTRY because the drawing may be deleted only once the event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 10000);
        // The lower-case file is the drawing of P2.
        page->func_LoadDrawings();
        QCOMPARE(var_Boxes, QStringList());
        QCOMPARE(page->var_Drawings.keys(), (QStringList{"P1", "P2"}));
        // P2's length is the 800 of its rectangle.
        QCOMPARE(cell(*page, 1, KR_Model_Order::COL_LENGHT, Order::ROLE_DXF).toDouble(), 800.0);
    }

    // Opening reads drawings, CSV and the drawing tests into the rows.
    void openOrder()
    {
        // Four drawings: A 2000 by 600; "B 2" 1500 by 100 with one side on POLISH; C with a line
        // on CNC and D with a line on WATER inside the outline.
        const QString folder = makeOrder(
            orders(), var_Today, QStringLiteral("700120"),
            {{QStringLiteral("A"), box(2000, 600)},
             {QStringLiteral("B 2"), func_Drawing({}, func_Rect(0, 0, 1500, 100, {"POLISH", "OUTLINE", "OUTLINE", "OUTLINE"}))},
             {QStringLiteral("C"), func_Drawing({}, func_Rect(0, 0, 900, 600, {"OUTLINE"})
                                                     + KR_DxfTest::func_Line(100, 100, 200, 100, "CNC"))},
             {QStringLiteral("D"), func_Drawing({}, func_Rect(0, 0, 900, 600, {"OUTLINE"})
                                                     + KR_DxfTest::func_Line(100, 100, 200, 100, "WATER"))}});
        // CSV rows: plan id "a" in lower case, a padded " splash BACK " type and 1999.96 by
        // 600.04; Z has no drawing; C has an unknown SKU and no colour.
        write(folder + QStringLiteral("/Csv/700120.csv"),
              "Order ID;Plan ID;SKU;IFS Barcode ID;Qty;Lenght;Width;Thickness;Colour;Instalation Date;Run Number;"
              "Corner A;Corner B;Corner C;Corner D;Worktop Type;Polished Left;Polished Top;Polished Right;Polished Bottom\r\n"
              "700120;a;QZWHT20;IFS-A;1;1999.96;600.04;20;White;;;;;;; splash BACK ;0;0;0;0\r\n"
              "700120;B 2;QZBLK20;IFS-B;1;1500;100;20;Black;;;;;;;Plinth;0;0;0;0\r\n"
              "700120;Z;QZBLK20;IFS-Z;1;1;1;20;Black;;;;;;;Plinth;0;0;0;0\r\n"
              "700120;C;NOSKU;IFS-C;1;900;600;20;;;;;;;;Ceiling;0;0;0;0\r\n");
        auto page = newPage();
        QByteArray data = answer(var_Today, QStringLiteral("700120"), QStringLiteral("0"));
        QVERIFY(page->func_ReservationAnswer(data));
        // A blank in a file name raises one box listing those files; the file is still read, as
        // the rows show.
        QCOMPARE(var_Boxes, QStringList{"Order|Files with gap in name:\n700120.B 2.dxf"});
        QCOMPARE(parts(*page), (QStringList{"A", "B 2", "C", "D"}));
        const int a = rowOf(*page, "A"), b = rowOf(*page, "B 2"), c = rowOf(*page, "C"), d = rowOf(*page, "D");
        // CSV layer: canonical type, SKU lookups, rounding to the order precision.
        QCOMPARE(cell(*page, a, KR_Model_Order::COL_TYPE, Order::ROLE_CSV).toString(), QStringLiteral("Splashback"));
        QCOMPARE(cell(*page, a, KR_Model_Order::COL_IFS, Order::ROLE_CSV).toString(), QStringLiteral("IFS-A"));
        // 1999.96 rounds to 2000 at the 0.1 step.
        QCOMPARE(cell(*page, a, KR_Model_Order::COL_LENGHT, Order::ROLE_CSV).toDouble(), 2000.0);
        QCOMPARE(cell(*page, a, KR_Model_Order::COL_THICK, Order::ROLE_CSV).toDouble(), 20.0);
        QCOMPARE(cell(*page, a, KR_Model_Order::COL_COLOUR, Order::ROLE_CSV).toString(), QStringLiteral("White"));
        // An unknown SKU gives thickness 0 and no colour.
        QCOMPARE(cell(*page, c, KR_Model_Order::COL_TYPE, Order::ROLE_CSV).toString(), QStringLiteral("Ceiling"));
        QCOMPARE(cell(*page, c, KR_Model_Order::COL_THICK, Order::ROLE_CSV).toDouble(), 0.0);
        QVERIFY(!cell(*page, c, KR_Model_Order::COL_COLOUR, Order::ROLE_CSV).isValid());
        // DXF layer: tests, box, edges and routes.
        QCOMPARE(page->var_Drawings.size(), 4);
        QCOMPARE(cell(*page, a, KR_Model_Order::COL_LENGHT, Order::ROLE_DXF).toDouble(), 2000.0);
        QCOMPARE(cell(*page, a, KR_Model_Order::COL_WIDTH, Order::ROLE_DXF).toDouble(), 600.0);
        // Plinth is no upstand: its polished side is corrected to false.
        int polished = 0;
        // Checks each edge column from COL_AB to COL_AD.
        for (int edge = KR_Model_Order::COL_AB; edge <= KR_Model_Order::COL_AD; ++edge) {
            QCOMPARE(cell(*page, b, edge, Order::ROLE_VALUE).toBool(), false);
            // The drawing marks one edge of B as polished; that edge alone gets a correction to
            // false in ROLE_NEW.
            if (cell(*page, b, edge, Order::ROLE_DXF).toBool()) {
                ++polished;
                QCOMPARE(cell(*page, b, edge, Order::ROLE_NEW), QVariant(false));
            }
            QVERIFY(!cell(*page, a, edge, Order::ROLE_NEW).isValid()); // Splashback is one
        }
        QCOMPARE(polished, 1);
        // A lists only route 0 and takes 0; C lists routes 0 to 4 and takes 2, D takes 1, so the
        // layer of the inner line decides the route.
        QCOMPARE(cell(*page, a, KR_Model_Order::COL_PATH, Order::ROLE_PATHS).toList(), QVariantList{0});
        QCOMPARE(cell(*page, a, KR_Model_Order::COL_PATH, Order::ROLE_AUTOPATH).toInt(), 0);
        QCOMPARE(cell(*page, c, KR_Model_Order::COL_PATH, Order::ROLE_PATHS).toList(), (QVariantList{0, 1, 2, 3, 4}));
        QCOMPARE(cell(*page, c, KR_Model_Order::COL_PATH, Order::ROLE_AUTOPATH).toInt(), 2);
        QCOMPARE(cell(*page, d, KR_Model_Order::COL_PATH, Order::ROLE_AUTOPATH).toInt(), 1);
        QVERIFY(cell(*page, a, KR_Model_Order::COL_DXF, Order::ROLE_DXF).toInt() == 1
                || cell(*page, a, KR_Model_Order::COL_DXF, Order::ROLE_DXF).toInt() == 3);
        // The first row's drawing is shown.
        const QString first = parts(*page).at(page->var_Model.var_Proxy->mapToSource(page->var_TableView->currentIndex()).row());
        // The part label is "[dd-MM-yyyy] order_part".
        QCOMPARE(page->var_PartName->text(), QStringLiteral("[%1] 700120_%2").arg(dateText(var_Today), first));
        QVERIFY(page->var_GraphicsView->scene());
        QVERIFY(page->var_Button_Redraw->isEnabled());
        QVERIFY(page->isEnabled());

        // Moving to C shows its drawing and its route.
        page->var_TableView->selectRow(page->var_Model.var_Proxy->mapFromSource(page->var_Model.index(c, 0)).row());
        QCOMPARE(page->var_OrderData.var_CurrentPart, QStringLiteral("C"));
        // Route 2 shows as "CNC".
        QCOMPARE(page->var_AutoPath->text(), QStringLiteral("CNC"));
        QVERIFY(page->var_GraphicsView->scene() == page->var_Drawings.value("C")->var_Scene);

        // A missing drawing: one box per load, the other rows keep loading.
        var_Boxes.clear();
        // Deleting the file after opening makes the next load meet a missing drawing.
        QFile::remove(folder + QStringLiteral("/700120.D.dxf"));
        page->func_LoadDrawings();
        QCOMPARE(var_Boxes, QStringList{QStringLiteral("DXF File Loading|File %1/700120.D.dxf doesn't exist").arg(folder)});
        // The other three drawings load regardless.
        QCOMPARE(page->var_Drawings.size(), 3);
    }

    void rounding_data()
    {
        QTest::addColumn<double>("step");
        QTest::addColumn<QByteArray>("drawing");
        QTest::addColumn<double>("length");
        QTest::addColumn<double>("width");
        // Length and width round to the step: at 0.01, 1234.5678 gives 1234.57 and 600.004 gives
        // 600.0; at 0.1, 1234.5678 gives 1234.6 and 600.06 gives 600.1; a drawing with no outline
        // rectangle gives 0 for both.
        QTest::newRow("0.01") << 0.01 << box(1234.5678, 600.004) << 1234.57 << 600.0;
        QTest::newRow("0.1") << 0.1 << box(1234.5678, 600.06) << 1234.6 << 600.1;
        QTest::newRow("no external box") << 0.1 << func_Drawing({}, KR_DxfTest::func_Line(0, 0, 10, 0, "UNKNOWN"))
                                         << 0.0 << 0.0;
    }
    void rounding()
    {
        QFETCH(double, step);
        QFETCH(QByteArray, drawing);
        QFETCH(double, length);
        QFETCH(double, width);
        makeOrder(orders(), var_Today, QStringLiteral("700130"), {{QStringLiteral("A"), drawing}});
        // The step is global: set before opening and restored before the checks, so a failed
        // QCOMPARE does not leave it for later tests.
        TQuenlow_NS::var_PrecisionOrder = step;
        auto page = newPage();
        QByteArray data = answer(var_Today, QStringLiteral("700130"), QStringLiteral("0"));
        QVERIFY(page->func_ReservationAnswer(data));
        TQuenlow_NS::var_PrecisionOrder = 0.1;
        QCOMPARE(cell(*page, 0, KR_Model_Order::COL_LENGHT, Order::ROLE_DXF).toDouble(), length);
        QCOMPARE(cell(*page, 0, KR_Model_Order::COL_WIDTH, Order::ROLE_DXF).toDouble(), width);
    }

    // A type the user corrected survives Reset DXF; the CSV file is read once.
    void typeSurvivesReset()
    {
        // A has a CSV row with type Worktop; B has none.
        const QString folder = makeOrder(orders(), var_Today, QStringLiteral("700140"),
                                         {{QStringLiteral("A"), box(1000, 600)}, {QStringLiteral("B"), box(800, 600)}});
        write(folder + QStringLiteral("/Csv/700140.csv"),
              "Order ID;Plan ID;SKU;IFS Barcode ID;Qty;Lenght;Width;Thickness;Colour;Instalation Date;Run Number;"
              "Corner A;Corner B;Corner C;Corner D;Worktop Type;Polished Left;Polished Top;Polished Right;Polished Bottom\r\n"
              "700140;A;QZWHT20;IFS-A;1;1000;600;20;White;;;;;;;Worktop;0;0;0;0\r\n");
        auto page = newPage();
        // func_LoadData fills the type list, four entries from the registered types.
        page->func_LoadData();
        QCOMPARE(page->var_ComboBox_Type->count(), 4);
        QByteArray data = answer(var_Today, QStringLiteral("700140"), QStringLiteral("0"));
        QVERIFY(page->func_ReservationAnswer(data));
        QTRY_VERIFY_WITH_TIMEOUT(page->var_EditBlock->isEnabled(), 10000);
        page->var_TableView->selectRow(0);
        page->var_ComboBox_Type->setCurrentText(QStringLiteral("Plinth"));
        // Row 0's type becomes Plinth as a correction.
        page->var_Button_Change_Type->click();
        QCOMPARE(cell(*page, 0, KR_Model_Order::COL_TYPE, Order::ROLE_VALUE).toString(), QStringLiteral("Plinth"));
        // Garbage in the CSV file shows whether Reset DXF reads it again.
        write(folder + QStringLiteral("/Csv/700140.csv"), "garbage\r\n");
        page->slot_TriggeredAction_ResetDXF();
        QCOMPARE(parts(*page), (QStringList{"A", "B"}));
        // The correction stays and the CSV layer still holds Worktop, so the file was not read
        // again.
        QCOMPARE(cell(*page, 0, KR_Model_Order::COL_TYPE, Order::ROLE_VALUE).toString(), QStringLiteral("Plinth"));
        QCOMPARE(cell(*page, 0, KR_Model_Order::COL_TYPE, Order::ROLE_CSV).toString(), QStringLiteral("Worktop"));
        QVERIFY(page->isEnabled());
        // An empty type changes nothing.
        page->var_ComboBox_Type->setCurrentIndex(-1);
        page->var_Button_Change_Type->click();
        QCOMPARE(cell(*page, 0, KR_Model_Order::COL_TYPE, Order::ROLE_VALUE).toString(), QStringLiteral("Plinth"));
    }

    // The part's drawing as a PDF beside the order; on a full disk the export
    // is refused and leaves no file.
    void pdfExport_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("exported") << false;
        QTest::newRow("full disk") << true;
    }
    void pdfExport()
    {
        QFETCH(bool, fullDisk);
        // Each data row uses its own order folder.
        const QString order = fullDisk ? QStringLiteral("700151") : QStringLiteral("700150");
        const QString folder = makeOrder(orders(), var_Today, order, {{QStringLiteral("A"), box(1000, 600)}});
        auto page = newPage();
        QByteArray data = answer(var_Today, order, QStringLiteral("0"));
        QVERIFY(page->func_ReservationAnswer(data));
        var_Boxes.clear();
        // The image button is enabled directly for the click.
        page->var_Button_Image->setEnabled(true);
        // The export is written as order_part.pdf beside the order, e.g. 700150_A.pdf.
        const QString file = folder + QStringLiteral("/%1_A.pdf").arg(order);
        if (fullDisk) {
            KR_TestFiles::FullDisk disk(folder);
            KR_REQUIRE_FULL_DISK(disk);
            // With the disk filled the export cannot be written.
            QVERIFY(disk.fill());
            page->on_var_Button_Image_clicked();
            QCOMPARE(var_Boxes, QStringList{"Export PDF|Exporting Error"});
            // Only the filler file is left: neither a PDF nor a partial file.
            QCOMPARE(KR_TestFiles::listTree(folder), QStringList{QStringLiteral(".filler")});
            return;
        }
        page->on_var_Button_Image_clicked();
        QCOMPARE(var_Boxes, QStringList{"Export PDF|Exported succesfully"});
        // No .part file stays behind after a successful export.
        QVERIFY(!QFileInfo::exists(file + QStringLiteral(".part")));
        QVERIFY(QFileInfo(file).size() > 0);
        QProcess info;
        // The system's pdfinfo tool must read a valid document with one page.
        info.start(QStringLiteral("pdfinfo"), {file});
        QVERIFY(info.waitForFinished(30000));
        QCOMPARE(info.exitCode(), 0);
        const QString output = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(output.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(output));
    }

    // An order opens at once, however long the folder's later changes wait to
    // settle; a later change still waits.
    void opensAtOnce()
    {
        // The key from which func_LoadData reads the folder timer's interval in ms.
        const QString key = kPrefix + QStringLiteral("TIMERS/ORDER_MODE/OrderFolderTracer");
        KR_Static::var_SqlSettings.insert(key, 60000);
        const QString folder = makeOrder(orders(), var_Today, QStringLiteral("700170"), {{QStringLiteral("A"), box(1000, 600)}});
        // Built without newPage so the timer keeps the configured interval.
        auto page = std::make_unique<Mode_Order>(nullptr);
        page->func_LoadData();
        // Removed at once so later pages get the default again.
        KR_Static::var_SqlSettings.remove(key);
        QCOMPARE(page->var_OrderData.var_Timer.interval(), 60000);
        QByteArray data = answer(var_Today, QStringLiteral("700170"), QStringLiteral("0"));
        QVERIFY(page->func_ReservationAnswer(data));
        // The order becomes editable well before 60 s, so the first load does not wait for the
        // timer.
        QTRY_VERIFY_WITH_TIMEOUT(page->var_EditBlock->isEnabled(), 30000);
        QVERIFY(page->func_GetAction(QStringLiteral("save"))->isEnabled());
        QVERIFY(page->func_GetAction(QStringLiteral("Clear"))->isEnabled());
        // No print PDF yet, so Drawings is off.
        QVERIFY(!page->func_GetAction(QStringLiteral("Drawings"))->isEnabled());
        // A print PDF appears in the folder, which starts the 60000 ms timer; Drawings stays off
        // until it runs out.
        write(folder + QStringLiteral("/700170_print.pdf"), "%PDF-1.4\n");
        QTRY_VERIFY_WITH_TIMEOUT(page->var_OrderData.var_Timer.isActive(), 30000);
        QVERIFY(!page->func_GetAction(QStringLiteral("Drawings"))->isEnabled());
    }

    // Unsaved corrections of the open order are not lost without a question
    // when another order is asked for or the client closes.
    void leavingUnsavedChanges_data()
    {
        QTest::addColumn<bool>("change");
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("reply");
        QTest::addColumn<bool>("leaves");
        QTest::addColumn<QString>("extraBox");
        // Each row gives whether a correction is made, the way out (Find, a manifest pick or
        // closing), the reply to the save question, whether the page lets the order go and any
        // further box; Save here is refused by the checks, which raise their own box, so the order
        // stays.
        QTest::newRow("no change: Find asks nothing") << false << "find" << int(QMessageBox::Cancel) << true << "";
        QTest::newRow("Find, Cancel") << true << "find" << int(QMessageBox::Cancel) << false << "";
        QTest::newRow("Find, Discard") << true << "find" << int(QMessageBox::Discard) << true << "";
        QTest::newRow("Find, Save refused by the checks")
            << true << "find" << int(QMessageBox::Save) << false << "Project Saving (Check)|Some fields are empty.";
        QTest::newRow("picked in the manifest, Cancel") << true << "manifest" << int(QMessageBox::Cancel) << false << "";
        QTest::newRow("picked in the manifest, Discard") << true << "manifest" << int(QMessageBox::Discard) << true << "";
        QTest::newRow("close, Cancel") << true << "close" << int(QMessageBox::Cancel) << false << "";
        QTest::newRow("close, Discard") << true << "close" << int(QMessageBox::Discard) << true << "";
        QTest::newRow("no change: close asks nothing") << false << "close" << int(QMessageBox::Cancel) << true << "";
    }
    void leavingUnsavedChanges()
    {
        QFETCH(bool, change);
        QFETCH(QString, route);
        QFETCH(int, reply);
        QFETCH(bool, leaves);
        QFETCH(QString, extraBox);
        makeOrder(orders(), var_Today, QStringLiteral("700180"),
                  {{QStringLiteral("A"), box(1000, 600)}, {QStringLiteral("B"), box(800, 600)}});
        // The second order, asked for through the page's own Find.
        const QString other = makeOrder(orders(), var_Today, QStringLiteral("700181"), {{QStringLiteral("A"), box(1000, 600)}});
        auto page = newPage();
        page->func_LoadData();
        QByteArray data = answer(var_Today, QStringLiteral("700180"), QStringLiteral("0"));
        QVERIFY(page->func_ReservationAnswer(data));
        QTRY_VERIFY_WITH_TIMEOUT(page->var_EditBlock->isEnabled(), 30000);
        // Freshly opened, nothing is unsaved.
        QVERIFY(!page->func_HasUnsavedChanges());
        if (change) {
            page->var_TableView->selectRow(0);
            page->var_ComboBox_Type->setCurrentText(QStringLiteral("Plinth"));
            page->var_Button_Change_Type->click();
            QVERIFY(page->func_HasUnsavedChanges());
        }
        QSignalSpy sent(page.get(), &KR_ModeBase::signal_SendSocketData);
        var_Boxes.clear();
        // The reply to the question box.
        var_Answer = QMessageBox::StandardButton(reply);
        bool left = false;
        if (route == QLatin1String("find")) {
            page->slot_OrderSelected_InSide(other);
            // Leaving shows as the request for 700181 with code 1.
            left = sentData(sent) == QStringList{isoText(var_Today) + QStringLiteral("|700181|1")};
        } else if (route == QLatin1String("manifest")) {
            page->slot_OrderSelected_OutSide(var_Today, QStringLiteral("700181"));
            left = sentData(sent) == QStringList{isoText(var_Today) + QStringLiteral("|700181|1")};
        } else {
            // The close route asks the page directly.
            left = page->func_MayLeaveOrder();
        }
        QCOMPARE(left, leaves);
        QStringList boxes;
        if (change)
            boxes << QStringLiteral("Order|The order 700180 has changes that are not saved.\nDo you want to save them?");
        if (!extraBox.isEmpty())
            boxes << extraBox;
        QCOMPARE(var_Boxes, boxes);
        // When staying, nothing is sent, not even a release.
        if (!leaves)
            QCOMPARE(sent.count(), 0);
        // The page keeps the order and its corrections until an answer replaces them.
        QCOMPARE(cell(*page, 0, KR_Model_Order::COL_TYPE, Order::ROLE_VALUE).toString(),
                 change ? QStringLiteral("Plinth") : QString());
    }

    // The renewal of the open order's reservation after a reconnection keeps
    // the rows with their unsaved corrections; the same order asked for again
    // by the user, who discarded them, is read afresh.
    void renewalKeepsUnsavedEdits_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("renewal");
        // A type correction is one text.
        QTest::newRow("type, renewed") << int(KR_Model_Order::COL_TYPE) << QVariant(QStringLiteral("Plinth")) << true;
        // Colour and thickness as their change buttons give them: material, then the value.
        QTest::newRow("colour, renewed") << int(KR_Model_Order::COL_COLOUR)
                                         << QVariant(QStringList{"Quartz", "Black"}) << true;
        QTest::newRow("thickness, renewed") << int(KR_Model_Order::COL_THICK) << QVariant(QStringList{"Quartz", "30"})
                                            << true;
        // Asked for again by the user, who answers Discard, so the order is read afresh.
        QTest::newRow("type, asked for again, discarded") << int(KR_Model_Order::COL_TYPE)
                                                           << QVariant(QStringLiteral("Plinth")) << false;
    }
    void renewalKeepsUnsavedEdits()
    {
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(bool, renewal);
        // The edits survive a renewal only once the stored order is found unchanged.
        if (renewal && !var_HasDb)
            QSKIP("no database to compare the stored order with");
        const QString order = QStringLiteral("700185");
        makeOrder(orders(), var_Today, order, {{QStringLiteral("A"), box(1000, 600)}, {QStringLiteral("B"), box(800, 600)}});
        auto page = newPage();
        page->func_LoadData();
        QByteArray opened = answer(var_Today, order, QStringLiteral("0"));
        QVERIFY(page->func_ReservationAnswer(opened));
        QTRY_VERIFY_WITH_TIMEOUT(page->var_EditBlock->isEnabled(), 30000);
        // A correction on row 1 set straight into ROLE_NEW.
        QVERIFY(page->var_Model.setData(page->var_Model.index(1, column), value, Order::ROLE_NEW));
        QVERIFY(page->func_HasUnsavedChanges());
        // Kept to compare after the answer.
        const QVariant edited = cell(*page, 1, column, Order::ROLE_NEW);
        QVERIFY(edited.isValid());

        QSignalSpy sent(page.get(), &KR_ModeBase::signal_SendSocketData);
        QSignalSpy removed(&page->var_Model, &QAbstractItemModel::rowsRemoved);
        // Answers the question raised when the user asks for the same order again.
        var_Answer = QMessageBox::Discard;
        if (renewal)
            page->func_ReconnectingServer();
        else
            page->slot_OrderSelected_OutSide(var_Today, order);
        // Both ways ask for the order with code 1.
        QCOMPARE(sentData(sent), QStringList{isoText(var_Today) + QLatin1Char('|') + order + QStringLiteral("|1")});
        QByteArray again = answer(var_Today, order, QStringLiteral("1"));
        // Code 1 for the same order: it stays reserved.
        QVERIFY(page->func_ReservationAnswer(again));
        // The open order is the one answered, so nothing is released.
        QCOMPARE(sent.count(), 1); // no release
        QCOMPARE(page->var_OpenMode, Mode_Order::OPEN_MODE_RESERVED);
        QCOMPARE(page->var_Label_OpenMode->text(), QStringLiteral("THE ORDER - RESERVED TO EDIT"));
        // A renewal removes no rows; the fresh read removes them once.
        QCOMPARE(removed.count(), renewal ? 0 : 1);
        QCOMPARE(parts(*page), (QStringList{"A", "B"}));
        // Corrections survive only the renewal.
        QCOMPARE(page->func_HasUnsavedChanges(), renewal);
        QCOMPARE(cell(*page, 1, column, Order::ROLE_NEW) == edited, renewal);
        QTRY_VERIFY_WITH_TIMEOUT(page->var_EditBlock->isEnabled(), 30000);
    }

    // Material, colour and thickness choices survive a reload of the stock.
    void stockReload()
    {
        auto page = newPage();
        // Materials in the list before func_LoadData.
        page->var_ComboBox_Material->addItems({QStringLiteral("Ceramic"), QStringLiteral("Quartz")});
        page->func_LoadData();
        // Quartz has White and Black, and neither is chosen yet.
        page->var_ComboBox_Material->setCurrentText(QStringLiteral("Quartz"));
        QCOMPARE(page->var_ComboBox_Colour->count(), 2);
        QCOMPARE(page->var_ComboBox_Colour->currentIndex(), -1);
        page->var_ComboBox_Colour->setCurrentText(QStringLiteral("White"));
        // White has 20 and 30.
        QCOMPARE(page->var_ComboBox_Thickness->count(), 2);
        page->var_ComboBox_Thickness->setCurrentIndex(1);
        // The thickness value sits in Qt::UserRole + 1 of the item.
        const double thickness = page->var_ComboBox_Thickness->currentData(Qt::UserRole + 1).toDouble();
        QCOMPARE(thickness, 30.0);

        KR_SqlQueryModel* stock = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK);
        // true starts a reload: the material list is disabled.
        emit stock->signal_UpdateModel(true);
        QVERIFY(!page->var_ComboBox_Material->isEnabledTo(page->var_EditBlock));
        // The reload moves the material list; the page ignores it meanwhile.
        page->var_ComboBox_Material->setCurrentText(QStringLiteral("Ceramic"));
        // Colour stays White: the page ignored the material change made during the reload.
        QCOMPARE(page->var_ComboBox_Colour->currentText(), QStringLiteral("White"));
        // false ends the reload: the choices come back as they were.
        emit stock->signal_UpdateModel(false);
        QVERIFY(page->var_ComboBox_Material->isEnabledTo(page->var_EditBlock));
        QCOMPARE(page->var_ComboBox_Material->currentText(), QStringLiteral("Quartz"));
        QCOMPARE(page->var_ComboBox_Colour->currentText(), QStringLiteral("White"));
        QCOMPARE(page->var_ComboBox_Thickness->currentData(Qt::UserRole + 1).toDouble(), 30.0);

        // A colour with one thickness selects it; applying goes to the selected rows.
        page->var_ComboBox_Colour->setCurrentText(QStringLiteral("Black"));
        // Black has only 20, selected by itself.
        QCOMPARE(page->var_ComboBox_Thickness->currentData(Qt::UserRole + 1).toDouble(), 20.0);
    }

    // The stored suspend time is UTC and shows in local time; the SQL layer
    // of the demo plant's order 100241 reaches its rows.
    void orderInfo()
    {
        if (!var_HasDb)
            QSKIP("no database");
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow")));
        QVERIFY(query.exec(QStringLiteral("SELECT manifest, suspend_status, suspend_time FROM orders WHERE `order` = '100241'")));
        QVERIFY(query.next());
        const QDate manifest = query.value(0).toDate();
        const QString status = query.value(1).toString();
        const QDateTime stored = query.value(2).toDateTime();
        QVERIFY(stored.isValid());
        // The stored value read as UTC and converted to the local zone set in initTestCase.
        const QDateTime local = QDateTime(stored.date(), stored.time(), QTimeZone::utc()).toLocalTime();
        // With the +5:30 zone the local time must differ from the stored one.
        QVERIFY(local.time() != stored.time());

        // Drawings for A and u1; the rows take their stored values from the database.
        makeOrder(orders(), manifest, QStringLiteral("100241"),
                  {{QStringLiteral("A"), box(2500, 1000)}, {QStringLiteral("u1"), box(1500, 100)}});
        auto page = newPage();
        QByteArray data = answer(manifest, QStringLiteral("100241"), QStringLiteral("0"));
        QVERIFY(page->func_ReservationAnswer(data));
        QCOMPARE(page->var_Suspend_Status->text(), status);
        QCOMPARE(page->var_Suspend_Time->text(), local.toString(QStringLiteral("[HH:mm:ss] dd-MM-yyyy")));
        // NONE means not suspended, so the button offers Suspend.
        QCOMPARE(page->var_Button_Suspend->text(), status == QLatin1String("NONE") ? QStringLiteral("Suspend")
                                                                                   : QStringLiteral("Unsuspend"));
        const int a = rowOf(*page, "A");
        // The file u1 gives the row U1, upper-cased as in syncRows.
        const int u1 = rowOf(*page, "U1");
        // ROLE_SQL holds the stored order's values.
        QCOMPARE(cell(*page, a, KR_Model_Order::COL_SKU, Order::ROLE_SQL).toString(), QStringLiteral("QZCAL30"));
        QCOMPARE(cell(*page, a, KR_Model_Order::COL_TYPE, Order::ROLE_SQL).toString(), QStringLiteral("ISLAND"));
        QCOMPARE(cell(*page, u1, KR_Model_Order::COL_TYPE, Order::ROLE_SQL).toString(), QStringLiteral("UPSTAND"));
        QCOMPARE(cell(*page, a, KR_Model_Order::COL_PATH, Order::ROLE_SQL).toInt(), 2);
    }

    // Opening an order reads its database values on the page's connection:
    // after the database ended that connection's session they are read as
    // ever; with the database out of reach the load says so with the
    // database's text and the order is not shown.
    void orderInfoConnection_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("session ended") << true;
        QTest::newRow("database unreachable") << false;
    }
    void orderInfoConnection()
    {
        if (!var_HasDb)
            QSKIP("no database");
        QFETCH(bool, reachable);
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow")));
        QVERIFY(query.exec(QStringLiteral("SELECT manifest FROM orders WHERE `order` = '100241'")));
        QVERIFY(query.next());
        const QDate manifest = query.value(0).toDate();
        makeOrder(orders(), manifest, QStringLiteral("100241"),
                  {{QStringLiteral("A"), box(2500, 1000)}, {QStringLiteral("u1"), box(1500, 100)}});

        // The page's connection under the office client's account, open as an
        // earlier read might leave it, its session ended by the database.
        const QString name = QStringLiteral("MySQL_TovikQuenlow_Order");
        // Removes any connection under this name left by an earlier test so the new one opens
        // fresh.
        QSqlDatabase::removeDatabase(name);
        QString error;
        QSqlDatabase db = KR_TestDb::openAsOffice(name, KR_TestDb::schema(), &error);
        QVERIFY2(db.isOpen(), qPrintable(error));
        // The database ends the session while the handle still reads as open.
        QVERIFY2(KR_TestDb::endSession(db, &error), qPrintable(error));
        // A new port takes effect only when the connection is opened again, so the page's next
        // attempt fails.
        if (!reachable)
            db.setPort(1);

        auto page = newPage();
        QByteArray data = answer(manifest, QStringLiteral("100241"), QStringLiteral("0"));
        const bool opened = page->func_ReservationAnswer(data);
        // Everything is read before the page goes.
        const int a = rowOf(*page, "A");
        const QVariant sku = a >= 0 ? cell(*page, a, KR_Model_Order::COL_SKU, Order::ROLE_SQL) : QVariant();
        const QStringList boxes = var_Boxes;
        // The page and the local handle go first, so no QSqlDatabase still uses the connection
        // when removeDatabase drops it; Qt warns otherwise.
        page.reset();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);

        if (reachable) {
            QCOMPARE(boxes, QStringList());
            QVERIFY(opened);
            QCOMPARE(sku.toString(), QStringLiteral("QZCAL30"));
        } else {
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes.first().startsWith(QStringLiteral("Order Info (SQL)|")), qPrintable(boxes.first()));
            // The box carries the database's text, which names the host 127.0.0.1.
            QVERIFY2(boxes.first().contains(QStringLiteral("127.0.0.1")), qPrintable(boxes.first()));
            QVERIFY(!opened);
            // The order did not load, so there is no row A.
            QCOMPARE(a, -1);
        }
    }

    // The office client module: the page at index 1, 1004 routed to it, and
    // the release of an answer the page did not open.
    void moduleRoute()
    {
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("File"));
        window.menuBar()->addMenu(QStringLiteral("Help"))->setObjectName(QStringLiteral("var_Menu_Help"));
        // The client's connection after its log-in, which the module's own is cloned from.
        QString error;
        QVERIFY2(KR_TestDb::openAsOffice(QStringLiteral("MySQL_Default"), KR_TestDb::schema(), &error).isOpen(),
                 qPrintable(error));
        struct DefaultGuard
        {
            ~DefaultGuard() { QSqlDatabase::removeDatabase(QStringLiteral("MySQL_Default")); }
        } defaultGuard;
        // The module under the name "TovikQuenlow", as the office client, on the test schema.
        TovikQuenlow_GUI_Client module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_CLIENT,
                                       TQuenlow_NS::var_DatabaseName);
        // A reconnection reloads the registry with models the module owns.
        struct RegistryGuard
        {
            // Declared after module, so it runs before the module is destroyed; DefaultGuard,
            // declared before module, runs last.
            ~RegistryGuard() { KR_OrderFixtures::clearRegistry(); }
        } guard;
        QVERIFY(module.func_InicializeModule(&window));
        Mode_Order* page = module.var_Mode_Order;
        QVERIFY(page);
        // The order page sits at the index of MODE_ORDER.
        QCOMPARE(module.var_StackedWidget->indexOf(page), int(StatusBar_Modes::MODE_ORDER));
        // The four pages, and the empty place an unknown mode shows.
        QCOMPARE(module.var_StackedWidget->count(), 5);
        // The page's toolbar is visible only while its mode is selected.
        module.slot_SelectedMode(StatusBar_Modes::MODE_ORDER);
        QVERIFY(page->func_GetToolBar()->isVisibleTo(&window));
        module.slot_SelectedMode(StatusBar_Modes::MODE_MANIFEST);
        QVERIFY(!page->func_GetToolBar()->isVisibleTo(&window));

        makeOrder(orders(), var_Today, QStringLiteral("700160"), {{QStringLiteral("A"), box(1000, 600)}});
        QSignalSpy sent(&module, &KR_ModuleBase::signal_SendSocketData);
        const QString today = isoText(var_Today);
        // Each case is an answer routed as MANIFEST_JOB_PROJECT and the release it must cause,
        // empty for none: 700160 opens and needs none; 700199 has no folder and is released;
        // "2024-01-01|X" has two fields and is released with code 0; one field or nothing release
        // nothing.
        const struct
        {
            QByteArray data;
            QString release;
        } cases[] = {
            {answer(var_Today, QStringLiteral("700160"), QStringLiteral("0")), QString()},
            {answer(var_Today, QStringLiteral("700199"), QStringLiteral("0")), today + QStringLiteral("|700199|0")},
            {QByteArray("2024-01-01|X"), QStringLiteral("2024-01-01|X|0")},
            {QByteArray("2024-01-01"), QString()},
            {QByteArray(), QString()},
        };
        for (const auto& item : cases) {
            // Only this case's signals count.
            sent.clear();
            QByteArray data = item.data;
            module.func_ExecuteCommand(TQuenlow_NS::MANIFEST_JOB_PROJECT, data, 0);
            QCOMPARE(sentData(sent), item.release.isEmpty() ? QStringList() : QStringList{item.release});
        }
        // The failed answers left the first order reserved.
        QCOMPARE(page->var_OpenMode, Mode_Order::OPEN_MODE_RESERVED);
        // A reconnection renews the reservation of the open order.
        sent.clear();
        module.func_ReconnectingServer(true);
        // The renewal of 700160 with code 1 is among what the module sends.
        QVERIFY(sentData(sent).contains(today + QStringLiteral("|700160|1")));
        // The client closes only after the page's unsaved changes are saved or discarded.
        QVERIFY(module.func_MayClose());
        // Without corrections the client may close with no question; this one, set straight into
        // ROLE_NEW, makes it ask.
        page->var_Model.setData(page->var_Model.index(0, KR_Model_Order::COL_TYPE), QStringLiteral("Plinth"), Order::ROLE_NEW);
        var_Boxes.clear();
        var_Answer = QMessageBox::Cancel;
        // Cancel keeps the client open.
        QVERIFY(!module.func_MayClose());
        var_Answer = QMessageBox::Discard;
        QVERIFY(module.func_MayClose());
        // One question for each of the two calls.
        QCOMPARE(var_Boxes.size(), 2);
    }
};

QTEST_MAIN(tst_Mode_Order)
#include "tst_Mode_Order.moc"

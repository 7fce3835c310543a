// One day in the demo plant, on the real server program with the module, the
// demo database and the demo network folders: the office client's module in
// this process joined to the server by the client socket (as the office
// program joins it), a second office client program (the program's own
// start-up, driven by the tests' driver), the CNC terminal program scanned
// through a pseudo-terminal, and the line terminal's module in this process.
// The steps run in order and build on each other; each checks the database
// rows, the files a peer reads and what the screens' models hold.

#include "Dialog_CancelSlabs.h"
#include "Dialog_ZplPrintPreview.h"
#include "Dock_SlabsStock.h"
#include "KR_ClientModuleBase.h"
#include "KR_ClientTcpSocket.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Tests.h"
#include "KR_DxfR12_Order.h"
#include "KR_Item_Part.h"
#include "KR_LabelPrint.h"
#include "KR_MessageBox.h"
#include "KR_ModalHelper.h"
#include "KR_Model_Manifests.h"
#include "KR_Static.h"
#include "KR_TerminalPlant.h"
#include "Mode_Cutting.h"
#include "Mode_Manifest.h"
#include "Mode_Nesting.h"
#include "KR_SqlQueryModel.h"
#include "TQuenlow_Registry.h"
#include "KR_DxfR12.h"
#include "KR_Model_Nesting.h"
#include "Dialog_Errors_Parts.h"
#include "KR_Model_Order.h"
#include "KR_Model_SlabStock.h"
#include "Mode_Order.h"
#include "Mode_Terminal_Line.h"
#include "TQuenlow_Manifests.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_SlabStock.h"
#include "TovikQuenlow_GUI_Client.h"
#include "TovikQuenlow_GUI_Line.h"
#include "Dialog_LineToFeederToLine.h"
#include "TQuenlow_FeederDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <memory>

using namespace KR_TerminalPlant;

namespace
{
const int U = Qt::UserRole;

QByteArray read(const QString& pPath)
{
    QFile file(pPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool write(const QString& pPath, const QByteArray& pData)
{
    QDir().mkpath(QFileInfo(pPath).absolutePath());
    QSaveFile file(pPath);
    return file.open(QIODevice::WriteOnly) && file.write(pData) == pData.size() && file.commit();
}

QRegularExpression line(const QString& pText)
{
    return QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(pText) + QLatin1Char('$'));
}

// A drawing as the order system exports it: the outline as four lines on
// the saw's layer.
QByteArray drawing(int pLength, int pWidth)
{
    QByteArray text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
    const QList<QPoint> corners{QPoint(0, 0), QPoint(pLength, 0), QPoint(pLength, pWidth), QPoint(0, pWidth)};
    for (int i = 0; i < 4; ++i) {
        const QPoint from = corners.at(i);
        const QPoint to = corners.at((i + 1) % 4);
        text += "  0\r\nLINE\r\n  8\r\nCUT\r\n 10\r\n" + QByteArray::number(from.x()) + "\r\n 20\r\n"
                + QByteArray::number(from.y()) + "\r\n 11\r\n" + QByteArray::number(to.x()) + "\r\n 21\r\n"
                + QByteArray::number(to.y()) + "\r\n";
    }
    return text + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

// The module of one program in this process, joined to the server by the
// client socket with the program's relays: requests out, answers (1000 and
// above), files and file errors in. Every frame it receives is counted.
struct Joined
{
    std::unique_ptr<KR_ClientTcpSocket> var_Socket;
    QList<int> var_Received;
    // Whether the module is given the server's commands: as in the program,
    // only from when it is loaded. A broadcast that comes while the link
    // waits for its log-in (the stock thread's reload) is counted alone.
    bool var_Loading = false;

    bool join(KR_ClientModuleBase* pModule, const QString& pInstance, const QString& pUser, quint16 pPort)
    {
        var_Socket = std::make_unique<KR_ClientTcpSocket>(pInstance, pUser);
        var_Socket->var_ServerAddress = QHostAddress::LocalHost;
        var_Socket->var_ServerPort = pPort;
        KR_ClientTcpSocket* socket = var_Socket.get();
        QObject::connect(pModule, &KR_ModuleBase::signal_SendSocketData, socket,
                         [socket](int pCommand, QByteArray pData) { socket->slot_SendSocketData(pCommand, pData); });
        QObject::connect(socket, &KR_ClientTcpSocket::signal_FTP_ReceivedFile, pModule,
                         [pModule](QString pName, QByteArray pData) { emit pModule->signal_FTP_ReceivedFile(pName, pData); });
        QObject::connect(socket, &KR_TcpSocket::signal_SocketData, pModule, [this, pModule](int pCommand, QByteArray pData, int) {
            var_Received << pCommand;
            if (pCommand == 8)
                emit pModule->signal_FTP_Error(pData);
            else if (pCommand >= 1000 && var_Loading)
                pModule->func_ExecuteCommand(pCommand, pData, -1);
        });
        socket->slot_Start();
        return QTest::qWaitFor([this]() { return var_Received.contains(2); }, 20000);
    }
};
} // namespace

class tst_PlantDay : public QObject
{
    Q_OBJECT

    Plant var_Plant;
    QStringList var_Boxes;
    QString var_Today;      // the server's day, yyyy-MM-dd
    QDate var_ManifestDate; // the day of the manifest dropped in step 2
    QString var_Pdf;

    // The office client (Olivia) in this process.
    QMainWindow var_Window;
    std::unique_ptr<TovikQuenlow_GUI_Client> var_Office;
    Joined var_OfficeLink;
    // A second office client program (Oscar), its own process.
    ProgramRun var_Oscar;
    // A planner's connection that only asks, as another office screen does.
    TestPeer var_Planner;

    Mode_Manifest* manifests() const { return var_Office->var_Mode_Manifest.data(); }
    Mode_Order* order() const { return var_Office->var_Mode_Order.data(); }
    Mode_Cutting* cutting() const { return var_Office->var_Mode_Cutting.data(); }

    QVariant value(const QString& pSql) { return var_Plant.var_Schema.value(pSql); }

    QString diagnostics() { return var_Boxes.join(QLatin1Char('\n')) + QLatin1Char('\n') + var_Plant.diagnostics(); }

    // Rewrites the quantity in stock of one SKU in a storage's stock file.
    bool setStock(const QString& pFile, const QByteArray& pSku, int pQuantity)
    {
        QList<QByteArray> rows = read(pFile).split('\n');
        for (QByteArray& row : rows) {
            QList<QByteArray> fields = row.split(';');
            if (fields.size() > 2 && fields.at(0) == pSku) {
                fields[1] = QByteArray::number(pQuantity);
                row = fields.join(';');
            }
        }
        return write(pFile, rows.join('\n'));
    }

    QModelIndex manifestIndex(const QDate& pDate, const QString& pOrder = QString()) const
    {
        QAbstractItemModel* model = manifests()->var_TView_Manifests->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex date = model->index(row, 0);
            if (date.data(U + 8).toDate() != pDate)
                continue;
            if (pOrder.isEmpty())
                return date;
            for (int child = 0; child < model->rowCount(date); ++child) {
                if (model->index(child, 0, date).data(U + 9).toString() == pOrder)
                    return model->index(child, 0, date);
            }
        }
        return QModelIndex();
    }

    // The order page's drawing tests and their messages, for failure messages.
    QString testResults() const
    {
        QStringList failed;
        for (auto it = order()->var_Drawings.cbegin(); it != order()->var_Drawings.cend(); ++it) {
            const QAbstractItemModel* tests = it.value()->var_Model_Tests;
            for (int row = 0; row < tests->rowCount(); ++row)
                failed << it.key() + QLatin1Char(' ') + tests->index(row, 1).data().toString() + QLatin1Char(' ')
                              + tests->index(row, 2).data().toString();
        }
        return failed.join(QLatin1Char('\n'));
    }

    // Loads the office client's module as the program does (its ini file,
    // the database settings, pages and docks) and joins it to the server.
    bool loadOffice()
    {
        // Its connections under the office account.
        QString error;
        if (!openConnectionsAs(QStringLiteral("kr_office"), &error)) {
            qWarning().noquote() << error;
            return false;
        }
        var_OfficeLink = Joined();
        var_Office.reset(new TovikQuenlow_GUI_Client(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_CLIENT,
                                                     var_Plant.var_Schema.name()));
        if (!var_OfficeLink.join(var_Office.get(), var_Plant.var_Instance, QStringLiteral("office"), var_Plant.var_Server->port))
            return false;
        QSignalSpy loaded(var_Office.get(), &KR_ModuleBase::signal_ModuleLoaded);
        var_OfficeLink.var_Loading = true;
        if (!var_Office->func_LoadModule(&var_Window) || !var_Office->func_LoadData())
            return false;
        if (loaded.count() == 0 && !loaded.wait(30000))
            return false;
        return manifests() && order() && cutting() && var_Office->var_Dock_SlabsStock;
    }

    // The office client closes: its socket first, then its module.
    bool unloadOffice()
    {
        var_OfficeLink.var_Socket->slot_Stop();
        QSignalSpy unloaded(var_Office.get(), &KR_ModuleBase::signal_ModuleUnloaded);
        var_Office->slot_UnloadModule(QStringLiteral("TovikQuenlow"));
        if (unloaded.count() == 0 && !unloaded.wait(30000))
            return false;
        var_Office.reset();
        var_OfficeLink = Joined();
        return true;
    }

    // The program's database connections, under the account of the demo
    // plant's mysql_accounts, as the program opens them after its log-in.
    bool openConnectionsAs(const QString& pAccount, QString* pError)
    {
        const QString password =
            value(QStringLiteral("SELECT pwd FROM mysql_accounts WHERE mysql_user = %1").arg(sqlText(pAccount))).toString();
        for (const QString& connection : {QStringLiteral("MySQL_Default"), QStringLiteral("MySQL_Settings")}) {
            if (!KR_TestDb::openAs(connection, var_Plant.var_Schema.name(), pAccount, password, pError).isOpen())
                return false;
        }
        return true;
    }

        // The rows of the feeder move dialogs still open, for failure messages.
    static QString feederDialogs()
    {
        QStringList rows;
        for (const auto& dialog : std::as_const(TQuenlow_NS::var_LineFeederDialogs)) {
            if (!dialog)
                continue;
            for (int row = 0; row < dialog->var_Model.rowCount(); ++row)
                rows << dialog->windowTitle() + QStringLiteral(": ") + dialog->var_Model.index(row, 0).data().toString()
                            + QLatin1Char(' ') + dialog->var_Model.index(row, 1).data().toString();
        }
        return rows.join(QLatin1Char('\n'));
    }

    // QZCAL20_0001 moved by the office between the feeder and line 1; its
    // row ends at pPlace ("location/line"), its dialog closes by itself.
    void feederMove(int pCommand, const QString& pPlace)
    {
        const QStringList programs{QStringLiteral("QZCAL20_0001")};
        if (pCommand == TQuenlow_NS::FEEDER_FEED_TO_LINE)
            cutting()->slot_MoveFiles_FeederToLine(programs, QStringLiteral("1"));
        else
            cutting()->slot_MoveFiles_LineToFeeder(programs, QStringLiteral("1"));
        const QString place = QStringLiteral("SELECT CONCAT(location, '/', line_id) FROM cutting_programs WHERE reference = 'QZCAL20_0001'");
        QTRY_COMPARE_WITH_TIMEOUT(value(place).toString(), pPlace, 30000);
        QTRY_VERIFY2_WITH_TIMEOUT(TQuenlow_NS::var_LineFeederDialogs.isEmpty(), qPrintable(feederDialogs() + diagnostics()), 30000);
    }

    // A line of the office client program's output, waited for.
    bool oscarSays(const QString& pLine)
    {
        return !var_Oscar.waitForLine(line(pLine), 30000).isEmpty();
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        // The storage systems' stock files are read every half second.
        var_Plant.var_BeforeServer = [](TestSchema& pSchema) {
            return pSchema.exec(QStringLiteral("UPDATE module_settings SET `value` = '500' "
                                               "WHERE `key` = 'TIMERS/STOCK_THREAD/SlabStock'"));
        };
        QString error;
        QVERIFY2(var_Plant.setUp(&error), qPrintable(error));
        TestSchema& schema = var_Plant.var_Schema;
        var_Today = value(QStringLiteral("SELECT CURDATE()")).toDate().toString(QStringLiteral("yyyy-MM-dd"));
        // The office users reach the database with the office account.
        QVERIFY(schema.exec(QStringLiteral("UPDATE users SET mysql_user = 'kr_office', mysql_ip = %1 "
                                           "WHERE user_name IN ('office', 'office2')")
                                .arg(sqlText(KR_TestDb::host()))));
        for (const QString& user : {QStringLiteral("office"), QStringLiteral("office2")}) {
            QVERIFY(schema.exec(QStringLiteral("INSERT INTO user_instances (user_name, instance) VALUES (%1, %2)")
                                    .arg(sqlText(user), sqlText(var_Plant.var_Instance))));
            QVERIFY(schema.exec(QStringLiteral("INSERT INTO user_modules (user_name, instance, ord, module_name, database_name) "
                                               "VALUES (%1, %2, 1, 'TovikQuenlow', %3)")
                                    .arg(sqlText(user), sqlText(var_Plant.var_Instance), sqlText(schema.name()))));
        }
        QVERIFY(schema.addUser(QStringLiteral("planner"), QStringLiteral("CLIENT"), var_Plant.var_Instance,
                               QStringLiteral("Paula Planner")));

        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind pKind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons pButtons) {
            var_Boxes << pTitle + QLatin1String(": ") + pText;
            if (pKind != KR_MessageBox::QUESTION)
                return QMessageBox::Ok;
            return (pButtons & QMessageBox::Save) ? QMessageBox::Save : QMessageBox::Yes;
        });
        var_Pdf = var_Plant.var_Dir.filePath(QStringLiteral("labels.pdf"));
        func_SetLabelPrinterSource([this](const QString&) {
            auto* printer = new QPrinter(QPrinter::ScreenResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(var_Pdf);
            return printer;
        });

        // The office client's module, loaded as the program loads it: its
        // ini file, the database settings, the pages and docks.
        KR_Static::var_AppType = KR_Static_NS::GUI_CLIENT;
        KR_Static::var_AppVersion = func_VersionFromString(QStringLiteral("3.0.9"));
        KR_Static::var_Path_Settings = var_Plant.var_Server->settingsFolder();
        KR_Static::var_Path_App = var_Plant.var_Dir.filePath(QStringLiteral("app"));
        KR_Static::var_Path_AppData = var_Plant.var_Dir.filePath(QStringLiteral("appdata"));
        KR_Static::var_UserPersonalName = QStringLiteral("Olivia Office");
        QDir().mkpath(KR_Static::var_Path_AppData);
        TQuenlow_NS::var_DatabaseName = schema.name();
        QMenu* help = var_Window.menuBar()->addMenu(QStringLiteral("Help"));
        help->setObjectName(QStringLiteral("var_Menu_Help"));
        var_Window.resize(1400, 900);
        var_Window.show();
        QVERIFY(loadOffice());

        // Oscar's office client program.
        writeProgramIni(var_Plant.var_Server->settingsFolder(), QStringLiteral("KR_Client_Settings.ini"),
                        var_Plant.var_Server->port);
        QProcessEnvironment environment = var_Plant.var_Server->environment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QVERIFY(var_Oscar.start(QStringLiteral(KR_GUI_DRIVER), {QStringLiteral("-i"), var_Plant.var_Instance,
                                                                 QStringLiteral("-u"), QStringLiteral("office2")},
                                environment));
        QVERIFY2(!var_Oscar.waitForLine(QRegularExpression(QStringLiteral("^STATE enabled=1 dialog=0 ")), 60000).isEmpty(),
                 qPrintable(var_Oscar.outputText() + var_Oscar.errorText()));

        // The CNC terminal program.
        QVERIFY2(var_Plant.startTerminal(QStringLiteral("CNC"), QStringLiteral("tst_cnc"), &error), qPrintable(error));

        const auto planner = var_Planner.login(var_Plant.var_Server->port, var_Plant.var_Instance, QStringLiteral("planner"));
        QVERIFY(planner && planner->command == 2);
    }

    void cleanupTestCase()
    {
        KR_MessageBox::func_SetHandler({});
        func_SetLabelPrinterSource({});
    }

    // 1. The storages' stock files are imported on the server's timer; the
    // office client's slab-stock dock shows the new count after the 1001.
    void stockImport()
    {
        const int before = value(QStringLiteral("SELECT stock FROM slabs WHERE sku = 'QZWHT30'")).toInt();
        QCOMPARE(before, 6 + 2);
        QTRY_COMPARE_WITH_TIMEOUT(TQuenlow_NS::func_GetSlabValue_BySKU(QStringLiteral("QZWHT30"), 8).toInt(), before, 20000);
        const int reloads = var_OfficeLink.var_Received.count(TQuenlow_NS::RELOAD_SLABSTOCK);
        QVERIFY(setStock(var_Plant.network(QStringLiteral("storage/Storage2.csv")), "QZWHT30", 9));
        QTRY_COMPARE_WITH_TIMEOUT(value(QStringLiteral("SELECT stock FROM slabs WHERE sku = 'QZWHT30'")).toInt(), 6 + 9, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(var_OfficeLink.var_Received.count(TQuenlow_NS::RELOAD_SLABSTOCK) > reloads, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(TQuenlow_NS::func_GetSlabValue_BySKU(QStringLiteral("QZWHT30"), 8).toInt(), 6 + 9, 20000);
        // The dock shows the figures of the stock model.
        QAbstractItemModel* shown = var_Office->var_Dock_SlabsStock->var_TableView_Stock->model();
        QVERIFY(shown && shown->rowCount() > 0);
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(diagnostics()));
    }

    // 2. A manifest file dropped into the watched folder is imported once and
    // shows on the manifest page after the broadcast; the user's expansion stays.
    void manifestDrop()
    {
        const QDate today = QDate::fromString(var_Today, Qt::ISODate);
        QTRY_VERIFY_WITH_TIMEOUT(manifestIndex(today).isValid(), 30000);
        manifests()->var_CBox_ExpandJustOneManifest->setChecked(false);
        manifests()->var_TView_Manifests->expand(manifestIndex(today));

        var_ManifestDate = today.addDays(3);
        const QString name = QStringLiteral("%1 ManifestQuartz.csv").arg(var_ManifestDate.toString(QStringLiteral("dd-MM-yyyy")));
        const int reloads = var_OfficeLink.var_Received.count(TQuenlow_NS::MANIFEST_RELOAD_MANIFESTS);
        QVERIFY(QFile::copy(var_Plant.network(QStringLiteral("manifest-samples/") + name),
                            var_Plant.network(QStringLiteral("manifests/.") + name)));
        QVERIFY(QFile::rename(var_Plant.network(QStringLiteral("manifests/.") + name),
                              var_Plant.network(QStringLiteral("manifests/") + name)));
        QTRY_VERIFY_WITH_TIMEOUT(var_OfficeLink.var_Received.count(TQuenlow_NS::MANIFEST_RELOAD_MANIFESTS) > reloads, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(manifestIndex(var_ManifestDate, QStringLiteral("100271")).isValid(), 30000);
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM orders WHERE `order` IN ('100270', '100271', '100272') AND removed = 0")).toInt(), 3);
        // Imported once: the file is gone and nothing more comes of it.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(var_Plant.network(QStringLiteral("manifests/") + name)), 20000);
        QVERIFY(manifests()->var_TView_Manifests->isExpanded(manifestIndex(today)));
        QVERIFY(manifests()->var_Model_Manifests->func_FindOrder(var_ManifestDate, QStringLiteral("100270")));
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(diagnostics()));
    }

    // 3. An order of that manifest is opened (reserved; another client sees it
    // in use), its drawings read and tested, one part corrected, and saved.
    void orderOpenedCorrectedSaved()
    {
        using Order::KR_Model_Order;
        // The order system's project folder: project file, drawings and the
        // order CSV.
        const QString folder = var_Plant.network(QStringLiteral("orders/%1/100270").arg(var_ManifestDate.toString(QStringLiteral("dd-MM-yyyy"))));
        const QByteArray colour = TQuenlow_NS::func_GetSlabValue_BySKU(QStringLiteral("QZWHT20"), KR_Model_SlabStock::COL_COLOUR)
                                      .toString()
                                      .toUtf8();
        QVERIFY(!colour.isEmpty());
        QVERIFY(write(folder + QStringLiteral("/100270.prj"), "TOPS project 100270\r\n"));
        QVERIFY(write(folder + QStringLiteral("/100270.A.dxf"), drawing(2900, 620)));
        QVERIFY(write(folder + QStringLiteral("/100270.B.dxf"), drawing(1800, 620)));
        QVERIFY(write(folder + QStringLiteral("/Csv/100270.csv"),
                      "Order ID;Plan ID;SKU;IFS Barcode ID;Qty;Lenght;Width;Thickness;Colour;Instalation Date;Run Number;"
                      "Corner A;Corner B;Corner C;Corner D;Worktop Type;Polished Left;Polished Top;Polished Right;Polished Bottom\r\n"
                      "100270;A;QZWHT20;100270_A;1;2900;620;20;" + colour + ";;;;;;;WORKTOP;0;0;0;0\r\n"
                      "100270;B;QZWHT20;100270_B;1;1800;620;20;" + colour + ";;;;;;;WORKTOP;0;0;0;0\r\n"));

        // Opened from the manifest page: reserved for Olivia.
        const QString date = var_ManifestDate.toString(QStringLiteral("yyyy-MM-dd"));
        emit manifests()->signal_OrderSelected(var_ManifestDate, QStringLiteral("100270"));
        QTRY_COMPARE_WITH_TIMEOUT(order()->var_OpenMode, Mode_Order::OPEN_MODE_RESERVED, 30000);
        QCOMPARE(order()->var_Label_OpenMode->text(), QStringLiteral("THE ORDER - RESERVED TO EDIT"));
        QCOMPARE(value(QStringLiteral("SELECT user FROM manifest_activity WHERE `order` = '100270' AND job = 'PROJECT'")).toString(),
                 QStringLiteral("Olivia Office"));
        // Another office screen asking for it is told it is in use.
        QVERIFY(var_Planner.send(TQuenlow_NS::MANIFEST_JOB_PROJECT, (date + QStringLiteral("|100270|1")).toUtf8()));
        const auto inUse = var_Planner.nextOf(TQuenlow_NS::MANIFEST_JOB_PROJECT, 20000);
        QVERIFY(inUse);
        QCOMPARE(inUse->data.split('|').value(2), QByteArray("2"));

        // Both drawings read and passed their tests; their sizes fill the rows.
        KR_Model_Order& model = order()->var_Model;
        QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), 2, 20000);
        for (int row = 0; row < 2; ++row) {
            QVERIFY2(model.index(row, KR_Model_Order::COL_DXF).data(Order::ROLE_DXF).toInt() == 1, qPrintable(testResults()));
            QCOMPARE(model.index(row, KR_Model_Order::COL_WIDTH).data(Order::ROLE_VALUE).toDouble(), 620.0);
        }
        const int rowB = model.index(0, KR_Model_Order::COL_PART).data(Order::ROLE_VALUE).toString() == QLatin1String("B") ? 0 : 1;
        QCOMPARE(model.index(rowB, KR_Model_Order::COL_LENGHT).data(Order::ROLE_VALUE).toDouble(), 1800.0);

        // Part B is cut 10 mm shorter than drawn: the office corrects its length.
        QAction* save = order()->func_GetAction(QStringLiteral("save"));
        QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), 20000);
        QVERIFY(model.setData(model.index(rowB, KR_Model_Order::COL_LENGHT), 1790.0, Order::ROLE_NEW));
        QCOMPARE(model.index(rowB, KR_Model_Order::COL_LENGHT).data(Order::ROLE_VALUE).toDouble(), 1790.0);
        var_Boxes.clear();
        const int reloads = var_OfficeLink.var_Received.count(TQuenlow_NS::MANIFEST_RELOAD_ALL);
        KR_Modal::when<Dialog_Errors_Parts>([](Dialog_Errors_Parts* pDialog) { pDialog->close(); });
        save->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(var_Boxes.contains(QStringLiteral("Save Order: The Order has been saved successfully")), 30000);
        QCOMPARE(value(QStringLiteral("SELECT GROUP_CONCAT(p.part, ':', p.ifs, ':', p.lenght, ':', p.thick ORDER BY p.part) "
                                      "FROM order_parts p JOIN orders o ON o.id = p.order_id "
                                      "WHERE o.`order` = '100270' AND p.removed = 0")).toString(),
                 QStringLiteral("A:100270_A:2900:20,B:100270_B:1790:20"));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(var_Plant.network(QStringLiteral("minix/orders/100270"))), 20000);
        // Saved: every client reloads; the order comes back reserved.
        QTRY_VERIFY_WITH_TIMEOUT(var_OfficeLink.var_Received.count(TQuenlow_NS::MANIFEST_RELOAD_ALL) > reloads, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(order()->isEnabled(), 30000);
        QCOMPARE(order()->var_OpenMode, Mode_Order::OPEN_MODE_RESERVED);
        QVERIFY(var_Planner.nextOf(TQuenlow_NS::MANIFEST_RELOAD_ALL, 20000));
        // Cleared: the reservation is given back.
        order()->slot_TriggeredAction_Clear();
        QTRY_COMPARE_WITH_TIMEOUT(value(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE `order` = '100270'")).toInt(), 0,
                                  20000);
        // The parts' colours are the slabs' names, the manifest's are the
        // order system's; the colours table maps one to the other, so the
        // save asks nothing.
        QCOMPARE(var_Boxes, QStringList{QStringLiteral("Save Order: The Order has been saved successfully")});
        var_Boxes.clear();
    }

    // 4. The manifest's order is chosen for nesting and reserved; Create CSV
    // writes the session folder for the nesting program, whose drawings
    // ezdxf and our reader both read.
    void nestingExport()
    {
        Mode_Nesting* page = var_Office->var_Mode_Nesting.data();
        QVERIFY(page);
        Nesting::KR_MAP_MANIFESTS chosen;
        chosen[var_ManifestDate][QStringLiteral("100270")] = QStringList{QStringLiteral("A"), QStringLiteral("B")};
        emit manifests()->signal_NestingSelected(chosen, true);
        QTRY_COMPARE_WITH_TIMEOUT(page->var_Model_Nesting->rowCount(), 2, 30000);
        QCOMPARE(value(QStringLiteral("SELECT GROUP_CONCAT(part ORDER BY part) FROM manifest_activity "
                                      "WHERE job = 'NESTING' AND `order` = '100270' AND user = 'Olivia Office'")).toString(),
                 QStringLiteral("A,B"));
        // Planned once: a second planner gets none of the parts.
        const QString date = var_ManifestDate.toString(QStringLiteral("yyyy-MM-dd"));
        QVERIFY(var_Planner.send(TQuenlow_NS::MANIFEST_JOB_NESTING, (date + QStringLiteral("?100270,A,B|1")).toUtf8()));
        const auto refused = var_Planner.nextOf(TQuenlow_NS::MANIFEST_JOB_NESTING, 20000);
        QVERIFY(refused);
        Nesting::KR_MAP_MANIFESTS granted;
        TQuenlow_NS::func_ParseManifestMap(refused->data, &granted, false);
        QCOMPARE(granted.value(var_ManifestDate).value(QStringLiteral("100270")), QStringList());

        page->slot_TriggeredAction_Analize();
        QCOMPARE(page->func_CountNotAnalizedParts(), 0);
        page->slot_TriggeredAction_CreateCSV();
        const QString session = page->func_SessionPath();
        QVERIFY(session.startsWith(var_Plant.network(QStringLiteral("nesting/Sessions/"))));
        QCOMPARE(QDir(session).entryList({QStringLiteral("NestingImport_*.csv")}, QDir::Files).size(), 1);
        QStringList drawings;
        QDirIterator it(session, {QStringLiteral("*.dxf")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            drawings << it.next();
        drawings.sort();
        const QString folder = session + QLatin1Char('/') + var_ManifestDate.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral("/100270/");
        QVERIFY2(drawings.contains(folder + QStringLiteral("100270_A.dxf")) && drawings.contains(folder + QStringLiteral("100270_B.dxf")),
                 qPrintable(drawings.join('\n')));
        for (const QString& path : std::as_const(drawings)) {
            KR_DxfR12 reader;
            QVERIFY2(reader.func_LoadDxfFile(path, 0), qPrintable(path));
            QVERIFY2(reader.var_Model_Entities->rowCount() > 0, qPrintable(path));
        }
        QProcess ezdxf;
        ezdxf.start(QStringLiteral("/usr/bin/python3"),
                    QStringList{sourceDir() + QStringLiteral("/tests/dxf/dxf_ezdxf_dump.py"), QStringLiteral("dump")} + drawings);
        QVERIFY(ezdxf.waitForFinished(120000));
        QVERIFY2(ezdxf.exitCode() == 0, ezdxf.readAllStandardError().constData());
        const QJsonObject dump = QJsonDocument::fromJson(ezdxf.readAllStandardOutput()).object();
        for (const QString& path : std::as_const(drawings))
            QVERIFY2(!dump.value(path).toObject().value(QStringLiteral("entities")).toArray().isEmpty(), qPrintable(path));
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(diagnostics()));
    }

    // 5. The nesting program's returned slabs (standing-program folders with
    // the saw program, the label list and the cutting machine's CSV) are
    // assigned to the parts still to nest, their labels matched, and saved;
    // put on the feeder, the slabs show on the cutting page.
    void nestingResult()
    {
        Mode_Nesting* page = var_Office->var_Mode_Nesting.data();
        // The session of step 4 is given up: its parts go back to the server.
        page->func_ClearNesting();
        QTRY_COMPARE_WITH_TIMEOUT(value(QStringLiteral("SELECT COUNT(*) FROM manifest_activity WHERE `order` = '100270'")).toInt(), 0,
                                  20000);
        const QDate today = QDate::fromString(var_Today, Qt::ISODate);
        Nesting::KR_MAP_MANIFESTS chosen;
        chosen[today.addDays(1)][QStringLiteral("100250")] = QStringList{QStringLiteral("A"), QStringLiteral("U1")};
        chosen[today.addDays(1)][QStringLiteral("100251")] = QStringList{QStringLiteral("A")};
        chosen[today][QStringLiteral("100242")] = QStringList{QStringLiteral("A")};
        emit manifests()->signal_NestingSelected(chosen, true);
        QTRY_COMPARE_WITH_TIMEOUT(page->var_Model_Nesting->rowCount(), 4, 30000);
        QMap<QString, QList<Dialog_StockProduction::KR_RowData>> stock;
        stock[QStringLiteral("CHOPPING BOARDS")] << Dialog_StockProduction::KR_RowData{
            QStringLiteral("CHOPPING BOARDS"), QStringLiteral("CB400"), QStringLiteral("QZCAL20"),
            QStringLiteral("IFS-CB400-CAL"), 400, 300, 1};
        page->slot_StockToNesting(&stock);
        page->slot_TriggeredAction_Analize();
        QCOMPARE(page->func_CountNotAnalizedParts(), 0);

        const QStringList slabs{"CSBEI12_0001", "QZCAL20_0002", "QZWHT30_0001"};
        // The parts go to the nesting program, the CAM projects are sorted; its slabs come back.
        for (const char* name : {"Manifest_Action_CSV", "Manifest_Action_EST"}) {
            QAction* action = page->func_GetAction(QLatin1String(name));
            QVERIFY2(action->isEnabled(), name);
            action->trigger();
        }
        QAction* slab = page->func_GetAction(QStringLiteral("Manifest_Action_Slab"));
        QVERIFY(slab->isEnabled());
        slab->trigger();
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(diagnostics()));
        QCOMPARE(page->var_SlabData.keys(), slabs);
        for (int row = 0; row < page->var_Model_Nesting->rowCount(); ++row)
            QCOMPARE(page->var_Model_Nesting->index(row, KR_Model_Nesting::COL_STATUS).data(Qt::UserRole + 7).toInt(), 2);
        QAction* zpl = page->func_GetAction(QStringLiteral("Manifest_Action_ZPL"));
        QVERIFY(zpl->isEnabled());
        zpl->trigger();
        QAction* save = page->func_GetAction(QStringLiteral("Manifest_Action_Save"));
        QVERIFY(save->isEnabled());
        const int reloads = var_OfficeLink.var_Received.count(TQuenlow_NS::MANIFEST_RELOAD_ALL);
        save->trigger();
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(diagnostics()));
        QCOMPARE(page->var_Model_Nesting->rowCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(var_OfficeLink.var_Received.count(TQuenlow_NS::MANIFEST_RELOAD_ALL) > reloads, 20000);
        QCOMPARE(value(QStringLiteral("SELECT GROUP_CONCAT(o.`order`, '_', p.part, ':', n.slab_ref ORDER BY o.`order`, p.part) "
                                      "FROM nested_parts n JOIN order_parts p ON p.id = n.part_id JOIN orders o ON o.id = p.order_id "
                                      "WHERE o.`order` IN ('100242', '100250', '100251')")).toString(),
                 QStringLiteral("100242_A:CSBEI12_0001,100250_A:QZWHT30_0001,100250_U1:QZWHT30_0001,100251_A:QZCAL20_0002"));
        QCOMPARE(value(QStringLiteral("SELECT GROUP_CONCAT(part, ':', slab_ref, ':', qty) FROM stock_nested")).toString(),
                 QStringLiteral("CB400:QZCAL20_0002:1"));
        // Each saved slab keeps the saw program it came with.
        for (const QString& slab : slabs) {
            const QByteArray returned = read(var_Plant.network(QStringLiteral("nesting/StandingPrograms/%1/%1.pgm").arg(slab)));
            QVERIFY2(!returned.isEmpty(), qPrintable(slab));
            QCOMPARE(value(QStringLiteral("SELECT location FROM cutting_programs WHERE reference = %1").arg(sqlText(slab))).toInt(), 0);
        }

        // On the feeder: the office moves them from the standing programs.
        QAction* edit = var_Window.findChild<QAction*>(QStringLiteral("Cutting_Action_Edit"));
        QTRY_VERIFY_WITH_TIMEOUT(edit->isEnabled(), 20000);
        edit->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(edit->iconText(), QStringLiteral("Stop Edit"), 20000);
        cutting()->slot_Feeder_ChangeLocation(slabs, 1, 0);
        QAbstractItemModel* feeder = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_NESTEDSLABS_FEEDER);
        QVERIFY(feeder);
        const auto onFeeder = [feeder]() {
            QStringList names;
            for (int row = 0; row < feeder->rowCount(); ++row)
                names << feeder->index(row, 0).data().toString();
            return names;
        };
        for (const QString& slab : slabs)
            QTRY_VERIFY2_WITH_TIMEOUT(onFeeder().contains(slab), qPrintable(onFeeder().join(',')), 20000);
        edit->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(edit->iconText(), QStringLiteral("Start Edit"), 20000);
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(diagnostics()));
    }

    // 6. The office takes the feeder edit lock and sends a program to line 1;
    // the line folder holds it, its label positions, its labels and the job
    // list; the second client's move is refused.
    void feederToLine()
    {
        QAction* edit = var_Window.findChild<QAction*>(QStringLiteral("Cutting_Action_Edit"));
        QVERIFY(edit);
        QTRY_VERIFY_WITH_TIMEOUT(edit->isEnabled(), 20000);
        QCOMPARE(edit->iconText(), QStringLiteral("Start Edit"));
        edit->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(edit->iconText(), QStringLiteral("Stop Edit"), 20000);

        // Oscar's program is refused the lock and the move.
        var_Oscar.send("trigger Cutting_Action_Edit");
        QVERIFY2(oscarSays(QStringLiteral("BOX|warning|Feeder Reservation|'EDIT FEEDER' in use by Olivia Office. Try later.")),
                 qPrintable(var_Oscar.outputText()));
        var_Oscar.send("invoke Mode_Cutting slot_MoveFiles_FeederToLine QZCAL20_0001 1");
        QVERIFY2(oscarSays(QStringLiteral("BOX|warning|FEEDER TO LINE 1|The feeder is reserved by Olivia Office.")),
                 qPrintable(var_Oscar.outputText()));
        QCOMPARE(value(QStringLiteral("SELECT location FROM cutting_programs WHERE reference = 'QZCAL20_0001'")).toInt(), 1);

        // Olivia sends the heap's program to line 1, takes it back to the
        // feeder and sends it again: each move ends without a failed row
        // (its dialog closes by itself) with the row and the line's folder
        // where the move puts them.
        const QString folder = var_Plant.network(QStringLiteral("lines/line_1/QZCAL20_0001"));
        QVERIFY(!QFileInfo::exists(folder));
        feederMove(TQuenlow_NS::FEEDER_FEED_TO_LINE, QStringLiteral("2/1"));
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/QZCAL20_0001.Pgm")));
        feederMove(TQuenlow_NS::FEEDER_LINE_TO_FEED, QStringLiteral("1/1"));
        QVERIFY(!QFileInfo::exists(folder));
        for (const QString& list : QDir(var_Plant.network(QStringLiteral("joblists"))).entryList({QStringLiteral("JobList_*.csv")}, QDir::Files))
            QVERIFY(QFile::remove(var_Plant.network(QStringLiteral("joblists/")) + list));
        feederMove(TQuenlow_NS::FEEDER_FEED_TO_LINE, QStringLiteral("2/1"));
        QCOMPARE(read(folder + QStringLiteral("/QZCAL20_0001.Pgm")), QByteArray("N10 G90\r\nN20 ; QZCAL20_0001\r\nN30 CUT 750 350\r\nN40 M30"));
        // The label positions the saw's label printer reads, one row a part.
        const QList<QByteArray> positions = read(folder + QStringLiteral("/QZCAL20_0001.csv")).split('\n');
        QCOMPARE(positions.size(), 3);
        QVERIFY2(positions.at(0).startsWith("100241_S1_0,750.0,350.0,0,") || positions.at(1).startsWith("100241_S1_0,750.0,350.0,0,"),
                 positions.join('|').constData());
        for (const QString& label : QDir(folder).entryList({QStringLiteral("*.zpl")}, QDir::Files)) {
            const QByteArray zpl = read(folder + QLatin1Char('/') + label);
            QVERIFY2(zpl.startsWith("^XA\r\n") && zpl.endsWith("^XZ\r\n") && !zpl.contains('{'),
                     qPrintable(label + QString::fromUtf8(zpl) + QDir(folder).entryList(QDir::Files).join(',')));
        }
        // The slab's parts of 100241 are upstands: their labels name the order and the slab's colour.
        const QByteArray label = read(folder + QStringLiteral("/100241_S1_0.zpl"));
        QVERIFY2(label.contains("^FD100241 / ^FS") && label.contains("^FD(Calacatta Gold) CAL 20^FS"), label.constData());
        const QStringList lists = QDir(var_Plant.network(QStringLiteral("joblists"))).entryList({QStringLiteral("JobList_*.csv")}, QDir::Files);
        QCOMPARE(lists.size(), 1);
        QCOMPARE(read(var_Plant.network(QStringLiteral("joblists/")) + lists.first()), QByteArray("1;QZCAL20;3200;1600;20;1;SAW1;---;---\r\n"));
        // The feeder on the office screen follows.
        QTRY_VERIFY_WITH_TIMEOUT(edit->isEnabled(), 20000);
        edit->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(edit->iconText(), QStringLiteral("Start Edit"), 20000);
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(diagnostics()));
        // Olivia's shift ends (one module per program: the line terminal's
        // screen comes next in this process).
        QVERIFY(unloadOffice());
    }

    // 7. The line 1 terminal lists the programs, sends one to the saw and
    // prints its labels to PDF; the CNC terminal gets a part code from its
    // scanner, fetches the drawing and program and writes its job list.
    void terminals()
    {
        if (var_Office)
            QVERIFY(unloadOffice());
        // The terminal program's module ini file (the office client's went with its module).
        QSettings ini(var_Plant.var_Server->settingsFolder() + QStringLiteral("/Module_Settings_TovikQuenlow.ini"),
                      QSettings::IniFormat);
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), &ini);
        const auto forget = qScopeGuard([]() { KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow")); });
        // The line terminal's connections under the line account.
        QString error;
        QVERIFY2(openConnectionsAs(QStringLiteral("kr_line"), &error), qPrintable(error));
        QMainWindow window;
        TovikQuenlow_GUI_Line module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_TERMINAL,
                                     TQuenlow_NS::var_DatabaseName);
        Joined link;
        QVERIFY(link.join(&module, var_Plant.var_Instance, QStringLiteral("tst_line"), var_Plant.var_Server->port));
        link.var_Loading = true;
        QVERIFY(module.func_InicializeModule(&window));
        QVERIFY(module.func_InicializeData());
        // The demo plant names Debian's xpdf: the screen starts without a word.
        QCOMPARE(ini.value(QStringLiteral("APPLICATIONS/pdf")).toString(), QStringLiteral("xpdf"));
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("xpdf")).isEmpty(), "xpdf of scripts/packages.txt");
        QCOMPARE(var_Boxes.filter(QStringLiteral("PDF Reader")), QStringList());
        Mode_Terminal_Line* page = module.var_Mode_Terminal;
        QVERIFY(page);
        QVERIFY(page->var_PdfProcess);
        const auto listed = [page]() {
            QStringList names;
            const QAbstractItemModel* model = page->var_ListView_JobList->model();
            const QModelIndex root = page->var_ListView_JobList->rootIndex();
            for (int row = 0; model && row < model->rowCount(root); ++row)
                names << model->index(row, 0, root).data().toString();
            names.sort();
            return names;
        };
        const auto action = [page](const QString& pName) -> QAction* {
            for (QAction* action : page->func_GetToolBar()->actions()) {
                if (action->text() == pName)
                    return action;
            }
            return nullptr;
        };
        QTRY_COMPARE_WITH_TIMEOUT(listed(), (QStringList{"QZCAL20_0001", "QZWHT20_0001"}), 20000);
        const QAbstractItemModel* model = page->var_ListView_JobList->model();
        const QModelIndex root = page->var_ListView_JobList->rootIndex();
        for (int row = 0; row < model->rowCount(root); ++row) {
            if (model->index(row, 0, root).data().toString() == QLatin1String("QZCAL20_0001"))
                page->var_ListView_JobList->setCurrentIndex(model->index(row, 0, root));
        }
        QCOMPARE(page->var_Current_ProgramName->text(), QStringLiteral("QZCAL20_0001"));
        QTRY_VERIFY_WITH_TIMEOUT(page->var_Model_PrgInfo->rowCount() > 0, 20000);

        // Labels printed to PDF.
        QStringList labels;
        KR_Modal::when<Dialog_ZplPrintPreview>([&labels](Dialog_ZplPrintPreview* pPreview) {
            for (int row = 0; row < pPreview->var_Model->rowCount(); ++row)
                labels << pPreview->var_Model->index(row, LABEL_COL_ORDER).data().toString() + QLatin1Char('/')
                              + pPreview->var_Model->index(row, LABEL_COL_PART).data().toString();
            pPreview->slot_PaintRequested(pPreview->printer());
            pPreview->reject();
        });
        QFile::remove(var_Pdf);
        action(QStringLiteral("AllLabels"))->trigger();
        QVERIFY2(!labels.filter(QRegularExpression(QStringLiteral("^100241/"))).isEmpty(), qPrintable(labels.join(',')));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {var_Pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(60000));
        QVERIFY2(text.readAllStandardOutput().contains("100241"), qPrintable(var_Pdf));

        // To the saw: the program in the machine's folder, its folder in backup.
        const QByteArray program = read(var_Plant.network(QStringLiteral("lines/line_1/QZCAL20_0001/QZCAL20_0001.Pgm")));
        QAction* plc = action(QStringLiteral("PLC"));
        plc->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(var_Plant.network(QStringLiteral("lines/line_1/backup/QZCAL20_0001/QZCAL20_0001.Pgm"))),
                                 30000);
        QCOMPARE(read(var_Plant.network(QStringLiteral("terminals/line_1/prg/QZCAL20_0001.Pgm"))), program);
        QTRY_COMPARE_WITH_TIMEOUT(listed(), QStringList{"QZWHT20_0001"}, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(plc->isEnabled(), 20000);
        link.var_Socket->slot_Stop();
        QVERIFY(module.func_UtilizeModule());

        // The CNC terminal program: a part code from the scanner.
        const QString local = var_Plant.network(QStringLiteral("terminals/cnc_1/"));
        QVERIFY(var_Plant.scan("100241_A"));
        QTRY_COMPARE_WITH_TIMEOUT(read(local + QStringLiteral("joblist/JobList.txt")), QByteArray("100241_A.nc,1,30.0,1,0,1\r\n"), 30000);
        QCOMPARE(read(local + QStringLiteral("prg/100241_A.nc")), read(var_Plant.network(QStringLiteral("cnc/100241_A.nc"))));
        QCOMPARE(read(local + QStringLiteral("dxf/100241.A.dxf")),
                 read(var_Plant.network(QStringLiteral("orders/%1/100241/100241.A.dxf")
                                            .arg(QDate::fromString(var_Today, Qt::ISODate).toString(QStringLiteral("dd-MM-yyyy"))))));
        QVERIFY2(!var_Plant.var_Terminal.errorText().contains(QStringLiteral("KR_MessageBox|")), qPrintable(var_Plant.diagnostics()));
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(diagnostics()));
    }

    // 8. The office cancels a slab: the reload reaches every client; the
    // server stops on SIGTERM and every program ends cleanly.
    void cancelAndStop()
    {
        // Olivia's client starts again.
        if (!var_Office)
            QVERIFY(loadOffice());
        const int reloads = var_OfficeLink.var_Received.count(TQuenlow_NS::MANIFEST_RELOAD_MANIFESTS);
        while (var_Planner.next(200)) {
        }
        // Through the nesting page's cancel dialog, which lists the standing slabs.
        Mode_Nesting* nesting = var_Office->var_Mode_Nesting.data();
        nesting->func_GetAction(QStringLiteral("Manifest_Action_Cancel"))->trigger();
        auto* dialog = nesting->findChild<Dialog_CancelSlabs*>();
        QVERIFY(dialog);
        bool listed = false;
        for (int row = 0; row < dialog->var_Model_Slabs->rowCount(); ++row) {
            if (dialog->var_Model_Slabs->item(row)->text() == QLatin1String("QZCAL30_0001")) {
                dialog->var_Model_Slabs->item(row)->setCheckState(Qt::Checked);
                listed = true;
            }
        }
        QVERIFY(listed);
        dialog->findChild<QPushButton*>(QStringLiteral("var_Button_CancelSlabs"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(dialog->var_Model_Result->rowCount(), 1, 20000);
        QCOMPARE(dialog->var_Model_Result->item(0, 1)->text(), QStringLiteral("Successfully cancelled"));
        dialog->close();
        QVERIFY(value(QStringLiteral("SELECT cancelled_at IS NOT NULL FROM nested_slabs WHERE reference = 'QZCAL30_0001'")).toBool());
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM nested_parts WHERE slab_ref = 'QZCAL30_0001'")).toInt(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(var_OfficeLink.var_Received.count(TQuenlow_NS::MANIFEST_RELOAD_MANIFESTS) > reloads, 20000);
        QVERIFY(var_Planner.nextOf(TQuenlow_NS::MANIFEST_RELOAD_MANIFESTS, 20000));

        // The server stops on SIGTERM; then each program is asked to stop the
        // way a service manager asks, and ends with its closing banner.
        var_Plant.var_Server->signal(SIGTERM);
        QCOMPARE(var_Plant.var_Server->waitFinished(60000), 0);
        QVERIFY(var_Plant.var_Server->logTexts().contains(QStringLiteral("All threads have been stopped.")));
        QVERIFY(var_Planner.waitClosed(20000));

        const QString terminalLogs = var_Plant.terminalLogFolder();
        for (ProgramRun* program : {&var_Oscar, &var_Plant.var_Terminal}) {
            QVERIFY(program->isRunning());
            program->signal(SIGTERM);
            QCOMPARE(program->waitFinished(60000), 0);
        }
        QVERIFY2(logTexts(terminalLogs, QStringLiteral("TerminalLog_CNC_tst_cnc_")).contains(QStringLiteral("~ END SESSION ~~~~~~~~~~~~~~~~~~~~~~~")),
                 qPrintable(var_Plant.diagnostics()));
        QVERIFY2(logTexts(var_Plant.var_Server->appData() + QStringLiteral("/logs/KR_Client_") + var_Plant.var_Instance,
                          QStringLiteral("ClientLog_office2_"))
                     .contains(QStringLiteral("~ END SESSION ~~~~~~~~~~~~~~~~~~~~~~~")),
                 qPrintable(var_Oscar.outputText()));

        // The office client in this process closes too.
        QVERIFY(unloadOffice());
    }
};

QTEST_MAIN(tst_PlantDay)
#include "tst_PlantDay.moc"

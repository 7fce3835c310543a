// Two office client modules on the server program with the demo plant: the
// View menu's "Refresh View Folders" on one reloads the folders docks of both.

#include "Dock_FordersView.h"
#include "KR_FoldersView_Proxy.h"
#include "KR_MessageBox.h"
#include "KR_ServerTestKit.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"
#include "TovikQuenlow_GUI_Client.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace KR_ServerTestKit;

namespace
{
// An office client: its main window, its module and its connection to the server.
struct Office
{
    // The window is the one the module is initialised into at the test's start, and action()
    // searches its menu bar.
    QMainWindow var_Window;
    std::unique_ptr<TovikQuenlow_GUI_Client> var_Module;
    TestPeer var_Peer;
    QList<QPair<int, QByteArray>> var_Sent;

    Office()
    {
        // The bar the module is given already holds a Help menu with this object name, as the
        // other office test builds it too.
        QMenu* help = var_Window.menuBar()->addMenu(QStringLiteral("Help"));
        help->setObjectName(QStringLiteral("var_Menu_Help"));
        var_Module.reset(new TovikQuenlow_GUI_Client(nullptr, QStringLiteral("TovikQuenlow"),
                                                     KR_Static_NS::GUI_CLIENT, TQuenlow_NS::var_DatabaseName));
        // Every frame the module sends goes out through this office's own peer. The module is the
        // context object, so the connection ends when the module is destroyed.
        QObject::connect(var_Module.get(), &KR_ModuleBase::signal_SendSocketData, var_Module.get(),
                         [this](int pCommand, QByteArray pData) { var_Peer.send(pCommand, pData); });
    }
    // Members are destroyed in reverse order, so var_Peer would go before var_Module. Resetting
    // the module here first means the lambda above can no longer reach a destroyed peer.
    ~Office() { var_Module.reset(); }

    // Looks only in top-level menus whose text matches exactly and that have a submenu. Returns
    // the first action with the matching text, or null when none matches.
    QAction* action(const QString& pMenu, const QString& pText) const
    {
        for (QAction* menu : var_Window.menuBar()->actions()) {
            if (menu->text() != pMenu || !menu->menu())
                continue;
            for (QAction* action : menu->menu()->actions()) {
                if (action->text() == pText)
                    return action;
            }
        }
        return nullptr;
    }

    // Hands the next frame of the command to the module, as the office program does.
    bool deliver(int pCommand)
    {
        // Asks the peer for the next frame of this command. When none comes, deliver returns false
        // and the module is left untouched.
        auto frame = var_Peer.nextOf(pCommand, 20000);
        if (!frame)
            return false;
        var_Module->func_ExecuteCommand(frame->command, frame->data, -1);
        return true;
    }

    // The model behind the first pane's proxy. The test compares pointers to it to tell that the
    // dock built a new model rather than refilling the old one.
    QAbstractItemModel* paneModel() const { return var_Module->var_Dock_FordersView->var_Proxy[0]->sourceModel(); }
};
} // namespace

class tst_TovikQuenlow_FoldersRefresh : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    TestSchema var_Schema;
    std::unique_ptr<ServerRun> var_Server;
    std::unique_ptr<QSettings> var_Settings;
    QString var_Instance;

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        QString error;
        // A fresh schema named from the "fr_" prefix gets the demo plant's data, with one instance
        // and two CLIENT users added to it below.
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("fr_")), &error), qPrintable(error));
        QVERIFY2(var_Schema.applyDemo(&error), qPrintable(error));
        var_Instance = uniqueName(QStringLiteral("fr"));
        QVERIFY(var_Schema.addInstance(var_Instance, true, QStringLiteral("127.0.0.1"), freePort()));
        QVERIFY(var_Schema.addUser(QStringLiteral("office_a"), QStringLiteral("CLIENT"), var_Instance));
        QVERIFY(var_Schema.addUser(QStringLiteral("office_b"), QStringLiteral("CLIENT"), var_Instance));

        var_Server = std::make_unique<ServerRun>();
        var_Server->instance = var_Instance;
        var_Server->database = var_Schema.name();
        var_Server->writeFiles();
        QVERIFY(var_Server->start());
        // A zero from waitListening fails the test, with the server's console output as the
        // message.
        QVERIFY2(var_Server->waitListening() != 0, qPrintable(var_Server->consoleText()));

        QVERIFY2(KR_TestDb::open(QStringLiteral("MySQL_Default"), var_Schema.name(), &error).isOpen(), qPrintable(error));
        // Each Office passes this name to the module's constructor, so it must be set before any
        // Office is built.
        TQuenlow_NS::var_DatabaseName = var_Schema.name();
        KR_Static::var_Path_App = var_Dir.filePath(QStringLiteral("app"));
        KR_Static::var_Path_AppData = var_Dir.filePath(QStringLiteral("appdata"));
        QDir().mkpath(KR_Static::var_Path_AppData);
        QDir().mkpath(var_Dir.filePath(QStringLiteral("folders")));
        // One folder view, "Programs", over the temporary "folders" directory filtered to *.pgm.
        // The test expects that pane's combo to show it before and after the reload.
        var_Settings.reset(new QSettings(var_Dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat));
        var_Settings->setValue(QStringLiteral("FOLDERS_VIEW/Pgm"), QStringLiteral("Programs"));
        var_Settings->setValue(QStringLiteral("FOLDERS_VIEW/Pgm/Path"), var_Dir.filePath(QStringLiteral("folders")));
        var_Settings->setValue(QStringLiteral("FOLDERS_VIEW/Pgm/Filter"), QStringLiteral("*.pgm"));
        var_Settings->setValue(QStringLiteral("FOLDERS_VIEW/Pgm/ToShowIn/Mode_Manifest"), QStringLiteral("0"));
        // Stored under the module's name and removed again in cleanupTestCase.
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
        // Every message box answers Ok at once, so none can block the test.
        KR_MessageBox::func_SetHandler(
            [](KR_MessageBox::Kind, const QString&, const QString&, QMessageBox::StandardButtons) { return QMessageBox::Ok; });
    }

    void cleanupTestCase()
    {
        KR_MessageBox::func_SetHandler({});
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
        // The server exists only if initTestCase got as far as creating it.
        if (var_Server)
            var_Server->kill();
    }

    void refreshViewFoldersReloadsBothDocks()
    {
        Office first;
        Office second;
        for (auto* office : {&first, &second}) {
            QVERIFY(office->var_Module->func_InicializeModule(&office->var_Window));
            office->var_Module->var_Dock_FordersView->func_InicializeDock(); // as the data start does
            QCOMPARE(office->var_Module->var_Dock_FordersView->var_Folder_Path[0]->currentText(), QStringLiteral("Programs"));
        }
        // Each office logs in as its own user. A missing reply, or one whose command is not 2,
        // fails the test.
        const auto accepted = first.var_Peer.login(var_Server->port, var_Instance, QStringLiteral("office_a"));
        QVERIFY(accepted && accepted->command == 2);
        const auto acceptedToo = second.var_Peer.login(var_Server->port, var_Instance, QStringLiteral("office_b"));
        QVERIFY(acceptedToo && acceptedToo->command == 2);

        // These are QPointers, so an old model that has been deleted reads as null. It then
        // differs from the new model even if the new one reuses the same address.
        QPointer<QAbstractItemModel> firstModel = first.paneModel();
        QPointer<QAbstractItemModel> secondModel = second.paneModel();
        QVERIFY(firstModel && secondModel);

        QAction* refresh = first.action(QStringLiteral("View"), QStringLiteral("Refresh View Folders"));
        QVERIFY(refresh);
        // Only the first office triggers the action, so the command leaves through the first
        // office's peer.
        refresh->trigger();

        // The server hands the command back to every office client, the sender too.
        QVERIFY(first.deliver(TQuenlow_NS::RECONNECT_FOLDERS_VIEW));
        // The second office triggered nothing, so its frame shows the server relayed the command
        // to it.
        QVERIFY(second.deliver(TQuenlow_NS::RECONNECT_FOLDERS_VIEW));
        // Polls for up to 10000 ms, since the reload may finish after deliver returns.
        QTRY_VERIFY_WITH_TIMEOUT(first.paneModel() != firstModel, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(second.paneModel() != secondModel, 10000);
        // The rebuilt pane must still show the same folder view selected.
        QCOMPARE(first.var_Module->var_Dock_FordersView->var_Folder_Path[0]->currentText(), QStringLiteral("Programs"));
        QCOMPARE(second.var_Module->var_Dock_FordersView->var_Folder_Path[0]->currentText(), QStringLiteral("Programs"));
    }
};

QTEST_MAIN(tst_TovikQuenlow_FoldersRefresh)
#include "tst_TovikQuenlow_FoldersRefresh.moc"

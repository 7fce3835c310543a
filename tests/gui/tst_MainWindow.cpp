// The office client's window in the test process: relays, progress bar,
// lost connection, application commands, the module chain with test modules,
// the shutdown and the version check.

#include "KR_ClientModuleBase.h"
#include "KR_HelpBrowser.h"
#include "KR_HelpDialog.h"
#include "KR_MessageBox.h"
#include "KR_Status.h"
#include "KR_StatusLineCheck.h"
#include "KR_Static.h"
#include "KR_TcpSocketStatus.h"
#include "KR_TestDb.h"
#include "KR_TestHttpServer.h"
#include "KR_Updater.h"
#include "MainWindow.h"
#include "msg_LostConnection.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QLabel>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace
{
// Every message the handler receives is kept here as one line in the form category, colon, text.
// init empties it before each test. Tests look for whole lines with contains or inOrder, such as "
// Info: <=> Module 'KR_FakeA' has been loaded." or "Critical: " followed by a box's text.
QStringList var_Log;

// Installed in initTestCase in place of Qt's own handler, so the window's log goes into var_Log
// instead of the console. A message with no category gets an empty one, so its line starts with ":
// ".
void captureLog(QtMsgType, const QMessageLogContext& pContext, const QString& pMessage)
{
    var_Log << QString::fromLatin1(pContext.category ? pContext.category : "") + QStringLiteral(": ") + pMessage;
}

// Reads the list the test modules write under the application property "kr_fake_events", with
// entries such as "KR_FakeA:loaded" or "KR_FakeB:unload". init resets it to an empty list, and
// tests reset it again where they only want the events from one step on.
QStringList events()
{
    return qApp->property("kr_fake_events").toStringList();
}

// "KR_FakeA:loaded" etc. in this order (others may lie between).
bool inOrder(const QStringList& pLines, const QStringList& pExpected)
{
    // A single cursor moves forward through pLines, and each expected line is searched for from
    // where the previous one was found. For lines [a, x, b] and expected [a, b], a matches at 0
    // and the cursor moves to 1; the scan then skips x and finds b at 2, giving true. With
    // expected [b, a], b matches at 2 and the cursor moves to 3, so a is not found and the result
    // is false. An empty expected list gives true.
    int at = 0;
    for (const QString& expected : pExpected) {
        while (at < pLines.size() && pLines.at(at) != expected)
            ++at;
        // The post-increment checks the index the scan stopped at and then steps past it. So a
        // line listed twice in pExpected must occur twice in pLines, and a scan that ran off the
        // end fails at once.
        if (at++ >= pLines.size())
            return false;
    }
    return true;
}
} // namespace

// Each test gets a fresh MainWindow from init, and cleanup destroys it. Message boxes shown
// through KR_MessageBox are turned into strings in var_Boxes instead of being shown, except in
// refusalBoxIsReadable. State that outlives a window, such as KR_Static's fields and the
// application properties, is reset in init.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private:
    // Holds the registry file that the KORVANE_REGISTRY variable points at, a settings file and
    // the download path of versionHandedToUpdater. It lives as long as the test object, so that
    // path stays valid across tests.
    QTemporaryDir var_Dir;
    // Owned here so that cleanup can destroy the window before the SQL connections are removed and
    // before deferred deletes are flushed.
    std::unique_ptr<MainWindow> var_Window;
    // One entry per box, "kind|title|text", in the order the boxes came. The kind is one of
    // information, warning, critical or question.
    QStringList var_Boxes;
    // The answer the handler gives to question boxes. It is false by default, so "Do you want to
    // exit?" is answered No unless a test sets it.
    bool var_AnswerYes = false;

    // Builds the seven pipe-separated fields the window expects in the connection data: personal
    // name, host, port, user, password, module list, and a final 0. Modules are separated by '%',
    // each starting with its library name and followed by comma-separated items, for example
    // "KR_FakeA,dbA%KR_FakeB,first,dbB". The last arg call fills %3, %4 and %5 in one pass, so a
    // '%' inside the password or module list is not taken as a placeholder.
    QByteArray connectionData(const QString& pModules, const QString& pPassword = KR_TestDb::password()) const
    {
        return QStringLiteral("Pat Person|%1|%2|%3|%4|%5|0")
            .arg(KR_TestDb::host())
            .arg(KR_TestDb::port())
            .arg(KR_TestDb::user(), pPassword, pModules)
            .toUtf8();
    }

    // Only direct children of the window are searched, by the object name. A null result means the
    // dialog is gone or was taken out of the tree. Tests compare the pointer returned before and
    // after a state change to see whether the same dialog stayed.
    QWidget* lostConnectionDialog() const
    {
        return var_Window->findChild<QWidget*>(QStringLiteral("MsgLostConnection"), Qt::FindDirectChildrenOnly);
    }

    // Gives an empty string when the dialog or its label named "label" is missing, so a text
    // comparison fails instead of dereferencing null.
    QString lostConnectionText() const
    {
        const QWidget* dialog = lostConnectionDialog();
        const QLabel* label = dialog ? dialog->findChild<QLabel*>(QStringLiteral("label")) : nullptr;
        return label ? label->text() : QString();
    }

    // Connected and accepted as a program accepted before, which needs no
    // database: the window is enabled and the dialog gone.
    void acceptAgain()
    {
        // Setting the flag before the data makes the window take the path for a program accepted
        // before. That is why the host "h", user "u" and password "p" in the block are never used
        // for a database.
        KR_Static::var_ConnectionAccepted = true;
        // Mirrors what the socket reports: first the connected state, then the connection data
        // under command 2, the same command the other tests use for that block.
        var_Window->slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        var_Window->slot_SocketData(2, "Pat Person|h|3306|u|p|KR_FakeA,a|0", 4);
    }

    // Truncating means each test's text fully replaces any registry left by an earlier test. A
    // failed open is recorded as a test failure and leaves the file unwritten.
    void writeRegistry(const QString& pText)
    {
        QFile file(var_Dir.filePath(QStringLiteral("Korvane_Registry.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pText.toUtf8());
    }

    // Routes every KR_MessageBox call to this lambda, so no real dialog blocks the test.
    // refusalBoxIsReadable clears the handler to get a real box and then calls this again.
    void installBoxHandler()
    {
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind pKind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            // The word is picked by the Kind value, which is why the strings expected in the tests
            // begin with these four words.
            static const char* const kinds[] = {"information", "warning", "critical", "question"};
            var_Boxes << QStringLiteral("%1|%2|%3").arg(QLatin1String(kinds[pKind]), pTitle, pText);
            // Only questions get a choice from var_AnswerYes; every other kind answers Ok.
            if (pKind == KR_MessageBox::QUESTION)
                return var_AnswerYes ? QMessageBox::Yes : QMessageBox::No;
            return QMessageBox::Ok;
        });
    }

private slots:
    // Runs once before all tests. The registry variable is set before any window exists, so every
    // registry read in this process goes to the temporary file. The version 1.2.3 set here shows
    // up in window titles and as the version handed to the updater.
    void initTestCase()
    {
        QVERIFY(var_Dir.isValid());
        qputenv("KORVANE_REGISTRY", var_Dir.filePath(QStringLiteral("Korvane_Registry.ini")).toUtf8());
        KR_Static::var_AppType = KR_Static_NS::GUI_CLIENT;
        KR_Static::var_Path_Modules = QStringLiteral(KR_FAKE_MODULES);
        KR_Static::var_AppVersion = func_VersionFromString(QStringLiteral("1.2.3"));
        installBoxHandler();
        // From here on, log output from the window and the modules is collected in var_Log.
        qInstallMessageHandler(captureLog);
    }

    void init()
    {
        // The name carries a %4 placeholder. Tests expect "inst [--user--] (v1.2.3)" before a
        // log-in, so the placeholder and one space are dropped. After an accepted connection they
        // expect the personal name from the connection data in that place. It is set again for
        // each test so that a title change by one test does not carry over.
        QCoreApplication::setApplicationName(QStringLiteral("inst [--user--] %4 (v1.2.3)"));
        // Static state and application properties survive the window's destruction, so each test
        // starts with no acceptance, no events and no mode for either test module.
        KR_Static::var_ConnectionAccepted = false;
        qApp->setProperty("kr_fake_events", QStringList());
        // A null variant clears a mode such as "later", "keep", "fail" or "init" that an earlier
        // test gave KR_FakeA.
        qApp->setProperty("kr_fake_KR_FakeA", QVariant());
        qApp->setProperty("kr_fake_KR_FakeB", QVariant());
        var_Boxes.clear();
        var_Log.clear();
        var_AnswerYes = false;
        // Instance "inst" and user "user" are the names that appear in the expected titles and in
        // the version check's instance lookup.
        var_Window = std::make_unique<MainWindow>(QStringLiteral("inst"), QStringLiteral("user"));
        // Shown so that visibility, activation and the lost-connection dialog's own visibility can
        // be checked.
        var_Window->show();
    }

    // The window goes first so that its modules and connections are released before KR_Static
    // removes the SQL connections. The flush of deferred deletes then finishes objects scheduled
    // with deleteLater, such as dialogs, before the next test looks for them.
    void cleanup()
    {
        var_Window.reset();
        KR_Static::func_RemoveSqlConnections();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void form()
    {
        MainWindow& window = *var_Window;
        QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
        // Before the log-in the title has no open placeholder; the window has
        // the program's icon.
        QCOMPARE(window.windowTitle(), QStringLiteral("inst [--user--] (v1.2.3)"));
        // The icon is compared pixel by pixel with the resource image. Both sides are converted to
        // the same premultiplied format, so a difference in storage format does not fail the
        // comparison.
        const QImage drawing(QStringLiteral(":/Icons/Korvane/Korvane_32x32.png"));
        QVERIFY(!drawing.isNull());
        // The icon offers exactly these four sizes and no others.
        QCOMPARE(window.windowIcon().availableSizes(), QList<QSize>({QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)}));
        QCOMPARE(window.windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 drawing.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(window.windowModality(), Qt::ApplicationModal);
        QCOMPARE(window.contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(window.palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
        // The disabled base colour matters because the window is disabled under the
        // lost-connection dialog for much of its life.
        QCOMPARE(window.palette().color(QPalette::Disabled, QPalette::Base), QColor(239, 240, 241));
        const QList<QAction*> menus = window.var_MenuBar->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus.at(0)->text(), QStringLiteral("Program"));
        QCOMPARE(menus.at(1)->menu()->objectName(), QStringLiteral("var_Menu_Help"));
        QStringList help;
        // Separators are written as "-", so the expected list fixes both the entries and where the
        // separator sits.
        for (QAction* action : window.var_Menu_Help->actions())
            help << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(help, QStringList({QStringLiteral("Documentation..."), QStringLiteral("Check Updates"), QStringLiteral("-"),
                                    QStringLiteral("About Qt...")}));
        QVERIFY(!window.var_Action_Exit->icon().isNull());
        QVERIFY(!window.var_Action_Check_Updates->icon().isNull());
        QVERIFY(!window.var_StatusBar->isSizeGripEnabled());
        QCOMPARE(window.var_ProgressBar->minimumWidth(), 150);
        QCOMPARE(window.var_ProgressBar->maximumHeight(), 20);
        // Keep-awake is not offered here: the status shows it off.
        auto* keepAwake = window.var_Status->findChild<QLabel*>(QStringLiteral("var_Icon_DontSleep"));
        // Comparing images rather than pixmaps compares content, not the pixmap's identity.
        QCOMPARE(keepAwake->pixmap().toImage(), QPixmap(QStringLiteral(":/Icons/Run/Off_22x22.png")).toImage());
    }

    void progressBar()
    {
        MainWindow& window = *var_Window;
        // A status line is readable whole in the bar's wide place until the
        // next progress, not cut in the status bar's narrow message room.
        auto* line = window.statusBar()->findChild<QLabel*>(QStringLiteral("var_StatusLine"));
        QVERIFY(line);
        const QString text = QStringLiteral("Save DBase: 4 part(s), 1 stock part(s) and 3 slab(s) written to the database");
        // After showMessage the status bar's own message is empty and the label holds the text, so
        // the message was moved from the status bar into the label.
        window.statusBar()->showMessage(text);
        QVERIFY(window.statusBar()->currentMessage().isEmpty());
        QCOMPARE(line->text(), text);
        QVERIFY(!line->isHidden());
        QVERIFY(window.var_ProgressBar->isHidden());
        // Starting a progress hides the label and shows the bar with range 0 to 10.
        window.slot_ProgressBar_Start(QString(), 10);
        QVERIFY(line->isHidden());
        QVERIFY(!window.var_ProgressBar->isHidden());
        QCOMPARE(window.var_ProgressBar->value(), 0);
        QCOMPARE(window.var_ProgressBar->maximum(), 10);
        // Set to 4, then add 3, gives 7.
        window.slot_ProgressBar_SetValue(QString(), 4);
        window.slot_ProgressBar_AddValue(QString(), 3);
        QCOMPARE(window.var_ProgressBar->value(), 7);
        // Adding 30 to 7 gives 37, which is clamped to the maximum 10; setting 99 is clamped the
        // same way.
        window.slot_ProgressBar_AddValue(QString(), 30);
        QCOMPARE(window.var_ProgressBar->value(), 10);
        window.slot_ProgressBar_SetValue(QString(), 99);
        QCOMPARE(window.var_ProgressBar->value(), 10);
        window.slot_ProgressBar_Stop(QString());
        QCOMPARE(window.var_ProgressBar->maximum(), 100);
        // After stop the maximum is back to 100 and the value is minimum minus one, the value
        // QProgressBar reports after a reset.
        QCOMPARE(window.var_ProgressBar->value(), window.var_ProgressBar->minimum() - 1);
    }

    // Create CSV's message names the session's whole path. On a laptop's
    // screen and on an office one the window keeps the width it has: the
    // status line shows what fits of the message, the path's leading folders
    // cut first, so that what was done, the session folder's own name and
    // the counts stay; it keeps the whole of it in its tooltip; a later short
    // message shows whole.
    void longMessageKeepsTheWindow_data()
    {
        // Each row resizes the window to a full screen of that size, so the label's room differs
        // between rows.
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void longMessageKeepsTheWindow()
    {
        QFETCH(QSize, screen);
        MainWindow& window = *var_Window;
        window.resize(screen);
        // A resize can take effect later on some window systems, so the size is awaited.
        QTRY_COMPARE_WITH_TIMEOUT(window.size(), screen, 30000);
        auto* line = window.statusBar()->findChild<QLabel*>(QStringLiteral("var_StatusLine"));
        QVERIFY(line);
        QString session = QStringLiteral("/home/office/Korvane/Nesting");
        // The path grows until its pixel width is at least twice the screen width, so the message
        // cannot fit on either screen. Each added folder embeds the current length, which keeps
        // folder names distinct. The base path has 28 characters, so the first added folder is
        // "2024-03-05_Session_28_Quartz_Worktops".
        while (line->fontMetrics().horizontalAdvance(session) < 2 * screen.width())
            session += QStringLiteral("/2024-03-05_Session_%1_Quartz_Worktops").arg(session.size());
        const QString message =
            QStringLiteral("Create CSV: %1/NestingImport_20240305.csv written with 5 drawing(s) and 6 CSV file(s)").arg(session);

        window.statusBar()->showMessage(message);
        // problem gives an empty string once the label meets all its conditions for this screen
        // width. Waiting for that lets the layout settle first.
        QTRY_COMPARE_WITH_TIMEOUT(KR_StatusLineCheck::problem(window, screen.width(), line, message), QString(), 30000);
        const QString shown = KR_StatusLineCheck::shownText(line);
        // The last folder with a slash on each side, so the check needs the session folder's own
        // whole name in the shown text.
        const QString folder = QLatin1Char('/') + QFileInfo(session).fileName() + QLatin1Char('/');
        // shown != message proves the text was cut, while the start and end checks prove the
        // cutting happened inside the path.
        QVERIFY2(shown.startsWith(QStringLiteral("Create CSV: ")) && shown.contains(folder)
                     && shown.endsWith(QStringLiteral(" written with 5 drawing(s) and 6 CSV file(s)")) && shown != message,
                 qPrintable(shown));
        // The label's own text keeps the whole message; only the displayed text is shortened.
        QCOMPARE(line->text(), message);

        const QString saved = QStringLiteral("Save DBase: 4 part(s), 1 stock part(s) and 3 slab(s) written to the database");
        window.statusBar()->showMessage(saved);
        QTRY_COMPARE_WITH_TIMEOUT(KR_StatusLineCheck::problem(window, screen.width(), line, saved), QString(), 30000);
        // A short message after a long one shows unchanged, so no cut from the earlier message
        // lingers.
        QCOMPARE(KR_StatusLineCheck::shownText(line), saved);
    }

    // A code goes to the modules between a lock and an unlock; an empty one goes nowhere.
    void scannerRelay()
    {
        MainWindow& window = *var_Window;
        QStringList seen;
        // The lambdas capture the local list by reference. Both connections have this as context
        // and the window is destroyed in cleanup, so neither outlives the test.
        connect(&window, &MainWindow::signal_SerialPort_Locked, this, [&](bool pLocked) { seen << (pLocked ? "lock" : "unlock"); });
        connect(&window, &MainWindow::signal_BarCodeScannerData, this, [&](QByteArray& pData) { seen << QString::fromUtf8(pData); });
        // Empty data emits nothing, not even the lock and unlock pair.
        window.slot_ReceivedScannerData(QByteArray());
        QVERIFY(seen.isEmpty());
        window.slot_ReceivedScannerData("PART-42");
        // The code arrives between the lock and the unlock, in that order, with exactly one of
        // each.
        QCOMPARE(seen, QStringList({QStringLiteral("lock"), QStringLiteral("PART-42"), QStringLiteral("unlock")}));
    }

    void documentationTwice()
    {
        // Each trigger creates another help dialog as a child of the window, instead of reusing
        // the first one, as the count of 2 shows.
        var_Window->var_Action_HelpContents->trigger();
        var_Window->var_Action_HelpContents->trigger();
        QCOMPARE(var_Window->findChildren<KR_HelpDialog*>().size(), 2);
    }

    // F1 opens the help; About Qt has no key of its own.
    void helpKey()
    {
        MainWindow& window = *var_Window;
        QVERIFY(window.var_Action_About_Qt->shortcut().isEmpty());
        // The window is disabled under the lost-connection dialog until it is accepted, and a
        // disabled window takes no key input.
        acceptAgain();
        window.activateWindow();
        // keyClick goes to the active window, so the test waits until this one is active.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_F1);
        // The dialog may appear only after the event is handled, so its count is awaited.
        QTRY_COMPARE_WITH_TIMEOUT(window.findChildren<KR_HelpDialog*>().size(), 1, 30000);
    }

    // The collection the build makes from our pages opens and shows them.
    void documentationShowsTheShippedHelp()
    {
        // The help dialog reads its collection below var_Path_App, which is set from KR_BIN_DIR so
        // it points at the built documentation folder.
        KR_Static::var_Path_App = qEnvironmentVariable("KR_BIN_DIR");
        QVERIFY(QFile::exists(KR_Static::var_Path_App + QStringLiteral("/documentation/Korvane_Help.qhc")));
        var_Window->var_Action_HelpContents->trigger();
        auto* dialog = var_Window->findChild<KR_HelpDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        auto* engine = dialog->findChild<QHelpEngine*>();
        QHelpContentModel* model = engine->contentModel();
        // The content model fills in the background, so both the top level and the entries under
        // it are awaited.
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() > 0, 30000);
        const QModelIndex top = model->index(0, 0);
        QCOMPARE(top.data().toString(), QStringLiteral("Korvane"));
        QTRY_VERIFY_WITH_TIMEOUT(model->rowCount(top) >= 5, 30000);
        const QModelIndex start = model->index(0, 0, top);
        QCOMPARE(start.data().toString(), QStringLiteral("Starting and logging in"));
        // Emitting activated acts as a click on the first entry, and the browser is expected to
        // load that page.
        emit engine->contentWidget()->activated(start);
        auto* browser = dialog->findChild<KR_HelpBrowser*>();
        QVERIFY(browser->toPlainText().contains(QStringLiteral("KR_Client -i <instance> -u <user>")));
    }

    // Disabled under the dialog from the start; the connection keeps it, the
    // acceptance enables it.
    void lostConnection()
    {
        MainWindow& window = *var_Window;
        // The window starts disabled with the dialog already up, before any socket state arrives.
        QVERIFY(!window.isEnabled());
        QPointer<QWidget> dialog = lostConnectionDialog();
        QVERIFY(dialog && dialog->isVisible() && dialog->isEnabled());
        QVERIFY(qobject_cast<msg_LostConnection*>(dialog));

        // Being connected alone keeps the window disabled and keeps the same dialog.
        window.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        QVERIFY(!window.isEnabled());
        QCOMPARE(lostConnectionDialog(), dialog.data());
        acceptAgain();
        QVERIFY(window.isEnabled());
        // The dialog is removed with a deferred delete, so the QPointer becomes null only once
        // events run.
        QTRY_VERIFY(dialog.isNull());
        // Another connected state after the acceptance neither disables the window nor brings the
        // dialog back.
        window.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        QVERIFY(window.isEnabled());

        window.slot_SocketStateChanged(QAbstractSocket::UnconnectedState, 3);
        QVERIFY(!window.isEnabled());
        // A loss after acceptance disables the window and leaves exactly one dialog, which is
        // enabled so it can be used.
        QCOMPARE(window.findChildren<msg_LostConnection*>().size(), 1);
        QVERIFY(lostConnectionDialog()->isEnabled());
    }

    void lostConnectionIgnoresReturn_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
    }

    // The dialog has the keyboard when it comes up: a Return meant for
    // something else leaves the program running, and the acceptance still
    // closes the dialog.
    void lostConnectionIgnoresReturn()
    {
        QFETCH(int, key);
        MainWindow& window = *var_Window;
        QPointer<QWidget> dialog = lostConnectionDialog();
        QVERIFY(dialog);
        QSignalSpy closed(&window, &MainWindow::signal_ClientIsClosed);
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The key goes to the dialog's window handle, the way a key from the window system
        // arrives.
        QTest::keyClick(dialog->windowHandle(), Qt::Key(key));
        // Processed events let any close the key may have queued run before the checks.
        QCoreApplication::processEvents();
        // 0 is the close state before any exit has started, as in the other tests before an exit
        // is asked for.
        QCOMPARE(window.var_CloseState, 0);
        QCOMPARE(closed.size(), 0);
        QVERIFY(window.isVisible());
        QCOMPARE(lostConnectionDialog(), dialog.data());
        QVERIFY(dialog->isVisible());

        acceptAgain();
        QVERIFY(window.isEnabled());
        // As in lostConnection, the acceptance deletes the dialog later, hence the wait.
        QTRY_VERIFY(dialog.isNull());
    }

    void reconnectionWaitsUnderTheDialog_data()
    {
        QTest::addColumn<bool>("acceptedBefore");
        QTest::newRow("accepted before") << true;
        QTest::newRow("first start") << false;
    }

    // Connected but not yet accepted, whether accepted before or started
    // while the server could not accept it (its database out): one dialog
    // stays up, saying so, through connections the server closes before
    // their acceptance, says that there is no connection only when a try
    // finds no server, and goes at the acceptance; the window is enabled
    // then (at the first, once the modules are loaded).
    void reconnectionWaitsUnderTheDialog()
    {
        QFETCH(bool, acceptedBefore);
        // The first-start row loads modules from real connection data, so it needs the test
        // database.
        if (!acceptedBefore)
            KR_REQUIRE_DB();
        MainWindow& window = *var_Window;
        // This flag chooses between the two acceptance paths tested by the rows.
        KR_Static::var_ConnectionAccepted = acceptedBefore;
        const QString lost = QStringLiteral("No connection with the server");
        const QString waiting = QStringLiteral("The server was reached: waiting for it to accept this program");
        QPointer<QWidget> dialog = lostConnectionDialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(lostConnectionText(), lost);
        // Two rounds of connect and close show that the waiting text and the disabled window hold
        // across repeated retries, not only the first one.
        for (int attempt = 0; attempt < 2; ++attempt) {
            window.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
            QCOMPARE(lostConnectionDialog(), dialog.data());
            QVERIFY(dialog->isVisible());
            QCOMPARE(lostConnectionText(), waiting);
            QVERIFY(!window.isEnabled());
            // The server closes it before accepting the program: it is
            // there, and the socket tries it again at once.
            window.slot_SocketStateChanged(QAbstractSocket::UnconnectedState, 3);
            QCOMPARE(lostConnectionDialog(), dialog.data());
            QVERIFY(dialog->isVisible());
            QCOMPARE(lostConnectionText(), waiting);
            QVERIFY(!window.isEnabled());
        }
        // A try that finds no server puts back the "no connection" text on the same dialog.
        window.slot_ServerUnreachable();
        QCOMPARE(lostConnectionDialog(), dialog.data());
        QCOMPARE(lostConnectionText(), lost);
        // Deferred deletes are flushed before counting, so a dialog replaced by a new one would be
        // gone by now. The count of 1 then shows the same dialog was kept.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(window.findChildren<msg_LostConnection*>().size(), 1);

        window.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        QCOMPARE(lostConnectionDialog(), dialog.data());
        // The accepted-before row sends the dummy block like acceptAgain. The first start sends
        // real data so that KR_FakeA is loaded.
        window.slot_SocketData(2, acceptedBefore ? QByteArray("Pat Person|h|3306|u|p|KR_FakeA,a|0")
                                                 : connectionData(QStringLiteral("KR_FakeA,a")),
                               4);
        // The dialog leaves the window's children at once, while its deletion, checked below,
        // comes later.
        QVERIFY(!lostConnectionDialog());
        // At the first start the window enables only once the modules are loaded, so this is
        // awaited.
        QTRY_VERIFY(window.isEnabled());
        QTRY_VERIFY(dialog.isNull());
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(var_Boxes.join(QLatin1Char('\n'))));
        if (!acceptedBefore) {
            // The personal name from the data now fills the title's placeholder.
            QCOMPARE(window.windowTitle(), QStringLiteral("inst [--user--] Pat Person (v1.2.3)"));
            QVERIFY(events().contains(QStringLiteral("KR_FakeA:loaded")));
        }
    }

    void refusedThenClosed_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("text");
        const QString lost = QStringLiteral("No connection with the server");
        // The two refusal rows expect the "no connection" text after the close. The server message
        // row expects the waiting text, because that message refuses nothing and the socket tries
        // again.
        QTest::newRow("identity failed") << 1 << lost;
        QTest::newRow("version failed") << 12 << lost;
        QTest::newRow("critical message") << 13
                                          << QStringLiteral("The server was reached: waiting for it to accept this program");
    }

    // A connection the server closes after refusing the program is not tried
    // again: the dialog that stays does not say that the program waits. A
    // server message alone refuses nothing.
    void refusedThenClosed()
    {
        QFETCH(int, command);
        QFETCH(QString, text);
        MainWindow& window = *var_Window;
        window.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        // Each of these commands shows one box, recorded by the handler.
        window.slot_SocketData(command, "Identification fail. (Not accepted user, no modules or not accepted IP)", 4);
        QCOMPARE(var_Boxes.size(), 1);
        // The close comes after the refusal, as a server that refused the program would close it.
        window.slot_SocketStateChanged(QAbstractSocket::UnconnectedState, 3);
        QVERIFY(!window.isEnabled());
        QVERIFY(lostConnectionDialog() && lostConnectionDialog()->isVisible());
        QCOMPARE(lostConnectionText(), text);
    }

    void lostConnectionClosedFromOutside_data()
    {
        QTest::addColumn<bool>("byWindowSystem");
        QTest::newRow("by the window system") << true;
        QTest::newRow("gone") << false;
    }

    // Closed by the window system (its title bar, Alt+F4) before the
    // connection returns and while the program waits for its acceptance, the
    // dialog stays; the acceptance closes it and enables the window, and
    // enables it all the same when the dialog is gone.
    void lostConnectionClosedFromOutside()
    {
        QFETCH(bool, byWindowSystem);
        MainWindow& window = *var_Window;
        KR_Static::var_ConnectionAccepted = true;
        QPointer<QWidget> dialog = lostConnectionDialog();
        QVERIFY(dialog && dialog->isVisible());
        // Each call closes the dialog in one of the two ways the rows describe, then runs deferred
        // deletes and other pending events. That way, a dialog that scheduled its own removal
        // would be gone before the checks.
        const auto closeFromOutside = [&]() {
            if (byWindowSystem) {
                // As the window system's close arrives: at the dialog's window.
                QCloseEvent close;
                // The close event goes to the dialog's QWindow, as the window system's close does.
                QCoreApplication::sendEvent(dialog->windowHandle(), &close);
            } else {
                // Deleting it through the QPointer nulls the pointer. lostConnectionDialog then
                // also returns null, so the comparison below still holds.
                delete dialog;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        };

        closeFromOutside();
        QCOMPARE(lostConnectionDialog(), dialog.data());
        // The dialog is expected to survive only the window system's close; in the other row it is
        // simply gone.
        QCOMPARE(dialog && dialog->isVisible(), byWindowSystem);
        window.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        if (byWindowSystem) {
            // A second close while waiting for the acceptance also leaves the dialog, and the
            // dialog shows the waiting text.
            closeFromOutside();
            QCOMPARE(lostConnectionDialog(), dialog.data());
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(lostConnectionText(), QStringLiteral("The server was reached: waiting for it to accept this program"));
        }
        QVERIFY(!window.isEnabled());

        // The acceptance enables the window whether or not a dialog is left to close.
        window.slot_SocketData(2, "Pat Person|h|3306|u|p|KR_FakeA,a|0", 4);
        QVERIFY(window.isEnabled());
        QVERIFY(!lostConnectionDialog());
        QTRY_VERIFY(dialog.isNull());
    }

    void replacedByASecondLogin_data()
    {
        QTest::addColumn<QByteArray>("told");
        // Both wordings must be recognised and give the same message.
        QTest::newRow("this server's text") << QByteArray("The user user logged in again from this address, so this program was disconnected.");
        QTest::newRow("an older server's text") << QByteArray("Identification fail. (The user user logged in again from the same address)");
    }

    // The server refuses a connection it has accepted only when the same
    // user logged in again from this address: the program says so, not that
    // its log-in failed, and so does the dialog that stays.
    void replacedByASecondLogin()
    {
        QFETCH(QByteArray, told);
        MainWindow& window = *var_Window;
        KR_Static::var_ConnectionAccepted = true;
        window.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        // The connection is accepted first, so the later refusal comes on an accepted connection.
        window.slot_SocketData(2, "Pat Person|h|3306|u|p|KR_FakeA,a|0", 4);
        QVERIFY(window.isEnabled());

        const QString why = QStringLiteral("The user user logged in again from this address, so this program was disconnected.");
        // Command 1 is the log-in refusal of applicationCommands. Here it yields a warning titled
        // "Disconnected" with this program's own sentence, not the critical "Log-in Refused" box.
        window.slot_SocketData(1, told, 4);
        QCOMPARE(var_Boxes, QStringList({QStringLiteral("warning|Disconnected|") + why}));
        // The server closes the connection; the program stays away.
        window.slot_SocketStateChanged(QAbstractSocket::UnconnectedState, 3);
        QVERIFY(!window.isEnabled());
        QVERIFY(lostConnectionDialog() && lostConnectionDialog()->isVisible());
        // The dialog that comes up after the close shows the same reason.
        QCOMPARE(lostConnectionText(), why);
        // The close adds no second box.
        QCOMPARE(var_Boxes.size(), 1);
    }

    void applicationCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("boxes");
        // The leading '|' lets each row build the full "kind|title|text" string by appending it to
        // the kind and title.
        const QString text = QStringLiteral("|Wrong version: 2.0.0 wanted");
        QTest::newRow("identity failed") << 1 << QStringList{QStringLiteral("critical|Log-in Refused") + text};
        QTest::newRow("version failed") << 12 << QStringList{QStringLiteral("critical|Version Refused") + text};
        QTest::newRow("critical message") << 13 << QStringList{QStringLiteral("critical|Server Message") + text};
        // Rows 5 and 7 give no box at all.
        QTest::newRow("relay is ignored") << 5 << QStringList();
        QTest::newRow("PLC commands are ignored") << 7 << QStringList();
    }

    void applicationCommands()
    {
        QFETCH(int, command);
        QFETCH(QStringList, boxes);
        // No connected state comes first: these commands are handled the same without one.
        var_Window->slot_SocketData(command, "Wrong version: 2.0.0 wanted", 4);
        QCOMPARE(var_Boxes, boxes);
    }

    void refusalBoxIsReadable_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("title");
        QTest::newRow("identity failed") << 1 << QStringLiteral("Log-in Refused");
        QTest::newRow("version failed") << 12 << QStringLiteral("Version Refused");
        QTest::newRow("critical message") << 13 << QStringLiteral("Server Message");
    }

    // The real box, as the server refuses the first connection and then
    // closes it: the window is disabled under the lost-connection dialog
    // while the box is open, and the box stays shown, enabled, above the
    // other windows, and a click on its OK button closes it.
    void refusalBoxIsReadable()
    {
        QFETCH(int, command);
        QFETCH(QString, title);
        // Connected first, so the refusal comes on the program's first connection, with the window
        // disabled under the dialog.
        var_Window->slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        QVERIFY(!var_Window->isEnabled());
        QVERIFY(lostConnectionDialog() && lostConnectionDialog()->isVisible());
        // An empty handler makes KR_MessageBox show a real QMessageBox, which the rest of this
        // test inspects.
        KR_MessageBox::func_SetHandler({});
        struct Seen
        {
            bool found = false, visible = false, enabled = false, onTop = false, ownWindow = false, okEnabled = false,
                 dialogUp = false, clicked = false;
            QString title, text;
        } seen;
        int tries = 0;
        // The box is modal, so slot_SocketData below does not return until the box is closed. This
        // callback runs from timers inside the box's own event loop. It polls every 10 ms for up
        // to 500 tries, about 5 seconds, until a visible box appears, and then does the checks and
        // the click while the box is still up.
        std::function<void()> inspect = [&]() {
            QMessageBox* box = nullptr;
            // The last visible QMessageBox among the top-level widgets is taken as the box.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* candidate = qobject_cast<QMessageBox*>(widget); candidate && candidate->isVisible())
                    box = candidate;
            }
            if (!box) {
                if (++tries < 500)
                    QTimer::singleShot(10, this, inspect);
                return;
            }
            // The server closes the connection.
            var_Window->slot_SocketStateChanged(QAbstractSocket::UnconnectedState, 3);
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            // The brace list fills the struct's fields in declaration order, with clicked set to
            // false here and filled in after the click.
            seen = {true, box->isVisible(), box->isEnabled(),
                    bool(box->windowFlags() & Qt::WindowStaysOnTopHint), box->parentWidget() == nullptr,
                    ok && ok->isEnabled(), lostConnectionDialog() && lostConnectionDialog()->isVisible(), false,
                    box->windowTitle(), box->text()};
            // Clicked as a user clicks, through the box's window, which a
            // modal window over it would block.
            if (ok)
                QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, ok->mapTo(box, ok->rect().center()));
            // A box hidden by the click counts as closed by it.
            seen.clicked = !box->isVisible();
            // A click that did not close it: the test does, and fails.
            if (box->isVisible())
                box->done(0);
        };
        QTimer::singleShot(0, this, inspect);
        var_Window->slot_SocketData(command, "Identification fail. (Not accepted user, no modules or not accepted IP)", 4);
        // The handler is restored right after the call, before any check can end the test early,
        // so later tests get recorded boxes again.
        installBoxHandler();
        QVERIFY(!var_Window->isEnabled());
        QVERIFY(lostConnectionDialog() && lostConnectionDialog()->isVisible());
        QVERIFY(seen.found);
        QVERIFY(seen.visible);
        QVERIFY(seen.enabled);
        QVERIFY(seen.okEnabled);
        QVERIFY(seen.onTop);
        QVERIFY(seen.ownWindow);
        QVERIFY(seen.dialogUp);
        QVERIFY(seen.clicked);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.text, QStringLiteral("Identification fail. (Not accepted user, no modules or not accepted IP)"));
    }

    // Fewer than seven fields: the warning, then the exit question (No).
    void shortConnectionData()
    {
        var_Window->slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        // Six fields instead of seven.
        var_Window->slot_SocketData(2, "Pat|127.0.0.1|3306|u|p|TovikQuenlow", 4);
        QCOMPARE(var_Boxes, QStringList({QStringLiteral("warning|Load Data|Data block structure fail."),
                                         QStringLiteral("question|inst [--user--] (v1.2.3)|Do you want to exit?")}));
        QVERIFY(!var_Window->isEnabled());
        // The acceptance flag stays false and the window stays disabled. With the question
        // answered No, no shutdown starts either.
        QVERIFY(!KR_Static::var_ConnectionAccepted);
        QCOMPARE(var_Window->var_CloseState, 0);
    }

    void databaseRefusal()
    {
        KR_REQUIRE_DB();
        var_Window->slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        // The wrong password makes the database log-in fail while the server's acceptance stands.
        var_Window->slot_SocketData(2, connectionData(QStringLiteral("KR_FakeA,a"), QStringLiteral("wrong password")), 4);
        // Two boxes: first the database's access-denied warning, then one more.
        QCOMPARE(var_Boxes.size(), 2);
        QVERIFY2(var_Boxes.first().startsWith(QStringLiteral("warning|Default MySQL connection|Access denied")),
                 qPrintable(var_Boxes.first()));
        // The flag is set and the title already has the name from the data. No module event shows
        // that no module was loaded.
        QVERIFY(KR_Static::var_ConnectionAccepted);
        QCOMPARE(var_Window->windowTitle(), QStringLiteral("inst [--user--] Pat Person (v1.2.3)"));
        QVERIFY(events().isEmpty());
    }

    // Each module loads only after the one before has reported; a module
    // command meanwhile reaches the loaded ones only.
    void modulesLoadOneAfterAnother()
    {
        KR_REQUIRE_DB();
        // With KR_FakeA's mode "later", A has not yet reported its load when command 1100 arrives,
        // as the events at that point show.
        qApp->setProperty("kr_fake_KR_FakeA", QStringLiteral("later"));
        MainWindow& window = *var_Window;
        window.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        // Two modules in the chain, separated by '%'.
        window.slot_SocketData(2, connectionData(QStringLiteral("KR_FakeA,dbA%KR_FakeB,first,dbB")), 4);
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(var_Boxes.join(QLatin1Char('\n'))));
        QCOMPARE(window.windowTitle(), QStringLiteral("inst [--user--] Pat Person (v1.2.3)"));
        QCOMPARE(KR_Static::var_UserPersonalName, QStringLiteral("Pat Person"));
        QVERIFY(!window.isEnabled());
        // Both named SQL connections exist once the data is taken.
        QVERIFY(QSqlDatabase::contains(QStringLiteral("MySQL_Default")));
        QVERIFY(QSqlDatabase::contains(QStringLiteral("MySQL_Settings")));

        // This command reaches KR_FakeA only, since KR_FakeB has not been created yet.
        window.slot_SocketData(1100, "x", 4);
        QCOMPARE(events(), QStringList({QStringLiteral("KR_FakeA:created 2 dbA"), QStringLiteral("KR_FakeA:initialize MainWindow"),
                                        QStringLiteral("KR_FakeA:command 1100 x -1")}));

        // The window enables once the whole chain is loaded. B's creation comes after A's load
        // report in the events, and the log lines come in the same order.
        QTRY_VERIFY(window.isEnabled());
        QVERIFY(inOrder(events(), {QStringLiteral("KR_FakeA:loaded"), QStringLiteral("KR_FakeB:created 2 dbB"),
                                   QStringLiteral("KR_FakeB:loaded")}));
        QVERIFY(inOrder(var_Log, {QStringLiteral("    Info: <=> Module 'KR_FakeA' has been loaded."),
                                  QStringLiteral("    Info: <=> Module 'KR_FakeB' has been loaded.")}));

        // Accepted again after a reconnection: only the data reloads. Until
        // that acceptance the server drops the modules' commands: the window
        // stays disabled and the modules hear of the connection only then.
        qApp->setProperty("kr_fake_events", QStringList());
        window.slot_SocketStateChanged(QAbstractSocket::UnconnectedState, 3);
        window.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        QVERIFY(!window.isEnabled());
        QVERIFY(lostConnectionDialog() && lostConnectionDialog()->isVisible());
        // The loss and the new connection give one "reconnecting false" per module, A before B,
        // and nothing more until the acceptance.
        QCOMPARE(events(), QStringList({QStringLiteral("KR_FakeA:reconnecting false"), QStringLiteral("KR_FakeB:reconnecting false")}));
        // The second acceptance names a different module and person. The unchanged title and the
        // count of two modules show that only the data reloads.
        window.slot_SocketData(2, connectionData(QStringLiteral("KR_FakeC,c")).replace("Pat Person", "Other"), 4);
        QVERIFY(!lostConnectionDialog());
        // Each module first hears "reconnecting true", then both reload, A before B at each step.
        QCOMPARE(events(), QStringList({QStringLiteral("KR_FakeA:reconnecting false"), QStringLiteral("KR_FakeB:reconnecting false"),
                                        QStringLiteral("KR_FakeA:reconnecting true"), QStringLiteral("KR_FakeB:reconnecting true"),
                                        QStringLiteral("KR_FakeA:reload"), QStringLiteral("KR_FakeB:reload")}));
        QCOMPARE(window.windowTitle(), QStringLiteral("inst [--user--] Pat Person (v1.2.3)"));
        QCOMPARE(window.var_ModulesList.size(), 2);
        QVERIFY(window.isEnabled());
    }

    // What the socket tells of a file arriving reaches the modules, as the
    // file does, and shows the server answers again.
    void fileProgressReachesModules()
    {
        KR_REQUIRE_DB();
        MainWindow& window = *var_Window;
        window.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        window.slot_SocketData(2, connectionData(QStringLiteral("KR_FakeA,dbA")), 4);
        QTRY_VERIFY(window.isEnabled());

        // A local listening socket that the window connects to and that the test drives by hand.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QSettings settings(var_Dir.filePath(QStringLiteral("KR_Client_Settings.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("KR_SERVER/IP"), QStringLiteral("127.0.0.1"));
        settings.setValue(QStringLiteral("KR_SERVER/Port"), server.serverPort());
        // The window's connect reads the IP and port from the settings registered under "Default".
        KR_Static::var_Settings.insert(QStringLiteral("Default"), &settings);
        // The guard is declared after the settings object, so it runs first at scope end and
        // removes the pointer before the object is destroyed.
        const auto forget = qScopeGuard([]() { KR_Static::var_Settings.remove(QStringLiteral("Default")); });
        QVERIFY(window.func_ConnectToServer());
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 10000);
        // The accepted peer is owned here and deleted at the end of the test.
        std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
        const auto* message = window.var_TcpSocketStatus->findChild<QLabel*>(QStringLiteral("var_Message"));
        QVERIFY(message);
        QTRY_COMPARE_WITH_TIMEOUT(message->text(), QStringLiteral("Connected"), 10000);
        // A module's signal switches the status text to "Not answering".
        emit window.var_ModulesList.first().module->signal_ServerNotAnswering();
        QCOMPARE(message->text(), QStringLiteral("Not answering"));
        qApp->setProperty("kr_fake_events", QStringList());

        // The file's bytes follow the program's request for them.
        peer->write("#9#big.pdf|10;");
        QByteArray request;
        QTRY_VERIFY_WITH_TIMEOUT((request += peer->readAll()).contains("#10#big.pdf|10;"), 10000);
        // After the first 5 bytes the module's first progress event is expected to read 0/10.
        // Arriving data also turns the status back to "Connected".
        peer->write("01234");
        QTRY_VERIFY_WITH_TIMEOUT(!events().isEmpty(), 10000);
        QCOMPARE(events().first(), QStringLiteral("KR_FakeA:progress big.pdf 0/10"));
        QTRY_COMPARE_WITH_TIMEOUT(message->text(), QStringLiteral("Connected"), 10000);
        peer->write("56789");
        // The module sees 10/10 once the remaining 5 bytes arrive.
        QTRY_VERIFY_WITH_TIMEOUT(events().contains(QStringLiteral("KR_FakeA:progress big.pdf 10/10")), 10000);

        // This signal closes the window's socket, which the peer sees as unconnected.
        emit window.signal_CloseTcpSocket();
        QTRY_COMPARE_WITH_TIMEOUT(peer->state(), QAbstractSocket::UnconnectedState, 10000);
    }

    void moduleFailures_data()
    {
        QTest::addColumn<QString>("modules");
        QTest::addColumn<QString>("modeA");
        QTest::addColumn<QString>("box");
        // With no module text, the box names an empty module, ''.
        QTest::newRow("empty module list") << QString() << QString() << QStringLiteral("warning|Loading Module|Module '' Error: ");
        QTest::newRow("missing library") << QStringLiteral("KR_FakeMissing,x") << QString()
                                         << QStringLiteral("warning|Loading Module|Module 'KR_FakeMissing' Error: ");
        QTest::newRow("no entry") << QStringLiteral("KR_FakeNoEntry,x") << QString()
                                  << QStringLiteral("warning|Loading Module|Module 'KR_FakeNoEntry' Error: Cannot resolve symbol \"func_GetLibModule\"");
        QTest::newRow("entry gives no object") << QStringLiteral("KR_FakeA,refuse") << QString()
                                               << QStringLiteral("warning|Loading Module|Module 'KR_FakeA' Error: Initialization of module KR_FakeA - failed.");
        // A name with folders in it is refused as a module name, like a missing library.
        QTest::newRow("path is no plain name") << QStringLiteral("../modules/KR_FakeA,x") << QString()
                                               << QStringLiteral("warning|Loading Module|Module '../modules/KR_FakeA' Error: ");
        // The modeA values "init", "fail" and "data" make KR_FakeA fail at three different stages
        // of its load, each with its own box.
        QTest::newRow("load module fails") << QStringLiteral("KR_FakeA,x") << QStringLiteral("init")
                                           << QStringLiteral("warning|Loading Module|Module 'KR_FakeA' Error: no init");
        QTest::newRow("load reported failed") << QStringLiteral("KR_FakeA,x") << QStringLiteral("fail")
                                              << QStringLiteral("warning|Loading Module|Module 'KR_FakeA' Error: load failed");
        QTest::newRow("load data fails") << QStringLiteral("KR_FakeA,x") << QStringLiteral("data")
                                         << QStringLiteral("warning|Loading Data Failed|no data");
    }

    // The chain stops at the failing module: later ones are not loaded and
    // the window stays disabled.
    void moduleFailures()
    {
        KR_REQUIRE_DB();
        QFETCH(QString, modules);
        QFETCH(QString, modeA);
        QFETCH(QString, box);
        qApp->setProperty("kr_fake_KR_FakeA", modeA);
        var_Window->slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        // KR_FakeB is appended after '%', so it would load only after the failing entry.
        var_Window->slot_SocketData(2, connectionData(modules + QStringLiteral("%KR_FakeB,y")), 4);
        QTRY_COMPARE(var_Boxes.size(), 1);
        QVERIFY2(var_Boxes.first().startsWith(box), qPrintable(var_Boxes.first()));
        // The short wait gives a later module time to show a box, which would raise the count
        // above 1.
        QTest::qWait(50);
        QCOMPARE(var_Boxes.size(), 1);
        QVERIFY(!var_Window->isEnabled());
        // No event from KR_FakeB shows that it was never created.
        for (const QString& event : events())
            QVERIFY2(!event.startsWith(QLatin1String("KR_FakeB:")), qPrintable(event));
        // Module errors also go to the log as Critical. section(…, 2) takes the text after the
        // second '|', for example "Module 'KR_FakeMissing' Error: " from "warning|Loading
        // Module|Module 'KR_FakeMissing' Error: ".
        if (box.contains(QLatin1String("Loading Module")))
            QVERIFY(var_Log.contains(QStringLiteral("Critical: ") + var_Boxes.first().section(QLatin1Char('|'), 2)));
    }

    // Exit, Yes, and a module keeps the window open: nothing closes or unloads;
    // once it agrees, the next Exit closes.
    void moduleKeepsWindowOpen()
    {
        KR_REQUIRE_DB();
        // The "keep" mode makes KR_FakeB refuse the close, and its one event below reports it.
        qApp->setProperty("kr_fake_KR_FakeB", QStringLiteral("keep"));
        MainWindow& window = *var_Window;
        window.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        window.slot_SocketData(2, connectionData(QStringLiteral("KR_FakeA,a%KR_FakeB,b")), 4);
        QTRY_VERIFY_WITH_TIMEOUT(window.isEnabled(), 30000);
        QSignalSpy closed(&window, &MainWindow::signal_ClientIsClosed);
        qApp->setProperty("kr_fake_events", QStringList());
        var_AnswerYes = true;
        // With Yes given, only KR_FakeB's refusal follows. No connection is closed and the close
        // state stays 0.
        window.var_Action_Exit->trigger();
        QCOMPARE(var_Boxes, QStringList({QStringLiteral("question|inst [--user--] Pat Person (v1.2.3)|Do you want to exit?")}));
        QCOMPARE(events(), QStringList({QStringLiteral("KR_FakeB:kept open")}));
        QCOMPARE(window.var_CloseState, 0);
        QVERIFY(window.isEnabled());
        QVERIFY(window.isVisible());
        QVERIFY(!var_Log.contains(QStringLiteral("    Info: Closing connection:")));

        // Clearing B's mode lets the next Exit run the whole shutdown, which ends with state 2 and
        // the closed signal.
        qApp->setProperty("kr_fake_KR_FakeB", QVariant());
        window.var_Action_Exit->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 30000);
        QCOMPARE(window.var_CloseState, 2);
    }

    // Exit, Yes: the last module unloads first, each after the one behind it.
    void shutdownUnloadsLastFirst()
    {
        KR_REQUIRE_DB();
        // The "later" mode delays KR_FakeB, so the shutdown is still running when the second close
        // request below arrives.
        qApp->setProperty("kr_fake_KR_FakeB", QStringLiteral("later"));
        MainWindow& window = *var_Window;
        window.slot_SocketStateChanged(QAbstractSocket::ConnectedState, 3);
        window.slot_SocketData(2, connectionData(QStringLiteral("KR_FakeA,a%KR_FakeB,b")), 4);
        QTRY_VERIFY(window.isEnabled());
        QSignalSpy closed(&window, &MainWindow::signal_ClientIsClosed);
        qApp->setProperty("kr_fake_events", QStringList());
        var_Log.clear();

        var_AnswerYes = true;
        window.var_Action_Exit->trigger();
        QCOMPARE(var_Boxes, QStringList({QStringLiteral("question|inst [--user--] Pat Person (v1.2.3)|Do you want to exit?")}));
        // State 1 while the shutdown runs, with the window disabled.
        QCOMPARE(window.var_CloseState, 1);
        QVERIFY(!window.isEnabled());
        // A second close request while B unloads starts nothing.
        window.close();
        // No second question and the window still visible: the running shutdown ignores the new
        // request.
        QCOMPARE(var_Boxes.size(), 1);
        QVERIFY(window.isVisible());

        QTRY_COMPARE(closed.size(), 1);
        QCOMPARE(events(), QStringList({QStringLiteral("KR_FakeB:unload"), QStringLiteral("KR_FakeA:unload")}));
        // Connections close before modules unload, and each module logs both its start and its end
        // of unloading, B before A.
        QVERIFY2(inOrder(var_Log, {QStringLiteral("    Info: Closing connection:"),
                                   QStringLiteral("    Info: All connections has been closed."),
                                   QStringLiteral("    Info: Unloading Modules:"),
                                   QStringLiteral("    Info: <=> Module 'KR_FakeB' is being unloaded..."),
                                   QStringLiteral("    Info: <=> Module 'KR_FakeB' has been unloaded."),
                                   QStringLiteral("    Info: <=> Module 'KR_FakeA' is being unloaded..."),
                                   QStringLiteral("    Info: <=> Module 'KR_FakeA' has been unloaded."),
                                   QStringLiteral("    Info: All modules has been unloaded.")}),
                 qPrintable(var_Log.join(QLatin1Char('\n'))));
        QCOMPARE(window.var_CloseState, 2);
        QVERIFY(!window.isVisible());
        QVERIFY(window.var_ModulesList.isEmpty());
        // Once closed, the module list is empty and the default SQL connection is gone.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("MySQL_Default")));
    }

    void exitAnsweredNo()
    {
        // The window is accepted and enabled first, so Exit asks its question. With var_AnswerYes
        // false, the answer is No.
        acceptAgain();
        var_Window->var_Action_Exit->trigger();
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Window->var_CloseState, 0);
        QVERIFY(var_Window->isEnabled());
        QVERIFY(var_Window->isVisible());
        QVERIFY(!var_Log.contains(QStringLiteral("    Info: Closing connection:")));
    }

    void versionCheck_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("box");
        // A two-part version, 0.0.0 and a missing "updates" object all give the same "invalid"
        // warning.
        QTest::newRow("two parts") << QByteArray(R"({"updates":{"windows":{"latest-version":"1.2"}}})") << 200
                                   << QStringLiteral("warning|Update Check|Check Failed. Check Version - invalid");
        QTest::newRow("0.0.0") << QByteArray(R"({"updates":{"windows":{"latest-version":"0.0.0"}}})") << 200
                               << QStringLiteral("warning|Update Check|Check Failed. Check Version - invalid");
        QTest::newRow("no updates object") << QByteArray(R"({"other":1})") << 200
                                           << QStringLiteral("warning|Update Check|Check Failed. Check Version - invalid");
        // A body that is not JSON ends the check without any box.
        QTest::newRow("not JSON") << QByteArray("<html>gone</html>") << 200 << QString();
        // An HTTP error gives a warning carrying an error number.
        QTest::newRow("HTTP error") << QByteArray("{}") << 404 << QStringLiteral("warning|Update Check|Check Failed. Error No: 203");
    }

    // The first section listing the instance is used; its description's
    // version is checked before the updater gets the address.
    void versionCheck()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, box);
        KR_TestHttpServer http;
        http.set(QStringLiteral("/b.json"), body, status);
        // Only /b.json is expected to be fetched. So Section_A's quoted, padded list is not taken
        // as listing "inst", while Section_B's listing and its address padded with spaces are
        // used. Section_C is never reached, and Other_D lacks the "Section_" prefix.
        writeRegistry(QStringLiteral("[General]\nVersion=1.2.3\n"
                                     "[Section_A]\nInstances=\" other , inst \"\nVersionCheckURL=%1\n"
                                     "[Section_B]\nInstances=x,inst,inst\nVersionCheckURL= %2 \n"
                                     "[Section_C]\nInstances=inst\nVersionCheckURL=%3\n"
                                     "[Other_D]\nInstances=inst\nVersionCheckURL=%1\n")
                          .arg(http.url(QStringLiteral("/a.json")), http.url(QStringLiteral("/b.json")),
                               http.url(QStringLiteral("/c.json"))));
        var_Window->var_Action_Check_Updates->trigger();
        // Exactly one request, and it is for Section_B's address.
        QTRY_COMPARE_WITH_TIMEOUT(http.requests().size(), 1, 30000);
        QCOMPARE(http.requests().first(), QStringLiteral("/b.json"));
        if (box.isEmpty()) {
            // The check has ended once its network manager is gone.
            QTRY_VERIFY_WITH_TIMEOUT(var_Window->findChildren<QNetworkAccessManager*>().isEmpty(), 30000);
            QVERIFY(var_Boxes.isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(var_Boxes, QStringList({box}), 30000);
        }
        // After any of these outcomes no updater is kept.
        QVERIFY(var_Window->var_Updater.isNull());
    }

    // A valid version goes to the updater, which reports the newer one; after
    // a finished download closing asks no question.
    void versionHandedToUpdater()
    {
        KR_TestHttpServer http;
        http.set(QStringLiteral("/u.json"), QByteArray(R"({"updates":{"windows":{"latest-version":"9.0.1"}}})"));
        const QString url = http.url(QStringLiteral("/u.json"));
        writeRegistry(QStringLiteral("[Section_Main]\nInstances=inst\nVersionCheckURL=%1\n").arg(url));
        // The updater is a single shared instance, the same object the window is expected to hold
        // afterwards.
        KR_Updater* updater = KR_Updater::getInstance();
        QSignalSpy checked(updater, &KR_Updater::checkingFinished);
        var_Window->var_Action_Check_Updates->trigger();
        // Waits for the updater's own check to finish, which is when it reports the newer version.
        QVERIFY(checked.wait(30000));
        QCOMPARE(var_Window->var_Updater.data(), updater);
        // The window hands the updater a module name and the program's version 1.2.3, asks to be
        // told when it finishes, and the updater finds 9.0.1 newer.
        QCOMPARE(updater->getModuleName(url), QStringLiteral("Korvane"));
        QCOMPARE(updater->getModuleVersion(url), QStringLiteral("1.2.3"));
        QVERIFY(updater->getNotifyOnFinish(url));
        QVERIFY(updater->getUpdateAvailable(url));
        QCOMPARE(updater->getLatestVersion(url), QStringLiteral("9.0.1"));
        // The same address is fetched twice: once for the window's own version check and once more
        // after it is handed to the updater.
        QCOMPARE(http.requests(), QStringList({QStringLiteral("/u.json"), QStringLiteral("/u.json")}));
        QCOMPARE(var_Boxes.size(), 1);
        QVERIFY2(var_Boxes.first().startsWith(QStringLiteral("information|Updater|Version 9.0.1 of Korvane")),
                 qPrintable(var_Boxes.first()));

        var_Boxes.clear();
        // A finished download sets the close state to 1 at once.
        emit updater->downloadFinished(url, var_Dir.filePath(QStringLiteral("kit.bin")));
        QCOMPARE(var_Window->var_CloseState, 1);
        QSignalSpy closed(var_Window.get(), &MainWindow::signal_ClientIsClosed);
        var_Window->close();
        // The close then ends straight away with the closed signal and no exit question.
        QCOMPARE(closed.size(), 1);
        QVERIFY(var_Boxes.isEmpty());
        QCOMPARE(var_Window->var_CloseState, 2);
    }

    void versionCheckWithoutSection_data()
    {
        QTest::addColumn<QString>("registry");
        QTest::newRow("other instances only") << QStringLiteral("[Section_A]\nInstances=other\nVersionCheckURL=%1\n");
        QTest::newRow("section without address") << QStringLiteral("[Section_B]\nInstances=inst\nVersionCheckURL=\n");
        QTest::newRow("no update section") << QStringLiteral("[General]\nVersion=1.2.3\n");
    }

    // No address for the instance: nothing is fetched, and the user is told
    // that no update source is configured.
    void versionCheckWithoutSection()
    {
        QFETCH(QString, registry);
        KR_TestHttpServer http;
        // The address is filled in only where the text has a %1, since QString::arg on a string
        // without a placeholder logs a warning.
        writeRegistry(registry.contains(QLatin1String("%1")) ? registry.arg(http.url(QStringLiteral("/a.json"))) : registry);
        var_Window->var_Action_Check_Updates->trigger();
        QCOMPARE(var_Boxes,
                 QStringList({QStringLiteral("information|Update Check|No update source is configured for the instance 'inst': "
                                             "no \"Section_\" of '%1' lists it with a \"VersionCheckURL\".")
                                  .arg(var_Dir.filePath(QStringLiteral("Korvane_Registry.ini")))}));
        // No request reaches the server in any row.
        QVERIFY(http.requests().isEmpty());
    }
};

// Creates the application object and runs every private slot above as a test, with init and
// cleanup around each.
QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"

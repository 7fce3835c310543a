// The manifest page of an office client module on the server program with
// the demo plant and demo network: filled by its loader, following imports,
// switching the update modes, checking and downloading projects under the
// server's lock, order errors and suspension, and reworks.

#include "KR_ProgramLook.h"
#include "Dialog_DownloadProjects_Info.h"
#include "Dialog_Errors_Order.h"
#include "Dialog_Rework.h"
#include "Dock_FordersView.h"
#include "Dock_SlabsStock.h"
#include "KR_BoxRecorder.h"
#include "KR_ManifestKeysCheck.h"
#include "KR_MessageBox.h"
#include "KR_Model_Manifests.h"
#include "KR_ServerTestKit.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "Mode_Manifest.h"
#include "StatusBar_Docks.h"
#include "StatusBar_Modes.h"
#include "TQuenlow_NS.h"
#include "TovikQuenlow_GUI_Client.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace KR_ServerTestKit;
using KR_BoxRecorder::Box;

namespace
{
// Base of the custom data roles the tests read from the manifest tree. U + 8 holds a date row's
// date, U + 9 an order row's order number, U + 2 the NOTES cell's texts, and U itself a cell's
// state value.
const int U = Qt::UserRole;

using KR_ProgramLook::programLook;

// Runs the layout requests posted so far, and those they post in turn.
void settleLayouts()
{
    // Each pass delivers the layout requests that are queued at that moment, and handling them may
    // post new ones. Ten passes bound the loop, so requests still being posted after the tenth
    // pass stay queued.
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}
} // namespace

// QtTest runs the private slots in the order they are declared, and all of them share one module,
// one server, one window and one schema. Later tests therefore build on what earlier ones left
// behind, such as tomorrow's downloaded projects or the suspension of order 100240.
class tst_Mode_Manifest_Server : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    // Database schema created with the demo data in initTestCase; the checks also query it
    // directly through value().
    TestSchema var_Schema;
    // Server process started on the instance's free port and killed in cleanupTestCase.
    std::unique_ptr<ServerRun> var_Server;
    // The module's ini, registered in KR_Static::var_Settings under the module name. The entry is
    // removed in cleanupTestCase before this object is destroyed.
    std::unique_ptr<QSettings> var_Settings;
    QString var_Instance;
    // Folder filled by the demo script; the tests use its manifests, manifest-samples, upload and
    // orders subfolders.
    QString var_Network;
    QMainWindow var_Window;
    std::unique_ptr<TovikQuenlow_GUI_Client> var_Module;
    // Socket logged in as office_a. The module's outgoing data is sent through it, and deliver()
    // reads the server's frames back from it.
    TestPeer var_Peer;
    // Socket logged in as office_b, used only to show that the download lock is free again.
    TestPeer var_Other;
    // Message boxes recorded instead of shown; init() clears the list before each test, so every
    // test sees only its own boxes.
    QList<Box> var_Boxes;
    // Button that recorded boxes are answered with; updateSwitches sets Yes for its confirmations
    // and sets Ok back afterwards.
    QMessageBox::StandardButton var_Answer = QMessageBox::Ok;

    Mode_Manifest* page() const { return var_Module->var_Mode_Manifest.data(); }

    // Hands the next frame of the command to the module, as the office program does.
    std::optional<Frame> deliver(int pCommand)
    {
        // Waits up to 20 s for the next frame of that command. On a timeout nothing is executed
        // and the empty optional makes the caller's QVERIFY fail.
        auto frame = var_Peer.nextOf(pCommand, 20000);
        if (frame)
            var_Module->func_ExecuteCommand(frame->command, frame->data, -1);
        // The frame is returned so that callers can inspect the server's answer, as grant() does
        // with its "1|" prefix.
        return frame;
    }

    QModelIndex dateIndex(const QDate& pDate) const
    {
        // The view's model is searched rather than var_Model_Manifests, so the index found is the
        // one the tree expands and scrolls to.
        QAbstractItemModel* model = page()->var_TView_Manifests->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(U + 8).toDate() == pDate)
                return model->index(row, 0);
        // An invalid index means the date has no row; expand() then does nothing, and orderIndex()
        // falls back to searching the top-level rows.
        return QModelIndex();
    }

    QModelIndex orderIndex(const QDate& pDate, const QString& pOrder) const
    {
        const QModelIndex date = dateIndex(pDate);
        QAbstractItemModel* model = page()->var_TView_Manifests->model();
        for (int row = 0; row < model->rowCount(date); ++row)
            if (model->index(row, 0, date).data(U + 9).toString() == pOrder)
                return model->index(row, 0, date);
        return QModelIndex();
    }

    bool chooseFromMenu(const QModelIndex& pIndex, const QString& pChoice)
    {
        // Set from inside the runner, which runs during slot_CMenu_Manifests below; the flag is
        // read only after that call returns.
        bool chosen = false;
        // Instead of showing the menu, the runner triggers every enabled action whose text
        // matches. A matching but disabled entry leaves the result false.
        Mode_Manifest::func_SetMenuRunner([&](QMenu* pMenu, const QPoint&) {
            for (QAction* action : pMenu->actions()) {
                if (action->text() == pChoice && action->isEnabled()) {
                    chosen = true;
                    action->trigger();
                }
            }
        });
        // Scrolled first so that the centre of the row's visual rect lies inside the viewport when
        // it is passed as the click point.
        page()->var_TView_Manifests->scrollTo(pIndex);
        page()->slot_CMenu_Manifests(page()->var_TView_Manifests->visualRect(pIndex).center());
        // The runner is cleared so that a menu the user opens later is shown again, and so that no
        // lambda holding this frame's locals outlives it.
        Mode_Manifest::func_SetMenuRunner({});
        return chosen;
    }

    // The other client asks for the lock and gives it back.
    bool otherTakesLock()
    {
        // "1" asks the server for the lock; each step fails the helper if the send fails or no
        // answer arrives within 20 s.
        if (!var_Other.send(TQuenlow_NS::MANIFEST_DOWNLOAD, QByteArrayLiteral("1")))
            return false;
        auto taken = var_Other.nextOf(TQuenlow_NS::MANIFEST_DOWNLOAD, 20000);
        // Granted only when the answer starts with "1|". If office_a still held the lock, this is
        // where the helper would return false.
        if (!taken || !taken->data.startsWith("1|"))
            return false;
        // The lock is handed back straight away, so the next case of downloadUnderLock starts with
        // it free.
        var_Other.send(TQuenlow_NS::MANIFEST_DOWNLOAD, QByteArrayLiteral("0"));
        auto released = var_Other.nextOf(TQuenlow_NS::MANIFEST_DOWNLOAD, 20000);
        return released && released->data.startsWith("0|");
    }

    // The lock is asked for, granted and handed to the page, which copies or
    // gives it back; then the release reaches the server.
    bool grant()
    {
        // The page handles the lock answer inside deliver(), so the download, cancel or release
        // that follows has already started when this returns.
        auto answer = deliver(TQuenlow_NS::MANIFEST_DOWNLOAD);
        return answer && answer->data.startsWith("1|");
    }

    // How the tree shows an order's note, its NOTES cell scrolled into view
    // as the user scrolls sideways to it; empty when the badge and the
    // note's start, in whole words, are drawn within the tree's viewport.
    QString noteUnread(const QModelIndex& pNotes) const
    {
        QTreeView* tree = page()->var_TView_Manifests;
        // Pending layouts are run first so that the column widths and visual rects below are the
        // current ones.
        settleLayouts();
        tree->scrollTo(pNotes);
        // The option the tree paints the cell with.
        QStyleOptionViewItem option;
        // Takes the tree's palette, state and direction, so the delegate lays out the texts as it
        // does when painting.
        option.initFrom(tree);
        option.font = tree->font();
        option.widget = tree;
        option.rect = tree->visualRect(pNotes);
        QList<Manifests::CellText> texts;
        // The delegate is expected to give two texts: the badge first, then the note.
        page()->var_Delegate_Rect->func_LayoutTexts(option, pNotes, &texts);
        // Any other count is returned as the failure text, so QTRY_COMPARE prints it.
        if (texts.size() != 2)
            return QStringLiteral("%1 texts").arg(texts.size());
        const Manifests::CellText& note = texts.at(1);
        // The note as actually drawn, which may be elided to fit its rect.
        const QString shown = Manifests::func_ShownText(note);
        const QFontMetrics metrics(note.var_Font);
        // What of the drawn note the viewport shows, in whole words.
        const int viewport = tree->viewport()->width();
        const int left = option.rect.left() + note.var_TextRect.left();
        // Room runs from the note's left edge to whichever comes first, the viewport's right edge
        // or the note rect's right edge. For example, a cell at x 600, a text rect from 90 to 399
        // and an 800 px viewport give left = 690 and room = min(800, 1000) - 690 = 110.
        const int room = std::min(viewport, option.rect.left() + note.var_TextRect.right() + 1) - left;
        QString read;
        // At every word end (a space or the end of the text), the prefix is kept if it fits the
        // room. This leaves the longest prefix made of whole words that is visible.
        for (qsizetype at = 1; at <= shown.size(); ++at) {
            if ((at == shown.size() || shown.at(at).isSpace()) && metrics.horizontalAdvance(shown.left(at)) <= room)
                read = shown.left(at);
        }
        const QRect badge = texts.at(0).var_BoxRect.translated(option.rect.topLeft());
        const QString wrong = KR_ManifestKeysCheck::cutWrong(note.var_Text, shown);
        // The note counts as read only when all of these hold: the badge lies wholly inside the
        // viewport, the note does not start left of it, the cut check finds nothing wrong, and the
        // visible words, without the ellipsis character, are not blank.
        if (badge.left() >= 0 && badge.right() < viewport && left >= 0 && wrong.isEmpty()
            && !read.remove(QChar(0x2026)).trimmed().isEmpty())
            return QString();
        // Otherwise the return value describes what was drawn and where, so a retrying comparison
        // reports the last layout it saw. The two-argument arg() fills %4 and %5.
        return QStringLiteral("%1 at %2..%3, \"%4\" drawn \"%5\" from %6, of which \"%7\" reads, in a viewport of %8 px%9")
            .arg(texts.at(0).var_Text)
            .arg(badge.left())
            .arg(badge.right())
            .arg(note.var_Text, shown)
            .arg(left)
            .arg(read)
            .arg(viewport)
            .arg(wrong.isEmpty() ? QString() : QStringLiteral(": ") + wrong);
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        var_Network = var_Dir.filePath(QStringLiteral("network"));
        const QString ini = var_Dir.filePath(QStringLiteral("module.ini"));
        QProcess demo;
        // The demo script is given the network folder, the ini path to write and a bin folder; it
        // must finish within 60 s with exit code 0.
        demo.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/scripts/demo-network.sh"), var_Network, ini,
                                            var_Dir.filePath(QStringLiteral("bin"))});
        QVERIFY(demo.waitForFinished(60000));
        QCOMPARE(demo.exitCode(), 0);

        QString error;
        // Unique schema and instance names keep concurrent runs against the same database server
        // apart.
        QVERIFY2(var_Schema.create(uniqueName(QStringLiteral("mm_")), &error), qPrintable(error));
        QVERIFY2(var_Schema.applyDemo(&error), qPrintable(error));
        var_Instance = uniqueName(QStringLiteral("mm"));
        QVERIFY(var_Schema.addInstance(var_Instance, true, QStringLiteral("127.0.0.1"), freePort()));
        // Two CLIENT accounts on the one instance, one for each peer, so that the lock can be
        // contended.
        QVERIFY(var_Schema.addUser(QStringLiteral("office_a"), QStringLiteral("CLIENT"), var_Instance));
        QVERIFY(var_Schema.addUser(QStringLiteral("office_b"), QStringLiteral("CLIENT"), var_Instance));

        var_Server = std::make_unique<ServerRun>();
        var_Server->instance = var_Instance;
        var_Server->database = var_Schema.name();
        QFile iniFile(ini);
        QVERIFY(iniFile.open(QIODevice::ReadOnly));
        // The server receives the same ini text that the module reads below.
        var_Server->moduleIni = QString::fromUtf8(iniFile.readAll());
        var_Server->writeFiles();
        QVERIFY(var_Server->start());
        // A zero result means the server never listened; the console text goes into the failure
        // message.
        QVERIFY2(var_Server->waitListening() != 0, qPrintable(var_Server->consoleText()));

        // The office client's connection, under its account.
        QVERIFY2(KR_TestDb::openAsOffice(QStringLiteral("MySQL_Default"), var_Schema.name(), &error).isOpen(),
                 qPrintable(error));
        TQuenlow_NS::var_DatabaseName = var_Schema.name();
        KR_Static::var_Path_App = var_Dir.filePath(QStringLiteral("app"));
        KR_Static::var_Path_AppData = var_Dir.filePath(QStringLiteral("appdata"));
        KR_Static::var_UserPersonalName = QStringLiteral("Person office_a");
        QDir().mkpath(KR_Static::var_Path_AppData);
        // The database settings the program reads at login (demo values).
        KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/ORDER/PROJECT_FILE/Extentions"),
                                          QStringLiteral("prj,tops"));
        var_Settings.reset(new QSettings(ini, QSettings::IniFormat));
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
        // From here on, the module's message boxes land in var_Boxes and are answered with
        // var_Answer.
        KR_BoxRecorder::recordBoxes(&var_Boxes, &var_Answer);

        QMenu* help = var_Window.menuBar()->addMenu(QStringLiteral("Help"));
        help->setObjectName(QStringLiteral("var_Menu_Help"));
        var_Module.reset(new TovikQuenlow_GUI_Client(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_CLIENT,
                                                     var_Schema.name()));
        // Connected before either login, so everything the module sends goes out over office_a's
        // socket.
        connect(var_Module.get(), &KR_ModuleBase::signal_SendSocketData, this,
                [this](int pCommand, QByteArray pData) { var_Peer.send(pCommand, pData); });
        const auto accepted = var_Peer.login(var_Server->port, var_Instance, QStringLiteral("office_a"));
        // Each login must be answered with command 2 before the module is initialized.
        QVERIFY(accepted && accepted->command == 2);
        const auto other = var_Other.login(var_Server->port, var_Instance, QStringLiteral("office_b"));
        QVERIFY(other && other->command == 2);
        QVERIFY(var_Module->func_SetStaticSettings());
        // The window is resized and shown between initializing the module and initializing its
        // data, so the data is loaded into a visible page.
        QVERIFY(var_Module->func_InicializeModule(&var_Window));
        var_Window.resize(1400, 800);
        var_Window.show();
        QVERIFY(var_Module->func_InicializeData());
    }

    void cleanupTestCase()
    {
        if (var_Module) {
            // The spy is created before the call so that a signal emitted during
            // func_UtilizeModule is not missed. In that case wait() times out after 30 s, and the
            // size check passes instead.
            QSignalSpy unloaded(var_Module.get(), &KR_ModuleBase::signal_ModuleUnloaded);
            var_Module->func_UtilizeModule();
            QVERIFY(unloaded.wait(30000) || unloaded.size() == 1);
            var_Module.reset();
        }
        // The handlers and runners are cleared so that none outlives the lambdas and objects of
        // this test.
        KR_MessageBox::func_SetHandler({});
        Mode_Manifest::func_SetDialogRunner({});
        // Removed before var_Settings is destroyed with the test object.
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
        if (var_Server)
            var_Server->kill();
    }

    void init() { var_Boxes.clear(); }

    // The loader's first packs fill the page; the start asks for both modes.
    void fillsFromLoader()
    {
        // Three dates must appear within 20 s of data initialization.
        QTRY_COMPARE_WITH_TIMEOUT(page()->var_TView_Manifests->model()->rowCount(), 3, 20000);
        QVERIFY(page()->var_Model_Parts->rowCount() > 0);
        QVERIFY(page()->var_Model_Manifests->func_FindOrder(QDate::currentDate(), QStringLiteral("100240")));
        QVERIFY(!page()->var_Synchronized_Manifests->text().isEmpty());
        // The module asked for both update modes at start; their answers are delivered here before
        // the labels are checked.
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_STATUS_AUTOUPDATE));
        QVERIFY(deliver(TQuenlow_NS::REWORKS_STATUS_AUTOUPDATE));
        QCOMPARE(page()->var_ManifestUpdateStatus_Msg->text(), QStringLiteral("MANUAL (from CSV)"));
        QCOMPARE(page()->var_ReworksUpdateStatus_Msg->text(), QStringLiteral("MANUAL (from CSV)"));
    }

    // The demo plant's suspended order 100241 in the tree beside both docks,
    // on an office screen and then on a laptop's, in the program's look: its
    // NOTES column is as wide as its contents, so that scrolled sideways to
    // it the tree shows the SUSPENDED badge and beside it the note's start
    // in whole words, the whole note in the cell's tooltip; a drag of the
    // column's header edge widens it, and the width the user gave it stays
    // when the tree's rows are laid out again. The window and the docks
    // stay from one screen to the next, and are as they were after the last.
    void suspendedNoteReads_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("last");
        // Only the last row restores the docks and the window size, so the laptop row starts with
        // the docks the office row opened.
        QTest::newRow("office, 1920x1080") << QSize(1920, 1080) << false;
        QTest::newRow("laptop, 1366x768") << QSize(1366, 768) << true;
    }
    void suspendedNoteReads()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, last);
        // Kept for the whole test, so the tree is laid out in the program's look.
        const auto look = programLook();
        StatusBar_Docks* docks = var_Module->var_StatusBar_Docks;
        QTreeView* tree = page()->var_TView_Manifests;
        // Runs on every exit, including a failed check, so later tests get a collapsed tree and
        // the finished-orders filter off.
        const auto restore = qScopeGuard([&]() {
            tree->collapseAll();
            page()->var_Filter_FinishedOrders->setChecked(false);
            if (last) {
                docks->var_Button_Stock->setChecked(false);
                docks->var_Button_Folders->setChecked(false);
                var_Window.resize(1400, 800);
            }
        });
        var_Window.resize(screen);
        emit var_Module->signal_SelectMode(StatusBar_Modes::MODE_MANIFEST);
        docks->var_Button_Stock->setChecked(true);
        docks->var_Button_Folders->setChecked(true);
        // Both docks must be shown before the NOTES column is measured, because they narrow the
        // tree.
        QTRY_VERIFY_WITH_TIMEOUT(var_Module->var_Dock_SlabsStock->isVisible() && var_Module->var_Dock_FordersView->isVisible(),
                                 10000);
        // Today's demo orders are nested: finished orders are shown.
        page()->var_Filter_FinishedOrders->setChecked(true);
        const QDate today = QDate::currentDate();
        tree->expand(dateIndex(today));
        // Column 7 is NOTES.
        const QModelIndex notes = orderIndex(today, QStringLiteral("100241")).siblingAtColumn(7);
        QVERIFY(notes.isValid());
        // The cell's texts are the badge, then the note.
        const QStringList texts = notes.data(U + 2).toStringList();
        QCOMPARE(texts.value(0), QStringLiteral("SUSPENDED"));
        QVERIFY2(texts.value(1).startsWith(QStringLiteral("Olivia Office - Waiting for the customer's template - [")),
                 qPrintable(texts.value(1)));
        QCOMPARE(notes.data(Qt::ToolTipRole).toString(), texts.value(1));
        // Retried because layouts settle through posted events; on failure it prints noteUnread's
        // description.
        QTRY_COMPARE_WITH_TIMEOUT(noteUnread(notes), QString(), 10000);

        // The user scrolls to the column's right edge and drags it 80 px wider.
        QHeaderView* header = tree->header();
        // Scrolled to the right end so that the NOTES header edge is inside the viewport and can
        // be dragged.
        tree->horizontalScrollBar()->setValue(tree->horizontalScrollBar()->maximum());
        const int before = header->sectionSize(7);
        // The section's last pixel, in header viewport coordinates.
        const int edge = header->sectionViewportPosition(7) + before - 1;
        QVERIFY2(edge < header->viewport()->width(), qPrintable(QStringLiteral("edge at %1").arg(edge)));
        const int y = header->height() / 2;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        QTest::mouseMove(header->viewport(), QPoint(edge + 80, y));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 80, y));
        // The drag must widen the section by exactly 80 px.
        QTRY_COMPARE_WITH_TIMEOUT(header->sectionSize(7), before + 80, 10000);
        // The tree lays its rows out again: another date opened, then today's.
        tree->expand(dateIndex(today.addDays(1)));
        tree->expand(dateIndex(today));
        settleLayouts();
        QTRY_COMPARE_WITH_TIMEOUT(header->sectionSize(7), before + 80, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(noteUnread(notes), QString(), 10000);
    }

    // A manifest file imported by the server appears after its broadcast;
    // expansion, selection and checks stay.
    void importFollowed()
    {
        const QDate today = QDate::currentDate();
        QTreeView* tree = page()->var_TView_Manifests;
        // The option is cleared before today's date is expanded, and the check at the end relies
        // on that expansion staying.
        page()->var_CBox_ExpandJustOneManifest->setChecked(false);
        tree->expand(dateIndex(today));
        // Today's demo orders are nested or removed: finished orders are shown.
        page()->var_Filter_FinishedOrders->setChecked(true);
        // Current row, nesting box, checked order and parts count are the state the import must
        // leave as it is.
        tree->setCurrentIndex(orderIndex(today, QStringLiteral("100241")));
        page()->var_GBox_Nesting->setChecked(true);
        QVERIFY(tree->model()->setData(orderIndex(today, QStringLiteral("100242")), Qt::Checked, Qt::CheckStateRole));
        const int parts = page()->var_Model_Parts->rowCount();

        const QDate sampleDate = today.addDays(3);
        const QString name = QStringLiteral("%1 ManifestQuartz.csv").arg(sampleDate.toString(QStringLiteral("dd-MM-yyyy")));
        // Copied under a dot name and then renamed, so the final name only ever belongs to a
        // complete file.
        QVERIFY(QFile::copy(QStringLiteral("%1/manifest-samples/%2").arg(var_Network, name),
                            QStringLiteral("%1/manifests/.%2").arg(var_Network, name)));
        QVERIFY(QFile::rename(QStringLiteral("%1/manifests/.%2").arg(var_Network, name),
                              QStringLiteral("%1/manifests/%2").arg(var_Network, name)));
        // The server announces the import first; the page shows the sample's date as the manifest
        // update time.
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_CSV_MANIFESTS));
        QCOMPARE(page()->var_ManifestUpdateTime_Manifest->text(), sampleDate.toString(QStringLiteral("dd-MM-yyyy")));
        // The reload broadcast is what brings the new date into the tree.
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_RELOAD_MANIFESTS));
        QTRY_VERIFY_WITH_TIMEOUT(dateIndex(sampleDate).isValid(), 20000);
        QVERIFY(page()->var_Model_Manifests->func_FindOrder(sampleDate, QStringLiteral("100270")));
        QCOMPARE(page()->var_Model_Parts->rowCount(), parts);
        QVERIFY(tree->isExpanded(dateIndex(today)));
        QCOMPARE(tree->currentIndex().data(U + 9).toString(), QStringLiteral("100241"));
        QCOMPARE(orderIndex(today, QStringLiteral("100242")).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        page()->var_GBox_Nesting->setChecked(false);
        page()->var_Filter_FinishedOrders->setChecked(false);
    }

    void checkProjectFiles()
    {
        const QDate today = QDate::currentDate();
        // Runs the check on every order of today's date row.
        QVERIFY(chooseFromMenu(dateIndex(today), QStringLiteral("Check Project Files")));
        auto file = [&](const QString& pOrder) {
            // Column 3 of the order's row holds its project file state in role U.
            return page()->var_Model_Manifests->func_GetOrderRow(today, pOrder).value(3)->data(U).toInt();
        };
        // 100240 and 100241 must show state 2 and 100242 state 1.
        QCOMPARE(file(QStringLiteral("100240")), 2);
        QCOMPARE(file(QStringLiteral("100241")), 2);
        QCOMPARE(file(QStringLiteral("100242")), 1);
    }

    // The demo projects are copied; after a success, a cancel, an empty
    // selection and a failed copy the other client can take the lock.
    void downloadUnderLock()
    {
        const QDate tomorrow = QDate::currentDate().addDays(1);
        const QString upload = var_Network + QStringLiteral("/upload");
        // Accepts only a file dialog, pointing it at the folder's parent with the folder's name
        // selected; for example, ".../upload" gives the directory "..." and the file "upload". Any
        // other dialog is rejected.
        auto choose = [](const QString& pFolder) {
            Mode_Manifest::func_SetDialogRunner([pFolder](QDialog* pDialog) {
                auto* dialog = qobject_cast<QFileDialog*>(pDialog);
                if (!dialog)
                    return int(QDialog::Rejected);
                dialog->setDirectory(QFileInfo(pFolder).path());
                dialog->selectFile(QFileInfo(pFolder).fileName());
                return int(QDialog::Accepted);
            });
        };
        // Waits until the info dialog allows closing and the download thread is gone, then closes
        // it and waits for its destruction. It fails if there is no dialog or if either wait times
        // out.
        auto finish = [this]() {
            auto* info = page()->findChild<Dialog_DownloadProjects_Info*>();
            if (!info)
                return false;
            // The QPointer goes null once the dialog is deleted after close(), which the last wait
            // depends on.
            QPointer<Dialog_DownloadProjects_Info> guarded(info);
            if (!QTest::qWaitFor([&] { return info->var_CanClose && !page()->func_DownloadThread(); }, 20000))
                return false;
            info->close();
            return QTest::qWaitFor([&] { return guarded.isNull(); }, 10000);
        };

        // Success.
        choose(upload);
        QVERIFY(chooseFromMenu(dateIndex(tomorrow), QStringLiteral("Download Projects")));
        // The copy starts only once the lock answer is delivered.
        QVERIFY(grant());
        QVERIFY(finish());
        const QString target = QStringLiteral("%1/orders/%2").arg(var_Network, tomorrow.toString(QStringLiteral("dd-MM-yyyy")));
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/100250/100250.prj")));
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/100251/Csv/100251.csv")));
        QVERIFY(QFileInfo::exists(target + QStringLiteral("/100251/Images/100251.jpg")));
        // The page gives the lock back after the copy; the server's answer to that release is
        // delivered here.
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_DOWNLOAD)); // the release's answer
        // The other client can take the lock only if office_a's release went through.
        QVERIFY(otherTakesLock());

        // Cancel.
        Mode_Manifest::func_SetDialogRunner([](QDialog*) { return int(QDialog::Rejected); });
        QVERIFY(chooseFromMenu(dateIndex(tomorrow), QStringLiteral("Download Projects")));
        QVERIFY(grant());
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_DOWNLOAD));
        QVERIFY(otherTakesLock());

        // Empty selection.
        page()->func_RequestDownload(QDate(2001, 1, 1), QString());
        QVERIFY(grant());
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_DOWNLOAD));
        QVERIFY(otherTakesLock());

        // Failed copy: one order from a folder named otherwise.
        QVERIFY(QDir(target + QStringLiteral("/100251")).removeRecursively());
        // The folder chosen is 100250's, so order 100251 finds no project of its own there.
        choose(upload + QStringLiteral("/100250"));
        // Expanded so that the order row has a visual rect for the menu.
        page()->var_TView_Manifests->expand(dateIndex(tomorrow));
        QVERIFY(chooseFromMenu(orderIndex(tomorrow, QStringLiteral("100251")), QStringLiteral("Download")));
        QVERIFY(grant());
        auto* info = page()->findChild<Dialog_DownloadProjects_Info*>();
        QVERIFY(info);
        QTRY_VERIFY_WITH_TIMEOUT(info->var_LEdit_Status->text() == QStringLiteral("Finished"), 20000);
        // Exactly one error is expected; on failure the other counters are printed.
        QVERIFY2(info->var_Count_Error->text() == QStringLiteral("1"),
                 qPrintable(QStringLiteral("ok %1 have %2 none %3").arg(info->var_Count_Success->text(),
                     info->var_Count_AlreadyHave->text(), info->var_Count_NoFiles->text())));
        QVERIFY(finish());
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_DOWNLOAD));
        QVERIFY(otherTakesLock());
        Mode_Manifest::func_SetDialogRunner({});
    }

    // Errors and suspension are saved; the suspension's 1039 reloads the tree.
    void errorsAndSuspension()
    {
        const QDate today = QDate::currentDate();
        // One runner serves both dialogs. The one with a status box is the suspension dialog and
        // gets SUSPENDED with a detail; in the errors dialog, the first fixed error's column 2 is
        // checked when there is one. Both are then saved with Set.
        Mode_Manifest::func_SetDialogRunner([](QDialog* pDialog) {
            if (auto* status = pDialog->findChild<QComboBox*>(QStringLiteral("var_CBox_Status"))) {
                status->setCurrentText(QStringLiteral("SUSPENDED"));
                pDialog->findChild<QLineEdit*>(QStringLiteral("var_LEdit_Details"))->setText(QStringLiteral("No slab"));
            } else if (auto* errors = qobject_cast<Dialog_Errors_Order*>(pDialog)) {
                if (errors->var_Model_Fixed->rowCount() > 0)
                    errors->var_Model_Fixed->item(0, 2)->setCheckState(Qt::Checked);
            }
            pDialog->findChild<QPushButton*>(QStringLiteral("var_Button_Set"))->click();
            return pDialog->result();
        });
        page()->func_OrderErrors(today, QStringLiteral("100240"), false);
        page()->func_SuspendOrder(today, QStringLiteral("100240"));
        Mode_Manifest::func_SetDialogRunner({});
        // No message box means both saves went through without complaint.
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(var_Boxes.value(0).text));
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_RELOAD_MANIFESTS));
        // Column 7's role U of 100240's row must become the suspended state once the reload is
        // handled.
        QTRY_COMPARE_WITH_TIMEOUT(
            page()->var_Model_Manifests->func_GetOrderRow(today, QStringLiteral("100240")).value(7)->data(U).toInt(),
            int(Manifests::OSP_SUSPENDED), 20000);

        // The checked fixed error must be stored as exactly one FIXED_BY_US row for 100240.
        QCOMPARE(var_Schema
                     .value(QStringLiteral("SELECT COUNT(*) FROM %1.order_errors e JOIN %1.orders o ON o.id = e.order_id "
                                           "WHERE o.`order` = '100240' AND e.kind = 'FIXED_BY_US'")
                                .arg(var_Schema.name()))
                     .toInt(),
                 1);
    }

    // The page's session ends while the errors or the suspension dialog is
    // open (a restart of the database, a KILL): the save goes through on a
    // new session. With the database away as well it says so with the
    // connection's error and nothing is saved.
    void savesAfterSessionEnded_data()
    {
        QTest::addColumn<bool>("suspension");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("saved");
        // Each "database away" row expects what the reachable row before it stored, because its
        // own save must not go through. For example, the errors row toggles 100241's first fixed
        // error to a count of 1; the away row toggles it back unsaved, so the count stays 1.
        QTest::newRow("errors") << false << true << "1";
        QTest::newRow("suspension") << true << true << "NONE";
        QTest::newRow("errors, database away") << false << false << "1";
        QTest::newRow("suspension, database away") << true << false << "NONE";
    }

    void savesAfterSessionEnded()
    {
        QFETCH(bool, suspension);
        QFETCH(bool, reachable);
        QFETCH(QString, saved);
        const QDate today = QDate::currentDate();
        const QString order = QStringLiteral("100241");
        // The page's named connection, taken without opening it, so its session can be ended and
        // its port changed.
        QSqlDatabase connection = QSqlDatabase::database(Mode_Manifest::var_ConnectionName, false);
        const int port = connection.port();
        QString ended;
        Mode_Manifest::func_SetDialogRunner([&](QDialog* pDialog) {
            // Ended while the dialog is open, so the save runs on a session that is gone. If
            // ending fails, the text is marked and checked after the dialog.
            if (!KR_TestDb::endSession(connection, &ended))
                ended.prepend(QStringLiteral("not ended: "));
            // With port 1, a new session cannot connect, which yields the "Unable to connect" text
            // checked below.
            if (!reachable)
                connection.setPort(1);
            if (auto* status = pDialog->findChild<QComboBox*>(QStringLiteral("var_CBox_Status"))) {
                // The status chosen differs from the stored one in each row, so a save that went
                // through would show up.
                status->setCurrentText(reachable ? QStringLiteral("NONE") : QStringLiteral("SUSPENDED"));
            } else if (auto* errors = qobject_cast<Dialog_Errors_Order*>(pDialog)) {
                QStandardItem* first = errors->var_Model_Fixed->item(0, 2);
                // Toggled so that a save always changes the stored count.
                first->setCheckState(first->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            }
            pDialog->findChild<QPushButton*>(QStringLiteral("var_Button_Set"))->click();
            return pDialog->result();
        });
        if (suspension)
            page()->func_SuspendOrder(today, order);
        else
            page()->func_OrderErrors(today, order, false);
        Mode_Manifest::func_SetDialogRunner({});
        // Restored after the dialog whether the save succeeded or not, so later tests connect
        // normally.
        connection.setPort(port);
        QVERIFY2(!ended.startsWith(QStringLiteral("not ended")), qPrintable(ended));
        // Only a suspension makes the server broadcast a reload.
        if (suspension)
            QVERIFY(deliver(TQuenlow_NS::MANIFEST_RELOAD_MANIFESTS));

        const QString title = suspension ? QStringLiteral("Suspending Order") : QStringLiteral("Save Order Errors");
        const QString failure = suspension ? QStringLiteral("Suspending order failed. Detail: ")
                                           : QStringLiteral("Saving Order In Database failed. Detail: ");
        if (reachable) {
            QVERIFY2(var_Boxes.isEmpty(), qPrintable(var_Boxes.value(0).text));
        } else {
            QCOMPARE(var_Boxes.size(), 1);
            QCOMPARE(var_Boxes.at(0).title, title);
            const QString text = var_Boxes.at(0).text;
            // The box must carry the new connection's failure, not the ended session's "gone
            // away".
            QVERIFY2(text.startsWith(failure) && text.contains(QStringLiteral("Unable to connect"))
                         && !text.contains(QStringLiteral("gone away")),
                     qPrintable(text));
        }
        // Cast to text so that both queries compare as strings with the expected value.
        const QString stored =
            suspension ? QStringLiteral("SELECT CAST(suspend_status AS CHAR) FROM %1.orders WHERE `order` = '%2'")
                       : QStringLiteral("SELECT COUNT(*) FROM %1.order_errors e JOIN %1.orders o ON o.id = e.order_id "
                                        "WHERE o.`order` = '%2' AND e.kind = 'FIXED_BY_US'");
        QCOMPARE(var_Schema.value(stored.arg(var_Schema.name(), order)).toString(), saved);
    }

    void reworkRefusals_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("text");
        // The expected detail texts, as the page words them.
        QTest::newRow("order not in the manifest") << "999999" << "A" << "No an order in given manifest";
        QTest::newRow("part not in the order") << "100241" << "ZZ" << "No a part in given order";
        QTest::newRow("part not nested") << "100242" << "A" << "The part hasn't been nested yet";
    }

    void reworkRefusals()
    {
        QFETCH(QString, order);
        QFETCH(QString, part);
        QFETCH(QString, text);
        // Fills the rework dialog with the row's order and part and confirms it.
        Mode_Manifest::func_SetDialogRunner([&](QDialog* pDialog) {
            auto* dialog = qobject_cast<Dialog_Rework*>(pDialog);
            dialog->var_Order->setText(order);
            dialog->var_Part->setText(part);
            dialog->var_Button_OK->click();
            return int(QDialog::Accepted);
        });
        QAction* action = page()->func_ToolbarAction(QStringLiteral("Manifest_Action_Rework"));
        action->trigger();
        Mode_Manifest::func_SetDialogRunner({});
        // After a refusal, the action must be enabled again and exactly one box must explain it.
        QVERIFY(action->isEnabled());
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.at(0).title, QStringLiteral("Rework"));
        QCOMPARE(var_Boxes.at(0).text, QStringLiteral("Assigning failed. Detail: %1").arg(text));
    }

    // Refresh Manifests says a reading that failed, once, over the page, and
    // the tree stays; a reload the server asks for is said in the log only.
    void refreshWhileAway_data()
    {
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<bool>("reachable");
        QTest::newRow("refresh, database away") << true << false;
        QTest::newRow("refresh, database there") << true << true;
        QTest::newRow("server's reload, database away") << false << false;
    }
    void refreshWhileAway()
    {
        QFETCH(bool, byUser);
        QFETCH(bool, reachable);
        QThread* thread = var_Module->var_Thread_Manifest;
        QVERIFY(thread);
        // The loader's connection lives in the loader's thread: its port is set there.
        const auto loaderPort = [thread](int pPort) {
            auto* context = new QObject();
            context->moveToThread(thread);
            QMetaObject::invokeMethod(
                context,
                [pPort]() {
                    QSqlDatabase::database(Manifests::KR_Thread_Manifest_Client::var_ConnectionName, false).setPort(pPort);
                },
                Qt::BlockingQueuedConnection);
            // Deleted later by the loader thread's event loop.
            context->deleteLater();
        };
        // The port restored afterwards is read from the main thread's MySQL_TovikQuenlow
        // connection.
        const int port = QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow"), false).port();
        // Restored on every exit, so a failed row does not leave the loader unable to connect.
        const auto restore = qScopeGuard([&]() { loaderPort(port); });
        if (!reachable)
            loaderPort(1);
        // Answers to earlier asks reach the page first.
        QCoreApplication::sendPostedEvents();
        const int dates = page()->var_Model_Manifests->rowCount();
        const QString synchronized = page()->var_Synchronized_Manifests->text();
        // One emission of this signal marks that the reading has answered, whether it succeeded or
        // not.
        QSignalSpy answered(page(), &Mode_Manifest::signal_InvalidateFilters);
        QAction* refresh = page()->func_ToolbarAction(QStringLiteral("Manifest_Action_Refresh_Manifests"));
        if (byUser) {
            refresh->trigger();
        } else {
            QByteArray none;
            // Runs the server's reload command directly, with empty data, without a frame from the
            // server.
            var_Module->func_ExecuteCommand(TQuenlow_NS::MANIFEST_RELOAD_MANIFESTS, none, -1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(answered.count(), 1, 30000);
        QVERIFY(refresh->isEnabled());
        // A failed reading must leave the tree's dates in place.
        QCOMPARE(page()->var_Model_Manifests->rowCount(), dates);
        // Only a refresh by the user with the database away shows a box; the server's reload stays
        // silent.
        if (reachable || !byUser) {
            QVERIFY2(var_Boxes.isEmpty(), qPrintable(var_Boxes.value(0).text));
        } else {
            QCOMPARE(var_Boxes.size(), 1);
            QCOMPARE(var_Boxes.at(0).title, QStringLiteral("Refresh Manifests"));
            QVERIFY2(var_Boxes.at(0).text.startsWith(QStringLiteral("Manifest reading failed. Detail: "))
                         && var_Boxes.at(0).text.contains(QStringLiteral("Unable to connect")),
                     qPrintable(var_Boxes.at(0).text));
        }
        // A failed reading must not move the synchronization time.
        if (!reachable)
            QCOMPARE(page()->var_Synchronized_Manifests->text(), synchronized);
    }

    // The switches reach the server and come back as 1034 and 1036 (last: an
    // automatic update may change the demo orders).
    void updateSwitches()
    {
        // Yes answers the confirmation each switch asks for.
        var_Answer = QMessageBox::Yes;
        page()->var_Button_ChangeReworksUpdateStatus->click();
        // Each mode is checked only after the server's answer to the switch has been delivered.
        QVERIFY(deliver(TQuenlow_NS::REWORKS_STATUS_AUTOUPDATE));
        QCOMPARE(page()->var_ReworksUpdateMode, 1);
        QCOMPARE(page()->var_ReworksUpdateStatus_Msg->text(), QStringLiteral("AUTO (from MINIX)"));
        page()->var_Button_ChangeReworksUpdateStatus->click();
        QVERIFY(deliver(TQuenlow_NS::REWORKS_STATUS_AUTOUPDATE));
        QCOMPARE(page()->var_ReworksUpdateStatus_Msg->text(), QStringLiteral("MANUAL (from CSV)"));
        page()->var_Button_ChangeManifestUpdateStatus->click();
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_STATUS_AUTOUPDATE));
        QCOMPARE(page()->var_ManifestUpdateStatus_Msg->text(), QStringLiteral("AUTO (from MINIX)"));
        page()->var_Button_ChangeManifestUpdateStatus->click();
        QVERIFY(deliver(TQuenlow_NS::MANIFEST_STATUS_AUTOUPDATE));
        // The second click must bring the manifest mode back to 0.
        QCOMPARE(page()->var_ManifestUpdateMode, 0);
        var_Answer = QMessageBox::Ok;
    }
};

// Builds the application QtTest needs for widgets and runs the slots in declared order.
QTEST_MAIN(tst_Mode_Manifest_Server)
#include "tst_Mode_Manifest_Server.moc"

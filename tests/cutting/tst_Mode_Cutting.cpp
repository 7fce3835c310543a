// The cutting screen with a recording module: the edit lock's answers, the
// enabled actions, the moves it asks for, its counters and line layout.

#include "KR_CuttingTestKit.h"

#include "Dialog_LineToFeederToLine.h"
#include "KR_Model_Feeder.h"
#include "KR_SqlQueryModel_Feeder.h"
#include "Mode_Cutting.h"
#include "TQuenlow_Cutting.h"
#include "TQuenlow_FeederDialogs.h"
#include "TQuenlow_Registry.h"
#include "Widget_CuttingLine.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>

using namespace KR_CuttingTestKit;

// Drives one cutting screen at a time against a shared feeder model and a test kit that records
// message boxes instead of showing them.
class tst_Mode_Cutting : public QObject
{
    Q_OBJECT

private:
    // Holds the three-line settings written once for the whole run; layout() rewrites it when it
    // finishes.
    QTemporaryDir var_Dir;
    // Filled by the test kit with each box as "title|text"; cleared before each test.
    QStringList var_Boxes;
    // Created once and registered globally, so every screen built in a test reads the same rows.
    KR_SqlQueryModel_Feeder* var_Model = nullptr;

    // The feeder: heap H1..H7 (5 released), line 1 L1 (released), line 2 L2
    // (blocked), line 3 L3a and L3b (released), and one on an unknown line.
    void fillFeeder()
    {
        // Brackets the rebuild with true and false so the screen treats it as a reload and
        // recounts when it ends.
        emit var_Model->signal_UpdateModel(true);
        KR_Model_Feeder* rows = var_Model->func_GetFeederModel();
        // Clears the previous test's rows so that each test starts from the same eleven programs.
        rows->removeRows(0, rows->rowCount());
        for (int n = 1; n <= 7; ++n)
            rows->func_AppendProgram(QStringLiteral("H%1").arg(n), "0", n <= 5 ? "RELEASED" : "BLOCKED", n, false, QString());
        rows->func_AppendProgram("L1", "1", "RELEASED", 1, false, QString());
        rows->func_AppendProgram("L2", "2", "BLOCKED", 1, false, QString());
        // L3b is added before L3a, so toLines also checks that the names are sent in sorted order.
        rows->func_AppendProgram("L3b", "3", "RELEASED", 1, false, QString());
        rows->func_AppendProgram("L3a", "3", "RELEASED", 1, false, QString());
        rows->func_AppendProgram("X9", "9", "RELEASED", 1, false, QString());
        emit var_Model->signal_UpdateModel(false);
    }

    // Finds a screen action by its object name.
    static QAction* action(Mode_Cutting& pScreen, const char* pName) { return pScreen.func_Action(QLatin1String(pName)); }

    // Enabled state of Edit, Standing Programs, To Lines, Refresh Feeder,
    // Refresh Lines, Info and the "To Standing" button, as 0/1 digits.
    static QString enabled(Mode_Cutting& pScreen)
    {
        QString digits;
        for (const char* name : {"Cutting_Action_Edit", "Cutting_Action_SPrg", "Cutting_Action_ToLines",
                                 "Cutting_Action_Refresh_Feeder", "Cutting_Action_Refresh_Dirs", "Cutting_Action_Info"})
            digits.append(action(pScreen, name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0'));
        digits.append(pScreen.var_Button_ToStandings->isEnabled() ? QLatin1Char('1') : QLatin1Char('0'));
        return digits;
    }

    // The module's side of a feeder reload asked for by the screen.
    void connectModule(Mode_Cutting& pScreen)
    {
        // Queued, so the reload and its answer arrive only after the screen's refresh handler has
        // returned, as a real module's reply would.
        connect(&pScreen, &Mode_Cutting::signal_FeederRefresh, &pScreen, [this, &pScreen]() {
            fillFeeder();
            QByteArray empty;
            // An empty FEEDER_REFRESH answer is what re-enables Refresh Feeder.
            pScreen.func_CommandAnswer(TQuenlow_NS::FEEDER_REFRESH, empty);
        }, Qt::QueuedConnection);
    }

    // Sends a FEEDER_RESERVE answer in the form "code|name"; 1 grants the lock, 0 gives it back,
    // -1 means in use and -2 means system error.
    static void answer(Mode_Cutting& pScreen, QByteArray pData) { pScreen.func_CommandAnswer(TQuenlow_NS::FEEDER_RESERVE, pData); }

    static void closeDialogs()
    {
        // Works on a copy because deleting a dialog removes it from the registry, as toLines
        // shows.
        const auto dialogs = TQuenlow_NS::var_LineFeederDialogs;
        for (const auto& dialog : dialogs)
            delete dialog.data();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(var_Dir.isValid());
        func_LineSettings(var_Dir, 3);
        // From here on, the kit stores message boxes in var_Boxes instead of showing them.
        func_CollectBoxes(&var_Boxes);
        var_Model = new KR_SqlQueryModel_Feeder();
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_NESTEDSLABS_FEEDER, var_Model);
    }
    void init()
    {
        var_Boxes.clear();
        // Each screen registers its line panels on construction, so the registry from the previous
        // test must not carry over.
        TQuenlow_NS::var_CuttingLineWidgets.clear();
        fillFeeder();
    }
    void cleanup() { closeDialogs(); }

    void construction()
    {
        Mode_Cutting screen(nullptr);
        // Before the first reload the heap label uses a format with leading blanks, and every
        // count shows the dash.
        QCOMPARE(screen.var_Program_HeapQty->text(), QStringLiteral("     Qty:     -"));
        QCOMPARE(screen.var_Selected_Qty->text(), QStringLiteral("SELECTED:     -"));
        QCOMPARE(screen.var_Released_Qty->text(), QStringLiteral("RELEASED:     -"));
        QCOMPARE(screen.var_Blocked_Qty->text(), QStringLiteral(" BLOCKED:     -"));
        // As built: Edit, Refresh Feeder, Refresh Lines and Info are on; Standing Programs, To
        // Lines and To Standing are off until the lock is granted.
        QCOMPARE(enabled(screen), QStringLiteral("1001110"));
        QCOMPARE(action(screen, "Cutting_Action_Edit")->iconText(), QStringLiteral("Start Edit"));
        QCOMPARE(TQuenlow_NS::var_CuttingLineWidgets.keys(), (QStringList{"1", "2", "3"}));
        // The screen stays disabled until func_LoadData.
        QVERIFY(!screen.isEnabled());
        screen.func_LoadData();
        QVERIFY(screen.isEnabled());
        // The feeder table shows the heap proxy: H1 to H7.
        QCOMPARE(screen.var_TView_Feeder->model()->rowCount(), 7);
    }

    void counters()
    {
        Mode_Cutting screen(nullptr);
        screen.func_LoadData();
        QSignalSpy updated(&screen, &Mode_Cutting::signal_FeederUpdated);
        emit var_Model->signal_UpdateModel(true);
        // The start of a reload switches to the format without leading blanks and shows the dash.
        QCOMPARE(screen.var_Program_HeapQty->text(), QStringLiteral("Qty:     -"));
        // The total sum is cleared while a reload runs.
        QCOMPARE(screen.var_TotalQty_Sum->text(), QString());
        fillFeeder();
        // Counts after the reload: 7 on the heap, 5 released (H1 to H5) and 2 blocked (H6, H7).
        QCOMPARE(screen.var_Program_HeapQty->text(), QStringLiteral("Qty:     7"));
        QCOMPARE(screen.var_Released_Qty->text(), QStringLiteral("RELEASED:     5"));
        QCOMPARE(screen.var_Blocked_Qty->text(), QStringLiteral("BLOCKED:     2"));
        // X9 is on no configured line: 7 heap + 4 on the lines.
        QCOMPARE(screen.var_TotalQty_Feeder->text(), QStringLiteral("11"));
        QVERIFY(updated.size() >= 1);
        Widget_CuttingLine* line3 = TQuenlow_NS::var_CuttingLineWidgets.value(QStringLiteral("3"));
        QCOMPARE(line3->var_Program_Qty->text(), QStringLiteral("Qty:     2"));
    }

    // The answers to FEEDER_RESERVE, in order, and the state they leave.
    void lockAnswers_data()
    {
        QTest::addColumn<QByteArrayList>("answers");
        QTest::addColumn<QString>("iconText");
        QTest::addColumn<QString>("actions");
        QTest::addColumn<bool>("panelsReserved");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("refreshSent");
        // The in-use box text, with %1 filled by the holder's name taken from the answer.
        const QString inUse = QStringLiteral("Feeder Reservation|'EDIT FEEDER' in use by %1. Try later.");
        // Granted: the icon turns to Stop Edit, all seven controls are on, and no box is shown.
        QTest::newRow("granted") << QByteArrayList{"1|Olivia Office"} << "Stop Edit" << "1111111" << true << QStringList{} << 0;
        QTest::newRow("in use when asking") << QByteArrayList{"-1|Oscar Office"} << "Start Edit" << "1001110" << false
                                            << QStringList{inUse.arg("Oscar Office")} << 0;
        // Without a "|" the whole answer "-1" is used as the name in the box.
        QTest::newRow("bare -1") << QByteArrayList{"-1"} << "Start Edit" << "1001110" << false << QStringList{inUse.arg("-1")} << 0;
        // Grant, then give back: the second Edit sends "0", and the answer 0 asks for one feeder
        // refresh.
        QTest::newRow("given back") << QByteArrayList{"1|Olivia Office", "0|Olivia Office"} << "Start Edit" << "1001110"
                                    << false << QStringList{} << 1;
        QTest::newRow("refused when giving back") << QByteArrayList{"1|Olivia Office", "-1|Oscar Office"} << "Start Edit"
                                                  << "1001110" << false << QStringList{inUse.arg("Oscar Office")} << 0;
        // On -2 the icon stays Stop Edit and only To Standing goes off, but the panels and the
        // context menu lose the reserved state.
        QTest::newRow("system error when holding")
            << QByteArrayList{"1|Olivia Office", "-2|System_Error"} << "Stop Edit" << "1111110" << false
            << QStringList{"Feeder Reservation|System Semaphore Error"} << 0;
        // An empty answer is handled like 0, so it also sends one refresh.
        QTest::newRow("empty answer is 0") << QByteArrayList{"1|x", ""} << "Start Edit" << "1001110" << false << QStringList{} << 1;
    }
    void lockAnswers()
    {
        QFETCH(QByteArrayList, answers);
        QFETCH(QString, iconText);
        QFETCH(QString, actions);
        QFETCH(bool, panelsReserved);
        QFETCH(QStringList, boxes);
        QFETCH(int, refreshSent);
        Mode_Cutting screen(nullptr);
        screen.func_LoadData();
        QSignalSpy sends(&screen, &Mode_Cutting::signal_SendSocketData);
        for (const QByteArray& data : answers) {
            action(screen, "Cutting_Action_Edit")->trigger();
            // Edit stays off from the request until its answer arrives, so a second request cannot
            // be sent in between.
            QVERIFY(!action(screen, "Cutting_Action_Edit")->isEnabled());
            answer(screen, data);
        }
        QCOMPARE(action(screen, "Cutting_Action_Edit")->iconText(), iconText);
        QCOMPARE(enabled(screen), actions);
        QCOMPARE(var_Boxes, boxes);
        for (const auto& panel : std::as_const(TQuenlow_NS::var_CuttingLineWidgets))
            QCOMPARE(panel->var_Button_ToLine->isEnabled(), panelsReserved);
        QCOMPARE(screen.var_TView_Feeder->contextMenuPolicy(), panelsReserved ? Qt::CustomContextMenu : Qt::NoContextMenu);
        QCOMPARE(screen.var_TView_Feeder->property("prp_Reserved").toBool(), panelsReserved);
        // The first request asks for the lock; each later one follows the icon text.
        QCOMPARE(sends.at(0).at(0).toInt(), int(TQuenlow_NS::FEEDER_RESERVE));
        // The first request always asks for the lock with "1".
        QCOMPARE(sends.at(0).at(1).toByteArray(), QByteArray("1"));
        int refresh = 0;
        for (const auto& send : sends) {
            if (send.at(0).toInt() == TQuenlow_NS::FEEDER_REFRESH) {
                QCOMPARE(send.at(1).toByteArray(), QByteArray());
                ++refresh;
            }
        }
        QCOMPARE(refresh, refreshSent);
        // The second request follows the Stop Edit icon left by the grant, so it gives the lock
        // back with "0".
        if (answers.size() > 1)
            QCOMPARE(sends.at(1).at(1).toByteArray(), QByteArray("0"));
    }

    // The connection comes back: the screen shows the lock free, and open
    // move dialogs can be closed.
    void reconnection()
    {
        Mode_Cutting screen(nullptr);
        screen.func_LoadData();
        answer(screen, "1|Olivia Office");
        // Opens a feeder-to-line dialog while the lock is held; it has no close button then.
        screen.slot_MoveFiles_FeederToLine({QStringLiteral("L1")}, QStringLiteral("1"));
        QCOMPARE(TQuenlow_NS::var_LineFeederDialogs.size(), 1);
        Dialog_LineToFeederToLine* dialog = TQuenlow_NS::var_LineFeederDialogs.first();
        QVERIFY(!dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        // A reconnect drops the lock display and gives open dialogs a close button, so they can be
        // dismissed.
        screen.func_ReconnectingServer();
        QCOMPARE(action(screen, "Cutting_Action_Edit")->iconText(), QStringLiteral("Start Edit"));
        QCOMPARE(enabled(screen), QStringLiteral("1000110")); // the dialog still holds Refresh Feeder
        QVERIFY(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QSignalSpy refresh(&screen, &Mode_Cutting::signal_FeederRefresh);
        dialog->close();
        // The dialog leaves the registry and the refresh is sent only after control returns to the
        // event loop, hence the polling waits.
        QTRY_VERIFY_WITH_TIMEOUT(TQuenlow_NS::var_LineFeederDialogs.isEmpty(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(refresh.size(), 1, 10000);
        // With no dialog left, Refresh Feeder is on again.
        QCOMPARE(enabled(screen), QStringLiteral("1001110"));
    }

    // To Lines: one feeder-to-line request per line with released programs;
    // To Lines and Refresh Feeder return when the last dialog is gone.
    void toLines()
    {
        Mode_Cutting screen(nullptr);
        screen.func_LoadData();
        connectModule(screen);
        answer(screen, "1|Olivia Office");
        QSignalSpy sends(&screen, &Mode_Cutting::signal_SendSocketData);
        action(screen, "Cutting_Action_ToLines")->trigger();
        QCOMPARE(sends.size(), 2);
        QStringList lines;
        QStringList programs;
        for (const auto& send : sends) {
            QCOMPARE(send.at(0).toInt(), int(TQuenlow_NS::FEEDER_FEED_TO_LINE));
            // The payload is "key|line|programs", and the key names the dialog registered for this
            // move.
            const QList<QByteArray> fields = send.at(1).toByteArray().split('|');
            QCOMPARE(fields.size(), 3);
            QVERIFY(TQuenlow_NS::var_LineFeederDialogs.contains(QString::fromUtf8(fields.at(0))));
            lines.append(QString::fromUtf8(fields.at(1)));
            programs.append(QString::fromUtf8(fields.at(2)));
        }
        QCOMPARE(lines, (QStringList{"1", "3"}));
        // Names are joined with commas in sorted order: L3a before L3b.
        QCOMPARE(programs, (QStringList{"L1", "L3a,L3b"}));
        // While dialogs are open, To Lines and Refresh Feeder are off.
        QCOMPARE(enabled(screen), QStringLiteral("1100111"));
        // A dialog shown again does not send again.
        TQuenlow_NS::var_LineFeederDialogs.first()->hide();
        TQuenlow_NS::var_LineFeederDialogs.first()->show();
        QCOMPARE(sends.size(), 2);
        QSignalSpy refresh(&screen, &Mode_Cutting::signal_FeederRefresh);
        delete TQuenlow_NS::var_LineFeederDialogs.first().data();
        // One dialog is still open, so nothing is given back yet.
        QCOMPARE(enabled(screen), QStringLiteral("1100111"));
        delete TQuenlow_NS::var_LineFeederDialogs.first().data();
        // Deleting the last dialog emits one refresh request right away.
        QCOMPARE(refresh.size(), 1);
        // Once the queued reload answers, every control is on again because the lock is still
        // held.
        QTRY_COMPARE_WITH_TIMEOUT(enabled(screen), QStringLiteral("1111111"), 10000);
    }

    void moveRequest()
    {
        Mode_Cutting screen(nullptr);
        screen.func_LoadData();
        QSignalSpy sends(&screen, &Mode_Cutting::signal_SendSocketData);
        // An empty list of programs sends nothing and opens no dialog.
        screen.slot_MoveFiles_LineToFeeder({}, QStringLiteral("2"));
        QCOMPARE(sends.size(), 0);
        // The line id " 2" goes out trimmed as "2".
        screen.slot_MoveFiles_LineToFeeder({QStringLiteral("P1"), QStringLiteral("P2")}, QStringLiteral(" 2"));
        QCOMPARE(sends.size(), 1);
        QCOMPARE(sends.at(0).at(0).toInt(), int(TQuenlow_NS::FEEDER_LINE_TO_FEED));
        const QList<QByteArray> fields = sends.at(0).at(1).toByteArray().split('|');
        QCOMPARE(fields.mid(1), (QList<QByteArray>{"2", "P1,P2"}));
        Dialog_LineToFeederToLine* dialog = TQuenlow_NS::var_LineFeederDialogs.value(QString::fromUtf8(fields.at(0)));
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("LINE  2 TO FEEDER"));
        // The server's answers reach the dialog through the screen.
        QByteArray start = "Feeder_3|" + fields.at(0);
        screen.func_CommandAnswer(TQuenlow_NS::FEEDER_LINE_TO_FEED, start);
        QCOMPARE(dialog->var_Key, QStringLiteral("Feeder_3"));
    }

    // Refresh Feeder and Refresh Lines come back with their answers only.
    void refreshActions()
    {
        Mode_Cutting screen(nullptr);
        screen.func_LoadData();
        connectModule(screen);
        QSignalSpy sends(&screen, &Mode_Cutting::signal_SendSocketData);
        QSignalSpy folders(&screen, &Mode_Cutting::signal_ReconnectFolders_Lines);
        action(screen, "Cutting_Action_Refresh_Feeder")->trigger();
        // Refresh Feeder stays off until the queued FEEDER_REFRESH answer arrives.
        QCOMPARE(enabled(screen), QStringLiteral("1000110"));
        QTRY_COMPARE_WITH_TIMEOUT(enabled(screen), QStringLiteral("1001110"), 10000);
        action(screen, "Cutting_Action_Refresh_Dirs")->trigger();
        QCOMPARE(sends.size(), 1);
        QCOMPARE(sends.at(0).at(0).toInt(), int(TQuenlow_NS::RECONNECT_FOLDERS_LINES));
        QByteArray empty;
        // Answers of other kinds leave Refresh Lines off and emit no signal.
        screen.func_ReconnectFoldersAnswer(TQuenlow_NS::RECONNECT_FOLDERS_VIEW, empty);
        screen.func_CommandAnswer(TQuenlow_NS::FTP_DOWNLOAD_CUTTING_LAYOUT, empty);
        // Refresh Lines is still off: 1001010.
        QCOMPARE(enabled(screen), QStringLiteral("1001010"));
        QCOMPARE(folders.size(), 0);
        // Only the RECONNECT_FOLDERS_LINES answer turns Refresh Lines back on and emits
        // signal_ReconnectFolders_Lines, once.
        screen.func_ReconnectFoldersAnswer(TQuenlow_NS::RECONNECT_FOLDERS_LINES, empty);
        QCOMPARE(enabled(screen), QStringLiteral("1001110"));
        QCOMPARE(folders.size(), 1);
    }

    // The heap table's menu for the selection, and which change each entry asks for
    // (without a database every change ends in its operation's box).
    void heapMenu_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("entries");
        // A selection that holds released programs offers both statuses and the move into Standing
        // Programs.
        QTest::newRow("released and blocked")
            << QStringList{"H1", "H2", "H6"}
            << QStringList{"Info", "[Change STATUS to:]", "RELEASED", "BLOCKED", "[Change Location to:]", "Saw 1", "Saw 2",
                           "Saw 3", "[Move Programs into:]", "Standing Programs"};
        // With only blocked programs selected, the menu offers RELEASED as the only status and no
        // Standing Programs entry.
        QTest::newRow("blocked only") << QStringList{"H6", "H7"}
                                      << QStringList{"Info", "[Change STATUS to:]", "RELEASED", "[Change Location to:]",
                                                     "Saw 1", "Saw 2", "Saw 3"};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }
    void heapMenu()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, entries);
        Mode_Cutting screen(nullptr);
        screen.func_LoadData();
        QAbstractItemModel* heap = screen.var_TView_Feeder->model();
        for (int row = 0; row < heap->rowCount(); ++row) {
            if (selected.contains(heap->index(row, 0).data(Qt::UserRole).toString()))
                screen.var_TView_Feeder->selectionModel()->select(heap->index(row, 0),
                                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        // The selection counter follows the table's selection, using the same counter format.
        QCOMPARE(screen.var_Selected_Qty->text(), TQuenlow_NS::func_CounterText(QStringLiteral("SELECTED: %1"), selected.size()));
        // The returned actions belong to the caller, hence the qDeleteAll at the end.
        const QList<QAction*> actions = screen.func_HeapMenuActions();
        QStringList texts;
        for (const QAction* entry : actions)
            texts.append(entry->isSeparator() ? QStringLiteral("[%1]").arg(entry->text()) : entry->text());
        QCOMPARE(texts, entries);
        const QStringList titles{"RELEASED", "Saw 2", "Standing Programs"};
        QStringList boxes;
        for (QAction* entry : actions) {
            if (!titles.contains(entry->text()))
                continue;
            var_Boxes.clear();
            entry->trigger();
            // Keeps only the title, the part before "|", of the first box each entry raised.
            boxes.append(var_Boxes.value(0).section(QLatin1Char('|'), 0, 0));
        }
        // RELEASED leads to a status change, Saw 2 to a line change, and Standing Programs,
        // offered only when H1 is selected, to a location change.
        const QStringList expected = selected.isEmpty() ? QStringList{}
                                     : selected.contains("H1")
                                         ? QStringList{"FEEDER - Change Status", "FEEDER - Change Line", "FEEDER - Change Location"}
                                         : QStringList{"FEEDER - Change Status", "FEEDER - Change Line"};
        QCOMPARE(boxes, expected);
        qDeleteAll(actions);
    }

    // Columns and rows follow their numeric order, gaps or not.
    void layout()
    {
        QTemporaryDir dir;
        func_LineSettings(dir, 3, {QStringLiteral("5,2"), QStringLiteral("0"), QStringLiteral("5,0")});
        Mode_Cutting screen(nullptr);
        QLayout* lines = screen.var_Frame_Lines->layout();
        QVERIFY(lines);
        // Columns 0 and 5 become two layouts in numeric order; the gap between them leaves no
        // empty column.
        QCOMPARE(lines->count(), 2);
        QLayout* first = lines->itemAt(0)->layout();
        QLayout* second = lines->itemAt(1)->layout();
        QCOMPARE(first->count(), 1);
        QCOMPARE(first->itemAt(0)->widget(), TQuenlow_NS::var_CuttingLineWidgets.value(QStringLiteral("2")).data());
        QCOMPARE(second->count(), 2);
        QCOMPARE(second->itemAt(0)->widget(), TQuenlow_NS::var_CuttingLineWidgets.value(QStringLiteral("3")).data());
        QCOMPARE(second->itemAt(1)->widget(), TQuenlow_NS::var_CuttingLineWidgets.value(QStringLiteral("1")).data());
        // Restores the default three-line settings for the tests that run after this one.
        func_LineSettings(var_Dir, 3);
    }
};

// Builds a main function that runs every private slot of this class as a test.
QTEST_MAIN(tst_Mode_Cutting)
#include "tst_Mode_Cutting.moc"

// The cutting line panel: what its buttons and menus emit, its counters, its
// reserved state and its folder view.

#include "KR_Model_Feeder.h"
#include "KR_ProxyModel_Feeder.h"
#include "KR_SqlQueryModel_Feeder.h"
#include "TQuenlow_Cutting.h"
#include "TQuenlow_NS.h"
#include "Widget_CuttingLine.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace
{
// One feeder row for the tests. name is the key that select() matches and that the signals carry.
// status splits programs into released and blocked. reworks and priority decide where toLine
// places a released program.
struct Program
{
    QString name;
    QString status;
    bool reworks;
    int priority;
};
} // namespace
// Lets QTest::addColumn<QList<Program>> and QFETCH carry the struct through the QVariant-based
// test data.
Q_DECLARE_METATYPE(Program)

class tst_Widget_CuttingLine : public QObject
{
    Q_OBJECT

private:
    // A panel of line "4" over a feeder of the given programs (all on line 4).
    static void fill(KR_SqlQueryModel_Feeder& pModel, const QList<Program>& pPrograms, const QString& pLine = "4")
    {
        // Each program goes in through the feeder model with an empty last argument. The line
        // defaults to "4", the line whose proxy the panels are given, so every row reaches the
        // panel unless another line is passed.
        for (const Program& program : pPrograms)
            pModel.func_GetFeederModel()->func_AppendProgram(program.name, pLine, program.status, program.priority,
                                                             program.reworks, QString());
    }
    // Matches rows by the Qt::UserRole data of column 0, not by the shown text. Names not in the
    // model are skipped. Select|Rows adds whole rows to the current selection, so repeated calls
    // accumulate.
    static void select(Widget_CuttingLine& pPanel, const QStringList& pNames)
    {
        QAbstractItemModel* model = pPanel.var_TView_Feeder->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            if (pNames.contains(model->index(row, 0).data(Qt::UserRole).toString()))
                pPanel.var_TView_Feeder->selectionModel()->select(model->index(row, 0),
                                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Separators are put in brackets so the expected lists can tell section headings such as
    // "[Move to Line:]" from entries that can be clicked.
    static QStringList texts(const QList<QAction*>& pActions)
    {
        QStringList list;
        for (const QAction* action : pActions)
            list.append(action->isSeparator() ? QStringLiteral("[%1]").arg(action->text()) : action->text());
        return list;
    }
    // Returns the first action whose text matches exactly and case-sensitively ("saw 10" is not
    // "Saw 10"), or nullptr. Callers that dereference the result rely on the entry being there.
    static QAction* find(const QList<QAction*>& pActions, const QString& pText)
    {
        for (QAction* action : pActions) {
            if (action->text() == pText)
                return action;
        }
        return nullptr;
    }

private slots:
    // Runs after every test function. feederMenu registers stack panels by pointer in this global
    // registry, and clearing it keeps later tests from seeing panels that are already destroyed.
    void cleanup() { TQuenlow_NS::var_CuttingLineWidgets.clear(); }

    // Encodes the order in which the line button sends programs. In the first row, released
    // non-reworks come first by name (P3 before P9, even though P9 has priority 1). Reworks follow
    // by priority (P2 at 1, then P1 at 2). Blocked P0 is left out.
    void toLine_data()
    {
        QTest::addColumn<QList<Program>>("programs");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("released by name, then reworks by priority")
            << QList<Program>{{"P3", "RELEASED", false, 5}, {"P9", "RELEASED", false, 1}, {"P1", "RELEASED", true, 2},
                              {"P2", "RELEASED", true, 1}, {"P0", "BLOCKED", false, 0}}
            << QStringList{"P3", "P9", "P2", "P1"};
        // With equal priority 1, the name decides, so R1 goes before R2. The non-rework A still
        // leads, whatever its priority of 9.
        QTest::newRow("same priority by name")
            << QList<Program>{{"R2", "RELEASED", true, 1}, {"R1", "RELEASED", true, 1}, {"A", "RELEASED", false, 9}}
            << QStringList{"A", "R1", "R2"};
        // When no program is released, the expected list is empty, which toLine takes to mean no
        // signal at all.
        QTest::newRow("all blocked") << QList<Program>{{"B1", "BLOCKED", false, 1}, {"B2", "BLOCKED", true, 1}}
                                     << QStringList{};
        QTest::newRow("no programs") << QList<Program>{} << QStringList{};
    }
    // Sends the released programs in the order set by the data rows, together with the panel's own
    // line id. An empty expected list means the signal must not fire, not that it fires with an
    // empty list.
    void toLine()
    {
        QFETCH(QList<Program>, programs);
        QFETCH(QStringList, sent);
        KR_SqlQueryModel_Feeder model;
        fill(model, programs);
        Widget_CuttingLine panel(QStringLiteral("4"), QStringLiteral("Saw 4"), QString());
        // model is declared before panel, so it is destroyed after it and the proxy's source
        // outlives the panel.
        panel.func_SetFeederModel(model.func_CreateLineProxy(QStringLiteral("4")));
        QSignalSpy spy(&panel, &Widget_CuttingLine::signal_MoveFiles_ToLine);
        panel.slot_LineFeederToLine();
        if (sent.isEmpty()) {
            QCOMPARE(spy.size(), 0);
            return;
        }
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), sent);
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("4"));
    }

    // Unlike toLine, the heap sends every program of the line, blocked ones included. They are
    // ordered by name, so B and A come out as A, B, and the target line is "0".
    void toHeap()
    {
        KR_SqlQueryModel_Feeder model;
        fill(model, {{"B", "BLOCKED", false, 1}, {"A", "RELEASED", true, 1}});
        Widget_CuttingLine panel(QStringLiteral("4"), QStringLiteral("Saw 4"), QString());
        QSignalSpy spy(&panel, &Widget_CuttingLine::signal_Feeder_ChangeLine);
        // With no feeder model set, the slot must emit nothing.
        panel.slot_LineFeederToHeap(); // no model yet
        QCOMPARE(spy.size(), 0);
        panel.func_SetFeederModel(model.func_CreateLineProxy(QStringLiteral("4")));
        panel.slot_LineFeederToHeap();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(), (QStringList{"A", "B"}));
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("0"));
        Widget_CuttingLine empty(QStringLiteral("5"), QStringLiteral("Saw 5"), QString());
        QSignalSpy emptySpy(&empty, &Widget_CuttingLine::signal_Feeder_ChangeLine);
        empty.func_SetFeederModel(model.func_CreateLineProxy(QStringLiteral("5")));
        empty.slot_LineFeederToHeap();
        QCOMPARE(emptySpy.size(), 0);
    }

    // The feeder menu's entries and what its status entries send.
    void feederMenu_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("releasedSends");
        QTest::addColumn<QStringList>("blockedSends");
        // The location part lists the heap and then every registered panel's title as given, own
        // line included. The order "Saw 1", "saw 10", "Saw 2" is neither numeric nor
        // case-sensitive.
        const QStringList tail{"[Change Location to:]", "Heap", "Saw 1", "saw 10", "Saw 2", "Saw 4", "[Move to Line:]", "To Cut"};
        // A (released) and B (blocked) are selected, so both status entries appear. Each entry
        // sends only the programs not already in that status: RELEASED sends B, and BLOCKED sends
        // A.
        QTest::newRow("one of each") << QStringList{"A", "B"}
                                     << (QStringList{"Info", "[Change STATUS to:]", "RELEASED", "BLOCKED"} + tail)
                                     << QStringList{"B"} << QStringList{"A"};
        // Both selected programs are already released, so only BLOCKED is offered, and it sends
        // both.
        QTest::newRow("released only") << QStringList{"A", "C"}
                                       << (QStringList{"Info", "[Change STATUS to:]", "BLOCKED"} + tail) << QStringList{}
                                       << QStringList{"A", "C"};
        QTest::newRow("blocked only") << QStringList{"B"} << (QStringList{"Info", "[Change STATUS to:]", "RELEASED"} + tail)
                                      << QStringList{"B"} << QStringList{};
        // With nothing selected, the menu has no entries at all.
        QTest::newRow("nothing") << QStringList{} << QStringList{} << QStringList{} << QStringList{};
    }
    void feederMenu()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, releasedSends);
        QFETCH(QStringList, blockedSends);
        KR_SqlQueryModel_Feeder model;
        fill(model, {{"A", "RELEASED", false, 1}, {"B", "BLOCKED", false, 1}, {"C", "RELEASED", false, 1}});
        Widget_CuttingLine panel(QStringLiteral("4"), QStringLiteral("Saw 4"), QString());
        Widget_CuttingLine one(QStringLiteral("1"), QStringLiteral("Saw 1"), QString());
        Widget_CuttingLine ten(QStringLiteral("10"), QStringLiteral("saw 10"), QString());
        Widget_CuttingLine two(QStringLiteral("2"), QStringLiteral("Saw 2"), QString());
        // The menu builds its location entries from this global registry keyed by line id. cleanup
        // empties it after the test.
        for (Widget_CuttingLine* line : {&panel, &one, &ten, &two})
            TQuenlow_NS::var_CuttingLineWidgets.insert(line->var_LineID, line);
        // The title label shows the title in upper case, while the menu keeps the original case
        // "saw 10".
        QCOMPARE(ten.var_Label_Title->text(), QStringLiteral("SAW 10"));
        panel.func_SetFeederModel(model.func_CreateLineProxy(QStringLiteral("4")));
        select(panel, selected);
        QSignalSpy status(&panel, &Widget_CuttingLine::signal_Feeder_ChangeStatus);
        QSignalSpy line(&panel, &Widget_CuttingLine::signal_Feeder_ChangeLine);
        QSignalSpy cut(&panel, &Widget_CuttingLine::signal_MoveFiles_ToLine);
        const QList<QAction*> actions = panel.func_FeederMenuActions();
        QCOMPARE(texts(actions), entries);
        // The empty-selection row stops here, since every step below needs entries.
        if (actions.isEmpty())
            return;
        // The panel's own line is listed but disabled, and other lines stay enabled.
        QVERIFY(!find(actions, QStringLiteral("Saw 4"))->isEnabled());
        QVERIFY(find(actions, QStringLiteral("saw 10"))->isEnabled());
        if (QAction* released = find(actions, QStringLiteral("RELEASED")))
            released->trigger();
        if (QAction* blocked = find(actions, QStringLiteral("BLOCKED")))
            blocked->trigger();
        // Groups the status emissions by target status. A status entry missing from the menu
        // leaves no key, and value() then gives the empty list the data expects.
        QMap<QString, QStringList> sends;
        for (const QList<QVariant>& call : status)
            sends.insert(call.at(1).toString(), call.at(0).toStringList());
        QCOMPARE(sends.value(QStringLiteral("RELEASED")), releasedSends);
        QCOMPARE(sends.value(QStringLiteral("BLOCKED")), blockedSends);
        // A line change sends the selection as cleaned and sorted by func_CleanSorted, together
        // with the target's line id "10".
        find(actions, QStringLiteral("saw 10"))->trigger();
        QCOMPARE(line.size(), 1);
        QCOMPARE(line.at(0).at(0).toStringList(), TQuenlow_NS::func_CleanSorted(selected));
        QCOMPARE(line.at(0).at(1).toString(), QStringLiteral("10"));
        // line.at(1) is the second change-line emission. The heap entry targets line "0".
        find(actions, QStringLiteral("Heap"))->trigger();
        QCOMPARE(line.at(1).at(1).toString(), QStringLiteral("0"));
        // "To Cut" emits signal_MoveFiles_ToLine, not a line change, and carries the same cleaned
        // and sorted selection.
        find(actions, QStringLiteral("To Cut"))->trigger();
        QCOMPARE(cut.size(), 1);
        QCOMPARE(cut.at(0).at(0).toStringList(), TQuenlow_NS::func_CleanSorted(selected));
        qDeleteAll(actions);
    }

    // A new panel starts unreserved: both move buttons are disabled and the feeder view has no
    // context menu. func_SetReserved switches the buttons, the context menus of both views and the
    // prp_Reserved property on the feeder view. The open-folder button stays enabled either way.
    void reserved()
    {
        Widget_CuttingLine panel(QStringLiteral("1"), QStringLiteral("Saw 1"), QString());
        QVERIFY(!panel.var_Button_ToHeap->isEnabled());
        QVERIFY(!panel.var_Button_ToLine->isEnabled());
        QCOMPARE(panel.var_TView_Feeder->contextMenuPolicy(), Qt::NoContextMenu);
        panel.func_SetReserved(true);
        QVERIFY(panel.var_Button_ToHeap->isEnabled() && panel.var_Button_ToLine->isEnabled());
        QCOMPARE(panel.var_TView_Feeder->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(panel.var_LView_Folder->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(panel.var_TView_Feeder->property("prp_Reserved").toBool(), true);
        panel.func_SetReserved(false);
        QVERIFY(!panel.var_Button_ToLine->isEnabled());
        QCOMPARE(panel.var_LView_Folder->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(panel.var_TView_Feeder->property("prp_Reserved").toBool(), false);
        QVERIFY(panel.var_Button_OpenFolder->isEnabled());
    }

    // The counters show "-" until a model is set. They then count the proxy's rows in total and by
    // status: 3 programs, of which 2 are released and 1 is blocked.
    void counters()
    {
        KR_SqlQueryModel_Feeder model;
        fill(model, {{"A", "RELEASED", false, 1}, {"B", "BLOCKED", false, 1}, {"C", "RELEASED", false, 1}});
        Widget_CuttingLine panel(QStringLiteral("4"), QStringLiteral("Saw 4"), QString());
        QCOMPARE(panel.var_Program_Qty->text(), QStringLiteral("Qty:     -"));
        panel.func_SetFeederModel(model.func_CreateLineProxy(QStringLiteral("4")));
        QCOMPARE(panel.var_Program_Qty->text(), QStringLiteral("Qty:     3"));
        QCOMPARE(panel.var_Released_Qty->text(), QStringLiteral("RELEASED:     2"));
        QCOMPARE(panel.var_Blocked_Qty->text(), QStringLiteral("BLOCKED:     1"));
        select(panel, {"A", "B"});
        QCOMPARE(panel.var_Selected_Qty->text(), QStringLiteral("SELECTED:     2"));
        // slot_UpdateModel(true) puts the program counters back to "-" but leaves the selection
        // count at 2.
        panel.slot_UpdateModel(true);
        QCOMPARE(panel.var_Program_Qty->text(), QStringLiteral("Qty:     -"));
        QCOMPARE(panel.var_Released_Qty->text(), QStringLiteral("RELEASED:     -"));
        QCOMPARE(panel.var_Selected_Qty->text(), QStringLiteral("SELECTED:     2"));
    }

    // The count is the line folder's, whichever folder a notification names;
    // an empty or unreachable line path shows an empty panel.
    void folderCount_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("count");
        // base/line holds QZ1 and QZ2, so it has 2 entries. base itself holds a, b, c and line, 4
        // entries, which is what a count taken from the parent folder would show.
        QTest::newRow("line folder") << "base/line" << 2;
        QTest::newRow("empty path") << "" << 0;
        QTest::newRow("unreachable path") << "base/gone" << 0;
    }
    void folderCount()
    {
        QFETCH(QString, line);
        QFETCH(int, count);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char* folder : {"base/line/QZ1", "base/line/QZ2", "base/a", "base/b", "base/c"})
            QVERIFY(QDir(dir.path()).mkpath(QString::fromLatin1(folder)));
        // Clears the global folder filters so that every sub-folder counts.
        TQuenlow_NS::var_LineFolderFilters.clear();
        // An empty line path gives the panel a null QString, not a path under the temporary
        // folder.
        Widget_CuttingLine panel(QStringLiteral("1"), QStringLiteral("Saw 1"), line.isEmpty() ? QString() : dir.filePath(line));
        panel.slot_SetRootPath();
        // The folder model fills in asynchronously, so the counter is polled for up to 30 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(panel.var_FolderCount, count, 30000);
        const QAbstractItemModel* model = panel.var_LView_Folder->model();
        // With no path there may be no model at all. Otherwise the rows under the view's root
        // index must equal the counter.
        QCOMPARE(model ? model->rowCount(panel.var_LView_Folder->rootIndex()) : 0, count);
        // A notification for a parent folder, as while the model builds the path.
        panel.slot_FolderChanged(panel.var_FolderModel->index(dir.filePath(QStringLiteral("base"))), 0, 0);
        // The notification for base, which has 4 entries, must leave the count at the line
        // folder's value.
        QCOMPARE(panel.var_FolderCount, count);
        // An invalid index is ignored in the same way.
        panel.slot_FolderChanged(QModelIndex(), 0, 0);
        QCOMPARE(panel.var_FolderCount, count);
    }

    // Sub-folders only, filtered by the templates known when the model is built.
    void folders()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir root(dir.path());
        // Two folders and five plain files are created. The expected count of 2 shows that files
        // are not counted.
        QVERIFY(root.mkdir(QStringLiteral("QZWHT20_0001")) && root.mkdir(QStringLiteral("CSBLK12_0001")));
        for (int file = 0; file < 5; ++file) {
            QFile plain(root.filePath(QStringLiteral("f%1.txt").arg(file)));
            QVERIFY(plain.open(QIODevice::WriteOnly));
        }
        TQuenlow_NS::var_LineFolderFilters.clear();
        Widget_CuttingLine panel(QStringLiteral("1"), QStringLiteral("Saw 1"), dir.path());
        QSignalSpy changed(&panel, &Widget_CuttingLine::signal_FolderChanged);
        panel.slot_SetRootPath();
        QTRY_COMPARE_WITH_TIMEOUT(panel.var_FolderCount, 2, 30000);
        QCOMPARE(panel.var_Folder_Qty->text(), QStringLiteral("Qty:     2"));
        // A folder created on disk later is picked up by the model on its own, without a new root
        // path. By then signal_FolderChanged has fired at least twice.
        QVERIFY(root.mkdir(QStringLiteral("QZWHT20_0002")));
        QTRY_COMPARE_WITH_TIMEOUT(panel.var_FolderCount, 3, 30000);
        QVERIFY(changed.size() >= 2);
        // The folder menu sends the selected folders back to the feeder.
        QVERIFY(panel.func_FolderMenuActions().isEmpty());
        const QModelIndex root_ = panel.var_LView_Folder->rootIndex();
        // Selects only the QZ folders, so CSBLK12_0001 stays out of what the menu sends.
        for (int row = 0; row < panel.var_FolderModel->rowCount(root_); ++row) {
            const QModelIndex entry = panel.var_FolderModel->index(row, 0, root_);
            if (entry.data().toString().startsWith(QLatin1String("QZ")))
                panel.var_LView_Folder->selectionModel()->select(entry, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        const QList<QAction*> folderMenu = panel.func_FolderMenuActions();
        QCOMPARE(texts(folderMenu), (QStringList{"Info", "[Move to:]", "Feeder"}));
        QSignalSpy toFeeder(&panel, &Widget_CuttingLine::signal_MoveFiles_ToFeeder);
        find(folderMenu, QStringLiteral("Feeder"))->trigger();
        QCOMPARE(toFeeder.size(), 1);
        // The selected folder names come out sorted and carry the panel's line id "1".
        QCOMPARE(toFeeder.at(0).at(0).toStringList(), (QStringList{"QZWHT20_0001", "QZWHT20_0002"}));
        QCOMPARE(toFeeder.at(0).at(1).toString(), QStringLiteral("1"));
        qDeleteAll(folderMenu);
        // Filters set at this point are not applied until slot_SetRootPath runs again.
        TQuenlow_NS::var_LineFolderFilters = QStringList{QStringLiteral("QZ*")};
        QCOMPARE(panel.var_FolderCount, 3); // only the next root path reads the filters
        panel.slot_SetRootPath();
        // With "QZ*", CSBLK12_0001 is hidden, so the count drops from 3 to 2.
        QTRY_COMPARE_WITH_TIMEOUT(panel.var_FolderCount, 2, 30000);
        // Resets the global so that later tests see every folder.
        TQuenlow_NS::var_LineFolderFilters.clear();
        // The backup path is the line path with "/backup" appended.
        QCOMPARE(panel.var_BackupPath, dir.path() + QStringLiteral("/backup"));
    }
};

// QTEST_MAIN creates the application object that the panel's widgets need.
QTEST_MAIN(tst_Widget_CuttingLine)
#include "tst_Widget_CuttingLine.moc"

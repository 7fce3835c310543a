/*
 * Tests the folders dock against a folder tree that initTestCase builds once in a temporary
 * directory. Before building a dock, each test installs fresh INI settings under the module's name
 * in KR_Static::var_Settings through useSettings, and cleanup removes that entry after each test.
 * The FOLDERS_VIEW keys give each group's caption, Path, Filter and Filter/Dirs, and a pane index
 * per mode under ToShowIn. QFileSystemModel reads folders in the background, so counts are polled
 * with ten-second timeouts.
 */
#include "Dock_FordersView.h"
#include "KR_FoldersView_Proxy.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Values = QList<QPair<QString, QString>>;

// The folders dock against folders in a temporary directory.
class tst_Dock_FordersView : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    // Owns the settings object whose raw pointer useSettings puts into KR_Static::var_Settings;
    // the pointer stays valid until the next useSettings call resets this member.
    std::unique_ptr<QSettings> var_Settings;

    void touch(const QString& pPath)
    {
        QDir().mkpath(QFileInfo(var_Dir.filePath(pPath)).path());
        QFile file(var_Dir.filePath(pPath));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // Fresh settings of the module holding the groups given (key, value).
    void useSettings(const Values& pValues)
    {
        // The counter gives every call its own file (settings-1.ini, settings-2.ini, ...), so no
        // key written for an earlier test is still on disk when a later one starts.
        var_Settings.reset(new QSettings(var_Dir.filePath(QStringLiteral("settings-%1.ini").arg(++var_Count)),
                                         QSettings::IniFormat));
        for (const auto& value : pValues)
            var_Settings->setValue(value.first, value.second);
        // Only the pointer is registered; ownership stays with var_Settings, and cleanup removes
        // the entry before the next reset deletes the object.
        KR_Static::var_Settings.insert(QLatin1String(TQuenlow_NS::var_ModuleName), var_Settings.get());
    }
    int var_Count = 0;

    QString path(const QString& pName) const { return var_Dir.filePath(pName); }

private slots:
    void initTestCase()
    {
        QVERIFY(var_Dir.isValid());
        // paneCounts expects 2 for the filter "*.pgm|*.PGM", so c.Pgm, notes.txt and the sub
        // folder stay out of that listing; dirs holds two folders and one file for the
        // directory-only and file-only rows.
        for (const char* name : {"pgm/a.pgm", "pgm/b.PGM", "pgm/c.Pgm", "pgm/notes.txt", "pgm/sub/d.pgm",
                                 "dirs/one/x", "dirs/two/y", "dirs/file.txt"})
            touch(QString::fromLatin1(name));
        // The empty folder has no file in it, so touch cannot create it.
        QDir().mkpath(path(QStringLiteral("empty")));
    }

    // Runs after every test function, so a dock built in a later test never finds the previous
    // test's settings.
    void cleanup() { KR_Static::var_Settings.remove(QLatin1String(TQuenlow_NS::var_ModuleName)); }

    void formStartsEmpty()
    {
        QDockWidget named;
        named.setObjectName(QStringLiteral("Mine"));
        Ui_Dock_FordersView form;
        form.setupUi(&named);
        QCOMPARE(named.objectName(), QStringLiteral("Mine"));
        // setupUi keeps the object name set beforehand and titles the dock "FOLDERS"; pane object
        // names are 1-based, so pane 0 has var_Folder_1_Total.
        QCOMPARE(named.windowTitle(), QStringLiteral("FOLDERS"));
        for (int pane = 0; pane < 4; ++pane) {
            QCOMPARE(form.var_Folder_Total[pane]->text(), QStringLiteral("0"));
            QCOMPARE(form.var_Folder_Path[pane]->count(), 0);
            QVERIFY(form.var_Button_Folder[pane]->text().isEmpty());
            QCOMPARE(form.var_Folder_Total[pane]->objectName(), QStringLiteral("var_Folder_%1_Total").arg(pane + 1));
        }
        Dock_FordersView dock;
        QCOMPARE(dock.objectName(), QStringLiteral("Dock_FordersView"));
        QVERIFY(dock.features().testFlag(QDockWidget::DockWidgetClosable));
    }

    // Pane texts per mode and the dock's visibility, from the ToShowIn values.
    void paneTextsPerMode_data()
    {
        QTest::addColumn<Values>("settings");
        QTest::addColumn<QStringList>("manifestPanes");
        QTest::addColumn<QStringList>("cuttingPanes");
        QTest::addColumn<QList<bool>>("visible");
        // The placeholder text that a pane shows when no group is placed in it.
        const QString none = QStringLiteral("[-----]");
        QTest::newRow("no groups") << Values{} << QStringList{none, none, none, none}
                                   << QStringList{none, none, none, none}
                                   << QList<bool>{false, false, false, false};
        // With no Mode_Manifest key, G1 lands in pane 0; the Cutting value of -1 leaves all panes
        // empty in that mode and hides the dock only in the fourth mode.
        QTest::newRow("not on cutting")
            << Values{{"FOLDERS_VIEW/G1", "Programs"},
                                              {"FOLDERS_VIEW/G1/ToShowIn/Mode_Cutting", "-1"}}
            << QStringList{"Programs", none, none, none} << QStringList{none, none, none, none}
            << QList<bool>{true, true, true, false};
        // " 2 " is read as pane 2, like "2", and the later group B takes that pane from A; the
        // Cutting value "abc" puts B in pane 0.
        QTest::newRow("later group wins the pane")
            << Values{{"FOLDERS_VIEW/A", "First"},
                                              {"FOLDERS_VIEW/A/ToShowIn/Mode_Manifest", " 2 "},
                                              {"FOLDERS_VIEW/B", "Second"},
                                              {"FOLDERS_VIEW/B/ToShowIn/Mode_Manifest", "2"},
                                              {"FOLDERS_VIEW/B/ToShowIn/Mode_Cutting", "abc"}}
            << QStringList{none, none, "Second", none} << QStringList{"Second", none, none, none}
            << QList<bool>{true, true, true, true};
        // Pane index 4 places the group nowhere but still shows the dock in the first mode; -1 and
        // -2 both hide it. Together with the row above, this gives the mode order Manifest, Order,
        // Nesting, Cutting.
        QTest::newRow("pane four or more only shows the dock")
            << Values{{"FOLDERS_VIEW/A", "Far"},
                                              {"FOLDERS_VIEW/A/ToShowIn/Mode_Manifest", "4"},
                                              {"FOLDERS_VIEW/A/ToShowIn/Mode_Order", "-1"},
                                              {"FOLDERS_VIEW/A/ToShowIn/Mode_Nesting", "-1"},
                                              {"FOLDERS_VIEW/A/ToShowIn/Mode_Cutting", "-2"}}
            << QStringList{none, none, none, none} << QStringList{none, none, none, none}
            << QList<bool>{true, false, false, false};
    }
    void paneTextsPerMode()
    {
        QFETCH(Values, settings);
        QFETCH(QStringList, manifestPanes);
        QFETCH(QStringList, cuttingPanes);
        QFETCH(QList<bool>, visible);
        useSettings(settings);
        Dock_FordersView dock;
        // Right after initialization, the panes show the layout of the first mode, which the
        // manifest expectations describe.
        dock.func_InicializeDock();
        QStringList manifest;
        for (int pane = 0; pane < 4; ++pane)
            manifest << dock.var_Folder_Path[pane]->currentText();
        QCOMPARE(manifest, manifestPanes);
        // One signal_SetVisible per selected mode, so the list holds four values in mode order;
        // the panes read afterwards belong to mode 3, the last one selected.
        QSignalSpy spy(&dock, &Dock_FordersView::signal_SetVisible);
        for (int mode = 0; mode < 4; ++mode)
            dock.slot_SelectedMode(mode);
        QList<bool> reported;
        for (const auto& arguments : spy)
            reported << arguments.at(0).toBool();
        QCOMPARE(reported, visible);
        QStringList cutting;
        for (int pane = 0; pane < 4; ++pane)
            cutting << dock.var_Folder_Path[pane]->currentText();
        QCOMPARE(cutting, cuttingPanes);
        // An unknown mode number reports the dock as hidden.
        dock.slot_SelectedMode(9);
        QCOMPARE(spy.last().at(0).toBool(), false);
    }

    // What a pane lists: its count of the folder's entries.
    void paneCounts_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("dirs");
        QTest::addColumn<int>("count");
        QTest::newRow("pgm either case") << "pgm" << "*.pgm|*.PGM" << false << 2;
        QTest::newRow("directories only") << "dirs" << "*" << true << 2;
        QTest::newRow("files only") << "dirs" << "*" << false << 1;
        QTest::newRow("empty folder") << "empty" << "*" << false << 0;
    }
    void paneCounts()
    {
        QFETCH(QString, folder);
        QFETCH(QString, filter);
        QFETCH(bool, dirs);
        QFETCH(int, count);
        useSettings({{"FOLDERS_VIEW/G", "Group"},
                     {"FOLDERS_VIEW/G/Path", path(folder)},
                     {"FOLDERS_VIEW/G/Filter", filter},
                     {"FOLDERS_VIEW/G/Filter/Dirs", dirs ? "true" : "false"}});
        Dock_FordersView dock;
        dock.func_InicializeDock();
        QCOMPARE(dock.var_Folder_Path[0]->currentText(), QStringLiteral("Group"));
        // Only panes that hold a group show their frame.
        QVERIFY(!dock.var_Frame[0]->isHidden());
        QVERIFY(dock.var_Frame[1]->isHidden());
        QAbstractItemView* view = dock.var_ListView_Folder[0];
        const auto listed = [&]() { return view->model()->rowCount(view->rootIndex()); };
        if (count > 0) {
            // The total label and the view's rows fill in once the background read ends, so both
            // are polled.
            QTRY_COMPARE_WITH_TIMEOUT(dock.var_Folder_Total[0]->text(), QString::number(count), 10000);
            QTRY_COMPARE_WITH_TIMEOUT(listed(), count, 10000);
        } else {
            // The model has read the (empty) folder once it reports the root's children fetched.
            auto* model = qobject_cast<QFileSystemModel*>(dock.var_Proxy[0]->sourceModel());
            QVERIFY(model);
            QSignalSpy loaded(model, &QFileSystemModel::directoryLoaded);
            QVERIFY(loaded.count() > 0 || loaded.wait(10000));
            QCOMPARE(dock.var_Folder_Total[0]->text(), QStringLiteral("0"));
            QCOMPARE(listed(), 0);
        }

        // The placeholder empties the pane; choosing the group again reads the folder anew.
        dock.var_Folder_Path[0]->setCurrentText(dock.var_Placeholder);
        QVERIFY(dock.var_Frame[0]->isHidden());
        QVERIFY(!dock.var_Proxy[0]->sourceModel());
        dock.var_Folder_Path[0]->setCurrentText(QStringLiteral("Group"));
        QVERIFY(!dock.var_Frame[0]->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(listed(), count, 10000);
    }

    void reloadRebuildsOnlyShownPanes()
    {
        useSettings({{"FOLDERS_VIEW/G", "Group"},
                     {"FOLDERS_VIEW/G/Path", path(QStringLiteral("pgm"))},
                     {"FOLDERS_VIEW/G/Filter", "*.pgm"}});
        Dock_FordersView dock;
        dock.func_InicializeDock();
        // QPointer turns null once the model is deleted, which is checked after the reload.
        QPointer<QAbstractItemModel> before = dock.var_Proxy[0]->sourceModel();
        QVERIFY(before);
        dock.func_ReloadFolders();
        // A reload builds a new model for each pane that shows a group and leaves the empty panes
        // without one.
        QVERIFY(dock.var_Proxy[0]->sourceModel() && dock.var_Proxy[0]->sourceModel() != before);
        QCOMPARE(dock.var_Folder_Path[0]->currentText(), QStringLiteral("Group"));
        for (int pane = 1; pane < 4; ++pane) {
            QCOMPARE(dock.var_Folder_Path[pane]->currentText(), dock.var_Placeholder);
            QVERIFY(!dock.var_Proxy[pane]->sourceModel());
        }
        // The old model may be deleted later, so this is polled.
        QTRY_VERIFY(before.isNull());
        // "*.pgm" matches only a.pgm in the pgm folder, giving a total of 1.
        QTRY_COMPARE_WITH_TIMEOUT(dock.var_Folder_Total[0]->text(), QStringLiteral("1"), 10000);
    }

    void closeAsksToHide()
    {
        Dock_FordersView dock;
        dock.show();
        QSignalSpy spy(&dock, &Dock_FordersView::signal_SetVisible);
        // Closing is refused: the dock only emits signal_SetVisible(false) once and stays visible.
        QVERIFY(!dock.close());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QVERIFY(dock.isVisible());
    }
};

// Widgets need a QApplication, which QTEST_MAIN creates.
QTEST_MAIN(tst_Dock_FordersView)
#include "tst_Dock_FordersView.moc"

/*
 * Exercises the module-wide model registry in TQuenlow_NS, which maps integer keys to SQL query
 * models and releases a model through deferred deletion when it is replaced or cleared. The
 * part-type lookups read the model held under MODEL_PART_TYPES. The route-key searches run over
 * var_OrderPaths and var_NestingPaths. Other tests cover the helpers that sort values, run the
 * mount script, open a folder in the configured explorer and switch page columns between side by
 * side and stacked. cleanup runs after every test, so each one starts with an empty registry and
 * with released models already deleted.
 */
#include "KR_MessageBox.h"
#include "KR_TestFiles.h"
#include "KR_SqlQueryModel.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QBoxLayout>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using KR_TestFiles::readFile;
#include <QThread>

// The lookup registry and the module's small helpers.
class tst_TQuenlow_Registry : public QObject
{
    Q_OBJECT

    // A part-type model of the test database: NAME, IS UPSTAND, IS STANDARD UPSTAND.
    static KR_SqlQueryModel* partTypes()
    {
        auto* model = new KR_SqlQueryModel();
        // Uses the connection named "parts", which the calling test must have opened. The query
        // builds its rows from constants, so no table is needed, and the second "Upstand" row
        // carries different flags from the first.
        QSqlDatabase database = QSqlDatabase::database(QStringLiteral("parts"));
        model->func_SetQuery(database,
                             QStringLiteral("SELECT 'Worktop' AS NAME, 0 AS `IS UPSTAND`, 0 AS `IS STANDARD UPSTAND` "
                                            "UNION ALL SELECT 'Upstand', 1, 1 UNION ALL SELECT 'Splashback', 1, 0 "
                                            "UNION ALL SELECT 'Upstand', 0, 0"));
        return model;
    }

private slots:
    void cleanup()
    {
        // Clearing alone only schedules deletion; sending the DeferredDelete events makes the
        // models go now.
        TQuenlow_NS::func_ClearSqlModels();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every model is released once, also one held under two keys.
    void clearReleasesEveryModel()
    {
        // QPointer turns null once the model is deleted, which is how release is observed.
        QPointer<KR_SqlQueryModel> first = new KR_SqlQueryModel();
        QPointer<KR_SqlQueryModel> second = new KR_SqlQueryModel();
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK, first);
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_PART_TYPES, second);
        // second is held under two keys but must be deleted only once.
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_NESTEDSLABS_FEEDER, second);
        // MODEL_SLABS_STOCK is read back through key 0.
        QCOMPARE(TQuenlow_NS::func_GetSqlModel(0), first.data());
        // A missing key reads as nullptr, and the read does not insert it.
        QCOMPARE(TQuenlow_NS::func_GetSqlModel(4), nullptr);
        QVERIFY(!TQuenlow_NS::var_SqlModels.contains(4));
        TQuenlow_NS::func_ClearSqlModels();
        QVERIFY(TQuenlow_NS::var_SqlModels.isEmpty());
        // The model is still alive until the deferred deletions are delivered.
        QVERIFY(!first.isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());
        QVERIFY(second.isNull());
    }

    void replacingAModelReleasesTheOldOne()
    {
        QPointer<KR_SqlQueryModel> old = new KR_SqlQueryModel();
        auto* model = new KR_SqlQueryModel();
        TQuenlow_NS::func_SetSqlModel(7, old);
        // Setting the model a key already holds does not release it.
        TQuenlow_NS::func_SetSqlModel(7, old);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old.isNull());
        // A different model under the key releases the old one.
        TQuenlow_NS::func_SetSqlModel(7, model);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        QCOMPARE(TQuenlow_NS::func_GetSqlModel(7), model);
    }

    // The registry map is changed and read from several threads at once.
    void registryFromManyThreads()
    {
        QList<QThread*> threads;
        // Six threads each set null models under their own keys, from t*100 to t*100+6, read
        // shared keys, run a part-type lookup and clear the whole map every 500 rounds, so writes,
        // reads and clears overlap. The test passes when every thread finishes.
        for (int t = 0; t < 6; ++t) {
            threads << QThread::create([t]() {
                for (int i = 0; i < 3000; ++i) {
                    TQuenlow_NS::func_SetSqlModel(t * 100 + i % 7, nullptr);
                    TQuenlow_NS::func_GetSqlModel(i % 9);
                    TQuenlow_NS::func_IsUpstand(QStringLiteral("Upstand"));
                    if (i % 500 == 0)
                        TQuenlow_NS::func_ClearSqlModels();
                }
            });
            threads.last()->start();
        }
        for (QThread* thread : threads) {
            // wait returns false after 30 seconds, failing the test instead of blocking.
            QVERIFY(thread->wait(30000));
            delete thread;
        }
        TQuenlow_NS::func_ClearSqlModels();
        QVERIFY(TQuenlow_NS::var_SqlModels.isEmpty());
    }

    void partTypeLookups_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("upstand");
        QTest::addColumn<bool>("standard");
        QTest::newRow("worktop") << "Worktop" << false << false;
        // Two rows name "Upstand"; the first row's flags, 1 and 1, decide.
        QTest::newRow("standard upstand, first row counts") << "Upstand" << true << true;
        QTest::newRow("splashback") << "Splashback" << true << false;
        // Names are compared case-sensitively.
        QTest::newRow("other case") << "upstand" << false << false;
        QTest::newRow("not listed") << "Plinth" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void partTypeLookups()
    {
        QFETCH(QString, type);
        QFETCH(bool, upstand);
        QFETCH(bool, standard);
        // cleanup left no part-type model, so the lookup is false.
        QVERIFY(!TQuenlow_NS::func_IsUpstand(QStringLiteral("Upstand")));
        KR_REQUIRE_DB();
        QString error;
        QVERIFY2(KR_TestDb::open(QStringLiteral("parts"), QString(), &error).isOpen(), qPrintable(error));
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK, partTypes());
        // A model under another key is not consulted.
        QVERIFY(!TQuenlow_NS::func_IsUpstand(QStringLiteral("Upstand")));
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_PART_TYPES, partTypes());
        QCOMPARE(TQuenlow_NS::func_IsUpstand(type), upstand);
        QCOMPARE(TQuenlow_NS::func_IsStandardUpstand(type), standard);
        // Lookups do not add entries to the registry.
        QVERIFY(!TQuenlow_NS::var_SqlModels.contains(2));
    }

    // Part types are looked up past the rows a query model fetches at first.
    void partTypeBeyondTheFirstFetch()
    {
        KR_REQUIRE_DB();
        QString error;
        QVERIFY2(KR_TestDb::open(QStringLiteral("parts"), QString(), &error).isOpen(), qPrintable(error));
        auto* model = new KR_SqlQueryModel();
        QSqlDatabase database = QSqlDatabase::database(QStringLiteral("parts"));
        // Generates 600 rows, T1 to T600, whose second column is true only for T600. That is more
        // rows than a query model fetches at first, so the lookup must fetch further rows to reach
        // the last one.
        QVERIFY(model->func_SetQuery(database,
                                     QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                    "WHERE i < 600) SELECT CONCAT('T', i) AS NAME, i = 600, 0 "
                                                    "FROM n")));
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_PART_TYPES, model);
        QVERIFY(TQuenlow_NS::func_IsUpstand(QStringLiteral("T600")));
        // T599 is found but its flag is false, so the result comes from the flag, not from the
        // name being present.
        QVERIFY(!TQuenlow_NS::func_IsUpstand(QStringLiteral("T599")));
    }

    void routeKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("key");
        // MILL sits at column 1 under both 2 and 4, and the lower key wins, as the QMap is
        // searched in ascending order.
        QTest::newRow("found under 2 and 4") << "MILL" << 1 << 2;
        QTest::newRow("first column") << "R4" << 0 << 4;
        // Only key 4's list reaches column 3; the empty text at its column 2 does not stop the
        // search.
        QTest::newRow("only in the longer list") << "POLISH" << 3 << 4;
        // A column past every list, a negative column or a different case finds nothing and yields
        // 0.
        QTest::newRow("beyond every list") << "MILL" << 9 << 0;
        QTest::newRow("negative column") << "R2" << -1 << 0;
        QTest::newRow("other case") << "mill" << 1 << 0;
    }
    void routeKeys()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(int, key);
        const QMap<int, QStringList> routes{{4, {"R4", "MILL", "", "POLISH"}},
                                            {2, {"R2", "MILL"}},
                                            {3, {"R3", "SAW", "MILL"}}};
        TQuenlow_NS::var_OrderPaths = routes;
        TQuenlow_NS::var_NestingPaths.clear();
        QCOMPARE(TQuenlow_NS::func_GetOrderPathKey(text, column), key);
        // The nesting lookup reads only var_NestingPaths, so while that map is empty it yields 0
        // whatever var_OrderPaths holds.
        QCOMPARE(TQuenlow_NS::func_GetNestingPathKey(text, column), 0);
        TQuenlow_NS::var_NestingPaths = routes;
        QCOMPARE(TQuenlow_NS::func_GetNestingPathKey(text, column), key);
    }

    void sortAscending()
    {
        QList<double> values{2.5, 2.1, 3, 2.1};
        // Duplicates are kept, and an empty list is left as it is.
        TQuenlow_NS::func_SortAscending(values);
        QCOMPARE(values, (QList<double>{2.1, 2.1, 2.5, 3}));
        QList<double> empty;
        TQuenlow_NS::func_SortAscending(empty);
        QVERIFY(empty.isEmpty());
    }

    void mountNeedsTheScript()
    {
        QTemporaryDir data;
        KR_Static::var_Path_AppData = data.path();
        // Both paths name the temporary directory, so the script is looked for there.
        KR_Static::var_Path_App = data.path();
        // Without KR_MountDisk.sh there is nothing to run, and the call reports failure.
        QVERIFY(!TQuenlow_NS::func_MountNetworkDisk());
        const QString marker = data.filePath(QStringLiteral("ran"));
        QVERIFY(KR_TestFiles::writeScript(data.filePath(QStringLiteral("KR_MountDisk.sh")), "echo yes > '" + marker.toUtf8() + "'\n"));
        QVERIFY(TQuenlow_NS::func_MountNetworkDisk());
        // The script may finish after the call returns, so the marker file is polled for up to 30
        // seconds.
        QTRY_COMPARE_WITH_TIMEOUT(readFile(marker), QByteArrayLiteral("yes\n"), 30000);
    }

    // The explorer named in the module's ini file receives the folder.
    void openInExplorerUsesTheIniSetting()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("args.txt"));
        const QString explorer = dir.filePath(QStringLiteral("explorer.sh"));
        QVERIFY(KR_TestFiles::writeScript(explorer, "printf '%s|%s' \"$#\" \"$1\" > '" + out.toUtf8() + "'\n"));
        QSettings settings(dir.filePath(QStringLiteral("Module_Settings_TovikQuenlow.ini")), QSettings::IniFormat);
        // The spaces around the program path must be trimmed for the script to run.
        settings.setValue(QStringLiteral("APPLICATIONS/Explorer"), QStringLiteral("  ") + explorer + "  ");
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), &settings);
        // The folder name contains a space; the expected "1|" shows it reaches the program as one
        // argument.
        const QString folder = dir.filePath(QStringLiteral("Orders/A 1"));
        QVERIFY(QDir().mkpath(folder));
        TQuenlow_NS::func_OpenInExplorer(nullptr, folder);
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(readFile(out)), QStringLiteral("1|") + folder, 30000);
        // The settings object lives on this stack, so its entry is removed before the object goes
        // away.
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    }

    void openInExplorerSaysWhenNothingOpens_data()
    {
        QTest::addColumn<QByteArray>("explorer"); // the program's script; none: no such program
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("text");
        // Each text's %1 is filled with the folder path. Only the start of the box's text is
        // checked, so more text may follow.
        QTest::newRow("no handler") << QByteArray("exit 3\n") << "Orders/A 1" << true
                                    << "%1 could not be opened.\nexplorer.sh ended with exit code 3.";
        // No script is written, so the configured program does not exist.
        QTest::newRow("no program") << QByteArray() << "Orders/A 1" << true << "%1 could not be opened.\n";
        // An empty folder column passes a null path.
        QTest::newRow("no folder") << QByteArray("exit 0\n") << "" << false << "No folder is set.";
        QTest::newRow("missing folder") << QByteArray("exit 0\n") << "Orders/B 2" << false
                                        << "%1 could not be opened.\nThe folder does not exist.";
    }

    // A folder button whose opener opens nothing says so, naming the folder.
    void openInExplorerSaysWhenNothingOpens()
    {
        QFETCH(QByteArray, explorer);
        QFETCH(QString, folder);
        QFETCH(bool, exists);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("explorer.sh"));
        if (!explorer.isEmpty())
            QVERIFY(KR_TestFiles::writeScript(program, explorer));
        QSettings settings(dir.filePath(QStringLiteral("Module_Settings_TovikQuenlow.ini")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("APPLICATIONS/Explorer"), program);
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), &settings);
        QStringList boxes;
        // Replaces the message box with a recorder that answers Ok, so no dialog blocks the test.
        KR_MessageBox::func_SetHandler([&boxes](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                                QMessageBox::StandardButtons) {
            boxes << pTitle + QLatin1Char('|') + pText;
            return QMessageBox::Ok;
        });
        const QString path = folder.isEmpty() ? QString() : dir.filePath(folder);
        if (exists)
            QVERIFY(QDir().mkpath(path));
        TQuenlow_NS::func_OpenInExplorer(nullptr, path);
        // The box may appear after the call returns, so it is polled for.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.size(), 1, 30000);
        QVERIFY2(boxes.first().startsWith(QStringLiteral("Open Folder|") + text.arg(path)), qPrintable(boxes.first()));
        // The handler captures boxes by reference, so it is cleared before boxes goes out of
        // scope.
        KR_MessageBox::func_SetHandler({});
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    }

    // A page of two columns (the left one's least width given, the right one
    // 300) beside a left dock of the given width and least width (none when
    // 0), in an 800 x 600 window: the columns stand side by side where they
    // fit; else one above the other, also when the dock could spare the width
    // they need, and a column wider than the page scrolls sideways. The dock
    // keeps the width it is given. A column
    // that narrows while they stand one above the other brings them side by
    // side again.
    void pageColumnsFlow_data()
    {
        QTest::addColumn<int>("dock");
        QTest::addColumn<int>("dockLeast");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("leftAfter"); // -1: unchanged
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<bool>("sideways");
        QTest::newRow("fit") << 0 << 0 << 200 << -1 << true << false;
        // The dock's 400 leaves the page at most 400, less than 200 plus 300, so the columns
        // stack. They stack even though the dock's least width of 100 could have given them room.
        QTest::newRow("the dock keeps its width") << 400 << 100 << 200 << -1 << false << false;
        QTest::newRow("one above the other") << 400 << 390 << 200 << -1 << false << false;
        // A 450 column is wider than the room the page has, so the page scrolls sideways.
        QTest::newRow("wider than the page") << 400 << 390 << 450 << -1 << false << true;
        // Narrowing the left column to 50 makes 350, which fits the page, so the columns return
        // side by side.
        QTest::newRow("narrowed one above the other") << 400 << 390 << 450 << 50 << true << false;
    }
    void pageColumnsFlow()
    {
        QFETCH(int, dock);
        QFETCH(int, dockLeast);
        QFETCH(int, left);
        QFETCH(int, leftAfter);
        QFETCH(bool, sideBySide);
        QFETCH(bool, sideways);
        QMainWindow window;
        auto* area = new QScrollArea();
        // With no frame, margins or spacing, the width the page needs is just the two columns'
        // least widths.
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        auto* contents = new QWidget();
        auto* columns = new QHBoxLayout(contents);
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(0);
        auto* leftColumn = new QWidget(contents);
        leftColumn->setMinimumSize(left, 100);
        auto* rightColumn = new QWidget(contents);
        rightColumn->setMinimumSize(300, 100);
        columns->addWidget(leftColumn);
        columns->addWidget(rightColumn);
        area->setWidget(contents);
        window.setCentralWidget(area);
        // This is hooked up before any dock or window size exists, so the direction must follow
        // later resizes.
        TQuenlow_NS::func_FlowPageColumns(area, columns);
        QDockWidget* side = nullptr;
        if (dock > 0) {
            side = new QDockWidget(QStringLiteral("Dock"), &window);
            side->setFeatures(QDockWidget::NoDockWidgetFeatures);
            auto* inside = new QWidget();
            inside->setMinimumWidth(dockLeast);
            side->setWidget(inside);
            window.addDockWidget(Qt::LeftDockWidgetArea, side);
        }
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (side)
            window.resizeDocks({side}, {dock}, Qt::Horizontal);
        if (leftAfter >= 0) {
            // Waits for the stacked state first, so the narrowing starts from it.
            QTRY_COMPARE(columns->direction(), QBoxLayout::TopToBottom);
            leftColumn->setMinimumWidth(leftAfter);
        }
        const QBoxLayout::Direction wanted = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        QTRY_COMPARE(columns->direction(), wanted);
        QTRY_COMPARE(area->horizontalScrollBar()->isVisible(), sideways);
        // It stays as it is.
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
        // After extra event rounds the direction must not have changed, which would show the
        // layout switching back and forth.
        QCOMPARE(columns->direction(), wanted);
        // The dock must still have the width it was given, so the flow did not take room from it.
        if (side)
            QTRY_COMPARE(side->width(), dock);
    }
};

QTEST_MAIN(tst_TQuenlow_Registry)
#include "tst_TQuenlow_Registry.moc"

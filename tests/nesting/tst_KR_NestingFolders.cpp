// Moving and purging the local nesting folders: the folder plan with its
// refusals, and the transfer worker in its own thread with its stop request.

#include "KR_NestingFolderPlan.h"
#include "KR_NestingFolderSettings.h"
#include "KR_Thread_NestingFinished.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using Folder = KR_Thread_NestingFinished::NestingFolders;
using Settings = QMap<QString, QString>;

namespace
{
// Checks the folder plan, which decides for each local nesting folder whether it is moved to a
// network target, purged, or refused, and the transfer worker, which carries out registered
// folders in a thread of its own. Each test writes small files under a temporary directory with
// func_Touch and derives every folder setting from a local root and a network root. The plan tests
// read the returned rows directly: refusal text, entries, source and target. The worker tests
// register folders with func_SetFolder and run the worker through func_Run, which collects
// messages and progress in emission order until the worker object is destroyed. The stop request
// is a static flag shared by every worker, so the stop test depends on a new worker clearing it.
bool func_Touch(const QString& pPath)
{
    // The parent folders are created first so that nested paths such as "SP/SL_3000/a" can be
    // written; the result is true only if the file opened and exactly one byte was written.
    QDir().mkpath(QFileInfo(pPath).path());
    QFile file(pPath);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// Every folder setting under pRoot, every target under pNetwork.
Settings func_Settings(const QString& pRoot, const QString& pNetwork)
{
    return func_NestingFolderSettings(pRoot, pNetwork);
}

// Adapts the QMap to the key lookup the plan expects; a key missing from the map gives an empty
// QString through value(), the same as a setting set to empty.
QList<KR_NestingFolderPlan::Row> func_Plan(const Settings& pSettings, const QStringList& pTemplates)
{
    return KR_NestingFolderPlan::func_Build([&pSettings](const QString& pKey) { return pSettings.value(pKey); },
                                            pTemplates);
}

// Runs pWorker in its own thread until it has been deleted; the messages in order.
using Messages = QList<QPair<QString, bool>>;
// Progress keeps only the latest quantity for each folder, because every signal overwrites the
// entry; it is copied to the caller only when pProgress is given.
void func_Run(KR_Thread_NestingFinished* pWorker, Messages& messages, QMap<Folder, int>* pProgress = nullptr)
{
    QMap<Folder, int> progress;
    QThread* thread = KR_ThreadBase::func_CreateStartThread(pWorker);
    // The lambdas use this test-thread object as receiver, so signals from the worker thread are
    // queued to this thread, and the connections end when context goes out of scope at return,
    // before the caller's references are gone.
    QObject context;
    QObject::connect(pWorker, &KR_Thread_NestingFinished::signal_Message, &context,
                     [&messages](QString pMsg, bool pIsError) { messages.append({pMsg, pIsError}); });
    QObject::connect(pWorker, &KR_Thread_NestingFinished::signal_SetProgress, &context,
                     [&progress](Folder pFolder, int pQty) { progress[pFolder] = pQty; });
    QPointer<KR_Thread_NestingFinished> alive(pWorker);
    // The worker is moved before the thread starts, so its events and queued calls are handled in
    // that thread rather than in the test thread.
    pWorker->moveToThread(thread);
    thread->start();
    // QTRY_VERIFY runs the event loop while it polls, which delivers the queued messages; if 30 s
    // pass it records a failure and returns from func_Run, which is why every caller checks
    // currentTestFailed afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 30000);
    // Signals emitted before the worker was deleted may still wait in the queue.
    QCoreApplication::sendPostedEvents();
    if (pProgress != nullptr)
        *pProgress = progress;
}
} // namespace

// Each slot builds its own temporary tree, so no test depends on files left by another.
class tst_KR_NestingFolders : public QObject
{
    Q_OBJECT

private slots:
    void refusals_data();
    void refusals();
    void listing();
    void transfer();
    void failedCopy();
    void stop();
};

void tst_KR_NestingFolders::refusals_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Folders refused, by key name, in the plan's order.
    QTest::addColumn<QStringList>("refused");

    QTest::newRow("all set") << QString() << QString() << QStringList{};
    // Clearing the common local root refuses all seven folders, listed in the plan's order.
    QTest::newRow("no root") << "MODE_NESTING/Folder/Local/NestingData" << QString()
                             << QStringList{"NESTEDPARTS",  "NESTEDPARTS_CNC", "NESTEDPARTS_JET", "NESTEDPARTS_BKP",
                                            "PROJECTS",     "LAYOUTS",         "STANDING_PROGRAMS"};
    // A purge folder without its sub-folder setting is refused on its own, and the others still go
    // through.
    QTest::newRow("no sub-folder of a purge") << "MODE_NESTING/Folder/Local/StandingPrograms" << QString()
                                              << QStringList{"STANDING_PROGRAMS"};
    QTest::newRow("no sub-folder of a move") << "MODE_NESTING/Folder/Local/Nested_Parts_CNC" << QString()
                                             << QStringList{"NESTEDPARTS_CNC"};
    // A move folder whose network target is empty is refused.
    QTest::newRow("no target") << "NETWORK/Folder/Layouts" << QString() << QStringList{"LAYOUTS"};
    // @ROOT@ is replaced with the temporary root at 112; the path goes through x/.. and ends with
    // a slash, so only a normalised comparison finds it equal to the PROJECTS source.
    QTest::newRow("target is the source") << "NETWORK/Folder/Nesting_Projects" << "@ROOT@/x/../PRJ/"
                                          << QStringList{"PROJECTS"};
}

void tst_KR_NestingFolders::refusals()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QStringList, refused);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath("local");
    // One file in each folder, so every folder that is not refused has exactly one entry (checked
    // at 122); SP/SL_3000 matches the template "SL*".
    for (const QString& file :
         QStringList{"NP/a.est", "CNC/a.est", "JET/a.est", "BKP/a.est", "LAY/a.pdf", "PRJ/a.est", "SP/SL_3000/a"})
        QVERIFY(func_Touch(QStringLiteral("%1/%2").arg(root, file)));
    Settings settings = func_Settings(root, dir.filePath("lan"));
    if (!key.isEmpty())
        settings[key] = QString(value).replace("@ROOT@", root);

    const QList<KR_NestingFolderPlan::Row> rows = func_Plan(settings, {"SL*"});
    // The plan gives one row for every folder, seven here, whether it is refused or not.
    QCOMPARE(rows.size(), 7);
    const QMetaEnum keys = QMetaEnum::fromType<Folder>();
    QStringList refusedNow;
    for (const KR_NestingFolderPlan::Row& row : rows)
    {
        if (row.var_Refusal.isEmpty())
        {
            QCOMPARE(row.var_Entries.size(), 1);
            continue;
        }
        refusedNow.append(keys.valueToKey(row.var_Folder));
        QVERIFY(row.var_Entries.isEmpty());
        QVERIFY2(row.var_Refusal.startsWith(QStringLiteral("Folder '%1' is left alone: ")
                                                .arg(keys.valueToKey(row.var_Folder))),
                 qPrintable(row.var_Refusal));
        // The refusal must name the key only when it was blanked or set to a literal value; the
        // @ROOT@ row is refused because target and source are the same folder, so the key is not
        // required.
        if (!key.isEmpty() && !value.contains("@ROOT@"))
            QVERIFY2(row.var_Refusal.contains(key), qPrintable(row.var_Refusal));
    }
    QCOMPARE(refusedNow, refused);
}

void tst_KR_NestingFolders::listing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.filePath("local");
    // The names test the filters: c.EST.txt does not end in .est, sub.est is a directory, p.est is
    // not a layout, OTHER matches neither template and SL_file is a file, so none of them is
    // listed.
    for (const QString& file : QStringList{"CNC/b.est", "CNC/A.est", "CNC/c.EST.txt", "CNC/sub.est/x.est", "LAY/p.pdf",
                                "LAY/p.est", "SP/SL_B/x.pgm", "SP/sl_a/x.pgm", "SP/OTHER/x.pgm", "SP/SL_file"})
        QVERIFY(func_Touch(QStringLiteral("%1/%2").arg(root, file)));
    const Settings settings = func_Settings(root, dir.filePath("lan"));

    QList<KR_NestingFolderPlan::Row> rows = func_Plan(settings, {"SL_*", "sl_*"});
    QMap<Folder, KR_NestingFolderPlan::Row> byFolder;
    for (const KR_NestingFolderPlan::Row& row : rows)
        byFolder.insert(row.var_Folder, row);
    QCOMPARE(byFolder.value(KR_Thread_NestingFinished::NESTEDPARTS_CNC).var_Entries, (QStringList{"A.est", "b.est"}));
    QCOMPARE(byFolder.value(KR_Thread_NestingFinished::NESTEDPARTS_CNC).var_Source, root + "/CNC");
    QCOMPARE(byFolder.value(KR_Thread_NestingFinished::NESTEDPARTS_CNC).var_Target, dir.filePath("lan") + "/CNC");
    QCOMPARE(byFolder.value(KR_Thread_NestingFinished::LAYOUTS).var_Entries, QStringList{"p.pdf"});
    // NP holds no files here, so the list is empty; like STANDING_PROGRAMS, the row is expected to
    // have no target.
    QCOMPARE(byFolder.value(KR_Thread_NestingFinished::NESTEDPARTS).var_Entries, QStringList{});
    QVERIFY(byFolder.value(KR_Thread_NestingFinished::NESTEDPARTS).var_Target.isEmpty());
    // A case-sensitive sort would put SL_B first, so the expected order shows that the entries are
    // sorted without regard to case.
    QCOMPARE(byFolder.value(KR_Thread_NestingFinished::STANDING_PROGRAMS).var_Entries,
             (QStringList{"sl_a", "SL_B"}));
    QVERIFY(byFolder.value(KR_Thread_NestingFinished::STANDING_PROGRAMS).var_Target.isEmpty());

    // Without slab templates no standing program is taken.
    rows = func_Plan(settings, {});
    // With no templates the STANDING_PROGRAMS row is still last and not refused, only empty.
    QCOMPARE(rows.last().var_Folder, KR_Thread_NestingFinished::STANDING_PROGRAMS);
    QVERIFY(rows.last().var_Refusal.isEmpty());
    QVERIFY(rows.last().var_Entries.isEmpty());
}

void tst_KR_NestingFolders::transfer()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString local = dir.filePath("local");
    const QString lan = dir.filePath("lan");
    // SP/keep is a file that no entry names; it must survive the purge (205).
    for (const QString& file : QStringList{"PRJ/a.est", "PRJ/b.est", "LAY/p.pdf", "SP/SL_1/x.pgm", "SP/SL_1/y.csv", "SP/keep"})
        QVERIFY(func_Touch(QStringLiteral("%1/%2").arg(local, file)));

    auto* worker = new KR_Thread_NestingFinished();
    // Registered out of order, and PROJECTS twice: the second registration counts.
    worker->func_SetFolder(KR_Thread_NestingFinished::STANDING_PROGRAMS, {"SL_1"}, local + "/SP", QString());
    worker->func_SetFolder(KR_Thread_NestingFinished::PROJECTS, {"a.est"}, local + "/PRJ", lan + "/WRONG");
    worker->func_SetFolder(KR_Thread_NestingFinished::PROJECTS, {"a.est", "b.est"}, local + "/PRJ", lan + "/PRJ");
    worker->func_SetFolder(KR_Thread_NestingFinished::LAYOUTS, {"p.pdf"}, local + "/LAY", lan + "/LAY");
    // A folder registered with no entries still reports success but sends no progress (197).
    worker->func_SetFolder(KR_Thread_NestingFinished::NESTEDPARTS_BKP, {}, local + "/BKP", lan + "/BKP");
    QMap<Folder, int> progress;
    Messages messages;
    func_Run(worker, messages, &progress);
    QVERIFY(!QTest::currentTestFailed());

    // The messages follow a fixed order, not the order of registration: NESTEDPARTS_BKP, LAYOUTS,
    // PROJECTS, then the purge last.
    const QList<QPair<QString, bool>> expected{
        {"Folder 'NESTEDPARTS_BKP' has been moved successfully", false},
        {"Folder 'LAYOUTS' has been moved successfully", false},
        {"Folder 'PROJECTS' has been moved successfully", false},
        {"Folder 'STANDING_PROGRAMS' has been purged successfully", false}};
    QCOMPARE(messages, expected);
    // Progress is the number of entries handled in each folder: 2 for PROJECTS, from its second
    // registration, and 1 for the single SL_1 directory.
    QCOMPARE(progress.value(KR_Thread_NestingFinished::PROJECTS), 2);
    QCOMPARE(progress.value(KR_Thread_NestingFinished::LAYOUTS), 1);
    QCOMPARE(progress.value(KR_Thread_NestingFinished::STANDING_PROGRAMS), 1);
    QVERIFY(!progress.contains(KR_Thread_NestingFinished::NESTEDPARTS_BKP));
    QVERIFY(QFile::exists(lan + "/PRJ/a.est"));
    QVERIFY(QFile::exists(lan + "/PRJ/b.est"));
    QVERIFY(QFile::exists(lan + "/LAY/p.pdf"));
    // WRONG is never created, which shows that the first PROJECTS registration was replaced, not
    // added to.
    QVERIFY(!QFile::exists(lan + "/WRONG"));
    QVERIFY(!QFile::exists(local + "/PRJ/a.est"));
    QVERIFY(!QFile::exists(local + "/LAY/p.pdf"));
    QVERIFY(!QFile::exists(local + "/SP/SL_1"));
    QVERIFY(QFile::exists(local + "/SP/keep"));
}

void tst_KR_NestingFolders::failedCopy()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString local = dir.filePath("local");
    QVERIFY(func_Touch(local + "/CNC/a.est"));
    QVERIFY(func_Touch(local + "/CNC/b.est"));
    // A file where the target folder should be: nothing can be copied there.
    const QString blocker = dir.filePath("blocker");
    // The target path is an existing file, so the target folder cannot be made and both copies
    // fail.
    QVERIFY(func_Touch(blocker));

    auto* worker = new KR_Thread_NestingFinished();
    worker->func_SetFolder(KR_Thread_NestingFinished::NESTEDPARTS_CNC, {"a.est", "b.est"}, local + "/CNC", blocker);
    QMap<Folder, int> progress;
    Messages messages;
    func_Run(worker, messages, &progress);
    QVERIFY(!QTest::currentTestFailed());

    // One error message for each failed entry, then still the folder's success message; progress
    // reaches 2, so failed entries count as handled.
    QCOMPARE(messages.size(), 3);
    QVERIFY(messages.at(0).second);
    QVERIFY(messages.at(1).second);
    QCOMPARE(messages.at(2), qMakePair(QStringLiteral("Folder 'NESTEDPARTS_CNC' has been moved successfully"), false));
    QCOMPARE(progress.value(KR_Thread_NestingFinished::NESTEDPARTS_CNC), 2);
    // The sources stay in place when their copy fails.
    QVERIFY(QFile::exists(local + "/CNC/a.est"));
    QVERIFY(QFile::exists(local + "/CNC/b.est"));
}

void tst_KR_NestingFolders::stop()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString local = dir.filePath("local");
    const QString lan = dir.filePath("lan");
    for (const QString& file : QStringList{"LAY/p.pdf", "LAY/q.pdf", "PRJ/a.est"})
        QVERIFY(func_Touch(QStringLiteral("%1/%2").arg(local, file)));

    // A stop asked for before the first folder: nothing is touched.
    {
        auto* worker = new KR_Thread_NestingFinished();
        worker->func_SetFolder(KR_Thread_NestingFinished::LAYOUTS, {"p.pdf"}, local + "/LAY", lan + "/LAY");
        // The flag is static and is set before the run, so the worker sees it before touching the
        // first folder.
        KR_Thread_NestingFinished::var_StopRequested = true;
        Messages messages;
        func_Run(worker, messages);
        QVERIFY(!QTest::currentTestFailed());
        // Only the single error-flagged stop message is sent; LAYOUTS gets neither a success
        // message nor any file moved.
        QCOMPARE(messages, (QList<QPair<QString, bool>>{{"Moving process is being stopped", true}}));
        QVERIFY(QFile::exists(local + "/LAY/p.pdf"));
    }

    // A new worker clears the request; a stop after the first entry of
    // LAYOUTS ends that folder and skips PROJECTS.
    auto* worker = new KR_Thread_NestingFinished();
    // The flag set in the block above was cleared when this worker was constructed.
    QVERIFY(!KR_Thread_NestingFinished::var_StopRequested);
    worker->func_SetFolder(KR_Thread_NestingFinished::LAYOUTS, {"p.pdf", "q.pdf"}, local + "/LAY", lan + "/LAY");
    worker->func_SetFolder(KR_Thread_NestingFinished::PROJECTS, {"a.est"}, local + "/PRJ", lan + "/PRJ");
    // Runs in the worker's thread right after an entry is done, as a stop
    // from the dialog arriving at that moment would.
    QObject::connect(worker, &KR_Thread_NestingFinished::signal_SetProgress, worker,
                     [](Folder, int) { KR_Thread_NestingFinished::var_StopRequested = true; }, Qt::DirectConnection);
    Messages messages;
        func_Run(worker, messages);
        QVERIFY(!QTest::currentTestFailed());
    // LAYOUTS still reports success after p.pdf alone, then the stop message; q.pdf stays local,
    // and PROJECTS is skipped so lan/PRJ is never created.
    const QList<QPair<QString, bool>> expected{{"Folder 'LAYOUTS' has been moved successfully", false},
                                               {"Moving process is being stopped", true}};
    QCOMPARE(messages, expected);
    QVERIFY(QFile::exists(lan + "/LAY/p.pdf"));
    QVERIFY(!QFile::exists(local + "/LAY/p.pdf"));
    QVERIFY(QFile::exists(local + "/LAY/q.pdf"));
    QVERIFY(!QFile::exists(lan + "/LAY/q.pdf"));
    QVERIFY(QFile::exists(local + "/PRJ/a.est"));
    QVERIFY(!QFile::exists(lan + "/PRJ"));
}

// No widgets are needed, so a QCoreApplication event loop is enough for the queued signals.
QTEST_GUILESS_MAIN(tst_KR_NestingFolders)
#include "tst_KR_NestingFolders.moc"

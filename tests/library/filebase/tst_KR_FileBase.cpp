/*
 * Unit tests for the static file helpers of KR_FileBase: folder listing, folder creation, grouping
 * sources with their target paths, copying, whole-file saving, deleting and the write check. Each
 * case builds a small tree under a QTemporaryDir with makeTree, calls one helper and checks the
 * resulting tree with listTree and the file contents with readFile. Paths are passed in as
 * absolute paths through absolute() and compared as root-relative text through relative(), so the
 * expected data stays independent of where the temporary folder lives. The Worker subclass exposes
 * the protected fields of KR_FileBase so the constructor and func_LastError can be checked
 * directly.
 */
#include "KR_TestFiles.h"
#include "KR_FileBase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>


using namespace KR_TestFiles;

namespace
{



// Turns each path under pRoot into "R" plus the rest, so "/tmp/xyz/top/m" with root "/tmp/xyz"
// becomes "R/top/m". Paths outside the root pass through unchanged. This is a plain text prefix
// test, not a path-component test.
QStringList relative(const QString& pRoot, const QList<QString>& pPaths)
{
    QStringList list;
    for (const QString& path : pPaths)
        list.append(path.startsWith(pRoot) ? QLatin1String("R") + path.mid(pRoot.size()) : path);
    return list;
}

// Joins each relative test path onto pRoot, so "a/Orders" becomes "<root>/a/Orders". Paths that
// already start with '/' are kept as given. No cleaning is done here, so "b/../a" and trailing
// slashes reach the code under test unchanged.
QList<QString> absolute(const QString& pRoot, const QStringList& pPaths)
{
    QList<QString> list;
    for (const QString& path : pPaths)
        list.append(path.startsWith(QLatin1Char('/')) ? path : pRoot + QLatin1Char('/') + path);
    return list;
}


// Test-only subclass that reads and writes the protected members var_Files, var_Target and
// var_LastError, which the helpers below cannot reach otherwise.
class Worker : public KR_FileBase
{
public:
    // Fixed name "Mover" and target "/t" are the values workerFields expects back.
    Worker(QList<QString>& pFiles) : KR_FileBase(QStringLiteral("Mover"), pFiles, QStringLiteral("/t")) {}
    void setError(const QString& pError) { var_LastError = pError; }
    // Returns a copy of the stored list, so the test can compare it with the list passed to the
    // constructor.
    QList<QString> files() const { return var_Files; }
    QString target() const { return var_Target; }
};
} // namespace

class tst_KR_FileBase : public QObject
{
    Q_OBJECT

private slots:
    // Entries ending in '/' are folders and "name->dest" entries are symbolic links. The expected
    // lists give the exact order func_GetFolderTree must return.
    void folderTree_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("expected");
        // A folder with no contents still yields one entry: the folder itself.
        QTest::newRow("empty folder is its own path") << QStringList {"top/"} << QStringList {"R/top"};
        // Expected order: the folder first, then each subfolder in name order followed by its own
        // subtree, then the files in name order. The two hidden entries never show up in the
        // result.
        QTest::newRow("folders first, each followed by its tree")
            << QStringList {"top/b.txt", "top/a.txt", "top/z/", "top/m/y.txt", "top/m/n/x.txt", "top/.hidden",
                            "top/.hiddendir/h.txt"}
            << QStringList {"R/top",       "R/top/m",        "R/top/m/n", "R/top/m/n/x.txt", "R/top/m/y.txt",
                            "R/top/z",     "R/top/a.txt",    "R/top/b.txt"};
        // Both links point at folders yet show up as plain entries ahead of f.txt. Nothing from
        // "outside" appears, and the link back to the parent does not recurse.
        QTest::newRow("symbolic links are listed, never followed")
            << QStringList {"outside/secret.txt", "top/f.txt", "top/link->../outside", "top/loop->.."}
            << QStringList {"R/top", "R/top/link", "R/top/loop", "R/top/f.txt"};
    }
    void folderTree()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expected);
        // Each data row gets a fresh temporary root, so no row sees another row's files.
        QTemporaryDir dir;
        QVERIFY(makeTree(dir.path(), entries));
        QDir top(dir.filePath(QStringLiteral("top")));
        QCOMPARE(relative(dir.path(), KR_FileBase::func_GetFolderTree(top)), expected);
    }

    // "meant" is the folder func_CreateDirPath should return, and "after" is the full tree
    // expected afterwards, apart from the pre-made "x".
    void createDirPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("meant");
        QTest::addColumn<QStringList>("after");
        // A missing path is taken as a file path, so only its parent folders are created. Here
        // that is "a" and "a/b", and "c.csv" is never made.
        QTest::newRow("file in missing folders") << "a/b/c.csv" << "a/b" << QStringList {"a/", "a/b/"};
        QTest::newRow("existing folder is meant itself") << "x" << "x" << QStringList {"x/"};
        // Because "p/q" does not exist, its last part is treated as a file name. Only "p" is
        // created and returned.
        QTest::newRow("missing folder creates only its parent") << "p/q" << "p" << QStringList {"p/", "x/"};
    }
    void createDirPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, meant);
        QFETCH(QStringList, after);
        QTemporaryDir dir;
        // "x" is created before every row so the "existing folder" row has something to find. The
        // other rows must leave it alone.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("x")));
        const QDir result = KR_FileBase::func_CreateDirPath(dir.filePath(path));
        // cleanPath drops any trailing slash or dot parts in the returned QDir before comparing it
        // with the expected absolute folder.
        QCOMPARE(QDir::cleanPath(result.path()), dir.filePath(meant));
        QVERIFY(result.exists());
        // "x/" is added when the row leaves it out and the list is sorted, since listTree is
        // compared as a sorted list.
        QStringList expected = after;
        if (!expected.contains(QLatin1String("x/")))
            expected.append(QStringLiteral("x/"));
        expected.sort();
        QCOMPARE(listTree(dir.path()), expected);
    }

    // Groups and target paths; "R" stands for the temporary root.
    void createLists_data()
    {
        // Each expected string is one group joined by ';'. Sources and targets correspond group by
        // group and item by item.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("expectedSources");
        QTest::addColumn<QStringList>("expectedTargets");

        // A folder group lists the folder and then its tree in func_GetFolderTree order. Loose
        // files named directly form separate groups.
        const QStringList tree {"a/Orders/x.csv", "a/Orders/sub/y.csv", "a/loose.csv", "b/other.csv"};
        QTest::newRow("folder lands under its own name, loose file in the target")
            << tree << QStringList {"a/Orders", "a/loose.csv"} << "net"
            << QStringList {"R/a/Orders;R/a/Orders/sub;R/a/Orders/sub/y.csv;R/a/Orders/x.csv", "R/a/loose.csv"}
            << QStringList {"R/net/Orders;R/net/Orders/sub;R/net/Orders/sub/y.csv;R/net/Orders/x.csv",
                            "R/net/loose.csv"};
        // x.csv lies inside a/Orders, which is also listed, so it produces no group of its own.
        QTest::newRow("file inside a listed folder goes with the folder")
            << tree << QStringList {"a/Orders/x.csv", "a/Orders"} << "net"
            << QStringList {"R/a/Orders;R/a/Orders/sub;R/a/Orders/sub/y.csv;R/a/Orders/x.csv"}
            << QStringList {"R/net/Orders;R/net/Orders/sub;R/net/Orders/sub/y.csv;R/net/Orders/x.csv"};
        QTest::newRow("subfolder of a listed folder is covered by it")
            << tree << QStringList {"a/Orders/sub", "a/Orders"} << "net"
            << QStringList {"R/a/Orders;R/a/Orders/sub;R/a/Orders/sub/y.csv;R/a/Orders/x.csv"}
            << QStringList {"R/net/Orders;R/net/Orders/sub;R/net/Orders/sub/y.csv;R/net/Orders/x.csv"};
        // "a/Orders/sub" and "a/Orders/sub/" differ only by the trailing slash. They count as the
        // same folder, and its target keeps only the folder's own name "sub".
        QTest::newRow("equal folders give one group")
            << tree << QStringList {"a/Orders/sub", "a/Orders/sub/"} << "net"
            << QStringList {"R/a/Orders/sub;R/a/Orders/sub/y.csv"}
            << QStringList {"R/net/sub;R/net/sub/y.csv"};
        // Loose files share one group. The target replaces the first file's folder "a" with "net",
        // but other.csv lies in "b", so its target stays its own path. copyFiles reports that pair
        // as a copy onto itself.
        QTest::newRow("loose file outside the first file's folder keeps its path")
            << tree << QStringList {"a/loose.csv", "b/other.csv"} << "net/"
            << QStringList {"R/a/loose.csv;R/b/other.csv"} << QStringList {"R/net/loose.csv;R/b/other.csv"};
        // A path that does not exist is kept and mapped like a loose file.
        QTest::newRow("missing source is a loose path")
            << tree << QStringList {"a/none.csv"} << "net" << QStringList {"R/a/none.csv"}
            << QStringList {"R/net/none.csv"};
        // An empty target leaves var_Targets empty, not a list of empty groups.
        QTest::newRow("no target gives no target lists")
            << tree << QStringList {"a/Orders/sub", "b/other.csv"} << ""
            << QStringList {"R/a/Orders/sub;R/a/Orders/sub/y.csv", "R/b/other.csv"} << QStringList {};
        // "b/../a" is resolved to "a", "./" is dropped and "net/x/.." is resolved to "net" before
        // targets are built.
        QTest::newRow("dot-dot and trailing slashes are resolved")
            << tree << QStringList {"b/../a/Orders/sub/", "a/./loose.csv"} << "net/x/.."
            << QStringList {"R/a/Orders/sub;R/a/Orders/sub/y.csv", "R/a/loose.csv"}
            << QStringList {"R/net/sub;R/net/sub/y.csv", "R/net/loose.csv"};
    }
    void createLists()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, sources);
        QFETCH(QString, target);
        QFETCH(QStringList, expectedSources);
        QFETCH(QStringList, expectedTargets);
        QTemporaryDir dir;
        QVERIFY(makeTree(dir.path(), entries));
        const QString root = dir.path();
        SourceAndTarget lists;
        // An empty target is passed through as is, not as "<root>/", so the "no target" row really
        // hands over an empty string.
        KR_FileBase::func_CreateLists(lists, absolute(root, sources), target.isEmpty() ? target : root + "/" + target);
        QStringList gotSources;
        for (const auto& group : std::as_const(lists.var_Sources))
            gotSources.append(relative(root, group).join(QLatin1Char(';')));
        QStringList gotTargets;
        for (const auto& group : std::as_const(lists.var_Targets))
            gotTargets.append(relative(root, group).join(QLatin1Char(';')));
        QCOMPARE(gotSources, expectedSources);
        QCOMPARE(gotTargets, expectedTargets);

        // The preparing form appends the same groups to the caller's lists.
        QList<QString> sourceList = absolute(root, sources);
        QString targetText = target.isEmpty() ? target : root + "/" + target;
        // The pre-filled "kept" group checks that func_PrepareFileLists appends to the caller's
        // lists and leaves existing entries in place.
        QList<QList<QString>> sourceLists {{QStringLiteral("kept")}};
        QList<QList<QString>> targetLists;
        KR_FileBase::func_PrepareFileLists(sourceList, targetText, sourceLists, targetLists);
        // One extra group, "kept", is expected in front of the groups func_CreateLists built.
        QCOMPARE(sourceLists.size(), lists.var_Sources.size() + 1);
        QCOMPARE(sourceLists.mid(1), lists.var_Sources);
        QCOMPARE(targetLists, lists.var_Targets);
    }

    // The base text occurring again inside a path is not replaced there.
    void baseTextTwiceInPath()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("src"));
        // job/<the base path without its leading slash>/deep.txt
        const QString inner = QStringLiteral("src/job") + base + QStringLiteral("/deep.txt");
        // The file's content is its own relative path, which the readFile check at the end
        // compares against.
        QVERIFY(makeTree(dir.path(), {inner}));
        SourceAndTarget lists;
        // The source "src/job" lies in "<root>/src", and that same text occurs again deeper in the
        // path. Only the leading part may become "<root>/dst", so the deep copy of the base text
        // stays.
        KR_FileBase::func_CreateLists(lists, {dir.filePath(QStringLiteral("src/job"))}, dir.filePath(QStringLiteral("dst")));
        QCOMPARE(lists.var_Targets.size(), 1);
        QCOMPARE(lists.var_Targets.at(0).last(), dir.filePath(QStringLiteral("dst/job")) + base + "/deep.txt");

        QString error;
        QList<QString> sources {dir.filePath(QStringLiteral("src/job"))};
        QString target = dir.filePath(QStringLiteral("dst"));
        // The same mapping must hold for a real copy, not only for the lists.
        QVERIFY2(KR_FileBase::func_CopyFiles(error, sources, target), qPrintable(error));
        QCOMPARE(readFile(dir.filePath(QStringLiteral("dst/job")) + base + "/deep.txt"), inner.toUtf8());
    }

    // ---- copying -----------------------------------------------------------------
    void copyFiles_data()
    {
        // Error text is checked per line against errorLines. Lines containing "{R/" get the real
        // root put in before comparing.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("errorLines");
        QTest::addColumn<QStringList>("targetTree");
        // "file in net=file it was copied from" (files hold their own path as made)
        QTest::addColumn<QStringList>("contents");

        // "a/Orders/empty/" checks that empty folders are recreated in the target.
        const QStringList tree {"a/Orders/x.csv", "a/Orders/sub/y.csv", "a/Orders/empty/", "a/loose.csv",
                                "b/other.csv"};
        QTest::newRow("folder tree and a loose file")
            << tree << QStringList {"a/Orders", "a/loose.csv"} << "net" << true << QStringList {}
            << QStringList {"Orders/", "Orders/empty/", "Orders/sub/", "Orders/sub/y.csv", "Orders/x.csv",
                            "loose.csv"}
            << QStringList {"Orders/x.csv=a/Orders/x.csv", "Orders/sub/y.csv=a/Orders/sub/y.csv",
                            "loose.csv=a/loose.csv"};
        // y.csv lies inside the listed folder "sub", so it is copied once as part of that folder.
        QTest::newRow("file with its folder is copied once")
            << tree << QStringList {"a/Orders/sub/y.csv", "a/Orders/sub"} << "net" << true << QStringList {}
            << QStringList {"sub/", "sub/y.csv"} << QStringList {"sub/y.csv=a/Orders/sub/y.csv"};
        QTest::newRow("missing target folders are created")
            << tree << QStringList {"a/loose.csv"} << "net/deep/er" << true << QStringList {}
            << QStringList {"deep/", "deep/er/", "deep/er/loose.csv"} << QStringList {"deep/er/loose.csv=a/loose.csv"};
        // A missing source produces no error line and the call still returns true.
        QTest::newRow("missing source is passed over")
            << tree << QStringList {"a/none.csv", "a/loose.csv"} << "net" << true << QStringList {}
            << QStringList {"loose.csv"} << QStringList {"loose.csv=a/loose.csv"};
        // Files already in the target that are not copied, like keep.txt, stay in place.
        QTest::newRow("existing target file is replaced")
            << (tree + QStringList {"net/loose.csv", "net/keep.txt"}) << QStringList {"a/loose.csv"} << "net" << true
            << QStringList {} << QStringList {"keep.txt", "loose.csv"}
            << QStringList {"loose.csv=a/loose.csv", "keep.txt=net/keep.txt"};
        // A folder occupies the path of x.csv, so only that file fails. The line ends with the
        // system's text after "Details: ", which startsWith allows for. y.csv and the empty folder
        // are still copied.
        QTest::newRow("folder where a file must go fails that file only")
            << (tree + QStringList {"net/Orders/x.csv/inner/"}) << QStringList {"a/Orders"} << "net" << false
            << QStringList {"Impossible to copy {R/a/Orders/x.csv} file to {R/net/Orders/x.csv}. Details: "}
            << QStringList {"Orders/", "Orders/empty/", "Orders/sub/", "Orders/sub/y.csv", "Orders/x.csv/",
                            "Orders/x.csv/inner/"}
            << QStringList {"Orders/sub/y.csv=a/Orders/sub/y.csv"};
        // A regular file named "net/Orders" blocks every folder under it. Each creation attempt is
        // reported, some folders more than once. The file keeps its content and loose.csv is still
        // copied.
        QTest::newRow("regular file where a folder must go")
            << (tree + QStringList {"net/Orders"}) << QStringList {"a/Orders", "a/loose.csv"} << "net" << false
            << QStringList {"Impossible to create {R/net/Orders} folder.",
                            "Impossible to create {R/net/Orders/empty} folder.",
                            "Impossible to create {R/net/Orders/sub} folder.",
                            "Impossible to create {R/net/Orders/sub} folder.",
                            "Impossible to create {R/net/Orders} folder."}
            << QStringList {"Orders", "loose.csv"} << QStringList {"Orders=net/Orders", "loose.csv=a/loose.csv"};
        // Each link, whether it points at a file, a folder or lies outside the copied folder,
        // gives one error line and is not copied. The other items still are.
        QTest::newRow("symbolic links are not followed")
            << (tree + QStringList {"a/Orders/f.lnk->../../b/other.csv", "a/Orders/d.lnk->../../b", "a/x.lnk->b"})
            << QStringList {"a/Orders", "a/x.lnk"} << "net" << false
            << QStringList {"Impossible to copy {R/a/Orders/d.lnk} symbolic link.",
                            "Impossible to copy {R/a/Orders/f.lnk} symbolic link.",
                            "Impossible to copy {R/a/x.lnk} symbolic link."}
            << QStringList {"Orders/", "Orders/empty/", "Orders/sub/", "Orders/sub/y.csv", "Orders/x.csv"}
            << QStringList {"Orders/x.csv=a/Orders/x.csv"};
        // other.csv would be copied to its own path, as the grouping rules in createLists show.
        // That is refused and reported, and its content is still checked intact at the end.
        QTest::newRow("loose file from another folder is not copied onto itself")
            << tree << QStringList {"a/loose.csv", "b/other.csv"} << "net" << false
            << QStringList {"Impossible to copy {R/b/other.csv} file onto itself."} << QStringList {"loose.csv"}
            << QStringList {"loose.csv=a/loose.csv"};
    }
    void copyFiles()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, sources);
        QFETCH(QString, target);
        QFETCH(bool, result);
        QFETCH(QStringList, errorLines);
        QFETCH(QStringList, targetTree);
        QFETCH(QStringList, contents);
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(makeTree(root, entries));
        // The source trees are listed before copying so the test can verify afterwards that
        // copying never changes them.
        const QStringList sourcesBefore = listTree(root + "/a") + listTree(root + "/b");

        QList<QString> sourceList = absolute(root, sources);
        // The target is always joined onto the root here. Empty-target handling is checked
        // separately in copyWithoutTarget.
        QString targetPath = root + "/" + target;
        QString error;
        QCOMPARE(KR_FileBase::func_CopyFiles(error, sourceList, targetPath), result);
        QStringList lines;
        for (const QString& line : errorLines)
            lines.append(QString(line).replace(QLatin1String("{R/"), QStringLiteral("{%1/").arg(root)));
        if (result) {
            QVERIFY(error.isEmpty());
        } else {
            // One line per failed item; a copy line ends with the system's text.
            const QStringList got = error.split(QLatin1Char('\n'));
            QCOMPARE(got.size(), lines.size());
            for (int i = 0; i < lines.size(); ++i)
                QVERIFY2(got.at(i).startsWith(lines.at(i)), qPrintable(error));
        }
        QCOMPARE(listTree(root + "/net"), targetTree);
        for (const QString& pair : contents) {
            const QString copy = root + "/net/" + pair.section(QLatin1Char('='), 0, 0);
            QCOMPARE(readFile(copy), pair.section(QLatin1Char('='), 1).toUtf8());
        }
        QCOMPARE(listTree(root + "/a") + listTree(root + "/b"), sourcesBefore);
        // Checked in every row so that a copy onto itself can never leave b/other.csv emptied or
        // altered.
        QCOMPARE(readFile(root + "/b/other.csv"), QByteArray("b/other.csv"));
    }

    void copyWithoutTarget_data()
    {
        // A target of only whitespace must be rejected the same way as an empty one.
        QTest::addColumn<QString>("target");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "  \t";
    }
    void copyWithoutTarget()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(makeTree(dir.path(), {"f.txt"}));
        QList<QString> sources {dir.filePath(QStringLiteral("f.txt"))};
        QString error;
        QVERIFY(!KR_FileBase::func_CopyFiles(error, sources, target));
        // The message is compared exactly, including its wording.
        QCOMPARE(error, QStringLiteral("No where to copy. Empty target path."));
    }

    // Copying into the folder that already holds the files: nothing is removed.
    void copyOntoItself_data()
    {
        // Three spellings of the folder that holds f.txt: direct, through a link to it, and
        // through "sub/..". All three must be recognised as the same folder.
        QTest::addColumn<QString>("target");
        QTest::newRow("the holding folder") << "a";
        QTest::newRow("through a symbolic link") << "alias";
        QTest::newRow("with dot-dot") << "a/sub/..";
    }
    void copyOntoItself()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(makeTree(root, {"a/f.txt", "a/sub/", "alias->a"}));
        QList<QString> sources {root + "/a/f.txt"};
        QString targetPath = root + "/" + target;
        QString error;
        QVERIFY(!KR_FileBase::func_CopyFiles(error, sources, targetPath));
        QVERIFY2(error.contains(QLatin1String("onto itself")), qPrintable(error));
        // The source content must survive, so the copy must not truncate or remove the file before
        // it notices the target is the source.
        QCOMPARE(readFile(root + "/a/f.txt"), QByteArray("a/f.txt"));
    }

    // A copy that fails on the way leaves an existing target file as it was.
    void failedCopyKeepsOldTarget()
    {
        // The target folder starts with an old net/big.bin whose content is its own path.
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(makeTree(root, {"net/big.bin"}));
        {
            // The inner scope closes the file before copying, so all 256 KiB are on disk.
            QFile big(root + "/big.bin");
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.write(QByteArray(256 * 1024, 'b')) == 256 * 1024);
        }
        QList<QString> sources {root + "/big.bin"};
        QString target = root + "/net";
        QString error;
        bool result = true;
        {
            // The scoped FileSizeLimit exists only while func_CopyFiles runs, and its 64 KiB
            // argument is a quarter of the source's size.
            FileSizeLimit limit(64 * 1024);
            result = KR_FileBase::func_CopyFiles(error, sources, target);
        }
        QVERIFY(!result);
        QVERIFY2(error.startsWith(QStringLiteral("Impossible to copy {%1/big.bin} file to {%1/net/big.bin}. Details: ")
                                      .arg(root)),
                 qPrintable(error));
        // The old target content must survive a copy that fails partway.
        QCOMPARE(readFile(root + "/net/big.bin"), QByteArray("net/big.bin"));
        // Only big.bin may remain in net, with no partly written side file.
        QCOMPARE(listTree(root + "/net"), QStringList {"big.bin"});
    }

    // A full disk: nothing reports success, no partial file stays, an
    // existing target and the source are kept as they were.
    void fullDisk_data()
    {
        // Each writer runs once onto a new target path and once over an existing target file.
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("existing");
        QTest::newRow("save new file") << "save" << false;
        QTest::newRow("save over a file") << "save" << true;
        QTest::newRow("copy a file") << "copy" << false;
        QTest::newRow("copy over a file") << "copy" << true;
    }
    void fullDisk()
    {
        QFETCH(QString, writer);
        QFETCH(bool, existing);
        // The whole test runs only past this macro. Everything below needs the FullDisk object.
        FullDisk disk;
        KR_REQUIRE_FULL_DISK(disk);
        QTemporaryDir dir;
        // The source lives in a normal temporary folder so it stays readable while the other disk
        // is full.
        const QString source = dir.filePath(QStringLiteral("P1.Pgm"));
        QVERIFY(writeFile(source, QByteArray("G1 X1\r\n")));
        // The folder and any old target are created before fill(), because nothing can be written
        // after it.
        QVERIFY(QDir().mkpath(disk.filePath(QStringLiteral("line"))));
        const QString target = disk.filePath(QStringLiteral("line/P1.Pgm"));
        if (existing)
            QVERIFY(writeFile(target, "old"));
        QVERIFY(disk.fill());

        QString error;
        bool result = true;
        if (writer == QLatin1String("save")) {
            result = KR_FileBase::func_SaveWhole(error, target, readFile(source));
        } else {
            QList<QString> sources {source};
            QString folder = disk.filePath(QStringLiteral("line"));
            result = KR_FileBase::func_CopyFiles(error, sources, folder);
        }
        QVERIFY(!result);
        QVERIFY(!error.isEmpty());
        // Only the old file may remain, and nothing at all if there was none, so no partial file
        // is left behind.
        QCOMPARE(listTree(disk.filePath(QStringLiteral("line"))), existing ? QStringList {"P1.Pgm"} : QStringList {});
        if (existing)
            QCOMPARE(readFile(target), QByteArray("old"));
        QCOMPARE(readFile(source), QByteArray("G1 X1\r\n"));
    }

    // Saving over an existing file replaces its content and leaves no extra file in the folder.
    void saveWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.csv"));
        QVERIFY(writeFile(path, "old"));
        QString error;
        QVERIFY2(KR_FileBase::func_SaveWhole(error, path, "new;1\r\n"), qPrintable(error));
        QCOMPARE(readFile(path), QByteArray("new;1\r\n"));
        QCOMPARE(listTree(dir.path()), QStringList {"f.csv"});
    }

    // ---- deleting ----------------------------------------------------------------
    void deleteFiles_data()
    {
        // "remaining" is the full sorted tree after deleting. Folders keep their trailing '/'.
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("remaining");

        // Deleting "a/Orders" removes its subfolders and hidden file too, while the empty folder
        // "a" itself stays.
        QTest::newRow("folder and a file elsewhere")
            << QStringList {"a/Orders/x.csv", "a/Orders/sub/y.csv", "a/Orders/.hidden", "b/f.txt", "b/g.txt"}
            << QStringList {"a/Orders", "b/f.txt"} << QStringList {"a/", "b/", "b/g.txt"};
        // Paths that do not exist are skipped without an error line, and the call still returns
        // true.
        QTest::newRow("missing paths are passed over")
            << QStringList {"b/f.txt"} << QStringList {"b/none.txt", "c", "b/f.txt"} << QStringList {"b/"};
        // Both the link inside "a" and the top-level link point at "keep". Removing them must
        // leave keep/k.txt in place.
        QTest::newRow("a link to a folder is removed, not what it points to")
            << QStringList {"keep/k.txt", "a/link->../keep", "a/f.txt", "top->keep"}
            << QStringList {"a", "top"} << QStringList {"keep/", "keep/k.txt"};
        // A link whose target does not exist must still be found and removed. Its folder "a"
        // stays.
        QTest::newRow("a dangling link is removed")
            << QStringList {"a/dead->nothing"} << QStringList {"a/dead"} << QStringList {"a/"};
    }
    void deleteFiles()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, remaining);
        QTemporaryDir dir;
        QVERIFY(makeTree(dir.path(), entries));
        QList<QString> list = absolute(dir.path(), paths);
        QString error;
        QVERIFY2(KR_FileBase::func_DeleteFiles(error, list), qPrintable(error));
        QVERIFY(error.isEmpty());
        QCOMPARE(listTree(dir.path()), remaining);
    }

    // A file that cannot be removed is reported; the other paths still go.
    void deleteFailure()
    {
        // Root removes read-only files, so a file of /proc stands in for one.
        const QString locked = QStringLiteral("/proc/self/comm");
        // Without /proc the locked path is not a regular file, so the test is skipped.
        if (!QFileInfo(locked).isFile())
            QSKIP("no /proc here");
        QTemporaryDir dir;
        QVERIFY(makeTree(dir.path(), {"a/f.txt", "b/g.txt"}));
        // The locked path sits between two removable paths, which shows that a failure does not
        // stop the paths after it.
        QList<QString> list {dir.filePath(QStringLiteral("a/f.txt")), locked, dir.filePath(QStringLiteral("b"))};
        QString error;
        QVERIFY(!KR_FileBase::func_DeleteFiles(error, list));
        QVERIFY2(error.startsWith(QStringLiteral("Impossible to remove {%1} file. Details:\n").arg(locked)),
                 qPrintable(error));
        // The message must carry system details after the fixed prefix, not end at the newline.
        QVERIFY(error.size() > QStringLiteral("Impossible to remove {%1} file. Details:\n").arg(locked).size());
        // f.txt and folder "b" are gone, which leaves only the empty "a".
        QCOMPARE(listTree(dir.path()), QStringList {"a/"});
    }

    // ---- write check and the worker fields -----------------------------------------
    void unwritableFiles()
    {
        // The folder "a" is searched for files, the missing path counts as unwritable, and the
        // writable h.txt is left out.
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(makeTree(root, {"a/f.txt", "a/sub/g.txt", "h.txt"}));
        QList<QString> paths {root + "/a", root + "/none.txt", root + "/h.txt"};
        QStringList expected {root + "/none.txt"};
        // Root can write a read-only file, so the permission change and its expected entry only
        // apply to other users.
        if (geteuid() != 0) {
            QFile::setPermissions(root + "/a/sub/g.txt", QFile::ReadOwner);
            // The file from "a" comes before none.txt, in the order the paths were given.
            expected.prepend(root + "/a/sub/g.txt");
        }
        QCOMPARE(KR_FileBase::func_GetUnWritableFiles(paths), expected);
    }

    void workerFields()
    {
        QList<QString> files {QStringLiteral("/x/a"), QStringLiteral("/x/b")};
        Worker worker(files);
        // func_Name returns the name given to the base constructor.
        QCOMPARE(worker.func_Name(), QStringLiteral("Mover"));
        // The base object is created without a parent.
        QCOMPARE(worker.parent(), nullptr);
        QCOMPARE(worker.files(), files);
        QCOMPARE(worker.target(), QStringLiteral("/t"));
        worker.setError(QStringLiteral("  copy failed\n"));
        // func_LastError trims the stored text, and the next call returns an empty string, so
        // reading the error also clears it.
        QCOMPARE(worker.func_LastError(), QStringLiteral("copy failed"));
        QCOMPARE(worker.func_LastError(), QString());
    }
};

// Runs the tests without a GUI application. The moc include is needed because the Q_OBJECT class
// is defined in this file.
QTEST_GUILESS_MAIN(tst_KR_FileBase)
#include "tst_KR_FileBase.moc"

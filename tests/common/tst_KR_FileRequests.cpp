/*
 * Tests how file requests turn a command number and '|'-separated fields into either an open file
 * from a configured folder or an error answer, and how a saw program folder is moved into its
 * line's backup folder. The first class builds one folder tree and one INI settings file in
 * initTestCase and shares them across all rows. Each request gets a fresh KR_FileRequests on those
 * settings. The second class rebuilds its tree in init before every test and subclasses
 * KR_FileRequests to inject copy and delete failures through its two virtual hooks. Most checks
 * compare whole folder trees before and after, so a stray or missing file fails the test.
 */
#include "CMDs.h"
#include "KR_FileBase.h"
#include "KR_FileRequests.h"
#include "TQuenlow_NS.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// The terminals' file requests against a folder tree of the test's own.
class tst_KR_FileRequests : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Root;
    // The folder the settings point into; everything a request may serve lies below it.
    QString var_Network;
    // A sibling of the network folder holding files with the names that escaping requests would
    // build, so a refusal is real and not just a missing file.
    QString var_Outside;
    std::unique_ptr<QSettings> var_Settings;

    QString path(const QString& pRelative) const { return var_Network + QLatin1Char('/') + pRelative; }

    // Parent folders are created first and an existing file is truncated, so later writes replace
    // the content.
    static void write(const QString& pPath, const QByteArray& pBytes)
    {
        QDir().mkpath(QFileInfo(pPath).path());
        QFile file(pPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pBytes);
    }

    static QByteArray read(const QString& pPath)
    {
        QFile file(pPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // A new KR_FileRequests per call, so nothing carries over between requests; only the QSettings
    // object is shared.
    KR_FileRequests::Answer request(int pCommand, const QByteArray& pData)
    {
        KR_FileRequests requests(var_Settings.get());
        return requests.func_Execute(pCommand, pData);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(var_Root.isValid());
        var_Network = var_Root.filePath(QStringLiteral("network"));
        var_Outside = var_Root.filePath(QStringLiteral("outside"));
        write(var_Outside + QStringLiteral("/secret.dxf"), "secret");
        write(var_Outside + QStringLiteral("/escape.x.dxf"), "secret");
        write(var_Outside + QStringLiteral("/secret/secret.Pgm"), "secret");
        write(var_Outside + QStringLiteral("/secret.pdf"), "secret");

        // The request's date 2024-03-15 is looked up in a folder named 15-03-2024. Part A exists
        // only in orders, C only in backup, and B in both, to show which folder wins.
        write(path(QStringLiteral("orders/15-03-2024/100240/100240.A.dxf")), "orders A");
        write(path(QStringLiteral("orders/15-03-2024/100240/100240.B.dxf")), "orders B");
        write(path(QStringLiteral("backup/15-03-2024/100240/100240.B.dxf")), "backup B");
        write(path(QStringLiteral("backup/15-03-2024/100240/100240.C.dxf")), "backup C");
        // A link inside the orders folder that leads out of it.
        QVERIFY(QFile::link(var_Outside, path(QStringLiteral("orders/15-03-2024/escape"))));
        write(path(QStringLiteral("layouts/QZWHT20_0002.pdf")), "%PDF layout");
        write(path(QStringLiteral("cnc/P100.nc")), "first program");
        // Shares the prefix P100 with P100.nc and has an upper-case extension, for the exact-name
        // and case rows.
        write(path(QStringLiteral("cnc/P100_b.NC")), "second program");
        write(path(QStringLiteral("cnc/P200/P200.NC")), "program in folder");
        // Wrong extension, so program P300 finds nothing although a file of that name exists.
        write(path(QStringLiteral("cnc/P300.txt")), "other extension");

        // The settings file also lives in the temporary root, so the test reads and writes nothing
        // outside its own folder.
        var_Settings = std::make_unique<QSettings>(var_Root.filePath(QStringLiteral("Module_Settings.ini")),
                                                  QSettings::IniFormat);
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/Orders"), path(QStringLiteral("orders")));
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/OrdersBackup"), path(QStringLiteral("backup")));
        // Trailing blanks after the layout folder: the layout row still succeeds, so the
        // configured path is trimmed before use.
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/Layouts"), path(QStringLiteral("layouts")) + "  ");
        var_Settings->setValue(QStringLiteral("CNC1/Lan_Src"), path(QStringLiteral("cnc")));
        // "Nc" in mixed case: CNC1 finds both P100.nc and P100_b.NC candidates.
        var_Settings->setValue(QStringLiteral("CNC1/Prg_Extension"), QStringLiteral("Nc"));
        var_Settings->setValue(QStringLiteral("CNC1/Prg_In_Folder"), false);
        var_Settings->setValue(QStringLiteral("CNC2/Lan_Src"), path(QStringLiteral("cnc")));
        var_Settings->setValue(QStringLiteral("CNC2/Prg_Extension"), QStringLiteral("NC"));
        // CNC2 expects program P in a subfolder named P, e.g. cnc/P200/P200.NC.
        var_Settings->setValue(QStringLiteral("CNC2/Prg_In_Folder"), true);
        // CNC3 has an empty folder and CNC4 a folder that does not exist; both give "No Network
        // Folder".
        var_Settings->setValue(QStringLiteral("CNC3/Lan_Src"), QString());
        var_Settings->setValue(QStringLiteral("CNC4/Lan_Src"), path(QStringLiteral("missing")));
        var_Settings->setValue(QStringLiteral("DEPARTMENTS/SAW/LINE1/Path"), path(QStringLiteral("line1")));
        var_Settings->sync();
    }

    // Files that exist are handed over with their name and size; the
    // content is the file's, byte for byte.
    void servedFiles_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // Fields are trimmed: " 100240 " and " A " still build 100240.A.dxf.
        QTest::newRow("drawing in orders") << 1028 << QByteArray("2024-03-15| 100240 | A ") << "100240.A.dxf"
                                           << QByteArray("orders A");
        // B exists in orders and backup; orders' content is served, so orders is searched first.
        QTest::newRow("drawing in both folders") << 1028 << QByteArray("2024-03-15|100240|B") << "100240.B.dxf"
                                                 << QByteArray("orders B");
        QTest::newRow("drawing only in backup") << 1028 << QByteArray("2024-03-15|100240|C") << "100240.C.dxf"
                                                << QByteArray("backup C");
        // "cnc2" reads the CNC2 group, so group names match regardless of case.
        QTest::newRow("program in subfolder") << 1029 << QByteArray(" cnc2 | P200 ") << "P200.NC"
                                              << QByteArray("program in folder");
        QTest::newRow("layout") << 1030 << QByteArray(" QZWHT20_0002 ") << "QZWHT20_0002.pdf"
                                << QByteArray("%PDF layout");
    }
    void servedFiles()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, data);
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        const KR_FileRequests::Answer answer = request(command, data);
        QCOMPARE(answer.var_Command, int(CMDs::APP_FTP_FILE));
        // E.g. "100240.A.dxf|8": the name, then the size of the 8 bytes "orders A".
        QCOMPARE(answer.var_Data, name.toLocal8Bit() + '|' + QByteArray::number(content.size()));
        // The answer carries the file already open; the content check reads it from there.
        QVERIFY(answer.var_File && answer.var_File->isOpen());
        QCOMPARE(answer.var_File->readAll(), content);
    }

    // Mixed-case extensions find upper and lower case files; the program's
    // own file is served first, else the first match in name order, so a
    // program never takes a longer name's file that the folder lists first.
    void programPatterns_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("served");
        QTest::newRow("exact name") << QStringList{"P100.nc", "P100_b.NC"} << QByteArray("cnc1|P100") << "P100.nc";
        // 12345_20.nc sorts before 12345_2.NC and matches the prefix too, yet the exact name is
        // served.
        QTest::newRow("exact beside a longer name")
            << QStringList{"12345_20.nc", "12345_2.NC", "12345_21.nc"} << QByteArray("cnc1|12345_2") << "12345_2.NC";
        // No file is named just 77, so the first name in order wins, regardless of extension case.
        QTest::newRow("no exact: name order")
            << QStringList{"77_c.nc", "77_a.NC", "77_b.nc"} << QByteArray("cnc1|77") << "77_a.NC";
    }
    void programPatterns()
    {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, data);
        QFETCH(QString, served);
        // A folder of its own per row, so only the listed files are candidates.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        for (const QString& file : files)
            write(folder.filePath(file), file.toUtf8());
        // CNC1 points at it for this one request.
        var_Settings->setValue(QStringLiteral("CNC1/Lan_Src"), folder.path());
        const KR_FileRequests::Answer answer = request(1029, data);
        // Set back before any check, so a failing compare cannot leave later rows reading the
        // wrong folder.
        var_Settings->setValue(QStringLiteral("CNC1/Lan_Src"), path(QStringLiteral("cnc")));
        QCOMPARE(answer.var_Command, int(CMDs::APP_FTP_FILE));
        QCOMPARE(answer.var_Data.split('|').first(), served.toLocal8Bit());
        // Each file holds its own name as content, so this proves which file was opened and not
        // only which name was answered.
        QCOMPARE(answer.var_File->readAll(), served.toUtf8());
    }

    // Requests that find nothing, or whose names would leave their folder,
    // get the usual answer and open nothing.
    void refusedRequests_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("error");
        // The error names the file built from the fields, even when the fields are refused.
        QTest::newRow("drawing nowhere") << 1028 << QByteArray("2024-03-15|100240|Z") << QByteArray("No File 100240.Z.dxf");
        // The date must read as year-month-day; 15-03-2024 in that field finds no folder.
        QTest::newRow("unreadable date") << 1028 << QByteArray("15-03-2024|100240|A") << QByteArray("No File 100240.A.dxf");
        // ".." as the order is refused; the name is still built: "..", ".", "A", ".dxf" give
        // "...A.dxf".
        QTest::newRow("order dot dot") << 1028 << QByteArray("2024-03-15|..|A") << QByteArray("No File ...A.dxf");
        QTest::newRow("order with slash") << 1028 << QByteArray("2024-03-15|escape/secret|x")
                                          << QByteArray("No File escape/secret.x.dxf");
        // "escape" is a plain name, but it is a link into outside, where escape.x.dxf exists. The
        // request must refuse a file whose real location is outside the orders folder.
        QTest::newRow("link out of the folder") << 1028 << QByteArray("2024-03-15|escape|x") << QByteArray("No File escape.x.dxf");
        QTest::newRow("empty part") << 1028 << QByteArray("2024-03-15|100240|") << QByteArray("No File 100240..dxf");
        QTest::newRow("wildcard part") << 1028 << QByteArray("2024-03-15|100240|*") << QByteArray("No File 100240.*.dxf");
        // With no data every field is empty, which builds ".", ".dxf", i.e. "..dxf".
        QTest::newRow("no fields") << 1028 << QByteArray() << QByteArray("No File ..dxf");
        QTest::newRow("empty program folder") << 1029 << QByteArray("CNC3|P100") << QByteArray("No Network Folder");
        QTest::newRow("missing program folder") << 1029 << QByteArray("CNC4|P100") << QByteArray("No Network Folder");
        QTest::newRow("unknown group") << 1029 << QByteArray("NOPE|P100") << QByteArray("No Network Folder");
        // A group name containing a slash finds no settings group.
        QTest::newRow("group with slash") << 1029 << QByteArray("CNC1/../CNC1|P100") << QByteArray("No Network Folder");
        // CNC2 requires the subfolder cnc/P100; the loose P100.nc does not count for it.
        QTest::newRow("no subfolder") << 1029 << QByteArray("CNC2|P100") << QByteArray("No Program P100");
        QTest::newRow("no matching program") << 1029 << QByteArray("CNC1|P300") << QByteArray("No Program P300");
        QTest::newRow("wildcard program") << 1029 << QByteArray("CNC1|*") << QByteArray("No Program *");
        QTest::newRow("empty program") << 1029 << QByteArray("CNC1|") << QByteArray("No Program ");
        QTest::newRow("subfolder dot dot") << 1029 << QByteArray("CNC2|..") << QByteArray("No Program ..");
        QTest::newRow("layout missing") << 1030 << QByteArray("NOPE") << QByteArray("No File NOPE.pdf");
        // Two levels up from layouts reaches outside/secret.pdf, which exists, so only the name
        // check stops it.
        QTest::newRow("layout escape") << 1030 << QByteArray("../../outside/secret")
                                       << QByteArray("No File ../../outside/secret.pdf");
        // Blank input trims to an empty name, which is refused.
        QTest::newRow("layout empty") << 1030 << QByteArray("  ") << QByteArray("No File .pdf");
        QTest::newRow("saw program missing") << 1031 << QByteArray("SAW|LINE1|P9") << QByteArray("No File P9.Pgm");
        // The department ".." is refused although line and program look valid; the error still
        // names only the program.
        QTest::newRow("saw department dot dot") << 1031 << QByteArray("..|LINE1|P9") << QByteArray("No File P9.Pgm");
        // Program names with '/', '\' or ':' are refused, so an absolute path or drive cannot be
        // requested.
        QTest::newRow("saw program absolute") << 1031 << QByteArray("SAW|LINE1|/etc") << QByteArray("No File /etc.Pgm");
        QTest::newRow("saw program backslash") << 1031 << QByteArray("SAW|LINE1|a\\b") << QByteArray("No File a\\b.Pgm");
        QTest::newRow("saw program colon") << 1031 << QByteArray("SAW|LINE1|c:x") << QByteArray("No File c:x.Pgm");
    }
    void refusedRequests()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, error);
        const KR_FileRequests::Answer answer = request(command, data);
        QCOMPARE(answer.var_Command, int(CMDs::APP_FTP_ERROR));
        QCOMPARE(answer.var_Data, error);
        // A refused request opens no file at all.
        QVERIFY(!answer.var_File);
    }

    // A plain name is a single path part: dots and blanks inside it are accepted; empty, "." and
    // "..", path separators, a drive colon and wildcard characters are not.
    void plainNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << "100240" << true;
        QTest::newRow("dots inside") << "a..b" << true;
        QTest::newRow("leading dots") << "..a" << true;
        QTest::newRow("blank inside") << "QZ WHT" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("colon") << "c:" << false;
        QTest::newRow("star") << "a*" << false;
        QTest::newRow("question mark") << "a?" << false;
        QTest::newRow("bracket") << "a[1]" << false;
    }
    void plainNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(KR_FileRequests::func_IsPlainName(name), plain);
    }

    // 1027 is not a file command; the answer carries command 0.
    void unknownCommand() { QCOMPARE(request(1027, "x").var_Command, 0); }
};

// The move of a saw program folder into the line's backup folder.
class tst_KR_FileRequests_Backup : public QObject
{
    Q_OBJECT

    // Failures on demand for the file-list operations.
    class Requests : public KR_FileRequests
    {
    public:
        using KR_FileRequests::KR_FileRequests;
        // When set, replaces the base copy for this object; unset, the base implementation runs.
        std::function<bool(QString&, QList<QString>&, QString&)> var_Copy;
        // Same for deletion, so one test can fail the program's deletion while other deletions run
        // for real.
        std::function<bool(QString&, QList<QString>&)> var_Delete;

    protected:
        bool func_CopyFiles(QString& pError, QList<QString>& pSources, QString& pTarget) override
        {
            if (var_Copy)
                return var_Copy(pError, pSources, pTarget);
            return KR_FileRequests::func_CopyFiles(pError, pSources, pTarget);
        }
        bool func_DeleteFiles(QString& pError, QList<QString>& pPaths) override
        {
            if (var_Delete)
                return var_Delete(pError, pPaths);
            return KR_FileRequests::func_DeleteFiles(pError, pPaths);
        }
    };

    // Held by pointer so init can give every test a fresh temporary root; the previous one is
    // removed when replaced.
    std::unique_ptr<QTemporaryDir> var_Root;
    std::unique_ptr<QSettings> var_Settings;
    QString var_Line;

    static void write(const QString& pPath, const QByteArray& pBytes)
    {
        QDir().mkpath(QFileInfo(pPath).path());
        QFile file(pPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pBytes);
    }

    // Every file below pFolder by relative path with its bytes. Two trees compare equal only when
    // the same files hold the same content; empty folders are not listed.
    static QMap<QString, QByteArray> tree(const QString& pFolder)
    {
        QMap<QString, QByteArray> files;
        QDirIterator it(pFolder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile content(file);
            content.open(QIODevice::ReadOnly);
            files.insert(QDir(pFolder).relativeFilePath(file), content.readAll());
        }
        return files;
    }

    // A move answers with command 1032 and no file. Its data is empty on success, else the error
    // text. Anything else becomes a marker that no expected value matches.
    QByteArray move(Requests& pRequests, const QByteArray& pData)
    {
        const KR_FileRequests::Answer answer = pRequests.func_Execute(1032, pData);
        if (answer.var_Command != 1032 || answer.var_File)
            return QByteArray("<wrong answer>");
        return answer.var_Data;
    }

private slots:
    void init()
    {
        var_Root = std::make_unique<QTemporaryDir>();
        QVERIFY(var_Root->isValid());
        var_Line = var_Root->filePath(QStringLiteral("line1"));
        write(var_Line + QStringLiteral("/P1/P1.Pgm"), "program one");
        // A subfolder in P1, so the move must be recursive.
        write(var_Line + QStringLiteral("/P1/labels/L1.zpl"), "label one");
        write(var_Line + QStringLiteral("/P2/P2.Pgm"), "program two");
        // A real program outside the line folder, the target of the parent-path row.
        write(var_Root->filePath(QStringLiteral("elsewhere/P3/P3.Pgm")), "program three");
        var_Settings = std::make_unique<QSettings>(var_Root->filePath(QStringLiteral("Module_Settings.ini")),
                                                  QSettings::IniFormat);
        var_Settings->setValue(QStringLiteral("DEPARTMENTS/SAW/LINE1/Path"), var_Line);
        var_Settings->sync();
    }

    void movedToBackup()
    {
        Requests requests(var_Settings.get());
        // Fields are trimmed; an empty answer means the move succeeded.
        QCOMPARE(move(requests, " SAW | LINE1 | P1 "), QByteArray());
        const QMap<QString, QByteArray> after = tree(var_Line);
        QCOMPARE(after.value(QStringLiteral("backup/P1/P1.Pgm")), QByteArray("program one"));
        QCOMPARE(after.value(QStringLiteral("backup/P1/labels/L1.zpl")), QByteArray("label one"));
        // The source folder itself is gone, not just emptied.
        QVERIFY(!QFileInfo::exists(var_Line + QStringLiteral("/P1")));
        // Other programs on the line stay where they were.
        QCOMPARE(after.value(QStringLiteral("P2/P2.Pgm")), QByteArray("program two"));
    }

    // Missing programs and names that would leave the line folder touch nothing.
    void refusedMoves_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("missing") << QByteArray("SAW|LINE1|P9") << QByteArray("No Program P9");
        QTest::newRow("empty program") << QByteArray("SAW|LINE1|") << QByteArray("No Program ");
        QTest::newRow("dot") << QByteArray("SAW|LINE1|.") << QByteArray("No Program .");
        QTest::newRow("dot dot") << QByteArray("SAW|LINE1|..") << QByteArray("No Program ..");
        QTest::newRow("parent path") << QByteArray("SAW|LINE1|../elsewhere/P3") << QByteArray("No Program ../elsewhere/P3");
        QTest::newRow("absolute") << QByteArray("SAW|LINE1|/tmp") << QByteArray("No Program /tmp");
        QTest::newRow("wildcard") << QByteArray("SAW|LINE1|P*") << QByteArray("No Program P*");
        QTest::newRow("department dot dot") << QByteArray("..|LINE1|P1") << QByteArray("No Program P1");
        // LINE2 has no Path setting.
        QTest::newRow("unknown line") << QByteArray("SAW|LINE2|P1") << QByteArray("No Program P1");
    }
    void refusedMoves()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, answer);
        // The whole root is compared, not just the line, so nothing may appear beside it either.
        const QMap<QString, QByteArray> before = tree(var_Root->path());
        Requests requests(var_Settings.get());
        QCOMPARE(move(requests, data), answer);
        QCOMPARE(tree(var_Root->path()), before);
    }

    // A backup copy that fails loses nothing: the program is back in the line
    // folder and the partial copy this move made is gone.
    void failedBackupCopy()
    {
        // A file named backup blocks creating the backup folder, so the real copy fails without
        // any hook.
        write(var_Line + QStringLiteral("/backup"), "a file where the folder should be");
        const QMap<QString, QByteArray> before = tree(var_Line);
        Requests requests(var_Settings.get());
        const QByteArray answer = move(requests, "SAW|LINE1|P1");
        QVERIFY(!answer.isEmpty());
        QVERIFY(!answer.contains(';') && !answer.contains('#'));
        // The blocking file is part of the compared tree and must also remain.
        QCOMPARE(tree(var_Line), before);
    }

    // A failing copy into an existing backup keeps that backup.
    void failedCopyKeepsEarlierBackup()
    {
        write(var_Line + QStringLiteral("/backup/P1/P1.Pgm"), "earlier backup");
        const QString backupFolder = var_Line + QStringLiteral("/backup");
        Requests requests(var_Settings.get());
        // Only the copy into the backup folder is refused; other copies, such as the temporary
        // one, run for real.
        requests.var_Copy = [&](QString& pError, QList<QString>& pSources, QString& pTarget) {
            if (pTarget == backupFolder) {
                pError = QStringLiteral("copy refused");
                return false;
            }
            return KR_FileBase::func_CopyFiles(pError, pSources, pTarget);
        };
        // The hook's error text is the answer as it is.
        QCOMPARE(move(requests, "SAW|LINE1|P1"), QByteArray("copy refused"));
        const QMap<QString, QByteArray> after = tree(var_Line);
        QCOMPARE(after.value(QStringLiteral("backup/P1/P1.Pgm")), QByteArray("earlier backup"));
        QCOMPARE(after.value(QStringLiteral("P1/P1.Pgm")), QByteArray("program one"));
        QCOMPARE(after.value(QStringLiteral("P1/labels/L1.zpl")), QByteArray("label one"));
    }

    // The program leaves the line only after its backup copy is whole. A
    // failing backup copy leaves the line as it was (restoring would fail
    // here); a deletion that fails leaves one whole copy: on the line when
    // nothing was lost there or what was lost is put back (the backup this
    // move made goes), else in the backup folder, which the answer names.
    // Only what the deletion took is put back: a file it left, which cannot
    // be written either, is not copied over. The temporary copy never stays.
    void failedMoveKeepsTheProgram_data()
    {
        QTest::addColumn<bool>("deleteFails");
        QTest::addColumn<bool>("partlyDeleted");
        QTest::addColumn<bool>("restoreFails");
        QTest::addColumn<bool>("leftUnwritable");
        QTest::newRow("backup copy fails") << false << false << true << false;
        QTest::newRow("deletion fails half-way, restored") << true << true << false << false;
        QTest::newRow("deletion fails half-way, restore fails") << true << true << true << false;
        QTest::newRow("deletion fails half-way on a file that cannot be written") << true << true << false << true;
        // Nothing to restore: the line folder cannot be written either.
        QTest::newRow("deletion refused, program whole") << true << false << true << false;
        QTest::newRow("deletion refused, no file can be written") << true << false << false << true;
    }
    void failedMoveKeepsTheProgram()
    {
        QFETCH(bool, deleteFails);
        QFETCH(bool, partlyDeleted);
        QFETCH(bool, restoreFails);
        QFETCH(bool, leftUnwritable);
        const QMap<QString, QByteArray> before = tree(var_Line);
        const QString backupFolder = var_Line + QStringLiteral("/backup");
        const QString program = var_Line + QStringLiteral("/P1");
        const QString locked = program + QStringLiteral("/labels/L1.zpl");
        QString temporary;
        // The files a copy would write.
        const auto written = [](const QList<QString>& pSources, const QString& pTarget) {
            QStringList paths;
            for (const QString& source : pSources) {
                const QString top = pTarget + QLatin1Char('/') + QFileInfo(source).fileName();
                paths.append(top);
                QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
                while (it.hasNext())
                    paths.append(top + QLatin1Char('/') + QDir(source).relativeFilePath(it.next()));
            }
            return paths;
        };
        Requests requests(var_Settings.get());
        requests.var_Copy = [&](QString& pError, QList<QString>& pSources, QString& pTarget) {
            // A copy into the line folder or below P1 counts as a restore. A copy into
            // backupFolder is the backup. Any other target is taken as the temporary copy.
            const bool intoLine = pTarget == var_Line || pTarget.startsWith(program);
            if (restoreFails && intoLine) {
                pError = QStringLiteral("restore refused");
                return false;
            }
            // Fails only restores that would write L1.zpl, such as copying the whole of P1 back.
            // Restoring just P1.Pgm succeeds.
            if (leftUnwritable && intoLine && written(pSources, pTarget).contains(locked)) {
                pError = QStringLiteral("{%1} is not writable.").arg(locked);
                return false;
            }
            // Without a deletion failure, the backup copy is the step that fails.
            if (!deleteFails && pTarget == backupFolder) {
                pError = QStringLiteral("copy refused");
                return false;
            }
            // Records where the temporary copy went, so its removal can be checked.
            if (!intoLine && pTarget != backupFolder)
                temporary = pTarget;
            return KR_FileBase::func_CopyFiles(pError, pSources, pTarget);
        };
        if (deleteFails) {
            requests.var_Delete = [&](QString& pError, QList<QString>& pPaths) {
                // Only the deletion of the program folder itself fails. Other deletions, such as
                // removing the temporary copy or an undone backup, run for real.
                if (pPaths != QList<QString>{program})
                    return KR_FileBase::func_DeleteFiles(pError, pPaths);
                // A half-done deletion: P1.Pgm is gone and labels stays.
                if (partlyDeleted)
                    QFile::remove(program + QStringLiteral("/P1.Pgm"));
                pError = QStringLiteral("delete refused");
                return false;
            };
        }
        const QString answer = QString::fromLocal8Bit(move(requests, "SAW|LINE1|P1"));
        // Every row went through a temporary copy, and none of it is left.
        QVERIFY(!temporary.isEmpty());
        QVERIFY2(!QFileInfo::exists(temporary), qPrintable(temporary));
        // The line stays incomplete only when the deletion took something and the restore failed.
        // Every other row must end with the line as before and no backup of P1.
        if (!restoreFails || !deleteFails || !partlyDeleted) {
            QCOMPARE(answer, deleteFails ? QStringLiteral("delete refused") : QStringLiteral("copy refused"));
            QCOMPARE(tree(var_Line), before);
            QVERIFY(!QFileInfo::exists(backupFolder + QStringLiteral("/P1")));
            return;
        }
        // The answer then chains the deletion error, the restore error and the folder that holds
        // the one whole copy.
        QCOMPARE(answer, QStringLiteral("delete refused\nRestoring the program failed: restore refused\n"
                                        "The program is kept in {%1/P1}.")
                             .arg(backupFolder));
        const QMap<QString, QByteArray> whole{{QStringLiteral("P1.Pgm"), "program one"},
                                              {QStringLiteral("labels/L1.zpl"), "label one"}};
        // The backup holds both files, although the line lost only P1.Pgm.
        QCOMPARE(tree(backupFolder + QStringLiteral("/P1")), whole);
    }

    // A program that nobody may change, not even root (immutable): the whole
    // folder, or one file in it. Its deletion fails; what it took is put
    // back, so the answer is the deletion's error and the line keeps the
    // one copy, without a backup or a temporary copy beside it.
    void undeletableProgram_data()
    {
        QTest::addColumn<QString>("immutable"); // below the program folder; empty: the folder itself
        QTest::newRow("program folder") << QString();
        QTest::newRow("one file") << QStringLiteral("labels/L1.zpl");
    }
    void undeletableProgram()
    {
        QFETCH(QString, immutable);
        const QString folder = var_Line + QStringLiteral("/P1");
        const QString locked = immutable.isEmpty() ? folder : folder + QLatin1Char('/') + immutable;
        // Sets or clears the immutable flag recursively with chattr; true on exit code 0. This
        // needs the privilege and a file system that supports the flag.
        auto setImmutable = [&locked](bool pOn) {
            return QProcess::execute(QStringLiteral("chattr"),
                                     {QStringLiteral("-R"), pOn ? QStringLiteral("+i") : QStringLiteral("-i"), locked})
                   == 0;
        };
        const QMap<QString, QByteArray> before = tree(var_Line);
        if (!setImmutable(true)) {
            // A recursive set that fails part-way may have flagged some files. Clearing them
            // before skipping lets the temporary root be removed.
            setImmutable(false);
            QSKIP("no immutable files on this file system");
        }
        // Cleared on every exit, failures included, for the same reason.
        auto release = qScopeGuard([&] { setImmutable(false); });
        const QString temporary = var_Root->filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(temporary));
        const QByteArray tmpdir = qgetenv("TMPDIR");
        // TMPDIR points into the root, so a temporary copy made under the system temp path can be
        // found and checked below. The old value is put back on exit.
        qputenv("TMPDIR", QFile::encodeName(temporary));
        auto restoreTmpdir = qScopeGuard([&tmpdir] { qputenv("TMPDIR", tmpdir); });

        Requests requests(var_Settings.get());
        const QString answer = QString::fromLocal8Bit(move(requests, "SAW|LINE1|P1"));
        // The deletion's own error; nothing was lost, so no restore is reported.
        QVERIFY2(answer.startsWith(QStringLiteral("Impossible to remove")) && !answer.contains(QStringLiteral("Restoring")),
                 qPrintable(answer));
        QCOMPARE(tree(var_Line), before);
        QVERIFY(!QFileInfo::exists(var_Line + QStringLiteral("/backup/P1")));
        // Hidden entries count too: the temporary folder must be left empty.
        QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

// Runs both test objects in turn, each in its own scope so its temporary folders are removed
// before the next starts. The status is non-zero when either reported failures.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        tst_KR_FileRequests requests;
        status |= QTest::qExec(&requests, argc, argv);
    }
    {
        tst_KR_FileRequests_Backup backup;
        status |= QTest::qExec(&backup, argc, argv);
    }
    return status;
}

#include "tst_KR_FileRequests.moc"

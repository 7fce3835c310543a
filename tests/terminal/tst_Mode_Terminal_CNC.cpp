/*
 * Tests the CNC terminal screen against a private database schema built in initTestCase: a table
 * of part rows, a table that logs each lookup, and a stored procedure that records its call and
 * copies the matching rows into a temporary table. Each test makes a fresh screen with screen(),
 * feeds codes through the scanner slot and files through the screen's received-file signal, and
 * watches the requests and progress stops it emits with QSignalSpy. The local program, drawing and
 * job-list folders live in a temporary folder; init() recreates them through configure() before
 * every test, and the settings go into an ini file registered under the module's name. A handler
 * catches every message box into var_Boxes, and cleanup() fails any test that leaves one there, so
 * a test that expects a box must take it with takeBoxes().
 */
#include "KR_AnswerWait.h"
#include "KR_DxfR12_Scene.h"
#include "KR_DxfR12_Tovik.h"
#include "KR_FieldMenu.h"
#include "KR_MessageBox.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "Mode_Terminal_CNC.h"
#include "TQuenlow_NS.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The CNC terminal screen against a schema of its own, whose lookup
// procedure reads fixture rows shaped like the plant's: the scan, the lookup,
// the drawing and program requests, the files written into the machine's
// local folders and the job list. The module is a recorder of the screen's
// requests; files arrive as the module would relay them.
class tst_Mode_Terminal_CNC : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Db;
    // Holds the local prg, dxf and job folders, the lan source folder and the module ini file; all
    // are removed with the test object.
    QTemporaryDir var_Dir;
    // Substituted for %1 in every SQL text given to exec(); dropped and created anew at the start
    // and dropped at the end.
    const QString var_Schema = QStringLiteral("tst_terminal_cnc");
    // Owned here but registered by raw pointer in KR_Static::var_Settings, so cleanupTestCase must
    // remove that entry before this object goes.
    std::unique_ptr<QSettings> var_Ini;
    // "title: text" of each caught message box, in the order shown; cleanup requires it to be
    // empty.
    QStringList var_Boxes;

    // Runs one statement on the admin connection with %1 set to the schema name; QString::arg
    // fills every %1, so the RENAME TABLE texts get the schema in both places.
    bool exec(const QString& pSql)
    {
        QSqlQuery query(var_Db);
        if (query.exec(pSql.arg(var_Schema)))
            return true;
        // The statement and the driver's error go to the log, since the QVERIFY around the call
        // only reports false.
        qWarning() << pSql << query.lastError().text();
        return false;
    }

    // Only builds the path; the folders themselves come from configure() or write().
    QString folder(const QString& pName) const { return var_Dir.filePath(pName); }

    // The "<missing>" marker lets a comparison tell an absent file from an empty one; tests that
    // expect no job list compare with it.
    static QByteArray read(const QString& pPath)
    {
        QFile file(pPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Parent folders are made first, so a test can write into a folder that does not exist yet.
    static void write(const QString& pPath, const QByteArray& pBytes)
    {
        QDir().mkpath(QFileInfo(pPath).path());
        QFile file(pPath);
        // QVERIFY in a void helper returns only from the helper; the failure is still recorded but
        // the caller goes on.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(pBytes);
    }
    // Hidden entries and subfolders are listed too, so the emptying tests see ".hidden" and "sub";
    // sorted by name, case-sensitive, so "KEEP" comes before "keep.txt".
    static QStringList files(const QString& pFolder)
    {
        return QDir(pFolder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Fresh local folders and the configuration CNC1 of the given brand.
    void configure(const QString& pBrand)
    {
        // Removing and recreating each folder gives every test empty folders; a file left by the
        // previous test would change the listings compared.
        for (const QString& name : {QStringLiteral("prg"), QStringLiteral("dxf"), QStringLiteral("job")}) {
            QDir(folder(name)).removeRecursively();
            QVERIFY(QDir().mkpath(folder(name)));
        }
        // The configuration name is given in lower case with spaces, yet requests name it "CNC1",
        // which checks that the screen trims and upper-cases it.
        var_Ini->setValue(QStringLiteral("TERMINAL_CNC/Config"), QStringLiteral(" cnc1 "));
        var_Ini->setValue(QStringLiteral("CNC1/Brand"), pBrand);
        var_Ini->setValue(QStringLiteral("CNC1/Prg_Dest"), folder(QStringLiteral("prg")));
        var_Ini->setValue(QStringLiteral("CNC1/Dxf_Dest"), folder(QStringLiteral("dxf")));
        // Trailing spaces on the job-list folder; the job list still lands in job/, which checks
        // the path is trimmed before use.
        var_Ini->setValue(QStringLiteral("CNC1/Joblist_Dest"), folder(QStringLiteral("job")) + QStringLiteral("  "));
        var_Ini->setValue(QStringLiteral("CNC1/Joblist_Filename"), QStringLiteral("JobList.txt"));
    }

    // A screen with no parent and its data loaded; the unique_ptr destroys it at the end of each
    // test, before the next test changes the folders and settings.
    std::unique_ptr<Mode_Terminal_CNC> screen()
    {
        auto page = std::make_unique<Mode_Terminal_CNC>(nullptr);
        page->func_LoadData();
        return page;
    }

    // Passes a local copy so the caller's code stays as it was whatever the slot does to its
    // argument.
    static void scan(Mode_Terminal_CNC& pScreen, const QByteArray& pCode)
    {
        QByteArray code = pCode;
        pScreen.slot_BarCodeScannerData(code);
    }
    // Emits the screen's own received-file signal with copies of name and data, as the module
    // would relay a file from the server.
    static void receive(Mode_Terminal_CNC& pScreen, const QString& pName, const QByteArray& pData)
    {
        QString name = pName;
        QByteArray data = pData;
        emit pScreen.signal_FTP_ReceivedFile(name, data);
    }
    // The ten record fields in the same order as OrderData::func_Texts; the scanned-code field is
    // not among them.
    static QStringList fields(const Mode_Terminal_CNC& pScreen)
    {
        QStringList texts;
        for (QLineEdit* edit : {pScreen.var_LEdit_Manifest, pScreen.var_LEdit_Order, pScreen.var_LEdit_Part,
                                pScreen.var_LEdit_Type, pScreen.var_LEdit_SKU, pScreen.var_LEdit_Lenght,
                                pScreen.var_LEdit_Width, pScreen.var_LEdit_Thick, pScreen.var_LEdit_Objects,
                                pScreen.var_LEdit_ProdPath})
            texts << edit->text();
        return texts;
    }
    // "command|payload" of each request sent.
    static QStringList sent(const QSignalSpy& pSpy)
    {
        QStringList list;
        // The first argument is the command number and the second the payload bytes; the drawing
        // request shows as 1028 followed by the manifest date, order and part, each joined by "|".
        for (const QList<QVariant>& call : pSpy)
            list << QStringLiteral("%1|%2").arg(call.at(0).toInt()).arg(QString::fromUtf8(call.at(1).toByteArray()));
        return list;
    }

    // Two outline lines of a part pWidth long and pHeight deep.
    static QByteArray drawing(int pWidth = 600, int pHeight = 300)
    {
        // An ENTITIES section with two lines on the EXTERNAL layer: one along the bottom from the
        // origin to pWidth, one up the right side to pHeight, so the drawing spans pWidth by
        // pHeight; the late-answer test tells drawings apart by that width.
        const QByteArray width = QByteArray::number(pWidth);
        return "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
               "  0\r\nLINE\r\n  8\r\nEXTERNAL\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n" + width + "\r\n 21\r\n0\r\n"
               "  0\r\nLINE\r\n  8\r\nEXTERNAL\r\n 10\r\n" + width + "\r\n 20\r\n0\r\n 11\r\n" + width
               + "\r\n 21\r\n" + QByteArray::number(pHeight) + "\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    }

    // Joins the caught boxes with newlines and clears them, so cleanup sees only boxes a test did
    // not expect.
    QString takeBoxes()
    {
        const QString boxes = var_Boxes.join(QLatin1Char('\n'));
        var_Boxes.clear();
        return boxes;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        QString error;
        var_Db = KR_TestDb::open(QStringLiteral("tst_terminal_admin"), KR_TestDb::schema(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
        // Dropping first lets a schema left by an earlier aborted run not fail the CREATE.
        QVERIFY(exec(QStringLiteral("DROP DATABASE IF EXISTS %1")));
        QVERIFY(exec(QStringLiteral("CREATE DATABASE %1")));
        // The columns match what the procedure copies; suspend_status defaults to 'NONE', so the
        // plain rows count as not held.
        QVERIFY(exec(QStringLiteral(
            "CREATE TABLE %1.part_rows (id INT AUTO_INCREMENT PRIMARY KEY, manifest DATE NULL, `order` VARCHAR(64), "
            "part VARCHAR(64), type VARCHAR(32), sku VARCHAR(32), lenght DOUBLE, width DOUBLE, thick DOUBLE, "
            "objects TEXT, full_path TEXT, suspend_status VARCHAR(16) NOT NULL DEFAULT 'NONE', suspend_user VARCHAR(64), "
            "suspend_details TEXT)")));
        QVERIFY(exec(QStringLiteral("CREATE TABLE %1.lookups (`order` VARCHAR(64), part VARCHAR(64), user VARCHAR(64))")));
        // The procedure logs its three parameters in lookups and leaves the matching rows, ordered
        // by id, in a temporary table, which lives only on the connection that called it; the
        // screen must read them there before it closes that connection.
        QVERIFY(exec(QStringLiteral(
            "CREATE PROCEDURE %1.proc_Scanner_OrderInfo(IN p_order VARCHAR(64), IN p_part VARCHAR(64), "
            "IN p_user VARCHAR(64)) BEGIN "
            "INSERT INTO lookups VALUES (p_order, p_part, p_user); "
            "DROP TEMPORARY TABLE IF EXISTS tmpTable_OrderInfoData; "
            "CREATE TEMPORARY TABLE tmpTable_OrderInfoData AS SELECT manifest, `order`, part, type, sku, lenght, width, "
            "thick, objects, full_path, suspend_status, suspend_user, suspend_details FROM part_rows "
            "WHERE `order` = p_order AND part = p_part ORDER BY id; END")));
        // Order 777 part A has two rows with different manifests and types, so the lookup shows
        // which one wins: the later id (UPSTAND, 600 long, 30 thick).
        QVERIFY(exec(QStringLiteral(
            "INSERT INTO %1.part_rows (manifest, `order`, part, type, sku, lenght, width, thick, objects, full_path) "
            "VALUES ('2024-03-15', '12345', '2', 'WORKTOP', 'QZWHT20', 2400, 620, 20, 'HOB', 'CNC,JET'),"
            "('2024-03-15', '777', 'A', 'WORKTOP', 'QZWHT20', 1000, 500, 20, 'OLD', 'CNC'),"
            "('2024-03-16', '777', 'A', 'UPSTAND', 'QZBLK30', 600, 100, 30, 'NEW', 'JET')")));
        // Held-order rows: one suspended with a user and details, one sent to fix with a blank
        // user and empty details, and one not held whose stale user and details must not show.
        QVERIFY(exec(QStringLiteral(
            "INSERT INTO %1.part_rows (manifest, `order`, part, type, sku, lenght, width, thick, objects, full_path, "
            "suspend_status, suspend_user, suspend_details) VALUES "
            "('2024-03-15', '555', 'S', 'WORKTOP', 'QZWHT20', 900, 600, 20, '', 'CNC', 'SUSPENDED', 'Sam Planner', "
            "'customer on hold'),"
            "('2024-03-15', '556', 'F', 'WORKTOP', 'QZWHT20', 900, 600, 20, '', 'CNC', 'SENT_TO_FIX', ' ', ''),"
            "('2024-03-15', '557', 'N', 'WORKTOP', 'QZWHT20', 900, 600, 20, '', 'CNC', 'NONE', 'Sam Planner', 'old')")));
        // The screen's connection clones the module's, on the fixture schema.
        QSqlDatabase module = QSqlDatabase::cloneDatabase(var_Db, QStringLiteral("MySQL_TovikQuenlow"));
        // The clone carries the admin connection's settings under the name the screen looks up,
        // pointed at the fixture schema; it is not opened here.
        module.setDatabaseName(var_Schema);
        // The person's name the lookup passes as the procedure's third parameter; the lookup test
        // reads it back from the lookups table.
        KR_Static::var_UserPersonalName = QStringLiteral("Casey CNC");

        var_Ini = std::make_unique<QSettings>(var_Dir.filePath(QStringLiteral("TovikQuenlow.ini")), QSettings::IniFormat);
        // Registered under the module's name so the screen's settings lookup finds this ini file.
        KR_Static::var_Settings.insert(QString::fromLatin1(TQuenlow_NS::var_ModuleName), var_Ini.get());
        // Every box is answered Ok without being shown, so no test blocks on a modal dialog; its
        // title and text are kept for checking.
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes << pTitle + QLatin1String(": ") + pText;
            return QMessageBox::Ok;
        });
    }

    void cleanupTestCase()
    {
        // The handler and the settings entry go first, so nothing in KR_Static points at this
        // object or its ini file after the test case.
        KR_MessageBox::func_SetHandler({});
        KR_Static::var_Settings.remove(QString::fromLatin1(TQuenlow_NS::var_ModuleName));
        // Guarded because initTestCase may have stopped before the connection opened.
        if (var_Db.isOpen())
            exec(QStringLiteral("DROP DATABASE IF EXISTS %1"));
    }

    // Every test starts with the job-list brand (the brand other than CMS) and empty folders;
    // tests of another brand call configure() again.
    void init() { configure(QStringLiteral("INTERMAC")); }
    // Boxes no test took fail it, and the failure message lists them.
    void cleanup() { QVERIFY2(var_Boxes.isEmpty(), qPrintable(takeBoxes())); }

    // The code splits into order (before the first "_") and part (after the
    // last one); lengths show with one decimal.
    void splitAndLengths_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("part");
        // An underscore splits the code: "12345_2" gives order "12345" and part "2".
        QTest::newRow("order_part") << "12345_2" << "12345" << "2";
        // "12345_A_2": order before the first underscore, part after the last, so "A" is dropped.
        QTest::newRow("middle piece dropped") << "12345_A_2" << "12345" << "2";
        // No underscore: the whole code is the order and the part is empty.
        QTest::newRow("no part") << "12345" << "12345" << "";
        // A leading underscore leaves the order empty.
        QTest::newRow("no order") << "_2" << "" << "2";
    }
    void splitAndLengths()
    {
        QFETCH(QString, code);
        QFETCH(QString, order);
        QFETCH(QString, part);
        QString gotOrder;
        QString gotPart;
        BarCodeScanner::OrderData::func_SplitCode(code, gotOrder, gotPart);
        QCOMPARE(gotOrder, order);
        QCOMPARE(gotPart, part);
        // One decimal: 600 shows as "600.0"; a null value, as a missing column reads, shows as an
        // empty string.
        QCOMPARE(BarCodeScanner::OrderData::func_Length(600), QStringLiteral("600.0"));
        QCOMPARE(BarCodeScanner::OrderData::func_Length(QVariant()), QString());
    }

    // The lookup binds order, part and the person, and reads its rows before
    // the connection closes: the last row wins, lengths with one decimal.
    void lookup()
    {
        // Emptied so the single row read below belongs to this lookup.
        QVERIFY(exec(QStringLiteral("DELETE FROM %1.lookups")));
        auto page = screen();
        BarCodeScanner::OrderData record;
        // "777_X_A" splits to order 777 and part A; two rows match and the record holds the later
        // one.
        QVERIFY(page->func_LookupScannedPart(QStringLiteral("777_X_A"), record));
        // The manifest date shows day first, and every length with one decimal.
        QCOMPARE(record.func_Texts(), (QStringList{"16-03-2024", "777", "A", "UPSTAND", "QZBLK30", "600.0", "100.0",
                                                   "30.0", "NEW", "JET"}));
        QSqlQuery query(var_Db);
        QVERIFY(query.exec(QStringLiteral("SELECT CONCAT(`order`, '|', part, '|', user) FROM %1.lookups").arg(var_Schema)));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("777|A|Casey CNC"));
        // The screen's lookup connection is closed again afterwards, so the temporary table's rows
        // must have been read while it was open.
        QVERIFY(!QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow_CNC"), false).isOpen());

        // Not found: false, the record stays empty and the label names the code.
        BarCodeScanner::OrderData none;
        // "999" has no underscore: order 999, empty part, and no row matches.
        QVERIFY(!page->func_LookupScannedPart(QStringLiteral("999"), none));
        QCOMPARE(none.func_Texts(), QStringList(10, QString()));
        QCOMPARE(page->var_Error->text(), QStringLiteral("No part found for the code 999"));
    }

    // An INTERMAC transfer: the drawing request, the drawing shown and stored,
    // the program request, the program stored and the job list written; only
    // the job-list folder is emptied beforehand.
    void intermacTransfer()
    {
        // The program and drawing folders keep their old files with this brand; only the job-list
        // folder is emptied.
        write(folder(QStringLiteral("prg/old.prg")), "old");
        write(folder(QStringLiteral("dxf/old.dxf")), "old");
        // A name with no dot is removed too, so the emptying does not go by extension.
        write(folder(QStringLiteral("job/JobList")), "stale, no dot");
        write(folder(QStringLiteral("job/old.txt")), "stale");
        // A subfolder stays when the folder is emptied.
        QVERIFY(QDir().mkpath(folder(QStringLiteral("job/keep"))));
        auto page = screen();
        QSignalSpy requests(page.get(), &KR_ModeBase::signal_SendSocketData);
        QSignalSpy stops(page.get(), &KR_ModeBase::signal_ProgressBar_Stop);

        // Spaces and the carriage return and line feed around the code are trimmed before it is
        // shown and split.
        scan(*page, "  12345_2 \r\n");
        QCOMPARE(page->var_ScannedData->text(), QStringLiteral("12345_2"));
        QCOMPARE(fields(*page), (QStringList{"15-03-2024", "12345", "2", "WORKTOP", "QZWHT20", "2400.0", "620.0", "20.0",
                                             "HOB", "CNC,JET"}));
        // A scan sends only the drawing request; the program request waits for the drawing.
        QCOMPARE(sent(requests), QStringList{"1028|2024-03-15|12345|2"});
        // The job-list folder is already emptied at the scan, before any answer.
        QCOMPARE(files(folder(QStringLiteral("job"))), QStringList{"keep"});
        QCOMPARE(files(folder(QStringLiteral("prg"))), QStringList{"old.prg"});

        // The drawing's name joins order and part with a dot, the program's with an underscore.
        receive(*page, QStringLiteral("12345.2.dxf"), drawing());
        QVERIFY(page->var_DxfDrawing);
        // The received drawing becomes the view's scene.
        QCOMPARE(page->var_GView->scene(), static_cast<QGraphicsScene*>(page->var_DxfDrawing->var_Scene));
        QCOMPARE(read(folder(QStringLiteral("dxf/12345.2.dxf"))), drawing());
        // The program request follows the drawing and carries the configuration name and the
        // scanned code.
        QCOMPARE(sent(requests).last(), QStringLiteral("1029|CNC1|12345_2"));

        receive(*page, QStringLiteral("12345_2.prg"), "N10 BATTUTE\r\nN20 M30\r\n");
        QCOMPARE(read(folder(QStringLiteral("prg/12345_2.prg"))), QByteArray("N10 BATTUTE\r\nN20 M30\r\n"));
        // Job-list line: program name, the origin the program decides (10 for this program with
        // BATTUTE, 1 for the others in these tests), the thickness with one decimal, then fixed
        // fields.
        QCOMPARE(read(folder(QStringLiteral("job/JobList.txt"))), QByteArray("12345_2.prg,10,20.0,1,0,1\r\n"));
        QCOMPARE(files(folder(QStringLiteral("job"))), (QStringList{"JobList.txt", "keep"}));
        QCOMPARE(files(folder(QStringLiteral("prg"))), (QStringList{"12345_2.prg", "old.prg"}));
        // One stop when the transfer ends with the program.
        QCOMPARE(stops.count(), 1);
        QCOMPARE(requests.count(), 2);

        // A further file is no longer taken.
        receive(*page, QStringLiteral("12345_2.prg"), "late");
        // The transfer is over, so the stored program keeps its first content.
        QCOMPARE(read(folder(QStringLiteral("prg/12345_2.prg"))), QByteArray("N10 BATTUTE\r\nN20 M30\r\n"));
    }

    // The copying variants take the program from the configuration's network
    // folder instead of asking the server; the rest runs as in a transfer.
    void copiedProgram_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<bool>("present");
        // Each copying brand, with and without the program in the network folder.
        for (const char* brand : {"INTERMAC", "CMS"}) {
            QTest::addRow("%s, program there", brand) << QString::fromLatin1(brand) << true;
            QTest::addRow("%s, no program", brand) << QString::fromLatin1(brand) << false;
        }
    }
    void copiedProgram()
    {
        QFETCH(QString, brand);
        QFETCH(bool, present);
        configure(brand);
        // A fresh network folder for every row, so the previous row's program cannot be found.
        QDir(folder(QStringLiteral("lan"))).removeRecursively();
        QVERIFY(QDir().mkpath(folder(QStringLiteral("lan"))));
        var_Ini->setValue(QStringLiteral("CNC1/Lan_Src"), folder(QStringLiteral("lan")));
        var_Ini->setValue(QStringLiteral("CNC1/Prg_Extension"), QStringLiteral("prg"));
        if (present)
            write(folder(QStringLiteral("lan/12345_2.prg")), "N10 BATTUTE\r\n");
        const bool intermac = brand == QLatin1String("INTERMAC");
        auto page = screen();
        QSignalSpy requests(page.get(), &KR_ModeBase::signal_SendSocketData);
        QSignalSpy stops(page.get(), &KR_ModeBase::signal_ProgressBar_Stop);
        BarCodeScanner::OrderData record;
        bool success = true;
        // The copy slots are called directly with an empty record; success starts true, so the
        // check shows only that the slot did not clear it.
        if (intermac)
            page->slot_ExecuteMode_INTERMAC_Copy(QStringLiteral("12345_2"), record, success);
        else
            page->slot_ExecuteMode_CMS_Copy(QStringLiteral("12345_2"), record, success);
        QVERIFY(success);
        // The drawing is still requested from the server; no program request follows, as the count
        // after the drawing shows.
        QCOMPARE(sent(requests), QStringList{"1028|2024-03-15|12345|2"});
        receive(*page, QStringLiteral("12345.2.dxf"), drawing());
        QCOMPARE(read(folder(QStringLiteral("dxf/12345.2.dxf"))), drawing());
        QCOMPARE(requests.count(), 1);
        QCOMPARE(stops.count(), 1);
        if (present) {
            QCOMPARE(read(folder(QStringLiteral("prg/12345_2.prg"))), QByteArray("N10 BATTUTE\r\n"));
            QCOMPARE(read(folder(QStringLiteral("job/JobList.txt"))),
                     intermac ? QByteArray("12345_2.prg,10,20.0,1,0,1\r\n") : QByteArray("<missing>"));
            QVERIFY(!page->var_Error->isVisibleTo(page.get()));
        } else {
            // Without the program the label names it, nothing is stored and no job list is
            // written.
            QCOMPARE(page->var_Error->text(), QStringLiteral("No Program 12345_2"));
            QCOMPARE(files(folder(QStringLiteral("prg"))), QStringList());
            QCOMPARE(read(folder(QStringLiteral("job/JobList.txt"))), QByteArray("<missing>"));
        }
        // Removed so the following tests run without a network source.
        var_Ini->remove(QStringLiteral("CNC1/Lan_Src"));
    }

    // The program decides the origin; "-1.#IND" is never stored, and only
    // INTERMAC says so (no job list).
    void programChecks_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QByteArray>("jobList");
        QTest::addColumn<QString>("boxes");
        // The brand values vary in case and spaces; the check below shows the screen trims and
        // upper-cases them, and anything but CMS counts as the job-list brand.
        QTest::newRow("intermac origin 1") << "intermac" << QByteArray("N10 G90") << true << QByteArray("12345_2.prg,1,20.0,1,0,1\r\n")
                                           << "";
        QTest::newRow("intermac -1.#IND") << "INTERMAC" << QByteArray("X-1.#IND BATTUTE") << false << QByteArray("<missing>")
                                          << "Program Error: The program contains error. Wrong parameter (-1.#IND).\n "
                                             "Report the issue to your supervisor!!!";
        // The other brand also refuses such a program, but with no box.
        QTest::newRow("cms -1.#IND") << " cms " << QByteArray("X-1.#IND") << false << QByteArray("<missing>") << "";
        QTest::newRow("cms stored") << "Cms" << QByteArray("BATTUTE") << true << QByteArray("<missing>") << "";
    }
    void programChecks()
    {
        QFETCH(QString, brand);
        QFETCH(QByteArray, program);
        QFETCH(bool, stored);
        QFETCH(QByteArray, jobList);
        QFETCH(QString, boxes);
        configure(brand);
        auto page = screen();
        // " cms " and "Cms" map to CMS; "intermac" and "INTERMAC" to the job-list brand.
        QCOMPARE(page->var_Brand, brand.trimmed().toUpper() == QLatin1String("CMS") ? Mode_Terminal_CNC::CMS
                                                                                  : Mode_Terminal_CNC::INTERMAC);
        QSignalSpy stops(page.get(), &KR_ModeBase::signal_ProgressBar_Stop);
        // A whole transfer: scan, drawing, then the program under test.
        scan(*page, "12345_2");
        receive(*page, QStringLiteral("12345.2.dxf"), drawing());
        receive(*page, QStringLiteral("12345_2.prg"), program);
        QCOMPARE(QFile::exists(folder(QStringLiteral("prg/12345_2.prg"))), stored);
        QCOMPARE(read(folder(QStringLiteral("job/JobList.txt"))), jobList);
        QCOMPARE(takeBoxes(), boxes);
        // One stop whether the program was stored or refused.
        QCOMPARE(stops.count(), 1);
    }

    // Once the scanned part is known, the folders that its files will fill
    // lose the previous part's files before anything is asked (CMS: program
    // and drawing folders; INTERMAC: the job-list folder), so a transfer that
    // ends early never leaves an old program or an old job list naming one
    // beside the new part's files. A code that matches no part, or a lookup
    // that fails, changes nothing. Subfolders always stay.
    void foldersEmptiedOnceThePartIsFound_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("error");
        for (const char* brand : {"INTERMAC", "CMS"}) {
            const QString name = QString::fromLatin1(brand);
            // A code that matches no part: nothing is requested or emptied.
            QTest::addRow("%s, no such part", brand) << name << "999_9" << "" << "No part found for the code 999_9";
            // The lookup fails because the test renames the part table away during the scan.
            QTest::addRow("%s, lookup fails", brand) << name << "12345_2" << "lookup fails" << "";
            QTest::addRow("%s, no drawing", brand) << name << "12345_2" << "drawing error" << "No File 12345.2.dxf";
            QTest::addRow("%s, no program", brand) << name << "12345_2" << "program error" << "No File 12345_2.prg";
            // 0.2 s is the 200 ms answer wait the test sets before scanning.
            QTest::addRow("%s, no answer", brand)
                << name << "12345_2" << "silence"
                << "The server did not answer within 0.2 s: the code 12345_2 was not transferred";
            QTest::addRow("%s, -1.#IND", brand) << name << "12345_2" << "bad program" << "";
            QTest::addRow("%s, finished", brand) << name << "12345_2" << "program" << "";
        }
    }
    void foldersEmptiedOnceThePartIsFound()
    {
        QFETCH(QString, brand);
        QFETCH(QString, code);
        QFETCH(QString, end);
        QFETCH(QString, error);
        configure(brand);
        const bool cms = brand == QLatin1String("CMS");
        // The previous part's files: its program, drawing and job list.
        const QStringList old{".hidden", "NODOT", "old.file", "sub"};
        for (const QString& name : {QStringLiteral("prg"), QStringLiteral("dxf"), QStringLiteral("job")}) {
            for (const QString& file : {QStringLiteral("old.file"), QStringLiteral("NODOT"), QStringLiteral(".hidden")})
                write(folder(name + QLatin1Char('/') + file), "old");
            QVERIFY(QDir().mkpath(folder(name + QStringLiteral("/sub"))));
        }
        // The old job list names an old program, the case the emptying exists for.
        write(folder(QStringLiteral("job/old.file")), "OLD.prg,1,20.0,1,0,1\r\n");
        const bool lookupFails = end == QLatin1String("lookup fails");
        // With the table gone the procedure's select fails; it is renamed back right after the
        // scan so the later tests find it.
        if (lookupFails)
            QVERIFY(exec(QStringLiteral("RENAME TABLE %1.part_rows TO %1.part_rows_away")));
        auto page = screen();
        // A short answer wait lets the silence row end quickly; the other rows answer at once
        // through direct emits.
        page->var_AnswerWait->var_TimeOut = 200;
        QSignalSpy requests(page.get(), &KR_ModeBase::signal_SendSocketData);
        QSignalSpy stops(page.get(), &KR_ModeBase::signal_ProgressBar_Stop);
        QSignalSpy silent(page.get(), &KR_ModeBase::signal_ServerNotAnswering);
        scan(*page, code.toUtf8());
        if (lookupFails) {
            QVERIFY(exec(QStringLiteral("RENAME TABLE %1.part_rows_away TO %1.part_rows")));
            QVERIFY2(page->var_Error->text().startsWith(QStringLiteral("The code 12345_2 could not be looked up: ")),
                     qPrintable(page->var_Error->text()));
        }
        QCOMPARE(page->var_ScannedData->text(), code);
        // Found unless the code matches nothing or the lookup failed.
        const bool found = code != QLatin1String("999_9") && !lookupFails;
        const bool drawingStored = found && end != QLatin1String("drawing error");
        // A file error stands in for the drawing; otherwise a found part receives its drawing.
        if (end == QLatin1String("drawing error")) {
            QByteArray message = error.toUtf8();
            emit page->signal_FTP_Error(message);
        } else if (found) {
            receive(*page, QStringLiteral("12345.2.dxf"), drawing());
        }
        if (end == QLatin1String("program error")) {
            QByteArray message = error.toUtf8();
            emit page->signal_FTP_Error(message);
        } else if (end == QLatin1String("program")) {
            receive(*page, QStringLiteral("12345_2.prg"), "N10");
        } else if (end == QLatin1String("bad program")) {
            receive(*page, QStringLiteral("12345_2.prg"), "X-1.#IND");
        } else if (end == QLatin1String("silence")) {
            // Waits with the event loop running until the answer wait gives up.
            QTRY_COMPARE_WITH_TIMEOUT(silent.count(), 1, 30000);
            // A late answer is no longer taken.
            receive(*page, QStringLiteral("12345_2.prg"), "late");
        }
        QCOMPARE(stops.count(), 1);
        if (!error.isEmpty())
            QCOMPARE(page->var_Error->text(), error);
        // The label shows when an error is expected or the lookup failed, whose text was checked
        // above.
        QCOMPARE(page->var_Error->isVisibleTo(page.get()), !error.isEmpty() || lookupFails);
        // Requests go out only for a found part.
        QCOMPARE(requests.isEmpty(), !found);
        QCOMPARE(silent.count(), end == QLatin1String("silence") ? 1 : 0);
        if (!cms && end == QLatin1String("bad program"))
            QVERIFY(takeBoxes().startsWith(QStringLiteral("Program Error: ")));

        // An emptied folder keeps only "sub", else all the old entries; the transfer's new files
        // are added and the list sorted to compare with the listing.
        const auto expect = [&](bool pEmptied, QStringList pNew) {
            QStringList list = pEmptied ? QStringList{"sub"} : old;
            list += pNew;
            list.sort();
            return list;
        };
        const QStringList dxf = drawingStored ? QStringList{"12345.2.dxf"} : QStringList();
        const QStringList prg = end == QLatin1String("program") ? QStringList{"12345_2.prg"} : QStringList();
        // Only the job-list brand writes a job list, and only when the program arrived.
        const QStringList job = !cms && end == QLatin1String("program") ? QStringList{"JobList.txt"} : QStringList();
        // The other brand empties the drawing and program folders, the job-list brand only its
        // job-list folder, and only for a found part.
        QCOMPARE(files(folder(QStringLiteral("dxf"))), expect(cms && found, dxf));
        QCOMPARE(files(folder(QStringLiteral("prg"))), expect(cms && found, prg));
        QCOMPARE(files(folder(QStringLiteral("job"))), expect(!cms && found, job));
    }

    // Settings that name one folder for several files keep every file the
    // transfer stored there.
    void sharedFolderKeepsTheTransfersFiles_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("intermac") << "INTERMAC" << QStringList{"12345.2.dxf", "12345_2.prg", "JobList.txt"};
        QTest::newRow("cms") << "CMS" << QStringList{"12345.2.dxf", "12345_2.prg"};
    }
    void sharedFolderKeepsTheTransfersFiles()
    {
        QFETCH(QString, brand);
        QFETCH(QStringList, kept);
        configure(brand);
        // All three settings name the prg folder, so emptying it at the scan could hit the
        // transfer's own files.
        for (const char* key : {"CNC1/Prg_Dest", "CNC1/Dxf_Dest", "CNC1/Joblist_Dest"})
            var_Ini->setValue(QString::fromLatin1(key), folder(QStringLiteral("prg")));
        // Gone afterwards with both brands: the folder is emptied at the scan, before the
        // transfer's files arrive.
        write(folder(QStringLiteral("prg/old.txt")), "old");
        auto page = screen();
        scan(*page, "12345_2");
        receive(*page, QStringLiteral("12345.2.dxf"), drawing());
        receive(*page, QStringLiteral("12345_2.prg"), "N10");
        QCOMPARE(files(folder(QStringLiteral("prg"))), kept);
    }

    // A scan while a transfer waits ends that transfer first: the next
    // drawing belongs to the new scan and one program request follows.
    void overlappingScan()
    {
        auto page = screen();
        QSignalSpy requests(page.get(), &KR_ModeBase::signal_SendSocketData);
        // The second scan gives up the first transfer, so both drawing requests go out.
        scan(*page, "12345_2");
        scan(*page, "777_A");
        QCOMPARE(sent(requests), (QStringList{"1028|2024-03-15|12345|2", "1028|2024-03-16|777|A"}));
        receive(*page, QStringLiteral("777.A.dxf"), drawing());
        // Only one program request, for 777_A; the first scan's never goes out.
        QCOMPARE(sent(requests).mid(2), QStringList{"1029|CNC1|777_A"});
        receive(*page, QStringLiteral("777_A.prg"), "N10");
        // Origin 1 for this program and thickness 30.0 from the UPSTAND row.
        QCOMPARE(read(folder(QStringLiteral("job/JobList.txt"))), QByteArray("777_A.prg,1,30.0,1,0,1\r\n"));
        QCOMPARE(requests.count(), 3);
        QVERIFY(QFile::exists(folder(QStringLiteral("dxf/777.A.dxf"))));
    }

    // A request the screen has given up (a new scan, or no answer in time)
    // may still be answered. The server holds the answers to the first scan
    // and lets them go once 777_A has been scanned, before its drawing or
    // while it waits for its program: they are dropped with a log line, and
    // 777_A's transfer takes only its own drawing and program.
    void lateAnswersOfAGivenUpScan_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::addColumn<QByteArray>("first");
        // The first scan's drawing came before it was given up.
        QTest::addColumn<bool>("firstDrawing");
        // Given up for want of an answer, else by the scan of 777_A.
        QTest::addColumn<bool>("timeOut");
        // Let go once 777_A's drawing has arrived, else before it.
        QTest::addColumn<bool>("afterDrawing");
        // The held answers: "file:<name>" or "error:<text>".
        QTest::addColumn<QStringList>("held");
        // What the log names as dropped.
        QTest::addColumn<QStringList>("dropped");
        for (const char* brand : {"INTERMAC", "CMS"}) {
            const QString name = QString::fromLatin1(brand);
            const QByteArray first("12345_2");
            const QStringList drawing{"file:12345.2.dxf"};
            const QStringList program{"file:12345_2.prg"};
            QTest::addRow("%s, drawing held, new scan", brand)
                << name << first << false << false << false << drawing << QStringList{"12345.2.dxf"};
            QTest::addRow("%s, drawing held, no answer in time", brand)
                << name << first << false << true << false << drawing << QStringList{"12345.2.dxf"};
            QTest::addRow("%s, drawing held past the new drawing", brand)
                << name << first << false << false << true << drawing << QStringList{"12345.2.dxf"};
            QTest::addRow("%s, program held, new scan", brand)
                << name << first << true << false << false << program << QStringList{"12345_2.prg"};
            QTest::addRow("%s, program held, no answer in time", brand)
                << name << first << true << true << false << program << QStringList{"12345_2.prg"};
            QTest::addRow("%s, program held past the new drawing", brand)
                << name << first << true << false << true << program << QStringList{"12345_2.prg"};
            QTest::addRow("%s, drawing error held", brand)
                << name << first << false << false << false << QStringList{"error:No File 12345.2.dxf"}
                << QStringList{"No File 12345.2.dxf"};
            QTest::addRow("%s, program error held past the new drawing", brand)
                << name << first << true << false << true << QStringList{"error:No Program 12345_2"}
                << QStringList{"No Program 12345_2"};
            // An error that names no file answers the oldest request still
            // outstanding: the given-up one, not the new scan's.
            QTest::addRow("%s, program error naming no file held, new scan", brand)
                << name << first << true << false << false << QStringList{"error:No Network Folder"}
                << QStringList{"No Network Folder"};
            QTest::addRow("%s, program error naming no file held, no answer in time", brand)
                << name << first << true << true << false << QStringList{"error:No Network Folder"}
                << QStringList{"No Network Folder"};
            QTest::addRow("%s, drawing error naming no file held", brand)
                << name << first << false << false << false << QStringList{"error:Permission denied"}
                << QStringList{"Permission denied"};
            // The same part scanned again: the first answer serves the new
            // scan, the second drawing is not taken for the program.
            QTest::addRow("%s, same part scanned twice", brand)
                << name << QByteArray("777_A") << false << false << false << QStringList{"file:777.A.dxf"}
                << QStringList{"777.A.dxf"};
        }
    }
    void lateAnswersOfAGivenUpScan()
    {
        QFETCH(QString, brand);
        QFETCH(QByteArray, first);
        QFETCH(bool, firstDrawing);
        QFETCH(bool, timeOut);
        QFETCH(bool, afterDrawing);
        QFETCH(QStringList, held);
        QFETCH(QStringList, dropped);
        configure(brand);
        const bool cms = brand == QLatin1String("CMS");
        // In the same-part rows the held drawing has the very name 777_A's transfer expects.
        const bool samePart = first == "777_A";
        auto page = screen();
        QSignalSpy requests(page.get(), &KR_ModeBase::signal_SendSocketData);
        QSignalSpy stops(page.get(), &KR_ModeBase::signal_ProgressBar_Stop);
        QSignalSpy silent(page.get(), &KR_ModeBase::signal_ServerNotAnswering);
        // Each program names its scan, so the stored content shows which answer was taken.
        const QByteArray firstProgram("N10 ; 12345_2\r\n");
        const QByteArray ownProgram("N10 ; 777_A\r\n");

        // The first request names whichever part was scanned first.
        QStringList expected{samePart ? "1028|2024-03-16|777|A" : "1028|2024-03-15|12345|2"};
        // The short wait only in the time-out rows; the others give up the first scan by scanning
        // 777_A.
        if (timeOut)
            page->var_AnswerWait->var_TimeOut = 200;
        scan(*page, first);
        if (firstDrawing) {
            receive(*page, QStringLiteral("12345.2.dxf"), drawing(600, 300));
            expected << "1029|CNC1|12345_2";
        }
        if (timeOut) {
            QTRY_COMPARE_WITH_TIMEOUT(silent.count(), 1, 30000);
            // A long wait again, so 777_A's transfer does not time out while the test hands over
            // answers.
            page->var_AnswerWait->var_TimeOut = 20000;
        }
        scan(*page, "777_A");
        expected << "1028|2024-03-16|777|A";
        QCOMPARE(sent(requests), expected);

        // Expects one warning per dropped answer, matching its escaped name followed by "dropped";
        // an expected warning that never comes fails the test.
        const auto release = [&]() {
            for (const QString& name : dropped)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(name) + ".*dropped"));
            for (const QString& answer : held) {
                // Everything after the first colon, so a text with colons stays whole.
                const QString text = answer.section(QLatin1Char(':'), 1);
                if (answer.startsWith(QLatin1String("error:"))) {
                    QByteArray message = text.toUtf8();
                    emit page->signal_FTP_Error(message);
                } else if (text.endsWith(QLatin1String(".dxf"))) {
                    // In the same-part rows the held drawing is sized like 777_A's own.
                    receive(*page, text, samePart ? drawing(1000, 500) : drawing(600, 300));
                } else {
                    receive(*page, text, firstProgram);
                }
            }
        };
        if (!afterDrawing)
            release();
        // 777_A's own drawing, which brings its program request.
        receive(*page, QStringLiteral("777.A.dxf"), drawing(1000, 500));
        expected << "1029|CNC1|777_A";
        QCOMPARE(sent(requests), expected);
        if (afterDrawing)
            release();
        // 777_A's own program ends the transfer and sends nothing more.
        receive(*page, QStringLiteral("777_A.prg"), ownProgram);
        QCOMPARE(sent(requests), expected);

        // 777_A's record, drawing, program and job list; nothing of the first scan.
        QCOMPARE(fields(*page).mid(0, 3), (QStringList{"16-03-2024", "777", "A"}));
        QVERIFY2(!page->var_Error->isVisibleTo(page.get()), qPrintable(page->var_Error->text()));
        QVERIFY(page->var_DxfDrawing);
        // 1000 wide is 777_A's drawing; the first scan's drawing is 600 wide.
        QCOMPARE(page->var_DxfDrawing->var_Scene->sceneRect().width(), 1000.0);
        QStringList dxf{"777.A.dxf"};
        // The job-list brand does not empty the drawing folder, so a first drawing stored before
        // it was given up stays; the other brand empties it at the 777_A scan.
        if (!cms && firstDrawing)
            dxf.prepend(QStringLiteral("12345.2.dxf"));
        QCOMPARE(files(folder(QStringLiteral("dxf"))), dxf);
        QCOMPARE(read(folder(QStringLiteral("dxf/777.A.dxf"))), drawing(1000, 500));
        QCOMPARE(files(folder(QStringLiteral("prg"))), QStringList{"777_A.prg"});
        QCOMPARE(read(folder(QStringLiteral("prg/777_A.prg"))), ownProgram);
        QCOMPARE(files(folder(QStringLiteral("job"))), cms ? QStringList() : QStringList{"JobList.txt"});
        if (!cms)
            QCOMPARE(read(folder(QStringLiteral("job/JobList.txt"))), QByteArray("777_A.prg,1,30.0,1,0,1\r\n"));
        // The first transfer stopped when it was given up, the second at its end.
        QCOMPARE(stops.count(), 2);
        // Only the time-out rows report the server as silent.
        QCOMPARE(silent.count(), timeOut ? 1 : 0);
    }

    // Empty folder settings pass the checks and never reach the working
    // folder: nothing there is emptied or written.
    void emptySettingsLeaveWorkingFolder_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::newRow("intermac") << "INTERMAC";
        QTest::newRow("cms") << "CMS";
    }
    void emptySettingsLeaveWorkingFolder()
    {
        QFETCH(QString, brand);
        configure(brand);
        // Empty folder settings; a relative or empty path would be read against the working
        // folder.
        for (const char* key : {"CNC1/Prg_Dest", "CNC1/Dxf_Dest", "CNC1/Joblist_Dest"})
            var_Ini->setValue(QString::fromLatin1(key), QString());
        QTemporaryDir work;
        QVERIFY(work.isValid());
        write(work.filePath(QStringLiteral("keep.txt")), "mine");
        write(work.filePath(QStringLiteral("KEEP")), "mine");
        const QString previous = QDir::currentPath();
        // The working folder becomes a temporary one holding two files that must stay.
        QVERIFY(QDir::setCurrent(work.path()));
        {
            auto page = screen();
            QSignalSpy requests(page.get(), &KR_ModeBase::signal_SendSocketData);
            scan(*page, "12345_2");
            receive(*page, QStringLiteral("12345.2.dxf"), drawing());
            receive(*page, QStringLiteral("12345_2.prg"), "N10");
            // Both requests still go out: empty settings pass the folder checks.
            QCOMPARE(requests.count(), 2);
        }
        QDir::setCurrent(previous);
        // Only the two files put there: nothing was emptied or written into the working folder.
        QCOMPARE(files(work.path()), (QStringList{"KEEP", "keep.txt"}));
    }

    // A received name that is no plain file name never becomes a path: it is
    // shown as a file error and ends the transfer.
    void refusedFileName_data()
    {
        QTest::addColumn<bool>("asDrawing");
        QTest::addColumn<QString>("name");
        QTest::newRow("drawing ../x") << true << "../x";
        QTest::newRow("program ../x") << false << "../x";
        // An absolute path is refused like a relative one that climbs out.
        QTest::newRow("program absolute") << false << "/tmp/x.prg";
    }
    void refusedFileName()
    {
        QFETCH(bool, asDrawing);
        QFETCH(QString, name);
        auto page = screen();
        QSignalSpy requests(page.get(), &KR_ModeBase::signal_SendSocketData);
        QSignalSpy stops(page.get(), &KR_ModeBase::signal_ProgressBar_Stop);
        scan(*page, "12345_2");
        if (!asDrawing)
            receive(*page, QStringLiteral("12345.2.dxf"), drawing());
        receive(*page, name, "N10");
        QVERIFY(page->var_Error->isVisibleTo(page.get()));
        QCOMPARE(page->var_Error->text(), QStringLiteral("Refused file name %1").arg(name));
        QCOMPARE(stops.count(), 1);
        // A refused drawing ends the transfer after one request, a refused program after both.
        QCOMPARE(requests.count(), asDrawing ? 1 : 2);
        QVERIFY(!QFile::exists(folder(QStringLiteral("x"))));
        QVERIFY(!QFile::exists(folder(QStringLiteral("job/JobList.txt"))));
        // /tmp/x.prg may exist from elsewhere, so only its content is checked.
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/x.prg")) || read(QStringLiteral("/tmp/x.prg")) != "N10");
    }

    // A missing local folder refuses the scan: warning, empty screen, no request.
    void missingFolder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("box");
        QTest::newRow("program") << "CNC1/Prg_Dest" << "Program Location Check: Local Program folder doesn't exist";
        QTest::newRow("drawing") << "CNC1/Dxf_Dest" << "DXF Location Check: Local DXF folder doesn't exist";
        QTest::newRow("job list") << "CNC1/Joblist_Dest" << "JobList Location Check: local JobList folder doesn't exist";
    }
    void missingFolder()
    {
        QFETCH(QString, key);
        QFETCH(QString, box);
        // One folder setting points at a folder that does not exist.
        var_Ini->setValue(key, folder(QStringLiteral("missing")));
        // Must stay: the scan is refused before any folder is emptied.
        write(folder(QStringLiteral("job/old.txt")), "stays");
        auto page = screen();
        QSignalSpy requests(page.get(), &KR_ModeBase::signal_SendSocketData);
        scan(*page, "12345_2");
        // Each missing folder has its own box.
        QCOMPARE(takeBoxes(), box);
        QCOMPARE(requests.count(), 0);
        QVERIFY(page->var_ScannedData->text().isEmpty());
        QCOMPARE(fields(*page), QStringList(10, QString()));
        QVERIFY(QFile::exists(folder(QStringLiteral("job/old.txt"))));
    }

    // The part of a held order is still delivered; the label says the order
    // is held, by whom and why.
    void suspendedOrderShown_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("shown");
        // Status, user and details joined by " - ".
        QTest::newRow("suspended") << QByteArray("555_S") << "Order 555 is SUSPENDED - Sam Planner - customer on hold";
        // The status's underscore shows as a space, and a blank user and empty details are left
        // out.
        QTest::newRow("sent to fix, no user") << QByteArray("556_F") << "Order 556 is SENT TO FIX";
        // A row marked NONE shows no label, whatever user and details it holds.
        QTest::newRow("not held") << QByteArray("557_N") << "";
    }
    void suspendedOrderShown()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, shown);
        auto page = screen();
        QSignalSpy requests(page.get(), &KR_ModeBase::signal_SendSocketData);
        scan(*page, code);
        QCOMPARE(page->var_Error->isVisibleTo(page.get()), !shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(page->var_Error->text(), shown);
        // The part of a held order is still requested.
        QCOMPARE(requests.count(), 1);
        // The order is the code's first three characters in every row.
        QCOMPARE(page->var_LEdit_Order->text(), QString::fromLatin1(code.left(3)));
    }

    // A scanned part's values show from their start, in fields narrower than
    // them too, when the part is scanned again as well, and whole in the
    // fields' tooltips.
    void scannedPartFromStart()
    {
        auto page = screen();
        // Shown so the fields have real widths and can scroll.
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        scan(*page, "777_X_A");
        const QStringList texts = fields(*page);
        QCOMPARE(texts, (QStringList{"16-03-2024", "777", "A", "UPSTAND", "QZBLK30", "600.0", "100.0", "30.0", "NEW", "JET"}));
        const QList<QLineEdit*> edits{page->var_ScannedData, page->var_LEdit_Manifest, page->var_LEdit_Order,
                                      page->var_LEdit_Part, page->var_LEdit_Type, page->var_LEdit_SKU,
                                      page->var_LEdit_Lenght, page->var_LEdit_Width, page->var_LEdit_Thick,
                                      page->var_LEdit_Objects, page->var_LEdit_ProdPath};
        // Half the text's width, at least 20 pixels, so every value overflows its field.
        for (QLineEdit* edit : edits)
            edit->setFixedWidth(qMax(20, edit->fontMetrics().horizontalAdvance(edit->text()) / 2));
        // Scanning again must show the values from their start once more, not where the first scan
        // left them.
        scan(*page, "777_X_A");
        QCOMPARE(fields(*page), texts);
        QStringList shownLater;
        for (QLineEdit* edit : edits) {
            // Renders the field so that its scrolling is current before the left edge is mapped to
            // a character.
            edit->grab();
            // The character at the field's left edge; 0 means the value shows from its start.
            const int from = edit->cursorPositionAt(QPoint(0, edit->height() / 2));
            if (edit->cursorPosition() != 0 || from != 0 || edit->toolTip() != edit->text())
                shownLater << QStringLiteral("%1 \"%2\" from %3, cursor at %4, tooltip \"%5\"")
                                  .arg(edit->objectName(), edit->text())
                                  .arg(from)
                                  .arg(edit->cursorPosition())
                                  .arg(edit->toolTip());
        }
        QCOMPARE(shownLater.join(QStringLiteral("; ")), QString());

        // Select All from a field's own menu selects its whole value, and
        // Copy copies it.
        QStringList notCopied;
        for (QLineEdit* edit : edits) {
            // Cleared so that a value left from an earlier field cannot pass as copied.
            QGuiApplication::clipboard()->clear();
            const bool selected = KR_FieldMenu::func_Choose(edit, QStringLiteral("Select All"));
            const QString selection = edit->selectedText();
            // Copy is only tried when Select All could be chosen; otherwise the failure is
            // reported as Copy disabled.
            const bool copied = selected && KR_FieldMenu::func_Choose(edit, QStringLiteral("Copy"));
            if (selection != edit->text() || !copied || QGuiApplication::clipboard()->text() != edit->text())
                notCopied << QStringLiteral("%1 \"%2\" selected \"%3\", copied \"%4\"")
                                 .arg(edit->objectName(), edit->text(), selection,
                                      copied ? QGuiApplication::clipboard()->text() : QStringLiteral("<Copy disabled>"));
        }
        QCOMPARE(notCopied.join(QStringLiteral("; ")), QString());
    }

    // Blank scans change nothing; with "CNC Mode" off a scan shows only the
    // code; switching the mode clears the screen.
    void modeAndBlankScans()
    {
        auto page = screen();
        QSignalSpy requests(page.get(), &KR_ModeBase::signal_SendSocketData);
        page->var_ScannedData->setText(QStringLiteral("kept"));
        // A scan of only spaces and line ends leaves the field as it was.
        scan(*page, " \r\n ");
        QCOMPARE(page->var_ScannedData->text(), QStringLiteral("kept"));
        // Unchecking the group switches to mode 1 and clears the scanned code.
        page->var_GBox_Mode->setChecked(false);
        QCOMPARE(page->var_Mode, 1);
        QVERIFY(page->var_ScannedData->text().isEmpty());
        // In mode 1 the code is shown but nothing is looked up or requested.
        scan(*page, "12345_2");
        QCOMPARE(page->var_ScannedData->text(), QStringLiteral("12345_2"));
        QCOMPARE(fields(*page), QStringList(10, QString()));
        QCOMPARE(requests.count(), 0);
        page->var_GBox_Mode->setChecked(true);
        QCOMPARE(page->var_Mode, 0);
        QVERIFY(page->var_ScannedData->text().isEmpty());
        // A code typed by hand with spaces is trimmed when the button runs it as a scan.
        page->var_ScannedData->setText(QStringLiteral(" 12345_2 "));
        page->var_Button_Exec->click();
        QCOMPARE(sent(requests), QStringList{"1028|2024-03-15|12345|2"});
        // Clicked with no drawing received yet; the test only needs it to return.
        page->var_Button_ResizeDXF->click();
    }
};

// Creates the application the widgets need and runs each private slot as a test, with init and
// cleanup around each.
QTEST_MAIN(tst_Mode_Terminal_CNC)
#include "tst_Mode_Terminal_CNC.moc"

/*
 * Checks the KR_OrderTools helpers behind the order screen: opening the drawings PDF in a viewer
 * process, building the settings key for the templator from a file's extension, starting the
 * templator, and showing an imported CSV in a table window of its own. initTestCase registers a
 * temporary INI file under "TovikQuenlow" in KR_Static::var_Settings and hands var_Boxes and
 * var_Answer to recordBoxes, so each test checks its message boxes as "title|text" strings.
 * cleanupTestCase clears the message box handler and the settings entry again. Programs are shell
 * scripts from recorder, which save their arguments and then wait for a stop file, so a test can
 * read the arguments while the process still runs and then let it end.
 */
#include "KR_Csv.h"
#include "KR_MessageBox.h"
#include "KR_OrderSaveFixtures.h"
#include "KR_OrderTools.h"
#include "KR_Static.h"
#include "KR_TestFiles.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace KR_OrderSaveFixtures;

// The order screen's tools that start programs and show the CSV window.
class tst_KR_OrderTools : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    // Owned here; only its raw pointer goes into KR_Static::var_Settings, so it has to live until
    // cleanupTestCase removes that entry.
    std::unique_ptr<QSettings> var_Settings;
    QList<Box> var_Boxes;
    // Passed by address to recordBoxes together with var_Boxes; the shown tests leave it at Ok.
    QMessageBox::StandardButton var_Answer = QMessageBox::Ok;

    // Joins title and text with '|' so a whole list of boxes compares in one QCOMPARE and a
    // failure prints both parts.
    QStringList boxes() const
    {
        QStringList result;
        for (const Box& box : var_Boxes)
            result.append(box.title + QLatin1Char('|') + box.text);
        return result;
    }

    // A program that writes its arguments, one a line, into pOutput and
    // runs until pStop exists.
    QString recorder(const QString& pName, const QString& pOutput, const QString& pStop)
    {
        const QString path = var_Dir.filePath(pName);
        // The arguments go to a .tmp file first and are moved into place only when complete, so
        // readWhenWritten never reads half a list; the script then polls for the stop file every
        // 0.05 s, which keeps the QProcess running until the test creates that file.
        const QByteArray body = QStringLiteral("for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.tmp'\n"
                                               "mv '%1.tmp' '%1'\n"
                                               "while [ ! -e '%2' ]; do sleep 0.05; done\n")
                                    .arg(pOutput, pStop)
                                    .toUtf8();
        // An empty string comes back when the script cannot be written, so the later start fails
        // inside the test that uses it instead of here.
        return KR_TestFiles::writeScript(path, body) ? path : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(var_Dir.isValid());
        // From here on message boxes are recorded into var_Boxes instead of being shown.
        recordBoxes(&var_Boxes, &var_Answer);
        var_Settings = std::make_unique<QSettings>(var_Dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
        // A1_print.pdf exists and B1_print.pdf does not, which drawingsPdf uses for its two cases;
        // "A 2.tpl" has a blank in its name for the templator test.
        QVERIFY(KR_TestFiles::makeTree(var_Dir.path(), {"order/A1_print.pdf", "order/A1.tpl", "order/A 2.tpl"}));
    }

    // Each test sees only the boxes it raised itself.
    void init() { var_Boxes.clear(); }

    void cleanupTestCase()
    {
        // Clears the handler so nothing later writes into this object's members.
        KR_MessageBox::func_SetHandler({});
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    }

    void drawingsPdf()
    {
        QProcess viewer;
        const QString stop = var_Dir.filePath(QStringLiteral("viewer.stop"));
        viewer.setProgram(recorder(QStringLiteral("viewer.sh"), var_Dir.filePath(QStringLiteral("viewer.args")), stop));
        // B1_print.pdf was never created, so the call must report it and leave the viewer
        // unstarted.
        KR_OrderTools::func_OpenDrawingsPdf(nullptr, &viewer, var_Dir.filePath(QStringLiteral("order/B1_print.pdf")));
        QCOMPARE(boxes(), QStringList({"Opening Drawings File|File B1_print.pdf does not exist."}));
        QCOMPARE(viewer.state(), QProcess::NotRunning);

        var_Boxes.clear();
        KR_OrderTools::func_OpenDrawingsPdf(nullptr, &viewer, var_Dir.filePath(QStringLiteral("order/A1_print.pdf")));
        // The viewer got exactly one argument, the PDF's full path, on one line.
        QCOMPARE(KR_TestFiles::readWhenWritten(var_Dir.filePath(QStringLiteral("viewer.args"))),
                 var_Dir.filePath(QStringLiteral("order/A1_print.pdf")).toUtf8() + '\n');
        // Lets the recorder script end so the QProcess is not destroyed while it still runs.
        QVERIFY(KR_TestFiles::writeFile(stop, "stop"));
        QVERIFY(viewer.waitForFinished(30000));

        // A viewer that cannot start is reported.
        QProcess missing;
        // No file by this name is ever written, so the process cannot start and the failure box
        // comes at once.
        missing.setProgram(var_Dir.filePath(QStringLiteral("no-viewer")));
        KR_OrderTools::func_OpenDrawingsPdf(nullptr, &missing, var_Dir.filePath(QStringLiteral("order/A1_print.pdf")));
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Opening Drawings File"));

        // A viewer that starts but finds nothing to open the file with says so.
        var_Boxes.clear();
        QProcess opener;
        opener.setProgram(var_Dir.filePath(QStringLiteral("opener.sh")));
        // The script starts and then exits with code 3; that exit is known only after the process
        // finishes, hence the QTRY wait for the box.
        QVERIFY(KR_TestFiles::writeScript(opener.program(), "exit 3\n"));
        KR_OrderTools::func_OpenDrawingsPdf(nullptr, &opener, var_Dir.filePath(QStringLiteral("order/A1_print.pdf")));
        QTRY_COMPARE_WITH_TIMEOUT(boxes(), QStringList({QStringLiteral("Opening Drawings File|%1 could not be opened.\n"
                                                                       "opener.sh ended with exit code 3.")
                                                            .arg(var_Dir.filePath(QStringLiteral("order/A1_print.pdf")))}),
                                  30000);
    }

    void templatorKey_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        // The key is "APPLICATIONS/" plus the text after the last point of the file name:
        // "/o/A1.v2.prj" gives "APPLICATIONS/prj", a point only in a folder name counts for
        // nothing, and a name without a point gives the bare "APPLICATIONS/".
        QTest::newRow("tpl") << "/o/1234.tpl" << "APPLICATIONS/tpl";
        QTest::newRow("no extension") << "/o/1234" << "APPLICATIONS/";
        QTest::newRow("a point only in the folder") << "/o/A123.old/A123" << "APPLICATIONS/";
        QTest::newRow("last point") << "/o/A1.v2.prj" << "APPLICATIONS/prj";
    }

    void templatorKey()
    {
        QFETCH(QString, file);
        QFETCH(QString, key);
        QCOMPARE(KR_OrderTools::func_TemplatorKey(file), key);
    }

    // Not set up; started with the project file (even one with a blank in
    // its name) as its one argument; a second click while it runs.
    void templator()
    {
        const QString project = var_Dir.filePath(QStringLiteral("order/A 2.tpl"));
        QProcess templator;
        // Without the "APPLICATIONS/tpl" key the .tpl project has no program to start.
        var_Settings->remove(QStringLiteral("APPLICATIONS/tpl"));
        KR_OrderTools::func_OpenTemplator(nullptr, &templator, project);
        QCOMPARE(boxes(), QStringList({"Templator application|Templator app isn't setup."}));

        var_Boxes.clear();
        const QString stop = var_Dir.filePath(QStringLiteral("templator.stop"));
        // The project ends in .tpl, so this key names the recorder script as its program.
        var_Settings->setValue(QStringLiteral("APPLICATIONS/tpl"),
                               recorder(QStringLiteral("templator.sh"), var_Dir.filePath(QStringLiteral("templator.args")), stop));
        KR_OrderTools::func_OpenTemplator(nullptr, &templator, project);
        // The blank in "A 2.tpl" did not split the path: it arrived as one line, so as one
        // argument.
        QCOMPARE(KR_TestFiles::readWhenWritten(var_Dir.filePath(QStringLiteral("templator.args"))), project.toUtf8() + '\n');
        QCOMPARE(boxes(), QStringList());
        // The recorder is still waiting for its stop file, so this second call finds the process
        // running and only reports that.
        KR_OrderTools::func_OpenTemplator(nullptr, &templator, project);
        QCOMPARE(boxes(), QStringList({"Templator|The Project alredy has been opened"}));
        QVERIFY(KR_TestFiles::writeFile(stop, "stop"));
        QVERIFY(templator.waitForFinished(30000));
    }

    void originalCsv()
    {
        QWidget screen;
        // With no reader there is nothing to show and no window comes back.
        QVERIFY(!KR_OrderTools::func_ShowOriginalCsv(&screen, nullptr, QDate(2024, 5, 24), QStringLiteral("A1")));

        const QString file = var_Dir.filePath(QStringLiteral("order.csv"));
        QVERIFY(KR_TestFiles::writeFile(file, "Order ID;Plan ID\r\nA1;P1\r\nA1;P2\r\n"));
        // Created with new and deleted by the test itself below, which is what closes the window.
        auto* csv = new KR_Csv(KR_Csv::CSV_IMPORT);
        csv->func_SetColumns({KR_CsvModel::ModelColumn(QMetaType::QString, QStringLiteral("Order ID"), 0, 1.0),
                              KR_CsvModel::ModelColumn(QMetaType::QString, QStringLiteral("Plan ID"), 1, 1.0)},
                             KR_Csv::CSV_IMPORT);
        csv->func_SetSeparator(QStringLiteral(";"), KR_Csv::CSV_IMPORT);
        csv->func_SetFirstRowIsTitles(true, KR_Csv::CSV_IMPORT);
        csv->func_SetFiles({file}, KR_Csv::CSV_IMPORT);
        // func_Work reads the file into the reader's model, which the window then shows.
        QVERIFY(csv->func_Work());

        // Held by QPointer because the window is deleted when the reader goes, and the pointer
        // turns null then.
        QPointer<QTableView> view = KR_OrderTools::func_ShowOriginalCsv(&screen, csv, QDate(2024, 5, 24), QStringLiteral("A1"));
        QVERIFY(view);
        // The title is built from the date as dd-MM-yyyy, the order name and "Original CSV File".
        QCOMPARE(view->windowTitle(), QStringLiteral("24-05-2024 A1 Original CSV File"));
        QVERIFY(view->isWindow());
        QVERIFY(view->alternatingRowColors());
        QPointer<QAbstractItemModel> model = view->model();
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Plan ID"));
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("P2"));
        // A new import (or clearing the page) removes the reader: the window closes, its model goes.
        delete csv;
        // QTRY because the window and its model may go only once the event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(view.isNull(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(model.isNull(), 10000);
    }
};

QTEST_MAIN(tst_KR_OrderTools)
#include "tst_KR_OrderTools.moc"

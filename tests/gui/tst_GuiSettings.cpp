// The programs' settings files: the scanner keys, the style sheet and the
// message for a missing file; the program's title.

#include "KR_GuiMain.h"
#include "KR_GuiTestKit.h"
#include "KR_MessageBox.h"
#include "KR_Static.h"
#include "KR_Thread_Scanner.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace KR_GuiTestKit;

// Checks func_LoadSettings, func_MissingSettingsText and func_ProgramTitle. They act on static
// state in KR_Static and KR_Thread_Scanner, so each check resets that state itself before it
// loads.
class tst_GuiSettings : public QObject
{
    Q_OBJECT

private:
    // Holds the "app" and "settings" folders that initTestCase points KR_Static's paths at.
    // QTemporaryDir deletes the folder when the test object goes away.
    QTemporaryDir var_Dir;

    // Gives every scanner field a value that the rows do not expect, so a field that loading
    // leaves alone fails the compare. For example, "missing keys" expects port "" and baud 0, not
    // "old" and 9600.
    void resetScanner()
    {
        KR_Thread_Scanner::var_PortName = QStringLiteral("old");
        KR_Thread_Scanner::var_BaudRate = 9600;
        KR_Thread_Scanner::var_DataBits = 8;
        KR_Thread_Scanner::var_StopBits = 1;
        KR_Thread_Scanner::var_Parity = 0;
        KR_Thread_Scanner::var_FlowControl = 0;
    }

    // Each call starts from an empty var_Settings and a freshly written program file, then returns
    // what func_LoadSettings reports.
    bool load(const QString& pProgramIni)
    {
        KR_Static::func_RemoveSettings();
        KR_Static::var_Settings.clear();
        writeText(KR_Static::var_Path_Settings + QStringLiteral("/KR_Client_Settings.ini"), pProgramIni);
        // Without this, the "neither file" row would still see the sheet left by the row before
        // it, instead of the empty sheet it expects.
        qApp->setStyleSheet(QString());
        return func_LoadSettings();
    }

private slots:
    // Runs once before the rows. All paths lie under var_Dir, so nothing outside the temporary
    // folder is read or written.
    void initTestCase()
    {
        QVERIFY(var_Dir.isValid());
        KR_Static::var_Path_App = var_Dir.filePath(QStringLiteral("app"));
        KR_Static::var_Path_SettingsRoot = var_Dir.filePath(QStringLiteral("settings"));
        KR_Static::var_Path_Settings = KR_Static::var_Path_SettingsRoot + QStringLiteral("/inst");
        // The product file sits in the settings root, one level above the instance folder that
        // load writes to.
        writeText(KR_Static::var_Path_SettingsRoot + QStringLiteral("/Korvane.ini"), QStringLiteral("[GENERAL]\n"));
        // Every box is answered with Ok without being shown, so a box raised while loading never
        // waits for a click.
        KR_MessageBox::func_SetHandler([](KR_MessageBox::Kind, const QString&, const QString&, QMessageBox::StandardButtons) {
            return QMessageBox::Ok;
        });
    }

    // The five numbers are, in order, baud, data bits, stop bits, parity and flow control. The
    // rows fix the expected mapping: Even gives 2, Space 4, Mark 5, Hardware 1, Software 2 and
    // "1.5" stop bits 3.
    void scannerKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QList<int>>("values"); // baud, data bits, stop bits, parity, flow control
        // The spaces around " ttyUSB0 " are expected to be trimmed away.
        QTest::newRow("all given") << "PORT= ttyUSB0 \nBAUDRATE=19200\nDATABITS=7\nPARITY=Even\nSTOPBITS=2\nFLOWCONTROL=Hardware\n"
                                   << "ttyUSB0" << QList<int>({19200, 7, 2, 2, 1});
        // A missing BAUDRATE gives 0, while the other fields fall back to 8, 1, 0 and 0.
        QTest::newRow("missing keys") << "" << "" << QList<int>({0, 8, 1, 0, 0});
        // "odd" and "software" in lower case do not match, so parity and flow control stay at 0.
        QTest::newRow("other letter case is ignored") << "BAUDRATE=9600\nPARITY=odd\nFLOWCONTROL=software\n" << ""
                                                      << QList<int>({9600, 8, 1, 0, 0});
        QTest::newRow("odd, mark and software") << "PARITY=Mark\nSTOPBITS=1.5\nFLOWCONTROL=Software\nDATABITS=5\n" << ""
                                                << QList<int>({0, 5, 3, 5, 2});
        // 9 data bits and 3 stop bits are out of range and fall back to 8 and 1, while "Space" is
        // still taken as 4.
        QTest::newRow("out of range data bits") << "DATABITS=9\nSTOPBITS=3\nPARITY=Space\n" << "" << QList<int>({0, 8, 1, 4, 0});
    }

    void scannerKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, port);
        QFETCH(QList<int>, values);
        resetScanner();
        QVERIFY(load(QStringLiteral("[BARCODE_SCANNER]\n") + keys));
        QCOMPARE(KR_Thread_Scanner::var_PortName, port);
        QCOMPARE(QList<int>({KR_Thread_Scanner::var_BaudRate, KR_Thread_Scanner::var_DataBits, KR_Thread_Scanner::var_StopBits,
                             KR_Thread_Scanner::var_Parity, KR_Thread_Scanner::var_FlowControl}),
                 values);
        // load cleared var_Settings beforehand, so these two true entries were set by this very
        // load.
        QVERIFY(KR_Static::var_Settings.value(QStringLiteral("Default")));
        QVERIFY(KR_Static::var_Settings.value(QStringLiteral("Korvane")));
    }

    void styleSheet_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("named");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QString>("sheet");
        // " dark " is expected to be trimmed to find dark.qss. In the other rows the named file is
        // missing, so default.qss is used if it exists, and an empty sheet otherwise.
        QTest::newRow("named file") << " dark " << true << true << "/* dark */";
        QTest::newRow("missing name falls back") << "gone" << false << true << "/* default */";
        QTest::newRow("neither file") << "gone" << false << false << "";
    }

    void styleSheet()
    {
        QFETCH(QString, name);
        QFETCH(bool, named);
        QFETCH(bool, fallback);
        QFETCH(QString, sheet);
        // Removes the files of earlier rows, so each row sees only the files it writes.
        QDir(KR_Static::var_Path_App + QStringLiteral("/stylesheets")).removeRecursively();
        if (named)
            writeText(KR_Static::var_Path_App + QStringLiteral("/stylesheets/dark.qss"), QStringLiteral("/* dark */"));
        if (fallback)
            writeText(KR_Static::var_Path_App + QStringLiteral("/stylesheets/default.qss"), QStringLiteral("/* default */"));
        QVERIFY(load(QStringLiteral("[STYLE]\nSTYLE_NAME=%1\n").arg(name)));
        QCOMPARE(qApp->styleSheet(), sheet);
    }

    // Without the registry file the settings folder is derived from nothing:
    // the message says which registry file was wanted.
    void missingSettingsWithoutRegistry()
    {
        const QString registry = var_Dir.filePath(QStringLiteral("nowhere/Korvane_Registry.ini"));
        // The registry path lies in a folder that doesn't exist, which is why the expected text
        // ends with "which does not exist".
        qputenv("KORVANE_REGISTRY", registry.toUtf8());
        QCOMPARE(func_MissingSettingsText(QStringLiteral("/settings/lone/KR_Client_Settings.ini")),
                 QStringLiteral("The 'KR_Client_Settings.ini' file doesn't exist.\n"
                                "It was looked for in the folder '/settings/lone'.\n"
                                "The settings folder is \"settings\" under \"AppDataPath\" of the registry file '%1', "
                                "which does not exist (the environment variable KORVANE_REGISTRY names that file).")
                     .arg(registry));
        // Removed again so that later checks don't read this registry path.
        qunsetenv("KORVANE_REGISTRY");
    }

    // No placeholder ever shows: before the log-in the person is left out,
    // and a registry without a valid version gives no "vInvalid".
    void programTitle_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("title");
        // The expected form is "instance [--user--] person (vversion)". The empty second argument
        // leaves no trace in the title.
        QTest::newRow("logged in") << "1.2.3" << "Pat Person" << "demo [--office--] Pat Person (v1.2.3)";
        QTest::newRow("before the log-in") << "1.2.3" << "" << "demo [--office--] (v1.2.3)";
        QTest::newRow("no valid version") << "" << "Pat" << "demo [--office--] Pat (version unknown)";
        // "%4" must come through as typed and must not be replaced as if it were an arg() marker.
        QTest::newRow("person with a percent sign") << "2.0.1" << "A %4 B" << "demo [--office--] A %4 B (v2.0.1)";
    }

    void programTitle()
    {
        QFETCH(QString, version);
        QFETCH(QString, person);
        QFETCH(QString, title);
        // An empty string is expected to give a version that the title shows as "version unknown".
        KR_Static::var_AppVersion = func_VersionFromString(version);
        QCOMPARE(func_ProgramTitle(QStringLiteral("demo"), QString(), QStringLiteral("office"), person), title);
    }
};

// QTEST_MAIN builds the QApplication that qApp->setStyleSheet acts on.
QTEST_MAIN(tst_GuiSettings)
#include "tst_GuiSettings.moc"

/*
 * Checks which strings func_IsPlainModuleName accepts, and that func_ResolveEntry and
 * func_CreateModule fail with an error text instead of loading. Names are resolved in three kinds
 * of folder: an empty temporary folder, a temporary folder holding a fake library file, and the
 * folder that binDir() reads from the KR_BIN_DIR environment variable. The missing-entry test
 * relies on that variable pointing at the folder that holds KR_Library.
 */
#include "KR_ModuleLoader.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// Module names and the failures of the loader; loading the production module
// itself is tested with the module.
class tst_KR_ModuleLoader : public QObject
{
    Q_OBJECT

    QString binDir() const { return QProcessEnvironment::systemEnvironment().value(QStringLiteral("KR_BIN_DIR")); }

private slots:
    void plainNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        // By these rows, a plain name is non-empty and made only of ASCII letters, digits and
        // underscores; each refused row adds one thing outside that set.
        QTest::newRow("module") << "TovikQuenlow" << true;
        QTest::newRow("digits and underscore") << "Mod_2" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "TovikQuenlow.dll" << false;
        QTest::newRow("parent folder") << "../TovikQuenlow" << false;
        QTest::newRow("slash") << "modules/TovikQuenlow" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("absolute") << "/tmp/x" << false;
        QTest::newRow("blank") << "Tovik Quenlow" << false;
        QTest::newRow("colon") << "C:x" << false;
        // The letter is outside ASCII, so a name that passes only a general Unicode letter check
        // is still refused.
        QTest::newRow("not ASCII letter") << QStringLiteral("Tov\u00efk") << false;
        QTest::newRow("dash") << "a-b" << false;
    }
    void plainNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(KR_ModuleLoader::func_IsPlainModuleName(name), plain);
    }

    // A name that is not plain is refused before anything is loaded, even
    // when it would lead to a real library.
    void refusedNamesLoadNothing_data()
    {
        QTest::addColumn<QString>("name");
        // Both rows could reach a real library, through a path or a file name, so the exact error
        // text shows that the name check refused them.
        QTest::newRow("path") << "../bin/libKR_Library";
        QTest::newRow("file name") << "libKR_Library.so";
    }
    void refusedNamesLoadNothing()
    {
        QFETCH(QString, name);
        QString error;
        QVERIFY(!KR_ModuleLoader::func_ResolveEntry(name, error, binDir() + QStringLiteral("/modules")));
        QCOMPARE(error, QStringLiteral("The module name '%1' is not a plain name.").arg(name));
        // func_CreateModule gets a null parent and empty strings here and must refuse the name as
        // well.
        QVERIFY(!KR_ModuleLoader::func_CreateModule(name, error, nullptr, KR_Static_NS::CONSOLE_SERVER, QString(),
                                                    QString(), binDir()));
    }

    void missingLibraryOrEntryGivesTheLibraryError()
    {
        QString error;
        QTemporaryDir empty;
        // There is no library in an empty folder, so resolving fails; only a non-empty error is
        // required, since its text comes from the library loading.
        QVERIFY(!KR_ModuleLoader::func_ResolveEntry(QStringLiteral("TovikQuenlow"), error, empty.path()));
        QVERIFY(!error.isEmpty());
        // The shared library is a library without the entry.
        error.clear();
        // KR_Library loads from binDir() but lacks the entry, so the error must name
        // func_GetLibModule.
        QVERIFY(!KR_ModuleLoader::func_CreateModule(QStringLiteral("KR_Library"), error, nullptr,
                                                    KR_Static_NS::CONSOLE_SERVER, QString(), QString(), binDir()));
        QVERIFY2(error.contains(QStringLiteral("func_GetLibModule")), qPrintable(error));
    }

    void aFileThatIsNoLibrary()
    {
        QTemporaryDir dir;
        // Named in the lib<name>.so form for the name Fake, but filled with text, so loading it
        // must fail with an error.
        QFile fake(dir.filePath(QStringLiteral("libFake.so")));
        QVERIFY(fake.open(QIODevice::WriteOnly));
        fake.write("not a library");
        fake.close();
        QString error;
        QVERIFY(!KR_ModuleLoader::func_ResolveEntry(QStringLiteral("Fake"), error, dir.path()));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_KR_ModuleLoader)
#include "tst_KR_ModuleLoader.moc"

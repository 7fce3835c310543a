// The database check of returned slabs against MariaDB: recorded slabs and the
// "NOT NESTED" pseudo slab are left out, a failing statement fails the check.
#include "KR_NestedSlabs.h"
#include "KR_TestDb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_KR_NestingSlabCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The connection opened below under the name "SlabCheck" is the one every test hands to
        // func_DatabaseCheck, so it must be open before any row runs.
        KR_REQUIRE_DB();
        QString error;
        // The nesting page's connection, under the office client's account.
        QVERIFY2(KR_TestDb::openAsOffice(QStringLiteral("SlabCheck"), KR_TestDb::schema(), &error).isOpen(), qPrintable(error));
    }

    // Each row checks one slab ID against a schema. Every row uses the test schema except the
    // last, whose name carries a "_missing" suffix so that the statement itself fails.
    void answers_data()
    {
        QTest::addColumn<QString>("schema");
        QTest::addColumn<QString>("slabID");
        QTest::addColumn<int>("answer");

        const QString schema = KR_TestDb::schema();
        QTest::newRow("recorded slab") << schema << "QZWHT20_0001" << int(KR_NestedSlabs::CHECK_KNOWN);
        QTest::newRow("pseudo slab") << schema << "NOT NESTED" << int(KR_NestedSlabs::CHECK_KNOWN);
        QTest::newRow("new slab") << schema << "QZWHT20_9901" << int(KR_NestedSlabs::CHECK_NEW);
        // An ID holding a single quote must still be read as a plain ID. It is expected to come
        // back as an unknown slab, CHECK_NEW, and not as a failed statement.
        QTest::newRow("quote stays a value") << schema << "QZWHT20_99'01" << int(KR_NestedSlabs::CHECK_NEW);
        QTest::newRow("statement fails") << schema + QStringLiteral("_missing") << "QZWHT20_9901"
                                         << int(KR_NestedSlabs::CHECK_FAILED);
    }

    void answers()
    {
        QFETCH(QString, schema);
        QFETCH(QString, slabID);
        QFETCH(int, answer);

        // The check is a callable bound to the connection name and the schema. It is called once
        // per slab ID, with a pointer to a string that receives the error text.
        const KR_NestedSlabs::SlabCheck check = KR_NestedSlabs::func_DatabaseCheck(QStringLiteral("SlabCheck"), schema);
        QString error;
        QCOMPARE(int(check(slabID, &error)), answer);
        // The error text is filled exactly when the answer is CHECK_FAILED, and stays empty for
        // both the known and the new answer.
        QCOMPARE(error.isEmpty(), answer != KR_NestedSlabs::CHECK_FAILED);
    }

    // A scan leaves out the recorded slab and reads the new one.
    void scan()
    {
        // Two slab folders are built, each holding a one-row CSV named after the folder. One
        // folder is the slab recorded in the database and one is a new slab.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const QString id : {"QZWHT20_0001", "QZWHT20_9902"})
        {
            QVERIFY(QDir(dir.path()).mkdir(id));
            // The "%2" is used twice, so the file for QZWHT20_0001 is
            // dir/QZWHT20_0001/QZWHT20_0001.csv.
            QFile csv(QStringLiteral("%1/%2/%2.csv").arg(dir.path(), id));
            QVERIFY(csv.open(QIODevice::WriteOnly));
            csv.write("P1;1;1;0;1440;3050\n");
        }
        KR_NestedSlabs slabs;
        // The separator must be ";" to match the row written above.
        slabs.var_Settings.var_Separator = QStringLiteral(";");
        slabs.var_Check = KR_NestedSlabs::func_DatabaseCheck(QStringLiteral("SlabCheck"), KR_TestDb::schema());
        KR_NestedSlabs::SlabLabels labels;
        // "QZWHT20" is the only template passed, and the labels found are returned through the
        // pointer.
        slabs.func_AnalizeSlabs(dir.path(), {"QZWHT20"}, &labels);
        // Only the new slab is read, because the database check filtered out the recorded one.
        QCOMPARE(slabs.var_SlabData.keys(), QStringList{"QZWHT20_9902"});
        // The check statement succeeded, so no check error is left behind.
        QVERIFY(slabs.var_CheckError.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tst_KR_NestingSlabCheck)
#include "tst_KR_NestingSlabCheck.moc"

/*
 * Tests KR_SqlQueryModel against a test database, on a schema that initTestCase creates and fills
 * with three rows and cleanupTestCase drops. FillingModel stands in for a lookup subclass: it
 * counts each func_FillModel call and copies column 0 into the item model that it creates. The
 * tests check that construction registers proxy 0, that every func_SetQuery call emits
 * signal_UpdateModel with true and then false around its work, and that an empty query text runs
 * the stored query again. They also check how a failed query treats the rows and the item model,
 * and that deleting the model also destroys its item model and its registered proxies.
 */
#include "KR_ProxyModel.h"
#include "KR_SqlQueryModel.h"
#include "KR_TestDb.h"

#include <QPointer>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace
{
// Builds an item model of the first column, as the lookup subclasses do.
class FillingModel : public KR_SqlQueryModel
{
    Q_OBJECT
public:
    explicit FillingModel(bool pKeepRows)
    {
        // Parenting the item model to the model lets the deletion test see it destroyed along with
        // the model.
        var_ItemModel = new QStandardItemModel(this);
        var_KeepRows = pKeepRows;
    }
    int var_Fills = 0;
    void func_FillModel() override
    {
        ++var_Fills;
        // With var_KeepRows the base class leaves the item rows alone, as failingQuery shows, so
        // the fill clears them itself; without it, the refill of four rows in queryRefills shows
        // the base has already emptied them.
        if (var_KeepRows)
            var_ItemModel->removeRows(0, var_ItemModel->rowCount());
        for (int row = 0; row < rowCount(); ++row)
            var_ItemModel->appendRow(new QStandardItem(data(index(row, 0)).toString()));
    }
};
} // namespace

// The query model against the test database, on a table of its own.
class tst_KR_SqlQueryModel : public QObject
{
    Q_OBJECT

    const QString var_Schema = QStringLiteral("kr_tst_sqlquerymodel");
    QSqlDatabase var_Db;

    QStringList itemTexts(const QStandardItemModel* pModel)
    {
        QStringList texts;
        for (int row = 0; row < pModel->rowCount(); ++row)
            texts << pModel->item(row)->text();
        return texts;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        var_Db = KR_TestDb::open(QStringLiteral("models"), QString(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
        QSqlQuery query(var_Db);
        // Dropping first removes a schema left behind by an aborted run, which would make CREATE
        // DATABASE fail.
        QVERIFY(query.exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(var_Schema)));
        QVERIFY(query.exec(QStringLiteral("CREATE DATABASE %1").arg(var_Schema)));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE %1.part_types (NAME VARCHAR(40), UPSTAND TINYINT)")
                               .arg(var_Schema)));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO %1.part_types VALUES ('Worktop', 0), ('Upstand', 1), "
                                          "('Cill', 0)").arg(var_Schema)));
    }

    void cleanupTestCase()
    {
        // initTestCase may have stopped before the connection opened, so the drop runs only on an
        // open database.
        if (var_Db.isOpen())
            QSqlQuery(var_Db).exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(var_Schema));
    }

    void constructionRegistersSortedProxyZero()
    {
        KR_SqlQueryModel model;
        KR_ProxyModel* proxy = model.func_GetProxy(0);
        QVERIFY(proxy);
        QCOMPARE(proxy->parent(), &model);
        QCOMPARE(proxy->sourceModel(), &model);
        QCOMPARE(proxy->sortColumn(), 0);
        QCOMPARE(proxy->sortOrder(), Qt::AscendingOrder);
        // A number with no registered proxy gives nullptr rather than creating one.
        QCOMPARE(model.func_GetProxy(3), nullptr);
        QCOMPARE(model.var_Proxies.keys(), QList<int>{0});
        QVERIFY(!model.var_KeepRows);
        QCOMPARE(model.var_ItemModel, nullptr);
    }

    void queryRefillsAndFramesWithSignals()
    {
        FillingModel model(false);
        QSignalSpy updates(&model, &KR_SqlQueryModel::signal_UpdateModel);
        const QString text = QStringLiteral("SELECT * FROM %1.part_types ORDER BY NAME DESC").arg(var_Schema);
        QVERIFY(model.func_SetQuery(var_Db, text));
        QCOMPARE(model.var_Query, text);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(itemTexts(model.var_ItemModel), (QStringList{"Worktop", "Upstand", "Cill"}));
        // The first signal carries true before the reset and the second carries false after the
        // fill, so listeners can frame the update.
        QCOMPARE(updates.count(), 2);
        QCOMPARE(updates.at(0).at(0).toBool(), true);
        QCOMPARE(updates.at(1).at(0).toBool(), false);
        // Proxy 0 sorts by the first column.
        KR_ProxyModel* proxy = model.func_GetProxy(0);
        // The query sorts by name descending, but proxy 0 sorts column 0 ascending, so Cill comes
        // first.
        QCOMPARE(proxy->index(0, 0).data().toString(), QStringLiteral("Cill"));

        // An empty text runs the stored query again.
        QSqlQuery(var_Db).exec(QStringLiteral("INSERT INTO %1.part_types VALUES ('Plinth', 0)").arg(var_Schema));
        // The inserted Plinth row shows that the stored text really ran again and was not served
        // from the earlier result.
        QVERIFY(model.func_SetQuery(var_Db, QString()));
        QCOMPARE(model.var_Query, text);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(itemTexts(model.var_ItemModel), (QStringList{"Worktop", "Upstand", "Plinth", "Cill"}));
        QCOMPARE(model.var_Fills, 2);
        // Deleting the extra row restores the three rows that the later tests expect.
        QSqlQuery(var_Db).exec(QStringLiteral("DELETE FROM %1.part_types WHERE NAME = 'Plinth'").arg(var_Schema));
    }

    void failingQuery_data()
    {
        QTest::addColumn<bool>("keepRows");
        QTest::addColumn<QStringList>("itemsAfter");
        QTest::newRow("rows removed") << false << QStringList();
        QTest::newRow("rows kept") << true << QStringList{"Cill", "Upstand", "Worktop"};
    }
    void failingQuery()
    {
        QFETCH(bool, keepRows);
        QFETCH(QStringList, itemsAfter);
        FillingModel model(keepRows);
        QVERIFY(model.func_SetQuery(var_Db, QStringLiteral("SELECT NAME FROM %1.part_types ORDER BY NAME")
                                                .arg(var_Schema)));
        // The spy is attached after the first query, so only the failing call's signals are
        // counted.
        QSignalSpy updates(&model, &KR_SqlQueryModel::signal_UpdateModel);
        QVERIFY(!model.func_SetQuery(var_Db, QStringLiteral("SELECT * FROM %1.no_such_view").arg(var_Schema)));
        QVERIFY(model.func_GetLastError().isValid());
        QVERIFY(model.func_GetLastError().text().contains(QStringLiteral("no_such_view")));
        // A failed query still emits the true and false pair.
        QCOMPARE(updates.count(), 2);
        QCOMPARE(updates.at(0).at(0).toBool(), true);
        QCOMPARE(updates.at(1).at(0).toBool(), false);
        QCOMPARE(model.rowCount(), 0);
        // The count stays at 1 because the fill is not called after a failure.
        QCOMPARE(model.var_Fills, 1);
        // Without var_KeepRows the failure empties the item model; with it, the rows from the
        // first query remain.
        QCOMPARE(itemTexts(model.var_ItemModel), itemsAfter);
    }

    void releasesItsItemModelAndProxies()
    {
        auto* model = new FillingModel(false);
        auto* extra = new KR_ProxyModel(model);
        // This extra proxy sits on the item model and is parented to the model and registered
        // under 5, to show that deletion covers proxies other than 0.
        extra->setSourceModel(model->var_ItemModel);
        model->var_Proxies.insert(5, extra);
        QPointer<QStandardItemModel> items = model->var_ItemModel;
        QPointer<KR_ProxyModel> zero = model->func_GetProxy(0);
        QPointer<KR_ProxyModel> five = extra;
        QVERIFY(model->func_SetQuery(var_Db, QStringLiteral("SELECT NAME FROM %1.part_types").arg(var_Schema)));
        delete model;
        // Processing deferred deletions means objects the model releases with deleteLater also
        // count as destroyed before the QPointers are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(items.isNull());
        QVERIFY(zero.isNull());
        QVERIFY(five.isNull());
    }
};

QTEST_GUILESS_MAIN(tst_KR_SqlQueryModel)
#include "tst_KR_SqlQueryModel.moc"

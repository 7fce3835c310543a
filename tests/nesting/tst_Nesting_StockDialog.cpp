// The stock-production and extra-upstand dialogs against the demo plant's slabs and stock parts.

#include "Dialog_AddExtraUpstand.h"
#include "Dialog_StockProduction_Include.h"
#include "KR_Model_ExtraUpstands.h"
#include "KR_MessageBox.h"
#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_TestDb.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using namespace Dialog_StockProduction;

// Checks the dialogs against the demo data in a test database; the slab stock model registered in
// initTestCase supplies the SKUs, colours and sizes the tests compare against.
class tst_Nesting_StockDialog : public QObject
{
    Q_OBJECT

    QStringList var_Boxes;

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        // On failure, the driver's error text is the failure message.
        QSqlDatabase db = KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow"), KR_TestDb::schema(), &error);
        QVERIFY2(db.isOpen(), qPrintable(error));
        // The schema name is stored globally; failedQueryShowsItsError changes it to make the
        // dialog's query fail.
        TQuenlow_NS::var_DatabaseName = KR_TestDb::schema();
        auto* slabs = new KR_SqlQueryModel_SlabStock();
        QVERIFY(slabs->func_SetQuery(db, QStringLiteral("SELECT * FROM %1.view_slabs_stock").arg(KR_TestDb::schema())));
        // The stock model is registered globally, and the dialogs read their SKUs from it.
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK, slabs);
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString&, const QString& pText,
                                              QMessageBox::StandardButtons) {
            // Only the text is kept; the title is not checked here.
            var_Boxes << pText;
            return QMessageBox::Ok;
        });
    }

    void cleanupTestCase()
    {
        // The registered models and the box handler are reset so nothing outlives this test
        // object.
        TQuenlow_NS::func_ClearSqlModels();
        KR_MessageBox::func_SetHandler({});
    }

    void quantitiesAndResult()
    {
        QWidget parent;
        auto* dialog = new Dialog_StockProduction_Include(&parent);
        QPointer<Dialog_StockProduction_Include> guard(dialog);
        KR_DialogModel_Parts* parts = dialog->var_Model_Parts;
        KR_DialogModel_PartGroups* groups = dialog->var_Model_PartGroups;
        // The demo data gives 3 part groups and 4 variants.
        QCOMPARE(groups->rowCount(), 3);
        QCOMPARE(parts->rowCount(), 4);
        QCOMPARE(groups->index(0, 1).data(Qt::UserRole).toString(), QStringLiteral("SB600"));
        QCOMPARE(groups->index(2, 1).data(Qt::UserRole).toString(), QStringLiteral("CB400"));
        // Row 0 is selected: its two variants show on the right.
        QCOMPARE(dialog->findChild<QTableView*>("var_TView_Parts")->model()->rowCount(), 2);

        // SB600 QZBLK20, SB600 QZWHT20, SB900 QZWHT20, CB400 QZCAL20 in the view's order.
        const QList<QPair<int, QVariant>> typed{{0, -2}, {1, 2}, {2, 3}, {3, 1}};
        for (const auto& [row, value] : typed)
            QVERIFY(parts->setData(parts->index(row, KR_DialogModel_Parts::COL_QTY), value));
        QCOMPARE(groups->index(0, 4).data(Qt::UserRole).toUInt(), 2u);
        QCOMPARE(groups->index(1, 4).data(Qt::UserRole).toUInt(), 3u);

        QMap<QString, QList<KR_RowData>> result;
        // A direct connection copies the map while the pointer is still valid, before the dialog
        // deletes itself.
        connect(dialog, &Dialog_StockProduction_Include::signal_ToNesting, this,
                [&](const QMap<QString, QList<KR_RowData>>* pMap) { result = *pMap; }, Qt::DirectConnection);
        dialog->show();
        dialog->findChild<QPushButton*>("var_Button_ToNesting")->click();
        // The guard turning null shows that sending to nesting closed and deleted the dialog.
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 10000);
        // The QZBLK20 row has quantity 0 and is left out; keys come in ascending order.
        QCOMPARE(result.keys(), (QStringList{"QZCAL20", "QZWHT20"}));
        QCOMPARE(result.value("QZWHT20").size(), 2);
        QCOMPARE(result.value("QZWHT20").at(0).part, QStringLiteral("SB600"));
        QCOMPARE(result.value("QZWHT20").at(0).qty, 2u);
        QCOMPARE(result.value("QZWHT20").at(1).part, QStringLiteral("SB900"));
        QCOMPARE(result.value("QZCAL20").at(0).ifs, QStringLiteral("IFS-CB400-CAL"));
        QCOMPARE(result.value("QZCAL20").at(0).lenght, 400.0);
    }

    void extraUpstandFromStock()
    {
        QMap<double, QString> widths{{100.0, "100"}};
        Dialog_AddExtraUpstand dialog(nullptr, &widths);
        auto* sku = dialog.findChild<QComboBox*>("var_CBox_SKU");
        // The SKUs come from the stock view and are listed sorted.
        QVERIFY(sku->count() > 3);
        QStringList skus;
        for (int row = 0; row < sku->count(); ++row)
            skus << sku->itemText(row);
        QStringList sorted = skus;
        sorted.sort();
        QCOMPARE(skus, sorted);
        sku->setCurrentText(QStringLiteral("QZBLK30"));
        dialog.findChild<QPushButton*>("var_Button_ADD")->click();
        // A second click with the same SKU and width adds no row.
        dialog.findChild<QPushButton*>("var_Button_ADD")->click();
        KR_Model_ExtraUpstands* model = dialog.var_Model_ExtraUpstands;
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, 0).data(Qt::UserRole).toString(), QStringLiteral("QZBLK30"));
        // The colour and the width in column 2 come from the registered stock model.
        QCOMPARE(model->index(0, 1).data(Qt::UserRole).toString(), TQuenlow_NS::func_GetSlabColour("QZBLK30"));
        QVERIFY(!model->index(0, 1).data(Qt::UserRole).toString().isEmpty());
        QCOMPARE(model->index(0, 2).data(Qt::UserRole).toDouble(), TQuenlow_NS::func_GetSlabMaxSize("QZBLK30").width());
        QVERIFY(model->index(0, 2).data(Qt::UserRole).toDouble() > 0);
        // Column 4 holds 30.
        QCOMPARE(model->index(0, 4).data(Qt::UserRole).toDouble(), 30.0);
        dialog.findChild<QPushButton*>("var_Button_OK")->click();
        QCOMPARE(dialog.var_ExtraUpstands, (QMap<QString, QList<double>>{{"QZBLK30", {100.0}}}));
    }

    void failedQueryShowsItsError()
    {
        var_Boxes.clear();
        const QString schema = TQuenlow_NS::var_DatabaseName;
        // A schema that does not exist makes the dialog's query fail while it is being built.
        TQuenlow_NS::var_DatabaseName = QStringLiteral("kr_no_such_schema");
        auto* dialog = new Dialog_StockProduction_Include(nullptr);
        // The name is restored at once so later tests see the real schema.
        TQuenlow_NS::var_DatabaseName = schema;
        QCOMPARE(var_Boxes.size(), 1);
        // Exactly one box, with the query's error as non-empty text.
        QVERIFY(!var_Boxes.first().trimmed().isEmpty());
        QCOMPARE(dialog->var_Model_Parts->rowCount(), 0);
        // Created without a parent, so it is deleted by hand.
        delete dialog;
    }
};

QTEST_MAIN(tst_Nesting_StockDialog)
#include "tst_Nesting_StockDialog.moc"

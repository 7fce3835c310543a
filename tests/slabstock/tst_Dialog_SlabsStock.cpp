/*
 * Qt Test suite that copies the catalogue tables of the test database into a scratch MySQL schema
 * and drives the slab stock editor, its material, slab and colour forms and its colours window
 * through their widgets. It then checks both what the widgets show and what the tables hold. Each
 * KR_Modal::when call is made before the click that opens a form, and its lambda works that form's
 * widgets. Message boxes go through a handler set in initTestCase: it records them in var_Boxes
 * and answers with var_Answer. cleanup fails any test that leaves a box untaken, and all tests
 * share the one schema, so rows written by one test stay for the next.
 */
#include "DialogProxy_SlabColours.h"
#include "Dialog_SlabStock_Colour.h"
#include "Dialog_SlabStock_Colours.h"
#include "Dialog_SlabStock_Material.h"
#include "Dialog_SlabStock_Slab.h"
#include "Dialog_SlabsStock.h"
#include "KR_MessageBox.h"
#include "KR_ModalHelper.h"
#include "KR_TestDb.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRelationalTableModel>
#include <QStandardItemModel>
#include <QTest>

#include <algorithm>

using namespace SlabStockDialog;

// The slab catalogue editor and its forms on a copy of the demo plant's
// catalogue tables (with their keys and foreign keys) in a schema of its own.
class tst_Dialog_SlabsStock : public QObject
{
    Q_OBJECT

    QSqlDatabase var_Db;
    // Name of the scratch database that initTestCase creates and cleanupTestCase drops; every
    // table the editor uses is copied into it.
    const QString var_Schema = QStringLiteral("tst_catalogue");
    // One "Title: text" entry per message box shown, in the order shown; takeBoxes empties it.
    QStringList var_Boxes;
    // Button the box handler returns when the box offers it; init resets it to Yes before each
    // test.
    QMessageBox::StandardButton var_Answer = QMessageBox::Yes;

    // Runs one statement on the admin connection, in whatever database the last USE selected. On
    // failure it prints the SQL and the driver error, so a failed QVERIFY shows why.
    bool exec(const QString& pSql)
    {
        QSqlQuery query(var_Db);
        if (query.exec(pSql))
            return true;
        qWarning() << pSql << query.lastError().text();
        return false;
    }

    // Returns the first column of every row as text. If the query fails, the list holds only the
    // error text, so a QCOMPARE against the expected values fails and shows that error.
    QStringList column(const QString& pSql)
    {
        QStringList values;
        QSqlQuery query(var_Db);
        if (!query.exec(pSql))
            return {query.lastError().text()};
        while (query.next())
            values << query.value(0).toString();
        return values;
    }

    // The shown texts of a view's column, in view order.
    static QStringList shown(const QAbstractItemView* pView, int pColumn)
    {
        // With no model set, the loop never runs and the list is empty, which lets a test compare
        // a view that failed to load against an empty list.
        QStringList values;
        const QAbstractItemModel* model = pView->model();
        for (int row = 0; model && row < model->rowCount(); ++row)
            values << model->index(row, pColumn).data().toString();
        return values;
    }

    // The static_cast requires the view's model to be a QSqlTableModel or a subclass, and to be
    // set. fieldIndex gives -1 for a name the model's record lacks.
    static int fieldColumn(const QAbstractItemView* pView, const char* pField)
    {
        return static_cast<const QSqlTableModel*>(pView->model())->fieldIndex(QString::fromLatin1(pField));
    }

    static QString currentText(const QAbstractItemView* pView, const char* pField)
    {
        // selectedRows only lists rows that are wholly selected, taking the index in the given
        // field's column. With no selection the result is an empty string rather than an error.
        const QModelIndexList rows = pView->selectionModel()->selectedRows(fieldColumn(pView, pField));
        return rows.isEmpty() ? QString() : rows.first().data().toString();
    }

    // Selects the first row whose text in the field's column matches pText. If the text is
    // missing, indexOf gives -1 and that is the row passed to selectRow. The view must be a
    // QTableView for the cast.
    static void selectText(QAbstractItemView* pView, const char* pField, const QString& pText)
    {
        const int column = fieldColumn(pView, pField);
        const QStringList texts = shown(pView, column);
        static_cast<QTableView*>(pView)->selectRow(int(texts.indexOf(pText)));
    }

    // A click on the middle of pColumn's header section, as the user sorts.
    static void clickHeader(QTableView* pView, int pColumn)
    {
        QHeaderView* header = pView->horizontalHeader();
        // The x is the section's left edge in viewport coordinates plus half its width, so a
        // section at 120 that is 80 wide is clicked at 160. The y is half the header's height.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(pColumn) + header->sectionSize(pColumn) / 2,
                                 header->height() / 2));
    }

    QString takeBoxes()
    {
        // Clearing here means each check sees only the boxes raised since the previous takeBoxes,
        // and cleanup sees only those no check took.
        const QString boxes = var_Boxes.join(QLatin1Char('\n'));
        var_Boxes.clear();
        return boxes;
    }

private slots:
    // The schema is dropped before it is created, so a copy left by an aborted run cannot make
    // CREATE DATABASE fail. USE comes first because SHOW CREATE TABLE yields an unqualified table
    // name, which then lands in the scratch schema. Tables are copied in list order, so materials
    // and colours exist, with their rows, before the slabs table's foreign keys and inserts refer
    // to them.
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        var_Db = KR_TestDb::open(QStringLiteral("tst_catalogue_admin"), KR_TestDb::schema(), &error);
        QVERIFY2(var_Db.isOpen(), qPrintable(error));
        QVERIFY(exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(var_Schema)));
        QVERIFY(exec(QStringLiteral("CREATE DATABASE %1").arg(var_Schema)));
        QVERIFY(exec(QStringLiteral("USE %1").arg(var_Schema)));
        for (const char* table : {"materials", "colours", "slabs", "mysql_accounts"}) {
            QSqlQuery query(var_Db);
            // The second column of SHOW CREATE TABLE is the full CREATE TABLE statement, including
            // keys and foreign keys, and it is replayed as is.
            QVERIFY(query.exec(QStringLiteral("SHOW CREATE TABLE %1.%2").arg(KR_TestDb::schema(), QLatin1String(table))));
            QVERIFY(query.next());
            QVERIFY(exec(query.value(1).toString()));
            QVERIFY(exec(QStringLiteral("INSERT INTO %1.%2 SELECT * FROM %3.%2")
                             .arg(var_Schema, QLatin1String(table), KR_TestDb::schema())));
        }
        // The catalogue's connection is the office client's, with the rights
        // the plant's office account has on these tables.
        QVERIFY2(KR_TestDb::grantAccounts(var_Schema, &error), qPrintable(error));
        // The editor tests use this office-client connection, opened with the grants just given,
        // while var_Db keeps the admin rights needed to drop the schema and check the rows.
        QVERIFY2(KR_TestDb::openAsOffice(QStringLiteral("MySQL_TovikQuenlow"), var_Schema, &error).isOpen(), qPrintable(error));
        // The handler answers var_Answer only when the box offers that button, otherwise Ok. A
        // Yes/No question with var_Answer set to No gets No; an error box that only offers Ok gets
        // Ok.
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons pButtons) {
            var_Boxes << pTitle + QLatin1String(": ") + pText;
            return pButtons.testFlag(var_Answer) ? var_Answer : QMessageBox::Ok;
        });
    }

    // The handler is cleared first, so no box raised later refers to this object. The schema is
    // dropped only if the admin connection ever opened.
    void cleanupTestCase()
    {
        KR_MessageBox::func_SetHandler({});
        if (var_Db.isOpen())
            exec(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(var_Schema));
    }

    void init() { var_Answer = QMessageBox::Yes; }
    // A non-empty list fails the test and prints the leftover boxes as the failure message;
    // takeBoxes also empties the list for the next test.
    void cleanup() { QVERIFY2(var_Boxes.isEmpty(), qPrintable(takeBoxes())); }

    // A material, a slab and a colour created through the forms: every check
    // message in order, the trimmed SKU and the code in capitals.
    void createThroughForms()
    {
        // The editor opens on the copied data: two materials in name order, and three slabs listed
        // for the material it selects.
        Dialog_SlabsStock editor(nullptr);
        editor.show();
        QCOMPARE(shown(editor.var_TView_Materials, fieldColumn(editor.var_TView_Materials, "name")),
                 QStringList({"CERAMIC", "QUARTZ"}));
        QCOMPARE(shown(editor.var_TView_Slabs, fieldColumn(editor.var_TView_Slabs, "sku")).size(), 3);

        // The Name check comes before the Template check: the first Save, with a blank name and a
        // valid template, reports only Name. The second Save, with a name but a blank template,
        // reports Template. The third Save stores both values trimmed.
        KR_Modal::when<Dialog_SlabStock_Material>([this](Dialog_SlabStock_Material* form) {
            form->var_LEdit_Name->setText(QStringLiteral("   "));
            form->var_LEdit_Template->setText(QStringLiteral("GR*"));
            form->var_Button_Save->click();
            form->var_LEdit_Name->setText(QStringLiteral("  GRANITE "));
            form->var_LEdit_Template->setText(QStringLiteral(" "));
            form->var_Button_Save->click();
            form->var_LEdit_Template->setText(QStringLiteral(" GR* "));
            form->var_Button_Save->click();
        });
        editor.var_Button_New_Material->click();
        QCOMPARE(takeBoxes(), QStringLiteral("Slab Stock - Material: Field 'Name' is empty\n"
                                             "Slab Stock - Material: Field 'Template' is empty"));
        // Only the trimmed values are stored, and only one row matches, so the failed Saves wrote
        // nothing.
        QCOMPARE(column(QStringLiteral("SELECT CONCAT(name, '|', sku_template) FROM materials WHERE name LIKE 'GR%'")),
                 QStringList({"GRANITE|GR*"}));
        // The new material becomes the selection, and its slab list is empty.
        QCOMPARE(currentText(editor.var_TView_Materials, "name"), QStringLiteral("GRANITE"));
        QCOMPARE(editor.var_Model_Slabs->rowCount(), 0);

        // Each check of the slab form in order; sizes must be positive.
        struct Step
        {
            const char* sku;
            const char* material;
            const char* colour;
            const char* sizes[3];
            const char* message;
        };
        // The steps fail the checks in form order: SKU, Material, Colour, then each size. Text
        // such as "abc" fails like a negative number, and " 0 " fails the Width check even with
        // spaces around it.
        const QList<Step> steps{
            {"   ", "GRANITE", "Arctic White", {"3000", "1400", "20"}, "Field 'SKU' is empty"},
            {" GRWHT20 ", "", "Arctic White", {"3000", "1400", "20"}, "Field 'Material' is empty"},
            {" GRWHT20 ", "GRANITE", "", {"3000", "1400", "20"}, "Field 'Colour' is empty"},
            {" GRWHT20 ", "GRANITE", "Arctic White", {"abc", "1400", "20"}, "Field 'Lenght' is equal 0, or not number"},
            {" GRWHT20 ", "GRANITE", "Arctic White", {"-3000", "1400", "20"}, "Field 'Lenght' is equal 0, or not number"},
            {" GRWHT20 ", "GRANITE", "Arctic White", {"3000", " 0 ", "20"}, "Field 'Width' is equal 0, or not number"},
            {" GRWHT20 ", "GRANITE", "Arctic White", {"3000", "1400", "-20"}, "Field 'Thickness' is equal 0, or not number"},
            {" GRWHT20 ", "GRANITE", "Arctic White", {"3000", "1400", "20"}, nullptr},
        };
        QStringList expected;
        KR_Modal::when<Dialog_SlabStock_Slab>([&](Dialog_SlabStock_Slab* form) {
            for (const Step& step : steps) {
                form->var_LEdit_SKU->setText(QString::fromLatin1(step.sku));
                form->var_CBox_Material->setCurrentIndex(form->var_CBox_Material->findText(QString::fromLatin1(step.material)));
                form->var_CBox_Colour->setCurrentIndex(form->var_CBox_Colour->findText(QString::fromLatin1(step.colour)));
                form->var_LEdit_Lenght->setText(QString::fromLatin1(step.sizes[0]));
                form->var_LEdit_Width->setText(QString::fromLatin1(step.sizes[1]));
                form->var_LEdit_Thick->setText(QString::fromLatin1(step.sizes[2]));
                if (step.message)
                    expected << QStringLiteral("Slab Stock - Slab: ") + QString::fromLatin1(step.message);
                form->var_Button_Save->click();
            }
        });
        editor.var_Button_New_Slab->click();
        QCOMPARE(takeBoxes(), expected.join(QLatin1Char('\n')));
        // The stored SKU is trimmed, the colour picked by name is stored with its code, and
        // exactly one slab exists, so no failed step wrote a row.
        QCOMPARE(column(QStringLiteral("SELECT CONCAT(s.sku, '|', m.name, '|', c.code, '|', s.lenght, '|', s.width, '|', "
                                       "s.thickness) FROM slabs s JOIN materials m ON m.id = s.material_id "
                                       "JOIN colours c ON c.id = s.colour_id WHERE s.sku LIKE '%GRWHT%'")),
                 QStringList({"GRWHT20|GRANITE|WHT|3000|1400|20"}));
        // After the slab Save, the material selection stays and the new slab is both listed and
        // selected.
        QCOMPARE(currentText(editor.var_TView_Materials, "name"), QStringLiteral("GRANITE"));
        QCOMPARE(shown(editor.var_TView_Slabs, fieldColumn(editor.var_TView_Slabs, "sku")), QStringList({"GRWHT20"}));
        QCOMPARE(currentText(editor.var_TView_Slabs, "sku"), QStringLiteral("GRWHT20"));

        // A colour through the colours window and its form; the stored
        // colour is selected, also once an edit moved it in the list.
        KR_Modal::when<Dialog_SlabStock_Colours>([](Dialog_SlabStock_Colours* window) {
            // The proxy maps field names to column numbers, so the test finds the name and sorting
            // columns without fixing their positions.
            const int nameColumn = window->var_Proxy->var_Columns.value("name");
            const auto selectedName = [window, nameColumn]() {
                const QModelIndexList rows = window->var_TView->selectionModel()->selectedRows(nameColumn);
                return rows.isEmpty() ? QString() : rows.first().data().toString();
            };
            // The colour form checks Name, then Code, then Minix. Each Save fills in only the
            // field that failed last, so exactly three boxes appear. The last Save stores the code
            // in capitals and the trimmed name and Minix.
            KR_Modal::when<Dialog_SlabStock_Colour>([](Dialog_SlabStock_Colour* form) {
                form->var_Button_Save->click();
                form->var_LEdit_Name->setText(QStringLiteral(" Storm Grey "));
                form->var_Button_Save->click();
                form->var_LEdit_Code->setText(QStringLiteral(" st"));
                form->var_Button_Save->click();
                form->var_LEdit_Minix->setText(QStringLiteral(" STORM GREY "));
                form->var_SBox_Sort->setValue(7);
                form->var_Button_Save->click();
            });
            window->var_Button_New->click();
            QCOMPARE(selectedName(), QStringLiteral("Storm Grey"));
            // Sorting by priority puts the new colour, at priority 7, last; setting it to 0 then
            // must move it first while keeping it selected.
            window->var_TView->sortByColumn(window->var_Proxy->var_Columns.value("sorting"), Qt::AscendingOrder);
            const QStringList before = shown(window->var_TView, nameColumn);
            QCOMPARE(before.last(), QStringLiteral("Storm Grey"));
            KR_Modal::when<Dialog_SlabStock_Colour>([](Dialog_SlabStock_Colour* form) {
                form->var_SBox_Sort->setValue(0);
                form->var_Button_Save->click();
            });
            window->var_Button_Edit->click();
            QCOMPARE(shown(window->var_TView, nameColumn).first(), QStringLiteral("Storm Grey"));
            QCOMPARE(selectedName(), QStringLiteral("Storm Grey"));
            KR_Modal::when<Dialog_SlabStock_Colour>([](Dialog_SlabStock_Colour* form) {
                form->var_SBox_Sort->setValue(7);
                form->var_Button_Save->click();
            });
            window->var_Button_Edit->click();
            window->close();
        });
        editor.var_Button_Colours->click();
        QCOMPARE(takeBoxes(), QStringLiteral("Slab Stock - Colour: Field 'Name' is empty\n"
                                             "Slab Stock - Colour: Field 'Code' is empty\n"
                                             "Slab Stock - Colour: Field 'Minix' is empty"));
        QCOMPARE(column(QStringLiteral("SELECT CONCAT(name, '|', code, '|', minix, '|', sorting) FROM colours "
                                       "WHERE name LIKE '%Storm%'")),
                 QStringList({"Storm Grey|ST|STORM GREY|7"}));

        // A form closed without saving leaves nothing behind.
        KR_Modal::when<Dialog_SlabStock_Material>([](Dialog_SlabStock_Material* form) {
            form->var_LEdit_Name->setText(QStringLiteral("MARBLE"));
            form->var_LEdit_Template->setText(QStringLiteral("MB*"));
            form->close();
        });
        editor.var_Button_New_Material->click();
        QVERIFY(!editor.var_Model_Materials->isDirty());
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM materials")), QStringList({"3"}));

        // An edited material stays selected where its new name puts it.
        selectText(editor.var_TView_Materials, "name", QStringLiteral("GRANITE"));
        KR_Modal::when<Dialog_SlabStock_Material>([](Dialog_SlabStock_Material* form) {
            form->var_LEdit_Name->setText(QStringLiteral("BASALT"));
            form->var_Button_Save->click();
        });
        editor.var_Button_Edit_Material->click();
        QCOMPARE(shown(editor.var_TView_Materials, fieldColumn(editor.var_TView_Materials, "name")),
                 QStringList({"BASALT", "CERAMIC", "QUARTZ"}));
        QCOMPARE(currentText(editor.var_TView_Materials, "name"), QStringLiteral("BASALT"));

        // The slab that nothing uses is deleted once the question is answered Yes.
        const int skuColumn = fieldColumn(editor.var_TView_Slabs, "sku");
        QCOMPARE(shown(editor.var_TView_Slabs, skuColumn), QStringList({"GRWHT20"}));
        selectText(editor.var_TView_Slabs, "sku", QStringLiteral("GRWHT20"));
        var_Answer = QMessageBox::Yes;
        editor.var_Button_Delete_Slab->click();
        QCOMPARE(takeBoxes(), QStringLiteral("Slabs Stock: Do you want to delete the selected slab?"));
        QCOMPARE(shown(editor.var_TView_Slabs, skuColumn), QStringList());
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM slabs WHERE sku = 'GRWHT20'")), QStringList({"0"}));
    }

    // Deleting a material or a colour that slabs use: the database refuses,
    // the refusal is shown and both lists stay as they were.
    void refusedDeletes()
    {
        // QUARTZ has seven slabs referring to it, so deleting it breaks a foreign key.
        Dialog_SlabsStock editor(nullptr);
        editor.show();
        selectText(editor.var_TView_Materials, "name", QStringLiteral("QUARTZ"));
        const int skuColumn = fieldColumn(editor.var_TView_Slabs, "sku");
        const QStringList materials = shown(editor.var_TView_Materials, fieldColumn(editor.var_TView_Materials, "name"));
        const QStringList slabs = shown(editor.var_TView_Slabs, skuColumn);
        QCOMPARE(slabs.size(), 7);

        // var_Answer is Yes from init, so the delete is tried. The second box carries the
        // database's foreign key refusal, and both lists must be unchanged.
        editor.var_Button_Delete_Material->click();
        QStringList boxes = takeBoxes().split(QLatin1Char('\n'));
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.at(0), QStringLiteral("Slabs Stock: Do you want to delete the selected material?"));
        QVERIFY2(boxes.at(1).startsWith(QStringLiteral("Slabs Stock: ")) && boxes.at(1).contains(QStringLiteral("foreign key")),
                 qPrintable(boxes.at(1)));
        QCOMPARE(shown(editor.var_TView_Materials, fieldColumn(editor.var_TView_Materials, "name")), materials);
        QCOMPARE(shown(editor.var_TView_Slabs, skuColumn), slabs);

        // Arctic White is used by slabs, so its delete is refused the same way, and the colours
        // list is compared before and after.
        KR_Modal::when<Dialog_SlabStock_Colours>([this](Dialog_SlabStock_Colours* window) {
            window->var_Button_Refresh->click();
            const QStringList before = shown(window->var_TView, window->var_Proxy->var_Columns.value("name"));
            window->var_TView->selectRow(int(before.indexOf(QStringLiteral("Arctic White"))));
            window->var_Button_Delete->click();
            QCOMPARE(shown(window->var_TView, window->var_Proxy->var_Columns.value("name")), before);
            window->close();
        });
        editor.var_Button_Colours->click();
        boxes = takeBoxes().split(QLatin1Char('\n'));
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.at(0), QStringLiteral("Slab Stock - Colours: Do you want to delete the selected colour?"));
        QVERIFY2(boxes.at(1).startsWith(QStringLiteral("Slab Stock - Colours: ")) && boxes.at(1).contains(QStringLiteral("foreign key")),
                 qPrintable(boxes.at(1)));
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM colours WHERE name = 'Arctic White'")), QStringList({"1"}));
        QCOMPARE(shown(editor.var_TView_Slabs, skuColumn), slabs);

        // Answering No deletes nothing.
        var_Answer = QMessageBox::No;
        // With var_Answer set to No, the question is still shown once but the slab list is
        // unchanged.
        selectText(editor.var_TView_Slabs, "sku", QStringLiteral("QZGRY20"));
        editor.var_Button_Delete_Slab->click();
        QCOMPARE(takeBoxes(), QStringLiteral("Slabs Stock: Do you want to delete the selected slab?"));
        QCOMPARE(shown(editor.var_TView_Slabs, skuColumn), slabs);
    }

    // After Edit the slab shows under the material it now belongs to.
    void editMovesSlab()
    {
        Dialog_SlabsStock editor(nullptr);
        editor.show();
        selectText(editor.var_TView_Materials, "name", QStringLiteral("QUARTZ"));
        selectText(editor.var_TView_Slabs, "sku", QStringLiteral("QZGRY20"));
        // The form opens loaded with the selected slab. Only its material is changed before Save.
        KR_Modal::when<Dialog_SlabStock_Slab>([](Dialog_SlabStock_Slab* form) {
            QCOMPARE(form->var_LEdit_SKU->text(), QStringLiteral("QZGRY20"));
            QCOMPARE(form->var_CBox_Colour->currentText(), QStringLiteral("Concrete Grey"));
            form->var_CBox_Material->setCurrentIndex(form->var_CBox_Material->findText(QStringLiteral("CERAMIC")));
            form->var_Button_Save->click();
        });
        editor.var_Button_Edit_Slab->click();
        // After the Save, the editor selects the slab's new material and the moved slab under it.
        QCOMPARE(currentText(editor.var_TView_Materials, "name"), QStringLiteral("CERAMIC"));
        QCOMPARE(currentText(editor.var_TView_Slabs, "sku"), QStringLiteral("QZGRY20"));
        QCOMPARE(column(QStringLiteral("SELECT m.name FROM slabs s JOIN materials m ON m.id = s.material_id "
                                       "WHERE s.sku = 'QZGRY20'")),
                 QStringList({"CERAMIC"}));
        // The stock fields the form does not show are left as they were.
        QCOMPARE(column(QStringLiteral("SELECT CONCAT(stock_1, '|', stock) FROM slabs WHERE sku = 'QZWHT20'")),
                 QStringList({"12|16"}));
    }

    // Ended with Escape, the editor lets its connection go without leaving
    // queries or handles behind.
    void escapeReleases()
    {
        // Any warning containing "still in use", the text QSqlDatabase::removeDatabase gives when
        // queries still hold the connection, fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("still in use")));
        {
            // The inner scope destroys the editor before the check below, so that check sees what
            // its destruction left behind.
            Dialog_SlabsStock editor(nullptr);
            editor.show();
            QVERIFY(editor.var_Model_Slabs);
            QTest::keyClick(&editor, Qt::Key_Escape);
            QVERIFY(!editor.isVisible());
        }
        // Once the editor is gone, its own connection name is no longer registered.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("MySQL_TovikQuenlow_SlabStockManagement")));
    }

    // Opened while the database was away, the editor's Refresh after it is
    // back loads the materials and selects the first, with its slabs.
    void refreshAfterTheDatabaseReturns()
    {
        // The editor is built while the plant connection's port is set to 1, and the port is
        // restored right after, so only the construction fails. It shows a box and sets no model
        // on the materials view.
        QSqlDatabase plant = QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow"), false);
        const int port = plant.port();
        plant.setPort(1);
        Dialog_SlabsStock editor(nullptr);
        plant.setPort(port);
        editor.show();
        QVERIFY(!takeBoxes().isEmpty());
        QVERIFY(!editor.var_TView_Materials->model());

        // The editor's own connection still carries the port it was made with, so it is pointed
        // back at the server before Refresh.
        QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow_SlabStockManagement"), false).setPort(port);
        editor.var_Button_Refresh_Materials->click();
        const QStringList materials = shown(editor.var_TView_Materials, fieldColumn(editor.var_TView_Materials, "name"));
        QVERIFY(materials.contains(QStringLiteral("QUARTZ")));
        // After Refresh, the first material listed is the one selected.
        QCOMPARE(currentText(editor.var_TView_Materials, "name"), materials.first());
        QVERIFY(editor.isEnabled());
    }

    // The editor's own session ended by the database (a restart, a night's
    // idle time-out, a KILL), then the user goes on: choosing a material,
    // Refresh, the colours window, a slab saved through its form (ended
    // while the form was open, or right after it was written under another
    // material) and a header click that sorts either list work as before.
    // With the database away as well, each says so once with the
    // connection's error, no list is emptied on its account, the slabs
    // listed stay under the material selected, a refused sort leaves the
    // header's sort indicator as it was, and the colours window offers no
    // edit of the rows it could not read.
    void sessionEnded_data()
    {
        // Each place gets two rows: one where the session ends but the server answers again, and
        // one where reconnecting fails too.
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("reachable");
        for (const char* place :
             {"choose a material", "refresh", "colours", "save a slab", "move a slab", "save a material",
              "sort the materials", "sort the slabs"}) {
            QTest::newRow(place) << QString::fromLatin1(place) << true;
            QTest::newRow(qPrintable(QString::fromLatin1(place) + QLatin1String(", database away")))
                << QString::fromLatin1(place) << false;
        }
    }
    void sessionEnded()
    {
        QFETCH(QString, place);
        QFETCH(bool, reachable);
        // The editor must have loaded, and there must be at least two materials, so that a choice
        // can move the selection.
        Dialog_SlabsStock editor(nullptr);
        editor.show();
        QVERIFY(editor.var_Model_Slabs);
        const int nameColumn = fieldColumn(editor.var_TView_Materials, "name");
        const int skuColumn = fieldColumn(editor.var_TView_Slabs, "sku");
        const QStringList materials = shown(editor.var_TView_Materials, nameColumn);
        QVERIFY(materials.size() >= 2);
        // From the last material.
        editor.var_TView_Materials->selectRow(int(materials.size()) - 1);
        const QStringList slabs = shown(editor.var_TView_Slabs, skuColumn);
        QVERIFY(!slabs.isEmpty());

        QSqlDatabase connection = QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow_SlabStockManagement"), false);
        const int port = connection.port();
        // Ends the editor's server session. In the away rows it also sets port 1, so the editor's
        // reconnect attempt fails.
        const auto endSession = [&]() {
            QString error;
            QVERIFY2(KR_TestDb::endSession(connection, &error), qPrintable(error));
            if (!reachable)
                connection.setPort(1);
        };
        // The stored SKUs of a material, sorted, for comparing with the sorted slab list. The join
        // with colours keeps only slabs whose colour row exists.
        const auto stored = [this](const QString& pMaterial) {
            return column(QStringLiteral("SELECT s.sku FROM slabs s JOIN materials m ON m.id = s.material_id "
                                         "JOIN colours c ON c.id = s.colour_id WHERE m.name = '%1' ORDER BY s.sku")
                              .arg(pMaterial));
        };
        // Refresh goes to the first material; the choice to the first with slabs.
        int chosen = 0;
        // Only for "choose a material" does chosen move past materials without slabs. If the first
        // material has none and the second has some, chosen is 1. For every other place chosen
        // stays 0.
        while (place == QLatin1String("choose a material") && chosen + 1 < materials.size()
               && stored(materials.at(chosen)).isEmpty())
            ++chosen;
        // The choice must not be the last material, which is already selected, or choosing it
        // would change nothing.
        QVERIFY(chosen + 1 < materials.size());
        const QString sku = slabs.first();
        // The length read before the action lets the away rows prove that the failed Save wrote
        // nothing.
        const QString lengthOf = QStringLiteral("SELECT lenght FROM slabs WHERE sku = '%1'").arg(sku);
        const QStringList length = column(lengthOf);
        QStringList colours;
        QList<bool> offered;
        QTableView* sorted = nullptr;
        int sortColumn = -1;
        QPair<int, Qt::SortOrder> indicator;
        // The slab moved goes back to its material for the rows after this one.
        const QString moveBack = QStringLiteral("UPDATE slabs SET material_id = (SELECT id FROM materials "
                                                "WHERE name = '%1') WHERE sku = '%2'")
                                     .arg(materials.last(), sku);
        // So does the template of the material saved.
        const QString templateOf = QStringLiteral("SELECT sku_template FROM materials WHERE name = '%1'").arg(materials.last());
        const QString storedTemplate = column(templateOf).value(0);
        // The guard also runs when a QCOMPARE or QVERIFY returns early. That way the moved slab
        // and the changed template are put back before the next data row, which expects the
        // original data.
        const auto restore = qScopeGuard([&]() {
            if (place == QLatin1String("move a slab"))
                exec(moveBack);
            if (place == QLatin1String("save a material"))
                exec(QStringLiteral("UPDATE materials SET sku_template = '%1' WHERE name = '%2'")
                         .arg(storedTemplate, materials.last()));
        });
        if (place == QLatin1String("choose a material")) {
            endSession();
            editor.var_TView_Materials->selectRow(chosen);
        } else if (place == QLatin1String("refresh")) {
            endSession();
            editor.var_Button_Refresh_Materials->click();
        } else if (place == QLatin1String("colours")) {
            endSession();
            KR_Modal::when<Dialog_SlabStock_Colours>([&colours, &offered](Dialog_SlabStock_Colours* window) {
                colours = shown(window->var_TView, window->var_Proxy->var_Columns.value("name", -1));
                for (const QPushButton* button : {window->var_Button_New, window->var_Button_Edit, window->var_Button_Delete})
                    offered << button->isEnabled();
                window->close();
            });
            editor.var_Button_Colours->click();
        } else if (place.startsWith(QLatin1String("sort"))) {
            const bool materialsView = place == QLatin1String("sort the materials");
            sorted = materialsView ? editor.var_TView_Materials : editor.var_TView_Slabs;
            sortColumn = materialsView ? nameColumn : skuColumn;
            // The sort indicator is saved before the session ends, so the away row can check that
            // a refused sort left it unchanged.
            indicator = {sorted->horizontalHeader()->sortIndicatorSection(), sorted->horizontalHeader()->sortIndicatorOrder()};
            endSession();
            clickHeader(sorted, sortColumn);
        } else if (place == QLatin1String("move a slab")) {
            // Written under the first material; the session ends before
            // that material's slabs are read.
            selectText(editor.var_TView_Slabs, "sku", sku);
            // The first reset of the slab model after Save ends the session, and the handler
            // disconnects itself so later resets do not end it again. The disconnect after the
            // click covers a Save that never reset the model.
            QMetaObject::Connection written;
            KR_Modal::when<Dialog_SlabStock_Slab>([&](Dialog_SlabStock_Slab* form) {
                form->var_CBox_Material->setCurrentIndex(form->var_CBox_Material->findText(materials.first()));
                written = connect(editor.var_Model_Slabs, &QAbstractItemModel::modelReset, this, [&]() {
                    disconnect(written);
                    endSession();
                });
                form->var_Button_Save->click();
            });
            editor.var_Button_Edit_Slab->click();
            disconnect(written);
            // The move itself was written before the session ended.
            QCOMPARE(stored(materials.first()).contains(sku), true);
        } else if (place == QLatin1String("save a material")) {
            // The selected material written with a new template; the session
            // ends before the materials are read again.
            QMetaObject::Connection written;
            KR_Modal::when<Dialog_SlabStock_Material>([&](Dialog_SlabStock_Material* form) {
                form->var_LEdit_Template->setText(storedTemplate + QLatin1String("X"));
                // Same one-shot hook on the materials model: the template is written, then the
                // session ends before the materials are read again.
                written = connect(editor.var_Model_Materials, &QAbstractItemModel::modelReset, this, [&]() {
                    disconnect(written);
                    endSession();
                });
                form->var_Button_Save->click();
            });
            editor.var_Button_Edit_Material->click();
            disconnect(written);
            QCOMPARE(column(templateOf), QStringList({storedTemplate + QLatin1String("X")}));
        } else {
            selectText(editor.var_TView_Slabs, "sku", sku);
            KR_Modal::when<Dialog_SlabStock_Slab>([&](Dialog_SlabStock_Slab* form) {
                // Here the session ends while the form is open, before Save. The reachable and
                // away rows write different lengths: if an away Save wrote anyway, it could not
                // match a value the reachable row had already stored.
                endSession();
                form->var_LEdit_Lenght->setText(reachable ? QStringLiteral("3333") : QStringLiteral("3444"));
                form->var_Button_Save->click();
            });
            editor.var_Button_Edit_Slab->click();
        }
        // The port is put back before the checks, so whatever the editor retries after the failure
        // can reach the server.
        connection.setPort(port);

        if (!reachable) {
            // Exactly one box must appear. It must carry the failed reconnect's error, not the
            // lost session's "gone away" error.
            const QStringList boxes = takeBoxes().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes.first().contains(QStringLiteral("Stock")) && !boxes.first().contains(QStringLiteral("gone away"))
                         && boxes.first().contains(QStringLiteral("Unable to connect")),
                     qPrintable(boxes.first()));
            QCOMPARE(shown(editor.var_TView_Materials, nameColumn), materials);
            // In the move case, the write already reread the slab list for the material still
            // selected, and that reread no longer lists the moved slab.
            if (place == QLatin1String("move a slab")) {
                // Read again by the write, without the slab moved.
                QStringList listed = shown(editor.var_TView_Slabs, skuColumn);
                listed.sort();
                QCOMPARE(listed, stored(materials.last()));
                QVERIFY(!listed.contains(sku));
            } else {
                QCOMPARE(shown(editor.var_TView_Slabs, skuColumn), slabs);
            }
            // The slabs listed are still those of the material selected.
            QTRY_COMPARE_WITH_TIMEOUT(currentText(editor.var_TView_Materials, "name"), materials.last(), 30000);
            QCOMPARE(column(lengthOf), length);
            if (sorted) {
                const QHeaderView* header = sorted->horizontalHeader();
                QCOMPARE(qMakePair(header->sortIndicatorSection(), header->sortIndicatorOrder()), indicator);
            }
            // The colours window opened without rows it could read, so New, Edit and Delete must
            // all be disabled.
            if (place == QLatin1String("colours"))
                QCOMPARE(offered, QList<bool>({false, false, false}));
            return;
        }
        QCOMPARE(takeBoxes(), QString());
        if (sorted) {
            // The rows read again in the order the header now shows.
            const QHeaderView* header = sorted->horizontalHeader();
            QCOMPARE(header->sortIndicatorSection(), sortColumn);
            // The expected order comes from the tables: materials by name, or the last material's
            // SKUs. It is reversed when the header shows descending order, since the click may
            // sort either way.
            QStringList expected = sorted == editor.var_TView_Materials
                                       ? column(QStringLiteral("SELECT name FROM materials ORDER BY name"))
                                       : stored(materials.last());
            if (header->sortIndicatorOrder() == Qt::DescendingOrder)
                std::reverse(expected.begin(), expected.end());
            QCOMPARE(shown(sorted, sortColumn), expected);
            // Sorting the slabs must not reload the materials or move their selection.
            if (sorted == editor.var_TView_Slabs) {
                QCOMPARE(shown(editor.var_TView_Materials, nameColumn), materials);
                QCOMPARE(currentText(editor.var_TView_Materials, "name"), materials.last());
            }
            return;
        }
        QCOMPARE(shown(editor.var_TView_Materials, nameColumn), materials);
        if (place == QLatin1String("colours")) {
            QCOMPARE(offered, QList<bool>({true, true, true}));
            // The window must show every colour row once the session has been reopened.
            QCOMPARE(colours.size(), column(QStringLiteral("SELECT COUNT(*) FROM colours")).value(0).toInt());
            QVERIFY(colours.contains(QStringLiteral("Arctic White")));
        } else if (place == QLatin1String("save a slab")) {
            QCOMPARE(column(lengthOf), QStringList({"3333"}));
            QCOMPARE(currentText(editor.var_TView_Slabs, "sku"), sku);
        } else if (place == QLatin1String("move a slab")) {
            // A moved slab brings the selection to its new material, with that material's slabs
            // listed and the moved slab selected.
            QCOMPARE(currentText(editor.var_TView_Materials, "name"), materials.first());
            QStringList listed = shown(editor.var_TView_Slabs, skuColumn);
            listed.sort();
            QCOMPARE(listed, stored(materials.first()));
            QCOMPARE(currentText(editor.var_TView_Slabs, "sku"), sku);
        } else if (place == QLatin1String("save a material")) {
            QCOMPARE(currentText(editor.var_TView_Materials, "name"), materials.last());
            QStringList listed = shown(editor.var_TView_Slabs, skuColumn);
            listed.sort();
            QCOMPARE(listed, stored(materials.last()));
        } else {
            // For "choose a material" this is the chosen index; for Refresh chosen is 0, the first
            // material.
            QCOMPARE(currentText(editor.var_TView_Materials, "name"), materials.at(chosen));
            QStringList listed = shown(editor.var_TView_Slabs, skuColumn);
            listed.sort();
            QCOMPARE(listed, stored(materials.at(chosen)));
        }
    }

    // The colours window without the editor's model closes at once.
    void coloursWithoutModel()
    {
        // No model is given, so the window hides as soon as it is shown and leaves its view empty.
        Dialog_SlabStock_Colours window(nullptr, nullptr);
        window.show();
        QVERIFY(!window.isVisible());
        QVERIFY(!window.var_TView->model());
    }

    // Colours by priority read as an unsigned number (-1 last), equal
    // priorities by name code unit by code unit; other columns as Qt sorts.
    void colourOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("expected");
        // Priority order traced: c at 0; e with no value comes next, after c by name; then the
        // three at 1 by code unit, B before a before b; and Z last because -1 read unsigned is the
        // largest.
        QTest::newRow("priority") << 1 << QStringList({"c", "e", "B", "a", "b", "Z"});
        // Names alone sort by code unit, so every capital comes before every lower-case letter.
        QTest::newRow("name") << 0 << QStringList({"B", "Z", "a", "b", "c", "e"});
    }
    void colourOrder()
    {
        QFETCH(int, column);
        QFETCH(QStringList, expected);
        QStandardItemModel model(0, 2);
        const QList<QPair<QString, QVariant>> rows{
            {"b", 1}, {"a", 1}, {"Z", -1}, {"c", 0}, {"B", 1}, {"e", QVariant()}};
        for (const auto& row : rows) {
            // The priority is set as display data so the null QVariant stays null instead of
            // becoming 0 or an empty string.
            auto* priority = new QStandardItem;
            priority->setData(row.second, Qt::DisplayRole);
            model.appendRow({new QStandardItem(row.first), priority});
        }
        DialogProxy_SlabColours proxy(nullptr);
        // The proxy is told which source columns hold the name and the priority before sorting,
        // since it looks them up by these keys.
        proxy.var_Columns.insert(QStringLiteral("name"), 0);
        proxy.var_Columns.insert(QStringLiteral("sorting"), 1);
        proxy.setSourceModel(&model);
        proxy.sort(column);
        QStringList order;
        for (int row = 0; row < proxy.rowCount(); ++row)
            order << proxy.index(row, 0).data().toString();
        QCOMPARE(order, expected);
    }
};

// QTEST_MAIN creates the application object that the widgets need and runs the private slots in
// declaration order, which the shared schema relies on.
QTEST_MAIN(tst_Dialog_SlabsStock)
#include "tst_Dialog_SlabsStock.moc"

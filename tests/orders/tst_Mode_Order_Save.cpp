#include "../dxf/KR_DxfPartFixture.h"
#include "Dialog_Errors_Parts.h"
#include "KR_AnswerWait.h"
#include "KR_Item_Part_Errors.h"
#include "KR_OrderActions.h"
#include "KR_OrderFixtures.h"
#include "KR_OrderSaveFixtures.h"
#include "KR_Static.h"
#include "KR_TestDb.h"
#include "KR_TestFiles.h"
#include "Mode_Order.h"
#include "TQuenlow_NS.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace KR_DxfPartFixture;
using namespace KR_OrderSaveFixtures;

namespace
{
const QString kPrefix = QStringLiteral("TovikQuenlow/");
const QString kAdmin = QStringLiteral("tst_Mode_Order_Save_admin");

QStringList sent(const QSignalSpy& pSpy)
{
    QStringList list;
    for (const QList<QVariant>& signal : pSpy)
        list << QStringLiteral("%1:%2").arg(signal.at(0).toInt()).arg(QString::fromUtf8(signal.at(1).toByteArray()));
    return list;
}
} // namespace

// The order page's save: the order asked for again after the save is
// reopened from its answer without a release.
class tst_Mode_Order_Save : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    std::unique_ptr<QSettings> var_Settings;
    QList<Box> var_Boxes;
    QMessageBox::StandardButton var_Answer = QMessageBox::Ok;

    // A manifest day of its own: other tests read today's demo orders.
    const QDate var_Day = QDate(2031, 2, 5);
    QString iso() const { return var_Day.toString(QStringLiteral("yyyy-MM-dd")); }

    // Order T23PAGE opened on a new page: its folder with one drawing and the
    // order CSV; its database row with the MINIX colour (and a suspension
    // when pSuspended) and a part whose drawing is gone; the server's answer
    // pCode. Null when the fixture could not be made.
    std::unique_ptr<Mode_Order> openOrder(int pCode = 0, bool pSuspended = false)
    {
        const QString folder = var_Dir.filePath(
            QStringLiteral("orders/%1/T23PAGE").arg(var_Day.toString(QStringLiteral("dd-MM-yyyy"))));
        QSqlQuery admin(QSqlDatabase::database(kAdmin));
        const bool made
            = KR_TestFiles::makeTree(folder, {"T23PAGE.prj"})
              && KR_TestFiles::writeFile(folder + QStringLiteral("/T23PAGE.A.dxf"),
                                         func_Drawing({}, func_Rect(0, 0, 2000, 600, {"OUTLINE"})))
              && QDir().mkpath(folder + QStringLiteral("/Csv"))
              && KR_TestFiles::writeFile(
                  folder + QStringLiteral("/Csv/T23PAGE.csv"),
                  "Order ID;Plan ID;SKU;IFS Barcode ID;Qty;Lenght;Width;Thickness;Colour;Instalation Date;Run Number;"
                  "Corner A;Corner B;Corner C;Corner D;Worktop Type;Polished Left;Polished Top;Polished Right;Polished Bottom\r\n"
                  "T23PAGE;A;QZWHT20;IFS-A;1;2000;600;20;White;;;;;;;Worktop;0;0;0;0\r\n")
              && admin.exec(QStringLiteral("DELETE FROM orders WHERE `order` = 'T23PAGE'"))
              && admin.exec(QStringLiteral("CALL proc_Order_AddPart('%1','T23PAGE','OLD','Worktop','QZWHT20',100,100,20,"
                                           "0,0,0,0,'','','','','','','IFS-OLD','',NULL,NULL)").arg(iso()))
              && admin.exec(QStringLiteral("UPDATE orders SET minix_colours = 'White' WHERE `order` = 'T23PAGE'"))
              && (!pSuspended
                  || admin.exec(QStringLiteral("CALL proc_Order_Suspend('%1','T23PAGE','SUSPENDED','Ben Baker','template')")
                                    .arg(iso())));
        if (!made)
            return nullptr;
        auto page = std::make_unique<Mode_Order>(nullptr);
        page->var_OrderData.var_Timer.setInterval(20);
        QByteArray answer = QStringLiteral("%1|T23PAGE|%2|tester").arg(iso()).arg(pCode).toUtf8();
        if (!page->func_ReservationAnswer(answer))
            return nullptr;
        return page;
    }

    // Saves the open order (through pStart, else the save action); pReview
    // runs while the part errors dialog is up, which is then closed. False
    // when the dialog never came.
    bool saveReviewing(Mode_Order* pPage, const std::function<void()>& pReview,
                       const std::function<void()>& pStart = {})
    {
        return whileDialog(pPage, "Dialog_Errors_Parts", pReview, pStart ? pStart : [pPage]() {
            pPage->func_GetAction(QStringLiteral("save"))->trigger();
        });
    }

    // Runs pStart, and pDuring while the modal dialog of class pDialog it
    // opens is up; the dialog is then closed. False when it never came.
    bool whileDialog(Mode_Order* pPage, const char* pDialog, const std::function<void()>& pDuring,
                     const std::function<void()>& pStart)
    {
        auto* timer = new QTimer(pPage);
        timer->setInterval(5);
        bool reviewed = false;
        connect(timer, &QTimer::timeout, this, [&reviewed, &pDuring, timer, pDialog]() {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog && dialog->inherits(pDialog)) {
                timer->stop();
                reviewed = true;
                pDuring();
                dialog->close();
            }
        });
        timer->start();
        pStart();
        timer->deleteLater();
        return reviewed;
    }

    static QByteArray answer(const QString& pIso, const char* pOrder)
    {
        return QStringLiteral("%1|%2|1|tester").arg(pIso, QLatin1String(pOrder)).toUtf8();
    }

    // Another office saves part A of T23PAGE with that IFS code and AB edge.
    bool saveElsewhere(const QString& pIfs, bool pAb = false) const
    {
        QSqlQuery admin(QSqlDatabase::database(kAdmin));
        admin.prepare(QStringLiteral("CALL proc_Order_AddPart(:date,'T23PAGE','A','Worktop','QZWHT20',2000,600,20,"
                                     ":ab,0,0,0,'','','','','','',:ifs,'',NULL,NULL)"));
        admin.bindValue(QStringLiteral(":date"), var_Day);
        admin.bindValue(QStringLiteral(":ab"), pAb);
        admin.bindValue(QStringLiteral(":ifs"), pIfs);
        return admin.exec();
    }

    // Part A of T23PAGE as stored: "ifs|ab_polished|error ids".
    QString storedA() const
    {
        return rows(kAdmin, QStringLiteral("SELECT p.ifs, p.ab_polished, (SELECT COUNT(*) FROM part_errors e WHERE "
                                           "e.part_id = p.id) FROM order_parts p JOIN orders o ON o.id = p.order_id "
                                           "WHERE o.`order` = 'T23PAGE' AND p.part = 'A' AND p.removed = 0"))
            .join(QLatin1Char(' '));
    }

    static QString shownIfs(const Mode_Order& pPage)
    {
        return pPage.var_Model.index(0, Order::KR_Model_Order::COL_IFS).data(Order::ROLE_VALUE).toString();
    }

    static Order::KR_Item_Part_Errors* errorsOfA(const Mode_Order& pPage)
    {
        return pPage.var_Model.func_GetErrorsItem(0, Order::KR_Model_Order::COL_ERRORS);
    }

    // Closes the modal dialog that is up with its Set button.
    static void clickSet()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        auto* set = dialog->findChild<QPushButton*>(QStringLiteral("var_Button_Set"));
        QVERIFY(set);
        set->click();
    }

    static QString readAgainText(bool pEdits)
    {
        return QStringLiteral("The order T23PAGE was saved by someone else while the connection was lost, so it has "
                              "been read again.")
               + (pEdits ? QStringLiteral("\nThe changes not saved on this page were not kept.") : QString());
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        KR_Static::var_AppType = KR_Static_NS::AppType(2);
        recordBoxes(&var_Boxes, &var_Answer);
        var_Settings = std::make_unique<QSettings>(var_Dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/Orders"), var_Dir.filePath(QStringLiteral("orders")));
        var_Settings->setValue(QStringLiteral("MINIX/Folder/Orders"), var_Dir.filePath(QStringLiteral("minix")));
        QVERIFY(QDir().mkpath(var_Dir.filePath(QStringLiteral("minix"))));
        var_Settings->setValue(QStringLiteral("APPLICATIONS/pdf"), QStringLiteral("true"));
        const QList<QPair<QString, QVariant>> settings {
            {"ORDER/PROJECT_FILE/Extentions", "prj"}, {"DXF/FileNameFilter", ".*.dxf"},
            {"ORDER/CSV/Separator", ";"},            {"ORDER/CSV/ReadRowCount", -1},
            {"ORDER/CSV/Import_FirstRowTitles", true}, {"ORDER/CSV/Export_FirstRowTitles", true},
            {"ORDER/MINIX/Save_Order", true},          {"ORDER/MINIX/Save_CSV", true}};
        for (const auto& setting : settings)
            KR_Static::var_SqlSettings.insert(kPrefix + setting.first, setting.second);
        func_SetLayerLists();
        KR_OrderFixtures::fillRoutes();
        KR_OrderFixtures::registerPartTypes();
        KR_OrderFixtures::registerErrors(TQuenlow_NS::MODEL_PARTS_ERRORS, {1, 2, 3});
        registerStock({{QStringLiteral("QZWHT20"), QStringLiteral("White"), 20, QStringLiteral("W1")}});
        TQuenlow_NS::var_PrecisionOrder = 0.1;
        KR_TestDb::open(kAdmin);
        QVERIFY(KR_TestDb::openAsOffice(QStringLiteral("MySQL_TovikQuenlow")).isOpen());
        TQuenlow_NS::var_DatabaseName = KR_TestDb::schema();
    }

    void cleanupTestCase()
    {
        if (QSqlDatabase::contains(kAdmin)) {
            QSqlQuery query(QSqlDatabase::database(kAdmin));
            query.exec(QStringLiteral("DELETE FROM orders WHERE `order` = 'T23PAGE'"));
        }
        KR_MessageBox::func_SetHandler({});
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
        KR_OrderFixtures::clearRegistry();
    }

    void saveReopensWithoutRelease()
    {
        auto page = openOrder();
        QVERIFY(page);
        QSignalSpy spy(page.get(), &KR_ModeBase::signal_SendSocketData);
        QAction* save = page->func_GetAction(QStringLiteral("save"));
        QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), 10000);
        spy.clear();

        // The part errors are reviewed during the save.
        QVERIFY(saveReviewing(page.get(), [] {}));
        QCOMPARE(sent(spy), QStringList({"1006:", QStringLiteral("1004:%1|T23PAGE|1").arg(iso())}));
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().text, QStringLiteral("The Order has been saved successfully"));
        QVERIFY(!page->isEnabled());
        QVERIFY(page->var_AnswerWait->func_IsWaiting());
        QCOMPARE(rows(kAdmin, QStringLiteral("SELECT p.part, p.ifs, p.removed FROM order_parts p JOIN orders o ON "
                                             "o.id = p.order_id WHERE o.`order` = 'T23PAGE' ORDER BY p.part")),
                 QStringList({"A|IFS-A|0", "OLD|IFS-OLD|1"}));
        QCOMPARE(KR_TestFiles::listTree(var_Dir.filePath(QStringLiteral("minix/T23PAGE"))), QStringList({"T23PAGE_A.csv"}));

        // The answer for the same order reopens it: no release, the page enabled.
        spy.clear();
        QByteArray answer = QStringLiteral("%1|T23PAGE|1|tester").arg(iso()).toUtf8();
        QVERIFY(page->func_ReservationAnswer(answer));
        QCOMPARE(sent(spy), QStringList());
        QVERIFY(page->isEnabled());
        QVERIFY(!page->var_AnswerWait->func_IsWaiting());
        QCOMPARE(page->var_Model.rowCount(), 1);
        QCOMPARE(page->var_OrderData.var_OrderName, QStringLiteral("T23PAGE"));
    }

    // Another order asked for with the type of a part changed, and Save
    // answered: the order is saved first, then both are asked for.
    void savedBeforeAnotherOrder()
    {
        auto page = openOrder();
        QVERIFY(page);
        const QString other = var_Dir.filePath(
            QStringLiteral("orders/%1/T23OTHER").arg(var_Day.toString(QStringLiteral("dd-MM-yyyy"))));
        QVERIFY(KR_TestFiles::makeTree(other, {"T23OTHER.prj"}));
        QTRY_VERIFY_WITH_TIMEOUT(page->func_GetAction(QStringLiteral("save"))->isEnabled(), 30000);
        QVERIFY(page->var_Model.setData(page->var_Model.index(0, Order::KR_Model_Order::COL_TYPE),
                                        QStringLiteral("Plinth"), Order::ROLE_NEW));
        QSignalSpy spy(page.get(), &KR_ModeBase::signal_SendSocketData);
        var_Boxes.clear();
        var_Answer = QMessageBox::Save;
        QVERIFY(saveReviewing(page.get(), [] {}, [&] { page->slot_OrderSelected_InSide(other); }));
        var_Answer = QMessageBox::Ok;
        QCOMPARE(var_Boxes.size(), 2);
        QCOMPARE(var_Boxes.first().text, QStringLiteral("The order T23PAGE has changes that are not saved.\n"
                                                        "Do you want to save them?"));
        QCOMPARE(var_Boxes.last().text, QStringLiteral("The Order has been saved successfully"));
        QCOMPARE(sent(spy), QStringList({"1006:", QStringLiteral("1004:%1|T23PAGE|1").arg(iso()),
                                         QStringLiteral("1004:%1|T23OTHER|1").arg(iso())}));
        QCOMPARE(rows(kAdmin, QStringLiteral("SELECT p.part, p.type FROM order_parts p JOIN orders o ON "
                                             "o.id = p.order_id WHERE o.`order` = 'T23PAGE' AND p.removed = 0")),
                 QStringList({"A|Plinth"}));
    }

    // An answer that comes while the save's dialog holds the rows (the
    // renewal after a reconnection) waits for the save's end: the rows stay,
    // the save writes them, and the answer is applied afterwards.
    void answerWaitsForTheSave()
    {
        auto page = openOrder();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->func_GetAction(QStringLiteral("save"))->isEnabled(), 10000);
        var_Boxes.clear();
        QSignalSpy removed(&page->var_Model, &QAbstractItemModel::rowsRemoved);
        int removedMeanwhile = -1;
        QVERIFY(saveReviewing(page.get(), [&] {
            const int before = removed.count();
            QByteArray renewal = QStringLiteral("%1|T23PAGE|1|tester").arg(iso()).toUtf8();
            QVERIFY(page->func_ReservationAnswer(renewal));
            removedMeanwhile = removed.count() - before;
        }));
        QCOMPARE(removedMeanwhile, 0);
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().text, QStringLiteral("The Order has been saved successfully"));
        QCOMPARE(rows(kAdmin, QStringLiteral("SELECT p.part, p.removed FROM order_parts p JOIN orders o ON "
                                             "o.id = p.order_id WHERE o.`order` = 'T23PAGE' ORDER BY p.part")),
                 QStringList({"A|0", "OLD|1"}));
        // Then the answer reopens the order.
        QTRY_VERIFY_WITH_TIMEOUT(removed.count() > 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(page->isEnabled(), 10000);
        QCOMPARE(page->var_Model.rowCount(), 1);
        QCOMPARE(page->var_OrderData.var_OrderName, QStringLiteral("T23PAGE"));
    }

    // The dialogs that work on the rows hold an answer as the save does: the
    // rows stay while the dialog is up, and the answer reopens the order after.
    void answerWaitsForTheDialog_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("order errors") << "Dialog_Errors_Order";
        QTest::newRow("part errors") << "Dialog_Errors_Parts";
        QTest::newRow("suspend") << "Dialog_Suspend";
    }
    void answerWaitsForTheDialog()
    {
        QFETCH(QString, dialog);
        auto page = openOrder();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->func_GetAction(QStringLiteral("save"))->isEnabled(), 10000);
        QSignalSpy removed(&page->var_Model, &QAbstractItemModel::rowsRemoved);
        int removedMeanwhile = -1;
        const QByteArray name = dialog.toLatin1();
        QVERIFY(whileDialog(
            page.get(), name.constData(),
            [&] {
                const int before = removed.count();
                QByteArray again = answer(iso(), "T23PAGE");
                QVERIFY(page->func_ReservationAnswer(again));
                removedMeanwhile = removed.count() - before;
            },
            [&] {
                if (dialog == QLatin1String("Dialog_Errors_Order"))
                    page->slot_TriggeredAction_ErrorsOrder();
                else if (dialog == QLatin1String("Dialog_Errors_Parts"))
                    page->slot_TriggeredAction_ErrorsParts();
                else
                    page->on_var_Button_Suspend_clicked();
            }));
        QCOMPARE(removedMeanwhile, 0);
        QTRY_VERIFY_WITH_TIMEOUT(removed.count() > 0, 10000);
        QCOMPARE(page->var_Model.rowCount(), 1);
        QCOMPARE(page->var_OrderData.var_OrderName, QStringLiteral("T23PAGE"));
    }

    // Held answers are applied in the order they came; one that comes while
    // the box of a held answer is open waits behind those held before it.
    void answerWaitsItsTurn()
    {
        auto page = openOrder();
        QVERIFY(page);
        const QString day = var_Dir.filePath(QStringLiteral("orders/%1").arg(var_Day.toString(QStringLiteral("dd-MM-yyyy"))));
        QVERIFY(KR_TestFiles::makeTree(day + QStringLiteral("/T23OTHER"), {"T23OTHER.prj"}));
        QVERIFY(KR_TestFiles::makeTree(day + QStringLiteral("/T23THIRD"), {"T23THIRD.prj"}));
        QTRY_VERIFY_WITH_TIMEOUT(page->func_GetAction(QStringLiteral("save"))->isEnabled(), 10000);
        QSignalSpy spy(page.get(), &KR_ModeBase::signal_SendSocketData);
        QStringList boxes;
        bool thirdTaken = false;
        KR_MessageBox::func_SetHandler([&](KR_MessageBox::Kind, const QString&, const QString& pText,
                                           QMessageBox::StandardButtons) {
            boxes << pText;
            if (pText.startsWith(QStringLiteral("Can't find order"))) {
                QByteArray third = answer(iso(), "T23THIRD");
                thirdTaken = page->func_ReservationAnswer(third);
            }
            return QMessageBox::Ok;
        });
        const auto restore = qScopeGuard([this] { recordBoxes(&var_Boxes, &var_Answer); });
        QVERIFY(whileDialog(
            page.get(), "Dialog_Errors_Parts",
            [&] {
                QByteArray missing = answer(iso(), "T23NONE");
                QByteArray other = answer(iso(), "T23OTHER");
                page->func_ReservationAnswer(missing);
                page->func_ReservationAnswer(other);
            },
            [&] { page->slot_TriggeredAction_ErrorsParts(); }));
        QTRY_COMPARE_WITH_TIMEOUT(sent(spy).size(), 3, 10000);
        QVERIFY(thirdTaken);
        QCOMPARE(boxes.size(), 1);
        // The missing order released, then T23OTHER opened (releasing
        // T23PAGE), then T23THIRD (releasing T23OTHER).
        QCOMPARE(sent(spy), QStringList({QStringLiteral("1004:%1|T23NONE|0").arg(iso()),
                                         QStringLiteral("1004:%1|T23PAGE|0").arg(iso()),
                                         QStringLiteral("1004:%1|T23OTHER|0").arg(iso())}));
        QTRY_COMPARE_WITH_TIMEOUT(page->var_OrderData.var_OrderName, QStringLiteral("T23THIRD"), 10000);
    }

    // The renewal of the reservation after a lost connection keeps the
    // page's rows and unsaved edit only while the order is stored as the
    // page read it (or as the page itself saved it); an order someone else
    // saved meanwhile is read again and the user is told. An answer that
    // comes while a dialog holds the rows is checked when it is applied.
    void renewalComparesStoredOrder_data()
    {
        QTest::addColumn<bool>("otherSave");
        QTest::addColumn<bool>("ownSave");
        QTest::addColumn<bool>("underDialog");
        QTest::newRow("nobody saved") << false << false << false;
        QTest::newRow("the page saved it itself") << false << true << false;
        QTest::newRow("saved by someone else") << true << false << false;
        QTest::newRow("saved by someone else, answer under a dialog") << true << false << true;
    }
    void renewalComparesStoredOrder()
    {
        QFETCH(bool, otherSave);
        QFETCH(bool, ownSave);
        QFETCH(bool, underDialog);
        auto page = openOrder();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->func_GetAction(QStringLiteral("save"))->isEnabled(), 10000);
        const auto ifs = [&page]() {
            return page->var_Model.index(0, Order::KR_Model_Order::COL_IFS).data(Order::ROLE_VALUE).toString();
        };
        if (ownSave) {
            // Saved before the connection was lost; the reopening answer never came.
            QVERIFY(saveReviewing(page.get(), [] {}));
            page->var_AnswerWait->func_Stop();
            page->func_SetEnabled(true);
        }
        QVERIFY(page->var_Model.setData(page->var_Model.index(0, Order::KR_Model_Order::COL_IFS),
                                        QStringLiteral("IFS-MINE"), Order::ROLE_NEW));
        QVERIFY(page->func_HasUnsavedChanges());
        var_Boxes.clear();
        QSignalSpy spy(page.get(), &KR_ModeBase::signal_SendSocketData);
        QSignalSpy removed(&page->var_Model, &QAbstractItemModel::rowsRemoved);

        page->func_ReconnectingServer();
        QCOMPARE(sent(spy), QStringList{QStringLiteral("1004:%1|T23PAGE|1").arg(iso())});
        // Meanwhile another office saved the order.
        const auto saveElsewhere = [this]() {
            QSqlQuery admin(QSqlDatabase::database(kAdmin));
            return admin.exec(QStringLiteral("CALL proc_Order_AddPart('%1','T23PAGE','A','Worktop','QZWHT20',2000,600,20,"
                                             "0,0,0,0,'','','','','','','IFS-OTHER','',NULL,NULL)").arg(iso()));
        };
        QByteArray renewal = answer(iso(), "T23PAGE");
        if (underDialog) {
            int removedMeanwhile = -1;
            QVERIFY(whileDialog(
                page.get(), "Dialog_Errors_Parts",
                [&] {
                    QVERIFY(saveElsewhere());
                    QVERIFY(page->func_ReservationAnswer(renewal));
                    removedMeanwhile = removed.count();
                },
                [&] { page->slot_TriggeredAction_ErrorsParts(); }));
            QCOMPARE(removedMeanwhile, 0);
            QTRY_VERIFY_WITH_TIMEOUT(!var_Boxes.isEmpty(), 10000);
        } else {
            if (otherSave)
                QVERIFY(saveElsewhere());
            QVERIFY(page->func_ReservationAnswer(renewal));
        }
        // Never a release: the order stays the user's.
        QCOMPARE(sent(spy).size(), 1);
        QCOMPARE(page->var_OpenMode, Mode_Order::OPEN_MODE_RESERVED);
        if (!otherSave) {
            QCOMPARE(removed.count(), 0);
            QCOMPARE(ifs(), QStringLiteral("IFS-MINE"));
            QVERIFY(page->func_HasUnsavedChanges());
            QCOMPARE(var_Boxes.size(), 0);
            return;
        }
        QVERIFY(removed.count() > 0);
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Order"));
        QCOMPARE(var_Boxes.first().text,
                 QStringLiteral("The order T23PAGE was saved by someone else while the connection was lost, so it has "
                                "been read again.\nThe changes not saved on this page were not kept."));
        QCOMPARE(ifs(), QStringLiteral("IFS-OTHER"));
        QVERIFY(!page->func_HasUnsavedChanges());
        QTRY_VERIFY_WITH_TIMEOUT(page->isEnabled(), 10000);
    }

    // The connection came back and the renewal's answer has not come yet:
    // a save then (Save pressed, or the part errors' SET confirmed after the
    // reconnection) writes only over the order as the page read it. When
    // another office saved it meanwhile, nothing is written, the page reads
    // the order again and says why; the renewal's answer then keeps it.
    void saveComparesStoredOrder_data()
    {
        QTest::addColumn<bool>("otherSave");
        QTest::addColumn<bool>("underDialog");
        QTest::newRow("nobody saved: Save before the answer") << false << false;
        QTest::newRow("nobody saved: SET after the reconnection") << false << true;
        QTest::newRow("saved elsewhere: Save before the answer") << true << false;
        QTest::newRow("saved elsewhere: SET after the reconnection") << true << true;
    }
    void saveComparesStoredOrder()
    {
        QFETCH(bool, otherSave);
        QFETCH(bool, underDialog);
        auto page = openOrder();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->func_GetAction(QStringLiteral("save"))->isEnabled(), 10000);
        QVERIFY(page->var_Model.setData(page->var_Model.index(0, Order::KR_Model_Order::COL_IFS),
                                        QStringLiteral("IFS-MINE"), Order::ROLE_NEW));
        var_Boxes.clear();
        QSignalSpy spy(page.get(), &KR_ModeBase::signal_SendSocketData);
        const auto backAgain = [&]() {
            page->func_ReconnectingServer();
            if (otherSave)
                QVERIFY(saveElsewhere(QStringLiteral("IFS-OTHER")));
        };
        if (!underDialog)
            backAgain();
        QVERIFY(saveReviewing(page.get(), [&] {
            if (underDialog)
                backAgain();
            clickSet();
        }));
        const QString renewal = QStringLiteral("1004:%1|T23PAGE|1").arg(iso());
        if (!otherSave) {
            QCOMPARE(storedA(), QStringLiteral("IFS-MINE|0|0"));
            QCOMPARE(var_Boxes.size(), 1);
            QCOMPARE(var_Boxes.first().text, QStringLiteral("The Order has been saved successfully"));
            QCOMPARE(sent(spy), QStringList({renewal, QStringLiteral("1006:"), renewal}));
            return;
        }
        // Nothing of the other save is lost, and the page says why.
        QCOMPARE(storedA(), QStringLiteral("IFS-OTHER|0|0"));
        QTRY_COMPARE_WITH_TIMEOUT(var_Boxes.size(), 1, 10000);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Order"));
        QCOMPARE(var_Boxes.first().text, readAgainText(true));
        QCOMPARE(shownIfs(*page), QStringLiteral("IFS-OTHER"));
        QVERIFY(!page->func_HasUnsavedChanges());
        QCOMPARE(page->var_OpenMode, Mode_Order::OPEN_MODE_RESERVED);
        QCOMPARE(sent(spy), QStringList{renewal});

        // The renewal's answer finds the order as the page read it.
        QSignalSpy removed(&page->var_Model, &QAbstractItemModel::rowsRemoved);
        QByteArray renewed = answer(iso(), "T23PAGE");
        QVERIFY(page->func_ReservationAnswer(renewed));
        QCOMPARE(removed.count(), 0);
        QCOMPARE(var_Boxes.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(page->isEnabled(), 10000);
    }

    // Reset DXF, or a confirmed suspension (which reloads the order), between
    // the reconnection and the renewal's answer: the reload keeps the page's
    // edits and part error flags only while the order is stored as the page
    // read it; otherwise the order is read afresh and the user told, and the
    // next save does not write the old edits back.
    void reloadComparesStoredOrder_data()
    {
        QTest::addColumn<bool>("suspend");
        QTest::addColumn<bool>("otherSave");
        QTest::newRow("Reset DXF, nobody saved") << false << false;
        QTest::newRow("Reset DXF, saved elsewhere") << false << true;
        QTest::newRow("suspension, nobody saved") << true << false;
        QTest::newRow("suspension, saved elsewhere") << true << true;
    }
    void reloadComparesStoredOrder()
    {
        QFETCH(bool, suspend);
        QFETCH(bool, otherSave);
        auto page = openOrder();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->func_GetAction(QStringLiteral("save"))->isEnabled(), 10000);
        QVERIFY(page->var_Model.setData(page->var_Model.index(0, Order::KR_Model_Order::COL_IFS),
                                        QStringLiteral("IFS-MINE"), Order::ROLE_NEW));
        QVERIFY(errorsOfA(*page));
        errorsOfA(*page)->func_SetError(1, 2, true);
        var_Boxes.clear();

        page->func_ReconnectingServer();
        if (otherSave)
            QVERIFY(saveElsewhere(QStringLiteral("IFS-OTHER")));
        if (suspend)
            QVERIFY(whileDialog(page.get(), "Dialog_Suspend", [] { clickSet(); },
                                [&] { page->on_var_Button_Suspend_clicked(); }));
        else
            page->slot_TriggeredAction_ResetDXF();

        if (!otherSave) {
            QCOMPARE(var_Boxes.size(), 0);
            QCOMPARE(shownIfs(*page), QStringLiteral("IFS-MINE"));
            QCOMPARE(errorsOfA(*page)->func_GetErrorIds(1, true), QStringList{QStringLiteral("2")});
            return;
        }
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().text, readAgainText(true));
        QCOMPARE(shownIfs(*page), QStringLiteral("IFS-OTHER"));
        QVERIFY(errorsOfA(*page));
        QCOMPARE(errorsOfA(*page)->func_GetErrorIds(1, true), QStringList());
        QVERIFY(!page->func_HasUnsavedChanges());

        // The renewal keeps the order as read; the next save writes it so.
        QByteArray renewed = answer(iso(), "T23PAGE");
        QVERIFY(page->func_ReservationAnswer(renewed));
        QCOMPARE(var_Boxes.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(page->func_GetAction(QStringLiteral("save"))->isEnabled(), 10000);
        QVERIFY(saveReviewing(page.get(), [] { clickSet(); }));
        QCOMPARE(storedA(), QStringLiteral("IFS-OTHER|0|0"));
        QCOMPARE(var_Boxes.last().text, QStringLiteral("The Order has been saved successfully"));
    }

    // Someone else saved the order while this page had it open, with no
    // connection lost: on a page that sees it in use, Reset DXF and lifting
    // the suspension read it afresh, and a save on a page that could not
    // reserve it is refused and reads it afresh. One box says what happened,
    // and only a page with edits hears that they were not kept.
    void readAgainSaysWhy_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("told");
        const QString saved = QStringLiteral("The order T23PAGE was saved by someone else, so it has been read again.");
        QTest::newRow("in use: Reset DXF") << 2 << "reset" << saved;
        QTest::newRow("in use: Unsuspend") << 2 << "unsuspend" << saved;
        QTest::newRow("not reserved: Save refused")
            << 3 << "save" << saved + QStringLiteral("\nThe changes not saved on this page were not kept.");
    }
    void readAgainSaysWhy()
    {
        QFETCH(int, code);
        QFETCH(QString, action);
        QFETCH(QString, told);
        auto page = openOrder(code, action == QLatin1String("unsuspend"));
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->func_GetAction(QStringLiteral("Reset_DXF"))->isEnabled(), 10000);
        QCOMPARE(shownIfs(*page), QStringLiteral("IFS-A"));
        if (action == QLatin1String("save"))
            QVERIFY(page->var_Model.setData(page->var_Model.index(0, Order::KR_Model_Order::COL_IFS),
                                            QStringLiteral("IFS-MINE"), Order::ROLE_NEW));
        var_Boxes.clear();
        QVERIFY(saveElsewhere(QStringLiteral("IFS-OTHER")));

        if (action == QLatin1String("reset"))
            page->func_GetAction(QStringLiteral("Reset_DXF"))->trigger();
        else if (action == QLatin1String("unsuspend"))
            page->on_var_Button_Suspend_clicked();
        else
            QVERIFY(saveReviewing(page.get(), [] { clickSet(); }));
        QTRY_COMPARE_WITH_TIMEOUT(var_Boxes.size(), 1, 10000);
        QCOMPARE(var_Boxes.first().title, QStringLiteral("Order"));
        QCOMPARE(var_Boxes.first().text, told);
        QCOMPARE(shownIfs(*page), QStringLiteral("IFS-OTHER"));
        QCOMPARE(storedA(), QStringLiteral("IFS-OTHER|0|0"));
        QTRY_VERIFY_WITH_TIMEOUT(page->isEnabled(), 10000);
        QCOMPARE(var_Boxes.size(), 1);
    }

    // The planner saved the order, nested its parts (the nesting save writes
    // the parts' edge details) and lost the connection: the renewal keeps the
    // page's edit without a word. A change of what an order save writes, as
    // near the edge details as it gets (a polished edge), still reads the
    // order again.
    void nestingSaveIsNotAnotherSave_data()
    {
        QTest::addColumn<bool>("otherSave");
        QTest::newRow("own nesting save") << false;
        QTest::newRow("own nesting save, an edge polished elsewhere") << true;
    }
    void nestingSaveIsNotAnotherSave()
    {
        QFETCH(bool, otherSave);
        auto page = openOrder();
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->func_GetAction(QStringLiteral("save"))->isEnabled(), 10000);
        QVERIFY(saveReviewing(page.get(), [] { clickSet(); }));
        QByteArray reopen = answer(iso(), "T23PAGE");
        QVERIFY(page->func_ReservationAnswer(reopen));
        QTRY_VERIFY_WITH_TIMEOUT(page->func_GetAction(QStringLiteral("save"))->isEnabled(), 10000);
        QCOMPARE(storedA(), QStringLiteral("IFS-A|0|0"));

        QSqlQuery admin(QSqlDatabase::database(kAdmin));
        admin.prepare(QStringLiteral("CALL proc_Nesting_AddPartDetails(:date,'T23PAGE','A','Polish 600','Raw 2000',"
                                     "'Raw 600','Polish 2000')"));
        admin.bindValue(QStringLiteral(":date"), var_Day);
        QVERIFY2(admin.exec(), qPrintable(admin.lastError().text()));
        QVERIFY(page->var_Model.setData(page->var_Model.index(0, Order::KR_Model_Order::COL_IFS),
                                        QStringLiteral("IFS-MINE"), Order::ROLE_NEW));
        var_Boxes.clear();

        page->func_ReconnectingServer();
        if (otherSave)
            QVERIFY(saveElsewhere(QStringLiteral("IFS-A"), true));
        QByteArray renewed = answer(iso(), "T23PAGE");
        QVERIFY(page->func_ReservationAnswer(renewed));
        if (!otherSave) {
            QCOMPARE(var_Boxes.size(), 0);
            QCOMPARE(shownIfs(*page), QStringLiteral("IFS-MINE"));
            QVERIFY(page->func_HasUnsavedChanges());
            return;
        }
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.first().text, readAgainText(true));
        QCOMPARE(shownIfs(*page), QStringLiteral("IFS-A"));
        QVERIFY(page->var_Model.index(0, Order::KR_Model_Order::COL_AB).data(Order::ROLE_SQL).toBool());
    }
};

QTEST_MAIN(tst_Mode_Order_Save)
#include "tst_Mode_Order_Save.moc"

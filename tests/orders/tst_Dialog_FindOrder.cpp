/*
 * Tests the order-finding dialog against a temporary directory tree with an "orders" root and a
 * "backup" root. The dialog gets both root paths from a QSettings object that is registered in
 * KR_Static::var_Settings under "TovikQuenlow". initTestCase builds the tree and the settings
 * once, and init rewrites both roots before each run. Each search goes through find, which types a
 * name, clicks Find and waits for the order page; the tests then read the dialog's four-column
 * model. Dialogs on the stack switch WA_DeleteOnClose off, while heap dialogs are expected to
 * delete themselves when closed.
 */
#include "Dialog_FindOrder.h"
#include "KR_Static.h"
#include "KR_TestFiles.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The find dialog on a temporary tree with a current-orders and a backup root.
class tst_Dialog_FindOrder : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    // Owned here, but KR_Static keeps only the raw pointer, so the registration is removed in
    // cleanupTestCase before this object goes away with the fixture.
    std::unique_ptr<QSettings> var_Settings;

    // Both roots lie inside the temporary directory and are the values init writes to the
    // settings.
    QString orders() const { return var_Dir.filePath(QStringLiteral("orders")); }
    QString backup() const { return var_Dir.filePath(QStringLiteral("backup")); }

    // Finds a widget by the object name set in the dialog's form, so these names must match the
    // dialog's widget names.
    template <typename T>
    static T* child(QObject* pDialog, const char* pName)
    {
        return pDialog->findChild<T*>(QLatin1String(pName));
    }

    // Rows as "location|manifest|order|path" with the roots shortened.
    QStringList rows(const Dialog_FindOrder& pDialog) const
    {
        QStringList result;
        for (int row = 0; row < pDialog.var_Model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 4; ++column)
                cells.append(pDialog.var_Model->index(row, column).data().toString());
            // Replacing the temporary path with "~" makes the expected rows independent of where
            // the directory was created: for example "/tmp/x/orders/25-05-2024/B1" becomes
            // "~/orders/25-05-2024/B1".
            result.append(cells.join(QLatin1Char('|')).replace(var_Dir.path(), QStringLiteral("~")));
        }
        return result;
    }

    // Types the order, presses Find and waits for the search page again.
    static void find(Dialog_FindOrder& pDialog, const QString& pOrder)
    {
        auto* pages = child<QStackedWidget>(&pDialog, "var_StackedWidget");
        child<QLineEdit>(&pDialog, "var_Order")->setText(pOrder);
        QTest::mouseClick(child<QPushButton>(&pDialog, "var_PushButton_Find"), Qt::LeftButton);
        // Right after the click the dialog must already show the seeking page; the order page is
        // only polled for, for up to 10 seconds.
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("var_Page_Seeking"));
        QTRY_COMPARE_WITH_TIMEOUT(pages->currentWidget()->objectName(), QStringLiteral("var_Page_Order"), 10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(var_Dir.isValid());
        // The A123 search must find 24-05-2024 in both roots, 00-00-0000/A123.old,
        // 27-05-2024/"A123 " and backup 20-05-2024, and must skip A1234, 31-02-2024, misc and the
        // 26-05-2024 entry without a trailing slash; search_data holds the exact expected rows.
        QVERIFY(KR_TestFiles::makeTree(
            var_Dir.path(),
            {"orders/24-05-2024/A123/", "orders/24-05-2024/A1234/", "orders/25-05-2024/B1/",
             "orders/31-02-2024/A123/", "orders/00-00-0000/A123.old/", "orders/misc/A123/", "orders/26-05-2024/A123",
             "orders/27-05-2024/A123 /", "backup/24-05-2024/A123/", "backup/20-05-2024/A123/"}));
        // An INI file inside the temporary directory, so the tests write no real settings.
        var_Settings = std::make_unique<QSettings>(var_Dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
    }
    void init()
    {
        // Runs before every test function and data row, undoing whatever oneRootMissing set last.
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/Orders"), orders());
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/OrdersBackup"), backup());
    }
    void cleanupTestCase() { KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow")); }

    void form()
    {
        Dialog_FindOrder dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Find Order"));
        QCOMPARE(dialog.windowModality(), Qt::WindowModal);
        QCOMPARE(dialog.minimumSize(), QSize(600, 250));
        QCOMPARE(dialog.maximumSize(), QSize(600, 250));
        QVERIFY(dialog.testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(child<QLineEdit>(&dialog, "var_Order")->maxLength(), 20);
        QVERIFY(!child<QPushButton>(&dialog, "var_PushButton_OK")->isEnabled());
        QCOMPARE(child<QStackedWidget>(&dialog, "var_StackedWidget")->currentIndex(), 0);
        QCOMPARE(dialog.var_Model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Path"));
        QVERIFY(!child<QPushButton>(&dialog, "var_PushButton_Find")->icon().isNull());
        // Switched off because the dialog lives on the stack and must not be deleted by a close.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    }

    // Opened, the dialog takes what is typed in its order field.
    void typingGoesToOrder()
    {
        QWidget parent;
        parent.show();
        auto* dialog = new Dialog_FindOrder(&parent);
        QPointer<Dialog_FindOrder> guarded(dialog);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // With a null widget the keys go to the active window's focus widget, so the test expects
        // the order field to hold focus as soon as the dialog opens.
        QTest::keyClicks(nullptr, QStringLiteral("100240"));
        QCOMPARE(child<QLineEdit>(dialog, "var_Order")->text(), QStringLiteral("100240"));
        dialog->close();
        // The dialog is deleted later, not inside close, so the QPointer is polled until it
        // becomes null.
        QTRY_VERIFY_WITH_TIMEOUT(guarded.isNull(), 10000);
    }

    void search_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("rows");
        // The list is compared in order; a date folder present in both roots yields one "Orders +
        // Backup" row whose path is the orders one.
        QTest::newRow("both roots merged")
            << "A123"
            << QStringList{"Orders|00-00-0000|A123|~/orders/00-00-0000/A123.old",
                           "Orders|27-05-2024|A123|~/orders/27-05-2024/A123",
                           "Backup|20-05-2024|A123|~/backup/20-05-2024/A123",
                           "Orders + Backup|24-05-2024|A123|~/orders/24-05-2024/A123"};
        // Blanks around the name are ignored.
        QTest::newRow("blanks around the name") << "  B1 " << QStringList{"Orders|25-05-2024|B1|~/orders/25-05-2024/B1"};
        QTest::newRow("case counts: a123 not found") << "a123" << QStringList{};
        QTest::newRow("empty name searches nothing") << "" << QStringList{};
        // A name containing path parts finds nothing, even though ../A123 would lead to existing
        // folders.
        QTest::newRow("not a plain name") << "../A123" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, rows);
        Dialog_FindOrder dialog;
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        find(dialog, order);
        // this-> is needed because the fetched list named rows hides the member function.
        QCOMPARE(this->rows(dialog), rows);
        // With no hit the name stays for correcting; with hits it is cleared.
        QCOMPARE(child<QLineEdit>(&dialog, "var_Order")->text(), rows.isEmpty() ? order : QString());
    }

    void oneRootMissing_data()
    {
        QTest::addColumn<QString>("ordersRoot");
        QTest::addColumn<QString>("backupRoot");
        QTest::addColumn<QStringList>("locations");
        // An empty root or one missing on disk is skipped, and the other root is searched alone;
        // orders gives three A123 rows and backup gives two, so 24-05-2024 is no longer merged.
        QTest::newRow("no backup root") << orders() << "" << QStringList{"Orders", "Orders", "Orders"};
        QTest::newRow("backup root missing on disk") << orders() << var_Dir.filePath(QStringLiteral("gone"))
                                                     << QStringList{"Orders", "Orders", "Orders"};
        QTest::newRow("no orders root") << "" << backup() << QStringList{"Backup", "Backup"};
    }
    void oneRootMissing()
    {
        QFETCH(QString, ordersRoot);
        QFETCH(QString, backupRoot);
        QFETCH(QStringList, locations);
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/Orders"), ordersRoot);
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/OrdersBackup"), backupRoot);
        Dialog_FindOrder dialog;
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        find(dialog, QStringLiteral("A123"));
        QStringList found;
        for (int row = 0; row < dialog.var_Model->rowCount(); ++row)
            found.append(dialog.var_Model->index(row, 0).data().toString());
        QCOMPARE(found, locations);
    }

    // After the search: table focused, first row selected, OK emits its path
    // and the dialog closes and deletes itself.
    void chooseAndConfirm()
    {
        // The parent is shown so that the dialog can become the active window that
        // qWaitForWindowActive waits for.
        QWidget parent;
        parent.show();
        QPointer<Dialog_FindOrder> dialog = new Dialog_FindOrder(&parent);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QSignalSpy selected(dialog.data(), &Dialog_FindOrder::signal_FileSelected);
        find(*dialog, QStringLiteral("A123"));
        auto* table = child<QTableView>(dialog, "var_TableView");
        // Focus moves to the table during event processing after the search, so it is polled.
        QTRY_VERIFY(table->hasFocus());
        QCOMPARE(table->currentIndex().row(), 0);
        auto* ok = child<QPushButton>(dialog, "var_PushButton_OK");
        QVERIFY(ok->isEnabled());
        // Row 3 is the merged 24-05-2024 row, and the path emitted for it is the one under the
        // orders root.
        table->selectRow(3);
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toString(), orders() + QStringLiteral("/24-05-2024/A123"));
        QTRY_VERIFY(dialog.isNull());
    }

    void cancelClosesWithoutResult()
    {
        // Without a parent, only WA_DeleteOnClose removes this dialog after Cancel.
        QPointer<Dialog_FindOrder> dialog = new Dialog_FindOrder();
        dialog->show();
        QSignalSpy selected(dialog.data(), &Dialog_FindOrder::signal_FileSelected);
        QTest::mouseClick(child<QPushButton>(dialog, "var_PushButton_Cancel"), Qt::LeftButton);
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(selected.count(), 0);
    }
};

QTEST_MAIN(tst_Dialog_FindOrder)
#include "tst_Dialog_FindOrder.moc"

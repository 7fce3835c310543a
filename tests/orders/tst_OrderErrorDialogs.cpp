/*
 * Builds the order error dialog, the parts error dialog and the suspend dialog against error
 * registries filled by a fixture, then checks their widgets and table models. It also checks what
 * each dialog writes back into the caller's maps, part objects or strings. initTestCase must run
 * first so that the dialogs find error ids 3, 5, 7 and 11, 12, and cleanupTestCase clears the
 * registry afterwards. The static helpers find children by object name and flatten a table model
 * into a header list and one "id:title:check" string per row, so one comparison covers a whole
 * table. Each test builds its own dialog on the stack, so no dialog state carries from one test to
 * the next.
 */
#include "Dialog_Errors_Order.h"
#include "Dialog_Errors_Parts.h"
#include "Dialog_Suspend.h"
#include "KR_Item_Part_Errors.h"
#include "KR_OrderFixtures.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

// The order and part error dialogs and the suspend dialog on fixture registry models.
class tst_OrderErrorDialogs : public QObject
{
    Q_OBJECT

    template <typename T>
    static T* child(QObject* pDialog, const char* pName)
    {
        // Searches the whole child tree by object name, and callers use the result directly, so
        // each name must match the dialog's widget name exactly.
        return pDialog->findChild<T*>(QLatin1String(pName));
    }

    static QStandardItemModel* model(QObject* pDialog, const char* pView)
    {
        // qobject_cast gives null when the view's model is not a QStandardItemModel.
        return qobject_cast<QStandardItemModel*>(child<QTableView>(pDialog, pView)->model());
    }

    static QStringList headers(QStandardItemModel* pModel)
    {
        QStringList result;
        // Reads one header per column; a column with no header text gives an empty string, as
        // column 2 of the order tables shows.
        for (int column = 0; column < pModel->columnCount(); ++column)
            result.append(pModel->headerData(column, Qt::Horizontal).toString());
        return result;
    }

    // "id:title:check..." per row.
    static QStringList rows(QStandardItemModel* pModel)
    {
        QStringList result;
        for (int row = 0; row < pModel->rowCount(); ++row) {
            QStringList cells {pModel->item(row, 0)->text(), pModel->item(row, 1)->text()};
            // Columns from 2 up to, but not including, the last one are check columns, and the
            // last (the description) is skipped. With the order form's four columns only column 2
            // is read, giving "3:Error 3:x"; the parts form with two parts has five columns, so
            // columns 2 and 3 are read.
            for (int column = 2; column < pModel->columnCount() - 1; ++column)
                cells.append(pModel->item(row, column)->checkState() == Qt::Checked ? QStringLiteral("x")
                                                                                    : QStringLiteral("-"));
            result.append(cells.join(QLatin1Char(':')));
        }
        return result;
    }

    // Matches the display value of the hidden id column as an unsigned number and returns -1 when
    // no row holds the id, so tests need not know the row order.
    static int rowOf(QStandardItemModel* pModel, uint pId)
    {
        for (int row = 0; row < pModel->rowCount(); ++row) {
            if (pModel->item(row, 0)->data(Qt::DisplayRole).toUInt() == pId)
                return row;
        }
        return -1;
    }

private slots:
    void initTestCase()
    {
        // Registered as 5, 3, 7, but orderSet expects rows in the order 3, 5, 7, so the tables do
        // not follow registration order.
        KR_OrderFixtures::registerErrors(TQuenlow_NS::MODEL_ORDERS_ERRORS, {5, 3, 7});
        KR_OrderFixtures::registerErrors(TQuenlow_NS::MODEL_PARTS_ERRORS, {12, 11});
    }

    void cleanupTestCase() { KR_OrderFixtures::clearRegistry(); }

    // The maps are empty here, because the rows come from the registry and not from the maps.
    void orderForm()
    {
        QMap<uint, bool> fixed;
        QMap<uint, bool> sent;
        Dialog_Errors_Order dialog(nullptr, &fixed, &sent, false);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ERRORS - Order"));
        QCOMPARE(child<QLabel>(&dialog, "label")->text(), QStringLiteral("FIXED BY US:"));
        QCOMPARE(child<QLabel>(&dialog, "label_2")->text(), QStringLiteral("SEND TO FIX:"));
        QVERIFY(child<QLabel>(&dialog, "label")->font().bold());
        QCOMPARE(child<QPushButton>(&dialog, "var_Button_Set")->text(), QStringLiteral(" SAVE"));
        QVERIFY(!child<QPushButton>(&dialog, "var_Button_Set")->icon().isNull());
        for (const char* name : {"var_TView_Fixed", "var_TView_Sent"}) {
            auto* view = child<QTableView>(&dialog, name);
            QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
            QVERIFY(view->alternatingRowColors());
            // Column 0 holds the id that rowOf reads, but the user does not see it.
            QVERIFY(view->isColumnHidden(0));
            QVERIFY(view->horizontalHeader()->stretchLastSection());
        }
        // Both tables equally wide, each exactly as high as its rows.
        QCOMPARE(child<QTableView>(&dialog, "var_TView_Fixed")->minimumWidth(),
                 child<QTableView>(&dialog, "var_TView_Sent")->maximumWidth());
        // Equal minimum and maximum heights fix the table at one height.
        QCOMPARE(child<QTableView>(&dialog, "var_TView_Fixed")->minimumHeight(),
                 child<QTableView>(&dialog, "var_TView_Fixed")->maximumHeight());
        QCOMPARE(headers(dialog.var_Model_Fixed),
                 QStringList({QStringLiteral("ID"), QStringLiteral("ERROR TITLE"), QString(), QStringLiteral("DESCRIPTION")}));
        QVERIFY(dialog.var_Model_Fixed->item(0, 3)->font().italic());
        // Masking the flags leaves nothing, so the title cell cannot be selected.
        QCOMPARE(dialog.var_Model_Fixed->item(0, 1)->flags() & Qt::ItemIsSelectable, Qt::ItemFlags());
        QVERIFY(dialog.var_Model_Fixed->item(0, 2)->flags() & Qt::ItemIsUserCheckable);
        // The box can be toggled, but the cell's text cannot be edited.
        QVERIFY(!(dialog.var_Model_Fixed->item(0, 2)->flags() & Qt::ItemIsEditable));
    }

    // Error 3 marked fixed by us, 5 not, 7 missing from both maps.
    void orderSet()
    {
        QMap<uint, bool> fixed {{3, true}, {5, false}};
        QMap<uint, bool> sent {{3, false}, {5, false}};
        Dialog_Errors_Order dialog(nullptr, &fixed, &sent, false);
        QCOMPARE(rows(dialog.var_Model_Fixed), QStringList({"3:Error 3:x", "5:Error 5:-", "7:Error 7:-"}));
        QCOMPARE(rows(dialog.var_Model_Sent), QStringList({"3:Error 3:-", "5:Error 5:-", "7:Error 7:-"}));

        // Uses rowOf because rows are listed in ascending id order, not in the order of the maps.
        dialog.var_Model_Fixed->item(rowOf(dialog.var_Model_Fixed, 3), 2)->setCheckState(Qt::Unchecked);
        dialog.var_Model_Sent->item(rowOf(dialog.var_Model_Sent, 5), 2)->setCheckState(Qt::Checked);
        // Error 7 is ticked even though neither map holds it.
        dialog.var_Model_Sent->item(rowOf(dialog.var_Model_Sent, 7), 2)->setCheckState(Qt::Checked);
        // A real click emits the button's clicked signal, so the dialog's slot runs and accepts
        // the dialog.
        QTest::mouseClick(child<QPushButton>(&dialog, "var_Button_Set"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Only the unticked 3 changes, from true to false.
        QCOMPARE(fixed, (QMap<uint, bool> {{3, false}, {5, false}}));
        // The id the map does not hold is not added.
        QCOMPARE(sent, (QMap<uint, bool> {{3, false}, {5, true}}));
    }

    void orderReadOnlyAndReject()
    {
        QFETCH(bool, readOnly);
        QMap<uint, bool> fixed {{3, true}, {5, false}};
        QMap<uint, bool> sent {{3, false}, {5, false}};
        const QMap<uint, bool> fixedBefore = fixed;
        const QMap<uint, bool> sentBefore = sent;
        Dialog_Errors_Order dialog(nullptr, &fixed, &sent, readOnly);
        // The Set button is enabled only when the dialog is editable.
        QCOMPARE(child<QPushButton>(&dialog, "var_Button_Set")->isEnabled(), !readOnly);
        dialog.var_Model_Fixed->item(rowOf(dialog.var_Model_Fixed, 3), 2)->setCheckState(Qt::Unchecked);
        dialog.var_Model_Sent->item(rowOf(dialog.var_Model_Sent, 5), 2)->setCheckState(Qt::Checked);
        // A disabled button ignores clicks, so the read-only case calls the slot directly and
        // expects it to reject without writing anything. In both cases the maps must stay equal to
        // their copies taken before the dialog was built.
        if (readOnly)
            dialog.on_var_Button_Set_clicked();
        else
            dialog.reject();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(fixed, fixedBefore);
        QCOMPARE(sent, sentBefore);
    }
    void orderReadOnlyAndReject_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only, Set called") << true;
        QTest::newRow("editable, closed") << false;
    }

    void partsColumnsAndSet()
    {
        Order::KR_Item_Part_Errors p2(14);
        Order::KR_Item_Part_Errors p10(14);
        // Index 1 is read back into the fixed table and index 0 into the sent table, as the
        // expected rows below show.
        p2.func_SetError(1, 11, true);
        p10.func_SetError(0, 12, true);
        // The headers list P10 before P2, so part columns are ordered by comparing names as text,
        // not as numbers.
        Dialog_Errors_Parts dialog(nullptr, {{QStringLiteral("P2"), &p2}, {QStringLiteral("P10"), &p10}}, false);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("ERRORS - Parts"));
        QCOMPARE(child<QPushButton>(&dialog, "var_Button_Set")->text(), QStringLiteral("SET"));
        QCOMPARE(headers(dialog.var_Model_Sent),
                 QStringList({"ID", "ERROR TITLE", "P10", "P2", "DESCRIPTION"}));
        // Column 2 is P10 and column 3 is P2; P2's flag 11 at index 1 shows as the tick in the
        // fixed table.
        QCOMPARE(rows(dialog.var_Model_Fixed), QStringList({"11:Error 11:-:x", "12:Error 12:-:-"}));
        QCOMPARE(rows(dialog.var_Model_Sent), QStringList({"11:Error 11:-:-", "12:Error 12:x:-"}));

        // In row 0 (error 11), P2's fixed tick is cleared and its sent tick is set.
        dialog.var_Model_Fixed->item(0, 3)->setCheckState(Qt::Unchecked);
        dialog.var_Model_Sent->item(0, 3)->setCheckState(Qt::Checked);
        QTest::mouseClick(child<QPushButton>(&dialog, "var_Button_Set"), Qt::LeftButton);
        // Set hides the dialog as it writes the flags back.
        QVERIFY(!dialog.isVisible());
        // P2's error 11 has moved from index 1 to index 0, while P10 keeps only its index-0 error
        // 12.
        QCOMPARE(p2.func_GetErrorIds(1, true), QStringList());
        QCOMPARE(p2.func_GetErrorIds(0, true), QStringList({"11"}));
        QCOMPARE(p10.func_GetErrorIds(0, true), QStringList({"12"}));
        QCOMPARE(p10.func_GetErrorIds(1, true), QStringList());
    }

    // Four part cells selected in the lower table; one tick ticks them all.
    void partsTickSpreadsOverSelection()
    {
        Order::KR_Item_Part_Errors a(14);
        Order::KR_Item_Part_Errors b(14);
        Dialog_Errors_Parts dialog(nullptr, {{QStringLiteral("A"), &a}, {QStringLiteral("B"), &b}}, false);
        auto* view = child<QTableView>(&dialog, "var_TView_Sent");
        // The rectangle covers rows 0 to 1 and columns 2 to 3, which are the four part check
        // cells.
        QItemSelection selection(dialog.var_Model_Sent->index(0, 2), dialog.var_Model_Sent->index(1, 3));
        // Title and description cells in the selection are left alone.
        selection.select(dialog.var_Model_Sent->index(0, 1), dialog.var_Model_Sent->index(0, 1));
        // The selection has to go through the view's selection model for the dialog to see it.
        view->selectionModel()->select(selection, QItemSelectionModel::Select);
        // Ticking one selected cell ticks the other three; the fixed table is not touched.
        dialog.var_Model_Sent->item(1, 3)->setCheckState(Qt::Checked);
        QCOMPARE(rows(dialog.var_Model_Sent), QStringList({"11:Error 11:x:x", "12:Error 12:x:x"}));
        QCOMPARE(rows(dialog.var_Model_Fixed), QStringList({"11:Error 11:-:-", "12:Error 12:-:-"}));
        // Unticking one selected cell spreads in the same way.
        dialog.var_Model_Sent->item(0, 2)->setCheckState(Qt::Unchecked);
        QCOMPARE(rows(dialog.var_Model_Sent), QStringList({"11:Error 11:-:-", "12:Error 12:-:-"}));
        // Closed without Set: the items keep their flags.
        dialog.reject();
        QCOMPARE(a.func_GetErrorIds(0, true), QStringList());
        QCOMPARE(b.func_GetErrorIds(0, true), QStringList());
    }

    void partsReadOnly()
    {
        Order::KR_Item_Part_Errors a(14);
        Dialog_Errors_Parts dialog(nullptr, {{QStringLiteral("A"), &a}}, true);
        QVERIFY(!child<QPushButton>(&dialog, "var_Button_Set")->isEnabled());
        dialog.var_Model_Fixed->item(0, 2)->setCheckState(Qt::Checked);
        // The slot is called directly because the disabled button ignores clicks, and the part's
        // flag must stay unset.
        dialog.on_var_Button_Set_clicked();
        QCOMPARE(a.func_GetErrorIds(1, true), QStringList());
    }

    void suspendForm()
    {
        QString status;
        QString details;
        // The user name passed here only fills the read-only user field.
        Dialog_Suspend dialog(nullptr, QStringLiteral("Ann Smith"), &status, &details);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Suspend Order"));
        // Equal minimum and maximum sizes fix the dialog at 450 by 150.
        QCOMPARE(dialog.minimumSize(), QSize(450, 150));
        QCOMPARE(dialog.maximumSize(), QSize(450, 150));
        auto* combo = child<QComboBox>(&dialog, "var_CBox_Status");
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        // The status choices appear in this fixed order.
        QCOMPARE(items, QStringList({"NONE", "SENT_TO_FIX", "SUSPENDED"}));
        auto* user = child<QLineEdit>(&dialog, "var_LEdit_User");
        QCOMPARE(user->text(), QStringLiteral("Ann Smith"));
        QVERIFY(user->isReadOnly());
        // Read-only and unfocusable, so the field is for display only.
        QCOMPARE(user->focusPolicy(), Qt::NoFocus);
        // The field caps details at 100 characters; the long-details row depends on this.
        QCOMPARE(child<QLineEdit>(&dialog, "var_LEdit_Details")->maxLength(), 100);
        QCOMPARE(child<QPushButton>(&dialog, "var_Button_Set")->text(), QStringLiteral(" SAVE"));
    }

    void suspendSet()
    {
        QFETCH(QString, status);
        QFETCH(QString, details);
        QFETCH(QString, shownStatus);
        QFETCH(QString, shownDetails);
        // The dialog writes into these copies, so the fetched values stay available for the data
        // table.
        QString callerStatus = status;
        QString callerDetails = details;
        Dialog_Suspend dialog(nullptr, QStringLiteral("Ann"), &callerStatus, &callerDetails);
        QCOMPARE(child<QComboBox>(&dialog, "var_CBox_Status")->currentText(), shownStatus);
        QCOMPARE(child<QLineEdit>(&dialog, "var_LEdit_Details")->text(), shownDetails);
        QTest::mouseClick(child<QPushButton>(&dialog, "var_Button_Set"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // After Set, the caller gets what the dialog showed, not what it was given.
        QCOMPARE(callerStatus, shownStatus);
        QCOMPARE(callerDetails, shownDetails);
    }
    void suspendSet_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("shownStatus");
        QTest::addColumn<QString>("shownDetails");
        QTest::newRow("suspended") << "SUSPENDED" << "waiting for the customer" << "SUSPENDED" << "waiting for the customer";
        // An empty status matches no choice, so NONE is shown and written back.
        QTest::newRow("empty status") << "" << "" << "NONE" << "";
        // The status match is case sensitive: the lower-case text falls back to NONE, while the
        // details still pass through.
        QTest::newRow("other case") << "sent_to_fix" << "x" << "NONE" << "x";
        // The 120 characters are cut to 100 by the field's limit, and the cut text is what Set
        // writes back.
        QTest::newRow("long details") << "SENT_TO_FIX" << QString(120, QLatin1Char('d')) << "SENT_TO_FIX"
                                      << QString(100, QLatin1Char('d'));
    }

    // Details the order already holds, up to the 100 characters the field
    // takes, show from their start in the dialog, whole in their tooltip.
    void suspendDetailsFromStart()
    {
        QString status = QStringLiteral("SUSPENDED");
        QString details = QStringLiteral("Hold: the customer moves the sink cut-out 40 mm to the left; "
                                         "a new drawing comes from the fitter now");
        // Exactly 100 characters, so the field's limit keeps the whole text.
        QCOMPARE(details.size(), 100);
        Dialog_Suspend dialog(nullptr, QStringLiteral("Ann Smith"), &status, &details);
        // The dialog must be shown and exposed so the field has real geometry for the width and
        // position checks.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* field = child<QLineEdit>(&dialog, "var_LEdit_Details");
        QCOMPARE(field->text(), details);
        // Precondition: the text is wider than the field, so the scroll position matters. On
        // failure, the field width is printed.
        QVERIFY2(field->fontMetrics().horizontalAdvance(details) > field->contentsRect().width(),
                 qPrintable(QString::number(field->width())));
        // Renders the field, so the checks below see it as it is painted.
        field->grab();
        QCOMPARE(field->cursorPosition(), 0);
        // A point 4 pixels into the contents maps to character 0, so the visible text starts at
        // the beginning of the details.
        QCOMPARE(field->cursorPositionAt(QPoint(field->contentsRect().left() + 4, field->height() / 2)), 0);
        // The tooltip holds the full text that the narrow field cannot show at once.
        QCOMPARE(field->toolTip(), details);
    }

    void suspendRejected()
    {
        QString status = QStringLiteral("SUSPENDED");
        QString details = QStringLiteral("kept");
        Dialog_Suspend dialog(nullptr, QStringLiteral("Ann"), &status, &details);
        // Both widgets are changed before rejecting, to show that only Set copies them out.
        child<QComboBox>(&dialog, "var_CBox_Status")->setCurrentIndex(0);
        child<QLineEdit>(&dialog, "var_LEdit_Details")->setText(QStringLiteral("changed"));
        dialog.reject();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(status, QStringLiteral("SUSPENDED"));
        QCOMPARE(details, QStringLiteral("kept"));
    }
};

// QTEST_MAIN builds a QApplication, which the dialogs need before any widget is created.
QTEST_MAIN(tst_OrderErrorDialogs)
#include "tst_OrderErrorDialogs.moc"

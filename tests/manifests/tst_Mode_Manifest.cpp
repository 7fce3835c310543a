// The manifest page without a server: refreshes from packs, the server's
// answers, the update buttons, the filter panel, the context menu, the
// project-file check, the nesting selection and the project download.

#include "Dialog_DownloadProjects_Info.h"
#include "Dialog_ManifestInfo.h"
#include "Dialog_Rework.h"
#include "Dialog_SlabAreaStatistic.h"
#include "Dialog_Strips.h"
#include "KR_BoxRecorder.h"
#include "KR_ManifestItem_Root.h"
#include "KR_ManifestKeysCheck.h"
#include "KR_ManifestSnapshot.h"
#include "KR_MessageBox.h"
#include "KR_ProxyModel.h"
#include "KR_SqlQueryModel.h"
#include "KR_Static.h"
#include "KR_Thread_DownloadProjects.h"
#include "Mode_Manifest.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>
#include <vector>

using namespace Manifests;
using KR_BoxRecorder::Box;

namespace
{
// U is the base for the custom roles these tests read. U + 8 holds a date row's date, U + 9 an
// order's number, and in the parts model U + 9 on column 0 names the part row's order.
const int U = Qt::UserRole;

// Parts: part number -> slab ("" not nested).
ManifestOrder order(const QMap<QString, QString>& pParts, OrderStatus pStatus = OS_PLANNED,
                    const QList<QSize>& pFree = {QSize(1000, 600)})
{
    // Builds one order for the snapshots. Every part is 1000 by 600 in Quartz Nero, the same as
    // the order's single material and colour. So the orders built here differ only in their parts'
    // slabs, their status and their free sizes, and the default free size fits a 1000 by 600 box.
    ManifestOrder result;
    result.var_Status = pStatus;
    // The count is the map's size, so it matches the parts inserted below. A test can still
    // overwrite it afterwards, as rowsArrivingInNestingMode's neighbour refreshKeepsViewState does
    // with zero.
    result.var_PartsQty = int(pParts.size());
    result.var_FreeSizes = pFree;
    result.var_Materials = {QStringLiteral("Quartz")};
    result.var_Colours = {QStringLiteral("Nero")};
    for (auto it = pParts.cbegin(); it != pParts.cend(); ++it) {
        ManifestPart part;
        part.var_Slab = it.value();
        part.var_Lenght = 1000;
        part.var_Width = 600;
        part.var_Material = QStringLiteral("Quartz");
        part.var_Colour = QStringLiteral("Nero");
        result.var_Parts.insert(it.key(), part);
    }
    return result;
}

// Wraps dated orders into a snapshot and sets each date's order count from its map. Flags are left
// at their defaults here; pack() sets them.
ManifestSnapshot snapshot(const QMap<QDate, QMap<QString, ManifestOrder>>& pDates)
{
    ManifestSnapshot result;
    for (auto date = pDates.cbegin(); date != pDates.cend(); ++date) {
        ManifestDate entry;
        entry.var_Orders = date.value();
        entry.var_OrdersQty = int(date->size());
        result.insert(date.key(), entry);
    }
    return result;
}

// A pack as the loader builds it: every record of a first load is new; a
// later pack flags against the one before.
ManifestPack* pack(const ManifestSnapshot& pPrevious, ManifestSnapshot pNext)
{
    // Marks each level against the previous snapshot before building the pack. Example: the
    // previous snapshot holds today with order A and parts 1 and 2, and the next holds A with
    // parts 1, 2 and 3. Then the date, A and parts 1 and 2 are EIB_OLD, and part 3 is EIB_NEW.
    // With an empty previous snapshot every date, order and part comes out EIB_NEW.
    for (auto date = pNext.begin(); date != pNext.end(); ++date) {
        const bool oldDate = pPrevious.contains(date.key());
        date->var_Flag = oldDate ? EIB_OLD : EIB_NEW;
        for (auto it = date->var_Orders.begin(); it != date->var_Orders.end(); ++it) {
            // An order can only be old under an old date. A date missing from pPrevious yields a
            // default entry whose orders map is empty, so contains() is false.
            const bool oldOrder = oldDate && pPrevious.value(date.key()).var_Orders.contains(it.key());
            it->var_Flag = oldOrder ? EIB_OLD : EIB_NEW;
            for (auto part = it->var_Parts.begin(); part != it->var_Parts.end(); ++part) {
                // A part is old only when its order was old, which also requires the date to be
                // old.
                const bool oldPart = oldOrder
                                     && pPrevious.value(date.key()).var_Orders.value(it.key()).var_Parts.contains(part.key());
                part->var_Flag = oldPart ? EIB_OLD : EIB_NEW;
            }
        }
    }
    // The flagged snapshot and the previous one go to func_BuildManifestPack. Its result is what
    // slot_LoadData_FromThread receives.
    return func_BuildManifestPack(pPrevious, pNext);
}

// A small slab stock: proxy 0 the slabs (SKU, MATERIAL, COLOUR), proxy 3
// one row per material (MATERIAL in column 1).
class StockModel : public KR_SqlQueryModel
{
public:
    // Fills the base model's slots for the page. Proxy 0 is read from var_Proxies rather than
    // created here, and is pointed at the slab rows. A new proxy under key 3 sits over the
    // material list. Both item models are children of this object.
    explicit StockModel(const QList<QStringList>& pRows)
    {
        var_ItemModel = new QStandardItemModel(0, 3, this);
        var_Materials = new QStandardItemModel(0, 2, this);
        var_Proxies.value(0)->setSourceModel(var_ItemModel);
        auto* materials = new KR_ProxyModel(this);
        materials->setSourceModel(var_Materials);
        var_Proxies.insert(3, materials);
        func_SetRows(pRows);
    }
    // Replaces all slab rows in one pass between signal_UpdateModel(true) and
    // signal_UpdateModel(false), so listeners see where a reload starts and where it ends.
    // Materials are collected from column 1 in first-seen order; a short row gives an empty
    // material because value(1) falls back to an empty string.
    void func_SetRows(const QList<QStringList>& pRows)
    {
        emit signal_UpdateModel(true);
        var_ItemModel->removeRows(0, var_ItemModel->rowCount());
        QStringList seen;
        for (const QStringList& row : pRows) {
            QList<QStandardItem*> cells;
            for (const QString& text : row)
                cells.append(new QStandardItem(text));
            var_ItemModel->appendRow(cells);
            if (!seen.contains(row.value(1)))
                seen.append(row.value(1));
        }
        // The material list keeps its rows (as the shared model keeps its objects).
        for (const QString& material : std::as_const(seen)) {
            // A material is appended only if column 1 lacks it. A reload therefore never drops a
            // material. For example, stock with Quartz reloaded with Quartz and Marble leaves two
            // rows, and Quartz stays listed even after its last slab goes.
            if (var_Materials->findItems(material, Qt::MatchExactly, 1).isEmpty())
                var_Materials->appendRow({new QStandardItem(), new QStandardItem(material)});
        }
        emit signal_UpdateModel(false);
    }
    // Material list behind proxy 3; it is owned by this model through its parent.
    QStandardItemModel* var_Materials;
};

// Hands every call to a view's own delegate, and tells each size asked.
class CountingDelegate : public QAbstractItemDelegate
{
public:
    // The wrapped delegate is held as a raw pointer and never deleted here, so the view's own
    // delegate survives the wrapper and can be put back.
    CountingDelegate(QAbstractItemDelegate* pDelegate, std::function<void(const QModelIndex&)> pAsked)
        : var_Delegate(pDelegate)
        , var_Asked(std::move(pAsked))
    {
    }
    void paint(QPainter* pPainter, const QStyleOptionViewItem& pOption, const QModelIndex& pIndex) const override
    {
        var_Delegate->paint(pPainter, pOption, pIndex);
    }
    QSize sizeHint(const QStyleOptionViewItem& pOption, const QModelIndex& pIndex) const override
    {
        // The callback runs before forwarding, so every size request is counted even when the
        // wrapped delegate answers it.
        var_Asked(pIndex);
        return var_Delegate->sizeHint(pOption, pIndex);
    }
    // Tooltips are forwarded so the wrapped view keeps behaving as before while being counted.
    bool helpEvent(QHelpEvent* pEvent, QAbstractItemView* pView, const QStyleOptionViewItem& pOption,
                   const QModelIndex& pIndex) override
    {
        return var_Delegate->helpEvent(pEvent, pView, pOption, pIndex);
    }

private:
    QAbstractItemDelegate* var_Delegate;
    std::function<void(const QModelIndex&)> var_Asked;
};

// Runs what the page and its views left queued, and what that queues in turn.
void settleTimers()
{
    // A fixed ten passes: each pass can run handlers that queue further work, and one pass would
    // leave that second wave pending.
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::processEvents();
}
} // namespace

// Each test builds its own page with newPage(). The settings file lives in a temporary directory,
// and message boxes are captured into var_Boxes with var_Answer as the reply.
class tst_Mode_Manifest : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    // Registered in KR_Static under "TovikQuenlow" in initTestCase and removed in cleanupTestCase.
    // The unique_ptr keeps the object alive for the whole run.
    std::unique_ptr<QSettings> var_Settings;
    // Filled by the box recorder installed in initTestCase and cleared before every test, so at(0)
    // is always that test's first box.
    QList<Box> var_Boxes;
    // The button the recorder answers with. Tests that set it restore Ok afterwards so later boxes
    // are not answered the same way.
    QMessageBox::StandardButton var_Answer = QMessageBox::Ok;

    // Fixed days rather than the current date, so folder names and expected texts stay the same on
    // every run. var_Tomorrow is the day after var_Today.
    QDate var_Today = QDate(2024, 3, 5);
    QDate var_Tomorrow = QDate(2024, 3, 6);

    // Data is loaded before the page is shown, and the page has no parent. The unique_ptr
    // therefore deletes it at the end of each test, and a new page never inherits an earlier one's
    // state.
    std::unique_ptr<Mode_Manifest> newPage()
    {
        auto page = std::make_unique<Mode_Manifest>(nullptr);
        page->resize(1200, 600);
        page->func_LoadData();
        page->show();
        return page;
    }

    // Scans only the top-level rows of the model the view uses, matching on U + 8. The index is
    // the view's own, so it can go straight to expand() or setCurrentIndex(). It is invalid when
    // the date is absent.
    QModelIndex dateIndex(Mode_Manifest& pPage, const QDate& pDate)
    {
        QAbstractItemModel* model = pPage.var_TView_Manifests->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data(U + 8).toDate() == pDate)
                return model->index(row, 0);
        return QModelIndex();
    }

    // Searches the children of the date row by U + 9. If the date is absent, the invalid parent
    // means the root, and the top-level rows are searched instead.
    QModelIndex orderIndex(Mode_Manifest& pPage, const QDate& pDate, const QString& pOrder)
    {
        const QModelIndex date = dateIndex(pPage, pDate);
        QAbstractItemModel* model = pPage.var_TView_Manifests->model();
        for (int row = 0; row < model->rowCount(date); ++row)
            if (model->index(row, 0, date).data(U + 9).toString() == pOrder)
                return model->index(row, 0, date);
        return QModelIndex();
    }

    // Counts part rows for the order across every date, so an order number used under two dates is
    // counted once for each. Tests use it to show rows are neither doubled nor left behind.
    int partRows(Mode_Manifest& pPage, const QString& pOrder)
    {
        int count = 0;
        for (int row = 0; row < pPage.var_Model_Parts->rowCount(); ++row)
            count += pPage.var_Model_Parts->item(row, 0)->data(U + 9).toString() == pOrder;
        return count;
    }

    // Shows the context menu at the row and chooses the entry (empty: none).
    QStringList menu(Mode_Manifest& pPage, const QModelIndex& pIndex, const QString& pChoice)
    {
        // A runner replaces showing the menu. It records each action's text, with "-" for
        // separators, and triggers the matching action only when that action is enabled.
        QStringList texts;
        Mode_Manifest::func_SetMenuRunner([&](QMenu* pMenu, const QPoint&) {
            QAction* chosen = nullptr;
            for (QAction* action : pMenu->actions()) {
                texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
                if (action->text() == pChoice)
                    chosen = action;
            }
            if (chosen && chosen->isEnabled())
                chosen->trigger();
        });
        // The row is scrolled into view first, because visualRect() is empty for a row outside the
        // viewport and the click point would then miss it.
        pPage.var_TView_Manifests->scrollTo(pIndex);
        const QRect rect = pPage.var_TView_Manifests->visualRect(pIndex);
        pPage.slot_CMenu_Manifests(rect.center());
        // The runner is cleared before returning because its lambda captures this function's
        // locals, which are gone once it returns.
        Mode_Manifest::func_SetMenuRunner({});
        return texts;
    }

private slots:
    // Settings point the orders, backup and upload folders inside the temporary directory; the
    // tests create the folders themselves. The project-file extension is given through the SQL
    // settings. Boxes are recorded rather than shown.
    void initTestCase()
    {
        QVERIFY(var_Dir.isValid());
        var_Settings.reset(new QSettings(var_Dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat));
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/Orders"), var_Dir.filePath(QStringLiteral("orders")));
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/OrdersBackup"), var_Dir.filePath(QStringLiteral("backup")));
        var_Settings->setValue(QStringLiteral("FRONTEND/Folder/UploadProjects"), var_Dir.filePath(QStringLiteral("upload")));
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
        KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/ORDER/PROJECT_FILE/Extentions"), QStringLiteral("prj"));
        KR_BoxRecorder::recordBoxes(&var_Boxes, &var_Answer);
    }

    // Handlers, runners, the registered settings and the shared SQL models are all dropped, so
    // nothing refers to var_Settings once it is destroyed.
    void cleanupTestCase()
    {
        KR_MessageBox::func_SetHandler({});
        Mode_Manifest::func_SetDialogRunner({});
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
        TQuenlow_NS::func_ClearSqlModels();
    }

    // Each test starts with no recorded boxes.
    void init() { var_Boxes.clear(); }

    // An empty page: counts read "0", the parts pane is hidden, no material is chosen, and the
    // update mode is -1 until the server answers. The three report actions are enabled even with
    // no data.
    void startState()
    {
        auto page = newPage();
        QCOMPARE(page->var_LEdit_VisibleQty->text(), QStringLiteral("0"));
        QCOMPARE(page->var_LEdit_TotalQty->text(), QStringLiteral("0"));
        QVERIFY(page->var_PartsPane->isHidden());
        QCOMPARE(page->var_Filter_Material->currentIndex(), -1);
        QCOMPARE(page->var_TView_Manifests->model()->rowCount(), 0);
        QCOMPARE(page->var_ManifestUpdateMode, -1);
        // The report actions open their dialogs.
        for (const char* name : {"Manifest_Action_Strip", "Manifest_Action_Info", "Manifest_Action_SlabsArea"}) {
            QAction* action = page->func_ToolbarAction(QString::fromLatin1(name));
            QVERIFY(action);
            QVERIFY(action->isEnabled());
        }
    }

    // A reset disables its action and sends 1039; a refresh enables it again.
    void toolbarReloads()
    {
        // Two spies watch the page: one for socket commands and one for load requests.
        auto page = newPage();
        QSignalSpy sent(page.get(), &KR_ModeBase::signal_SendSocketData);
        QSignalSpy loads(page.get(), &Mode_Manifest::signal_Manifest_LoadData);
        QAction* reload = page->func_ToolbarAction(QStringLiteral("Manifest_Action_Reload"));
        QAction* activity = page->func_ToolbarAction(QStringLiteral("Manifest_Action_Refresh_Activity"));
        reload->trigger();
        QVERIFY(!reload->isEnabled());
        QCOMPARE(sent.size(), 1);
        // The reload is sent as MANIFEST_RELOAD_MANIFESTS with an empty payload.
        QCOMPARE(sent.at(0).at(0).toInt(), int(TQuenlow_NS::MANIFEST_RELOAD_MANIFESTS));
        QVERIFY(sent.at(0).at(1).toByteArray().isEmpty());
        activity->trigger();
        QCOMPARE(loads.size(), 1);
        // The activity refresh does not go to the server; it asks the loader for a load, and the
        // test expects value 2.
        QCOMPARE(int(loads.at(0).at(0).value<KR_Thread_Manifest_Client::LOADDATAs>()), 2);

        // With both packs null, slot_LoadData_FromThread still invalidates the filters once and
        // re-enables both actions and the page. The synchronised label keeps its text because
        // nothing was loaded.
        QSignalSpy invalidated(page.get(), &Mode_Manifest::signal_InvalidateFilters);
        const QString before = page->var_Synchronized_Manifests->text();
        page->slot_LoadData_FromThread(nullptr, nullptr);
        QCOMPARE(invalidated.size(), 1);
        QVERIFY(reload->isEnabled() && activity->isEnabled() && page->isEnabled());
        QCOMPARE(page->var_Synchronized_Manifests->text(), before);
    }

    // Refreshes keep expansion, selection and checks; a returning order is not doubled.
    void refreshKeepsViewState()
    {
        // First load: today holds A with two parts and B with one; tomorrow holds 100300 with one
        // part. That gives two date rows and four part rows.
        auto page = newPage();
        const QString a = QStringLiteral("100240");
        const QString b = QStringLiteral("100241");
        ManifestSnapshot first = snapshot({{var_Today, {{a, order({{"1", ""}, {"2", ""}})}, {b, order({{"1", ""}})}}},
                                           {var_Tomorrow, {{QStringLiteral("100300"), order({{"1", ""}})}}}});
        page->slot_LoadData_FromThread(pack({}, first), nullptr);
        QCOMPARE(page->var_TView_Manifests->model()->rowCount(), 2);
        QCOMPARE(page->var_Model_Parts->rowCount(), 4);
        QVERIFY(!page->var_Synchronized_Manifests->text().isEmpty());

        const QModelIndex today = dateIndex(*page, var_Today);
        page->var_TView_Manifests->expand(today);
        page->var_TView_Manifests->setCurrentIndex(orderIndex(*page, var_Today, b));
        page->var_GBox_Nesting->setChecked(true);
        QVERIFY(page->var_TView_Manifests->model()->setData(orderIndex(*page, var_Today, a), Qt::Checked,
                                                            Qt::CheckStateRole));
        // The item pointer is kept to prove the next refresh updates A's row in place rather than
        // rebuilding it.
        QStandardItem* orderRow = page->var_Model_Manifests->func_FindOrder(var_Today, a);

        // Status change and a new part of A.
        ManifestSnapshot second = first;
        // A gains part 3 and becomes released, and B becomes reserved. The part rows grow from 4
        // to 5: A 3, B 1, 100300 1.
        second[var_Today].var_Orders[a] = order({{"1", ""}, {"2", ""}, {"3", ""}}, OS_RELEASED);
        second[var_Today].var_Orders[b] = order({{"1", ""}}, OS_RESERVED);
        page->slot_LoadData_FromThread(pack(first, second), nullptr);
        QCOMPARE(page->var_Model_Manifests->func_FindOrder(var_Today, a), orderRow);
        QCOMPARE(page->var_Model_Parts->rowCount(), 5);
        QVERIFY(page->var_TView_Manifests->isExpanded(dateIndex(*page, var_Today)));
        QCOMPARE(page->var_TView_Manifests->currentIndex().data(U + 9).toString(), b);
        QCOMPARE(orderIndex(*page, var_Today, a).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // Column 1 of an order row holds its status in role U.
        QCOMPARE(page->var_Model_Manifests->func_GetOrderRow(var_Today, a).at(1)->data(U).toInt(), int(OS_RELEASED));

        // A removed and re-added: its three part rows once.
        ManifestSnapshot third = second;
        // A leaves today, and the order count drops to match.
        third[var_Today].var_Orders.remove(a);
        third[var_Today].var_OrdersQty = 1;
        page->slot_LoadData_FromThread(pack(second, third), nullptr);
        QVERIFY(!page->var_Model_Manifests->func_FindOrder(var_Today, a));
        QCOMPARE(partRows(*page, a), 0);
        // Packing from third back to second flags A as new again. The test expects three part rows
        // for A, not six.
        page->slot_LoadData_FromThread(pack(third, second), nullptr);
        QVERIFY(page->var_Model_Manifests->func_FindOrder(var_Today, a));
        QCOMPARE(partRows(*page, a), 3);

        // A whole date goes with its parts, and comes back once.
        ManifestSnapshot fourth = second;
        // Removing tomorrow removes its date row and its one part row. Bringing it back restores
        // exactly one, and the total returns to 5.
        fourth.remove(var_Tomorrow);
        page->slot_LoadData_FromThread(pack(second, fourth), nullptr);
        QVERIFY(!page->var_Model_Manifests->func_FindManifest(var_Tomorrow));
        QCOMPARE(partRows(*page, QStringLiteral("100300")), 0);
        page->slot_LoadData_FromThread(pack(fourth, second), nullptr);
        QCOMPARE(partRows(*page, QStringLiteral("100300")), 1);
        QCOMPARE(page->var_Model_Parts->rowCount(), 5);

        // A date whose tree row went when its last order counted no parts
        // (one of its part rows still listed) goes with that part row too.
        ManifestSnapshot fifth = second;
        fifth[var_Tomorrow].var_Orders[QStringLiteral("100300")] = order({{"2", ""}});
        fifth[var_Tomorrow].var_Orders[QStringLiteral("100300")].var_PartsQty = 0;
        page->slot_LoadData_FromThread(pack(second, fifth), nullptr);
        QVERIFY(!page->var_Model_Manifests->func_FindManifest(var_Tomorrow));
        QCOMPARE(partRows(*page, QStringLiteral("100300")), 1);
        // Loading fourth, where tomorrow is absent, must take that leftover part row with the
        // date. Loading second then brings back exactly one.
        page->slot_LoadData_FromThread(pack(fifth, fourth), nullptr);
        QCOMPARE(partRows(*page, QStringLiteral("100300")), 0);
        page->slot_LoadData_FromThread(pack(fourth, second), nullptr);
        QCOMPARE(partRows(*page, QStringLiteral("100300")), 1);

        // Activity: set, then cleared with the parts' activity.
        ActivitySnapshot activity;
        ActivityOrder held;
        held.var_Users = {QStringLiteral("Ann")};
        held.var_Job = JT_PROJECT;
        ActivityPart heldPart;
        heldPart.var_User = QStringLiteral("Ann");
        heldPart.var_Job = JT_PROJECT;
        held.var_Parts.insert(QStringLiteral("1"), heldPart);
        activity[var_Today].var_Orders.insert(b, held);
        activity[var_Tomorrow].var_Orders.insert(QStringLiteral("999999"), held); // not in the tree
        page->slot_LoadData_FromThread(nullptr, func_BuildActivityPack({}, activity));
        // Column 6 of an order row holds the job in U + 9. Column 8 of a part row holds the user
        // in U + 8.
        QCOMPARE(page->var_Model_Manifests->func_GetOrderRow(var_Today, b).at(6)->data(U + 9).toInt(), int(JT_PROJECT));
        QCOMPARE(page->var_Model_Parts->func_GetPartRow(var_Today, b, QStringLiteral("1")).at(8)->data(U + 8).toString(),
                 QStringLiteral("Ann"));
        // A pack from the old activity to an empty one clears both the order's job (0) and the
        // part's user.
        page->slot_LoadData_FromThread(nullptr, func_BuildActivityPack(activity, {}));
        QCOMPARE(page->var_Model_Manifests->func_GetOrderRow(var_Today, b).at(6)->data(U + 9).toInt(), 0);
        QVERIFY(page->var_Model_Parts->func_GetPartRow(var_Today, b, QStringLiteral("1")).at(8)->data(U + 8).toString().isEmpty());
    }

    void commandAnswers_data()
    {
        // Each row gives a command, its raw payload, the object name of the child field, the text
        // expected there, and the mode expected. The mode is checked only for 1034 and 1036.
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        // The payload " 1 " is read with its blanks trimmed, giving mode 1 and the AUTO text. "2"
        // gives UNKNOWN with mode 2, and a payload that is not a number gives mode 0 and the
        // MANUAL text.
        QTest::newRow("1034 AUTO with blanks") << 1034 << QByteArray(" 1 ") << "var_ManifestUpdateStatus_Msg"
                                               << "AUTO (from MINIX)" << 1;
        QTest::newRow("1034 unknown") << 1034 << QByteArray("2") << "var_ManifestUpdateStatus_Msg" << "UNKNOWN" << 2;
        QTest::newRow("1036 not a number") << 1036 << QByteArray("x") << "var_ReworksUpdateStatus_Msg"
                                           << "MANUAL (from CSV)" << 0;
        // For 1002 the part before "|" is a date-time shown as "[hh:mm:ss] dd-MM-yyyy", and the
        // part after it a date shown as dd-MM-yyyy. Without "|" the manifest date field is left
        // empty, and an unreadable time leaves its field empty.
        QTest::newRow("1002 time") << 1002 << QByteArray("2024-03-05 14:02:03|2024-03-08")
                                   << "var_ManifestUpdateTime_TimeSpan" << "[14:02:03] 05-03-2024" << -1;
        QTest::newRow("1002 date") << 1002 << QByteArray("2024-03-05 14:02:03|2024-03-08")
                                   << "var_ManifestUpdateTime_Manifest" << "08-03-2024" << -1;
        QTest::newRow("1002 without date") << 1002 << QByteArray("2024-03-05 14:02:03")
                                           << "var_ManifestUpdateTime_Manifest" << "" << -1;
        QTest::newRow("1003 bad time") << 1003 << QByteArray("yesterday") << "var_ReworksUpdateTime_TimeSpan" << "" << -1;
        QTest::newRow("1038") << 1038 << QByteArray("2024-03-05 01:02:03") << "var_ReworksUpdateTime_TimeSpan"
                              << "[01:02:03] 05-03-2024" << -1;
    }

    void commandAnswers()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, data);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, mode);
        auto page = newPage();
        // A copy is kept so the repeated call gets the same bytes as the first, whatever the first
        // call does with its argument.
        QByteArray again = data;
        page->func_CommandAnswer(command, data);
        QWidget* widget = page->findChild<QWidget*>(field);
        QVERIFY(widget);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            QCOMPARE(edit->text(), text);
            // Shown from its start in a field narrower than it, and whole
            // in its tooltip; also when the same answer comes again and
            // the field is given the text it already holds.
            const int narrow = qMax(20, edit->fontMetrics().horizontalAdvance(text) / 2);
            edit->setMaximumWidth(narrow);
            edit->resize(narrow, edit->height());
            edit->grab();
            // Position 0 at the left edge means the text is shown from its start rather than from
            // its end.
            QCOMPARE(edit->cursorPositionAt(QPoint(0, edit->height() / 2)), 0);
            QCOMPARE(edit->toolTip(), text);
            // The same answer again sets text the field already holds. The field must still show
            // its start and keep the tooltip.
            page->func_CommandAnswer(command, again);
            QCOMPARE(edit->text(), text);
            edit->grab();
            QCOMPARE(edit->cursorPositionAt(QPoint(0, edit->height() / 2)), 0);
            QCOMPARE(edit->toolTip(), text);
        } else
            QCOMPARE(qobject_cast<QLabel*>(widget)->text(), text);
        if (command == 1034)
            QCOMPARE(page->var_ManifestUpdateMode, mode);
        if (command == 1036)
            QCOMPARE(page->var_ReworksUpdateMode, mode);
    }

    void reloadsAndDownloadAnswers()
    {
        // A 1002 answer sets the manifest date, then a 1037 answer is expected to put "Manifests"
        // back in that field.
        auto page = newPage();
        QSignalSpy loads(page.get(), &Mode_Manifest::signal_Manifest_LoadData);
        QSignalSpy sent(page.get(), &KR_ModeBase::signal_SendSocketData);
        QByteArray data = QByteArrayLiteral("2024-03-05 10:00:00|2024-03-07");
        page->func_CommandAnswer(1002, data);
        data = QByteArrayLiteral("2024-03-05 11:00:00");
        page->func_CommandAnswer(1037, data);
        QCOMPARE(page->var_ManifestUpdateTime_Manifest->text(), QStringLiteral("Manifests"));
        // Four answers with empty payloads produce three load requests, with values 3, 1 and 2 in
        // that order.
        for (int command : {1006, 1039, 1040, 1004}) {
            QByteArray none;
            page->func_CommandAnswer(command, none);
        }
        QCOMPARE(loads.size(), 3);
        QCOMPARE(int(loads.at(0).at(0).value<KR_Thread_Manifest_Client::LOADDATAs>()), 3);
        QCOMPARE(int(loads.at(1).at(0).value<KR_Thread_Manifest_Client::LOADDATAs>()), 1);
        QCOMPARE(int(loads.at(2).at(0).value<KR_Thread_Manifest_Client::LOADDATAs>()), 2);

        // 1007 payloads are "status|user". The in-use status puts the user's name into the box
        // text, the error status gives a fixed error text, and status 0 shows nothing. That makes
        // two boxes from three answers.
        QByteArray inUse("-1|Person Ben"), error("-2|System_Error"), released("0|Person Ann"), granted("1|Person Ann");
        page->func_CommandAnswer(1007, inUse);
        page->func_CommandAnswer(1007, error);
        page->func_CommandAnswer(1007, released);
        QCOMPARE(var_Boxes.size(), 2);
        QCOMPARE(var_Boxes.at(0).title, QStringLiteral("Download Projects"));
        QCOMPARE(var_Boxes.at(0).text, QStringLiteral("'DOWNLOAD PROJECTS' in use by Person Ben. Try later."));
        QCOMPARE(var_Boxes.at(1).text, QStringLiteral("System Semaphore Error"));
        // A grant without a selection gives the lock back at once.
        page->func_CommandAnswer(1007, granted);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).at(1).toByteArray(), QByteArrayLiteral("0"));
    }

    void updateButtons_data()
    {
        // Each row gives the mode before the click, which button to click, the box answer, the
        // payload expected on the socket (empty for none) and the box text.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("reworks");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("text");
        const QString toAuto = QStringLiteral("Do you want to change update mode to AUTO?\n"
                                              "Before you change status to AUTO, update manifests using CSV file.\n"
                                              "Do you want to continue?");
        // Any mode other than 1 asks to switch to AUTO with a warning, and Yes sends "1". Mode 1
        // asks to switch to MANUAL as a question, and Yes sends "0". No sends nothing.
        QTest::newRow("unknown mode asks for AUTO") << -1 << false << int(QMessageBox::Yes) << QByteArray("1") << toAuto;
        QTest::newRow("AUTO, No") << 1 << false << int(QMessageBox::No) << QByteArray()
                                  << "Do you want to change update mode to MANUAL?";
        QTest::newRow("reworks AUTO, Yes") << 1 << true << int(QMessageBox::Yes) << QByteArray("0")
                                           << "Do you want to change update mode to MANUAL?";
        // The reworks text differs from the manifests text only in naming the reworks.
        QTest::newRow("reworks manual, Yes")
            << 0 << true << int(QMessageBox::Yes) << QByteArray("1")
            << QString(toAuto).replace(QStringLiteral("manifests using"), QStringLiteral("reworks using"));
    }

    void updateButtons()
    {
        QFETCH(int, mode);
        QFETCH(bool, reworks);
        QFETCH(int, answer);
        QFETCH(QByteArray, sent);
        QFETCH(QString, text);
        auto page = newPage();
        (reworks ? page->var_ReworksUpdateMode : page->var_ManifestUpdateMode) = mode;
        QSignalSpy spy(page.get(), &KR_ModeBase::signal_SendSocketData);
        // The recorder reads var_Answer when the box appears during click(). It is reset right
        // after so later boxes get Ok.
        var_Answer = QMessageBox::StandardButton(answer);
        (reworks ? page->var_Button_ChangeReworksUpdateStatus : page->var_Button_ChangeManifestUpdateStatus)->click();
        var_Answer = QMessageBox::Ok;
        QCOMPARE(var_Boxes.size(), 1);
        QCOMPARE(var_Boxes.at(0).text, text);
        QCOMPARE(var_Boxes.at(0).kind, mode == 1 ? KR_MessageBox::QUESTION : KR_MessageBox::WARNING);
        if (sent.isEmpty()) {
            QCOMPARE(spy.size(), 0);
        } else {
            QCOMPARE(spy.size(), 1);
            // Manifests send their new mode with 1033 and reworks with 1035.
            QCOMPARE(spy.at(0).at(0).toInt(), reworks ? 1035 : 1033);
            QCOMPARE(spy.at(0).at(1).toByteArray(), sent);
        }
    }

    // On a page narrower than its tree and parts, the tree and the parts'
    // fields keep the width of the dates and orders they show (a longer
    // order's number too), in the font they have, also in one a style sheet
    // gives them after the page was made: the keys show whole, the page
    // scrolls sideways to them, and each field's tooltip holds its value.
    // An order's number of twenty characters reads whole in the tree, or,
    // where the tree lacks room for it, cut in its middle with "…" and
    // whole in its row's tooltip.
    void keysWholeInTheirFont_data()
    {
        // Each row gives a style sheet applied after the page was built (empty for none) and an
        // order number. The number is 6, 9 or 20 characters long.
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("number");
        const QString larger = QStringLiteral("QTreeView, QLineEdit { font-size: 14pt; }");
        QTest::newRow("as made") << QString() << QStringLiteral("100240");
        QTest::newRow("a larger font") << larger << QStringLiteral("100240");
        QTest::newRow("a longer order") << QString() << QStringLiteral("SO8130001");
        QTest::newRow("a longer order, a larger font") << larger << QStringLiteral("SO8130001");
        QTest::newRow("a 20-character order") << QString() << QStringLiteral("SO8130001-REWORK-A12");
        QTest::newRow("a 20-character order, a larger font") << larger << QStringLiteral("SO8130001-REWORK-A12");
        QTest::newRow("a much larger font") << QStringLiteral("QTreeView, QLineEdit { font-size: 20pt; }")
                                            << QStringLiteral("100240");
    }
    void keysWholeInTheirFont()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, number);
        auto page = newPage();
        // The sheet is applied after construction, so the widths must follow a font change rather
        // than only the font at creation.
        page->setStyleSheet(sheet);
        // Parts are shown so the parts pane's fields are laid out and can be measured.
        page->var_CBox_DisplayParts->setChecked(true);
        // The longest month's name.
        const QDate day(2024, 9, 28);
        page->slot_LoadData_FromThread(pack({}, snapshot({{day, {{number, order({{"1", ""}})}}}})), nullptr);
        // The page is narrowed only after loading, to 300 px, which is narrower than the tree and
        // the parts together.
        page->resize(300, 600);
        QTreeView* tree = page->var_TView_Manifests;
        tree->expand(dateIndex(*page, day));
        tree->setCurrentIndex(orderIndex(*page, day, number));
        // The checks are retried for up to 30 seconds because the widths settle through queued
        // layout work. An empty string means nothing was cut.
        QTRY_COMPARE_WITH_TIMEOUT(KR_ManifestKeysCheck::treeCut(tree, page->var_Delegate_Root), QString(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(KR_ManifestKeysCheck::fieldsCut({page->var_LEdit_PartManifest, page->var_LEdit_PartOrder}),
                                  QString(), 30000);
        // The page area must scroll sideways to reach the keys it keeps whole.
        QTRY_VERIFY_WITH_TIMEOUT(page->var_PageArea->horizontalScrollBar()->isVisible(), 30000);
        // The tooltip holds the whole date with the month spelled out, which is the widest form
        // shown.
        QCOMPARE(page->var_LEdit_PartManifest->toolTip(), QStringLiteral("28 September 2024"));
        QCOMPARE(page->var_LEdit_PartOrder->toolTip(), number);
    }

    void boxFilter()
    {
        // Every box the page sends through the QSize overload of signal_SetFilter is collected.
        auto page = newPage();
        QList<QSize> boxes;
        connect(page.get(), qOverload<QSize&>(&Mode_Manifest::signal_SetFilter), this,
                [&boxes](QSize& pSize) { boxes.append(pSize); });
        page->var_OnOffFilter_FitsInBox->setChecked(true);
        // Switching the filter on sends a 0 by 0 box before any size is entered.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.at(0), QSize(0, 0));
        // The spin values are cut to whole numbers: 1200.75 becomes 1200 and 600.5 becomes 600.
        // Both the parts proxy and the manifests proxy receive the box.
        page->var_Filter_Lenght->setValue(1200.75);
        page->var_Filter_Width->setValue(600.5);
        QCOMPARE(boxes.last(), QSize(1200, 600));
        QCOMPARE(page->var_Model_Parts->var_ProxyAll.var_BoundBox, QSize(1200, 600));
        const int before = boxes.size();
        // Switching off sends -1 by -1, clears the length spin and gives the manifests proxy the
        // same -1 by -1 box.
        page->var_OnOffFilter_FitsInBox->setChecked(false);
        QCOMPARE(boxes.size(), before + 1);
        QCOMPARE(boxes.last(), QSize(-1, -1));
        QCOMPARE(page->var_Filter_Lenght->value(), 0.0);
        QCOMPARE(page->var_Model_Manifests->var_Proxy.var_BoundBox, QSize(-1, -1));
    }

    void materialFilter()
    {
        // Three slabs, all Quartz, in two colours. The stock is registered as the shared slab
        // model before newPage(), so it is in place when the page loads.
        auto* stock = new StockModel({{"S1", "Quartz", "Nero"}, {"S2", "Quartz", "Bianco"}, {"S3", "Quartz", "Nero"}});
        TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK, stock);
        auto page = newPage();
        QList<QStringList> filters;
        connect(page.get(), qOverload<QString&, QString&>(&Mode_Manifest::signal_SetFilter), this,
                [&filters](QString& pMaterial, QString& pColour) { filters.append({pMaterial, pColour}); });
        // One material: chosen at once, no colour.
        page->var_OnOffFilter_MaterialColour->setChecked(true);
        // With only one material, it is chosen at once and one filter is sent with an empty
        // colour.
        QCOMPARE(page->var_Filter_Material->currentText(), QStringLiteral("Quartz"));
        QCOMPARE(filters.size(), 1);
        QCOMPARE(filters.at(0).at(0), QStringLiteral("Quartz"));
        QCOMPARE(filters.at(0).at(1), QString());
        // Each colour appears once. Bianco comes first although Nero was the first slab's colour.
        QCOMPARE(page->var_Filter_Colour->count(), 2);
        QCOMPARE(page->var_Filter_Colour->itemText(0), QStringLiteral("Bianco"));
        page->var_Filter_Colour->setCurrentIndex(1);
        QCOMPARE(filters.last().at(1), QStringLiteral("Nero"));
        QCOMPARE(page->var_Model_Parts->var_ProxyOrder.var_Colour, QStringLiteral("Nero"));

        // A stock reload chooses the material and colour again.
        const int before = filters.size();
        // After the reload Quartz is still present, with colours Nero and Grigio, and Marble is
        // new. The page keeps Quartz and Nero and sends exactly one filter.
        stock->func_SetRows({{"S1", "Quartz", "Nero"}, {"S4", "Quartz", "Grigio"}, {"S5", "Marble", "Carrara"}});
        QCOMPARE(page->var_Filter_Material->currentText(), QStringLiteral("Quartz"));
        QCOMPARE(page->var_Filter_Colour->currentText(), QStringLiteral("Nero"));
        QCOMPARE(filters.size(), before + 1);
        QCOMPARE(filters.last().at(1), QStringLiteral("Nero"));
        QVERIFY(page->var_Filter_Material->isEnabled());

        // Off: one empty filter, then the combos filter no more.
        page->var_OnOffFilter_MaterialColour->setChecked(false);
        QCOMPARE(filters.last().at(0), QString());
        QCOMPARE(filters.last().at(1), QString());
        const int off = filters.size();
        page->var_Filter_Material->setCurrentIndex(0);
        QCOMPARE(filters.size(), off);
        // The page is destroyed before the shared models are cleared, so it is gone before the
        // stock model it used is removed.
        page.reset();
        TQuenlow_NS::func_ClearSqlModels();
    }

    // Parts 3, 10 and 2 go as 10, 2, 3; rows the filters hide are left out.
    void nestingSelection()
    {
        // A has parts 3, 10, 2 and 4. B's free size of 4000 by 2000 is larger than the 2000 by
        // 1000 box set below, so the box filter hides B.
        auto page = newPage();
        const QString a = QStringLiteral("A1");
        const QString hidden = QStringLiteral("B2");
        ManifestSnapshot data = snapshot(
            {{var_Today, {{a, order({{"3", ""}, {"10", ""}, {"2", ""}, {"4", ""}})},
                          {hidden, order({{"1", ""}}, OS_PLANNED, {QSize(4000, 2000)})}}}});
        page->slot_LoadData_FromThread(pack({}, data), nullptr);
        page->var_GBox_Nesting->setChecked(true);
        QAbstractItemModel* tree = page->var_TView_Manifests->model();
        QVERIFY(tree->setData(orderIndex(*page, var_Today, a), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(tree->setData(orderIndex(*page, var_Today, hidden), Qt::Checked, Qt::CheckStateRole));
        // Uncheck part 4 through the parts model.
        QStandardItem* four = page->var_Model_Parts->func_FindPart(var_Today, a, QStringLiteral("4"));
        // Unticking part 4 through the parts model leaves A ticked with three parts.
        QVERIFY(page->var_Model_Parts->setData(four->index(), Qt::Unchecked, Qt::CheckStateRole));
        page->var_OnOffFilter_FitsInBox->setChecked(true);
        page->var_Filter_Lenght->setValue(2000);
        page->var_Filter_Width->setValue(1000);

        // One click sends one selection. It holds only today and only A, because B is ticked but
        // hidden.
        QSignalSpy selected(page.get(), &Mode_Manifest::signal_NestingSelected);
        page->var_Button_Reserve->click();
        QCOMPARE(selected.size(), 1);
        const auto map = selected.at(0).at(0).value<QMap<QDate, QMap<QString, QStringList>>>();
        QCOMPARE(map.keys(), QList<QDate>{var_Today});
        QCOMPARE(map.value(var_Today).keys(), QStringList{a});
        // The expected list is in text order: "10" before "2" before "3", not numeric order.
        QCOMPARE(map.value(var_Today).value(a), (QStringList{"10", "2", "3"}));
        // The second argument of the signal is expected to be true. The button is enabled again
        // after sending.
        QVERIFY(selected.at(0).at(1).toBool());
        QVERIFY(page->var_Button_Reserve->isEnabled());

        // Nothing checked: nothing sent.
        page->var_GBox_Nesting->setChecked(false);
        page->var_GBox_Nesting->setChecked(true);
        page->var_Button_Reserve->click();
        QCOMPARE(selected.size(), 1);
    }

    // With "Nesting:" ticked, a refresh that brings a new date, or a new
    // order under a date shown, gives its rows unticked boxes: the planner
    // ticks them and reserves them with the orders ticked before, which kept
    // their ticks (a date sums up its orders).
    void rowsArrivingInNestingMode_data()
    {
        // Each row says whether the arriving order comes under a new date or under today.
        QTest::addColumn<bool>("newDate");
        QTest::newRow("a new date") << true;
        QTest::newRow("an order under today") << false;
    }
    void rowsArrivingInNestingMode()
    {
        QFETCH(bool, newDate);
        auto page = newPage();
        const QString a = QStringLiteral("100240");
        const QString b = QStringLiteral("100241");
        const QString c = QStringLiteral("SO8130001");
        const ManifestSnapshot first
            = snapshot({{var_Today, {{a, order({{"1", ""}, {"2", ""}})}, {b, order({{"1", ""}})}}}});
        // A and B under today are both ticked, so today reads fully checked before the refresh.
        page->slot_LoadData_FromThread(pack({}, first), nullptr);
        page->var_GBox_Nesting->setChecked(true);
        QAbstractItemModel* tree = page->var_TView_Manifests->model();
        QVERIFY(tree->setData(orderIndex(*page, var_Today, a), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(tree->setData(orderIndex(*page, var_Today, b), Qt::Checked, Qt::CheckStateRole));

        ManifestSnapshot second = first;
        const QDate day = newDate ? var_Tomorrow : var_Today;
        // C arrives with two parts, and the date's order count is updated to match the map.
        second[day].var_Orders[c] = order({{"1", ""}, {"2", ""}});
        second[day].var_OrdersQty = int(second[day].var_Orders.size());
        page->slot_LoadData_FromThread(pack(first, second), nullptr);
        // A new date leaves today fully checked. A new order under today leaves today partly
        // checked, since C arrives unticked.
        QCOMPARE(dateIndex(*page, var_Today).data(Qt::CheckStateRole).toInt(),
                 int(newDate ? Qt::Checked : Qt::PartiallyChecked));
        const QModelIndex arrived = newDate ? dateIndex(*page, day) : orderIndex(*page, day, c);
        QVERIFY(arrived.isValid());
        QCOMPARE(arrived.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // Both the arriving row and C's row must be tickable, so the planner can tick them in
        // nesting mode.
        QVERIFY(tree->flags(arrived).testFlag(Qt::ItemIsUserCheckable));
        QVERIFY(tree->flags(orderIndex(*page, day, c)).testFlag(Qt::ItemIsUserCheckable));
        // Ticking the new date, or C, ticks C's parts. The selection then carries A, B and C with
        // all their parts.
        QVERIFY(tree->setData(arrived, Qt::Checked, Qt::CheckStateRole));

        QSignalSpy selected(page.get(), &Mode_Manifest::signal_NestingSelected);
        page->var_Button_Reserve->click();
        QCOMPARE(selected.size(), 1);
        using Selection = QMap<QDate, QMap<QString, QStringList>>;
        Selection expected{{var_Today, {{a, {"1", "2"}}, {b, {"1"}}}}};
        expected[day][c] = QStringList{"1", "2"};
        QCOMPARE(selected.at(0).at(0).value<Selection>(), expected);
        QCOMPARE(dateIndex(*page, var_Today).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    }

    // A part saved on a slab loses its tick, and its order the part's share;
    // a part left on the "NOT NESTED" slab keeps it.
    void savedPartsLoseTicks_data()
    {
        // Each row gives the slab the refresh assigns to part 1, and whether part 1 should stay
        // ticked.
        QTest::addColumn<QString>("slab");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("standing slab") << QStringLiteral("QZWHT20_0009") << false;
        QTest::newRow("not nested") << QStringLiteral("NOT NESTED") << true;
    }

    void savedPartsLoseTicks()
    {
        QFETCH(QString, slab);
        QFETCH(bool, ticked);
        auto page = newPage();
        const QString a = QStringLiteral("A1");
        const ManifestSnapshot before = snapshot({{var_Today, {{a, order({{"1", ""}, {"2", ""}})}}}});
        page->slot_LoadData_FromThread(pack({}, before), nullptr);
        page->var_GBox_Nesting->setChecked(true);
        QVERIFY(page->var_TView_Manifests->model()->setData(orderIndex(*page, var_Today, a), Qt::Checked,
                                                            Qt::CheckStateRole));

        // The refresh assigns part 1 to the slab while part 2 stays unassigned. A part on a
        // standing slab loses its tick, so A becomes partly checked; the "NOT NESTED" slab leaves
        // both parts and A ticked.
        page->slot_LoadData_FromThread(pack(before, snapshot({{var_Today, {{a, order({{"1", slab}, {"2", ""}})}}}})),
                                       nullptr);
        QCOMPARE(page->var_Model_Parts->func_FindPart(var_Today, a, QStringLiteral("1"))->checkState(),
                 ticked ? Qt::Checked : Qt::Unchecked);
        QCOMPARE(page->var_Model_Parts->func_FindPart(var_Today, a, QStringLiteral("2"))->checkState(), Qt::Checked);
        QCOMPARE(orderIndex(*page, var_Today, a).data(Qt::CheckStateRole).toInt(),
                 int(ticked ? Qt::Checked : Qt::PartiallyChecked));
    }

    void contextMenu()
    {
        // Today holds orders 200 and 100, and tomorrow holds 300.
        auto page = newPage();
        ManifestSnapshot data = snapshot({{var_Today, {{QStringLiteral("200"), order({{"1", ""}})},
                                                       {QStringLiteral("100"), order({{"1", ""}})}}},
                                          {var_Tomorrow, {{QStringLiteral("300"), order({{"1", ""}})}}}});
        page->slot_LoadData_FromThread(pack({}, data), nullptr);
        QTreeView* tree = page->var_TView_Manifests;

        // Below the rows: no menu.
        bool shown = false;
        Mode_Manifest::func_SetMenuRunner([&](QMenu*, const QPoint&) { shown = true; });
        // The point lies two pixels above the viewport's bottom, below the three rows, so no menu
        // opens.
        page->slot_CMenu_Manifests(QPoint(5, tree->viewport()->height() - 2));
        QVERIFY(!shown);

        const QModelIndex today = dateIndex(*page, var_Today);
        // Any column of a date row opens the date menu. With no choice made, nothing runs, and the
        // page keeps no menu actions afterwards.
        QStringList texts = menu(*page, today.siblingAtColumn(3), QString());
        QCOMPARE(texts, (QStringList{"Check Project Files", "Strips...", "Manifest Statistic...", "-",
                                     "Expand Manifest", "-", "Download Projects", "Copy Orders To Clipboard"}));
        QVERIFY(page->func_MenuActions().isEmpty());

        texts = menu(*page, today, QStringLiteral("Expand Manifest"));
        QVERIFY(tree->isExpanded(dateIndex(*page, var_Today)));
        // With one-date-at-a-time off, the menu offers "Expand All" and "Collapse All" and no
        // longer offers "Collapse Manifest". Turning it back on leaves today collapsed.
        page->var_CBox_ExpandJustOneManifest->setChecked(false);
        texts = menu(*page, dateIndex(*page, var_Tomorrow), QStringLiteral("Expand All"));
        QVERIFY(texts.contains(QStringLiteral("Collapse All")));
        QVERIFY(!texts.contains(QStringLiteral("Collapse Manifest")));
        QVERIFY(tree->isExpanded(dateIndex(*page, var_Tomorrow)));
        page->var_CBox_ExpandJustOneManifest->setChecked(true);
        QVERIFY(!tree->isExpanded(dateIndex(*page, var_Today)));

        menu(*page, dateIndex(*page, var_Today), QStringLiteral("Copy Orders To Clipboard"));
        // The orders are copied one per line, with 100 before 200.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("100\n200"));

        tree->expand(dateIndex(*page, var_Today));
        QSignalSpy edit(page.get(), &Mode_Manifest::signal_OrderSelected);
        // An order row's menu, opened from column 5, has its own entries. "Edit" emits
        // signal_OrderSelected with the row's date and order.
        texts = menu(*page, orderIndex(*page, var_Today, QStringLiteral("200")).siblingAtColumn(5), QStringLiteral("Edit"));
        QCOMPARE(texts, (QStringList{"Edit", "Open...", "-", "Errors...", "Suspend/Unsuspend...", "-", "Download"}));
        QCOMPARE(edit.size(), 1);
        QCOMPARE(edit.at(0).at(0).toDate(), var_Today);
        QCOMPARE(edit.at(0).at(1).toString(), QStringLiteral("200"));

        // The current row fills the parts pane's fields.
        tree->setCurrentIndex(orderIndex(*page, var_Today, QStringLiteral("100")));
        QCOMPARE(page->var_LEdit_PartOrder->text(), QStringLiteral("100"));
        QCOMPARE(page->var_LEdit_TotalQty->text(), QStringLiteral("1"));
        QCOMPARE(page->var_Model_Parts->var_ProxyOrder.rowCount(), 1);
        tree->setCurrentIndex(dateIndex(*page, var_Tomorrow));
        QVERIFY(page->var_LEdit_PartManifest->text().isEmpty());
        QCOMPARE(page->var_LEdit_TotalQty->text(), QStringLiteral("0"));
        QCOMPARE(page->var_Model_Parts->var_ProxyOrder.rowCount(), 0);
    }

    // The tree's columns follow the rows the user opens, as a plant's month
    // of orders opened at once: "Expand All" (one signal for every row it
    // opens) and a single date opened from the menu each measure the shown
    // cells once, and the NOTES column then shows the longest shown note
    // whole. A measuring pass asks each shown cell its size: the second
    // date's cells are counted as the tree asks them (the tree asks the first
    // row's for the rows' height too, and the last row's it shows twice).
    void expandsMeasureOnce_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("justOne");
        QTest::newRow("Expand All") << QStringLiteral("Expand All") << false;
        QTest::newRow("Expand Manifest, just one shown") << QStringLiteral("Expand Manifest") << true;
        QTest::newRow("Expand Manifest, beside others") << QStringLiteral("Expand Manifest") << false;
    }
    void expandsMeasureOnce()
    {
        QFETCH(QString, choice);
        QFETCH(bool, justOne);
        // Six dates with eight orders each. Order numbers are 100000 + day * 100 + number, so the
        // last date's suspended order is 100507.
        auto page = newPage();
        QMap<QDate, QMap<QString, ManifestOrder>> dates;
        for (int day = 0; day < 6; ++day) {
            for (int number = 0; number < 8; ++number) {
                ManifestOrder entry = order({{"1", ""}});
                if (number == 7) {
                    // The last order of each date is suspended; the last date's note is the longest.
                    entry.var_Suspend = OSP_SUSPENDED;
                    entry.var_SuspendUser = QStringLiteral("Olivia Office");
                    entry.var_SuspendDetails = day == 5 ? QStringLiteral("Waiting for the customer's template of the "
                                                                         "island and the splashback, measured again")
                                                        : QStringLiteral("Template");
                }
                dates[var_Today.addDays(day)].insert(QString::number(100000 + day * 100 + number), entry);
            }
        }
        page->slot_LoadData_FromThread(pack({}, snapshot(dates)), nullptr);
        QTreeView* tree = page->var_TView_Manifests;
        const QDate last = var_Today.addDays(5);
        // The user has today's date open.
        page->var_CBox_ExpandJustOneManifest->setChecked(justOne);
        tree->expand(dateIndex(*page, var_Today));

        // Each column's cell of the second date, as often as the tree asks its size.
        QMap<int, int> asked;
        QPersistentModelIndex counted;
        // The counters are owned here, because setItemDelegateForColumn() does not hand ownership
        // to the view.
        std::vector<std::unique_ptr<QAbstractItemDelegate>> counters;
        QList<QAbstractItemDelegate*> own;
        for (int column = 0; column < tree->model()->columnCount(); ++column) {
            own.append(tree->itemDelegateForColumn(column));
            // A column without its own delegate wraps the view's default delegate, so drawing is
            // unchanged.
            counters.emplace_back(new CountingDelegate(own.last() ? own.last() : tree->itemDelegate(),
                                                       [&, column](const QModelIndex& pIndex) {
                                                           if (counted.isValid() && pIndex.siblingAtColumn(0) == counted)
                                                               ++asked[column];
                                                       }));
            tree->setItemDelegateForColumn(column, counters.back().get());
        }
        // The guard is declared after counters, so it runs first and puts the view's own delegates
        // back before the counters are destroyed.
        const auto restore = qScopeGuard([&]() {
            for (int column = 0; column < own.size(); ++column)
                tree->setItemDelegateForColumn(column, own.at(column));
        });
        // Pending layout work runs before counting starts. counted is set only afterwards, so
        // measuring left over from the first expand is not included.
        settleTimers();
        counted = dateIndex(*page, var_Tomorrow);

        menu(*page, dateIndex(*page, last), choice);
        QVERIFY(tree->isExpanded(dateIndex(*page, last)));
        QCOMPARE(tree->isExpanded(dateIndex(*page, var_Today)), !justOne);
        // The third date is open only after "Expand All"; "Expand Manifest" opens just the chosen
        // date.
        QCOMPARE(tree->isExpanded(dateIndex(*page, var_Today.addDays(2))), choice == QStringLiteral("Expand All"));
        // The longest shown note reads whole in its column.
        const QModelIndex notes = orderIndex(*page, last, QStringLiteral("100507")).siblingAtColumn(7);
        // Lays out the NOTES cell (column 7) of order 100507 as its delegate would. The cell
        // passes when it yields two texts and the second is drawn whole; otherwise the text drawn
        // and the width are described for the failure message.
        const auto noteCut = [&]() {
            QStyleOptionViewItem option;
            option.initFrom(tree);
            option.font = tree->font();
            option.widget = tree;
            option.rect = tree->visualRect(notes);
            QList<CellText> texts;
            page->var_Delegate_Rect->func_LayoutTexts(option, notes, &texts);
            return texts.size() == 2 && func_ShownText(texts.at(1)) == texts.at(1).var_Text
                       ? QString()
                       : QStringLiteral("drawn \"%1\" in %2 px").arg(texts.isEmpty() ? QString() : func_ShownText(texts.last()))
                             .arg(option.rect.width());
        };
        QTRY_COMPARE_WITH_TIMEOUT(noteCut(), QString(), 10000);
        // After settling, every column must have been asked about the second date's row exactly
        // once, however many rows the expand opened.
        settleTimers();
        QMap<int, int> once;
        for (int column = 0; column < tree->model()->columnCount(); ++column)
            once.insert(column, 1);
        QCOMPARE(asked, once);
    }

    // Project files and drawings under either root; a refused name counts as missing.
    void checkProjectFilesAndOpen()
    {
        // Today's folder name uses the dd-MM-yyyy form. Order 100 has a project file and a drawing
        // for part 1 under orders. Order 200 has an upper-case extension under backup. Order 300
        // has an empty folder, and ".." has none.
        const QString day = QStringLiteral("05-03-2024");
        QDir().mkpath(var_Dir.filePath(QStringLiteral("orders/%1/100").arg(day)));
        QDir().mkpath(var_Dir.filePath(QStringLiteral("backup/%1/200").arg(day)));
        QDir().mkpath(var_Dir.filePath(QStringLiteral("orders/%1/300").arg(day)));
        for (const QString& file : {QStringLiteral("orders/%1/100/100.prj"), QStringLiteral("orders/%1/100/100.1.dxf"),
                                    QStringLiteral("backup/%1/200/200.PRJ")}) {
            QFile out(var_Dir.filePath(file.arg(day)));
            QVERIFY(out.open(QIODevice::WriteOnly));
        }
        auto page = newPage();
        ManifestSnapshot data = snapshot({{var_Today, {{QStringLiteral("100"), order({{"1", ""}, {"2", ""}})},
                                                       {QStringLiteral("200"), order({{"1", ""}})},
                                                       {QStringLiteral("300"), order({{"1", ""}})},
                                                       {QStringLiteral(".."), order({{"1", ""}})}}},
                                          {var_Tomorrow, {{QStringLiteral("100"), order({{"1", ""}})}}}});
        page->slot_LoadData_FromThread(pack({}, data), nullptr);
        QSignalSpy steps(page.get(), &KR_ModeBase::signal_ProgressBar_AddValue);
        QSignalSpy start(page.get(), &KR_ModeBase::signal_ProgressBar_Start);
        menu(*page, dateIndex(*page, var_Today), QStringLiteral("Check Project Files"));
        QCOMPARE(start.size(), 1);
        // The run announces its total and then steps once per item. The test expects ten of each.
        QCOMPARE(start.at(0).at(1).toInt(), 4 + 6);
        QCOMPARE(steps.size(), 4 + 6);
        auto file = [&](const QString& pOrder) {
            return page->var_Model_Manifests->func_GetOrderRow(var_Today, pOrder).at(3)->data(U).toInt();
        };
        auto dxf = [&](const QDate& pDate, const QString& pOrder, const QString& pPart) {
            return page->var_Model_Parts->func_GetPartRow(pDate, pOrder, pPart).at(2)->data(U).toInt();
        };
        // Column 3 of an order row holds the project-file result in role U: 2 found, 1 missing.
        // The upper-case extension under backup counts as found, and ".." counts as missing.
        QCOMPARE(file(QStringLiteral("100")), 2);
        QCOMPARE(file(QStringLiteral("200")), 2);
        QCOMPARE(file(QStringLiteral("300")), 1);
        QCOMPARE(file(QStringLiteral("..")), 1);
        // Column 2 of a part row holds the drawing result: part 1 found (2), part 2 missing (1).
        // Tomorrow's part stays 0 because only today was checked.
        QCOMPARE(dxf(var_Today, QStringLiteral("100"), QStringLiteral("1")), 2);
        QCOMPARE(dxf(var_Today, QStringLiteral("100"), QStringLiteral("2")), 1);
        QCOMPARE(dxf(var_Tomorrow, QStringLiteral("100"), QStringLiteral("1")), 0);

        // The refused name and an order with no folder each raise a box. The first box is titled
        // "Open Order in Explorer" and reads "No Order Files".
        page->func_OpenOrderFolder(var_Today, QStringLiteral(".."));
        page->func_OpenOrderFolder(var_Tomorrow, QStringLiteral("100"));
        QCOMPARE(var_Boxes.size(), 2);
        QCOMPARE(var_Boxes.at(0).title, QStringLiteral("Open Order in Explorer"));
        QCOMPARE(var_Boxes.at(0).text, QStringLiteral("No Order Files"));
    }

    // The grant starts the copy; the lock goes back when the dialog goes, or
    // at once when the folder dialog is cancelled.
    void download()
    {
        // Orders 500 and 501 each get a project file and a Csv folder with a csv file under
        // upload. Order 502 has nothing there.
        const QString upload = var_Dir.filePath(QStringLiteral("upload"));
        for (const QString& order : {QStringLiteral("500"), QStringLiteral("501")}) {
            QDir().mkpath(QStringLiteral("%1/%2/Csv").arg(upload, order));
            QFile project(QStringLiteral("%1/%2/%2.prj").arg(upload, order));
            QVERIFY(project.open(QIODevice::WriteOnly));
            QFile csv(QStringLiteral("%1/%2/Csv/%2.csv").arg(upload, order));
            QVERIFY(csv.open(QIODevice::WriteOnly));
        }
        auto page = newPage();
        const QDate date(2024, 4, 2);
        ManifestSnapshot data = snapshot({{date, {{QStringLiteral("500"), order({{"1", ""}})},
                                                  {QStringLiteral("501"), order({{"1", ""}})},
                                                  {QStringLiteral("502"), order({{"1", ""}})}}}});
        page->slot_LoadData_FromThread(pack({}, data), nullptr);
        QSignalSpy sent(page.get(), &KR_ModeBase::signal_SendSocketData);

        // Cancelled folder dialog.
        menu(*page, dateIndex(*page, date), QStringLiteral("Download Projects"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).at(1).toByteArray(), QByteArrayLiteral("1"));
        // A rejected folder dialog makes the grant send "0" straight back.
        Mode_Manifest::func_SetDialogRunner([](QDialog*) { return int(QDialog::Rejected); });
        QByteArray granted("1|Person Ann");
        page->func_CommandAnswer(1007, granted);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(1).at(1).toByteArray(), QByteArrayLiteral("0"));

        // Chosen folder: two copied, one without files.
        menu(*page, dateIndex(*page, date), QStringLiteral("Download Projects"));
        QString start;
        // The runner records the folder the dialog starts in, then selects upload through its
        // parent folder and name, and accepts.
        Mode_Manifest::func_SetDialogRunner([&](QDialog* pDialog) {
            auto* dialog = qobject_cast<QFileDialog*>(pDialog);
            start = dialog->directory().absolutePath();
            dialog->setDirectory(QFileInfo(upload).path());
            dialog->selectFile(QFileInfo(upload).fileName());
            return int(QDialog::Accepted);
        });
        sent.clear();
        page->func_CommandAnswer(1007, granted);
        Mode_Manifest::func_SetDialogRunner({});
        // The dialog starts in the folder set as FRONTEND/Folder/UploadProjects.
        QCOMPARE(start, QDir(upload).absolutePath());
        auto* info = page->findChild<Dialog_DownloadProjects_Info*>();
        QVERIFY(info);
        // The copy runs on another thread. The test waits for "Finished", then for the dialog to
        // allow closing and the page to drop its download thread.
        QTRY_COMPARE_WITH_TIMEOUT(info->var_LEdit_Status->text(), QStringLiteral("Finished"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(info->var_CanClose && !page->func_DownloadThread(), 20000);
        QCOMPARE(info->var_Manifest->text(), QStringLiteral("02-04-2024"));
        QVERIFY2(info->var_Count_Success->text() == QStringLiteral("2"),
                 qPrintable(QStringLiteral("ok %1, none %2, error %3").arg(info->var_Count_Success->text(),
                     info->var_Count_NoFiles->text(), info->var_Count_Error->text())));
        QCOMPARE(info->var_Count_NoFiles->text(), QStringLiteral("1"));
        // Files are copied under the orders root into a folder named by the date in dd-MM-yyyy
        // form, one folder per order, with the Csv folder kept.
        QVERIFY(QFileInfo::exists(var_Dir.filePath(QStringLiteral("orders/02-04-2024/500/500.prj"))));
        QVERIFY(QFileInfo::exists(var_Dir.filePath(QStringLiteral("orders/02-04-2024/501/Csv/501.csv"))));
        // The lock stays held while the info dialog is open. Closing it deletes the dialog, and
        // only then is "0" sent.
        QVERIFY(sent.isEmpty());
        QPointer<Dialog_DownloadProjects_Info> guarded(info);
        info->close();
        QTRY_VERIFY_WITH_TIMEOUT(!guarded, 10000);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).at(1).toByteArray(), QByteArrayLiteral("0"));
    }

    void downloadWorker_data()
    {
        // Each row gives whether the orders root is set, the orders selected, whether the source
        // is a single order's folder, and the status expected for each progress signal.
        QTest::addColumn<QString>("root");
        QTest::addColumn<QStringList>("orders");
        QTest::addColumn<bool>("single");
        QTest::addColumn<QList<int>>("statuses");
        QTest::newRow("empty selection") << "orders" << QStringList() << false << QList<int>();
        // The same order twice: the first copy succeeds (0), and the second finds it already there
        // (1).
        QTest::newRow("twice: copied, then already there")
            << "orders" << QStringList{"600", "600"} << false << QList<int>{0, 1};
        QTest::newRow("missing source before existing target")
            << "orders" << QStringList{"601"} << false << QList<int>{2};
        QTest::newRow("refused name") << "orders" << QStringList{".."} << false << QList<int>{2};
        QTest::newRow("single order, other folder name") << "orders" << QStringList{"602"} << true << QList<int>{3};
        QTest::newRow("no orders root") << "" << QStringList{"600"} << false << QList<int>{3};
    }

    void downloadWorker()
    {
        QFETCH(QString, root);
        QFETCH(QStringList, orders);
        QFETCH(bool, single);
        QFETCH(QList<int>, statuses);
        // Each row gets its own directory, so a copy made by one row is never seen by another.
        // Only order 600 has source files.
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("src/600")));
        QFile project(dir.filePath(QStringLiteral("src/600/600.prj")));
        QVERIFY(project.open(QIODevice::WriteOnly));
        QFile csv(dir.filePath(QStringLiteral("src/600/600.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // A target folder for 601 already exists while 601 has no source, and the test expects the
        // missing source to be reported (2).
        QDir().mkpath(dir.filePath(QStringLiteral("store/01-01-2024/601")));
        // An empty root clears the orders setting for the run. The normal setting is restored
        // after the thread ends.
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/Orders"), root.isEmpty() ? QString() : dir.filePath(QStringLiteral("store")));
        QMap<QDate, QStringList> selection;
        if (!orders.isEmpty())
            selection.insert(QDate(2024, 1, 1), orders);
        // In single mode the source is src/600 itself, although the order is 602.
        auto* worker = new KR_Thread_DownloadProjects(selection, single ? dir.filePath(QStringLiteral("src/600")) : dir.filePath(QStringLiteral("src")), single);
        QSignalSpy started(worker, &KR_Thread_DownloadProjects::signal_CopyStarted);
        QSignalSpy progress(worker, &KR_Thread_DownloadProjects::signal_Progress);
        QSignalSpy finished(worker, &KR_Thread_DownloadProjects::signal_CopyFinished);
        // The thread's deletion marks the end of the run, so a QPointer watches it. The worker is
        // moved to the thread before the thread starts.
        QThread* thread = KR_ThreadBase::func_CreateStartThread(worker);
        QPointer<QThread> guarded(thread);
        worker->moveToThread(thread);
        thread->start();
        QTRY_VERIFY_WITH_TIMEOUT(!guarded, 20000);
        var_Settings->setValue(QStringLiteral("NETWORK/Folder/Orders"), var_Dir.filePath(QStringLiteral("orders")));
        QCOMPARE(started.size(), 1);
        // The started count is the selection's length, duplicates included, and finished is sent
        // once even for an empty selection.
        QCOMPARE(started.at(0).at(0).toInt(), orders.size());
        QCOMPARE(finished.size(), 1);
        QList<int> got;
        for (const QList<QVariant>& signal : std::as_const(progress))
            got.append(signal.at(0).toInt());
        QCOMPARE(got, statuses);
    }

    void reworkDialog()
    {
        QDate date;
        QString order;
        QString part;
        // The dialog writes its results through the three pointers when OK is clicked. Its date
        // starts at the current day.
        Dialog_Rework dialog(nullptr, &date, &order, &part);
        QCOMPARE(dialog.var_Manifest->date(), QDate::currentDate());
        dialog.var_Manifest->setDate(var_Today);
        // The order and part are trimmed of blanks before they are stored.
        dialog.var_Order->setText(QStringLiteral(" 100240 "));
        dialog.var_Part->setText(QStringLiteral(" A"));
        dialog.var_Button_OK->click();
        QCOMPARE(date, var_Today);
        QCOMPARE(order, QStringLiteral("100240"));
        QCOMPARE(part, QStringLiteral("A"));
    }

    // The toolbar opens the reports for today, the date menu for its row's date.
    void reports()
    {
        auto page = newPage();
        page->show();
        page->slot_LoadData_FromThread(pack({}, snapshot({{var_Today, {{QStringLiteral("100"), order({{"1", ""}})}}}})),
                                       nullptr);
        QStringList opened;
        // Each dialog is recorded by class name and the date it shows, then rejected.
        // SlabAreaStatistic's date is never read, so its entry ends with a blank.
        Mode_Manifest::func_SetDialogRunner([&](QDialog* pDialog) {
            QDate date;
            if (auto* strips = qobject_cast<Dialog_Strips*>(pDialog))
                date = strips->var_ManifestDate->date();
            else if (auto* info = qobject_cast<Dialog_ManifestInfo*>(pDialog))
                date = info->var_DateEdit_Manifest->date();
            opened.append(QStringLiteral("%1 %2").arg(QString::fromLatin1(pDialog->metaObject()->className()),
                                                      date.toString(Qt::ISODate)));
            // The expected list contains no "with a parent" entry, so each dialog is expected to
            // open without a parent.
            if (pDialog->parent())
                opened.append(QStringLiteral("with a parent"));
            return int(QDialog::Rejected);
        });
        for (const char* name : {"Manifest_Action_Strip", "Manifest_Action_Info", "Manifest_Action_SlabsArea"})
            page->func_ToolbarAction(QString::fromLatin1(name))->trigger();
        const QModelIndex today = dateIndex(*page, var_Today);
        menu(*page, today, QStringLiteral("Strips..."));
        menu(*page, today, QStringLiteral("Manifest Statistic..."));
        Mode_Manifest::func_SetDialogRunner({});
        // The toolbar reports use the current day, while the date menu uses its row's day.
        const QString now = QDate::currentDate().toString(Qt::ISODate);
        QCOMPARE(opened, (QStringList{"Dialog_Strips " + now, "Dialog_ManifestInfo " + now, "Dialog_SlabAreaStatistic ",
                                      "Dialog_Strips 2024-03-05", "Dialog_ManifestInfo 2024-03-05"}));
    }
};

// QTEST_MAIN creates the QApplication that the widgets and the clipboard need, then runs every
// private slot.
QTEST_MAIN(tst_Mode_Manifest)
#include "tst_Mode_Manifest.moc"


// The nesting dialogs, offscreen: their icons, the drawing's paging and
// highlighting, reservation progress, stock quantities and extra upstands.

#include "Dialog_AddExtraUpstand.h"
#include "Dialog_CancelSlabs.h"
#include "Dialog_DxfInfo.h"
#include "KR_AnswerWait.h"
#include "KR_MessageBox.h"
#include "KR_ModeBase.h"
#include "KR_Model_Nesting.h"
#include "KR_NestingRoutes.h"
#include "Dialog_NestingReservation.h"
#include "Dialog_StockProduction_ModelPartGroups.h"
#include "Dialog_StockProduction_ModelParts.h"
#include "KR_Model_ExtraUpstands.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Objects.h"
#include "KR_DxfR12_Nesting.h"
#include "TQuenlow_NS.h"

#include <QAbstractGraphicsShapeItem>
#include <QCheckBox>
#include <QIcon>
#include <QGraphicsLineItem>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGraphicsView>
#include <QTableView>
#include <QTreeView>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTest>

namespace
{
// A column of the current test row, usable inside an expression.
template <typename T> T fetch(const char* pName)
{
    // Returns a copy of the named column of the current data row, which QFETCH cannot do inside an
    // expression; T must be the exact type the column was added with, because the pointer from
    // QTest::qData is cast to T unchecked.
    return *static_cast<T*>(QTest::qData(pName, qMetaTypeId<T>()));
}
} // namespace

using Nesting::KR_MAP_MANIFESTS;

namespace
{
// var_D1 comes before var_D2, and the expected part strings always list var_D1's parts first,
// whatever order the map literals give.
const QDate var_D1(2026, 3, 1);
const QDate var_D2(2026, 3, 2);

// If KR_SOURCE_DIR is unset, QDir gets an empty path and means the current directory, so the
// returned path is relative to where the test runs.
QString partDrawing()
{
    return QDir(qEnvironmentVariable("KR_SOURCE_DIR")).filePath(QStringLiteral("tests/dxf/data/part_rectangle.dxf"));
}

// Pen width of every entity of a drawing, in row order (-1: no shape).
QList<double> penWidths(const KR_DxfR12& pDrawing)
{
    // One entry per entity row, so the result lines up with the expected width lists in
    // drawingHighlight_data.
    QList<double> widths;
    const KR_DxfR12_Model_Entities* model = pDrawing.var_Model_Entities;
    for (int row = 0; row < model->rowCount(); ++row) {
        // The graphics item behind an entity is read from the metadata column under Qt::UserRole +
        // 5.
        const auto pack = model->index(row, KR_DxfR12_Model_Entities::COL_METADATA)
                              .data(Qt::UserRole + 5)
                              .value<KR_DxfR12_MDPack>();
        const auto* shape = dynamic_cast<QAbstractGraphicsShapeItem*>(pack.var_Item);
        // QGraphicsLineItem does not derive from QAbstractGraphicsShapeItem, so lines need their
        // own cast; a null item or any other item type fails both casts and gives -1.
        const auto* line = dynamic_cast<QGraphicsLineItem*>(pack.var_Item);
        widths.append(shape ? shape->pen().widthF() : (line ? line->pen().widthF() : -1.0));
    }
    return widths;
}

// Texts of a list's rows in row order, compared whole against the expected lists.
QStringList items(const QListWidget* pList)
{
    QStringList texts;
    for (int row = 0; row < pList->count(); ++row)
        texts << pList->item(row)->text();
    return texts;
}
} // namespace

// Runs every nesting dialog offscreen; message boxes go through a recording handler, so no modal
// box blocks the run and each test can compare what it would have shown.
class tst_Nesting_Dialogs : public QObject
{
    Q_OBJECT

    // "title|text" of every box shown.
    QStringList var_Boxes;

private slots:
    void initTestCase()
    {
        // The routes are filled once, before any dialog of the run is built.
        func_FillNestingRoutes();
        // Each box is recorded as title and text joined by '|', and every box is answered with Ok.
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes << pTitle + QLatin1Char('|') + pText;
            return QMessageBox::Ok;
        });
    }
    // QTest calls init before each test function and again for each data row, so boxes from one
    // row never count in the next.
    void init() { var_Boxes.clear(); }
    void icons();
    void drawingInfo();
    void drawingHighlight_data();
    void drawingHighlight();
    void reservation_data();
    void reservation();
    void reservationNoAnswer_data();
    void reservationNoAnswer();
    void reservationReasons();
    void reservationNoParts_data();
    void reservationNoParts();
    void cancelSlabsNoAnswer_data();
    void cancelSlabsNoAnswer();
    void stockQuantities();
    void extraUpstands();
};

void tst_Nesting_Dialogs::reservation_data()
{
    // Each column lists parts as "[date]  order_part", the same form as var_RequestedParts.
    QTest::addColumn<KR_MAP_MANIFESTS>("accepted");
    QTest::addColumn<QStringList>("loaded");
    QTest::addColumn<KR_MAP_MANIFESTS>("noFiles");
    QTest::addColumn<QStringList>("cancelled");

    // Request: order 12 with part A twice on var_D1, order 7 with part B on var_D2; both A parts
    // load and B has no files, so 2 + 1 = 3 steps finish the bar.
    QTest::newRow("all accepted")
        << KR_MAP_MANIFESTS{{var_D2, {{"7", {"B"}}}}, {var_D1, {{"12", {"A", "A"}}}}}
        << QStringList{"[01-03-2026]  12_A", "[01-03-2026]  12_A"}
        << KR_MAP_MANIFESTS{{var_D2, {{"7", {"B"}}}}} << QStringList();
    // Nothing accepted: all three requested parts are cancelled, and those three alone finish the
    // bar.
    QTest::newRow("all refused") << KR_MAP_MANIFESTS() << QStringList() << KR_MAP_MANIFESTS()
                                 << QStringList{"[01-03-2026]  12_A", "[01-03-2026]  12_A", "[02-03-2026]  7_B"};
    // Order 12 is missing from the answer, so both copies of A are cancelled together; 1 loaded B
    // + 2 cancelled A = 3.
    QTest::newRow("duplicate refused together")
        << KR_MAP_MANIFESTS{{var_D2, {{"7", {"B"}}}}} << QStringList{"[02-03-2026]  7_B"} << KR_MAP_MANIFESTS()
        << QStringList{"[01-03-2026]  12_A", "[01-03-2026]  12_A"};
}

void tst_Nesting_Dialogs::reservation()
{
    // Same request in every row; only the answers differ.
    const KR_MAP_MANIFESTS request{{var_D2, {{"7", {"B"}}}}, {var_D1, {{"12", {"A", "A"}}}}};
    QWidget parent;
    // Owned by a stack parent and also delete-on-close, so it is gone either way when the test
    // returns.
    auto* dialog = new Dialog_NestingReservation(&parent, &request);
    QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
    // Duplicates are kept, and var_D1's parts come first even though the literal lists var_D2
    // first.
    QCOMPARE(dialog->var_RequestedParts,
             (QStringList{"[01-03-2026]  12_A", "[01-03-2026]  12_A", "[02-03-2026]  7_B"}));
    auto* bar = dialog->findChild<QProgressBar*>("var_PBar");
    const auto count = [dialog](const char* pName) { return dialog->findChild<QLineEdit*>(pName)->text(); };
    // A maximum of 0 puts QProgressBar into its busy state while no answer has come.
    QCOMPARE(bar->maximum(), 0);
    QCOMPARE(count("var_Count_ReservationList"), QStringLiteral("0"));

    dialog->slot_SetAccepted(fetch<KR_MAP_MANIFESTS>("accepted"));
    // The maximum is the number of requested parts in every row, not the number accepted.
    QCOMPARE(bar->maximum(), 3);
    // The answer uses up the request list; what is left of it is what the server refused.
    QVERIFY(dialog->var_RequestedParts.isEmpty());
    const QStringList cancelled = fetch<QStringList>("cancelled");
    QCOMPARE(items(dialog->findChild<QListWidget*>("var_ListWidget_CancelledByServer")), cancelled);
    QCOMPARE(count("var_Count_CancelledByServer"), QString::number(cancelled.size()));

    // Loaded parts come one at a time, then the parts without files arrive as one map.
    const QStringList loaded = fetch<QStringList>("loaded");
    for (const QString& part : loaded)
        dialog->slot_SetLoaded(part);
    dialog->slot_SetNoFiles(fetch<KR_MAP_MANIFESTS>("noFiles"));
    QCOMPARE(items(dialog->findChild<QListWidget*>("var_ListWidget_ReservationList")), loaded);
    QCOMPARE(count("var_Count_ReservationList"), QString::number(loaded.size()));
    // Loaded, no-files and cancelled parts together reach the maximum: 2+1+0, 0+0+3 and 1+0+2 for
    // the three rows.
    QCOMPARE(bar->value(), bar->maximum());

    // A second answer finds nothing requested: busy again, nothing cancelled.
    dialog->slot_SetAccepted(KR_MAP_MANIFESTS());
    // The request list is already empty, so the second answer cancels nothing new and only sets
    // the bar back to busy.
    QCOMPARE(bar->maximum(), 0);
    QCOMPARE(items(dialog->findChild<QListWidget*>("var_ListWidget_CancelledByServer")), cancelled);
}

// A refused part's reason is readable whole, though its column is narrow.
void tst_Nesting_Dialogs::reservationReasons()
{
    // Two orders with one part each; the empty answer refuses both.
    const KR_MAP_MANIFESTS request{{var_D1, {{"100242", {"A"}}}}, {var_D2, {{"100250", {"U1"}}}}};
    QWidget parent;
    auto* dialog = new Dialog_NestingReservation(&parent, &request);
    dialog->slot_SetAccepted(KR_MAP_MANIFESTS());
    // A reason is given for only one of the two refused parts, and it is given after the answer.
    dialog->func_SetRefusalReasons({{"[01-03-2026]  100242_A", "already nested on QZCAL20_0001"}});
    const QListWidget* list = dialog->findChild<QListWidget*>("var_ListWidget_CancelledByServer");
    // The reason is added after two spaces and in parentheses; the part without a reason keeps its
    // bare text.
    QCOMPARE(items(list), (QStringList{"[01-03-2026]  100242_A  (already nested on QZCAL20_0001)",
                                       "[02-03-2026]  100250_U1"}));
    // The tooltip carries the full text, reason included.
    QCOMPARE(list->item(0)->toolTip(), list->item(0)->text());
    // Delete-on-close removes the dialog before its stack parent goes out of scope.
    dialog->close();
}

// Orders without parts: the answer holds nothing, and nothing more comes.
// The bar ends at once and says why the lists stay empty; a request with a
// single part still counts its way up.
void tst_Nesting_Dialogs::reservationNoParts_data()
{
    QTest::addColumn<KR_MAP_MANIFESTS>("request");
    // In all three rows the bar ends at a maximum of 1.
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("format");
    // The wording says "order" and "has" for one order.
    QTest::newRow("one order") << KR_MAP_MANIFESTS{{var_D1, {{"100270", {}}}}} << 1
                               << QStringLiteral("The order 100270 has no parts to reserve");
    // For more than one order, the wording says "orders" and "have" and lists the numbers
    // comma-separated.
    QTest::newRow("three orders") << KR_MAP_MANIFESTS{{var_D1, {{"100270", {}}, {"100271", {}}, {"100272", {}}}}} << 1
                                  << QStringLiteral("The orders 100270, 100271, 100272 have no parts to reserve");
    // Order 100271 has part A, which the empty answer refuses; that one part fills the bar, and
    // QProgressBar's default "%p%" text stays.
    QTest::newRow("one part") << KR_MAP_MANIFESTS{{var_D1, {{"100270", {}}, {"100271", {"A"}}}}} << 1
                              << QStringLiteral("%p%");
}

void tst_Nesting_Dialogs::reservationNoParts()
{
    QFETCH(KR_MAP_MANIFESTS, request);
    QFETCH(int, maximum);
    QFETCH(QString, format);
    QWidget parent;
    // QPointer, because delete-on-close can remove the dialog while the test still uses it.
    QPointer<Dialog_NestingReservation> dialog = new Dialog_NestingReservation(&parent, &request);
    dialog->show();
    // The wait for the server's answer starts when the dialog is shown.
    QVERIFY(dialog->var_AnswerWait->func_IsWaiting());
    auto* bar = dialog->findChild<QProgressBar*>("var_PBar");

    // The server drops orders without parts: its answer is empty.
    dialog->slot_SetAccepted(KR_MAP_MANIFESTS());
    dialog->slot_SetNoFiles(KR_MAP_MANIFESTS());
    // Both answers together end the wait before any timeout.
    QVERIFY(!dialog->var_AnswerWait->func_IsWaiting());
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(bar->format(), format);
    QVERIFY(bar->isTextVisible());
    // An order without parts shows its reason on the bar, not in a box.
    QCOMPARE(var_Boxes, QStringList());
    QVERIFY(dialog->close());
}

// No answer in time: the bar stops and says so, the user is told and the
// screen's status shows it; the late answer is still shown.
void tst_Nesting_Dialogs::reservationNoAnswer_data()
{
    // The request always holds only order 12, part A, so these two rows cover acceptance and
    // refusal of that part.
    QTest::addColumn<KR_MAP_MANIFESTS>("accepted"); // by the late answer
    QTest::addColumn<QStringList>("cancelled");
    QTest::newRow("late answer accepts") << KR_MAP_MANIFESTS{{var_D1, {{"12", {"A"}}}}} << QStringList();
    QTest::newRow("late answer refuses") << KR_MAP_MANIFESTS() << QStringList{"[01-03-2026]  12_A"};
}

void tst_Nesting_Dialogs::reservationNoAnswer()
{
    QFETCH(KR_MAP_MANIFESTS, accepted);
    QFETCH(QStringList, cancelled);
    // A KR_ModeBase parent lets the spy see the dialog's timeout through the screen's own signal.
    KR_ModeBase screen(nullptr);
    QSignalSpy silent(&screen, &KR_ModeBase::signal_ServerNotAnswering);
    const KR_MAP_MANIFESTS request{{var_D1, {{"12", {"A"}}}}};
    QPointer<Dialog_NestingReservation> dialog = new Dialog_NestingReservation(&screen, &request);
    // The timeout in milliseconds is cut to 200 so it fires quickly; the texts below show it as
    // 0.2 s.
    dialog->var_AnswerWait->var_TimeOut = 200;
    dialog->show();
    auto* bar = dialog->findChild<QProgressBar*>("var_PBar");
    // QTRY keeps the event loop running, so the wait's timer can fire; 30 s is only an upper
    // bound.
    QTRY_COMPARE_WITH_TIMEOUT(silent.count(), 1, 30000);
    // A maximum of 1 takes the bar out of its busy state once the time runs out.
    QCOMPARE(bar->maximum(), 1);
    QCOMPARE(bar->format(), QStringLiteral("The server did not answer within 0.2 s"));
    // One box, titled for the reservation; the bar's text is the same message without the full
    // stop.
    QCOMPARE(var_Boxes, QStringList{"Nesting Reservation|The server did not answer within 0.2 s."});

    dialog->slot_SetAccepted(accepted);
    // A late answer puts back the default percentage text.
    QCOMPARE(bar->format(), QStringLiteral("%p%"));
    QCOMPARE(items(dialog->findChild<QListWidget*>("var_ListWidget_CancelledByServer")), cancelled);
    QVERIFY(!dialog->var_AnswerWait->func_IsWaiting());
    // The late answer raises no second timeout signal and no second box.
    QCOMPARE(silent.count(), 1);
    QCOMPARE(var_Boxes.size(), 1);
    QVERIFY(dialog->close());
    // With WA_DeleteOnClose, close() deletes the dialog later through deleteLater, so the test
    // polls until the QPointer is null.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
}

// No answer in time after slabs are sent: the dialog is usable again, the
// user is told and the screen's status shows it; late answers still show
// and the last of them ends the wait.
void tst_Nesting_Dialogs::cancelSlabsNoAnswer_data()
{
    // The second row's error answer arrives before the silence, so it is left out of the late
    // answers.
    QTest::addColumn<QList<int>>("before"); // answers before the silence
    QTest::newRow("silent from the start") << QList<int>();
    QTest::newRow("silent after an answer") << QList<int>{TQuenlow_NS::NESTING_CANCELSLABS_ERROR};
}

void tst_Nesting_Dialogs::cancelSlabsNoAnswer()
{
    QFETCH(QList<int>, before);
    KR_ModeBase screen(nullptr);
    QSignalSpy silent(&screen, &KR_ModeBase::signal_ServerNotAnswering);
    auto* dialog = new Dialog_CancelSlabs(&screen);
    dialog->var_AnswerWait->var_TimeOut = 200;
    // One checkable slab, already checked, so the cancel button has something to send.
    auto* slab = new QStandardItem(QStringLiteral("S1"));
    slab->setCheckable(true);
    slab->setCheckState(Qt::Checked);
    dialog->var_Model_Slabs->appendRow(slab);
    QSignalSpy sent(dialog, &Dialog_CancelSlabs::signal_SlabsSelected);
    // The clicked slot is called by name, with no click on any button.
    QVERIFY(QMetaObject::invokeMethod(dialog, "on_var_Button_CancelSlabs_clicked"));
    QCOMPARE(sent.count(), 1);
    auto* pages = dialog->findChild<QStackedWidget*>("var_StackedWidget");
    auto* bar = dialog->findChild<QProgressBar*>("var_ProgressBar");
    // While the request is open, the pages are disabled.
    QVERIFY(!pages->isEnabled());
    for (int command : before)
        dialog->slot_AnswerFromServer(command, QByteArray());
    QTRY_COMPARE_WITH_TIMEOUT(silent.count(), 1, 30000);
    // After the timeout, the dialog is usable again and the bar is hidden.
    QVERIFY(pages->isEnabled());
    QVERIFY(bar->isHidden());
    QCOMPARE(var_Boxes, QStringList{"Cancelling Slabs|The server did not answer within 0.2 s."});

    // Late answers come in this fixed order, skipping any already given; only the OK answer
    // carries the slab name S1.
    for (int command : {TQuenlow_NS::NESTING_CANCELSLABS_OK, TQuenlow_NS::NESTING_CANCELSLABS_ERROR,
                        TQuenlow_NS::NESTING_CANCELSLABS_OK_PARTS}) {
        if (!before.contains(command))
            dialog->slot_AnswerFromServer(command, command == TQuenlow_NS::NESTING_CANCELSLABS_OK ? "S1" : "");
    }
    // Only the OK answer's S1 becomes a result row.
    QCOMPARE(dialog->var_Model_Result->rowCount(), 1);
    // The last of the late answers ends the wait.
    QVERIFY(!dialog->var_AnswerWait->func_IsWaiting());
    QVERIFY(pages->isEnabled());
    QVERIFY(bar->isHidden());
    QCOMPARE(silent.count(), 1);
    QCOMPARE(var_Boxes.size(), 1);
}

void tst_Nesting_Dialogs::stockQuantities()
{
    using namespace Dialog_StockProduction;
    // The two models are used without their dialog; the connect below links their quantities.
    KR_DialogModel_PartGroups groups(nullptr);
    KR_DialogModel_Parts parts(nullptr);
    connect(&parts, &KR_DialogModel_Parts::signal_SetQty, &groups, &KR_DialogModel_PartGroups::slot_SetQty);
    // Group, part and SKU: G1/P1 has variants S1 and S2, and G2/P1 has S1.
    const QList<QStringList> records{{"G1", "P1", "S1"}, {"G1", "P1", "S2"}, {"G2", "P1", "S1"}};
    for (const QStringList& record : records) {
        QList<QStandardItem*> row = parts.func_CreateRow();
        for (int column : {0, 1})
            row[column]->setData(record[column], Qt::UserRole);
        // Only columns 0 and 1 and the SKU column are filled; the other columns keep what
        // func_CreateRow gave them.
        row[KR_DialogModel_Parts::COL_SKU]->setData(record[2], Qt::UserRole);
        parts.appendRow(row);
    }
    for (const QString& group : {QStringLiteral("G1"), QStringLiteral("G2")}) {
        QList<QStandardItem*> row = groups.func_CreateRow();
        row[0]->setData(group, Qt::UserRole);
        row[1]->setData(QStringLiteral("P1"), Qt::UserRole);
        groups.appendRow(row);
    }
    // Quantity can be edited; the SKU column cannot.
    QVERIFY(parts.flags(parts.index(0, KR_DialogModel_Parts::COL_QTY)) & Qt::ItemIsEditable);
    QVERIFY(!(parts.flags(parts.index(0, KR_DialogModel_Parts::COL_SKU)) & Qt::ItemIsEditable));

    // Quantities below 1 count as 0; a group shows the total of its variants.
    const QList<std::tuple<int, QVariant, uint, uint>> steps{
        {0, -3, 0, 0}, {0, 5, 0, 5}, {1, 5, 0, 10}, {1, 0, 0, 5}, {2, "2", 0, 2}};
    for (const auto& [row, value, stored, total] : steps) {
        Q_UNUSED(stored)
        QVERIFY(parts.setData(parts.index(row, KR_DialogModel_Parts::COL_QTY), value));
        // Parts rows 0 and 1 belong to G1, which is groups row 0; parts row 2 belongs to G2, which
        // is groups row 1.
        const int group = row == 2 ? 1 : 0;
        QCOMPARE(groups.index(group, 4).data(Qt::UserRole).toUInt(), total);
    }
    // Row 1 stores exactly 0 after its last step.
    QCOMPARE(parts.index(1, KR_DialogModel_Parts::COL_QTY).data(Qt::UserRole), QVariant(0));
    QCOMPARE(groups.index(0, 4).data(Qt::UserRole).toUInt(), 5u);

    // The variants filter: nothing while group or part is empty.
    parts.var_Proxy->slot_SetFilter(QStringLiteral("G1"), QString());
    // The filter is invalidated by hand after each change, before the rows are counted.
    parts.var_Proxy->slot_InvalidateFilter();
    QCOMPARE(parts.var_Proxy->rowCount(), 0);
    parts.var_Proxy->slot_SetFilter(QStringLiteral("G1"), QStringLiteral("P1"));
    parts.var_Proxy->slot_InvalidateFilter();
    // Group G1 with part P1 matches parts rows 0 and 1.
    QCOMPARE(parts.var_Proxy->rowCount(), 2);

    // SKUs not in the slab stock are dropped (no stock is loaded here).
    QVERIFY(parts.func_Result().isEmpty());
}

void tst_Nesting_Dialogs::extraUpstands()
{
    // Widths are map keys, so the combo box lists them in ascending key order: 100 mm first.
    QMap<double, QString> widths{{150.0, "150 mm"}, {100.0, "100 mm"}};
    QWidget parent;
    Dialog_AddExtraUpstand dialog(&parent, &widths);
    // Not delete-on-close, so a stack object is fine and the map can be read after OK.
    QVERIFY(!dialog.testAttribute(Qt::WA_DeleteOnClose));
    auto* sku = dialog.findChild<QComboBox*>("var_CBox_SKU");
    auto* width = dialog.findChild<QComboBox*>("var_CBox_Width");
    auto* add = dialog.findChild<QPushButton*>("var_Button_ADD");
    QCOMPARE(width->count(), 2);
    QCOMPARE(width->itemText(0), QStringLiteral("100 mm"));

    // No SKU: ADD does nothing.
    add->click();
    QCOMPARE(dialog.var_Model_ExtraUpstands->rowCount(), 0);

    sku->addItems({"QZWHT20", "QZBLK20"});
    sku->setCurrentIndex(0);
    // Index 1 is 150 mm.
    width->setCurrentIndex(1);
    add->click();
    // A second click with the same SKU and width adds no row.
    add->click();
    QCOMPARE(dialog.var_Model_ExtraUpstands->rowCount(), 1);
    QCOMPARE(dialog.var_Model_ExtraUpstands->index(0, 3).data(Qt::UserRole).toDouble(), 150.0);
    QCOMPARE(dialog.var_Model_ExtraUpstands->index(0, 5).data(Qt::UserRole), QVariant(true));
    // A SKU the stock does not know: no colour, length -1, thickness 0.
    QCOMPARE(dialog.var_Model_ExtraUpstands->index(0, 2).data(Qt::UserRole).toDouble(), -1.0);
    width->setCurrentIndex(0);
    add->click();
    sku->setCurrentIndex(1);
    // Rows are (QZWHT20, 150), (QZWHT20, 100) and (QZBLK20, 100).
    add->click();
    QCOMPARE(dialog.var_Model_ExtraUpstands->rowCount(), 3);
    // The result map is filled only on OK.
    QVERIFY(dialog.var_ExtraUpstands.isEmpty());

    dialog.show();
    dialog.findChild<QPushButton*>("var_Button_OK")->click();
    QVERIFY(!dialog.isVisible());
    // Each SKU's widths follow row order, so QZWHT20 gets 150 before 100.
    QCOMPARE(dialog.var_ExtraUpstands, (QMap<QString, QList<double>>{{"QZWHT20", {150.0, 100.0}}, {"QZBLK20", {100.0}}}));
}

void tst_Nesting_Dialogs::icons()
{
    // Each icon must load from the resources; a null 16x16 pixmap means the path is not there, and
    // QVERIFY2 reports which one.
    for (const char* path :
         {":/Icons/Add/Add_16x16.png", ":/Icons/Cancel/Cancel_16x16.png", ":/Icons/Check/Check_16x16.png",
          ":/Icons/Navigation/First_24x24.png", ":/Icons/Navigation/Last_24x24.png", ":/Icons/Navigation/Next_24x24.png",
          ":/Icons/Navigation/Previous_24x24.png", ":/Icons/Next/Next_16x16.png", ":/Icons/Refresh/Refresh_16x16.png"})
        QVERIFY2(!QIcon(QString::fromLatin1(path)).pixmap(16, 16).isNull(), path);
}

void tst_Nesting_Dialogs::drawingHighlight_data()
{
    // The layer or object chosen last; the other view's row was chosen first.
    QTest::addColumn<QString>("layer");
    // A row of the objects tree, given by the enum's int value.
    QTest::addColumn<int>("kind");
    // A child row of that kind, or -1 to choose the kind itself.
    QTest::addColumn<int>("object");
    // Highlighted entities have a pen width of 4, all others 0.
    QTest::addColumn<QList<double>>("widths");
    // Entities in file order: four outline lines, the sink's eight lines and
    // arcs, the hole, the socket polyline, then one outside every object. No
    // object layers are set, so the sink, hole and socket are unknown objects.
    QTest::newRow("layer") << "SINK" << -1 << -1 << QList<double>{0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0};
    // The first external box is the four outline lines.
    QTest::newRow("one object") << "" << int(KR_DxfR12_Model_Objects::EXTERNAL_BOX) << 0
                                << QList<double>{4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The whole unknown kind covers sink, hole and socket, indexes 4 to 13; the last entity,
    // outside every object, stays 0.
    QTest::newRow("object kind") << "" << int(KR_DxfR12_Model_Objects::UNKNOWN) << -1
                                 << QList<double>{0, 0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0};
}

void tst_Nesting_Dialogs::drawingHighlight()
{
    QFETCH(QString, layer);
    QFETCH(int, kind);
    QFETCH(int, object);
    QFETCH(QList<double>, widths);

    KR_Model_Nesting model(nullptr);
    model.appendRow(KR_Model_Nesting::func_CreateRow());
    QStandardItem* metadata = model.item(0, KR_Model_Nesting::COL_METADATA);
    // The drawing's path goes under Qt::UserRole + 6, and Qt::UserRole + 7 is set true;
    // drawingInfo checks that together they give the row a drawing.
    metadata->setData(partDrawing(), Qt::UserRole + 6);
    metadata->setData(true, Qt::UserRole + 7);
    QWidget parent;
    // Columns 1 and 2 are the ones drawingInfo reads back in var_Order and var_Plan.
    auto* dialog = new Dialog_DxfInfo(&parent, &model, 1, 2, KR_Model_Nesting::COL_METADATA);
    dialog->show();
    dialog->func_SetCurrentIndex(0);
    QVERIFY(dialog->var_Dxf);
    auto* layers = dialog->findChild<QTableView*>("var_TableView_LAYERS");
    auto* objects = dialog->findChild<QTreeView*>("var_TreeView_OBJECTS");
    const QAbstractItemModel* kinds = objects->model();

    // The other view's row is chosen first, so the check shows that the last choice replaces it.
    if (layer.isEmpty()) {
        layers->setCurrentIndex(layers->model()->index(0, 0));
        QModelIndex index = kinds->index(kind, 0);
        if (object >= 0)
            index = kinds->index(object, 0, index);
        objects->setCurrentIndex(index);
    } else {
        objects->setCurrentIndex(kinds->index(0, 0));
        const QModelIndexList found =
            layers->model()->match(layers->model()->index(0, 0), Qt::DisplayRole, layer, 1, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        layers->setCurrentIndex(found.first());
    }
    QCOMPARE(penWidths(*dialog->var_Dxf), widths);

    // The vertex markers follow the box.
    auto* box = dialog->findChild<QCheckBox*>("var_CBox_ShowVertex");
    // Vertex markers are shown by default.
    QVERIFY(box->isChecked());
    QVERIFY(!dialog->var_Dxf->var_Vertexes.empty());
    QVERIFY(dialog->var_Dxf->var_Vertexes.front()->var_Visible);
    box->setChecked(false);
    QVERIFY(!dialog->var_Dxf->var_Vertexes.front()->var_Visible);
    // Deleted here so it is gone before the model it reads.
    delete dialog;
}

void tst_Nesting_Dialogs::drawingInfo()
{
    KR_Model_Nesting model(nullptr);
    const QString drawing =
        QDir(qEnvironmentVariable("KR_SOURCE_DIR")).filePath(QStringLiteral("tests/dxf/data/part_rectangle.dxf"));
    // The first order is 24 characters long, to check the cut; rows 1 and 2 get a drawing, row 0
    // does not.
    for (const QString& order : {QStringLiteral("123456789012345678901234"), QStringLiteral("2"),
                                 QStringLiteral("3")}) {
        model.appendRow(KR_Model_Nesting::func_CreateRow());
        const int row = model.rowCount() - 1;
        model.item(row, 1)->setData(order, Qt::UserRole);
        // The plan text is "PART-" followed by the row number.
        model.item(row, 2)->setData(QStringLiteral("PART-%1").arg(row), Qt::UserRole);
    }
    for (const int row : {1, 2}) {
        QStandardItem* metadata = model.item(row, KR_Model_Nesting::COL_METADATA);
        metadata->setData(drawing, Qt::UserRole + 6);
        metadata->setData(true, Qt::UserRole + 7);
        QVERIFY(model.func_GetMetaData(row).drawing);
    }

    QWidget parent;
    auto* dialog = new Dialog_DxfInfo(&parent, &model, 1, 2, KR_Model_Nesting::COL_METADATA);
    // Counts row changes: one for the first row, one for Next, one for Last.
    QSignalSpy rows(dialog, &Dialog_DxfInfo::signal_Mapper_ChangedCurrentIndex);
    dialog->show();
    dialog->func_SetCurrentIndex(0);
    const auto line = [dialog](const char* pName) { return dialog->findChild<QLineEdit*>(pName)->text(); };
    // Enabled state of First, Previous, Next and Last, one digit each.
    const auto enabled = [dialog]() {
        QString flags;
        for (const char* name : {"var_Button_First", "var_Button_Previous", "var_Button_Next", "var_Button_Last"})
            flags += dialog->findChild<QPushButton*>(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return flags;
    };
    auto* layers = dialog->findChild<QTableView*>("var_TableView_LAYERS");
    auto* objects = dialog->findChild<QTreeView*>("var_TreeView_OBJECTS");
    auto* view = dialog->findChild<QGraphicsView*>("var_GraphicsView");

    // No drawing loaded: texts cut to their lengths, views empty.
    QCOMPARE(line("var_Order"), QStringLiteral("12345678901234567890"));
    QCOMPARE(line("var_Plan"), QStringLiteral("PART-"));
    // On the first row, only Next and Last are enabled.
    QCOMPARE(enabled(), QStringLiteral("0011"));
    QVERIFY(!layers->model());
    QVERIFY(!view->scene());

    dialog->findChild<QPushButton*>("var_Button_Next")->click();
    QCOMPARE(line("var_Order"), QStringLiteral("2"));
    QCOMPARE(enabled(), QStringLiteral("1111"));
    QVERIFY(layers->model() && layers->model()->rowCount() > 0);
    QVERIFY(objects->model());
    QVERIFY(view->scene());
    QVERIFY(!layers->isColumnHidden(0));
    // Layer column 0 is shown and column 3 is hidden.
    QVERIFY(layers->isColumnHidden(3));

    // Choosing a layer then an object: each ends the other's highlight.
    layers->setCurrentIndex(layers->model()->index(0, 0));
    // Skipped when the drawing has no objects.
    if (objects->model()->rowCount() > 0) {
        objects->setCurrentIndex(objects->model()->index(0, 0));
        QVERIFY(!layers->currentIndex().isValid());
    }

    dialog->findChild<QPushButton*>("var_Button_Last")->click();
    // On the last row, only First and Previous are enabled.
    QCOMPARE(enabled(), QStringLiteral("1100"));
    QCOMPARE(rows.count(), 3);
    QCOMPARE(rows.last().at(0).toInt(), 2);

    // The dialog keeps the drawing on show alive after the row lets go.
    model.item(2, KR_Model_Nesting::COL_METADATA)->setData(false, Qt::UserRole + 7);
    QVERIFY(dialog->var_Dxf);
    // Row 7 is out of range: no row change and no signal.
    dialog->func_SetCurrentIndex(7);
    QCOMPARE(rows.count(), 3);

    // Back on a row without a drawing, nothing of the last one is kept.
    dialog->findChild<QPushButton*>("var_Button_First")->click();
    QVERIFY(!dialog->var_Dxf);
    QVERIFY(!view->scene());
    delete dialog;
}

QTEST_MAIN(tst_Nesting_Dialogs)
#include "tst_Nesting_Dialogs.moc"

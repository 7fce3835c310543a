/*
 * Lists the standing programs from the database in a checkable table, lets the user narrow them by
 * slab (material, colour, thickness) with a manifest date or by order, and emits the names of the
 * checked rows to be moved to the feeder. The dialog works on its own clone of the
 * "MySQL_TovikQuenlow" connection, made in the constructor and removed in the destructor. exec()
 * reloads through slot_FillModel, which builds every row off the model and inserts them only after
 * all reads succeed, then refills the filter boxes. The material, colour and thickness boxes
 * cascade through their index-change slots. Filter choices reach the proxy only when Validate
 * Filter is pressed.
 */
#include "Dialog_StandingPrograms.h"

#include "KR_Item_StdPrg.h"
#include "KR_Item_StdPrg_Manifests.h"
#include "KR_Logging.h"
#include "KR_MessageBox.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_SlabStock.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace
{
// The name under which this dialog registers its own connection; the constructor drops any
// connection left under it before cloning.
const QString connectionName() { return QStringLiteral("MySQL_TovikQuenlow_StdPrograms"); }

QPushButton* func_Button(QWidget* pParent, const char* pName, const QString& pText, const QString& pIcon,
                         const QString& pTip)
{
    auto* button = new QPushButton(QIcon(pIcon), pText, pParent);
    button->setObjectName(QLatin1String(pName));
    button->setToolTip(pTip);
    button->setCursor(Qt::PointingHandCursor);
    // Action buttons never take focus; func_Clean and the Validate Filter button set StrongFocus
    // back.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QFrame* func_Panel(QWidget* pParent, const char* pName)
{
    auto* frame = new QFrame(pParent);
    frame->setObjectName(QLatin1String(pName));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QComboBox* func_Combo(QWidget* pParent, const char* pName)
{
    auto* box = new QComboBox(pParent);
    box->setObjectName(QLatin1String(pName));
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

QPushButton* func_Clean(QWidget* pParent, const char* pName)
{
    // Clear buttons show only a small icon, with no text or tooltip.
    QPushButton* button = func_Button(pParent, pName, QString(), QStringLiteral(":/Icons/clean_22x22.png"), QString());
    button->setIconSize(QSize(14, 14));
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}
} // namespace

// Builds the form in code: the action bar sits at row 0, column 0, the filter button bar at row 0,
// column 1, the table at row 1, column 0 and the filter panel at row 1, column 1. Row 1 and column
// 0 take the extra space.
void Ui_Dialog_StandingPrograms::setupUi(QDialog* pDialog)
{
    pDialog->setObjectName(QStringLiteral("Dialog_StandingPrograms"));
    pDialog->setWindowTitle(QStringLiteral("Standing Programs"));
    pDialog->resize(1099, 634);
    pDialog->setMinimumSize(700, 500);
    pDialog->setSizeGripEnabled(true);
    gridLayout = new QGridLayout(pDialog);
    gridLayout->setVerticalSpacing(4);

    frame = func_Panel(pDialog, "frame");
    auto* actions = new QHBoxLayout(frame);
    actions->setSpacing(2);
    actions->setContentsMargins(2, 2, 2, 2);
    var_Button_SelectAll = func_Button(frame, "var_Button_SelectAll", QString(),
                                       QStringLiteral(":/Icons/Check/CheckAll_16x16.png"), QStringLiteral("Select all rows"));
    // Both select buttons start disabled; slot_FillModel enables them only when rows were loaded.
    var_Button_SelectAll->setEnabled(false);
    var_Button_UnselectAll = func_Button(frame, "var_Button_UnselectAll", QString(),
                                         QStringLiteral(":/Icons/Check/UnCheckAll_16x16.png"),
                                         QStringLiteral("Unselect all rows"));
    var_Button_UnselectAll->setEnabled(false);
    var_Button_Refresh = func_Button(frame, "var_Button_Refresh", QString(),
                                     QStringLiteral(":/Icons/Refresh/Refresh_16x16.png"), QString());
    var_Button_Move = func_Button(frame, "var_Button_Move", QStringLiteral(" To Feeder"),
                                  QStringLiteral(":/Icons/Next/Next_16x16.png"), QStringLiteral("Move Selected Programs to Feeder"));
    actions->addWidget(var_Button_SelectAll);
    actions->addWidget(var_Button_UnselectAll);
    actions->addWidget(var_Button_Refresh);
    actions->addStretch(1);
    actions->addWidget(var_Button_Move);
    gridLayout->addWidget(frame, 0, 0);

    frame_3 = func_Panel(pDialog, "frame_3");
    auto* filterBar = new QHBoxLayout(frame_3);
    filterBar->setSpacing(2);
    filterBar->setContentsMargins(2, 2, 2, 2);
    var_Button_VFilter = func_Button(frame_3, "var_Button_VFilter", QStringLiteral(" Validate Filter"),
                                     QStringLiteral(":/Icons/Filter/Filter_16x16.png"), QString());
    var_Button_VFilter->setFocusPolicy(Qt::StrongFocus);
    // As the default button, Validate Filter is pressed by Enter anywhere in the dialog.
    var_Button_VFilter->setDefault(true);
    filterBar->addWidget(var_Button_VFilter);
    filterBar->addStretch(1);
    gridLayout->addWidget(frame_3, 0, 1);

    var_TableView = new QTableView(pDialog);
    var_TableView->setObjectName(QStringLiteral("var_TableView"));
    var_TableView->setMinimumWidth(260);
    var_TableView->setAutoScrollMargin(14);
    var_TableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    var_TableView->setAlternatingRowColors(true);
    var_TableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    var_TableView->setIconSize(QSize(14, 14));
    var_TableView->setSortingEnabled(true);
    gridLayout->addWidget(var_TableView, 1, 0);

    frame_2 = func_Panel(pDialog, "frame_2");
    frame_2->setMinimumWidth(100);
    auto* filters = new QVBoxLayout(frame_2);
    var_FilterGBox_ColourManifest = new QGroupBox(frame_2);
    var_FilterGBox_ColourManifest->setObjectName(QStringLiteral("var_FilterGBox_ColourManifest"));
    var_FilterGBox_ColourManifest->setCheckable(true);
    // Both filter groups start unchecked; the clicked slots uncheck the other group whenever the
    // user checks one.
    var_FilterGBox_ColourManifest->setChecked(false);
    auto* colourGrid = new QGridLayout(var_FilterGBox_ColourManifest);
    colourGrid->setSpacing(4);
    label = new QLabel(QStringLiteral("Colour"), var_FilterGBox_ColourManifest);
    label->setObjectName(QStringLiteral("label"));
    var_CBox_Material = func_Combo(var_FilterGBox_ColourManifest, "var_CBox_Material");
    var_CBox_Colour = func_Combo(var_FilterGBox_ColourManifest, "var_CBox_Colour");
    var_CBox_Thick = func_Combo(var_FilterGBox_ColourManifest, "var_CBox_Thick");
    auto* slab = new QHBoxLayout();
    slab->addWidget(var_CBox_Material);
    slab->addWidget(var_CBox_Colour);
    slab->addWidget(var_CBox_Thick);
    var_Button_CleanFilter_Colour = func_Clean(var_FilterGBox_ColourManifest, "var_Button_CleanFilter_Colour");
    label_2 = new QLabel(QStringLiteral("Manifest"), var_FilterGBox_ColourManifest);
    label_2->setObjectName(QStringLiteral("label_2"));
    var_CBox_Manifest = func_Combo(var_FilterGBox_ColourManifest, "var_CBox_Manifest");
    var_Button_CleanFilter_Manifest = func_Clean(var_FilterGBox_ColourManifest, "var_Button_CleanFilter_Manifest");
    colourGrid->addWidget(label, 0, 0);
    colourGrid->addLayout(slab, 0, 1);
    colourGrid->addWidget(var_Button_CleanFilter_Colour, 0, 2);
    colourGrid->addWidget(label_2, 1, 0);
    colourGrid->addWidget(var_CBox_Manifest, 1, 1);
    colourGrid->addWidget(var_Button_CleanFilter_Manifest, 1, 2);
    filters->addWidget(var_FilterGBox_ColourManifest);

    var_FilterGBox_Order = new QGroupBox(frame_2);
    var_FilterGBox_Order->setObjectName(QStringLiteral("var_FilterGBox_Order"));
    var_FilterGBox_Order->setCheckable(true);
    var_FilterGBox_Order->setChecked(false);
    auto* orderGrid = new QGridLayout(var_FilterGBox_Order);
    orderGrid->setSpacing(4);
    label_3 = new QLabel(QStringLiteral("Order"), var_FilterGBox_Order);
    label_3->setObjectName(QStringLiteral("label_3"));
    var_LineEdit_Order = new QLineEdit(var_FilterGBox_Order);
    var_LineEdit_Order->setObjectName(QStringLiteral("var_LineEdit_Order"));
    var_LineEdit_Order->setClearButtonEnabled(true);
    orderGrid->addWidget(label_3, 0, 0);
    orderGrid->addWidget(var_LineEdit_Order, 0, 1);
    filters->addWidget(var_FilterGBox_Order);
    filters->addStretch(1);
    gridLayout->addWidget(frame_2, 1, 1);
    gridLayout->setRowStretch(1, 1);
    gridLayout->setColumnStretch(0, 1);
    // Binds every on_<objectName>_<signal> slot by object name, so the names set above must match
    // the slot names or those slots stay unconnected.
    QMetaObject::connectSlotsByName(pDialog);
}

Dialog_StandingPrograms::Dialog_StandingPrograms(QWidget* parent)
    : QDialog(parent),
      var_Model_StdPrograms(new QStandardItemModel(0, 2, this)),
      var_Proxy_StdPrograms(new KR_ProxyModel_StdPrograms(this))
{
    // A connection left under this name is dropped so the clone below can take the name.
    if (QSqlDatabase::contains(connectionName()))
        QSqlDatabase::removeDatabase(connectionName());
    // The clone is made only when the main connection exists; otherwise no connection with this
    // name is registered.
    if (QSqlDatabase::contains(QStringLiteral("MySQL_TovikQuenlow")))
        QSqlDatabase::cloneDatabase(QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow"), false), connectionName());
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setupUi(this);
    var_Model_StdPrograms->setHeaderData(0, Qt::Horizontal, QStringLiteral("PROGRAM"), Qt::EditRole);
    var_Model_StdPrograms->setHeaderData(1, Qt::Horizontal, QStringLiteral("MANIFESTS"), Qt::EditRole);
    // The view shows the proxy, so the table's order and filtering come from
    // KR_ProxyModel_StdPrograms.
    var_Proxy_StdPrograms->setSourceModel(var_Model_StdPrograms);
    var_TableView->setModel(var_Proxy_StdPrograms);
    var_TableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    var_TableView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    var_TableView->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    connect(var_Button_SelectAll, &QPushButton::clicked, this, [this]() { func_CheckAllRows(true); });
    connect(var_Button_UnselectAll, &QPushButton::clicked, this, [this]() { func_CheckAllRows(false); });
    connect(var_Button_Refresh, &QPushButton::clicked, this, &Dialog_StandingPrograms::slot_FillModel);
    // Clearing the material fires slot_Material_IndexChanged, which empties colour and thickness.
    // If there is only one material, it is picked again at once.
    connect(var_Button_CleanFilter_Colour, &QPushButton::clicked, this, [this]() {
        var_CBox_Material->setCurrentIndex(-1);
        if (var_CBox_Material->count() == 1)
            var_CBox_Material->setCurrentIndex(0);
    });
    connect(var_Button_CleanFilter_Manifest, &QPushButton::clicked, this, [this]() {
        var_CBox_Manifest->setCurrentIndex(-1);
        if (var_CBox_Manifest->count() == 1)
            var_CBox_Manifest->setCurrentIndex(0);
    });
}

// Rows are removed and the connection closed before removeDatabase. The handle from database() is
// a temporary, gone before removeDatabase runs, which warns when copies are still alive.
Dialog_StandingPrograms::~Dialog_StandingPrograms()
{
    var_Model_StdPrograms->removeRows(0, var_Model_StdPrograms->rowCount());
    if (QSqlDatabase::contains(connectionName()))
        QSqlDatabase::database(connectionName(), false).close();
    QSqlDatabase::removeDatabase(connectionName());
}

// Every exec() reloads the table and filters before the modal loop starts.
int Dialog_StandingPrograms::exec()
{
    slot_FillModel();
    return QDialog::exec();
}

// With the filter on and exactly one entry, that entry is picked. With 0 or 2 or more entries, or
// with the filter off, the box is left as it is.
void Dialog_StandingPrograms::func_SelectSingle(QComboBox* pBox, bool pChecked)
{
    if (pBox->count() == 1 && pChecked)
        pBox->setCurrentIndex(0);
}

// Reads the standing references, then for each one calls the program-info procedure and reads the
// summary table, building a program item and a manifests item per row. Any failed read warns and
// returns with the model untouched; only a full success replaces the rows and refills the filter
// boxes.
void Dialog_StandingPrograms::slot_FillModel()
{
    const QString standing = QStringLiteral("SELECT `reference` FROM %1.view_nestedslabs_standing;").arg(TQuenlow_NS::var_DatabaseName);
    const QString call = QStringLiteral("CALL %1.proc_Feeder_Standing_ProgramInfo(:prg_name);").arg(TQuenlow_NS::var_DatabaseName);
    // The summary is read right after each procedure call, on the same query, so each program's
    // rows come from its own call.
    const QString summary = QStringLiteral("SELECT * FROM %1.`tmp_Table_Summary`;").arg(TQuenlow_NS::var_DatabaseName);
    // Not opened by the lookup; func_OpenDatabase opens it below.
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    QStringList programs;
    QStringList manifests;
    QStringList orders;
    // A read that fails is no empty list: it is said, and the rows listed
    // before stay as they were.
    const auto failed = [this](const QSqlError& pError) {
        qCDebug(logDebug).noquote() << pError.text();
        KR_MessageBox::func_Warning(this, windowTitle(), pError.text());
    };
    QSqlError error;
    if (!KR_Static::func_OpenDatabase(db, &error)) {
        failed(error);
        return;
    }
    // Rows are built outside the model. On failure they are deleted here; on success appendRow
    // hands them to the model.
    QList<QList<QStandardItem*>> rows;
    // Material to colour to its distinct thicknesses, the source of the cascading filter boxes.
    QMap<QString, QMap<QString, QList<double>>> materials;
    {
        QSqlQuery query(db);
        if (!query.exec(standing)) {
            error = query.lastError();
            query.finish();
            db.close();
            failed(error);
            return;
        }
        while (query.next())
            programs.append(query.value(QStringLiteral("reference")).toString().trimmed());
        query.finish();
        // References are trimmed, empties and duplicates dropped, then sorted case-sensitively: "
        // A1 ", "A1" and "" become one "A1".
        programs.removeAll(QString());
        programs.removeDuplicates();
        programs.sort(Qt::CaseSensitive);
        for (const QString& program : std::as_const(programs)) {
            const QString sku = TQuenlow_NS::func_GetSkuFromName(program);
            // Prepared again on every pass because the same query last ran the summary select.
            query.prepare(call);
            query.bindValue(QStringLiteral(":prg_name"), program);
            bool ok = query.exec();
            // The summary is read only after a successful call. Either failure stops the whole
            // fill.
            if (ok) {
                query.finish();
                ok = query.exec(summary);
            }
            if (!ok) {
                error = query.lastError();
                query.finish();
                db.close();
                for (const QList<QStandardItem*>& row : std::as_const(rows))
                    qDeleteAll(row);
                failed(error);
                return;
            }
            auto* item = new KR_Item_StdPrg();
            auto* dates = new KR_Item_StdPrg_Manifests();
            int total = 0;
            QMap<QDate, QMap<QString, int>> map;
            // Summary rows group as manifest date to order to reworks, and total adds the reworks
            // of every row read.
            while (query.next()) {
                const QDate date = query.value(QStringLiteral("manifest")).toDate();
                const QString order = query.value(QStringLiteral("order")).toString();
                const int reworks = query.value(QStringLiteral("reworks")).toInt();
                map[date][order] = reworks;
                // Dates are listed as dd-MM-yyyy, the same format on_var_Button_VFilter parses
                // back.
                manifests.append(date.toString(QStringLiteral("dd-MM-yyyy")));
                orders.append(order);
                total += reworks;
            }
            query.finish();
            item->setCheckable(true);
            // Name, SKU and reworks total go in UserRole+1, +2 and +6.
            item->setData(program, Qt::UserRole + 1);
            item->setData(sku, Qt::UserRole + 2);
            item->setData(total, Qt::UserRole + 6);
            dates->var_Manifests = map;
            rows.append({item, dates});
            // Material, colour and thickness are read from the item after its data is set.
            QList<double>& thicknesses = materials[item->var_Material][item->var_Colour];
            // Thicknesses are kept distinct per material and colour by exact double equality.
            if (!thicknesses.contains(item->var_Thickness))
                thicknesses.append(item->var_Thickness);
        }
    }
    // The connection is closed before the model changes.
    db.close();
    var_Model_StdPrograms->removeRows(0, var_Model_StdPrograms->rowCount());
    var_Map_Materials = materials;
    // One insertion for all rows: the proxy and the view follow once.
    for (const QList<QStandardItem*>& row : std::as_const(rows))
        var_Model_StdPrograms->appendRow(row);

    var_Proxy_StdPrograms->sort(0, Qt::AscendingOrder);
    var_TableView->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    // The cascade slots are disconnected so clearing and refilling the boxes does not run them on
    // half-filled boxes. They are reconnected once material sits at -1, so func_SelectSingle
    // picking a material can fill the colours.
    disconnect(var_CBox_Material, &QComboBox::currentIndexChanged, this, &Dialog_StandingPrograms::slot_Material_IndexChanged);
    disconnect(var_CBox_Colour, &QComboBox::currentIndexChanged, this, &Dialog_StandingPrograms::slot_Colour_IndexChanged);
    var_CBox_Thick->clear();
    var_CBox_Colour->clear();
    var_CBox_Material->clear();
    var_CBox_Material->addItems(var_Map_Materials.keys());
    var_CBox_Material->setCurrentIndex(-1);
    connect(var_CBox_Material, &QComboBox::currentIndexChanged, this, &Dialog_StandingPrograms::slot_Material_IndexChanged);
    connect(var_CBox_Colour, &QComboBox::currentIndexChanged, this, &Dialog_StandingPrograms::slot_Colour_IndexChanged);
    func_SelectSingle(var_CBox_Material, var_FilterGBox_ColourManifest->isChecked());
    // Manifest dates stay in read order with duplicates removed; unlike orders, they are not
    // sorted.
    manifests.removeDuplicates();
    var_CBox_Manifest->clear();
    var_CBox_Manifest->addItems(manifests);
    var_CBox_Manifest->setCurrentIndex(-1);
    func_SelectSingle(var_CBox_Manifest, var_FilterGBox_ColourManifest->isChecked());
    orders.removeDuplicates();
    orders.sort(Qt::CaseSensitive);
    var_LineEdit_Order->clear();
    // The completer offers the distinct order names, sorted, from this fill.
    var_LineEdit_Order->setCompleter(new QCompleter(orders, this));
    const bool any = var_Model_StdPrograms->rowCount() > 0;
    var_Button_SelectAll->setEnabled(any);
    var_Button_UnselectAll->setEnabled(any);
}

// Refills the colours for the chosen material. An index of -1 leaves colour and thickness empty.
// The colour slot is disconnected while clearing, and connected again so that func_SelectSingle
// picking a single colour fills the thicknesses.
void Dialog_StandingPrograms::slot_Material_IndexChanged(int pIndex)
{
    const QString material = pIndex >= 0 ? var_CBox_Material->itemText(pIndex) : QString();
    disconnect(var_CBox_Colour, &QComboBox::currentIndexChanged, this, &Dialog_StandingPrograms::slot_Colour_IndexChanged);
    var_CBox_Colour->clear();
    var_CBox_Thick->clear();
    if (pIndex >= 0 && var_Map_Materials.contains(material)) {
        var_CBox_Colour->addItems(var_Map_Materials.value(material).keys());
        var_CBox_Colour->setCurrentIndex(-1);
    }
    connect(var_CBox_Colour, &QComboBox::currentIndexChanged, this, &Dialog_StandingPrograms::slot_Colour_IndexChanged);
    func_SelectSingle(var_CBox_Colour, var_FilterGBox_ColourManifest->isChecked());
}

// Replaces the thickness list for the current material and colour and, with the filter on, keeps a
// choice. A single entry is picked. Otherwise the row equal to the previous thickness is picked:
// with 20 chosen before and a new list of 12 and 20, row 1 is picked. Nothing is picked when no
// row matches.
void Dialog_StandingPrograms::slot_Colour_IndexChanged(int pIndex)
{
    const QString material = var_CBox_Material->currentText();
    const QString colour = pIndex >= 0 ? var_CBox_Colour->itemText(pIndex) : QString();
    // Captured before the model is replaced. When nothing was chosen it is 0.
    const double previous = var_CBox_Thick->currentIndex() >= 0 ? var_CBox_Thick->currentData(Qt::UserRole + 1).toDouble() : 0;
    const QList<double> thicknesses = var_Map_Materials.value(material).value(colour);
    QStandardItemModel* model = TQuenlow_NS::func_GetThicknessModel(material, colour, &thicknesses);
    // The combo box owns the new model and deletes the one it owned before.
    model->setParent(var_CBox_Thick);
    var_CBox_Thick->setModel(model);
    var_CBox_Thick->setCurrentIndex(-1);
    // With the filter off, no thickness is picked.
    if (!var_FilterGBox_ColourManifest->isChecked())
        return;
    if (model->rowCount() == 1) {
        var_CBox_Thick->setCurrentIndex(0);
        return;
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(Qt::UserRole + 1).toDouble() == previous) {
            var_CBox_Thick->setCurrentIndex(row);
            return;
        }
    }
}

// clicked comes only from the user, so setChecked on the other group does not loop back here.
void Dialog_StandingPrograms::on_var_FilterGBox_ColourManifest_clicked(bool pValue)
{
    if (pValue)
        var_FilterGBox_Order->setChecked(false);
}

void Dialog_StandingPrograms::on_var_FilterGBox_Order_clicked(bool pValue)
{
    if (pValue)
        var_FilterGBox_ColourManifest->setChecked(false);
}

// Runs on every check change, whether by the user or by setChecked from the Order group. It resets
// material and manifest, and material -1 empties colour and thickness through the cascade.
void Dialog_StandingPrograms::on_var_FilterGBox_ColourManifest_toggled(bool pValue)
{
    Q_UNUSED(pValue)
    const bool checked = var_FilterGBox_ColourManifest->isChecked();
    var_CBox_Material->setCurrentIndex(-1);
    func_SelectSingle(var_CBox_Material, checked);
    var_CBox_Manifest->setCurrentIndex(-1);
    func_SelectSingle(var_CBox_Manifest, checked);
}

// Unchecking the Order group clears its text, so the next Validate Filter passes an empty order.
void Dialog_StandingPrograms::on_var_FilterGBox_Order_toggled(bool pValue)
{
    if (!pValue)
        var_LineEdit_Order->clear();
}

// Copies every filter field into the proxy, whatever the groups' check state. An unchecked group
// has already been reset to empty boxes or text by the toggled slots, so it yields empty filters.
void Dialog_StandingPrograms::on_var_Button_VFilter_clicked()
{
    var_Proxy_StdPrograms->var_Filter_Material = var_CBox_Material->currentText();
    var_Proxy_StdPrograms->var_Filter_Colour = var_CBox_Colour->currentText();
    var_Proxy_StdPrograms->var_Filter_Thickness
        = var_CBox_Thick->currentIndex() >= 0
              ? KR_Item_StdPrg::func_ThicknessText(var_CBox_Thick->currentData(Qt::UserRole + 1).toDouble())
              : QString();
    var_Proxy_StdPrograms->var_Filter_Manifest
        = QDate::fromString(var_CBox_Manifest->currentText(), QStringLiteral("dd-MM-yyyy"));
    var_Proxy_StdPrograms->var_Filter_Order = var_LineEdit_Order->text();
    // Re-runs the proxy's filtering and sorting with the new values.
    var_Proxy_StdPrograms->invalidate();
}

// Walks the proxy, so only checked rows the filter lets through are sent, partially checked ones
// included. The names come from column 0's display text.
void Dialog_StandingPrograms::on_var_Button_Move_clicked()
{
    QStringList list;
    for (int row = 0; row < var_Proxy_StdPrograms->rowCount(); ++row) {
        const QModelIndex index = var_Proxy_StdPrograms->index(row, 0);
        if (index.data(Qt::CheckStateRole).toInt() != Qt::Unchecked)
            list.append(index.data(Qt::DisplayRole).toString());
    }
    if (list.isEmpty()) {
        KR_MessageBox::func_Warning(this, QStringLiteral("To Feeder"), QStringLiteral("Nothing selected to move"));
        return;
    }
    // The dialog moves nothing itself; the receiver of the signal does.
    emit signal_MoveStdPrograms(list);
}

// Walks the source model, so rows hidden by the filter are checked or unchecked too.
void Dialog_StandingPrograms::func_CheckAllRows(bool pChecked)
{
    for (int row = 0; row < var_Model_StdPrograms->rowCount(); ++row) {
        QStandardItem* item = var_Model_StdPrograms->item(row, 0);
        if (item && item->isCheckable())
            item->setCheckState(pChecked ? Qt::Checked : Qt::Unchecked);
    }
}

// Row heights are fitted to content only on the first show.
void Dialog_StandingPrograms::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    if (pEvent->type() == QEvent::Show && !var_Shown) {
        var_TableView->resizeRowsToContents();
        var_Shown = true;
    }
}

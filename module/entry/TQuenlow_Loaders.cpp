#include "TQuenlow_Loaders.h"

#include "KR_Item_SlabStock_GUI.h"
#include "KR_MessageBox.h"
#include "KR_ProxyModel.h"
#include "KR_SqlQueryModel.h"
#include "KR_SqlQueryModel_Feeder.h"
#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_Static.h"
#include "TQuenlow_Layers.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"
#include "TQuenlow_SlabStock.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QSqlDatabase>

#include <functional>
#include <utility>

namespace TQuenlow_NS
{
namespace
{
const QString connectionName() { return QStringLiteral("MySQL_TovikQuenlow"); }

// The failures said so far in a load of several models (null outside one):
// a failure they share, the database out of reach, is said once.
QStringList* var_SaidInLoad = nullptr;

// The window a failure shows above: a dialog of the program that stays on
// top (it would hide a box of the main window), else the main window; none
// while the program's windows are disabled or hidden, or without windows.
QWidget* func_BoxParent()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    QWidget* main = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (!window->isVisible() || !window->isEnabled() || qobject_cast<QMessageBox*>(window))
            continue;
        if (qobject_cast<QDialog*>(window) && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            return window;
        if (!main && qobject_cast<QMainWindow*>(window))
            main = window;
    }
    return main;
}

// Runs the loaders of pLoad as one load: a failure they share is said once.
void func_AsOneLoad(const std::function<void()>& pLoad)
{
    QStringList said;
    QStringList* const outer = std::exchange(var_SaidInLoad, &said);
    pLoad();
    var_SaidInLoad = outer;
}

// Steps common to every loader: query text, connection, the key's model
// (created once), the query, the failure box, the close and the headers.
bool func_Load(QObject* pParent, int pKey, const QString& pView,
               const std::function<KR_SqlQueryModel*(QObject*)>& pCreate, const QStringList& pHeaders,
               const std::function<void()>& pBeforeCreate = {})
{
    const QString query = QStringLiteral("SELECT * FROM %1.%2").arg(var_DatabaseName, pView);
    QSqlDatabase db = QSqlDatabase::database(connectionName(), false);
    QSqlError error;
    const bool opened = KR_Static::func_OpenDatabase(db, &error);
    KR_SqlQueryModel* model = func_GetSqlModel(pKey);
    bool created = false;
    if (!model) {
        if (pBeforeCreate)
            pBeforeCreate();
        model = pCreate(pParent);
        func_SetSqlModel(pKey, model);
        created = true;
    }
    // Without a connection the model keeps the rows it holds. A new one is
    // given its query all the same: a model that never had one reads as
    // having more to fetch, for ever, to whoever fetches it whole. Its load
    // has failed all the same: the open's error is said.
    const bool queried = (opened || created) && model->func_SetQuery(db, query);
    const bool ok = opened && queried;
    if (opened && !ok)
        error = model->func_GetLastError();
    if (!ok && error.isValid() && !(var_SaidInLoad && var_SaidInLoad->contains(error.text()))) {
        if (var_SaidInLoad)
            var_SaidInLoad->append(error.text());
        KR_MessageBox::func_Information(func_BoxParent(), QStringLiteral("tmp_MySqlDB"), error.text());
    }
    db.close();
    for (int section = 0; section < pHeaders.size(); ++section)
        model->setHeaderData(section, Qt::Horizontal, pHeaders.at(section), Qt::EditRole);
    return ok;
}

KR_SqlQueryModel* func_Plain(QObject* pParent) { return new KR_SqlQueryModel(pParent); }

const QStringList errorHeaders() { return {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("DESCRIPTION")}; }
} // namespace

bool func_LoadModel_SlabsStock(QObject* pParent, LoaderKind pKind)
{
    std::function<void()> icons;
    if (pKind == LOADER_OFFICE_CLIENT)
        icons = []() {
            KR_Item_SlabStock_GUI::var_IconStockLow = QIcon(QStringLiteral(":/Icons/Negative/Negative_16x16.png"));
            KR_Item_SlabStock_GUI::var_IconStockZero = QIcon(QStringLiteral(":/Icons/Warning/Warning_16x16.png"));
            KR_Item_SlabStock_GUI::var_IconStockNegative = QIcon(QStringLiteral(":/Icons/Remove/Remove_16x16.png"));
        };
    const bool ok = func_Load(
        pParent, MODEL_SLABS_STOCK, QStringLiteral("view_slabs_stock"),
        [](QObject* parent) -> KR_SqlQueryModel* { return new KR_SqlQueryModel_SlabStock(parent); }, {}, icons);
    if (pKind == LOADER_OFFICE_CLIENT)
        var_LineFolderFilters = func_GetSlabTemplates();
    return ok;
}

bool func_LoadModel_PartTypes(QObject* pParent)
{
    return func_Load(pParent, MODEL_PART_TYPES, QStringLiteral("view_part_types"), func_Plain,
                     {QStringLiteral("NAME"), QStringLiteral("IS UPSTAND"), QStringLiteral("IS STANDARD UPSTAND"),
                      QStringLiteral("S MINI MAXI UPSTAND")});
}

bool func_LoadModel_MachiningLayers(QObject* pParent, LoaderKind pKind)
{
    static const QStringList headers{
        QStringLiteral("NAME"),         QStringLiteral("SAW"),         QStringLiteral("POLISH"),
        QStringLiteral("WATER"),        QStringLiteral("CNC"),         QStringLiteral("GROOVES"),
        QStringLiteral("SINK_POLISH"),  QStringLiteral("SINK_INSET"),  QStringLiteral("SINK_BELFAST"),
        QStringLiteral("HOB"),          QStringLiteral("TAPHOLE"),     QStringLiteral("POWER_SOCKET"),
        QStringLiteral("RECESS"),       QStringLiteral("ZPL_CUTTS"),   QStringLiteral("UPS_PLISH")};
    const int columns = pKind == LOADER_OFFICE_CLIENT ? 15 : 14;
    const bool ok = func_Load(pParent, MODEL_MACHINING_LAYERS, QStringLiteral("view_machining_layers"), func_Plain,
                              headers.mid(0, columns));
    if (!ok)
        return false;
    QStringList* lists[15] = {&var_Layers_Machining, &var_Layers_Saw,         &var_Layers_Polish,
                              &var_Layers_Water,     &var_Layers_CNC,         &var_Layers_Grooves,
                              &var_Layers_SinkPolish, &var_Layers_SinkInset,  &var_Layers_SinkBelfast,
                              &var_Layers_Hob,       &var_Layers_TapHole,     &var_Layers_PowerSocket,
                              &var_Layers_Recess,    &var_Layers_ZplCutts,    &var_Layers_UpsPolish};
    for (int list = 0; list < columns; ++list)
        lists[list]->clear();
    const KR_ProxyModel* proxy = func_GetSqlModel(MODEL_MACHINING_LAYERS)->func_GetProxy(0);
    for (int row = 0; row < proxy->rowCount(); ++row) {
        const QString name = proxy->index(row, 0).data().toString();
        var_Layers_Machining.append(name);
        for (int column = 1; column < columns; ++column) {
            if (proxy->index(row, column).data().toBool())
                lists[column]->append(name);
        }
    }
    return true;
}

bool func_LoadModel_TapHoleDiameters(QObject* pParent)
{
    const bool ok = func_Load(pParent, MODEL_TAPHOLE_DIAMETERS, QStringLiteral("view_tapholediameters"), func_Plain,
                              {QStringLiteral("DIAMETER")});
    if (!ok)
        return false;
    var_TapHoleDiameters.clear();
    const KR_ProxyModel* proxy = func_GetSqlModel(MODEL_TAPHOLE_DIAMETERS)->func_GetProxy(0);
    for (int row = 0; row < proxy->rowCount(); ++row)
        var_TapHoleDiameters.append(proxy->index(row, 0).data().toDouble());
    return true;
}

bool func_LoadModel_NestedSlabsFeeder(QObject* pParent)
{
    return func_Load(
        pParent, MODEL_NESTEDSLABS_FEEDER, QStringLiteral("view_nestedslabs_feeder"),
        [](QObject* parent) -> KR_SqlQueryModel* { return new KR_SqlQueryModel_Feeder(parent); }, {});
}

bool func_LoadModel_OrdersErrors(QObject* pParent)
{
    return func_Load(pParent, MODEL_ORDERS_ERRORS, QStringLiteral("view_orders_errors"), func_Plain, errorHeaders());
}

bool func_LoadModel_PartsErrors(QObject* pParent)
{
    return func_Load(pParent, MODEL_PARTS_ERRORS, QStringLiteral("view_parts_errors"), func_Plain, errorHeaders());
}

void func_LoadOfficeClientModels(QObject* pParent)
{
    func_AsOneLoad([pParent] {
        func_LoadModel_SlabsStock(pParent, LOADER_OFFICE_CLIENT);
        func_LoadModel_PartTypes(pParent);
        func_LoadModel_MachiningLayers(pParent, LOADER_OFFICE_CLIENT);
        func_LoadModel_TapHoleDiameters(pParent);
        func_LoadModel_NestedSlabsFeeder(pParent);
        func_LoadModel_OrdersErrors(pParent);
        func_LoadModel_PartsErrors(pParent);
    });
}

void func_LoadCncTerminalModels(QObject* pParent)
{
    func_AsOneLoad([pParent] {
        func_LoadModel_MachiningLayers(pParent, LOADER_TERMINAL);
        func_LoadModel_TapHoleDiameters(pParent);
    });
}
} // namespace TQuenlow_NS

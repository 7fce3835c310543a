#ifndef TQUENLOW_LOADERS_H
#define TQUENLOW_LOADERS_H

#include "TovikQuenlow_global.h"

#include <QStringList>

class QObject;

// The lookup model loaders of the GUI modules: each fills one key of the
// registry from its view on the connection "MySQL_TovikQuenlow" and derives
// the module-wide lists read elsewhere. The module object is the parent of
// the models it creates; a query failure is shown in the box "tmp_MySqlDB",
// above the window in use.
namespace TQuenlow_NS
{
// Which copy of a loader runs: the office client's or a terminal's.
enum LoaderKind
{
    LOADER_OFFICE_CLIENT,
    LOADER_TERMINAL
};

// Key 0; the office client's copy also sets the slab-stock icons when it
// creates the model and refreshes the cutting-line panels' folder filters
// (var_LineFolderFilters) after every load.
TQUENLOW_EXPORT bool func_LoadModel_SlabsStock(QObject* pParent, LoaderKind pKind);
TQUENLOW_EXPORT bool func_LoadModel_PartTypes(QObject* pParent);
// Key 2 and the layer lists (the terminal's copy leaves UPS_PLISH alone).
// A failed load keeps the lists of the last good one.
TQUENLOW_EXPORT bool func_LoadModel_MachiningLayers(QObject* pParent, LoaderKind pKind);
// Key 3 and var_TapHoleDiameters; a failed load keeps the last good list.
TQUENLOW_EXPORT bool func_LoadModel_TapHoleDiameters(QObject* pParent);
TQUENLOW_EXPORT bool func_LoadModel_NestedSlabsFeeder(QObject* pParent);
TQUENLOW_EXPORT bool func_LoadModel_OrdersErrors(QObject* pParent);
TQUENLOW_EXPORT bool func_LoadModel_PartsErrors(QObject* pParent);
// The office client's seven loaders in their order; a failure several of
// them meet (the database out of reach) is said once.
TQUENLOW_EXPORT void func_LoadOfficeClientModels(QObject* pParent);
// The CNC terminal's two loaders, as one load in the same way.
TQUENLOW_EXPORT void func_LoadCncTerminalModels(QObject* pParent);
} // namespace TQuenlow_NS

#endif // TQUENLOW_LOADERS_H

#ifndef TQUENLOW_REGISTRY_H
#define TQUENLOW_REGISTRY_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QString>

#include <functional>

class KR_SqlQueryModel;
class QBoxLayout;
class QProcess;
class QScrollArea;
class QWidget;

// The lookup registry (TQuenlow_NS::var_SqlModels) and the module's small helpers.
namespace TQuenlow_NS
{
// Registry keys of the shared lookup models.
enum SqlModelKey
{
    MODEL_SLABS_STOCK = 0,
    MODEL_PART_TYPES = 1,
    MODEL_MACHINING_LAYERS = 2,
    MODEL_TAPHOLE_DIAMETERS = 3,
    MODEL_NESTEDSLABS_FEEDER = 6,
    MODEL_ORDERS_ERRORS = 7,
    MODEL_PARTS_ERRORS = 8
};

// The registry's model under the key; null when it holds none.
TQUENLOW_EXPORT KR_SqlQueryModel* func_GetSqlModel(int pKey);
// Puts a model under the key; the registry owns it. A different model held
// under the key before is released (deleteLater). A model destroyed
// elsewhere (with its parent) leaves the registry.
TQUENLOW_EXPORT void func_SetSqlModel(int pKey, KR_SqlQueryModel* pModel);
// Releases every model of the registry (deleteLater) and empties it.
TQUENLOW_EXPORT void func_ClearSqlModels();

// Whether the part type is an upstand / a standard upstand, from the part-type
// model (key 1); false when the type or the model is not there.
TQUENLOW_EXPORT bool func_IsUpstand(const QString& pPartType);
TQUENLOW_EXPORT bool func_IsStandardUpstand(const QString& pPartType);

// The lowest route key whose text at pColumn equals pText; 0 when none.
TQUENLOW_EXPORT int func_GetOrderPathKey(const QString& pText, int pColumn);
TQUENLOW_EXPORT int func_GetNestingPathKey(const QString& pText, int pColumn);

// Sorts the list in place, smallest first (equal values keep their order).
TQUENLOW_EXPORT void func_SortAscending(QList<double>& pList);

// Starts the network-disk mount script of the application data folder
// without waiting for it; false when there is no script.
TQUENLOW_EXPORT bool func_MountNetworkDisk();
// Opens the folder in the explorer program of the module's ini file
// ("APPLICATIONS/Explorer"; the system's opener when it names none). When
// nothing opens it (no such folder included), a warning names the folder and
// the reason.
TQUENLOW_EXPORT void func_OpenInExplorer(QWidget* pParent, const QString& pFolder);
// Starts the viewer (its program set) on pFile. When it cannot start, or ends
// saying it could not open the file, a warning titled pTitle says so; false
// when it did not start.
TQUENLOW_EXPORT bool func_StartViewer(QWidget* pParent, QProcess* pViewer, const QString& pFile, const QString& pTitle);
// A page's columns (pColumns, the layout of pArea's widget) stand side by
// side while the area is wide enough for them; in a narrower area they stand
// one above the other, each about as high as the area. The page never sizes
// anything outside its area: the docks beside it keep their widths. A column wider
// than the area still scrolls sideways. The width side by side is measured
// whenever the area is shown or resized and whenever the page's least sizes
// change. pStacked, when given, hears each change (true: one above the
// other), so that the page can ease minimum widths that only side by side
// need.
TQUENLOW_EXPORT void func_FlowPageColumns(QScrollArea* pArea, QBoxLayout* pColumns,
                                          const std::function<void(bool pStacked)>& pStacked = {});
} // namespace TQuenlow_NS

#endif // TQUENLOW_REGISTRY_H

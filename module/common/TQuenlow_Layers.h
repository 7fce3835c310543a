#ifndef TQUENLOW_LAYERS_H
#define TQUENLOW_LAYERS_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QStringList>

// The machining layers and tap-hole diameters the part drawings are checked
// against; filled by the lookup model loaders, read by the drawings.
namespace TQuenlow_NS
{
// Every machining layer.
extern TQUENLOW_EXPORT QStringList var_Layers_Machining;
// The layers whose flag of that name is set.
extern TQUENLOW_EXPORT QStringList var_Layers_Saw;
extern TQUENLOW_EXPORT QStringList var_Layers_Polish;
extern TQUENLOW_EXPORT QStringList var_Layers_Water;
extern TQUENLOW_EXPORT QStringList var_Layers_CNC;
extern TQUENLOW_EXPORT QStringList var_Layers_Grooves;
extern TQUENLOW_EXPORT QStringList var_Layers_SinkPolish;
extern TQUENLOW_EXPORT QStringList var_Layers_SinkInset;
extern TQUENLOW_EXPORT QStringList var_Layers_SinkBelfast;
extern TQUENLOW_EXPORT QStringList var_Layers_Hob;
extern TQUENLOW_EXPORT QStringList var_Layers_TapHole;
extern TQUENLOW_EXPORT QStringList var_Layers_PowerSocket;
extern TQUENLOW_EXPORT QStringList var_Layers_Recess;
extern TQUENLOW_EXPORT QStringList var_Layers_ZplCutts;
extern TQUENLOW_EXPORT QStringList var_Layers_UpsPolish;
// Diameters of the standard tap holes, in millimetres.
extern TQUENLOW_EXPORT QList<double> var_TapHoleDiameters;
} // namespace TQuenlow_NS

#endif // TQUENLOW_LAYERS_H

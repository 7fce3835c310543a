/*
 * Storage for the shared layer lists and tap-hole diameters declared in the header. Each list
 * starts empty and holds only what its loaders assign; the drawings read these globals directly.
 */
#include "TQuenlow_Layers.h"

namespace TQuenlow_NS
{
QStringList var_Layers_Machining;
QStringList var_Layers_Saw;
QStringList var_Layers_Polish;
QStringList var_Layers_Water;
QStringList var_Layers_CNC;
QStringList var_Layers_Grooves;
QStringList var_Layers_SinkPolish;
QStringList var_Layers_SinkInset;
QStringList var_Layers_SinkBelfast;
QStringList var_Layers_Hob;
QStringList var_Layers_TapHole;
QStringList var_Layers_PowerSocket;
QStringList var_Layers_Recess;
QStringList var_Layers_ZplCutts;
QStringList var_Layers_UpsPolish;
QList<double> var_TapHoleDiameters;
} // namespace TQuenlow_NS

/*
 * A drawing that fills its line type and layer tables when it is made. Each entry is a list of DXF
 * group codes with their values.
 */
#include "KR_DxfR12_Strip.h"

#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Model_LTypes.h"

KR_DxfR12_Strip::KR_DxfR12_Strip()
    : KR_DxfR12()
{
    // Line types go in before layers, since each layer names a line type through group 6.
    func_SetDefaultLTypes();
    func_SetDefaultLayers();
}

void KR_DxfR12_Strip::func_SetDefaultLTypes()
{
    // Already in alphabetical order.
    var_Model_LTypes->func_AddLType({{2, "CONTINUOUS"}, {3, "Solid line"}});
    // Group 73 is the dash count, matching the four 49 entries that follow. Group 40 is the
    // pattern length, the sum of the absolute dash lengths: 0.25 + 0.125 + 0 + 0.125 = 0.5. A
    // negative length is a gap.
    var_Model_LTypes->func_AddLType({{2, "DASHDOT2"},
                                     {3, "Dash dot (.5x) _._._._._._._._._._._._._._._."},
                                     {73, "4"},
                                     {40, "0.5"},
                                     {49, "0.25"},
                                     {49, "-0.125"},
                                     {49, "0"},
                                     {49, "-0.125"}});
    var_Model_LTypes->func_AddLType({{2, "DASHED"},
                                     {3, "Dashed _ _ _ _ _ _ _ _ _ _ _ _ _ _ _"},
                                     {73, "2"},
                                     {40, "0.75"},
                                     {49, "0.5"},
                                     {49, "-0.25"}});
}

void KR_DxfR12_Strip::func_SetDefaultLayers()
{
    // Group 62 is the layer's colour number and group 6 its line type, each one among those added
    // above.
    var_Model_Layers->func_AddLayer({{2, "DEFAULT"}, {62, "250"}, {6, "CONTINUOUS"}});
    var_Model_Layers->func_AddLayer({{2, "CABINETS"}, {62, "251"}, {6, "DASHED"}});
    var_Model_Layers->func_AddLayer({{2, "EDGE_CUT"}, {62, "160"}, {6, "CONTINUOUS"}});
}

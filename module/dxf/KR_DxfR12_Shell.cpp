/*
 * Holds the initial values of the module-wide settings and guarded readers that fall back to them,
 * plus a quadrant helper for angles in degrees.
 */
#include "KR_DxfR12_Shell.h"

#include <cmath>

namespace KR_DxfR12_Shell
{
double var_MMperInch = 25.4;
double var_DxfGraphicsSceneOffset = 5.0;
double var_DxfHighlightedPenThickeness = 4.0;
double var_DxfPrecision = 0.001;
double var_DxfTangencyPrecision = 0.01;
double var_DxfVertexDiameter = 3.0;
int var_DxfVertexPenThickness = 2;

double func_MMperInch()
{
    return var_MMperInch > 0.0 ? var_MMperInch : 25.4;
}

double func_DxfPrecision()
{
    return var_DxfPrecision > 0.0 ? var_DxfPrecision : 0.001;
}

double func_DxfTangencyPrecision()
{
    return var_DxfTangencyPrecision > 0.0 ? var_DxfTangencyPrecision : 0.01;
}

int func_GetQuadrant(double pAngle)
{
    // Infinite angles also give 0.
    if (!std::isfinite(pAngle))
        return 0;
    // fmod keeps the sign of pAngle, so -30 stays -30 and then becomes 330, in quadrant 4. A tiny
    // negative plus 360 can round to exactly 360, which the next step brings back to 0.
    double reduced = std::fmod(pAngle, 360.0);
    if (reduced < 0.0)
        reduced += 360.0;
    if (reduced >= 360.0)
        reduced -= 360.0;
    // 0 gives 1, 90 gives 2, and 359.9 gives 4. The cap keeps the result within 1 to 4.
    const int quadrant = static_cast<int>(reduced / 90.0) + 1;
    return quadrant > 4 ? 4 : quadrant;
}
} // namespace KR_DxfR12_Shell

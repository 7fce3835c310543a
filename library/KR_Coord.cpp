/*
 * Holds a three-dimensional point compared axis by axis within the shared var_CoordPrecision, and
 * gives its X and Y as a QPointF.
 */
#include "KR_Coord.h"

#include <cmath>
#include <utility>

// At zero no difference is smaller, so == holds for no pair, not even for equal points.
double KR_Coord::var_CoordPrecision = 0.0;

KR_Coord::KR_Coord(double pX, double pY, double pZ) : var_X(pX), var_Y(pY), var_Z(pZ)
{
}

void KR_Coord::func_SetCoord(double pX, double pY, double pZ)
{
    var_X = pX;
    var_Y = pY;
    var_Z = pZ;
}

bool KR_Coord::operator==(const KR_Coord& pOther) const
{
    return std::fabs(var_Y - pOther.var_Y) < var_CoordPrecision && std::fabs(var_Z - pOther.var_Z) < var_CoordPrecision
           && std::fabs(var_X - pOther.var_X) < var_CoordPrecision;
}

void KR_Coord::func_Swap(KR_Coord& pFirst, KR_Coord& pSecond)
{
    std::swap(pFirst, pSecond);
}

QPointF KR_Coord::func_GetCoord() const
{
    return QPointF(var_X, var_Y);
}

#ifndef KR_COORD_H
#define KR_COORD_H

#include "KR_Library_global.h"

#include <QPointF>

// A point in space compared with the tolerance var_CoordPrecision.
class KR_LIBRARY_EXPORT KR_Coord
{
public:
    KR_Coord() = default;
    KR_Coord(const KR_Coord& pOther) = default;
    KR_Coord(double pX, double pY, double pZ);
    KR_Coord& operator=(const KR_Coord& pOther) = default;

    void func_SetCoord(double pX, double pY, double pZ);
    // True when every difference is smaller than var_CoordPrecision.
    bool operator==(const KR_Coord& pOther) const;
    bool operator!=(const KR_Coord& pOther) const { return !(*this == pOther); }

    static void func_Swap(KR_Coord& pFirst, KR_Coord& pSecond);
    QPointF func_GetCoord() const;

    double var_X = 0.0;
    double var_Y = 0.0;
    double var_Z = 0.0;

    static double var_CoordPrecision;
};

#endif // KR_COORD_H

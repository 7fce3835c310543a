/*
 * Angle helpers in degrees. reduceAngle folds an angle into (-360, 360) and keeps its sign, which
 * lets the delta functions return an exact zero on the axes, where the cosine or sine of a
 * converted angle would leave a small rounding rest.
 */
#include "KR_GraphicsMath.h"

#include <cmath>

namespace
{
constexpr double var_Pi = 3.14159265358979323846;

// Keeps the sign: -450 becomes -90.
double reduceAngle(double pAngle)
{
    return pAngle - 360.0 * std::trunc(pAngle / 360.0);
}
} // namespace

double KR_GraphicsMath::func_GetDeltaX(double pAngle, double pLength)
{
    const double angle = reduceAngle(pAngle);
    // Only positive 90 and 270 are matched; a reduced -90 or -270 goes through std::cos.
    if (angle == 90.0 || angle == 270.0)
        return 0.0;
    return std::cos(angle * var_Pi / 180.0) * pLength;
}

double KR_GraphicsMath::func_GetDeltaY(double pAngle, double pLength)
{
    const double angle = reduceAngle(pAngle);
    if (angle == 0.0 || angle == 180.0)
        return 0.0;
    return std::sin(angle * var_Pi / 180.0) * pLength;
}

double KR_GraphicsMath::func_GetArcKoef(double pRadius, double pX, double pY, double pCenterX, double pCenterY)
{
    const double dx = pX - pCenterX;
    const double sign = pY < pCenterY ? 1.0 : -1.0;
    // The slope comes from dx over the vertical distance sqrt(r^2 - dx^2); the sign flips for
    // points at or below the centre. Example: r 5 and dx 3 above the centre give atan(3/4), about
    // 36.87 degrees.
    return std::atan(dx / std::sqrt(pRadius * pRadius - dx * dx) * sign) * 180.0 / var_Pi;
}

int KR_GraphicsMath::func_GetQuadrant(double pAngle)
{
    const double whole = std::trunc(pAngle);
    // Taking fmod of the whole part only keeps the fraction exact: 725.5 becomes 5.5. An infinite
    // angle makes fmod NaN.
    const double angle = std::fmod(whole, 360.0) + (pAngle - whole);
    if (angle == 0.0 || angle == 360.0)
        return 1;
    if (angle == 90.0)
        return 2;
    if (angle == 180.0)
        return 3;
    if (angle == 270.0)
        return 4;

    const double radians = angle * var_Pi / 180.0;
    const double sine = std::sin(radians);
    const double cosine = std::cos(radians);
    const double tangent = std::tan(radians);
    // Any other angle is sorted by the signs of its sine, cosine and tangent; NaN fails every
    // comparison and falls through to 0.
    if (sine >= 0 && cosine >= 0 && tangent >= 0)
        return 1;
    if (sine >= 0 && cosine < 0 && tangent < 0)
        return 2;
    if (sine < 0 && cosine < 0 && tangent >= 0)
        return 3;
    if (sine < 0 && cosine >= 0 && tangent < 0)
        return 4;
    return 0;
}

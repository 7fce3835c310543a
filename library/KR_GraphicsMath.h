#ifndef KR_GRAPHICSMATH_H
#define KR_GRAPHICSMATH_H

#include "KR_Library_global.h"

// Plane helpers for contour drawings; angles in degrees, counter-clockwise
// from the positive x axis.
class KR_LIBRARY_EXPORT KR_GraphicsMath
{
public:
    // pLength * cos(angle); exactly 0 when the reduced angle is 90 or 270.
    static double func_GetDeltaX(double pAngle, double pLength);
    // pLength * sin(angle); exactly 0 when the reduced angle is 0 or 180.
    static double func_GetDeltaY(double pAngle, double pLength);
    // Slope angle (-90..90) of the tangent at a point of a circle; NaN when
    // the point lies outside the circle's x range.
    static double func_GetArcKoef(double pRadius, double pX, double pY, double pCenterX, double pCenterY);
    // Quadrant 1..4 of an angle; 0 for values that are not finite.
    static int func_GetQuadrant(double pAngle);
};

#endif // KR_GRAPHICSMATH_H

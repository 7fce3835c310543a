#ifndef KR_DXFR12_GEOMETRY_H
#define KR_DXFR12_GEOMETRY_H

#include <QPointF>
#include <QRectF>

// Plane geometry of the drawings. Angles in degrees, counter-clockwise from
// the x axis of the drawing.

double func_GetDistance(const QPointF& pP, const QPointF& pQ);
// Direction from pFrom to pTo, 0 up to 360; NaN for two equal points.
double func_GetAngle(const QPointF& pFrom, const QPointF& pTo);
// pCentre moved pDistance along pAngle (exact zeros on the axes).
QPointF func_GetPolarPoint(double pAngle, const QPointF& pCentre, double pDistance);
bool func_CompareValues(double pA, double pB, double pTolerance);
// Both coordinate differences below the drawing precision.
bool func_ComparePoints(const QPointF& pP, const QPointF& pQ);
QRectF func_GetRectFromPoints(const QPointF& pP, const QPointF& pQ, bool pYUp);
// Bounding rectangle (scene coordinates, y down) of the arc running
// counter-clockwise from pStartAngle to pEndAngle.
QRectF func_GetArcRect(const QPointF& pCentre, double pRadius, double pStartAngle, double pEndAngle);

#endif // KR_DXFR12_GEOMETRY_H

/*
 * Provides the plane helpers the drawing code builds on: distances, directions, polar points,
 * tolerant comparisons, and rectangles for point pairs and arcs. Angles are degrees with y
 * pointing up, as in DXF. func_GetArcRect turns them into scene rectangles with y pointing down by
 * subtracting the sine term.
 */
#include "KR_DxfR12_Geometry.h"

#include "KR_GraphicsMath.h"
#include "KR_ModuleSettings.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace
{
double reduceAngle(double pAngle)
{
    // trunc keeps the sign, so 370 becomes 10 and -370 becomes -10; results lie strictly between
    // -360 and 360.
    return pAngle - 360.0 * std::trunc(pAngle / 360.0);
}

// Offset of a point pDistance away along pAngle, y upwards.
QPointF polarOffset(double pAngle, double pDistance)
{
    const double reduced = reduceAngle(pAngle);
    const double radians = qDegreesToRadians(reduced);
    // Reduced angles on an axis give an exact zero, because cos(90°) in floating point is only
    // close to zero.
    const double dx = (reduced == 90.0 || reduced == 270.0) ? 0.0 : std::cos(radians) * pDistance;
    const double dy = (reduced == 0.0 || reduced == 180.0) ? 0.0 : std::sin(radians) * pDistance;
    return QPointF(dx, dy);
}
} // namespace

double func_GetDistance(const QPointF& pP, const QPointF& pQ)
{
    return std::hypot(pQ.x() - pP.x(), pQ.y() - pP.y());
}

double func_GetAngle(const QPointF& pFrom, const QPointF& pTo)
{
    const double dx = pTo.x() - pFrom.x();
    const double dy = pTo.y() - pFrom.y();
    // A dx of 0 makes dy/dx infinite, and atan of that is ±90. For (0,0) to (0,-1): -90 plus 360
    // gives 270.
    double angle = qRadiansToDegrees(std::atan(dy / dx));
    // For (0,0) to (-1,-1): atan(1) gives 45, and because dx is negative the result is 225. For
    // (1,-1): -45 plus 360 gives 315.
    if (dx < 0.0)
        angle += 180.0;
    else if (dy < 0.0)
        angle += 360.0;
    // fabs turns the negative zero from dx>0, dy=-0 into 0.
    return std::fabs(angle);
}

QPointF func_GetPolarPoint(double pAngle, const QPointF& pCentre, double pDistance)
{
    return pCentre + polarOffset(pAngle, pDistance);
}

bool func_CompareValues(double pA, double pB, double pTolerance)
{
    // The comparison is strict, so a difference equal to the tolerance counts as different.
    return std::fabs(pA - pB) < pTolerance;
}

bool func_ComparePoints(const QPointF& pP, const QPointF& pQ)
{
    // The precision is read from the module settings on every call.
    const double precision = TQuenlow_NS::func_DxfPrecision();
    return std::fabs(pP.x() - pQ.x()) < precision && std::fabs(pP.y() - pQ.y()) < precision;
}

QRectF func_GetRectFromPoints(const QPointF& pP, const QPointF& pQ, bool pYUp)
{
    // With pYUp false the y values are negated, which turns drawing coordinates into scene
    // coordinates.
    const double py = pYUp ? pP.y() : -pP.y();
    const double qy = pYUp ? pQ.y() : -pQ.y();
    return QRectF(std::min(pP.x(), pQ.x()), std::min(py, qy), std::fabs(pQ.x() - pP.x()), std::fabs(qy - py));
}

QRectF func_GetArcRect(const QPointF& pCentre, double pRadius, double pStartAngle, double pEndAngle)
{
    const QPointF startOffset = polarOffset(pStartAngle, pRadius);
    const QPointF endOffset = polarOffset(pEndAngle, pRadius);
    const QPointF start(pCentre.x() + startOffset.x(), pCentre.y() - startOffset.y());
    const QPointF end(pCentre.x() + endOffset.x(), pCentre.y() - endOffset.y());
    double left = std::min(start.x(), end.x());
    double right = std::max(start.x(), end.x());
    double top = std::min(start.y(), end.y());
    double bottom = std::max(start.y(), end.y());

    // An end angle below the start angle means the arc crosses 0, so 360 is added: start 350 and
    // end 10 give a span of 20.
    const double endAngle = pEndAngle < pStartAngle ? pEndAngle + 360.0 : pEndAngle;
    const double span = endAngle - pStartAngle;
    const int startQuadrant = KR_GraphicsMath::func_GetQuadrant(pStartAngle);
    const int endQuadrant = KR_GraphicsMath::func_GetQuadrant(pEndAngle);

    // passes[q - 1]: the arc passes the direction at which quadrant q begins.
    bool passes[4] = {false, false, false, false};
    if (startQuadrant != 0 && endQuadrant != 0) {
        if (startQuadrant == endQuadrant) {
            // When both ends are in one quadrant, a span over 90 can only mean the arc goes almost
            // all the way around, so it passes all four axis directions.
            if (span > 90.0)
                std::fill(passes, passes + 4, true);
        } else {
            int quadrant = startQuadrant;
            do {
                // The walk goes counter-clockwise from the start quadrant to the end quadrant. For
                // start 1 and end 3, it marks the directions at which quadrants 2 and 3 begin.
                quadrant = quadrant % 4 + 1;
                passes[quadrant - 1] = true;
            } while (quadrant != endQuadrant);
        }
    }
    // Quadrant 1 begins at 0°, the rightmost point; 2 at 90°, the top (centre y minus radius in
    // scene); 3 at 180°, the left; 4 at 270°, the bottom.
    if (passes[0])
        right = std::max(right, pCentre.x() + pRadius);
    if (passes[1])
        top = std::min(top, pCentre.y() - pRadius);
    if (passes[2])
        left = std::min(left, pCentre.x() - pRadius);
    if (passes[3])
        bottom = std::max(bottom, pCentre.y() + pRadius);
    return QRectF(left, top, right - left, bottom - top);
}

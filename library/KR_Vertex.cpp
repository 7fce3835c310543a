/*
 * Classifies a contour point by how many entities meet there. For exactly two entities, it reads
 * their angles at this point from the entity model to tell a smooth joint from a corner.
 * func_ValidVertex sets the state, stacking order, pen and var_Joint that func_DrawVertex uses, so
 * it runs first. The model columns, tolerance and marker sizes are statics shared by every vertex.
 */
#include "KR_Vertex.h"

#include "KR_Coord.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QStandardItemModel>

#include <cmath>
#include <utility>

double KR_Vertex::var_TangPrecision = 0.0;
int KR_Vertex::var_EntityIdIndex = 0;
int KR_Vertex::var_StartXIndex = 0;
int KR_Vertex::var_StartYIndex = 0;
int KR_Vertex::var_StartZIndex = 0;
int KR_Vertex::var_StartKoefIndex = 0;
int KR_Vertex::var_EndKoefIndex = 0;
int KR_Vertex::var_Thickness = 0;
double KR_Vertex::var_Diameter = 0.0;

QList<int> KR_Vertex::func_GetIDListExceptGiven(int pId) const
{
    QList<int> ids;
    // Every occurrence of pId is dropped, so a duplicate id goes as well.
    for (int id : var_EntityIds) {
        if (id != pId)
            ids.append(id);
    }
    return ids;
}

void KR_Vertex::func_SwapLeftRight()
{
    std::swap(var_Left, var_Right);
}

bool KR_Vertex::func_GetJoint() const
{
    if (!var_EntityModel)
        return false;

    // A cell whose text is not a number reads as 0.0.
    const auto number = [this](int pRow, int pColumn) {
        return var_EntityModel->index(pRow, pColumn).data(Qt::DisplayRole).toDouble();
    };
    const double precision = KR_Coord::var_CoordPrecision;

    QList<double> angles;
    for (int id : var_EntityIds) {
        const QString idText = QString::number(id);
        // Every row carrying the id adds an angle, so one id may add several angles or none.
        for (int row = 0; row < var_EntityModel->rowCount(); ++row) {
            if (var_EntityModel->index(row, var_EntityIdIndex).data(Qt::DisplayRole).toString() != idText)
                continue;
            // The entity starts here when all three coordinates match within KR_Coord's precision;
            // any other row is taken to end here and gives its end angle.
            const bool atStart = std::fabs(var_X - number(row, var_StartXIndex)) < precision
                                 && std::fabs(var_Y - number(row, var_StartYIndex)) < precision
                                 && std::fabs(var_Z - number(row, var_StartZIndex)) < precision;
            angles.append(number(row, atStart ? var_StartKoefIndex : var_EndKoefIndex));
        }
    }

    const double tolerance = var_TangPrecision;
    // Each angle is compared with the first: equal within the tolerance, or 180 apart, is smooth,
    // so 30 and 210 give false while 30 and 120 give true; with no angles the result is false.
    for (double angle : angles) {
        const double difference = std::fabs(angle - angles.first());
        const bool straight = difference >= -tolerance && difference <= tolerance;
        const bool reversed = difference >= 180.0 - tolerance && difference <= 180.0 + tolerance;
        if (!straight && !reversed)
            return true;
    }
    return false;
}

void KR_Vertex::func_ValidVertex()
{
    QColor colour;
    // Only the two-entity case recomputes var_Joint; the others keep its earlier value, which is 1
    // at construction.
    switch (var_EntityIds.size()) {
    case 0:
        var_State = 1;
        var_ZOrder = 3;
        colour = QColor(255, 128, 128);
        break;
    case 1:
        var_State = 2;
        var_ZOrder = 2;
        colour = QColor(255, 181, 106);
        break;
    case 2:
        var_State = 3;
        var_ZOrder = 1;
        colour = QColor(0, 128, 0);
        var_Joint = func_GetJoint() ? 1 : 0;
        break;
    default:
        var_State = 4;
        var_ZOrder = 3;
        colour = QColor(255, 0, 0);
        break;
    }
    var_Pen = QPen(colour);
    var_Pen.setWidth(var_Thickness);
    var_Pen.setJoinStyle(Qt::MiterJoin);
}

void KR_Vertex::func_ValidVertexList(QList<KR_Vertex>& pVertices)
{
    for (KR_Vertex& vertex : pVertices)
        vertex.func_ValidVertex();
}

void KR_Vertex::func_DrawVertex(double pViewWidth, double pViewHeight) const
{
    if (!var_Scene)
        return;
    const QRectF sceneRect = var_Scene->sceneRect();
    const double width = sceneRect.width();
    const double height = sceneRect.height();
    // The marker keeps var_Diameter view units by scaling with whichever side limits the fit: a
    // 1000×500 scene in an 800×600 view has ratio 2 against 1.33, so the size is 1.25 times
    // var_Diameter.
    const double size = width / height > pViewWidth / pViewHeight ? var_Diameter * width / pViewWidth
                                                                   : var_Diameter * height / pViewHeight;
    // The point's Y is negated because scene Y grows downward.
    const QRectF marker(var_X - size / 2.0, -var_Y - size / 2.0, size, size);

    QGraphicsItem* item = nullptr;
    // Joint 0 draws a circle and 1 a square; any other value adds nothing.
    if (var_Joint == 0)
        item = var_Scene->addEllipse(marker, var_Pen, Qt::NoBrush);
    else if (var_Joint == 1)
        item = var_Scene->addRect(marker, var_Pen, Qt::NoBrush);
    if (!item)
        return;
    item->setData(0, QStringLiteral("Vertex"));
    item->setZValue(var_ZOrder);
}

#ifndef KR_VERTEX_H
#define KR_VERTEX_H

#include "KR_Library_global.h"

#include <QList>
#include <QPen>

class QGraphicsScene;
class QStandardItemModel;

// A point where entities of a contour meet: knows which entities meet here,
// judges whether they meet smoothly and draws a coloured marker.
class KR_LIBRARY_EXPORT KR_Vertex
{
public:
    KR_Vertex() = default;

    // var_EntityIds without pId, order kept.
    QList<int> func_GetIDListExceptGiven(int pId) const;
    void func_SwapLeftRight();
    // True when the entities meeting here form a corner.
    bool func_GetJoint() const;
    // Sets state, marker shape, stacking order and pen from the entity count.
    void func_ValidVertex();
    static void func_ValidVertexList(QList<KR_Vertex>& pVertices);
    // Adds the marker to the scene, sized to keep one size in a view of that size.
    void func_DrawVertex(double pViewWidth, double pViewHeight) const;

    QGraphicsScene* var_Scene = nullptr;
    QStandardItemModel* var_EntityModel = nullptr;
    double var_X = 0.0;
    double var_Y = 0.0;
    double var_Z = 0.0;
    QList<int> var_EntityIds;
    int var_State = 0;
    int var_Joint = 1;
    int var_ZOrder = 0;
    QPen var_Pen;
    int var_Left = -1;
    int var_Right = -1;

    static double var_TangPrecision;
    static int var_EntityIdIndex;
    static int var_StartXIndex;
    static int var_StartYIndex;
    static int var_StartZIndex;
    static int var_StartKoefIndex;
    static int var_EndKoefIndex;
    static int var_Thickness;
    static double var_Diameter;
};

#endif // KR_VERTEX_H

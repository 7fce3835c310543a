#ifndef KR_DXFR12_ARCITEM_H
#define KR_DXFR12_ARCITEM_H

#include <QGraphicsEllipseItem>
#include <QPainterPath>

// An ARC entity: centre in scene coordinates, angles in DXF degrees.
// A plain graphics item, no QObject: a drawing holds one per entity, owned
// by the entity model (or whoever made it).
class KR_DxfR12_ArcItem : public QGraphicsEllipseItem
{
public:
    KR_DxfR12_ArcItem(const QPointF& pCentre, double pRadius, QGraphicsItem* pParentItem = nullptr);
    KR_DxfR12_ArcItem(double pX, double pY, double pW, double pH, QGraphicsItem* pParentItem = nullptr);

    // Computes end points, span and rectangle; called once.
    void func_SetAngles(double pStartAngle, double pEndAngle);
    // The arc's outline from the start point, made when asked for (a
    // drawing holds many arcs; few of them are ever painted or hit).
    QPainterPath func_Path() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget = nullptr) override;

    QPointF var_Centre;
    QPointF var_StartPoint;
    QPointF var_EndPoint;
    double var_Radius = 0.0;
    double var_StartAngle = 0.0;
    double var_EndAngle = 0.0;
    double var_SpanAngle = 0.0;
    QRectF var_Rect;

private:
    bool var_Angled = false;
};

#endif // KR_DXFR12_ARCITEM_H

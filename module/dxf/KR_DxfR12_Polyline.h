#ifndef KR_DXFR12_POLYLINE_H
#define KR_DXFR12_POLYLINE_H

#include <QGraphicsPathItem>
#include <QObject>
#include <QPainterPath>
#include <QStandardItemModel>

// A POLYLINE entity: vertices (x, y in DXF coordinates, bulge) and the path
// built from them, always closed back to the first vertex.
class KR_DxfR12_Polyline : public QGraphicsPathItem, public QObject
{
public:
    explicit KR_DxfR12_Polyline(QObject* pParent = nullptr, QGraphicsItem* pParentItem = nullptr);
    ~KR_DxfR12_Polyline() override;

    void func_AddVertex(const QPointF& pPoint, double pBulge);
    // Rebuilds the path and the rectangle from the vertex rows.
    void func_BuildPath();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget = nullptr) override;

    QStandardItemModel var_Model;
    QPainterPath var_Path;
    QRectF var_Rect;
};

#endif // KR_DXFR12_POLYLINE_H

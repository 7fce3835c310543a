#ifndef KR_DXFR12_POLYLINEITEM_H
#define KR_DXFR12_POLYLINEITEM_H

#include <QGraphicsPathItem>
#include <QPainterPath>
#include <QVector>

#include <memory>

class QStandardItemModel;

// A POLYLINE entity: vertices (x, y in DXF coordinates, bulge) and the path
// built from them, always closed back to the first vertex.
// A plain graphics item, no QObject: a drawing holds one per entity, owned
// by the entity model (or whoever made it).
class KR_DxfR12_PolylineItem : public QGraphicsPathItem
{
public:
    explicit KR_DxfR12_PolylineItem(QGraphicsItem* pParentItem = nullptr);
    ~KR_DxfR12_PolylineItem() override;

    struct Vertex {
        double var_X = 0.0;
        double var_Y = 0.0;
        double var_Bulge = 0.0;
    };

    void func_AddVertex(const QPointF& pPoint, double pBulge);
    // Rebuilds the path and the rectangle from the vertices.
    void func_BuildPath();
    // The vertices as a model of three number cells a row (x, y, bulge),
    // made at the first call; vertices added later are appended to it.
    QStandardItemModel* func_Model();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* pPainter, const QStyleOptionGraphicsItem* pOption, QWidget* pWidget = nullptr) override;

    QVector<Vertex> var_Vertexes;
    QPainterPath var_Path;
    QRectF var_Rect;

private:
    static void func_AppendRow(QStandardItemModel& pModel, const Vertex& pVertex);

    std::unique_ptr<QStandardItemModel> var_Model;
};

#endif // KR_DXFR12_POLYLINEITEM_H

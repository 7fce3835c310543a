#ifndef KR_DXFR12_SCENE_H
#define KR_DXFR12_SCENE_H

#include <QGraphicsScene>
#include <QSizeF>

// The scene of one drawing; double-clicks are reported, never passed on.
// It keeps no spatial index: a drawing is mostly shown whole, and building
// the index of tens of thousands of items costs more than any search it
// would speed up.
class KR_DxfR12_Scene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit KR_DxfR12_Scene(QObject* pParent = nullptr);

    // Rectangle showing every item with the view margin, for a view of
    // pViewSize millimetres.
    QRectF func_GetItemsViewRect(const QSizeF& pViewSize);

signals:
    void signal_MouseDblClicked(QPointF pEventPos);

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* pEvent) override;
};

#endif // KR_DXFR12_SCENE_H

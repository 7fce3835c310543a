#ifndef KR_DXFR12_LOOP_H
#define KR_DXFR12_LOOP_H

#include <QList>
#include <QObject>
#include <QRectF>

class QGraphicsItem;
class KR_DxfR12_Active;
class KR_DxfR12_Vertex;

// A group of entity switches driven together: a closed chain of entities,
// a single circle or polyline, or the entities of one layer.
class KR_DxfR12_Loop : public QObject
{
    Q_OBJECT

public:
    KR_DxfR12_Loop();
    ~KR_DxfR12_Loop() override;

    // Adds (removes) one entity switch to the group's list, which the
    // group's three calls below go through; a null switch does nothing (a
    // group of a layer may hold every entity of a drawing: one connection
    // per switch and signal would cost far more than the entity itself).
    void func_ConnectActive(QObject* pActive);
    void func_DisconnectActive(QObject* pActive);

    // The filled area of a loop of one circle or polyline, made from the
    // entity's item when first asked for (hidden, owned by pOwner); the
    // filled area set in var_PathItem otherwise.
    void func_SetFillSource(const QGraphicsItem* pItem, QObject* pOwner);
    QGraphicsItem* func_PathItem();

    // Reach the group's switches at once, in the order connected (emitted
    // like signals; a drawing holds a group per circle and polyline, and a
    // connection each would cost more than the group).
    void signal_SetActive(bool pValue);
    void signal_SetHighlight(bool pValue);
    void signal_SetVisible(bool pValue);

    QRectF var_Rect;
    QList<KR_DxfR12_Vertex*> var_Vertexes;
    QGraphicsItem* var_PathItem = nullptr;

public slots:
    void slot_SetActive(bool pValue);

private:
    friend class KR_DxfR12_Active;
    // A switch being deleted leaves the group (once per connection).
    void func_Forget(KR_DxfR12_Active* pActive);

    // In the order connected; a switch connected twice is called twice.
    QList<KR_DxfR12_Active*> var_Actives;
    const QGraphicsItem* var_FillSource = nullptr;
    QObject* var_FillOwner = nullptr;
};

#endif // KR_DXFR12_LOOP_H

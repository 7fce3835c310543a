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

    // Connects (disconnects) the group's three signals to the slots of one
    // entity switch; a null switch does nothing. The group keeps its
    // switches in a list that its signals go through (a group of a layer
    // may hold every entity of a drawing: one connection per switch and
    // signal would cost far more than the entity itself).
    void func_ConnectActive(QObject* pActive);
    void func_DisconnectActive(QObject* pActive);

    QRectF var_Rect;
    QList<KR_DxfR12_Vertex*> var_Vertexes;
    QGraphicsItem* var_PathItem = nullptr;

signals:
    void signal_SetActive(bool pValue);
    void signal_SetHighlight(bool pValue);
    void signal_SetVisible(bool pValue);

public slots:
    void slot_SetActive(bool pValue);

private:
    friend class KR_DxfR12_Active;
    // A switch being deleted leaves the group (once per connection).
    void func_Forget(KR_DxfR12_Active* pActive);

    // In the order connected; a switch connected twice is called twice.
    QList<KR_DxfR12_Active*> var_Actives;
    bool var_Forwarding = false;
};

#endif // KR_DXFR12_LOOP_H

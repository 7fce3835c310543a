#ifndef KR_DXFR12_LOOP_H
#define KR_DXFR12_LOOP_H

#include <QList>
#include <QObject>
#include <QRectF>

class QGraphicsItem;
class KR_DxfR12_Vertex;

// A group of entity switches driven together: a closed chain of entities,
// a single circle or polyline, or the entities of one layer.
class KR_DxfR12_Loop : public QObject
{
    Q_OBJECT

public:
    KR_DxfR12_Loop();

    // Connects (disconnects) the group's three signals to the slots of one
    // entity switch; a null switch does nothing.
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
};

#endif // KR_DXFR12_LOOP_H

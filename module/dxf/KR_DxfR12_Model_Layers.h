#ifndef KR_DXFR12_MODEL_LAYERS_H
#define KR_DXFR12_MODEL_LAYERS_H

#include "DxfPair.h"

#include <QHash>
#include <QStandardItemModel>

class KR_DxfR12_Active;
class KR_DxfR12_Loop;
class KR_DxfR12_Proxy_Layers;

// The LAYER table of a drawing, one row per record. Counts the entities on
// each layer and drives them through the layer's group switch.
class KR_DxfR12_Model_Layers : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit KR_DxfR12_Model_Layers(QObject* pParent = nullptr);
    // The layers' groups go with the model, at once: the entities' switches
    // that go after them then have no group left to leave.
    ~KR_DxfR12_Model_Layers() override;

    // Appends the row of one LAYER record (the pairs after its header).
    void func_AddLayer(const QList<DxfPair>& pRecord);
    void func_RemoveLayer(const QString& pName);
    void func_SetLayerUsed(const QString& pName, bool pFlag);

    // Line type and signed colour of the first layer of that name; an
    // empty text and -1 when there is none.
    QString func_GetLayerLType(const QString& pLayerName) const;
    int func_GetLayerColour(const QString& pLayerName) const;

    bool setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole = Qt::EditRole) override;

    KR_DxfR12_Proxy_Layers* var_Proxy = nullptr;

public slots:
    void slot_AddedEntity(QString pLayerName, KR_DxfR12_Active* pEntityMObj);
    void slot_RemovedEntity(QString pLayerName, KR_DxfR12_Active* pEntityMObj);

private:
    // Row of the first layer whose name value equals pName; -1 for none.
    int func_FindLayer(const QString& pName) const;
    KR_DxfR12_Loop* func_LayerLoop(int pRow) const;
    void func_InvalidateNames();

    mutable QHash<QString, int> var_NameRows;
    mutable bool var_NameRowsValid = false;
};

#endif // KR_DXFR12_MODEL_LAYERS_H

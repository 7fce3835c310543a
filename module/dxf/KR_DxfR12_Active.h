#ifndef KR_DXFR12_ACTIVE_H
#define KR_DXFR12_ACTIVE_H

#include <QObject>
#include <QVarLengthArray>

class QGraphicsItem;
class KR_DxfR12_Loop;

// The switch of one entity: activity flag, highlight and visibility of its
// graphics item. Lives as long as the metadata cell of its row.
class KR_DxfR12_Active : public QObject
{
    Q_OBJECT

public:
    explicit KR_DxfR12_Active(int pType);
    ~KR_DxfR12_Active() override;

    int var_Type = -1;
    bool var_Active = false;
    QGraphicsItem* var_Item = nullptr;

public slots:
    void slot_SetActivate(bool pValue);
    void slot_SetHighlight(bool pValue);
    void slot_SetVisible(bool pValue);

private:
    friend class KR_DxfR12_Loop;
    // The groups whose signals reach this switch (one entry per connection;
    // mostly its layer's group and one loop).
    QVarLengthArray<KR_DxfR12_Loop*, 2> var_Groups;
};

#endif // KR_DXFR12_ACTIVE_H

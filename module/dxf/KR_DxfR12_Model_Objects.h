#ifndef KR_DXFR12_MODEL_OBJECTS_H
#define KR_DXFR12_MODEL_OBJECTS_H

#include <QList>
#include <QStandardItemModel>

class KR_DxfR12_Loop;

// The objects found in a part drawing: a fixed row per category, one child
// row per object.
class KR_DxfR12_Model_Objects : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Category
    {
        EXTERNAL_BOX = 0,
        HOLES_DRILLED = 1,
        HOLES_CUTTED = 2,
        SINKS = 3,
        HOBS = 4,
        POWER_SOCKETS = 5,
        UNKNOWN = 6
    };

    explicit KR_DxfR12_Model_Objects(QObject* pParent = nullptr);
    // The objects' loops go with the model, at once.
    ~KR_DxfR12_Model_Objects() override;

    // Two new cells of one object row of pCategory: the name cell and the
    // metadata cell. The caller fills them and appends them under the
    // category row.
    static QList<QStandardItem*> func_CreateRow(int pCategory);

    // Loops of one category's objects, in row order.
    QList<KR_DxfR12_Loop*> func_GetLoops(int pCategory) const;
};

#endif // KR_DXFR12_MODEL_OBJECTS_H

#ifndef KR_DXFR12_MODEL_LTYPES_H
#define KR_DXFR12_MODEL_LTYPES_H

#include "DxfPair.h"

#include <QStandardItemModel>

// The LTYPE table of a drawing, one row per record.
class KR_DxfR12_Model_LTypes : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit KR_DxfR12_Model_LTypes(QObject* pParent = nullptr);

    // Appends the row of one LTYPE record (the pairs after its header).
    void func_AddLType(const QList<DxfPair>& pRecord);
    // Removes the first row whose name shows pName.
    void func_RemoveLType(const QString& pName);
};

#endif // KR_DXFR12_MODEL_LTYPES_H

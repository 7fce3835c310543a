#ifndef KR_MODEL_EXTRAUPSTANDS_H
#define KR_MODEL_EXTRAUPSTANDS_H

#include "TovikQuenlow_global.h"

#include <QStandardItemModel>

// The extra upstand strips: SKU, colour, sizes and the added flag.
class TQUENLOW_EXPORT KR_Model_ExtraUpstands : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit KR_Model_ExtraUpstands(QObject* parent);

    static QList<QStandardItem*> func_CreateRow();

    void func_BeginUpdate();
    void func_EndUpdate();
    void func_Clear();

signals:
    void signal_UpdateModel(bool pStarted);
    void signal_ModelIsNotEmpty(bool pRowCount);
};

#endif // KR_MODEL_EXTRAUPSTANDS_H

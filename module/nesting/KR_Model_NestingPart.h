#ifndef KR_MODEL_NESTINGPART_H
#define KR_MODEL_NESTINGPART_H

#include "TovikQuenlow_global.h"

#include <QStandardItemModel>

// Scratch table of the part data read while a reservation answer is taken in.
class TQUENLOW_EXPORT KR_Model_NestingPart : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit KR_Model_NestingPart(QObject* parent);

    static QList<QStandardItem*> func_CreateRow();
};

#endif // KR_MODEL_NESTINGPART_H

#ifndef KR_DXFR12_LINE_H
#define KR_DXFR12_LINE_H

#include "KR_DxfR12_LineItem.h"

#include <QObject>

// The line item owned by a QObject: deleted with its owner.
class KR_DxfR12_Line : public KR_DxfR12_LineItem, public QObject
{
public:
    KR_DxfR12_Line(double pX1, double pY1, double pX2, double pY2, QObject* pParent = nullptr,
                   QGraphicsItem* pParentItem = nullptr);
};

#endif // KR_DXFR12_LINE_H

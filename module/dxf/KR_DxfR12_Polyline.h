#ifndef KR_DXFR12_POLYLINE_H
#define KR_DXFR12_POLYLINE_H

#include "KR_DxfR12_PolylineItem.h"

#include <QObject>

// The polyline item owned by a QObject: deleted with its owner.
class KR_DxfR12_Polyline : public KR_DxfR12_PolylineItem, public QObject
{
public:
    explicit KR_DxfR12_Polyline(QObject* pParent = nullptr, QGraphicsItem* pParentItem = nullptr);
};

#endif // KR_DXFR12_POLYLINE_H

#ifndef KR_DXFR12_PROXY_BASE_H
#define KR_DXFR12_PROXY_BASE_H

#include <QSortFilterProxyModel>

// Base of the drawing proxies: rows numbered from 1, var_Column names the
// source column holding the metadata pack.
class KR_DxfR12_Proxy_Base : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    KR_DxfR12_Proxy_Base(QObject* pParent, int pColumn);

    QVariant headerData(int pSection, Qt::Orientation pOrientation, int pRole = Qt::DisplayRole) const override;

    int var_Column = -1;
};

#endif // KR_DXFR12_PROXY_BASE_H

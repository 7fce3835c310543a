#ifndef DIALOGPROXY_SLABCOLOURS_H
#define DIALOGPROXY_SLABCOLOURS_H

#include "TovikQuenlow_global.h"

#include <QMap>
#include <QSortFilterProxyModel>
#include <QString>

namespace SlabStockDialog
{
// Sorts the colours list: by priority read as an unsigned number (so -1
// comes last), equal priorities by name; other columns as Qt compares them.
class TQUENLOW_EXPORT DialogProxy_SlabColours : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit DialogProxy_SlabColours(QObject* parent);

    // The column of each field "id", "code", "minix", "name", "sorting"; -1 unknown.
    QMap<QString, int> var_Columns;

protected:
    bool lessThan(const QModelIndex& source_left, const QModelIndex& source_right) const override;
};
} // namespace SlabStockDialog

#endif // DIALOGPROXY_SLABCOLOURS_H

#ifndef KR_PROXYMODEL_COMBOBOX_H
#define KR_PROXYMODEL_COMBOBOX_H

#include "KR_ProxyModel.h"

#include <QMap>
#include <QVariantList>

// One row per distinct value of one column of the slab stock: the first row
// of each value in source order represents it.
class TQUENLOW_EXPORT KR_ProxyModel_ComboBox : public KR_ProxyModel
{
    Q_OBJECT

public:
    KR_ProxyModel_ComboBox(QObject* pParent, int pColumn);

    int func_Column() const { return var_Column; }

    bool var_Updating = false;

    // Shared by every proxy of the same column: the values met while
    // collecting, and the state (0 collecting, 1 collected).
    static QMap<int, QVariantList> var_ComboValues;
    static QMap<int, int> var_ComboState;

public slots:
    void slot_ModelUpdate(bool pStarted);

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;

private:
    void func_ClearComboValues();

    int var_Column;
    // The order set aside during an update.
    int var_SortColumn = -1;
    Qt::SortOrder var_SortOrder = Qt::AscendingOrder;
};

#endif // KR_PROXYMODEL_COMBOBOX_H

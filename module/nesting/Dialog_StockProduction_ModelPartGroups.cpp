/*
 * Holds one row per distinct group and part with five columns: group, part, length, width and the
 * total quantity chosen, all kept in Qt::UserRole. The owned proxy is what the view shows. The QTY
 * cell cannot be edited and changes only through slot_SetQty, which writes the sum the parts model
 * computed.
 */
#include "Dialog_StockProduction_ModelPartGroups.h"

#include "KR_Item_Base.h"
#include "KR_Item_Size.h"

namespace Dialog_StockProduction
{
namespace
{
QString text(const QAbstractItemModel* pModel, int pRow, int pColumn)
{
    return pModel->index(pRow, pColumn).data(Qt::UserRole).toString();
}
} // namespace

KR_DialogModel_PartGroups::KR_DialogModel_PartGroups(QObject* parent)
    : QStandardItemModel(0, 5, parent), var_Proxy(new KR_DialogProxy_PartGroups(this))
{
    setHorizontalHeaderLabels(
        {QStringLiteral("GROUP"), QStringLiteral("PART"), QStringLiteral("LENGHT"), QStringLiteral("WIDTH"),
         QStringLiteral("QTY")});
    var_Proxy->setSourceModel(this);
}

KR_DialogModel_PartGroups::~KR_DialogModel_PartGroups()
{
    // The proxy is detached before the rows are cleared.
    var_Proxy->setSourceModel(nullptr);
    var_Proxy->deleteLater();
    clear();
}

QList<QStandardItem*> KR_DialogModel_PartGroups::func_CreateRow() const
{
    auto* part = new KR_Item_Base();
    part->setData(int(Qt::AlignCenter), Qt::TextAlignmentRole);
    auto* qty = new KR_Item_Base();
    qty->setData(int(Qt::AlignRight), Qt::TextAlignmentRole);
    qty->setData(0, Qt::UserRole);
    qty->setEditable(false);
    return {new KR_Item_Base(), part, new KR_Item_Size(), new KR_Item_Size(), qty};
}

void KR_DialogModel_PartGroups::slot_SetQty(QString pGroup, QString pPart, uint pQty)
{
    // Every row with that group and part gets the total; the dialog builds one such row per pair.
    for (int row = 0; row < rowCount(); ++row)
        if (text(this, row, 0) == pGroup && text(this, row, 1) == pPart)
            item(row, 4)->setData(pQty, Qt::UserRole);
}
} // namespace Dialog_StockProduction

/*
 * Holds every stock-production variant in nine columns, with the group and part in columns 0 and
 * 1, the SKU and sizes, and an editable QTY cell. A QTY edit clamps the value and emits the total
 * of that group and part, which the dialog passes to the part-groups model. func_Result gathers
 * the rows chosen for the nesting.
 */
#include "Dialog_StockProduction_ModelParts.h"

#include "KR_Item_Base.h"
#include "KR_Item_Size.h"
#include "TQuenlow_SlabStock.h"

namespace Dialog_StockProduction
{
namespace
{
QString text(const QAbstractItemModel* pModel, int pRow, int pColumn)
{
    return pModel->index(pRow, pColumn).data(Qt::UserRole).toString();
}
} // namespace

KR_DialogModel_Parts::KR_DialogModel_Parts(QObject* parent)
    : QStandardItemModel(0, 9, parent), var_Proxy(new KR_DialogProxy_Parts(this))
{
    setHorizontalHeaderLabels({QStringLiteral("GROUP"), QStringLiteral("PART"), QStringLiteral("PART NO"),
                               QStringLiteral("IFS"), QStringLiteral("SKU"), QStringLiteral("LENGHT"),
                               QStringLiteral("WIDTH"), QStringLiteral("THICK"), QStringLiteral("QTY")});
    var_Proxy->setSourceModel(this);
    // With an empty filter the proxy starts out with no rows.
    var_Proxy->slot_InvalidateFilter();
}

KR_DialogModel_Parts::~KR_DialogModel_Parts()
{
    var_Proxy->setSourceModel(nullptr);
    var_Proxy->deleteLater();
    clear();
}

QList<QStandardItem*> KR_DialogModel_Parts::func_CreateRow() const
{
    auto* part = new KR_Item_Base();
    part->setData(int(Qt::AlignCenter), Qt::TextAlignmentRole);
    auto* qty = new KR_Item_Base();
    qty->setData(int(Qt::AlignRight), Qt::TextAlignmentRole);
    qty->setData(0, Qt::UserRole);
    qty->setEditable(true);
    return {new KR_Item_Base(), part,   new KR_Item_Base(), new KR_Item_Base(), new KR_Item_Base(),
            new KR_Item_Size(), new KR_Item_Size(), new KR_Item_Size(), qty};
}

// Only an edit of QTY is handled here: a value below 1, or one that does not read as a number, is
// stored as 0, then the QTY of every row with the same group and part is added up; variants
// holding 2 and 3 make the model emit 5.
bool KR_DialogModel_Parts::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.column() != COL_QTY || role != Qt::EditRole)
        return QStandardItemModel::setData(index, value, role);
    const bool result = QStandardItemModel::setData(index, value.toInt() < 1 ? QVariant(0) : value, role);
    const QString group = text(this, index.row(), COL_GROUP);
    const QString part = text(this, index.row(), COL_PART);
    uint sum = 0;
    for (int row = 0; row < rowCount(); ++row)
        if (text(this, row, COL_GROUP) == group && text(this, row, COL_PART) == part)
            sum += this->index(row, COL_QTY).data(Qt::UserRole).toUInt();
    emit signal_SetQty(group, part, sum);
    return result;
}

// Rows come in model order, grouped under their SKU; part number and thickness are not carried
// over.
QMap<QString, QList<KR_RowData>> KR_DialogModel_Parts::func_Result() const
{
    QMap<QString, QList<KR_RowData>> result;
    for (int row = 0; row < rowCount(); ++row) {
        KR_RowData data;
        data.group = text(this, row, COL_GROUP);
        data.part = text(this, row, COL_PART);
        data.ifs = text(this, row, COL_IFS);
        data.sku = text(this, row, COL_SKU);
        data.lenght = index(row, COL_LENGHT).data(Qt::UserRole).toDouble();
        data.width = index(row, COL_WIDTH).data(Qt::UserRole).toDouble();
        data.qty = index(row, COL_QTY).data(Qt::UserRole).toUInt();
        if (data.qty == 0)
            continue;
        // A SKU for which the slab lookup gives empty text is left out of the result.
        if (TQuenlow_NS::func_GetSlabValue_BySKU(data.sku, 0).toString().isEmpty())
            continue;
        result[data.sku].append(data);
    }
    return result;
}
} // namespace Dialog_StockProduction

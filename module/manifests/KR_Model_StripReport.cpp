/*
 * Builds a report model of styled colour group rows whose children are order rows, with two sorted
 * proxy views over the same source, each built with a different flag. func_SetGroupKinds labels
 * each group from its children's column 5, and func_LabelQty totals part-name lists over whatever
 * a given proxy shows.
 */
#include "KR_Model_StripReport.h"

#include "KR_Item_Strip.h"

KR_Model_StripReport::KR_Model_StripReport(QObject* parent)
    : QStandardItemModel(0, 6, parent)
    , var_Proxy_STD(this, true)
    , var_Proxy_NON(this, false)
{
    // One header per column, six in all, set under the edit role.
    const QStringList headers = {QString(), QStringLiteral("HEIGHT"), QStringLiteral("NESTED"),
                                 QStringLiteral("CANCEL"), QStringLiteral("HOLD"), QStringLiteral("STD")};
    for (int column = 0; column < headers.size(); ++column)
        setHeaderData(column, Qt::Horizontal, headers.at(column), Qt::EditRole);
    var_Proxy_STD.setSourceModel(this);
    var_Proxy_NON.setSourceModel(this);
    // Both views sort by column 0 in ascending order from the start.
    var_Proxy_STD.sort(0, Qt::AscendingOrder);
    var_Proxy_NON.sort(0, Qt::AscendingOrder);
}

KR_Model_StripReport::~KR_Model_StripReport()
{
    // The views go before the rows they map.
    var_Proxy_STD.setSourceModel(nullptr);
    var_Proxy_NON.setSourceModel(nullptr);
}

QList<QStandardItem*> KR_Model_StripReport::func_CreateGroupRow(const QString& pColour)
{
    QList<QStandardItem*> row;
    for (int column = 0; column < 6; ++column) {
        auto* item = new QStandardItem();
        QFont font = item->font();
        font.setWeight(QFont::Bold);
        font.setItalic(true);
        font.setPointSize(font.pointSize() + 1);
        item->setFont(font);
        item->setBackground(QBrush(QColor(245, 245, 245), Qt::SolidPattern));
        item->setForeground(QBrush(Qt::darkBlue, Qt::SolidPattern));
        row.append(item);
    }
    row.at(0)->setText(pColour);
    // Only column 0 gets a check box; auto-tristate lets Qt derive its state from the children's
    // checks.
    row.at(0)->setCheckable(true);
    row.at(0)->setAutoTristate(true);
    return row;
}

void KR_Model_StripReport::func_SetGroupKinds()
{
    for (int row = 0; row < rowCount(); ++row) {
        QStandardItem* group = item(row, 0);
        const int children = group->rowCount();
        int standard = 0;
        for (int child = 0; child < children; ++child) {
            // Any non-zero value in a child's column 5 counts that order as standard.
            if (group->child(child, 5)->data(Qt::DisplayRole).toInt() != 0)
                ++standard;
        }
        QString kind = QStringLiteral("BOTH");
        // Three orders with three standard give STD, with none give NON, and with one give BOTH. A
        // group with no orders has standard equal to children, both 0, and reads STD.
        if (standard == children)
            kind = QStringLiteral("STD");
        else if (standard == 0)
            kind = QStringLiteral("NON");
        item(row, 5)->setData(kind, Qt::DisplayRole);
    }
}

int KR_Model_StripReport::func_LabelQty(const QSortFilterProxyModel* pProxy)
{
    int total = 0;
    for (int row = 0; row < pProxy->rowCount(); ++row) {
        const QModelIndex group = pProxy->index(row, 0);
        for (int child = 0; child < pProxy->rowCount(group); ++child) {
            // Columns 2 to 4 each hold a list of part names under KR_Item_Strip::ROLE_PART_NAMES.
            // Their sizes are summed for every order the proxy shows under every group it shows.
            for (int column = 2; column <= 4; ++column)
                total += pProxy->index(child, column, group).data(KR_Item_Strip::ROLE_PART_NAMES).toStringList().size();
        }
    }
    return total;
}

/*
 * Holds the part's objects as a tree. The constructor makes one bold top-level row per category,
 * in the order of the Category values. Each object is a child row whose second column is a
 * metadata cell holding the object's loop. func_CreateRow makes those two cells for a caller to
 * place, func_GetLoops reads the loops back per category, and the destructor gathers every
 * metadata cell and hands them to func_DeleteOwned.
 */
#include "KR_DxfR12_Model_Objects.h"

#include "KR_DxfR12_Icons.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_Item_DxfR12_MetaData.h"

#include <QFont>

KR_DxfR12_Model_Objects::KR_DxfR12_Model_Objects(QObject* pParent)
    : QStandardItemModel(0, 1, pParent)
{
    setHorizontalHeaderLabels({QStringLiteral("Object Name")});
    const QStringList categories = {QStringLiteral("EXTERNAL BOX"), QStringLiteral("HOLES - DRILLED"),
                                    QStringLiteral("HOLES - CUTTED"), QStringLiteral("SINKS"),
                                    QStringLiteral("HOBS"), QStringLiteral("POWER SOCKETS"),
                                    QStringLiteral("UNKNOWN")};
    for (const QString& text : categories) {
        auto* cell = new QStandardItem;
        cell->setIcon(KR_DxfR12_Icons::func_Next());
        QFont font = cell->font();
        font.setWeight(QFont::Bold);
        cell->setFont(font);
        cell->setData(text, Qt::DisplayRole);
        appendRow(cell);
    }
}

KR_DxfR12_Model_Objects::~KR_DxfR12_Model_Objects()
{
    QList<KR_Item_DxfR12_MetaData*> cells;
    for (int category = 0; category < rowCount(); ++category) {
        const QStandardItem* categoryCell = item(category, 0);
        for (int row = 0; categoryCell && row < categoryCell->rowCount(); ++row) {
            if (auto* cell = dynamic_cast<KR_Item_DxfR12_MetaData*>(categoryCell->child(row, 1)))
                cells.append(cell);
        }
    }
    KR_Item_DxfR12_MetaData::func_DeleteOwned(cells);
}

QList<QStandardItem*> KR_DxfR12_Model_Objects::func_CreateRow(int pCategory)
{
    auto* name = new QStandardItem;
    // Objects of the unknown category get a warning icon, all others the favourites icon.
    name->setIcon(pCategory == UNKNOWN ? KR_DxfR12_Icons::func_Warning() : KR_DxfR12_Icons::func_Favorites());
    QFont font = name->font();
    font.setItalic(true);
    name->setFont(font);
    return {name, new KR_Item_DxfR12_MetaData};
}

QList<KR_DxfR12_Loop*> KR_DxfR12_Model_Objects::func_GetLoops(int pCategory) const
{
    QList<KR_DxfR12_Loop*> loops;
    const QStandardItem* category = item(pCategory, 0);
    if (!category)
        return loops;
    for (int row = 0; row < category->rowCount(); ++row) {
        // Children without a second-column cell are skipped, so the list can be shorter than the
        // category's row count.
        const QStandardItem* metaData = category->child(row, 1);
        if (metaData)
            loops.append(metaData->data(Qt::UserRole + 5).value<KR_DxfR12_MDPack>().var_Loop);
    }
    return loops;
}

/*
 * Keeps the layer table as a seven-column item model whose columns are coupled: the on switch and
 * the sign of the colour follow each other, and the used mark sets how the name looks.
 * func_AddLayer builds a row from one record and gives it a new loop, held in its metadata cell.
 * The entity slots mark the layer used, connect or disconnect each entity to that loop, and set
 * the entity's visibility from the on switch. Name lookups go through a cached name-to-row hash,
 * which the constructor's signal hooks clear on any change to the rows or to a name.
 */
#include "KR_DxfR12_Model_Layers.h"

#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Proxy_Layers.h"
#include "KR_Item_DxfR12.h"
#include "KR_Item_DxfR12_Colour.h"
#include "KR_Item_DxfR12_MetaData.h"
#include "KR_Item_DxfR12_OnOff.h"
#include "KR_Item_DxfR12_Used.h"

#include <QBrush>
#include <QFont>

#include <cstdlib>

namespace
{
enum Columns
{
    COL_NAME = 0,
    COL_ON = 1,
    COL_USED = 2,
    COL_FLAGS = 3,
    COL_COLOUR = 4,
    COL_LTYPE = 5,
    COL_METADATA = 6
};

// Used layers show the name in normal style, left-aligned, in the default colour; unused ones show
// it italic, right-aligned and grey.
void setIdleLook(QStandardItem* pName, bool pInUse)
{
    QFont font = pName->font();
    font.setStyle(pInUse ? QFont::StyleNormal : QFont::StyleItalic);
    pName->setFont(font);
    pName->setTextAlignment(pInUse ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
    pName->setData(pInUse ? QBrush() : QBrush(Qt::gray), Qt::ForegroundRole);
}

// An empty role list counts as a change to every role, as Qt reports it.
bool changesText(const QList<int>& pRoles)
{
    return pRoles.isEmpty() || pRoles.contains(Qt::DisplayRole) || pRoles.contains(Qt::EditRole)
           || pRoles.contains(KR_Item_DxfR12::ROLE_VALUE);
}
} // namespace

KR_DxfR12_Model_Layers::KR_DxfR12_Model_Layers(QObject* pParent)
    : QStandardItemModel(0, 7, pParent)
{
    setHorizontalHeaderLabels({QStringLiteral("Layer Name"), QStringLiteral("On"), QStringLiteral("Used"),
                               QStringLiteral("Standard Flags"), QStringLiteral("Colour"),
                               QStringLiteral("LineType Name"), QStringLiteral("MetaData")});
    var_Proxy = new KR_DxfR12_Proxy_Layers(this, -1);
    var_Proxy->setSourceModel(this);

    // The name lookup follows every change of the rows or of a name.
    const auto invalidate = [this]() { func_InvalidateNames(); };
    connect(this, &QAbstractItemModel::rowsInserted, this, invalidate);
    connect(this, &QAbstractItemModel::rowsRemoved, this, invalidate);
    connect(this, &QAbstractItemModel::rowsMoved, this, invalidate);
    connect(this, &QAbstractItemModel::layoutChanged, this, invalidate);
    connect(this, &QAbstractItemModel::modelReset, this, invalidate);
    // Only changes whose range starts at the name column and touch its text clear the cache; edits
    // to other columns keep it.
    connect(this, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& pTopLeft, const QModelIndex&, const QList<int>& pRoles) {
                if (pTopLeft.column() == COL_NAME && changesText(pRoles))
                    func_InvalidateNames();
            });
}

void KR_DxfR12_Model_Layers::func_InvalidateNames()
{
    var_NameRowsValid = false;
    var_NameRows.clear();
}

// Rebuilds the hash lazily on the first lookup after a change. Rows are walked from last to first,
// so with a duplicate name the earlier row overwrites the later one. For example, names A, B, A in
// rows 0 to 2 map A to row 0.
int KR_DxfR12_Model_Layers::func_FindLayer(const QString& pName) const
{
    if (!var_NameRowsValid) {
        var_NameRows.clear();
        for (int row = rowCount() - 1; row >= 0; --row) {
            const QStandardItem* name = item(row, COL_NAME);
            if (name)
                var_NameRows.insert(name->data(KR_Item_DxfR12::ROLE_VALUE).toString(), row);
        }
        var_NameRowsValid = true;
    }
    return var_NameRows.value(pName, -1);
}

// Gathers the metadata cell of every row and hands them together to func_DeleteOwned; rows whose
// cell is of another type are skipped.
KR_DxfR12_Model_Layers::~KR_DxfR12_Model_Layers()
{
    QList<KR_Item_DxfR12_MetaData*> cells;
    for (int row = 0; row < rowCount(); ++row) {
        if (auto* cell = dynamic_cast<KR_Item_DxfR12_MetaData*>(item(row, COL_METADATA)))
            cells.append(cell);
    }
    KR_Item_DxfR12_MetaData::func_DeleteOwned(cells);
}

// Reads the loop pointer from the pack stored under Qt::UserRole + 5; a row with no metadata cell
// gives null.
KR_DxfR12_Loop* KR_DxfR12_Model_Layers::func_LayerLoop(int pRow) const
{
    const QStandardItem* cell = item(pRow, COL_METADATA);
    return cell ? cell->data(Qt::UserRole + 5).value<KR_DxfR12_MDPack>().var_Loop : nullptr;
}

void KR_DxfR12_Model_Layers::func_AddLayer(const QList<DxfPair>& pRecord)
{
    if (pRecord.isEmpty())
        return;
    // Each cell starts at its default, so a record missing a code keeps it: a new layer is on,
    // with colour 0 and flags 0, and is shown as unused.
    auto* name = new KR_Item_DxfR12;
    name->setData(true, KR_Item_DxfR12::ROLE_WRITE);
    name->setData(2, KR_Item_DxfR12::ROLE_CODE);
    name->setData(QString(), Qt::EditRole);
    setIdleLook(name, false);

    auto* on = new KR_Item_DxfR12_OnOff;
    on->setData(true, Qt::EditRole);

    auto* used = new KR_Item_DxfR12_Used;

    auto* flags = new KR_Item_DxfR12;
    flags->setData(true, KR_Item_DxfR12::ROLE_WRITE);
    flags->setData(70, KR_Item_DxfR12::ROLE_CODE);
    flags->setData(0, KR_Item_DxfR12::ROLE_VALUE);
    flags->setData(int(Qt::AlignHCenter | Qt::AlignVCenter), Qt::TextAlignmentRole);

    auto* colour = new KR_Item_DxfR12_Colour;
    colour->setData(true, KR_Item_DxfR12::ROLE_WRITE);
    colour->setData(62, KR_Item_DxfR12::ROLE_CODE);
    colour->setData(0, KR_Item_DxfR12::ROLE_VALUE);

    auto* lineType = new KR_Item_DxfR12;
    lineType->setData(true, KR_Item_DxfR12::ROLE_WRITE);
    lineType->setData(6, KR_Item_DxfR12::ROLE_CODE);
    lineType->setData(QString(), Qt::EditRole);

    auto* metaData = new KR_Item_DxfR12_MetaData;
    KR_DxfR12_MDPack pack;
    pack.var_Loop = new KR_DxfR12_Loop;
    metaData->setData(QVariant::fromValue(pack), Qt::UserRole + 5);

    // The cells are not yet in the model here, so the setData coupling does not run. Code 62
    // therefore sets the on switch itself: on for a zero or positive colour, off for a negative
    // one.
    for (const DxfPair& pair : pRecord) {
        switch (pair.var_Code) {
        case 2: name->setData(QString::fromUtf8(pair.var_Value), Qt::EditRole); break;
        case 6: lineType->setData(QString::fromUtf8(pair.var_Value), Qt::EditRole); break;
        case 70: flags->setData(pair.var_Value.toInt(), KR_Item_DxfR12::ROLE_VALUE); break;
        case 62: {
            const int number = pair.var_Value.toInt();
            colour->setData(number, KR_Item_DxfR12::ROLE_VALUE);
            on->setData(number >= 0, KR_Item_DxfR12::ROLE_VALUE);
            break;
        }
        default: break;
        }
    }
    // Appending fires rowsInserted, which clears the name cache.
    appendRow({name, on, used, flags, colour, lineType, metaData});
}

void KR_DxfR12_Model_Layers::func_RemoveLayer(const QString& pName)
{
    for (int row = 0; row < rowCount(); ++row) {
        if (index(row, COL_NAME).data(Qt::DisplayRole).toString() == pName) {
            removeRow(row);
            return;
        }
    }
}

// Goes through the model's setData so that the name's look follows the flag; unknown names are
// ignored.
void KR_DxfR12_Model_Layers::func_SetLayerUsed(const QString& pName, bool pFlag)
{
    const int row = func_FindLayer(pName);
    if (row >= 0)
        setData(index(row, COL_USED), pFlag, Qt::DisplayRole);
}

QString KR_DxfR12_Model_Layers::func_GetLayerLType(const QString& pLayerName) const
{
    const int row = func_FindLayer(pLayerName);
    return row < 0 ? QString() : item(row, COL_LTYPE)->data(KR_Item_DxfR12::ROLE_VALUE).toString();
}

// The colour keeps its sign: a layer switched off with colour 7 gives -7.
int KR_DxfR12_Model_Layers::func_GetLayerColour(const QString& pLayerName) const
{
    const int row = func_FindLayer(pLayerName);
    return row < 0 ? -1 : item(row, COL_COLOUR)->data(KR_Item_DxfR12::ROLE_VALUE).toInt();
}

// Roles other than display, edit and value pass straight through. For a top-level cell, the
// partner column is written directly on its item, so this override is not re-entered for it. The
// edited cell itself is then stored by the base class.
bool KR_DxfR12_Model_Layers::setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole)
{
    if (pRole != Qt::DisplayRole && pRole != Qt::EditRole && pRole != KR_Item_DxfR12::ROLE_VALUE)
        return QStandardItemModel::setData(pIndex, pValue, pRole);
    QStandardItem* cell = itemFromIndex(pIndex);
    if (cell && !pIndex.parent().isValid()) {
        const int row = pIndex.row();
        switch (pIndex.column()) {
        case COL_ON:
            if (QStandardItem* colour = item(row, COL_COLOUR)) {
                // Switching keeps the colour's magnitude and sets its sign: colour 5 turned off
                // becomes -5, and turned back on it becomes 5 again.
                const int magnitude = std::abs(colour->data(KR_Item_DxfR12::ROLE_VALUE).toInt());
                colour->setData(pValue.toBool() ? magnitude : -magnitude, Qt::DisplayRole);
            }
            break;
        case COL_USED:
            if (QStandardItem* name = item(row, COL_NAME))
                setIdleLook(name, pValue.toBool());
            break;
        case COL_COLOUR:
            if (QStandardItem* on = item(row, COL_ON))
                on->setData(pValue.toInt() >= 0, Qt::DisplayRole);
            break;
        default: break;
        }
    }
    return QStandardItemModel::setData(pIndex, pValue, pRole);
}

void KR_DxfR12_Model_Layers::slot_AddedEntity(QString pLayerName, KR_DxfR12_Active* pEntityMObj)
{
    const int row = func_FindLayer(pLayerName);
    if (row < 0)
        return;
    // The on state is read before the used mark is set, and the new entity is then shown or hidden
    // to match it.
    const bool on = item(row, COL_ON)->data(KR_Item_DxfR12::ROLE_VALUE).toBool();
    KR_DxfR12_Loop* group = func_LayerLoop(row);
    setData(index(row, COL_USED), true, Qt::DisplayRole);
    if (group)
        group->func_ConnectActive(pEntityMObj);
    if (pEntityMObj)
        pEntityMObj->slot_SetVisible(on);
}

void KR_DxfR12_Model_Layers::slot_RemovedEntity(QString pLayerName, KR_DxfR12_Active* pEntityMObj)
{
    const int row = func_FindLayer(pLayerName);
    if (row < 0)
        return;
    // The used mark is cleared on each removal, whatever entities remain, and then the entity
    // leaves the layer's loop.
    setData(index(row, COL_USED), false, Qt::DisplayRole);
    if (KR_DxfR12_Loop* group = func_LayerLoop(row))
        group->func_DisconnectActive(pEntityMObj);
}

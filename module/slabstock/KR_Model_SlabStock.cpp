/*
 * Holds the slab stock as a vector of plain Row structs and answers Qt's model calls from them,
 * reproducing the slab cell classes' roles without creating items. Rows arrive through
 * func_AppendRows, which builds them aside and inserts them under one begin/endInsertRows pair.
 * Existing rows are updated through func_WriteRow, which signals the span of changed columns. data
 * derives values and, for GUI rows, formatting on each read. Roles set from outside are kept per
 * row in var_Extras and win over derived formatting, except for the GUI STK tooltip.
 */
#include "KR_Model_SlabStock.h"

#include "KR_Item_SlabBase.h"
#include "KR_Item_SlabStock_GUI.h"
#include "KR_Item_SlabStock_StockGUI.h"
#include "TQuenlow_NS.h"

namespace
{
constexpr int ROLE_VALUE = KR_Item_SlabBase::ROLE_VALUE;
constexpr int ROLE_MARK = KR_Item_SlabBase::ROLE_MARK;
constexpr int ROLE_STOCK_1 = KR_Item_SlabStock_StockCli::ROLE_STOCK_1;
constexpr int ROLE_STOCK_2 = KR_Item_SlabStock_StockCli::ROLE_STOCK_2;

// LEN, WTH and THK (columns 5 to 7), kept in Row::var_Sizes at pColumn - COL_LEN.
bool isSize(int pColumn)
{
    return pColumn >= KR_Model_SlabStock::COL_LEN && pColumn <= KR_Model_SlabStock::COL_THK;
}

// RES and QTY, the two columns whose GUI formatting depends on their number.
bool isQuantity(int pColumn)
{
    return pColumn == KR_Model_SlabStock::COL_RES || pColumn == KR_Model_SlabStock::COL_QTY;
}

// The roles a GUI RES or QTY cell sets whenever its value is stored.
const QList<int> var_FormatRoles{Qt::TextAlignmentRole, Qt::FontRole, Qt::ForegroundRole, Qt::DecorationRole};
} // namespace

// The base gets COLUMN_COUNT columns and no rows, so it has slots for the horizontal headers; only
// its header storage is used.
KR_Model_SlabStock::KR_Model_SlabStock(QObject* pParent) : QStandardItemModel(0, COLUMN_COUNT, pParent)
{
    const QStringList headers{QStringLiteral("SKU"), QStringLiteral("MATERIAL"), QStringLiteral("COLOUR"),
                              QStringLiteral("CODE"), QStringLiteral("TEMPLATE"), QStringLiteral("LEN"),
                              QStringLiteral("WTH"), QStringLiteral("THK"), QStringLiteral("STK"),
                              QStringLiteral("RES"), QStringLiteral("QTY")};
    for (int column = 0; column < headers.size(); ++column)
        setHeaderData(column, Qt::Horizontal, headers.at(column), Qt::EditRole);
}

// Feeds the list to the generator overload through a counter; each slab is copied because the
// generator's slab is moved from.
void KR_Model_SlabStock::func_AppendRows(const QList<Slab>& pSlabs, bool pGui)
{
    qsizetype next = 0;
    func_AppendRows(pGui, pSlabs.size(), [&](Slab& pSlab) {
        if (next >= pSlabs.size())
            return false;
        pSlab = pSlabs.at(next++);
        return true;
    });
}

void KR_Model_SlabStock::func_AppendRows(bool pGui, qsizetype pExpected, const std::function<bool(Slab&)>& pNext)
{
    // The rows are built aside, each right after its slab is given, and
    // inserted together.
    std::vector<Row> rows;
    // A negative expectation counts as 0 rather than reaching reserve as a huge size_t.
    rows.reserve(size_t(qMax<qsizetype>(0, pExpected)));
    // Resetting slab after each call means pNext always fills a default Slab and never sees
    // strings moved out of the previous one.
    for (Slab slab; pNext(slab); slab = Slab()) {
        Row& row = rows.emplace_back();
        row.var_Gui = pGui;
        row.var_Texts[COL_SKU] = std::move(slab.var_Sku);
        func_TakePlainValues(row, slab);
        // A new row has no formatting of its own to drop yet.
        row.var_Numbers[COL_RES - COL_RES] = slab.var_Reserved;
        row.var_Numbers[COL_QTY - COL_RES] = slab.var_Total;
    }
    // Without this, beginInsertRows would receive a range whose last row lies below its first.
    if (rows.empty())
        return;
    // For example, with 100 rows held and 20 built, rows 100 to 119 are announced.
    const int first = func_Rows();
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    // An empty model takes the built vector by swap, moving no rows one by one.
    if (var_Rows.empty())
        var_Rows.swap(rows);
    else
        var_Rows.insert(var_Rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

void KR_Model_SlabStock::func_WriteRow(int pRow, const Slab& pSlab)
{
    // An out-of-range row is ignored, with no signal.
    if (pRow < 0 || pRow >= func_Rows())
        return;
    // Views and proxies hear of the changed cells at once, as one span of
    // the row from its first to its last changed cell; every role of them
    // may change (a RES or QTY cell's formatting, the STK tooltip).
    Row& row = var_Rows[size_t(pRow)];
    // Compare first, then store: the comparison reads the row as it was.
    int changed = func_ChangedColumns(row, pSlab);
    changed |= func_SetValues(row, pSlab);
    if (changed == 0)
        return;
    // Bit 0 (SKU) is never set, and changed is non-zero here, so both scans stop inside bits 1 to
    // 11. For example, LEN and QTY changing sets bits 5 and 10, and columns 5 to 10 are announced,
    // the unchanged ones between them included.
    int first = COL_MATERIAL;
    while (!(changed & (1 << first)))
        ++first;
    int last = COL_SORTING;
    while (!(changed & (1 << last)))
        --last;
    emit dataChanged(createIndex(pRow, first), createIndex(pRow, last));
}

int KR_Model_SlabStock::func_ChangedColumns(const Row& pRow, const Slab& pSlab)
{
    int changed = 0;
    // Sets bit pColumn when the compared values differ.
    const auto mark = [&changed](int pColumn, bool pDiffers) {
        if (pDiffers)
            changed |= 1 << pColumn;
    };
    mark(COL_MATERIAL, pRow.var_Texts[COL_MATERIAL] != pSlab.var_Material);
    mark(COL_COLOUR, pRow.var_Texts[COL_COLOUR] != pSlab.var_Colour);
    mark(COL_CODE, pRow.var_Texts[COL_CODE] != pSlab.var_Code);
    mark(COL_TEMPLATE, pRow.var_Texts[COL_TEMPLATE] != pSlab.var_Template);
    // Sizes are compared exactly as doubles, so any difference counts.
    mark(COL_LEN, pRow.var_Sizes[0] != pSlab.var_Lenght);
    mark(COL_WTH, pRow.var_Sizes[1] != pSlab.var_Width);
    mark(COL_THK, pRow.var_Sizes[2] != pSlab.var_Thickness);
    // STK counts as changed when either storage differs, even if the sum stays the same, for
    // example 2 and 3 becoming 3 and 2.
    mark(COL_STK, pRow.var_Stock1 != pSlab.var_Stock1 || pRow.var_Stock2 != pSlab.var_Stock2);
    mark(COL_RES, pRow.var_Numbers[COL_RES - COL_RES] != pSlab.var_Reserved);
    mark(COL_QTY, pRow.var_Numbers[COL_QTY - COL_RES] != pSlab.var_Total);
    mark(COL_SORTING, pRow.var_Numbers[COL_SORTING - COL_RES] != pSlab.var_Sorting);
    return changed;
}

void KR_Model_SlabStock::func_TakePlainValues(Row& pRow, Slab& pSlab)
{
    // The texts are moved, leaving pSlab's strings empty; callers pass a slab they no longer need
    // or a copy.
    pRow.var_Texts[COL_MATERIAL] = std::move(pSlab.var_Material);
    pRow.var_Texts[COL_COLOUR] = std::move(pSlab.var_Colour);
    pRow.var_Texts[COL_CODE] = std::move(pSlab.var_Code);
    pRow.var_Texts[COL_TEMPLATE] = std::move(pSlab.var_Template);
    pRow.var_Sizes[0] = pSlab.var_Lenght;
    pRow.var_Sizes[1] = pSlab.var_Width;
    pRow.var_Sizes[2] = pSlab.var_Thickness;
    pRow.var_Stock1 = pSlab.var_Stock1;
    pRow.var_Stock2 = pSlab.var_Stock2;
    // RES and QTY are left to the callers: func_AppendRows writes them directly, and
    // func_SetValues goes through func_StoreValue.
    pRow.var_Numbers[COL_SORTING - COL_RES] = pSlab.var_Sorting;
}

int KR_Model_SlabStock::func_SetValues(Row& pRow, const Slab& pSlab)
{
    // A copy is needed because func_TakePlainValues moves the texts out and pSlab is const.
    Slab values = pSlab;
    func_TakePlainValues(pRow, values);
    int reformatted = 0;
    // Going through func_StoreValue drops a GUI row's extras on the RES and QTY format roles, so
    // their formatting is derived again.
    if (func_StoreValue(pRow, COL_RES, pSlab.var_Reserved))
        reformatted |= 1 << COL_RES;
    if (func_StoreValue(pRow, COL_QTY, pSlab.var_Total))
        reformatted |= 1 << COL_QTY;
    return reformatted;
}

bool KR_Model_SlabStock::func_StoreValue(Row& pRow, int pColumn, const QVariant& pValue)
{
    if (pColumn <= COL_TEMPLATE) {
        pRow.var_Texts[pColumn] = pValue.toString();
        return false;
    }
    if (isSize(pColumn)) {
        pRow.var_Sizes[pColumn - COL_LEN] = pValue.toDouble();
        return false;
    }
    if (pColumn == COL_STK) {
        // Storing the stock itself clears both storages' quantities.
        pRow.var_Stock1 = 0;
        pRow.var_Stock2 = 0;
        // A GUI row records the foreground as an extra, coloured from the given value as
        // KR_Item_SlabStock_StockGUI::setData does.
        if (pRow.var_Gui)
            func_SetExtra(pRow, pColumn, Qt::ForegroundRole, KR_Item_SlabStock_StockGUI::func_Foreground(pValue));
        return false;
    }
    // Only RES, QTY and SORTING reach this point, at indices 0 to 2.
    int& stored = pRow.var_Numbers[pColumn - COL_RES];
    const int value = pValue.toInt();
    const bool changed = stored != value;
    stored = value;
    // Non-GUI rows and SORTING have no derived formatting to report.
    if (!pRow.var_Gui || !isQuantity(pColumn))
        return false;
    // The formatting follows the value again.
    pRow.var_Extras.removeIf([pColumn](const Extra& pExtra) {
        return pExtra.var_Column == pColumn && var_FormatRoles.contains(pExtra.var_Role);
    });
    // For example, QTY 5 stored as 5 again still drops the extras but returns false, so no
    // formatting signal follows.
    return changed;
}

QVariant KR_Model_SlabStock::func_CellValue(const Row& pRow, int pColumn, int pRole)
{
    if (pColumn <= COL_TEMPLATE)
        return pRow.var_Texts[pColumn];
    if (isSize(pColumn)) {
        const double size = pRow.var_Sizes[pColumn - COL_LEN];
        // ROLE_VALUE gives the size in millimetres as a double, and the display and edit roles
        // give precision text, as KR_Item_SlabStock_SizeCLI does.
        if (pRole == ROLE_VALUE)
            return size;
        return TQuenlow_NS::func_NumberToText(size, TQuenlow_NS::var_PrecisionSlabStock);
    }
    // STK is summed from the two storages on each read.
    if (pColumn == COL_STK)
        return pRow.var_Stock1 + pRow.var_Stock2;
    return pRow.var_Numbers[pColumn - COL_RES];
}

const QString* KR_Model_SlabStock::func_Text(int pRow, int pColumn) const
{
    if (pRow < 0 || pRow >= func_Rows() || pColumn < 0 || pColumn > COL_TEMPLATE)
        return nullptr;
    // The pointer points into var_Rows, so it stays usable only until rows are inserted or
    // removed, because the vector may move its elements.
    return &var_Rows[size_t(pRow)].var_Texts[pColumn];
}

const int* KR_Model_SlabStock::func_WholeNumber(int pRow, int pColumn) const
{
    if (pRow < 0 || pRow >= func_Rows() || pColumn < COL_RES || pColumn > COL_SORTING)
        return nullptr;
    // pColumn - COL_RES maps RES, QTY and SORTING to 0, 1 and 2; the same lifetime applies as for
    // func_Text.
    return &var_Rows[size_t(pRow)].var_Numbers[pColumn - COL_RES];
}

int KR_Model_SlabStock::func_Mark(int pRow, int pColumn) const
{
    if (pRow < 0 || pRow >= func_Rows() || pColumn < 0 || pColumn >= COLUMN_COUNT)
        return 0;
    // A default Row holds mark 1 for SKU and 0 for every other column.
    return var_Rows[size_t(pRow)].var_Marks[pColumn];
}

void KR_Model_SlabStock::func_SetMark(int pRow, int pColumn, int pMark)
{
    // Out-of-range cells are ignored, and storing a mark emits no dataChanged.
    if (pRow >= 0 && pRow < func_Rows() && pColumn >= 0 && pColumn < COLUMN_COUNT)
        var_Rows[size_t(pRow)].var_Marks[pColumn] = pMark;
}

bool KR_Model_SlabStock::func_IsCell(const QModelIndex& pIndex) const
{
    // Rejects invalid indexes, indexes of another model and indexes whose row no longer exists.
    return pIndex.isValid() && pIndex.model() == this && pIndex.row() < func_Rows() && pIndex.column() < COLUMN_COUNT;
}

const QVariant* KR_Model_SlabStock::func_Extra(const Row& pRow, int pColumn, int pRole)
{
    // The first match is the only one, because func_SetExtra never adds a second entry for the
    // same column and role.
    for (const Extra& extra : pRow.var_Extras) {
        if (extra.var_Column == pColumn && extra.var_Role == pRole)
            return &extra.var_Value;
    }
    return nullptr;
}

void KR_Model_SlabStock::func_SetExtra(Row& pRow, int pColumn, int pRole, const QVariant& pValue)
{
    for (qsizetype i = 0; i < pRow.var_Extras.size(); ++i) {
        if (pRow.var_Extras.at(i).var_Column == pColumn && pRow.var_Extras.at(i).var_Role == pRole) {
            // An invalid value removes the entry, so an extra is never held as an invalid
            // QVariant.
            if (pValue.isValid())
                pRow.var_Extras[i].var_Value = pValue;
            else
                pRow.var_Extras.removeAt(i);
            return;
        }
    }
    if (pValue.isValid())
        pRow.var_Extras.append({pColumn, pRole, pValue});
}

QVariant KR_Model_SlabStock::func_GuiRole(const Row& pRow, int pColumn, int pRole)
{
    if (!pRow.var_Gui)
        return QVariant();
    if (isQuantity(pColumn) && var_FormatRoles.contains(pRole)) {
        // Formatting is derived from the number on every read, starting from a default font. For
        // example, QTY 0 gives bold italic red with the zero icon, and RES 0 gives gray and
        // centred.
        const KR_Item_SlabStock_GUI::Format format =
            KR_Item_SlabStock_GUI::func_FormatOf(pColumn, pRow.var_Numbers[pColumn - COL_RES], QFont());
        switch (pRole) {
        case Qt::TextAlignmentRole: return format.var_Alignment;
        case Qt::FontRole: return format.var_Font;
        case Qt::ForegroundRole: return format.var_Foreground;
        default: return format.var_Icon;
        }
    }
    // Sizes and STK are right-aligned, as the size and stock GUI cells set in their constructors.
    if (pRole == Qt::TextAlignmentRole && (isSize(pColumn) || pColumn == COL_STK))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight));
    if (pRole == Qt::ToolTipRole && pColumn == COL_STK)
        return KR_Item_SlabStock_StockGUI::func_ToolTip(pRow.var_Stock1, pRow.var_Stock2);
    return QVariant();
}

QModelIndex KR_Model_SlabStock::index(int row, int column, const QModelIndex& parent) const
{
    // The table is flat: a valid parent, or a negative or out-of-range position, gives an invalid
    // index.
    if (parent.isValid() || row < 0 || column < 0 || row >= func_Rows() || column >= COLUMN_COUNT)
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex KR_Model_SlabStock::parent(const QModelIndex&) const { return QModelIndex(); }

// The third argument is ignored, since every index is at the top level.
QModelIndex KR_Model_SlabStock::sibling(int row, int column, const QModelIndex&) const { return index(row, column); }

int KR_Model_SlabStock::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : func_Rows();
}

int KR_Model_SlabStock::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : COLUMN_COUNT; }

bool KR_Model_SlabStock::hasChildren(const QModelIndex& parent) const { return !parent.isValid() && func_Rows() > 0; }

QVariant KR_Model_SlabStock::data(const QModelIndex& index, int role) const
{
    if (!func_IsCell(index))
        return QVariant();
    const int column = index.column();
    const Row& row = var_Rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case ROLE_VALUE: return func_CellValue(row, column, role);
    case ROLE_MARK: return row.var_Marks[column];
    case ROLE_STOCK_1:
    case ROLE_STOCK_2:
        // Storage quantities exist only for STK; other columns fall through to the extras.
        if (column == COL_STK)
            return role == ROLE_STOCK_1 ? row.var_Stock1 : row.var_Stock2;
        break;
    case Qt::ToolTipRole:
        // A GUI STK tooltip is always derived, ahead of any extra stored for that role.
        if (row.var_Gui && column == COL_STK)
            return func_GuiRole(row, column, role);
        break;
    default: break;
    }
    // Extras override the derived formatting; on a GUI RES or QTY cell they last until its value
    // is stored again.
    if (const QVariant* extra = func_Extra(row, column, role))
        return *extra;
    return func_GuiRole(row, column, role);
}

void KR_Model_SlabStock::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    // QAbstractItemModel's version fills each role through data(), bypassing QStandardItemModel's
    // version, which reads items this model lacks.
    QAbstractItemModel::multiData(index, roleDataSpan);
}

bool KR_Model_SlabStock::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!func_IsCell(index))
        return false;
    const int column = index.column();
    Row& row = var_Rows[size_t(index.row())];
    // Marks, like the storage quantities below, are stored without a dataChanged signal.
    if (role == ROLE_MARK) {
        row.var_Marks[column] = value.toInt();
        return true;
    }
    // Only the quantity is written; the STK value follows on the next read, since it is always
    // summed.
    if (column == COL_STK && (role == ROLE_STOCK_1 || role == ROLE_STOCK_2)) {
        (role == ROLE_STOCK_1 ? row.var_Stock1 : row.var_Stock2) = value.toInt();
        return true;
    }
    if (KR_Item_SlabBase::func_IsValueRole(role)) {
        // The foreground before storing, to tell whether a GUI STK cell's colour changes.
        const QVariant foreground = data(index, Qt::ForegroundRole);
        // A changed GUI RES or QTY value announces its four format roles; the value roles are not
        // in that list.
        if (func_StoreValue(row, column, value))
            emit dataChanged(index, index, var_FormatRoles);
        else if (column == COL_STK && row.var_Gui && data(index, Qt::ForegroundRole) != foreground)
            emit dataChanged(index, index, {Qt::ForegroundRole});
        return true;
    }
    // Any other role is kept as given, and announced when it changes.
    const QVariant* stored = func_Extra(row, column, role);
    // Comparing the types as well means a value of another type is stored even when QVariant
    // equality would call it equal.
    if (stored ? (stored->metaType() == value.metaType() && *stored == value) : !value.isValid())
        return true;
    // Storing an invalid value removes the extra and is still announced.
    func_SetExtra(row, column, role, value);
    emit dataChanged(index, index, {role});
    return true;
}

bool KR_Model_SlabStock::clearItemData(const QModelIndex& index)
{
    if (!func_IsCell(index))
        return false;
    Row& row = var_Rows[size_t(index.row())];
    // Only the column's extras go; the values and derived formatting remain, and true is returned
    // even when nothing was removed.
    const qsizetype removed =
        row.var_Extras.removeIf([&](const Extra& pExtra) { return pExtra.var_Column == index.column(); });
    // An empty role list announces every role of the cell.
    if (removed > 0)
        emit dataChanged(index, index, {});
    return true;
}

QMap<int, QVariant> KR_Model_SlabStock::itemData(const QModelIndex& index) const
{
    // The roles a cell keeps besides its value: its formatting and those set from outside.
    QMap<int, QVariant> roles;
    if (!func_IsCell(index))
        return roles;
    const Row& row = var_Rows[size_t(index.row())];
    for (int role : var_FormatRoles) {
        const QVariant value = func_GuiRole(row, index.column(), role);
        if (value.isValid())
            roles.insert(role, value);
    }
    // An extra for a role already derived replaces it, since QMap::insert overwrites.
    for (const Extra& extra : row.var_Extras) {
        if (extra.var_Column == index.column())
            roles.insert(extra.var_Role, extra.var_Value);
    }
    return roles;
}

bool KR_Model_SlabStock::setItemData(const QModelIndex& index, const QMap<int, QVariant>& roles)
{
    // QAbstractItemModel's version calls setData for each role, so each role follows this model's
    // rules instead of reaching items.
    return QAbstractItemModel::setItemData(index, roles);
}

Qt::ItemFlags KR_Model_SlabStock::flags(const QModelIndex&) const
{
    // Every index gets the same flags, whatever its column.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QVariant KR_Model_SlabStock::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Column titles come from QStandardItemModel's header storage, filled in the constructor.
    if (orientation == Qt::Horizontal)
        return QStandardItemModel::headerData(section, orientation, role);
    if (section < 0 || section >= func_Rows())
        return QVariant();
    // Rows within range get QAbstractItemModel's default, which numbers them from 1 for display;
    // for example, row 0 shows 1.
    return QAbstractItemModel::headerData(section, orientation, role);
}

bool KR_Model_SlabStock::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    // Row headers are refused; only column titles are kept.
    if (orientation != Qt::Horizontal)
        return false;
    return QStandardItemModel::setHeaderData(section, orientation, value, role);
}

bool KR_Model_SlabStock::insertRows(int row, int count, const QModelIndex& parent)
{
    // row may equal the row count, which appends.
    if (parent.isValid() || row < 0 || row > func_Rows() || count < 1)
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    Row empty;
    // Inserted rows are non-GUI rows with SKU mark 0, unlike appended rows, which keep the default
    // mark 1.
    empty.var_Marks[COL_SKU] = 0;
    var_Rows.insert(var_Rows.begin() + row, size_t(count), empty);
    endInsertRows();
    return true;
}

bool KR_Model_SlabStock::removeRows(int row, int count, const QModelIndex& parent)
{
    // The whole range must lie inside the model, otherwise nothing is removed.
    if (parent.isValid() || row < 0 || count < 1 || row + count > func_Rows())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    var_Rows.erase(var_Rows.begin() + row, var_Rows.begin() + row + count);
    endRemoveRows();
    return true;
}

// The twelve columns are fixed, so adding or removing columns is refused.
bool KR_Model_SlabStock::insertColumns(int, int, const QModelIndex&) { return false; }

bool KR_Model_SlabStock::removeColumns(int, int, const QModelIndex&) { return false; }

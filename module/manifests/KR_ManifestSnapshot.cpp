/*
 * Builds dated snapshots of manifests (date, order, part) and of activity (date, order, part, with
 * user and job) from view rows, then compares two snapshots into packs of removed, added and
 * changed records. The row functions flag each record EIB_NEW or EIB_OLD against the previous
 * snapshot while it is made, and the complete functions then derive order-level figures, so every
 * row must be added before its complete call. The comparison trusts those flags: added() and
 * changed() read var_Flag from pNext, so pNext must have been flagged against the same previous
 * snapshot it is compared with.
 */
#include "KR_ManifestSnapshot.h"

#include <cmath>
#include <limits>

namespace Manifests
{
namespace
{
void sortUniqueNonEmpty(QStringList& pList)
{
    // Sorting first, then dropping empty entries (a null QString compares equal to an empty one,
    // so both go), then duplicates; for example {"b", "", "a", "b"} becomes {"a", "b"}.
    pList.sort(Qt::CaseSensitive);
    pList.removeAll(QString());
    pList.removeDuplicates();
}

InBackup flag(bool pWasThere)
{
    // Callers also pass an order pointer, which converts to true when the previous snapshot held
    // that order.
    return pWasThere ? EIB_OLD : EIB_NEW;
}

bool sameOrder(const ManifestOrder& a, const ManifestOrder& b)
{
    // Every field but var_Flag and var_Parts; parts are compared one by one in changed(), so a
    // part change alone does not make its order differ here. A field added to ManifestOrder must
    // be added here and in func_WithoutParts, or packs lose it.
    return a.var_Status == b.var_Status && a.var_Materials == b.var_Materials && a.var_Colours == b.var_Colours
           && a.var_ColourCodes == b.var_ColourCodes && a.var_SKUs == b.var_SKUs
           && a.var_Thicknesses == b.var_Thicknesses && a.var_IsOrder == b.var_IsOrder
           && a.var_HasRework == b.var_HasRework && a.var_PartsQty == b.var_PartsQty
           && a.var_PartsState == b.var_PartsState && a.var_NestingState == b.var_NestingState
           && a.var_Suspend == b.var_Suspend && a.var_SuspendUser == b.var_SuspendUser
           && a.var_SuspendDetails == b.var_SuspendDetails && a.var_SuspendTime == b.var_SuspendTime
           && a.var_FreeSizes == b.var_FreeSizes && a.var_NestedSizes == b.var_NestedSizes;
}

bool samePart(const ManifestPart& a, const ManifestPart& b)
{
    // Every field but var_Flag.
    return a.var_SKU == b.var_SKU && a.var_Material == b.var_Material && a.var_Colour == b.var_Colour
           && a.var_ColourCode == b.var_ColourCode && a.var_Type == b.var_Type && a.var_Status == b.var_Status
           && a.var_Slab == b.var_Slab && a.var_Lenght == b.var_Lenght && a.var_Width == b.var_Width
           && a.var_Thick == b.var_Thick;
}

// The date and the order (a copy without parts) under which pack entries go.
ManifestDate& packDate(ManifestSnapshot& pPack, const QDate& pDate, const ManifestDate& pSource)
{
    // The date goes in without orders, carrying only its count and flag; later calls for the same
    // date return the same entry, so several orders gather under it.
    auto it = pPack.find(pDate);
    if (it == pPack.end()) {
        ManifestDate date;
        date.var_OrdersQty = pSource.var_OrdersQty;
        date.var_Flag = pSource.var_Flag;
        it = pPack.insert(pDate, date);
    }
    return it.value();
}

ManifestOrder& packOrder(ManifestDate& pDate, const QString& pOrder, const ManifestOrder& pSource)
{
    // An order packed for its parts starts without them, so only the parts that qualify are
    // inserted after it.
    auto it = pDate.var_Orders.find(pOrder);
    if (it == pDate.var_Orders.end())
        it = pDate.var_Orders.insert(pOrder, ManifestOrder::func_WithoutParts(pSource));
    return it.value();
}

ActivityDate& packDate(ActivitySnapshot& pPack, const QDate& pDate, const ActivityDate& pSource)
{
    // An activity date carries only its flag.
    auto it = pPack.find(pDate);
    if (it == pPack.end()) {
        ActivityDate date;
        date.var_Flag = pSource.var_Flag;
        it = pPack.insert(pDate, date);
    }
    return it.value();
}

ActivityOrder& packOrder(ActivityDate& pDate, const QString& pOrder, const ActivityOrder& pSource)
{
    auto it = pDate.var_Orders.find(pOrder);
    if (it == pDate.var_Orders.end())
        it = pDate.var_Orders.insert(pOrder, ActivityOrder::func_WithoutParts(pSource));
    return it.value();
}

// Orders and parts of pPrevious that pNext lacks, under dates both have.
template <typename Snapshot>
void removedBelowDates(const Snapshot& pPrevious, const Snapshot& pNext, Nesting::KR_MAP_MANIFESTS& pRemoved,
                       bool pDateWithOrders)
{
    // Result shape, worked: previous {D1: {O1: {P1, P2}}} and next {D1: {O1: {P1}}} give
    // removed[D1][O1] = ["P2"]; an order missing from next gives an empty part list, meaning the
    // whole order; a date missing from next gives removed[D1] alone.
    for (auto date = pPrevious.constBegin(); date != pPrevious.constEnd(); ++date) {
        auto nextDate = pNext.constFind(date.key());
        if (nextDate == pNext.constEnd()) {
            // Indexing creates the date entry even when no order is added, so a vanished date is
            // recorded with an empty order map in the manifest pack; the activity pack passes
            // pDateWithOrders and also lists each of its orders with an empty part list.
            QMap<QString, QStringList>& orders = pRemoved[date.key()];
            if (pDateWithOrders)
                for (auto order = date->var_Orders.constBegin(); order != date->var_Orders.constEnd(); ++order)
                    orders.insert(order.key(), QStringList());
            continue;
        }
        for (auto order = date->var_Orders.constBegin(); order != date->var_Orders.constEnd(); ++order) {
            auto nextOrder = nextDate->var_Orders.constFind(order.key());
            // The order vanished under a date that remains: its empty list stands for all of its
            // parts.
            if (nextOrder == nextDate->var_Orders.constEnd()) {
                pRemoved[date.key()].insert(order.key(), QStringList());
                continue;
            }
            QStringList parts;
            for (auto part = order->var_Parts.constBegin(); part != order->var_Parts.constEnd(); ++part)
                if (!nextOrder->var_Parts.contains(part.key()))
                    parts << part.key();
            // An order whose parts all remain leaves no entry at all.
            if (parts.isEmpty())
                continue;
            // When pRemoved already holds parts for this order, the new ones are merged,
            // deduplicated and sorted.
            QStringList& list = pRemoved[date.key()][order.key()];
            list << parts;
            list.removeDuplicates();
            list.sort(Qt::CaseSensitive);
        }
    }
}

// Takes the largest new unit: a new date goes in whole with all its orders and parts; under an old
// date a new order goes in whole; under an old order each new part goes in beneath a copy of its
// order without parts. Entries merge into whatever pAdded already holds.
template <typename Snapshot> void added(const Snapshot& pNext, Snapshot& pAdded)
{
    for (auto date = pNext.constBegin(); date != pNext.constEnd(); ++date) {
        if (date->var_Flag == EIB_NEW) {
            pAdded.insert(date.key(), date.value());
            continue;
        }
        for (auto order = date->var_Orders.constBegin(); order != date->var_Orders.constEnd(); ++order) {
            if (order->var_Flag == EIB_NEW) {
                packDate(pAdded, date.key(), date.value()).var_Orders.insert(order.key(), order.value());
                continue;
            }
            for (auto part = order->var_Parts.constBegin(); part != order->var_Parts.constEnd(); ++part) {
                if (part->var_Flag != EIB_NEW)
                    continue;
                auto& packed = packOrder(packDate(pAdded, date.key(), date.value()), order.key(), order.value());
                packed.var_Parts.insert(part.key(), part.value());
            }
        }
    }
}

// Whether the date's own figures, an order's or a part's are the same in
// both snapshots (an activity date has no figures of its own).
bool sameDate(const ManifestDate& a, const ManifestDate& b) { return a.var_OrdersQty == b.var_OrdersQty; }

// Activity dates are never reported as changed on their own; only their orders and parts can be.
bool sameDate(const ActivityDate&, const ActivityDate&) { return true; }

// After func_CompleteActivity, var_Users also holds the users of the order's parts, so a part's
// new user changes its order here too.
bool sameOrder(const ActivityOrder& a, const ActivityOrder& b)
{
    return a.var_Users == b.var_Users && a.var_Job == b.var_Job && a.var_Time == b.var_Time;
}

bool samePart(const ActivityPart& a, const ActivityPart& b)
{
    return a.var_User == b.var_User && a.var_Job == b.var_Job && a.var_Time == b.var_Time;
}

// Dates, orders and parts that both snapshots hold with other figures; an
// order goes in without parts, a part under its order.
template <typename Snapshot> void changed(const Snapshot& pPrevious, const Snapshot& pNext, Snapshot& pChanged)
{
    // Only records flagged EIB_OLD are compared, since new ones are reported by added() instead.
    for (auto date = pNext.constBegin(); date != pNext.constEnd(); ++date) {
        if (date->var_Flag != EIB_OLD)
            continue;
        auto previousDate = pPrevious.constFind(date.key());
        // Also skips a date that the flags call old but pPrevious lacks, which happens when pNext
        // was flagged against another snapshot.
        if (previousDate == pPrevious.constEnd())
            continue;
        // A date whose order count differs goes in without orders.
        if (!sameDate(date.value(), previousDate.value()))
            packDate(pChanged, date.key(), date.value());
        for (auto order = date->var_Orders.constBegin(); order != date->var_Orders.constEnd(); ++order) {
            if (order->var_Flag != EIB_OLD)
                continue;
            auto previousOrder = previousDate->var_Orders.constFind(order.key());
            if (previousOrder == previousDate->var_Orders.constEnd())
                continue;
            // An order whose own figures differ goes in as a copy without parts.
            if (!sameOrder(order.value(), previousOrder.value()))
                packOrder(packDate(pChanged, date.key(), date.value()), order.key(), order.value());
            for (auto part = order->var_Parts.constBegin(); part != order->var_Parts.constEnd(); ++part) {
                if (part->var_Flag != EIB_OLD)
                    continue;
                auto previousPart = previousOrder->var_Parts.constFind(part.key());
                // A part is reported only when both snapshots hold it with different figures; its
                // order copy is packed too, with the order's current figures even when they did
                // not change. For example, if only P1's type goes from "A" to "B", pChanged[D][O]
                // holds an unchanged order copy with parts {P1}.
                if (previousPart == previousOrder->var_Parts.constEnd() || samePart(part.value(), previousPart.value()))
                    continue;
                packOrder(packDate(pChanged, date.key(), date.value()), order.key(), order.value())
                    .var_Parts.insert(part.key(), part.value());
            }
        }
    }
}

// The pack is made on the heap and returned; nothing here deletes it, so the caller owns it.
template <typename Pack, typename Snapshot>
Pack* buildPack(const Snapshot& pPrevious, const Snapshot& pNext, bool pDateWithOrders)
{
    auto* pack = new Pack;
    // The three passes read only the two snapshots and each fills its own member of the pack, so
    // their order does not change the result.
    removedBelowDates(pPrevious, pNext, pack->var_Removed, pDateWithOrders);
    added(pNext, pack->var_Added);
    changed(pPrevious, pNext, pack->var_Changed);
    return pack;
}

// The record of pDate in pNext, made (flagged against pPrevious) when a row
// of that date comes first.
template <typename Snapshot>
typename Snapshot::iterator rowDate(Snapshot& pNext, const Snapshot& pPrevious, const QDate& pDate)
{
    // The date is made even when the row's order is empty, so a date whose rows carry no order
    // still appears, with no orders.
    auto date = pNext.find(pDate);
    if (date == pNext.end()) {
        typename Snapshot::mapped_type record;
        // A date is old when pPrevious has any record of it, with or without orders.
        record.var_Flag = flag(pPrevious.contains(pDate));
        date = pNext.insert(pDate, record);
    }
    return date;
}

// The order pPrevious holds under pDate and pOrder, or none.
template <typename Snapshot>
auto orderBefore(const Snapshot& pPrevious, const QDate& pDate, const QString& pOrder)
    -> const typename decltype(Snapshot::mapped_type::var_Orders)::mapped_type*
{
    // The pointer refers into pPrevious and stays valid only while pPrevious is left unchanged.
    const auto date = pPrevious.constFind(pDate);
    if (date == pPrevious.constEnd())
        return nullptr;
    const auto order = date->var_Orders.constFind(pOrder);
    // A null result makes the order new and also makes each of its parts new.
    return order == date->var_Orders.constEnd() ? nullptr : &order.value();
}
} // namespace

// Copies every field except var_Parts, including var_Flag, so a packed order keeps the flag it had
// in the snapshot.
ManifestOrder ManifestOrder::func_WithoutParts(const ManifestOrder& pOrder)
{
    ManifestOrder copy;
    copy.var_Status = pOrder.var_Status;
    copy.var_Materials = pOrder.var_Materials;
    copy.var_Colours = pOrder.var_Colours;
    copy.var_ColourCodes = pOrder.var_ColourCodes;
    copy.var_SKUs = pOrder.var_SKUs;
    copy.var_Thicknesses = pOrder.var_Thicknesses;
    copy.var_IsOrder = pOrder.var_IsOrder;
    copy.var_HasRework = pOrder.var_HasRework;
    copy.var_PartsQty = pOrder.var_PartsQty;
    copy.var_PartsState = pOrder.var_PartsState;
    copy.var_NestingState = pOrder.var_NestingState;
    copy.var_FreeSizes = pOrder.var_FreeSizes;
    copy.var_NestedSizes = pOrder.var_NestedSizes;
    copy.var_Suspend = pOrder.var_Suspend;
    copy.var_SuspendUser = pOrder.var_SuspendUser;
    copy.var_SuspendDetails = pOrder.var_SuspendDetails;
    copy.var_SuspendTime = pOrder.var_SuspendTime;
    copy.var_Flag = pOrder.var_Flag;
    return copy;
}

// Copies every field except var_Parts.
ActivityOrder ActivityOrder::func_WithoutParts(const ActivityOrder& pOrder)
{
    ActivityOrder copy;
    copy.var_Users = pOrder.var_Users;
    copy.var_Job = pOrder.var_Job;
    copy.var_Time = pOrder.var_Time;
    copy.var_Flag = pOrder.var_Flag;
    return copy;
}

OrderStatus func_OrderStatusFromWord(const QString& pWord)
{
    // Built once on first call. The word "DISPATCHED" maps to OS_DISPACHED.
    static const QHash<QString, OrderStatus> words{
        {QStringLiteral("REMOVED"), OS_REMOVED},       {QStringLiteral("NOT_IN_IFS"), OS_NOT_IN_IFS},
        {QStringLiteral("PLANNED"), OS_PLANNED},       {QStringLiteral("RELEASED"), OS_RELEASED},
        {QStringLiteral("RESERVED"), OS_RESERVED},     {QStringLiteral("DISPATCHED"), OS_DISPACHED},
        {QStringLiteral("PRODUCED"), OS_PRODUCED}};
    // Example: " planned " becomes "PLANNED" and gives OS_PLANNED; an empty or unlisted word gives
    // OS_UNKNOWN.
    return words.value(pWord.trimmed().toUpper(), OS_UNKNOWN);
}

OrderSuspend func_OrderSuspendFromWord(const QString& pWord)
{
    // The word is compared after trimming and upper-casing, so "sent_to_fix" gives
    // OSP_SENT_TO_FIX; any other word gives OSP_NONE.
    const QString word = pWord.trimmed().toUpper();
    if (word == QLatin1String("SENT_TO_FIX"))
        return OSP_SENT_TO_FIX;
    if (word == QLatin1String("SUSPENDED"))
        return OSP_SUSPENDED;
    return OSP_NONE;
}

PartStatus func_PartStatusFromWord(const QString& pWord)
{
    // The same trimming and upper-casing as the status words; an unknown word gives PS_UNKNOWN.
    const QString word = pWord.trimmed().toUpper();
    if (word == QLatin1String("ACTIVE"))
        return PS_ACTIVE;
    if (word == QLatin1String("REMOVED"))
        return PS_REMOVED;
    if (word == QLatin1String("REWORK"))
        return PS_REWORK;
    return PS_UNKNOWN;
}

JobType func_JobTypeFromWord(const QString& pWord)
{
    // An empty or unknown job word gives JT_NONE.
    const QString word = pWord.trimmed().toUpper();
    if (word == QLatin1String("PROJECT"))
        return JT_PROJECT;
    if (word == QLatin1String("NESTING"))
        return JT_NESTING;
    return JT_NONE;
}

double func_RoundSize(double pValue)
{
    // As written with no decimals (ties to even) and read back as an integer.
    const double rounded = std::nearbyint(pValue);
    // nearbyint follows the current rounding mode, to nearest by default: 12.5 gives 12, 13.5
    // gives 14. NaN, infinity or 3e9 fall outside an int and give 0.
    if (!std::isfinite(rounded) || rounded > double(std::numeric_limits<int>::max())
        || rounded < double(std::numeric_limits<int>::min()))
        return 0;
    return rounded;
}

void func_AddSummaryRow(ManifestSnapshot& pNext, const ManifestSnapshot& pPrevious, const SummaryRow& pRow,
                        const KR_StockLookup& pStock)
{
    // Keys are trimmed, so rows differing only in surrounding spaces fall on the same order or
    // part.
    const QString orderKey = pRow.var_Order.trimmed();
    const QString partKey = pRow.var_Part.trimmed();
    const auto date = rowDate(pNext, pPrevious, pRow.var_Manifest);
    // A row without an order still records its date through rowDate before this return.
    if (orderKey.isEmpty())
        return;
    // Looked up once here and used for both the order flag and the part flag.
    const ManifestOrder* before = orderBefore(pPrevious, pRow.var_Manifest, orderKey);
    auto order = date->var_Orders.find(orderKey);
    // The first row of an order sets all of its order-level fields; later rows of that order only
    // add parts.
    if (order == date->var_Orders.end()) {
        ManifestOrder record;
        record.var_Status = func_OrderStatusFromWord(pRow.var_OrderStatus);
        record.var_Suspend = func_OrderSuspendFromWord(pRow.var_SuspendStatus);
        record.var_IsOrder = pRow.var_IsOrder;
        // Colours come as one '|'-separated text.
        record.var_Colours = pRow.var_MinixColours.trimmed().split(QLatin1Char('|'));
        // These lists come from the stock by colour and stay only when no counted part supplies
        // one; func_CompleteSummary replaces them from the parts.
        record.var_ColourCodes = pStock.func_ColourCodes(record.var_Colours);
        record.var_Materials = pStock.func_MaterialsByColours(record.var_Colours);
        record.var_SKUs = pStock.func_SKUsByColours(record.var_Colours);
        record.var_SuspendUser = pRow.var_SuspendUser.trimmed();
        record.var_SuspendDetails = pRow.var_SuspendDetails.trimmed();
        record.var_SuspendTime = pRow.var_SuspendTime;
        record.var_Flag = flag(before);
        order = date->var_Orders.insert(orderKey, record);
    }
    // When several rows name the same part, the first one wins.
    if (partKey.isEmpty() || order->var_Parts.contains(partKey))
        return;
    ManifestPart part;
    part.var_SKU = pRow.var_SKU.trimmed();
    const KR_StockLookup::Slab slab = pStock.func_Slab(part.var_SKU);
    part.var_Material = slab.var_Material;
    part.var_Colour = slab.var_Colour;
    part.var_ColourCode = slab.var_Code;
    part.var_Type = pRow.var_Type.trimmed();
    part.var_Lenght = func_RoundSize(pRow.var_Lenght);
    part.var_Width = func_RoundSize(pRow.var_Width);
    part.var_Thick = func_RoundSize(pRow.var_Thick);
    part.var_Status = func_PartStatusFromWord(pRow.var_PartStatus);
    // A rework part keeps no slab.
    part.var_Slab = part.var_Status == PS_REWORK ? QString() : pRow.var_Slab.trimmed();
    // A part is old only when pPrevious held the same order under the same date with this part
    // key.
    part.var_Flag = flag(before && before->var_Parts.contains(partKey));
    order->var_Parts.insert(partKey, part);
}

// Must run after all rows are added, because it overwrites each order's derived figures from its
// parts.
void func_CompleteSummary(ManifestSnapshot& pNext)
{
    for (ManifestDate& date : pNext) {
        for (ManifestOrder& order : date.var_Orders) {
            QStringList skus, thicks, codes, materials, colours;
            int counted = 0;
            int nested = 0;
            bool rework = false;
            QList<QSize> freeSizes, nestedSizes;
            for (const ManifestPart& part : std::as_const(order.var_Parts)) {
                // Removed parts count toward no figure, but they still make var_PartsState 2
                // below.
                if (part.var_Status == PS_REMOVED)
                    continue;
                ++counted;
                skus << part.var_SKU;
                thicks << QString::number(part.var_Thick);
                codes << part.var_ColourCode;
                materials << part.var_Material;
                colours << part.var_Colour;
                const bool isRework = part.var_Status == PS_REWORK;
                rework = rework || isRework;
                // The sizes are already rounded by func_RoundSize, so the int cast loses nothing
                // inside int range.
                const QSize size(int(part.var_Lenght), int(part.var_Width));
                // A non-rework part with a slab counts as nested; rework parts and parts without a
                // slab go to the free sizes.
                if (!isRework && !part.var_Slab.isEmpty()) {
                    nestedSizes << size;
                    ++nested;
                } else {
                    freeSizes << size;
                }
            }
            // Thicknesses are sorted as text, so thicknesses 6 and 12 give ["12", "6"].
            for (QStringList* list : {&skus, &thicks, &codes, &materials, &colours})
                sortUniqueNonEmpty(*list);
            // SKUs, codes, materials and colours keep the row and stock lists when no counted part
            // supplies any.
            if (!skus.isEmpty())
                order.var_SKUs = skus;
            if (!codes.isEmpty())
                order.var_ColourCodes = codes;
            if (!materials.isEmpty())
                order.var_Materials = materials;
            if (!colours.isEmpty())
                order.var_Colours = colours;
            // Thicknesses and the figures below are always replaced, even when empty.
            order.var_Thicknesses = thicks;
            order.var_PartsQty = counted;
            order.var_HasRework = rework;
            order.var_FreeSizes = freeSizes;
            order.var_NestedSizes = nestedSizes;
            // 0 when nothing is nested, 2 when every counted part is, else 1: four counted parts
            // with three nested give 1; all parts removed give 0.
            order.var_NestingState = nested == 0 ? 0 : nested == counted ? 2 : 1;
            // 2 whenever the order has any part at all, removed ones included.
            order.var_PartsState = order.var_Parts.isEmpty() ? 0 : 2;
        }
        // Counts every order of the date, including orders without parts.
        date.var_OrdersQty = int(date.var_Orders.size());
    }
}

// Built like func_AddSummaryRow: the first row of an order sets its user, job and time, the first
// row of a part wins, and flags come from pPrevious.
void func_AddActivityRow(ActivitySnapshot& pNext, const ActivitySnapshot& pPrevious, const ActivityRow& pRow)
{
    const QString orderKey = pRow.var_Order.trimmed();
    const QString partKey = pRow.var_Part.trimmed();
    const auto date = rowDate(pNext, pPrevious, pRow.var_Manifest);
    if (orderKey.isEmpty())
        return;
    const ActivityOrder* before = orderBefore(pPrevious, pRow.var_Manifest, orderKey);
    const QString user = pRow.var_User.trimmed();
    const JobType job = func_JobTypeFromWord(pRow.var_Job);
    auto order = date->var_Orders.find(orderKey);
    if (order == date->var_Orders.end()) {
        ActivityOrder record;
        // The order's users start with this row's user only; func_CompleteActivity adds its parts'
        // users.
        record.var_Users = QStringList{user};
        record.var_Job = job;
        record.var_Time = pRow.var_Time;
        record.var_Flag = flag(before);
        order = date->var_Orders.insert(orderKey, record);
    }
    if (partKey.isEmpty() || order->var_Parts.contains(partKey))
        return;
    ActivityPart part;
    part.var_User = user;
    part.var_Job = job;
    part.var_Time = pRow.var_Time;
    // A part is old only when pPrevious held the same order and part under this date.
    part.var_Flag = flag(before && before->var_Parts.contains(partKey));
    order->var_Parts.insert(partKey, part);
}

void func_CompleteActivity(ActivitySnapshot& pNext)
{
    for (ActivityDate& date : pNext) {
        for (ActivityOrder& order : date.var_Orders) {
            // Example: order users ["b"] and parts by "a", "b" and "" end as ["a", "b"].
            for (const ActivityPart& part : std::as_const(order.var_Parts))
                order.var_Users << part.var_User;
            sortUniqueNonEmpty(order.var_Users);
        }
    }
}

// pPack must point to a pack; only its var_Removed is filled, with vanished dates listed without
// their orders.
void func_GetRemoved_Manifests(const ManifestSnapshot& pPrevious, const ManifestSnapshot& pNext, ManifestPack* pPack)
{
    removedBelowDates(pPrevious, pNext, pPack->var_Removed, false);
}

// Entries merge into whatever pAdded already holds.
void func_GetAdded_Manifests(const ManifestSnapshot& pNext, ManifestSnapshot& pAdded)
{
    added(pNext, pAdded);
}

void func_GetChanged_Manifests(const ManifestSnapshot& pPrevious, const ManifestSnapshot& pNext,
                               ManifestSnapshot& pChanged)
{
    changed(pPrevious, pNext, pChanged);
}

void func_GetRemoved_Activity(const ActivitySnapshot& pPrevious, const ActivitySnapshot& pNext, ActivityPack* pPack)
{
    // Unlike the manifest version, a vanished date also lists each of its orders with an empty
    // part list.
    removedBelowDates(pPrevious, pNext, pPack->var_Removed, true);
}

void func_GetAdded_Activity(const ActivitySnapshot& pNext, ActivitySnapshot& pAdded)
{
    added(pNext, pAdded);
}

void func_GetChanged_Activity(const ActivitySnapshot& pPrevious, const ActivitySnapshot& pNext,
                              ActivitySnapshot& pChanged)
{
    changed(pPrevious, pNext, pChanged);
}

// The caller owns the returned pack.
ManifestPack* func_BuildManifestPack(const ManifestSnapshot& pPrevious, const ManifestSnapshot& pNext)
{
    return buildPack<ManifestPack>(pPrevious, pNext, false);
}

ActivityPack* func_BuildActivityPack(const ActivitySnapshot& pPrevious, const ActivitySnapshot& pNext)
{
    // The activity pack lists the orders of each vanished date.
    return buildPack<ActivityPack>(pPrevious, pNext, true);
}
} // namespace Manifests

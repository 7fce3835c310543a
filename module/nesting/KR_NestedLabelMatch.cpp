/*
 * Matches nested labels to list rows by taking them out of a SKU → slab → part-name map and
 * recording where each went. A shared walker visits one SKU's slabs in key order, hands each slab
 * that still holds labels under a name to a callback, and erases name, slab and SKU entries as
 * they empty, so a later step never sees a consumed label. Part and stock takes drain every
 * matching slab, while a strip take stops at its first label. The assign steps then add used area
 * and dates to the slab records reached through the stored pointer, and return the sorted,
 * de-duplicated slab IDs they touched.
 */
#include "KR_NestedLabelMatch.h"

#include "KR_Nesting_Names.h"
#include "TQuenlow_SlabStock.h"

#include <QLocale>

namespace
{
const QString kUpstandSuffix = QStringLiteral("_Upstand");

using SlabLabels = KR_NestedSlabs::SlabLabels;
using Label = KR_NestedSlabs::Label;

// Walks the slabs of pSKU in key order, tidying emptied entries on the way,
// and hands every slab that still has labels for pName to pTake, which
// returns true to end the walk. After pTake an emptied name, slab and SKU
// are removed.
template <typename Take>
void func_WalkSlabs(SlabLabels* pLabels, const QString& pSKU, const QString& pName, Take pTake)
{
    if (!pLabels->contains(pSKU))
        return;
    // The slab IDs are copied up front because entries are erased during the walk. Each pass looks
    // the SKU up again, since the callback may have emptied and removed it, and the walk then ends
    // at the next check.
    const QStringList slabs = pLabels->value(pSKU).keys();
    for (const QString& slab : slabs)
    {
        auto sku = pLabels->find(pSKU);
        if (sku == pLabels->end())
            return;
        // Empty entries met on the way, such as lists left empty by an earlier step, are pruned
        // here rather than handed to the callback.
        if (sku->isEmpty())
        {
            pLabels->erase(sku);
            return;
        }
        auto parts = sku->find(slab);
        if (parts == sku->end())
            continue;
        if (parts->isEmpty())
        {
            sku->erase(parts);
            continue;
        }
        auto labels = parts->find(pName);
        if (labels == parts->end())
            continue;
        if (labels->isEmpty())
        {
            parts->erase(labels);
            continue;
        }
        // The callback may take some or all of the labels. Whatever it empties is then erased
        // bottom-up: name, then slab, then SKU.
        const bool stop = pTake(slab, &*labels);
        if (labels->isEmpty())
            parts->erase(labels);
        if (parts->isEmpty())
            sku->erase(parts);
        if (sku->isEmpty())
            pLabels->erase(sku);
        if (stop)
            return;
    }
}

QString func_LabelText(const QList<Label>& pLabels, char pFormat, int pPrecision)
{
    QStringList texts;
    texts.reserve(pLabels.size());
    for (const Label& label : pLabels)
    {
        QStringList values;
        // Exact zero, including -0.0, is written as "0" in either format. For example, {1250.5, 0,
        // 90} in the shortest form gives "1250.5,0,90", and two labels are joined as "a|b".
        for (double value : label)
            values << (value == 0.0 ? QStringLiteral("0") : QString::number(value, pFormat, pPrecision));
        texts << values.join(QLatin1Char(','));
    }
    return texts.join(QLatin1Char('|'));
}

NestedPartRecord func_Placement(const QVariant& pDetail, const QString& pLabelText, const QString& pSKU)
{
    NestedPartRecord record;
    // Nine fields: the detail value at 0, six empty texts, the label text at 7 (read by
    // func_LabelCount) and the SKU at 8.
    record << pDetail << QString() << QString() << QString() << QString() << QString() << QString() << pLabelText
           << pSKU;
    return record;
}

void func_SortUnique(QStringList* pList)
{
    // Sorting first leaves the result in case-sensitive order, and removeDuplicates then keeps one
    // of each ID.
    pList->sort(Qt::CaseSensitive);
    pList->removeDuplicates();
}
} // namespace

KR_NestedLabelMatch::KR_NestedLabelMatch(SlabRecords* pSlabData)
    : var_SameColour([](const QString& pSKU) { return TQuenlow_NS::func_GetSKUs_SameColour(pSKU); })
    , var_SlabData(pSlabData)
{
}

QString KR_NestedLabelMatch::func_PartLabelText(const QList<Label>& pLabels)
{
    return func_LabelText(pLabels, 'f', QLocale::FloatingPointShortest);
}

QString KR_NestedLabelMatch::func_UpstandLabelText(const QList<Label>& pLabels)
{
    return func_LabelText(pLabels, 'g', 6);
}

int KR_NestedLabelMatch::func_LabelCount(const NestedPartRecord& pRecord)
{
    return pRecord.value(7).toString().split(QLatin1Char('|')).size();
}

void KR_NestedLabelMatch::func_AddDate(QVariantList* pRecord, const QDate& pDate) const
{
    QStringList dates = pRecord->value(KR_NestedSlabs::SLAB_DATES).toStringList();
    dates << KR_Nesting_Names::func_DateText(pDate);
    // An empty date text is dropped before sorting, so each date appears once, in ascending text
    // order.
    dates.removeAll(QString());
    func_SortUnique(&dates);
    (*pRecord)[KR_NestedSlabs::SLAB_DATES] = dates;
}

QStringList KR_NestedLabelMatch::func_ExtraUpstandSlabs(const SlabLabels& pLabels, bool pFilterOn,
                                                        const QStringList& pFilterSKUs)
{
    QStringList result;
    for (auto sku = pLabels.cbegin(); sku != pLabels.cend(); ++sku)
    {
        // The filter decides only which slabs are returned; the upstand positions below are
        // written for every slab that has a record.
        const bool listed = !pFilterOn || pFilterSKUs.contains(sku.key(), Qt::CaseSensitive);
        for (auto slab = sku->cbegin(); slab != sku->cend(); ++slab)
        {
            QList<Label> upstands;
            int extra = 0;
            for (auto part = slab->cbegin(); part != slab->cend(); ++part)
            {
                if (!KR_NestedSlabs::func_IsExtraUpstand(part.key()))
                    continue;
                ++extra;
                upstands << part.value();
            }
            // A slab is returned only when every part name on it is an extra upstand. A slab with
            // no names has extra 0 and is not returned.
            if (listed && extra > 0 && extra == slab->size())
                result << slab.key();
            // Slabs without a record long enough for the field are skipped, and a slab without
            // upstands gets empty text. The label map is only read here, so later steps still see
            // these labels.
            auto record = var_SlabData->find(slab.key());
            if (record != var_SlabData->end() && record->size() > KR_NestedSlabs::SLAB_UPSTAND_LABELS)
                (*record)[KR_NestedSlabs::SLAB_UPSTAND_LABELS] = func_UpstandLabelText(upstands);
        }
    }
    return result;
}

QStringList KR_NestedLabelMatch::func_TakePartLabels(SlabLabels* pLabels, KR_MAP_NESTEDPARTS* pPlacements,
                                                     const QString& pSKU, const QString& pPartName,
                                                     const QDate& pDate, const QString& pOrder, const QString& pPart)
{
    QStringList result;
    // Returning false keeps the walk going, so every slab of the SKU holding the name gives up all
    // of its labels.
    func_WalkSlabs(pLabels, pSKU, pPartName, [&](const QString& pSlab, QList<Label>* pTaken) {
        result << pSlab;
        const QString text = func_PartLabelText(*pTaken);
        // Clearing the list lets the walker erase the name, so these labels are never matched
        // again.
        pTaken->clear();
        auto& slabs = (*pPlacements)[pDate][pOrder][pPart];
        // An existing placement for this slab is kept and the new text is discarded, although the
        // labels are still consumed. Part placements carry detail -1.
        if (!slabs.contains(pSlab))
            slabs.insert(pSlab, func_Placement(-1, text, pSKU));
        return false;
    });
    return result;
}

QStringList KR_NestedLabelMatch::func_TakeStockPartLabels(SlabLabels* pLabels, KR_MAP_NESTEDSTOCK* pPlacements,
                                                          const QString& pSKU, const QString& pPartName,
                                                          const QString& pGroup, const QString& pPart)
{
    QStringList result;
    func_WalkSlabs(pLabels, pSKU, pPartName, [&](const QString& pSlab, QList<Label>* pTaken) {
        result << pSlab;
        const QString text = func_PartLabelText(*pTaken);
        pTaken->clear();
        auto& slabs = (*pPlacements)[pGroup][pPart];
        if (!slabs.contains(pSlab))
            slabs.insert(pSlab, func_Placement(-1, text, pSKU));
        return false;
    });
    return result;
}

QString KR_NestedLabelMatch::func_TakeStripLabel(SlabLabels* pLabels, KR_MAP_NESTEDPARTS* pPlacements,
                                                 const QString& pSKU, const QString& pName, const QDate& pDate,
                                                 const QString& pOrder, const QStringList& pParts)
{
    QString result;
    func_WalkSlabs(pLabels, pSKU, pName, [&](const QString& pSlab, QList<Label>* pTaken) {
        // One label is taken per strip set; further labels under the same name stay on the slab
        // for the next set.
        const QString text = func_PartLabelText({pTaken->takeFirst()});
        int k = 0;
        auto record = var_SlabData->find(pSlab);
        if (record != var_SlabData->end() && record->size() > KR_NestedSlabs::SLAB_STRIP_SETS)
        {
            // The slab's strip-set count before this set becomes its detail, and then the count is
            // raised: a slab holding 2 gives this set 2 and now holds 3. Without a record, the
            // detail stays 0.
            k = record->at(KR_NestedSlabs::SLAB_STRIP_SETS).toInt();
            (*record)[KR_NestedSlabs::SLAB_STRIP_SETS] = k + 1;
        }
        auto& parts = (*pPlacements)[pDate][pOrder];
        for (const QString& part : pParts)
        {
            // A part is placed only if the order has no placement for it on any slab yet. Strip
            // placements leave the SKU field empty.
            if (!parts.contains(part))
                parts[part].insert(pSlab, func_Placement(k, text, QString()));
        }
        result = pSlab;
        // Returning true stops the walk after the first slab that held the name.
        return true;
    });
    return result;
}

QStringList KR_NestedLabelMatch::func_AssignProductionParts(SlabLabels* pLabels, KR_MAP_NESTEDPARTS* pPlacements,
                                                            const QList<PartRow>& pRows)
{
    QStringList result;
    for (const PartRow& row : pRows)
    {
        if (!pLabels->contains(row.var_SKU))
            continue;
        const QString name = QStringLiteral("%1_%2").arg(row.var_Order, row.var_Part);
        const QStringList slabs =
            func_TakePartLabels(pLabels, pPlacements, row.var_SKU, name, row.var_Date, row.var_Order, row.var_Part);
        for (const QString& slab : slabs)
        {
            auto record = var_SlabData->find(slab);
            // Slabs without a record reaching the dates field get no area or date and are not
            // returned, although their labels were taken.
            if (record == var_SlabData->end() || record->size() <= KR_NestedSlabs::SLAB_DATES)
                continue;
            // Area is counted per label: a 600 by 400 part with three labels on one slab adds
            // 720000. The count comes from the stored placement, which may be an earlier one.
            const int n = func_LabelCount(
                pPlacements->value(row.var_Date).value(row.var_Order).value(row.var_Part).value(slab));
            (*record)[KR_NestedSlabs::SLAB_AREA_USED] =
                record->at(KR_NestedSlabs::SLAB_AREA_USED).toDouble() + row.var_Length * row.var_Width * n;
            func_AddDate(&*record, row.var_Date);
            result << slab;
        }
    }
    func_SortUnique(&result);
    return result;
}

QStringList KR_NestedLabelMatch::func_AssignStrips(SlabLabels* pLabels, KR_MAP_NESTEDPARTS* pPlacements,
                                                   const QList<StripGroup>& pGroups)
{
    QStringList result;
    for (const StripGroup& group : pGroups)
    {
        // The alternatives are the same-colour SKUs minus the group's own. They are tried in the
        // returned order, and only while no slab has been found.
        QStringList alternatives = var_SameColour ? var_SameColour(group.var_SKU) : QStringList();
        alternatives.removeAll(group.var_SKU);
        for (const StripSet& set : group.var_Sets)
        {
            const QString name = KR_Nesting_Names::func_StripName(set.var_Date, set.var_Order, group.var_Width);
            QString slab =
                func_TakeStripLabel(pLabels, pPlacements, group.var_SKU, name, set.var_Date, set.var_Order, set.var_Parts);
            for (int i = 0; slab.isEmpty() && i < alternatives.size(); ++i)
                slab = func_TakeStripLabel(pLabels, pPlacements, alternatives.at(i), name, set.var_Date, set.var_Order,
                                           set.var_Parts);
            // An empty slab ID means no SKU held the set, so it is neither dated nor counted.
            auto record = var_SlabData->find(slab);
            if (slab.isEmpty() || record == var_SlabData->end() || record->size() <= KR_NestedSlabs::SLAB_DATES)
                continue;
            // Each set adds the group's length times width once, however many parts it covers.
            func_AddDate(&*record, set.var_Date);
            (*record)[KR_NestedSlabs::SLAB_AREA_USED] =
                record->at(KR_NestedSlabs::SLAB_AREA_USED).toDouble() + group.var_Length * group.var_Width;
            result << slab;
        }
    }
    func_SortUnique(&result);
    return result;
}

QStringList KR_NestedLabelMatch::func_AssignStockParts(SlabLabels* pLabels, KR_MAP_NESTEDSTOCK* pPlacements,
                                                       const QList<StockRow>& pRows)
{
    QStringList result;
    for (const StockRow& row : pRows)
    {
        if (!pLabels->contains(row.var_SKU))
            continue;
        const QString name = QStringLiteral("%1_%2").arg(row.var_Group, row.var_Part);
        const QStringList slabs =
            func_TakeStockPartLabels(pLabels, pPlacements, row.var_SKU, name, row.var_Group, row.var_Part);
        for (const QString& slab : slabs)
        {
            auto record = var_SlabData->find(slab);
            // Stock records only need to reach the used-area field, because no date is written for
            // stock rows.
            if (record == var_SlabData->end() || record->size() <= KR_NestedSlabs::SLAB_AREA_USED)
                continue;
            // Area per label, as for production rows, looked up by group and part instead of date
            // and order.
            const int n = func_LabelCount(pPlacements->value(row.var_Group).value(row.var_Part).value(slab));
            (*record)[KR_NestedSlabs::SLAB_AREA_USED] =
                record->at(KR_NestedSlabs::SLAB_AREA_USED).toDouble() + row.var_Length * row.var_Width * n;
            result << slab;
        }
    }
    func_SortUnique(&result);
    return result;
}

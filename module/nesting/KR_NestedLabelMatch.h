#ifndef KR_NESTEDLABELMATCH_H
#define KR_NESTEDLABELMATCH_H

#include "KR_NestedSlabs.h"
#include "KR_NestingMaps.h"
#include "TovikQuenlow_global.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// Hands the labels of the nested slabs to the rows of the nesting lists, in
// four steps run in this order on one label map: extra upstand slabs,
// production parts, strip sets, stock parts. Steps two to four take the labels
// they match out of the map, so a label serves one row only. Every step returns
// the slab IDs it used and writes its share of the slab records (used area,
// strip-set count, extra upstand positions, dates) and of the placement maps.
// The rows come in as plain values, read from the page's models by the caller.
class TQUENLOW_EXPORT KR_NestedLabelMatch
{
public:
    using SlabLabels = KR_NestedSlabs::SlabLabels;
    using Label = KR_NestedSlabs::Label;
    using SlabRecords = QMap<QString, QVariantList>;

    // A row of the production list.
    struct PartRow
    {
        QDate var_Date;
        QString var_Order;
        QString var_Part;
        QString var_SKU;
        double var_Length = 0.0;
        double var_Width = 0.0;
    };
    // A strip set of a strip group.
    struct StripSet
    {
        QDate var_Date;
        QString var_Order;
        QStringList var_Parts;
    };
    // A strip group with its strip sets in the list's order.
    struct StripGroup
    {
        int var_ID = 0;
        QString var_SKU;
        double var_Length = 0.0;
        double var_Width = 0.0;
        QList<StripSet> var_Sets;
    };
    // A row of the stock-production list.
    struct StockRow
    {
        QString var_Group;
        QString var_Part;
        QString var_SKU;
        double var_Length = 0.0;
        double var_Width = 0.0;
    };

    // The SKUs of the same colour as the given one (from the slab stock unless set).
    using SameColour = std::function<QStringList(const QString& pSKU)>;

    explicit KR_NestedLabelMatch(SlabRecords* pSlabData);

    // Step 1: the slabs holding nothing but extra upstands (only SKUs in
    // pFilterSKUs when pFilterOn), and the extra upstand positions of every slab.
    QStringList func_ExtraUpstandSlabs(const SlabLabels& pLabels, bool pFilterOn, const QStringList& pFilterSKUs);
    // Step 2: production parts, named "<order>_<part>".
    QStringList func_AssignProductionParts(SlabLabels* pLabels, KR_MAP_NESTEDPARTS* pPlacements,
                                           const QList<PartRow>& pRows);
    // Step 3: strip sets, one label each, falling back to SKUs of the same colour.
    QStringList func_AssignStrips(SlabLabels* pLabels, KR_MAP_NESTEDPARTS* pPlacements,
                                  const QList<StripGroup>& pGroups);
    // Step 4: stock parts, named "<group>_<part>".
    QStringList func_AssignStockParts(SlabLabels* pLabels, KR_MAP_NESTEDSTOCK* pPlacements,
                                      const QList<StockRow>& pRows);

    // Every label of pPartName under pSKU: the slabs it was found on, in key order.
    static QStringList func_TakePartLabels(SlabLabels* pLabels, KR_MAP_NESTEDPARTS* pPlacements, const QString& pSKU,
                                           const QString& pPartName, const QDate& pDate, const QString& pOrder,
                                           const QString& pPart);
    // The first label of the strip set pName under pSKU; the slab or empty text.
    QString func_TakeStripLabel(SlabLabels* pLabels, KR_MAP_NESTEDPARTS* pPlacements, const QString& pSKU,
                                const QString& pName, const QDate& pDate, const QString& pOrder,
                                const QStringList& pParts);
    static QStringList func_TakeStockPartLabels(SlabLabels* pLabels, KR_MAP_NESTEDSTOCK* pPlacements,
                                                const QString& pSKU, const QString& pPartName, const QString& pGroup,
                                                const QString& pPart);

    // "X,Y,angle" in the shortest exact form, labels joined with "|".
    static QString func_PartLabelText(const QList<Label>& pLabels);
    // "X,Y,angle" with six significant digits, labels joined with "|".
    static QString func_UpstandLabelText(const QList<Label>& pLabels);
    // The labels of a placement: the pieces of its positions split at "|".
    static int func_LabelCount(const NestedPartRecord& pRecord);

    SameColour var_SameColour;

private:
    void func_AddDate(QVariantList* pRecord, const QDate& pDate) const;

    SlabRecords* var_SlabData;
};

#endif // KR_NESTEDLABELMATCH_H

#ifndef KR_STOCKLOOKUP_H
#define KR_STOCKLOOKUP_H

#include "TovikQuenlow_global.h"

#include <QHash>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace Manifests
{
// What the manifest loader needs of the slab stock, copied once so that the
// loader's thread never reads the shared stock model. Built in the GUI thread
// after each stock reload and never changed afterwards.
class TQUENLOW_EXPORT KR_StockLookup
{
public:
    struct Slab
    {
        QString var_Material;
        QString var_Colour;
        QString var_Code;
    };

    // From the registry's slab stock (GUI thread).
    static QSharedPointer<const KR_StockLookup> func_FromSlabStock();

    // The stock's material, colour and code of the SKU (empty when unknown).
    Slab func_Slab(const QString& pSKU) const { return var_BySku.value(pSKU); }
    // The colours' codes (an unknown colour gives an empty one), sorted
    // without duplicates.
    QStringList func_ColourCodes(const QStringList& pColours) const;
    // Sorted lists without duplicates.
    QStringList func_MaterialsByColours(const QStringList& pColours) const;
    QStringList func_SKUsByColours(const QStringList& pColours) const;
    // Colour -> the stock's sorting number.
    QHash<QString, int> func_Sorting() const { return var_SortingByColour; }

    QHash<QString, Slab> var_BySku;
    QHash<QString, QString> var_CodeByColour;
    QHash<QString, QStringList> var_MaterialsByColour;
    QHash<QString, QStringList> var_SKUsByColour;
    QHash<QString, int> var_SortingByColour;
};

using KR_StockLookupPtr = QSharedPointer<const KR_StockLookup>;
} // namespace Manifests

Q_DECLARE_METATYPE(Manifests::KR_StockLookupPtr)

#endif // KR_STOCKLOOKUP_H

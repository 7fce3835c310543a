#ifndef KR_NESTINGSAVE_H
#define KR_NESTINGSAVE_H

#include "KR_NestingMaps.h"
#include "TovikQuenlow_global.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class QSqlQuery;
class QWidget;
class KR_Model_Nesting;
class KR_Model_StockProducts;

// Writes a finished nesting to the database: the slab assignments and edge
// data of the nested production and stock parts, then every nested slab's
// figures and its saw program as a standing program. The three writers run
// in one transaction on the page's connection; each reports its first failure
// in a warning box and returns false, and the transaction is then rolled back.
class TQUENLOW_EXPORT KR_NestingSave
{
public:
    // The slab stock's sorting value of an SKU, 0 when the stock lacks it.
    using Priority = std::function<int(const QString& pSKU)>;
    using Step = std::function<void()>;
    using SlabData = QMap<QString, QVariantList>;

    // pParent owns the warning boxes; pConnection is the page's connection,
    // pDatabaseName the schema of every statement.
    KR_NestingSave(QWidget* pParent, const QString& pConnection, const QString& pDatabaseName);

    // The nested rows (SLAB flag 2) of each list, by ascending keys.
    static void func_CollectNestedParts(const KR_Model_Nesting* pModel, KR_MAP_NESTEDPARTS* pMap);
    static void func_CollectNestedStock(const KR_Model_StockProducts* pModel, KR_MAP_NESTEDSTOCK* pMap);
    // The first production row with a slab whose label was not read; -1 when none.
    static int func_FindUnlabelledPart(const KR_Model_Nesting* pModel);

    // The writers, with the caller's query inside the caller's transaction.
    bool func_SaveNestedParts(KR_MAP_NESTEDPARTS* pMap, QSqlQuery* pQuery) const;
    bool func_SaveNestedStock(KR_MAP_NESTEDSTOCK* pMap, QSqlQuery* pQuery) const;
    bool func_SaveSlabData(const SlabData& pSlabData, QSqlQuery* pQuery) const;

    // A slab's manifest dates ("dd-MM-yyyy") as "yyyy-MM-dd" texts in date
    // order without repeats, joined with ","; pLatest gets the latest date
    // (null when there is none). Texts that are no date are left out.
    static QString func_ManifestsText(const QStringList& pDates, QDate* pLatest);

    // Opens the connection; a connection that does not open is warned.
    bool func_Open();
    // Writes the parts, the stock parts and the slabs in one transaction and
    // commits it; on any failure rolls back (a failed commit is warned).
    // pStep is called after each writer that succeeded. Closes the connection.
    bool func_Write(KR_MAP_NESTEDPARTS* pParts, KR_MAP_NESTEDSTOCK* pStock, const SlabData& pSlabData,
                    const Step& pStep = {});
    void func_Close();

    // The stock list after a committed save: parts counted at least their
    // quantity leave, the others keep the rest and wait for the next nesting.
    static void func_UpdateStockAfterSave(KR_Model_StockProducts* pModel, const KR_MAP_NESTEDSTOCK& pMap);

    Priority var_Priority;

private:
    void func_Warn(const QString& pTitle, const QString& pText, const QString& pDetail) const;

    QWidget* var_Parent;
    QString var_Connection;
    QString var_DatabaseName;
};

#endif // KR_NESTINGSAVE_H

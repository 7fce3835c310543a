/*
 * Declares the stock-production part model. A column enum fixes the cell order of func_CreateRow,
 * update signals bracket changes, and delete methods pass a row predicate to the private template
 * func_Delete.
 */
#ifndef KR_MODEL_STOCKPRODUCTS_H
#define KR_MODEL_STOCKPRODUCTS_H

#include "KR_Nesting_MDPack.h"

#include <QMap>
#include <QStandardItemModel>
#include <QStringList>

// The stock-production parts taken into the nesting.
class TQUENLOW_EXPORT KR_Model_StockProducts : public QStandardItemModel
{
    Q_OBJECT

public:
    enum Columns
    {
        COL_GROUP,
        COL_PART,
        COL_IFS,
        COL_SKU,
        COL_COLOUR,
        COL_PATH,
        COL_LENGHT,
        COL_WIDTH,
        COL_THICK,
        COL_QTY,
        COL_STATUS,
        COL_METADATA,
        // COL_COUNT is the twelve-column count given to the base constructor, not a column itself.
        COL_COUNT
    };

    explicit KR_Model_StockProducts(QObject* parent);

    static QList<QStandardItem*> func_CreateRow();

    void func_BeginUpdate();
    void func_EndUpdate();
    void func_Clear();

    Nesting::KR_Nesting_MDPack func_GetMetaData(int pRow) const;

    // group -> part -> SKUs
    void func_DeleteParts(const QMap<QString, QMap<QString, QStringList>>& pMap);
    void func_DeleteSKUs(const QStringList& pList);
    void func_DeleteColours(const QStringList& pList);
    void func_DeleteThicknesses(const QList<double>& pList);

signals:
    // True at the start of an update and false at its end; func_Clear sends both.
    void signal_UpdateModel(bool pStarted);
    void signal_ModelIsNotEmpty(bool pRowCount);

private:
    // Removes every row that pMatch accepts, rescanning from row 0 after each removal.
    template <typename Match> void func_Delete(const Match& pMatch);
};

#endif // KR_MODEL_STOCKPRODUCTS_H

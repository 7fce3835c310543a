/*
 * Fills the nesting test models and writes part drawings for the tests. Each add helper appends a
 * row made by the model's own func_CreateRow and writes the given values into its cells under
 * Qt::UserRole. The metadata cell takes the drawing name under UserRole+6, the value list under
 * UserRole+8 and, when asked, true under UserRole+7. func_PartDrawing builds the drawing bytes
 * that func_WriteFile stores. func_SetSetting puts a value into the shared
 * KR_Static::var_SqlSettings map under the key func_SettingKey gives.
 */
#ifndef KR_NESTINGFIXTURE_H
#define KR_NESTINGFIXTURE_H

// Nesting lists filled from a small fixture, with part drawings written into
// a temporary folder, for the analysis, export and project tests.

#include "KR_DxfPartFixture.h"
#include "KR_Model_ExtraUpstands.h"
#include "KR_Model_Nesting.h"
#include "KR_Model_StockProducts.h"
#include "KR_Model_Strips.h"
#include "KR_Model_Upstands.h"
#include "KR_NestingRoutes.h"
#include "KR_ProxyModel_Nesting.h"
#include "KR_ProxyModel_Upstands.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QDate>
#include <QFile>
#include <QStandardItem>

namespace KR_NestingFixture
{
// A 1000 x 600 part; with a CNC layer outside the outline when pCnc, a
// waterjet one when pWater.
inline QByteArray func_PartDrawing(bool pCnc, bool pWater)
{
    using namespace KR_DxfPartFixture;
    // The outline's pair list is the base; the optional lines are appended to it, so one drawing
    // can hold both the CNC and the WATER layer.
    Pairs pairs = func_Rect(0, 0, 1000, 600, {"OUTLINE"});
    if (pCnc)
        pairs += KR_DxfTest::func_Line(100, 100, 200, 100, "CNC");
    if (pWater)
        pairs += KR_DxfTest::func_Line(100, 300, 200, 300, "WATER");
    return func_Drawing({}, pairs);
}

inline bool func_WriteFile(const QString& pPath, const QByteArray& pData)
{
    QFile file(pPath);
    // False when the file cannot be opened or fewer bytes are written than pData holds; the file
    // closes when QFile goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(pData) == pData.size();
}

inline void func_SetSetting(const QString& pKey, const QVariant& pValue)
{
    // The plain name goes through func_SettingKey first, and insert replaces any earlier value
    // under the same key.
    KR_Static::var_SqlSettings.insert(TQuenlow_NS::func_SettingKey(pKey), pValue);
}

// A production row; the drawing is loaded when pLoad.
inline int func_AddPart(KR_Model_Nesting& pModel, const QDate& pDate, const QString& pOrder, const QString& pPart,
                        const QString& pType, const QString& pSku, int pQty, const QString& pDrawing,
                        const QVariantList& pValues, bool pLoad)
{
    pModel.appendRow(KR_Model_Nesting::func_CreateRow());
    // Valid because appendRow adds at the end: with 3 rows before, the new row is 3.
    const int row = pModel.rowCount() - 1;
    // The list position is the column, so columns 0 to 4 get date, order, part, type and SKU;
    // reordering it writes values into other columns.
    const QVariantList values{pDate, pOrder, pPart, pType, pSku};
    for (int column = 0; column < values.size(); ++column)
        pModel.item(row, column)->setData(values.at(column), Qt::UserRole);
    pModel.item(row, KR_Model_Nesting::COL_QTY)->setData(pQty, Qt::UserRole);
    QStandardItem* metadata = pModel.item(row, KR_Model_Nesting::COL_METADATA);
    metadata->setData(pDrawing, Qt::UserRole + 6);
    metadata->setData(pValues, Qt::UserRole + 8);
    // Without pLoad the UserRole+7 data stays as func_CreateRow left it.
    if (pLoad)
        metadata->setData(true, Qt::UserRole + 7);
    return row;
}

inline int func_AddStock(KR_Model_StockProducts& pModel, const QString& pGroup, const QString& pPart,
                         const QString& pSku, int pQty, const QString& pDrawing, const QVariantList& pValues,
                         bool pLoad)
{
    pModel.appendRow(KR_Model_StockProducts::func_CreateRow());
    const int row = pModel.rowCount() - 1;
    pModel.item(row, KR_Model_StockProducts::COL_GROUP)->setData(pGroup, Qt::UserRole);
    pModel.item(row, KR_Model_StockProducts::COL_PART)->setData(pPart, Qt::UserRole);
    pModel.item(row, KR_Model_StockProducts::COL_SKU)->setData(pSku, Qt::UserRole);
    pModel.item(row, KR_Model_StockProducts::COL_QTY)->setData(pQty, Qt::UserRole);
    QStandardItem* metadata = pModel.item(row, KR_Model_StockProducts::COL_METADATA);
    // Only stock rows set UserRole+5, to 0.
    metadata->setData(0, Qt::UserRole + 5);
    metadata->setData(pDrawing, Qt::UserRole + 6);
    metadata->setData(pValues, Qt::UserRole + 8);
    if (pLoad)
        metadata->setData(true, Qt::UserRole + 7);
    return row;
}

inline void func_AddGroup(KR_Model_Upstands& pModel, int pId, const QString& pSku, double pLenght, double pWidth,
                          double pThick)
{
    // Cells notify nothing: the values are in place before the proxies see the row.
    QList<QStandardItem*> row = KR_Model_Upstands::func_CreateRow();
    // Columns 0 to 5 by position: id, SKU, an empty string, length, width, thickness.
    const QVariantList values{pId, pSku, QString(), pLenght, pWidth, pThick};
    for (int column = 0; column < values.size(); ++column)
        row[column]->setData(values.at(column), Qt::UserRole);
    pModel.appendRow(row);
}

inline void func_AddStrip(KR_Model_Strips& pModel, int pGroup, const QDate& pDate, const QString& pOrder,
                          const QStringList& pParts)
{
    QList<QStandardItem*> row = KR_Model_Strips::func_CreateRow();
    // Group id, date, order and part list land in columns 0 to 3, written before appendRow as for
    // the groups.
    const QVariantList values{pGroup, pDate, pOrder, pParts};
    for (int column = 0; column < values.size(); ++column)
        row[column]->setData(values.at(column), Qt::UserRole);
    pModel.appendRow(row);
}

inline void func_AddExtra(KR_Model_ExtraUpstands& pModel, const QString& pSku, double pLenght, double pWidth,
                          double pThick, bool pAdded)
{
    // Unlike groups and strips, this row is appended first and filled after, so the model holds
    // the defaults until each setData; column 1 gets an empty string and the last column the added
    // flag.
    pModel.appendRow(KR_Model_ExtraUpstands::func_CreateRow());
    const int row = pModel.rowCount() - 1;
    const QVariantList values{pSku, QString(), pLenght, pWidth, pThick, pAdded};
    for (int column = 0; column < values.size(); ++column)
        pModel.item(row, column)->setData(values.at(column), Qt::UserRole);
}
} // namespace KR_NestingFixture

#endif // KR_NESTINGFIXTURE_H

/*
 * One chosen stock-part variant as func_Result fills it; there its qty is always above zero.
 */
#ifndef DIALOG_STOCKPRODUCTION_ROWDATA_H
#define DIALOG_STOCKPRODUCTION_ROWDATA_H

#include <QString>

namespace Dialog_StockProduction
{
// One chosen stock-part variant.
struct KR_RowData
{
    QString group;
    QString part;
    QString sku;
    QString ifs;
    double lenght = 0;
    double width = 0;
    unsigned int qty = 0;
};
} // namespace Dialog_StockProduction

#endif // DIALOG_STOCKPRODUCTION_ROWDATA_H

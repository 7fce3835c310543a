#ifndef KR_LABELPRINT_H
#define KR_LABELPRINT_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QFont;
class QPrinter;
class QSqlRecord;
class QStandardItem;
class QWidget;

// One label: 20 cells in the display role (see LabelColumn).
using LabelRow = QList<QStandardItem*>;

// The label kind selects the page size and the layout.
enum LabelKind
{
    LABEL_PART = 0,
    LABEL_UPSTAND_1 = 1,
    LABEL_UPSTAND_2 = 2
};

// The cells of a LabelRow.
enum LabelColumn
{
    LABEL_COL_MANIFEST = 0,
    LABEL_COL_ORDER = 1,
    LABEL_COL_PART = 2,
    LABEL_COL_IFS = 3,
    LABEL_COL_PART_KIND = 4,
    LABEL_COL_TYPE = 5,
    LABEL_COL_SKU = 6,
    LABEL_COL_LENGTH = 7,
    LABEL_COL_WIDTH = 8,
    LABEL_COL_THICK = 9,
    LABEL_COL_FEATURES = 10,
    LABEL_COL_PATH = 11,
    LABEL_COL_BC_POLISHED = 12,
    LABEL_COL_AD_POLISHED = 13,
    LABEL_COL_AB_DETAILS = 14,
    LABEL_COL_BC_DETAILS = 15,
    LABEL_COL_CD_DETAILS = 16,
    LABEL_COL_AD_DETAILS = 17,
    LABEL_COL_COPIES = 18,
    LABEL_COL_ZONE = 19,
    LABEL_COLUMNS = 20
};

// 20 new empty cells with one copy.
TQUENLOW_EXPORT LabelRow func_CreateLabelRow();

// A new part label from the part's row of the order information
// (`tmpTable_OrderInfoData`); pManifest is the manifest date as printed.
TQUENLOW_EXPORT LabelRow func_CreateOrderPartLabelRow(const QString& pManifest, const QString& pOrder,
                                                      const QString& pPart, const QSqlRecord& pRecord);

// The label printer for a kind, with the kind's page size (millimetres,
// landscape): the printer named by "PRINTERS/Zebra" in the module's ini
// file, else the one chosen in the print dialog. Null when none is chosen,
// and, with a message, when the kind's page size is not set above 0.
// The caller owns the printer.
TQUENLOW_EXPORT QPrinter* func_CreateLabelPrinter(int pLabelKind);

// A new printer for what the print dialog's printer pChosen holds: a PDF file
// when "Print to File" was chosen, else the installed printer of its name.
// Null when the file has no name or the printer is not installed.
TQUENLOW_EXPORT QPrinter* func_PrinterFromChoice(const QPrinter& pChosen);

// The index of the name that equals pName exactly; -1 when none does or
// pName is empty.
TQUENLOW_EXPORT int func_FindPrinterName(const QStringList& pAvailable, const QString& pName);

// Where func_CreateLabelPrinter gets its printer when one is installed: it
// receives the configured name and returns a new printer or null, in place
// of the system's printers and the print dialog (programs without a user,
// and the tests, print to PDF files this way). An empty one restores them.
using LabelPrinterSource = std::function<QPrinter*(const QString& pConfiguredName)>;
TQUENLOW_EXPORT void func_SetLabelPrinterSource(LabelPrinterSource pSource);

// The text height in millimetres that fits a box of whole millimetre cells
// (both corners inclusive), from the text's height-to-width ratio.
TQUENLOW_EXPORT int func_FitFontSize(const QFont& pFont, const QString& pText, const QRect& pBoxMm);

// The slab text of a label, "(%1) %2" with the slab's code and colour
// looked up by its SKU; both empty when the slab is not found.
TQUENLOW_EXPORT QString func_LabelSlabText(const QString& pSku);

#endif // KR_LABELPRINT_H

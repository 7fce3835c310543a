#ifndef DIALOG_ZPLPRINTPREVIEW_H
#define DIALOG_ZPLPRINTPREVIEW_H

#include "TovikQuenlow_global.h"

#include "KR_LabelPrint.h"

#include <QPrintPreviewDialog>
#include <QRect>

class QPaintDevice;
class QPainter;
class QPrinter;
class QStandardItemModel;

// The print preview of part and upstand labels: one label a page, painted
// at the printer's true size from the rows added with func_AddRow.
class TQUENLOW_EXPORT Dialog_ZplPrintPreview : public QPrintPreviewDialog
{
    Q_OBJECT

public:
    // The printer is not taken over; it must outlive the dialog.
    Dialog_ZplPrintPreview(QWidget* parent, QPrinter* pPrinter, int pLabelKind);
    ~Dialog_ZplPrintPreview() override;

    // Appends one label; the model takes the cells over.
    void func_AddRow(const LabelRow& pRow);
    // The dot rectangle of a box of millimetre cells (both corners inclusive).
    QRect func_MmRectToDots(QRect pMm, QPoint pOrigin) const;

    QStandardItemModel* var_Model = nullptr;
    bool var_ShowWeight = false;
    double var_QuartzDensity = 0.0;
    int var_DPMM = 8;
    int var_LabelKind = 0;

public slots:
    // Sets the resolution and the scale, then paints every label.
    void slot_PaintRequested(QPrinter* pPrinter);

private:
    void func_PaintLabels_Part(QPaintDevice* pPrinter);
    void func_PaintLabels_Upstand1(QPaintDevice* pPrinter);
    void func_PaintLabels_Upstand2(QPaintDevice* pPrinter);
    void func_PaintLabels_Upstand(QPaintDevice* pPrinter, bool pSecond);
    // The label's outline: the page less one millimetre on every side.
    QRect func_DrawingArea(QPaintDevice* pPrinter) const;
};

#endif // DIALOG_ZPLPRINTPREVIEW_H

/*
 * Turns label rows kept in a table model into print-preview pages, one page per copy of each
 * label. The constructor reads the weight, density and scale settings. When the preview asks for
 * pages, slot_PaintRequested sets the printer resolution, derives dots per millimetre from the
 * page size and calls the part or upstand painter. Each painter reads a row into LabelTexts
 * through labelTexts, then draws frames, texts, a QR code and, for plain parts, a Code 128 bar
 * code. It places them on a grid of millimetre cells that func_MmRectToDots converts to dots from
 * the drawing area's top-left corner.
 */
#include "Dialog_ZplPrintPreview.h"

#include "KR_Code128.h"
#include "KR_MessageBox.h"
#include "KR_PdfDraft.h"
#include "QZXing.h"
#include "TQuenlow_NS.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QStandardItemModel>

#include <cmath>
#include <limits>

namespace
{
// A box of millimetre cells, both corners inclusive.
QRect mm(int pX1, int pX2, int pY1, int pY2) { return QRect(QPoint(pX1, pY1), QPoint(pX2, pY2)); }

// The texts of one label, derived from its row.
struct LabelTexts
{
    QString manifest;
    QString order;
    QString part;
    QString ifs;
    int kind = 0;
    QString type;
    QString slab;
    QString weight;
    QString thickness;
    QString features;
    QString programIdText;
    QString programId;
    QString path;
    QString ab;
    QString bc;
    QString cd;
    QString ad;
    int copies = 0;
};

// Every cell is read through the display role, so the label shows what the table shows; a cell
// with no data converts to an empty string or 0.
LabelTexts labelTexts(const QStandardItemModel* pModel, int pRow, bool pShowWeight, double pDensity)
{
    const auto cell = [&](int pColumn) { return pModel->index(pRow, pColumn).data(Qt::DisplayRole); };
    LabelTexts texts;
    texts.manifest = cell(LABEL_COL_MANIFEST).toString();
    texts.order = cell(LABEL_COL_ORDER).toString();
    texts.part = cell(LABEL_COL_PART).toString();
    texts.ifs = cell(LABEL_COL_IFS).toString();
    texts.kind = cell(LABEL_COL_PART_KIND).toInt();
    // Puts one word on each line: "Edge Profile" becomes two lines, and runs of spaces leave no
    // empty lines.
    texts.type = cell(LABEL_COL_TYPE).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char('\n'));
    texts.slab = func_LabelSlabText(cell(LABEL_COL_SKU).toString());
    const double length = cell(LABEL_COL_LENGTH).toDouble();
    const double width = cell(LABEL_COL_WIDTH).toDouble();
    const double thick = cell(LABEL_COL_THICK).toDouble();
    // Multiplies the three sizes by the density and divides by a million, with no decimals: 3000 ×
    // 600 × 20 × 2.4 / 1000000 = 86.4, shown as "86 kg.". Without the setting, the zone is shown
    // in that box instead.
    if (pShowWeight)
        texts.weight = QStringLiteral("%1 kg.").arg(QString::number(length * width * thick * pDensity / 1000000.0, 'f', 0));
    else
        texts.weight = QStringLiteral("Zone: %1").arg(cell(LABEL_COL_ZONE).toString());
    texts.thickness = TQuenlow_NS::func_NumberToText(thick, TQuenlow_NS::var_PrecisionOrder);
    // Comma-separated features go one per line, and empty items are dropped.
    texts.features =
        cell(LABEL_COL_FEATURES).toString().split(QLatin1Char(','), Qt::SkipEmptyParts).join(QLatin1Char('\n'));

    // Empty parts are removed, and so is a part equal to the order. Order "A12" with part "3"
    // gives "A12_3", part "A12" gives "A12", and both empty give an empty id.
    QStringList id{texts.order, texts.part};
    id.removeAll(QString());
    id.removeDuplicates();
    texts.programId = id.join(QLatin1Char('_'));
    // Kind 1 shows only the caption, though programId is still filled in.
    texts.programIdText = texts.kind == 1 ? QStringLiteral("Program ID:")
                                          : QStringLiteral("Program ID: %1").arg(texts.programId);
    // Kinds 1 and 2 always get the same fixed path. Other kinds join the comma list with arrows,
    // so "SAW,CNC" becomes "SAW > CNC".
    if (texts.kind == 1 || texts.kind == 2) {
        texts.path = QStringLiteral("POLISH > FINISH");
    } else {
        texts.path = cell(LABEL_COL_PATH).toString().split(QLatin1Char(','), Qt::SkipEmptyParts).join(QStringLiteral(" > "));
        if (texts.path.isEmpty())
            texts.path = QStringLiteral("Not Nested");
    }

    texts.ab = cell(LABEL_COL_AB_DETAILS).toString();
    texts.bc = cell(LABEL_COL_BC_DETAILS).toString();
    texts.cd = cell(LABEL_COL_CD_DETAILS).toString();
    texts.ad = cell(LABEL_COL_AD_DETAILS).toString();
    // An upstand lying the other way round: its sides change places.
    if (texts.kind == 2 && !cell(LABEL_COL_BC_POLISHED).toBool() && cell(LABEL_COL_AD_POLISHED).toBool()) {
        // A and C trade texts, and so do B and D, so each edge text keeps its opposite edge.
        std::swap(texts.ab, texts.cd);
        std::swap(texts.bc, texts.ad);
    }
    // paintPages repeats the row this many times; 0 or a negative count paints no copy of it.
    texts.copies = cell(LABEL_COL_COPIES).toInt();
    return texts;
}

constexpr int var_Normal = 400;
constexpr int var_Bold = 700;
} // namespace

Dialog_ZplPrintPreview::Dialog_ZplPrintPreview(QWidget* parent, QPrinter* pPrinter, int pLabelKind)
    : QPrintPreviewDialog(pPrinter, parent)
    , var_LabelKind(pLabelKind)
{
    // Adds minimise and maximise buttons to the preview window's existing flags.
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // The model starts with no rows and LABEL_COLUMNS columns, and is parented to the dialog.
    var_Model = new QStandardItemModel(0, LABEL_COLUMNS, this);
    // Weight and density are read once here, and labelTexts uses them for every row.
    var_ShowWeight = TQuenlow_NS::func_SqlSetting(QStringLiteral("ZPL/ShowWeight")).toBool();
    var_QuartzDensity = TQuenlow_NS::func_SqlSetting(QStringLiteral("ZPL/QuartzDensity")).toDouble();
    var_DPMM = 8;
    var_DPMM = int(TQuenlow_NS::func_SqlSetting(QStringLiteral("ZPL/Printer/DPMM")).toDouble());
    // The preview emits paintRequested each time it needs pages, so the labels are painted again
    // on every refresh.
    connect(this, &QPrintPreviewDialog::paintRequested, this, &Dialog_ZplPrintPreview::slot_PaintRequested);
}

Dialog_ZplPrintPreview::~Dialog_ZplPrintPreview() { var_Model->clear(); }

void Dialog_ZplPrintPreview::func_AddRow(const LabelRow& pRow) { var_Model->appendRow(pRow); }

// Each millimetre cell covers var_DPMM dots, and the right and bottom cells are counted in full.
// With 8 dots, cells (2..4, 3..5) become dots (16..39, 24..47) plus the origin, so side-by-side
// boxes never share a dot.
QRect Dialog_ZplPrintPreview::func_MmRectToDots(QRect pMm, QPoint pOrigin) const
{
    const int d = var_DPMM;
    return QRect(QPoint(pMm.left() * d + pOrigin.x(), pMm.top() * d + pOrigin.y()),
                 QPoint((pMm.right() + 1) * d - 1 + pOrigin.x(), (pMm.bottom() + 1) * d - 1 + pOrigin.y()));
}

void Dialog_ZplPrintPreview::slot_PaintRequested(QPrinter* pPrinter)
{
    // A missing or non-positive resolution keeps the printer's own: with
    // resolution 0 every label would come out blank.
    const int resolution = TQuenlow_NS::func_SqlSetting(QStringLiteral("ZPL/Printer/Resolution")).toInt();
    if (resolution > 0)
        pPrinter->setResolution(resolution);
    // Full-page mode lets the drawing reach the paper's edges instead of stopping at the margins.
    pPrinter->setFullPage(true);

    const QPageSize pageSize = pPrinter->pageLayout().pageSize();
    // Page width in dots divided by page width in millimetres. At resolution 203, a 100 mm page is
    // about 799 dots wide, giving 7.99, which rounds to 8.
    const double dpmm = double(pageSize.sizePixels(pPrinter->resolution()).width())
                        / pageSize.size(QPageSize::Millimeter).width();
    bool ok = false;
    var_DPMM = QString::number(dpmm, 'f', 0).toInt(&ok);
    // A ratio that doesn't print as a whole number, such as "inf" or "nan" from a zero-width page,
    // leaves the scale at 0.
    if (!ok)
        var_DPMM = 0;

    // The draft is set up on the printer before any painting and finished after it; if finishing
    // fails, its error text is shown as a warning.
    KR_PdfDraft draft(pPrinter);
    switch (var_LabelKind) {
    case LABEL_PART:
        func_PaintLabels_Part(pPrinter);
        break;
    case LABEL_UPSTAND_1:
        func_PaintLabels_Upstand1(pPrinter);
        break;
    case LABEL_UPSTAND_2:
        func_PaintLabels_Upstand2(pPrinter);
        break;
    // Any other label kind paints no pages.
    default:
        break;
    }
    QString error;
    if (!draft.func_Finish(error))
        KR_MessageBox::func_Warning(nullptr, QStringLiteral("Label Printer"), error);
}

QRect Dialog_ZplPrintPreview::func_DrawingArea(QPaintDevice* pPrinter) const
{
    QRectF page(0, 0, pPrinter->width(), pPrinter->height());
    // Only a QPrinter supplies a page rectangle; any other device uses its full width and height.
    if (auto* printer = dynamic_cast<QPrinter*>(pPrinter))
        page = printer->pageRect(QPrinter::DevicePixel);
    const int left = qRound(page.left());
    const int top = qRound(page.top());
    // The size grows by half of what rounding removed from the corner. A left edge of 0.4 rounds
    // to 0 and adds 0.2 to the width before that width is rounded.
    const int width = qRound(page.width() + (page.left() - left) / 2.0);
    const int height = qRound(page.height() + (page.top() - top) / 2.0);
    // With a scale of 0 the rectangle is not shrunk at all.
    return QRect(left, top, width, height).adjusted(var_DPMM, var_DPMM, -var_DPMM, -var_DPMM);
}

void Dialog_ZplPrintPreview::func_PaintLabels_Upstand1(QPaintDevice* pPrinter) { func_PaintLabels_Upstand(pPrinter, false); }

void Dialog_ZplPrintPreview::func_PaintLabels_Upstand2(QPaintDevice* pPrinter) { func_PaintLabels_Upstand(pPrinter, true); }

namespace
{
// Runs the page sequence: pPrepare reads a row and returns its copies,
// pPaint draws one copy; every copy and every row after the first takes a
// new page, and a page that cannot be started ends the row or the job.
template <typename Prepare, typename Paint>
void paintPages(QPaintDevice* pDevice, QPainter& pPainter, int pRows, Prepare pPrepare, Paint pPaint)
{
    // On a device without pages, newPage can't be called, so only the first copy of the first row
    // is painted.
    auto* printer = dynamic_cast<QPagedPaintDevice*>(pDevice);
    for (int row = 0; row < pRows; ++row) {
        const int copies = pPrepare(row);
        for (int copy = 0; copy < copies; ++copy) {
            // A refused page ends the copies of this row, and the row loop then goes on to the
            // next row's page break.
            if (copy > 0 && !(printer && printer->newPage()))
                break;
            pPaint();
        }
        // Every row, including one with no copies, is followed by a page break, so a zero-copy row
        // leaves an empty page.
        if (row + 1 < pRows && !(printer && printer->newPage()))
            break;
    }
    // The painter is ended on every path out of the loops, which closes the page sequence on the
    // device.
    pPainter.end();
}

// One text of a label: the font at the pixel size (at least 1) and weight.
void drawText(QPainter& pPainter, QFont& pFont, const QRect& pBox, int pPixelSize, int pWeight, int pAlign,
              const QString& pText)
{
    // The lower limit matters when the scale is 0: every d-scaled size then becomes 0, and the
    // font still gets a valid pixel size of 1.
    pFont.setPixelSize(qMax(1, pPixelSize));
    pFont.setWeight(QFont::Weight(pWeight));
    pPainter.setFont(pFont);
    pPainter.drawText(pBox, pAlign, pText);
}
} // namespace

void Dialog_ZplPrintPreview::func_PaintLabels_Part(QPaintDevice* pPrinter)
{
    const int rows = var_Model->rowCount();
    QPainter painter;
    QFont font(QStringLiteral("Liberation Sans Narrow"));
    // No rows, or a device the painter can't open, means no pages and no painter to end.
    if (rows == 0 || !painter.begin(pPrinter))
        return;
    const QRect area = func_DrawingArea(pPrinter);
    const QPoint origin = area.topLeft();
    const int d = var_DPMM;
    // Takes millimetre cells on the label and returns dots measured from the drawing area's
    // corner, not from the page.
    const auto box = [&](int pX1, int pX2, int pY1, int pY2) { return func_MmRectToDots(mm(pX1, pX2, pY1, pY2), origin); };
    const auto text = [&](const QRect& pBox, int pPixelSize, int pWeight, int pAlign, const QString& pText) {
        drawText(painter, font, pBox, pPixelSize, pWeight, pAlign, pText);
    };
    // The weight is set to normal before func_FitFontSize sees the font, and the result is scaled
    // by d like the other millimetre sizes.
    const auto fitted = [&](int pX1, int pX2, int pY1, int pY2, const QString& pText) {
        font.setWeight(QFont::Weight(var_Normal));
        text(box(pX1, pX2, pY1, pY2), func_FitFontSize(font, pText, mm(pX1, pX2, pY1, pY2)) * d, var_Normal,
             Qt::AlignCenter, pText);
    };

    // prepare fills texts once per row, and every copy of that row is painted from the same texts
    // and bar code object.
    LabelTexts texts;
    KR_Code128 code;
    const auto prepare = [&](int pRow) {
        texts = labelTexts(var_Model, pRow, var_ShowWeight, var_QuartzDensity);
        return texts.copies;
    };
    paintPages(pPrinter, painter, rows, prepare, [&]() {
        painter.setPen(QPen());
        painter.setBrush(Qt::NoBrush);
        // The rounded outline follows the drawing area, and every box below is placed inside it by
        // millimetre cells.
        painter.drawRoundedRect(area, 4, 4);
        painter.drawRect(box(28, 114, 2, 10));
        painter.drawRect(box(115, 145, 2, 10));
        painter.drawRect(box(28, 71, 11, 16));
        painter.drawRect(box(115, 145, 11, 22));
        painter.drawRect(box(28, 71, 17, 22));
        painter.drawRect(box(72, 84, 11, 22));
        painter.drawRect(box(85, 114, 11, 22));
        painter.drawRect(box(3, 109, 25, 46));
        // Only non-plain parts get the rounded frame, while plain parts use the same strip for the
        // bar code.
        if (texts.kind != 0)
            painter.drawRoundedRect(box(3, 145, 55, 67), 4, 4);
        const QRect qrBox = box(3, 23, 2, 22);
        painter.drawRect(qrBox);

        // The edge texts and corner letters share this box, which sits one cell inside the drawn
        // side frame; alignment alone places each one.
        const QRect sides = box(4, 108, 25, 46);
        text(box(29, 70, 18, 21), 4 * d, var_Normal, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Order:"));
        text(box(29, 70, 12, 15), 4 * d, var_Normal, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Thickness:"));
        text(sides, 6 * d, var_Bold, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("A"));
        text(sides, 6 * d, var_Bold, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("B"));
        text(sides, 6 * d, var_Bold, Qt::AlignRight | Qt::AlignTop, QStringLiteral("C"));
        text(sides, 6 * d, var_Bold, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("D"));
        text(box(29, 113, 3, 9), 7 * d, var_Normal, Qt::AlignLeft | Qt::AlignVCenter, texts.slab);
        text(box(116, 144, 3, 9), 7 * d, var_Normal, Qt::AlignCenter, texts.weight);
        text(box(29, 70, 12, 15), 4 * d, var_Bold, Qt::AlignRight | Qt::AlignVCenter, texts.thickness);
        text(box(29, 70, 18, 21), 4 * d, var_Bold, Qt::AlignRight | Qt::AlignVCenter, texts.order);
        fitted(74, 82, 13, 20, texts.part);
        // This size, like 35 for the features, is in dots and does not follow the scale.
        text(box(86, 113, 12, 21), 36, var_Normal, Qt::AlignTop | Qt::AlignHCenter, texts.type);
        fitted(118, 142, 14, 19, texts.manifest);
        text(box(3, 145, 49, 53), 5 * d, var_Bold, Qt::AlignCenter, texts.path);
        text(box(3, 72, 69, 71), 3 * d, var_Normal, Qt::AlignLeft | Qt::AlignVCenter, texts.programIdText);
        const bool upstand = texts.kind == 2;
        // Upstands, kind 2, get larger bold edge texts, and B and D edges are larger still; other
        // kinds use size 4 at normal weight.
        text(sides, (upstand ? 6 : 4) * d, upstand ? var_Bold : var_Normal, Qt::AlignLeft | Qt::AlignVCenter, texts.ab);
        text(sides, (upstand ? 6 : 4) * d, upstand ? var_Bold : var_Normal, Qt::AlignRight | Qt::AlignVCenter, texts.cd);
        text(sides, (upstand ? 7 : 4) * d, upstand ? var_Bold : var_Normal, Qt::AlignTop | Qt::AlignHCenter, texts.bc);
        text(sides, (upstand ? 7 : 4) * d, upstand ? var_Bold : var_Normal, Qt::AlignBottom | Qt::AlignHCenter, texts.ad);
        text(box(113, 145, 25, 46), 35, var_Normal, Qt::AlignLeft | Qt::AlignTop, texts.features);

        // The bar code fills the lower strip's height with 3-dot modules and no text. It is drawn
        // from the strip's left edge, and its length depends only on the program id.
        if (texts.kind == 0) {
            const QRect barcode = box(3, 145, 55, 67);
            code.var_ShowText = false;
            code.var_Height = float(barcode.height());
            code.var_ModuleWidth = 3;
            code.func_SetText(texts.programId);
            code.func_Paint(&painter, barcode);
        }
        // The QR code is encoded at the box's dot size with error correction level H, then drawn
        // to fill the box.
        const QImage qr = QZXing::encodeData(texts.ifs, QZXing::EncoderFormat_QR_CODE, qrBox.size(),
                                             QZXing::EncodeErrorCorrectionLevel_H, false, false);
        painter.drawImage(qrBox, qr);
    });
}

// Lays out a smaller upstand label in one of two forms. pSecond moves the text boxes right to make
// room for a taller QR code, and no bar code is drawn in either form.
void Dialog_ZplPrintPreview::func_PaintLabels_Upstand(QPaintDevice* pPrinter, bool pSecond)
{
    const int rows = var_Model->rowCount();
    QPainter painter;
    QFont font(QStringLiteral("Liberation Sans Narrow"));
    if (rows == 0 || !painter.begin(pPrinter))
        return;
    const QRect area = func_DrawingArea(pPrinter);
    const QPoint origin = area.topLeft();
    const int d = var_DPMM;
    // Each box as (UPSTAND_1 cells, UPSTAND_2 cells).
    const auto box = [&](QRect pFirst, QRect pSecondBox) { return func_MmRectToDots(pSecond ? pSecondBox : pFirst, origin); };
    // Gives the chosen cells still in millimetres, for measuring fitted text.
    const auto cells = [&](QRect pFirst, QRect pSecondBox) { return pSecond ? pSecondBox : pFirst; };
    const auto text = [&](const QRect& pBox, int pPixelSize, int pWeight, int pAlign, const QString& pText) {
        drawText(painter, font, pBox, pPixelSize, pWeight, pAlign, pText);
    };
    // Fits the text to the chosen millimetre cells, then draws it in the matching dot box.
    const auto fitted = [&](QRect pFirst, QRect pSecondBox, const QString& pText) {
        font.setWeight(QFont::Weight(var_Normal));
        text(box(pFirst, pSecondBox), func_FitFontSize(font, pText, cells(pFirst, pSecondBox)) * d, var_Normal,
             Qt::AlignCenter, pText);
    };

    LabelTexts texts;
    const auto prepare = [&](int pRow) {
        texts = labelTexts(var_Model, pRow, var_ShowWeight, var_QuartzDensity);
        return texts.copies;
    };
    paintPages(pPrinter, painter, rows, prepare, [&]() {
        painter.setPen(QPen());
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area, 4, 4);
        painter.drawRect(box(mm(22, 111, 2, 8), mm(41, 116, 2, 8)));
        painter.drawRect(box(mm(112, 145, 2, 8), mm(117, 146, 2, 8)));
        painter.drawRect(box(mm(22, 66, 9, 13), mm(41, 83, 9, 13)));
        painter.drawRect(box(mm(112, 145, 9, 18), mm(117, 146, 9, 18)));
        painter.drawRect(box(mm(22, 66, 14, 18), mm(41, 83, 14, 18)));
        painter.drawRect(box(mm(67, 79, 9, 18), mm(84, 96, 9, 18)));
        painter.drawRect(box(mm(80, 111, 9, 18), mm(97, 116, 9, 18)));
        painter.drawRect(box(mm(3, 145, 21, 37), mm(41, 146, 21, 37)));
        // In the second layout the QR box runs the label's full inner height, 36 cells square,
        // instead of 17.
        const QRect qrBox = box(mm(3, 19, 2, 18), mm(3, 38, 2, 37));
        painter.drawRect(qrBox);

        const QRect sides = box(mm(4, 144, 21, 37), mm(42, 145, 21, 37));
        const QRect orderBox = box(mm(23, 65, 15, 17), mm(42, 82, 15, 17));
        const QRect thickBox = box(mm(23, 65, 10, 12), mm(42, 82, 10, 12));
        text(orderBox, 3 * d, var_Normal, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Order:"));
        text(thickBox, 3 * d, var_Normal, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Thickness:"));
        text(sides, 4 * d, var_Bold, Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("A"));
        text(sides, 4 * d, var_Bold, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("B"));
        text(sides, 4 * d, var_Bold, Qt::AlignRight | Qt::AlignTop, QStringLiteral("C"));
        text(sides, 4 * d, var_Bold, Qt::AlignRight | Qt::AlignBottom, QStringLiteral("D"));
        text(box(mm(23, 110, 3, 7), mm(42, 115, 3, 7)), 5 * d, var_Normal, Qt::AlignLeft | Qt::AlignVCenter, texts.slab);
        text(box(mm(113, 144, 3, 7), mm(118, 145, 3, 7)), 5 * d, var_Normal, Qt::AlignCenter, texts.weight);
        text(thickBox, 3 * d, var_Bold, Qt::AlignRight | Qt::AlignVCenter, texts.thickness);
        text(orderBox, 3 * d, var_Bold, Qt::AlignRight | Qt::AlignVCenter, texts.order);
        fitted(mm(68, 78, 10, 17), mm(85, 95, 10, 17), texts.part);
        text(box(mm(81, 110, 10, 17), mm(98, 115, 10, 17)), 30, var_Normal, Qt::AlignTop | Qt::AlignHCenter, texts.type);
        // The two layouts differ in the manifest box's top cell as well as its columns.
        fitted(mm(113, 144, 10, 16), mm(118, 145, 11, 16), texts.manifest);
        text(sides, 4 * d, var_Bold, Qt::AlignLeft | Qt::AlignVCenter, texts.ab);
        text(sides, 4 * d, var_Bold, Qt::AlignRight | Qt::AlignVCenter, texts.cd);
        text(sides, 5 * d, var_Bold, Qt::AlignTop | Qt::AlignHCenter, texts.bc);
        text(sides, 5 * d, var_Bold, Qt::AlignBottom | Qt::AlignHCenter, texts.ad);

        const QImage qr = QZXing::encodeData(texts.ifs, QZXing::EncoderFormat_QR_CODE, qrBox.size(),
                                             QZXing::EncodeErrorCorrectionLevel_H, false, false);
        painter.drawImage(qrBox, qr);
    });
}

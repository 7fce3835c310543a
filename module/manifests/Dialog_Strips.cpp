/*
 * Loads the upstand strip report of one manifest date into a model shown through two proxies, STD
 * and NON, each in its own tree view. From the rows the user has ticked, it prints either ZPL
 * labels or an A4 summary. slot_DataBase runs on refresh and on every date change: it calls the
 * procedure, reads the summary table and files each row under a colour group row. Both printing
 * paths read tick states through the proxies. Labels query the order info once per ticked order.
 * The summary paints a header on each page, then group bands and order rows, then notes and a
 * strip total. Every modal dialog goes through func_RunDialog, which a replaceable runner can
 * intercept.
 */
#include "Dialog_Strips.h"

#include "Dialog_ZplPrintPreview.h"
#include "KR_DialogWarning.h"
#include "KR_Item_Strip.h"
#include "KR_LabelPrint.h"
#include "KR_MessageBox.h"
#include "KR_PdfDraft.h"
#include "KR_Static.h"
#include "TQuenlow_Manifests.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_SlabStock.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace
{
// This is a function-local static, shared by every Dialog_Strips and empty until
// func_SetDialogRunner assigns it.
Dialog_Strips::DialogRunner& dialogRunner()
{
    static Dialog_Strips::DialogRunner runner;
    return runner;
}

const QColor kGreen(16, 180, 106);

// Every line in the summary is drawn with round caps and joins through this helper.
QPen pen(const QBrush& pBrush, int pWidth)
{
    return QPen(pBrush, pWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QRect box(int pLeft, int pTop, int pRight, int pBottom)
{
    // The rectangle is built from two corners, so right and bottom are inclusive: box(0, 0, 9, 9)
    // is 10 by 10 pixels.
    return QRect(QPoint(pLeft, pTop), QPoint(pRight, pBottom));
}

// The list cells of a result row: split at ',' with empty entries kept.
QStringList listValue(const QSqlQuery& pQuery, int pColumn)
{
    // Empty entries are kept so positions stay aligned, for example "A,,B" gives A, an empty entry
    // and B. Callers remove the empties themselves.
    return pQuery.value(pColumn).toString().split(QLatin1Char(','), Qt::KeepEmptyParts);
}

// A tick box at the right end of a column, within a band or row of height pHeight.
QRect tickBox(const QRect& pColumn, const QRect& pBand, int pGroupH, int pC)
{
    // The width comes from pGroupH and the height from pBand. The box is about square in a band
    // that is pGroupH tall, and wider than tall in a shorter row.
    return box(pColumn.right() - (pGroupH - pC), pBand.top() + pC, pColumn.right() - pC, pBand.bottom() - pC);
}

QList<int> tickedRows(const QSortFilterProxyModel* pProxy, const QModelIndex& pGroup, bool pOnlyChecked)
{
    QList<int> rows;
    for (int row = 0, count = pProxy->rowCount(pGroup); row < count; ++row) {
        const int state = pProxy->index(row, 0, pGroup).data(Qt::CheckStateRole).toInt();
        // With pOnlyChecked, only fully checked rows count; without it, partially checked rows
        // count too.
        if (pOnlyChecked ? state == Qt::Checked : state != Qt::Unchecked)
            rows.append(row);
    }
    return rows;
}
} // namespace

// Assigning an empty runner brings back plain exec().
void Dialog_Strips::func_SetDialogRunner(DialogRunner pRunner) { dialogRunner() = std::move(pRunner); }

int Dialog_Strips::func_RunDialog(QDialog* pDialog)
{
    // A set runner replaces exec() entirely, for example to return a chosen result without showing
    // the dialog.
    if (dialogRunner())
        return dialogRunner()(pDialog);
    return pDialog->exec();
}

Dialog_Strips::Dialog_Strips(QDate pDate, QWidget* parent)
    : QDialog(parent)
    , var_Model_StripReport(this)
    , var_ReportFont(QStringLiteral("Liberation Sans Narrow"), 10)
{
    // Each Dialog_Strips uses its own named clone of the main connection; the destructor removes
    // it.
    QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow"), var_ConnectionName);
    setupUi(this);
    var_LoadWarning = new Manifests::KR_DialogWarning(this);
    const QList<QPair<QTreeView*, KR_ProxyModel_StripReport*>> views = {
        {var_TreeView_STD_Summary, &var_Model_StripReport.var_Proxy_STD},
        {var_TreeView_NON_Summary, &var_Model_StripReport.var_Proxy_NON}};
    for (const auto& view : views) {
        // Both views show the same model through different proxies, so ticks and rows are shared
        // data.
        view.first->setModel(view.second);
        QHeaderView* header = view.first->header();
        // Column 0 stretches and columns 1 to 4 fit their contents. Column 5 holds the is_standard
        // flag and is hidden.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column <= 4; ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        header->setDefaultAlignment(Qt::AlignCenter);
        header->setSectionHidden(5, true);
        QFont font = header->font();
        font.setWeight(QFont::Bold);
        header->setFont(font);
    }
    connect(var_Button_Refresh, &QPushButton::clicked, this, &Dialog_Strips::slot_DataBase);
    connect(var_ManifestDate, &QDateEdit::dateChanged, this, &Dialog_Strips::slot_DataBase);
    // The first load comes through dateChanged, so it happens only if pDate differs from the date
    // the edit already shows. Otherwise the report stays empty until Refresh is pressed.
    var_ManifestDate->setDate(pDate);
}

Dialog_Strips::~Dialog_Strips()
{
    if (QSqlDatabase::contains(var_ConnectionName))
        QSqlDatabase::database(var_ConnectionName, false).close();
    QSqlDatabase::removeDatabase(var_ConnectionName);
}

// ---------------------------------------------------------------- loading

void Dialog_Strips::slot_DataBase()
{
    // The order is bound to a typed null below, so the procedure is asked for every order of the
    // manifest.
    const QString call = QStringLiteral("CALL %1.proc_UpstandStrips_FullList(:manifest,:order);").arg(TQuenlow_NS::var_DatabaseName);
    const QString select = QStringLiteral("SELECT * FROM %1.`tmpTable_Summary`;").arg(TQuenlow_NS::var_DatabaseName);
    QSqlDatabase database = QSqlDatabase::database(var_ConnectionName, false);
    // A report that could not be read shows no rows and no label counts (not
    // even the fields' grey "0"), and the failure is said: it is no manifest
    // without upstands.
    var_LoadWarning->func_Forget();
    auto fail = [this](const QSqlError& pError) {
        // The clearing is repeated here because a failed open returns before the model is cleared
        // below.
        var_Model_StripReport.removeRows(0, var_Model_StripReport.rowCount());
        for (QLineEdit* quantity : {var_LEdit_StdLabelsQty, var_LEdit_MiniMaxiLabelsQty}) {
            quantity->clear();
            quantity->setPlaceholderText(QString());
        }
        var_LoadWarning->func_Warn(pError.text());
    };
    QSqlError openError;
    if (!KR_Static::func_OpenDatabase(database, &openError))
        return fail(openError);
    QSqlQuery query(database);
    var_Model_StripReport.removeRows(0, var_Model_StripReport.rowCount());
    query.prepare(call);
    query.bindValue(QStringLiteral(":manifest"), var_ManifestDate->date());
    query.bindValue(QStringLiteral(":order"), QVariant(QMetaType::fromType<QString>()));
    // Short-circuit evaluation stops at the first failing step, so lastError belongs to that step.
    if (!query.exec() || !query.prepare(select) || !query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        database.close();
        return fail(error);
    }
    const QSqlRecord record = query.record();
    const int colSku = record.indexOf(QStringLiteral("sku"));
    const int colOrder = record.indexOf(QStringLiteral("order"));
    const int colHeight = record.indexOf(QStringLiteral("height"));
    const int colStandard = record.indexOf(QStringLiteral("is_standard"));
    // Each state has three columns: a count, a comma list of part names and a comma list of
    // lengths. The names are spelled exactly as the result columns are.
    const char* const states[3][3] = {{"nested_parts_qty", "nested_parts", "nested_lenghts"},
                                      {"cancelled_parts_qty", "cancelled_parts", "cancelled_lenghts"},
                                      {"hold_parts_qty", "hold_parts", "hold_lenghts"}};
    int colState[3][3];
    for (int state = 0; state < 3; ++state) {
        for (int i = 0; i < 3; ++i)
            colState[state][i] = record.indexOf(QString::fromLatin1(states[state][i]));
    }

    while (query.next()) {
        const QString sku = query.value(colSku).toString();
        // Rows are grouped by the value this lookup returns for the SKU, and the usable width
        // passed to func_GroupStrips is the width of func_GetSlabMaxSize for the same SKU.
        const QString colour = TQuenlow_NS::func_GetSlabValue_BySKU(sku, 2).toString();
        const double usable = TQuenlow_NS::func_GetSlabMaxSize(sku).width();

        QStandardItem* group = nullptr;
        // MatchFixedString compares without case, so colours that differ only in case end up in
        // the same top-level group.
        const QList<QStandardItem*> found = var_Model_StripReport.findItems(colour, Qt::MatchFixedString, 0);
        if (!found.isEmpty()) {
            group = found.first();
        } else {
            const QList<QStandardItem*> groupRow = KR_Model_StripReport::func_CreateGroupRow(colour);
            var_Model_StripReport.appendRow(groupRow);
            group = groupRow.first();
        }

        // The columns are: 0 the checkable order, 1 the height, 2 to 4 the strip cells for nested,
        // cancelled and hold, and 5 is_standard. The loop below relies on state s living in column
        // 2 + s.
        QList<QStandardItem*> row;
        auto* order = new QStandardItem(query.value(colOrder).toString());
        order->setCheckable(true);
        order->setUserTristate(false);
        order->setCheckState(Qt::Unchecked);
        row.append(order);
        auto* height = new QStandardItem();
        height->setData(query.value(colHeight).toInt(), Qt::DisplayRole);
        row.append(height);
        for (int state = 0; state < 3; ++state)
            row.append(new KR_Item_Strip());
        auto* standard = new QStandardItem();
        standard->setData(query.value(colStandard).toBool(), Qt::DisplayRole);
        row.append(standard);

        for (int state = 0; state < 3; ++state) {
            // A count of zero or less leaves that state's cell empty.
            if (query.value(colState[state][0]).toInt() <= 0)
                continue;
            QStringList parts = listValue(query, colState[state][1]);
            QStringList lengths = listValue(query, colState[state][2]);
            // Empties are removed after the split, so "A,,B" with "1,,2" pairs A with 1 and B with
            // 2. If the counts still differ, the whole state is skipped.
            parts.removeAll(QString());
            lengths.removeAll(QString());
            if (parts.size() != lengths.size())
                continue;
            QMap<QString, double> strips;
            // In the map, a part name that repeats keeps its last length, and the entries come out
            // ordered by name, not by list position.
            for (int i = 0; i < parts.size(); ++i)
                strips.insert(parts.at(i), lengths.at(i).toDouble());
            const QList<QStringList> grouped = TQuenlow_NS::func_GroupStrips(strips, usable);
            for (const QStringList& strip : grouped)
                row.at(2 + state)->setData(strip, KR_Item_Strip::ROLE_ADD_STRIP);
        }
        group->appendRow(row);
    }
    database.close();

    // This runs only after every row is in and before the label counts are read through the
    // proxies.
    var_Model_StripReport.func_SetGroupKinds();
    var_LEdit_StdLabelsQty->setText(QString::number(KR_Model_StripReport::func_LabelQty(&var_Model_StripReport.var_Proxy_STD)));
    var_LEdit_MiniMaxiLabelsQty->setText(QString::number(KR_Model_StripReport::func_LabelQty(&var_Model_StripReport.var_Proxy_NON)));
    // Groups start collapsed after each load.
    var_TreeView_STD_Summary->collapseAll();
    var_TreeView_NON_Summary->collapseAll();
}

// ---------------------------------------------------------------- ticks

void Dialog_Strips::func_TickAll(KR_ProxyModel_StripReport* pProxy, Qt::CheckState pState)
{
    for (int row = 0; row < pProxy->rowCount(); ++row)
        pProxy->setData(pProxy->index(row, 0), int(pState), Qt::CheckStateRole);
}

void Dialog_Strips::on_var_Button_SelectAll_STD_clicked() { func_TickAll(&var_Model_StripReport.var_Proxy_STD, Qt::Checked); }
void Dialog_Strips::on_var_Button_DeselectAll_STD_clicked() { func_TickAll(&var_Model_StripReport.var_Proxy_STD, Qt::Unchecked); }
void Dialog_Strips::on_var_Button_SelectAll_NON_clicked() { func_TickAll(&var_Model_StripReport.var_Proxy_NON, Qt::Checked); }
void Dialog_Strips::on_var_Button_DeselectAll_NON_clicked() { func_TickAll(&var_Model_StripReport.var_Proxy_NON, Qt::Unchecked); }

// ---------------------------------------------------------------- labels

int Dialog_Strips::func_LabelKind(const QString& pSetting)
{
    // The match ignores surrounding spaces and case, so " upstand_2 " gives LABEL_UPSTAND_2. Any
    // other text gives LABEL_PART.
    const QString text = pSetting.trimmed().toUpper();
    if (text == QLatin1String("UPSTAND_1"))
        return LABEL_UPSTAND_1;
    if (text == QLatin1String("UPSTAND_2"))
        return LABEL_UPSTAND_2;
    return LABEL_PART;
}

void Dialog_Strips::on_var_Button_PrintLabels_STD_clicked() { func_PrintLabels(&var_Model_StripReport.var_Proxy_STD); }
void Dialog_Strips::on_var_Button_PrintLabel_MiniMaxi_clicked() { func_PrintLabels(&var_Model_StripReport.var_Proxy_NON); }

void Dialog_Strips::func_PrintLabels(const QSortFilterProxyModel* pProxy)
{
    // The setting key is used exactly as it is spelled here.
    const int kind = func_LabelKind(TQuenlow_NS::func_SqlSetting(QStringLiteral("ZPL/UseForUsptands")).toString());
    QSqlDatabase database = QSqlDatabase::database(var_ConnectionName, false);
    QSqlQuery query(database);
    // The printer goes after the preview and the print dialog that use it.
    const std::unique_ptr<QPrinter> printer(func_CreateLabelPrinter(kind));
    // If no printer can be made for this kind, nothing happens.
    if (!printer)
        return;
    // The print dialog is never run here; it only hands its printer to the preview.
    QPrintDialog printDialog(printer.get(), this);
    Dialog_ZplPrintPreview preview(this, printDialog.printer(), kind);
    // A false result means a warning has already been shown, so the preview is not opened.
    if (!func_AddStripLabels(database, query, &preview, pProxy))
        return;
    func_RunDialog(&preview);
}

bool Dialog_Strips::func_AddStripLabels(QSqlDatabase& pDatabase, QSqlQuery& pQuery, Dialog_ZplPrintPreview* pPreview,
                                        const QSortFilterProxyModel* pProxy)
{
    const QDate manifest = var_ManifestDate->date();
    const QString call = QStringLiteral("CALL %1.proc_OrderInfo(:date,:order,:part);").arg(TQuenlow_NS::var_DatabaseName);
    const QString select = QStringLiteral("SELECT * FROM tmpTable_OrderInfoData;");
    // Only groups that are not Unchecked are visited, and within them every child that is checked
    // or partially checked.
    for (int groupRow = 0; groupRow < pProxy->rowCount(); ++groupRow) {
        const QModelIndex group = pProxy->index(groupRow, 0);
        if (group.data(Qt::CheckStateRole).toInt() == Qt::Unchecked)
            continue;
        for (int child : tickedRows(pProxy, group, false)) {
            const QString order = pProxy->index(child, 0, group).data(Qt::DisplayRole).toString();
            QStringList names;
            // The part names of all three strip cells are joined into one list per order.
            for (int column = 2; column <= 4; ++column)
                names += pProxy->index(child, column, group).data(KR_Item_Strip::ROLE_PART_NAMES).toStringList();

            // The order's rows are read before the connection closes:
            // closing it ends the query's result.
            QList<QSqlRecord> rows;
            QSqlError error;
            // The connection is opened and closed again for each order, so every order gets its
            // own call and select.
            if (KR_Static::func_OpenDatabase(pDatabase, &error)) {
                pQuery.prepare(call);
                pQuery.bindValue(QStringLiteral(":date"), manifest);
                pQuery.bindValue(QStringLiteral(":order"), order);
                pQuery.bindValue(QStringLiteral(":part"), QVariant(QMetaType::fromType<QString>()));
                if (pQuery.exec() && pQuery.prepare(select) && pQuery.exec()) {
                    while (pQuery.next())
                        rows.append(pQuery.record());
                } else {
                    error = pQuery.lastError();
                }
                // The result is released before the connection is closed.
                pQuery.finish();
                pDatabase.close();
            }
            // An order whose parts could not be read is no order without
            // labels: the failure is said, and no labels are offered.
            if (error.isValid()) {
                KR_MessageBox::func_Warning(this, QStringLiteral("Print Labels"), error.text());
                return false;
            }

            for (const QString& name : names) {
                // This is a linear search that takes the first record with the same part. A name
                // not found in the result gets no label, and a name listed twice gets two labels.
                const auto found = std::find_if(rows.cbegin(), rows.cend(), [&](const QSqlRecord& pRecord) {
                    return pRecord.value(QStringLiteral("part")).toString() == name;
                });
                if (found == rows.cend())
                    continue;
                pPreview->func_AddRow(func_CreateOrderPartLabelRow(manifest.toString(QStringLiteral("dd-MM-yyyy")), order,
                                                                   name, *found));
            }
        }
    }
    // The result is true even when no label was added.
    return true;
}

// ---------------------------------------------------------------- summary printing

void Dialog_Strips::func_SetUpSummaryPrinter(QPrinter* pPrinter)
{
    // These page settings are applied after the print dialog was accepted, so A4 portrait with 10
    // mm margins overrides whatever was chosen there.
    pPrinter->setPageSize(QPageSize(QPageSize::A4));
    pPrinter->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pPrinter->setPageOrientation(QPageLayout::Portrait);
}

void Dialog_Strips::on_var_Button_PrintSummary_clicked()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog printDialog(&printer, this);
    // If the print dialog is not accepted, nothing is printed.
    if (func_RunDialog(&printDialog) != QDialog::Accepted)
        return;
    func_SetUpSummaryPrinter(&printer);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowFlags(preview.windowFlags() | Qt::WindowMinMaxButtonsHint);
    // The preview can request painting more than once, so the slot paints the whole document from
    // the model each time.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, &Dialog_Strips::slot_PrintStrips_PaintRequested);
    func_RunDialog(&preview);
}

void Dialog_Strips::slot_PrintStrips_PaintRequested(QPrinter* pPrinter)
{
    // The resolution is forced to 600 dpi. b is the number of pixels per millimetre, rounded: A4
    // is 210 mm wide, about 4961 pixels at 600 dpi, which is about 23.6 per millimetre, so b is
    // 24. All layout is measured in b.
    pPrinter->setResolution(600);
    const int dpi = pPrinter->resolution();
    const QPageSize pageSize = pPrinter->pageLayout().pageSize();
    const double pixelsPerMm = double(pageSize.sizePixels(dpi).width()) / pageSize.size(QPageSize::Millimeter).width();
    const int b = QString::number(pixelsPerMm, 'f', 0).toInt();
    const QFont metricsFont(var_ReportFont.family(), var_ReportFont.pointSize());
    const QFontMetrics metrics(metricsFont, pPrinter);
    const int rowH = metrics.lineSpacing();
    // A group band is one line plus 1.6 mm tall. reserve is one band plus four rows: the least
    // free space needed to start a group on a page already in use, and to place the notes.
    const int groupH = int(metrics.lineSpacing() + 1.6 * b);
    const int reserve = groupH + 4 * rowH;
    QFont groupFont(var_ReportFont.family(), var_ReportFont.pointSize());
    groupFont.setWeight(QFont::Bold);
    groupFont.setItalic(true);
    const QFont rowFont = var_ReportFont;
    const QDateTime printTime = QDateTime::currentDateTime();

    KR_PdfDraft draft(pPrinter);
    QPainter painter;
    // If the painter cannot start, nothing is drawn and the draft is not finished.
    if (!painter.begin(pPrinter))
        return;
    const QList<QPair<QString, const KR_ProxyModel_StripReport*>> sections = {
        {QStringLiteral("STANDARD UPSTANDS"), &var_Model_StripReport.var_Proxy_STD},
        {QStringLiteral("MINI / MAXI UPSTANDS"), &var_Model_StripReport.var_Proxy_NON}};
    for (int section = 0; section < sections.size(); ++section) {
        const QString& title = sections.at(section).first;
        const KR_ProxyModel_StripReport* proxy = sections.at(section).second;
        const bool standard = section == 0;
        // Each section starts on a new page, and its page numbers restart at 1.
        if (section > 0)
            pPrinter->newPage();
        int page = 1;
        Columns columns;
        QRect content = func_PaintPageHeader(painter, pPrinter, b, page, printTime, title, &columns);
        int pageTop = content.top();
        // newPage updates content and pageTop through the reference capture, so the loops below
        // continue on the new page.
        auto newPage = [&]() {
            pPrinter->newPage();
            ++page;
            content = func_PaintPageHeader(painter, pPrinter, b, page, printTime, title, &columns);
            pageTop = content.top();
        };

        for (int groupRow = 0; groupRow < proxy->rowCount(); ++groupRow) {
            const QModelIndex group = proxy->index(groupRow, 0);
            // Only fully checked children are printed, and a group with none of them is skipped.
            const QList<int> rows = tickedRows(proxy, group, true);
            if (rows.isEmpty())
                continue;
            // The space needed is the band, every row and one spare row below.
            int need = groupH + rowH * int(rows.size()) + rowH;
            bool continued = false;
            int next = 0;
            while (next < rows.size()) {
                const int avail = content.bottom() - content.top() + 1;
                const int remaining = int(rows.size()) - next;
                int take = remaining;
                int height = need;
                // Worked example with rowH 100, groupH 138 (100 + 1.6 × 24) and reserve 538, for
                // 10 rows: need is 1238. On a fresh page with 600 free, take is (600 − 138) / 100
                // = 4, height is 538 and need drops to 838. The next pass either fits the
                // remaining 6 rows or moves to a new page.
                if (need > avail) {
                    const bool fresh = content.top() == pageTop;
                    // On a page already in use with less than reserve left, the group moves whole
                    // to the next page. Otherwise it is split, starting on the current page.
                    if (avail < reserve && !fresh) {
                        newPage();
                        continue;
                    }
                    // A block that does not fit even a fresh page is placed on it
                    // anyway, at least one row at a time, so printing always ends.
                    take = std::max(1, (avail - groupH) / rowH);
                    if (take >= remaining) {
                        // The rows fit without the spare row below them.
                        take = remaining;
                        height = groupH + remaining * rowH;
                    } else {
                        height = groupH + take * rowH;
                        need -= take * rowH;
                    }
                }
                const QRect block(content.left(), content.top(), content.width(), height);
                // Each block is followed by a 1.6 mm gap; the content top can pass the bottom,
                // which the next pass treats as no space left.
                content.setTop(block.bottom() + int(1.6 * b));
                const QRect rowsArea = func_PaintGroupBand(painter, b, columns, block, groupH, proxy, group, groupFont,
                                                           standard, continued);
                func_PaintOrderRows(painter, b, columns, rowsArea, rowH, proxy, group, rows.mid(next, take), rowFont);
                next += take;
                // Later blocks of the same group repeat the colour band but without tick boxes or
                // totals.
                continued = true;
            }
        }
        // The notes box needs at least reserve height, otherwise it moves to a new page.
        if (content.height() < reserve)
            newPage();
        // The notes take the rest of the page, and the strip total is written inside them below
        // their band.
        const QRect totalArea = func_PaintNotes(painter, b, content, groupH, groupFont);
        func_PaintStripsTotal(painter, b, totalArea, rowFont, proxy);
    }
    painter.end();
    QString error;
    // The draft is finished only after the painter has ended; a failure is only reported.
    if (!draft.func_Finish(error))
        KR_MessageBox::func_Warning(this, QStringLiteral("Print Summary"), error);
}

QRect Dialog_Strips::func_PaintPageHeader(QPainter& pPainter, QPrinter* pPrinter, int pB, int pPage,
                                          const QDateTime& pTime, const QString& pTitle, Columns* pColumns) const
{
    // All sizes are in device pixels, and R and B are the last pixel column and row. m is a 0.7 mm
    // gap kept between neighbouring boxes.
    const QRect page = pPrinter->pageLayout().paintRectPixels(pPrinter->resolution());
    const int R = page.width() - 1;
    const int B = page.height() - 1;
    const int b = pB;
    const int m = QString::number(0.7 * b, 'f', 0).toInt();
    const QImage logo(QStringLiteral(":/Icons/tovik_logo.jpg"));
    // The aspect ratio uses integer division: an 800 × 300 logo gives 2, so the logo box is about
    // 20 mm wide. A logo that cannot be loaded gives 0.
    const int ratio = logo.height() > 0 ? logo.width() / logo.height() : 0;
    const int L = 10 * b * ratio;

    // The logo and title take the top 10 mm, the section title the band from 10 to 17 mm, the
    // column heads the band from 17 to 23 mm, and the footer the last 5 mm. The content lies
    // between the column heads and the footer.
    const QRect logoBox = box(0, 0, L - 1 - m, 10 * b - 1);
    const QRect titleBox = box(L - 1 + m, 0, R, 10 * b - 1 - m);
    const QRect sectionBox = box(0, 10 * b - 1 + m, R, 17 * b - 2 - m);
    const int top = 17 * b - 2 + m;
    const int bottom = 23 * b - 3 - m;
    *pColumns = {box(0, top, R - 135 * b - 3 - m, bottom), box(R - 135 * b - 3 + m, top, R - 117 * b - 3 - m, bottom),
                 box(R - 117 * b - 3 + m, top, R - 78 * b - 1 - m, bottom), box(R - 78 * b - 1 + m, top, R - 39 * b - m, bottom),
                 box(R - 39 * b + m, top, R, bottom)};
    const QRect content = box(0, 23 * b - 3 + m, R, B - 5 * b - m);
    const QRect footer = box(0, B - 5 * b + m, R, B);
    const QBrush green(kGreen, Qt::SolidPattern);

    // The painter state is saved and restored so pens, brushes and fonts do not leak into the next
    // painting step.
    pPainter.save();
    pPainter.setBrush(Qt::NoBrush);
    pPainter.setPen(pen(green, int(0.3 * b)));
    pPainter.drawRect(logoBox);
    if (!logo.isNull())
        pPainter.drawImage(logoBox, logo);
    pPainter.setBrush(green);
    pPainter.setPen(pen(green, int(0.5 * b)));
    pPainter.drawRect(titleBox);
    pPainter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    pPainter.setPen(pen(green, int(0.2 * b)));
    pPainter.drawRoundedRect(sectionBox, 0.6 * b, 0.6 * b);
    pPainter.setPen(pen(green, int(0.1 * b)));
    for (const QRect& column : *pColumns)
        pPainter.drawRoundedRect(column, 0.6 * b, 0.6 * b);
    pPainter.setPen(pen(green, int(0.25 * b)));
    pPainter.drawLine(QPoint(0, footer.top()), QPoint(R, footer.top()));

    const QString family = var_ReportFont.family();
    QFont font(family);
    font.setBold(true);
    // The text is 75 % of the box height, and the minimum of 1 avoids a zero or negative pixel
    // size on tiny boxes.
    font.setPixelSize(std::max(1, int(0.75 * titleBox.height())));
    pPainter.setFont(font);
    pPainter.setPen(pen(QBrush(Qt::white, Qt::SolidPattern), 0));
    pPainter.drawText(titleBox, Qt::AlignCenter,
                      QStringLiteral("Manifest: %1").arg(var_ManifestDate->date().toString(QStringLiteral("dd-MM-yyyy"))));
    font.setPixelSize(std::max(1, int(0.75 * pColumns->at(0).height())));
    pPainter.setFont(font);
    pPainter.setPen(pen(green, 0));
    pPainter.drawText(sectionBox, Qt::AlignCenter, pTitle);
    font.setBold(false);
    pPainter.setFont(font);
    // Column 0 carries two headings: the colour on the left and the order on the right, matching
    // how bands and rows fill it.
    pPainter.drawText(pColumns->at(0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(" COLOUR"));
    pPainter.drawText(pColumns->at(0), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("ORDER "));
    const QStringList titles = {QStringLiteral("HEIGHT"), QStringLiteral("NESTED"), QStringLiteral("CANCELLED"),
                                QStringLiteral("ON HOLD")};
    for (int column = 1; column < 5; ++column)
        pPainter.drawText(pColumns->at(column), Qt::AlignCenter, titles.at(column - 1));
    QFont footerFont(family);
    footerFont.setPixelSize(std::max(1, int(0.9 * footer.height())));
    footerFont.setItalic(true);
    pPainter.setFont(footerFont);
    // The print time is captured once per paint, so every page shows the same time.
    pPainter.drawText(footer, Qt::AlignLeft | Qt::AlignTop, pTime.toString(QStringLiteral("[HH:mm:ss] dd-MM-yyyy")));
    footerFont.setItalic(false);
    pPainter.setFont(footerFont);
    pPainter.drawText(footer, Qt::AlignRight | Qt::AlignTop, QStringLiteral("Page: %1").arg(pPage));
    pPainter.restore();
    return content;
}

QRect Dialog_Strips::func_PaintGroupBand(QPainter& pPainter, int pB, const Columns& pColumns, const QRect& pBlock,
                                         int pGroupH, const QSortFilterProxyModel* pProxy, const QModelIndex& pGroup,
                                         const QFont& pGroupFont, bool pStandard, bool pContinued) const
{
    const int b = pB;
    // sibling(row, 0) makes the reads work even if the index passed in is from another column.
    const QString colour = pGroup.sibling(pGroup.row(), 0).data(Qt::DisplayRole).toString();
    QStringList totals = {QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("---")};
    // Totals are counted only when the group is not Unchecked, over children that are checked or
    // partially checked. A state totalling less than 1 shows "---". A total of 1 shows "1 strip"
    // and 3 shows "3 strips".
    if (pGroup.sibling(pGroup.row(), 0).data(Qt::CheckStateRole).toInt() != Qt::Unchecked) {
        const QList<int> rows = tickedRows(pProxy, pGroup.sibling(pGroup.row(), 0), false);
        for (int column = 2; column <= 4; ++column) {
            qint64 total = 0;
            for (int row : rows)
                total += pProxy->index(row, column, pGroup.sibling(pGroup.row(), 0)).data(KR_Item_Strip::ROLE_STRIPS_QTY).toLongLong();
            if (total >= 1)
                totals[column - 2] = QStringLiteral("%1 strip%2").arg(total).arg(total == 1 ? QString() : QStringLiteral("s"));
        }
    }
    const int inset = int(0.8 * b);
    const int c = int(0.4 * b);
    const QRect band(pBlock.left(), pBlock.top(), pBlock.width(), pGroupH);
    const QRect colourCell = box(pColumns.at(0).left() + inset, band.top(), pColumns.at(0).right() - inset, band.bottom());

    pPainter.save();
    pPainter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    pPainter.setPen(pen(QBrush(Qt::black), 0));
    pPainter.drawRoundedRect(pBlock, 0.8 * b, 0.8 * b);
    pPainter.setBrush(QBrush(Qt::lightGray, Qt::SolidPattern));
    pPainter.setPen(pen(QBrush(Qt::black), int(0.3 * b)));
    pPainter.drawRoundedRect(band, 0.8 * b, 0.8 * b);
    // Tick boxes are drawn only on a group's first block.
    if (!pContinued) {
        pPainter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
        pPainter.setPen(pen(QBrush(Qt::black), 0));
        for (int column = 2; column <= 4; ++column)
            pPainter.drawRoundedRect(tickBox(pColumns.at(column), band, pGroupH, c), 0.4 * b, 0.4 * b);
    }
    pPainter.setFont(pGroupFont);
    pPainter.setPen(pen(QBrush(Qt::black), 0));
    pPainter.drawText(colourCell, Qt::AlignLeft | Qt::AlignVCenter, colour);
    // Per-state totals are printed only in the standard section.
    if (pStandard && !pContinued) {
        for (int column = 2; column <= 4; ++column) {
            // The text cell stops pGroupH before the column's right edge, leaving room for the
            // tick box.
            const QRect cell = box(pColumns.at(column).left(), band.top(), pColumns.at(column).right() - pGroupH, band.bottom());
            pPainter.drawText(cell, Qt::AlignCenter, totals.at(column - 2));
        }
    }
    pPainter.restore();
    // The rows start 0.4 mm below the band and fill the rest of the block.
    return box(pBlock.left(), band.bottom() + c, pBlock.right(), pBlock.bottom());
}

void Dialog_Strips::func_PaintOrderRows(QPainter& pPainter, int pB, const Columns& pColumns, const QRect& pRows,
                                        int pRowH, const QSortFilterProxyModel* pProxy, const QModelIndex& pGroup,
                                        const QList<int>& pChildRows, const QFont& pRowFont) const
{
    const int b = pB;
    const int inset = int(0.8 * b);
    const int c = int(0.4 * b);
    // This repeats the band height computed in slot_PrintStrips_PaintRequested, so the row tick
    // boxes have the same width as the band's. The two formulas must stay the same.
    const int groupH = int(QFontMetrics(QFont(var_ReportFont.family(), var_ReportFont.pointSize()), pPainter.device()).lineSpacing() + 1.6 * b);
    const QModelIndex group = pGroup.sibling(pGroup.row(), 0);
    pPainter.save();
    pPainter.setFont(pRowFont);
    for (int i = 0; i < pChildRows.size(); ++i) {
        // Rows are stacked pRowH apart from the top of pRows, in the order of pChildRows.
        const QRect row(pRows.left(), pRows.top() + i * pRowH, pRows.width(), pRowH);
        QStringList texts;
        for (int column = 0; column <= 4; ++column)
            texts.append(pProxy->index(pChildRows.at(i), column, group).data(Qt::DisplayRole).toString());
        pPainter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
        pPainter.setPen(pen(QBrush(Qt::black), 0));
        pPainter.drawRect(row);
        for (int column = 2; column <= 4; ++column)
            pPainter.drawRoundedRect(tickBox(pColumns.at(column), row, groupH, c), 0.4 * b, 0.4 * b);
        // The order number is right-aligned in column 0, under the "ORDER" heading.
        pPainter.drawText(box(pColumns.at(0).left() + inset, row.top(), pColumns.at(0).right() - inset, row.bottom()),
                          Qt::AlignRight | Qt::AlignVCenter, texts.at(0));
        pPainter.drawText(box(pColumns.at(1).left(), row.top(), pColumns.at(1).right(), row.bottom()), Qt::AlignCenter,
                          texts.at(1));
        for (int column = 2; column <= 4; ++column)
            pPainter.drawText(box(pColumns.at(column).left(), row.top(), pColumns.at(column).right() - pRowH, row.bottom()),
                              Qt::AlignCenter, texts.at(column));
    }
    pPainter.restore();
}

QRect Dialog_Strips::func_PaintNotes(QPainter& pPainter, int pB, const QRect& pContent, int pGroupH,
                                     const QFont& pGroupFont) const
{
    const int b = pB;
    const QBrush green(kGreen, Qt::SolidPattern);
    const QRect band(pContent.left(), pContent.top(), pContent.width(), pGroupH);
    pPainter.save();
    pPainter.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    pPainter.setPen(pen(green, 0));
    // The whole remaining content area is outlined, and a green band labelled "NOTES:" sits at its
    // top.
    pPainter.drawRoundedRect(pContent, 0.8 * b, 0.8 * b);
    pPainter.setPen(pen(green, int(0.3 * b)));
    pPainter.drawRoundedRect(band, 0.8 * b, 0.8 * b);
    QFont font = pGroupFont;
    font.setItalic(false);
    font.setBold(true);
    pPainter.setFont(font);
    pPainter.setPen(pen(green, 0));
    const int inset = int(0.8 * b);
    pPainter.drawText(box(band.left() + inset, band.top(), band.right() - inset, band.bottom()),
                      Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("NOTES:"));
    pPainter.restore();
    // The area below the band, 0.4 mm lower, is returned for the strip total.
    return box(pContent.left(), band.bottom() + int(0.4 * b), pContent.right(), pContent.bottom());
}

void Dialog_Strips::func_PaintStripsTotal(QPainter& pPainter, int pB, const QRect& pArea, const QFont& pRowFont,
                                          const QSortFilterProxyModel* pProxy) const
{
    // Like the band totals, this counts groups that are not Unchecked and their checked or
    // partially checked children. It sums all three state columns into one number.
    qint64 total = 0;
    for (int groupRow = 0; groupRow < pProxy->rowCount(); ++groupRow) {
        const QModelIndex group = pProxy->index(groupRow, 0);
        if (group.data(Qt::CheckStateRole).toInt() == Qt::Unchecked)
            continue;
        for (int row : tickedRows(pProxy, group, false)) {
            for (int column = 2; column <= 4; ++column)
                total += pProxy->index(row, column, group).data(KR_Item_Strip::ROLE_STRIPS_QTY).toLongLong();
        }
    }
    QFont font = pRowFont;
    font.setItalic(true);
    pPainter.save();
    pPainter.setFont(font);
    pPainter.setPen(pen(QBrush(kGreen, Qt::SolidPattern), 0));
    // The text is inset 2 mm from every side of the area.
    const int inset = 2 * pB;
    pPainter.drawText(pArea.adjusted(inset, inset, -inset, -inset), Qt::AlignLeft | Qt::AlignTop,
                      QStringLiteral("Total amount of strips: %1").arg(total));
    pPainter.restore();
}

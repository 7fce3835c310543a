#ifndef DIALOG_STRIPS_H
#define DIALOG_STRIPS_H

#include "TovikQuenlow_global.h"

#include "KR_Model_StripReport.h"
#include "Ui_Dialog_Strips.h"

#include <QDateTime>
#include <QDialog>
#include <QFont>
#include <QList>
#include <QRect>

#include <functional>

class Dialog_ZplPrintPreview;
namespace Manifests
{
class KR_DialogWarning;
}
class QPainter;
class QPrinter;
class QSqlDatabase;
class QSqlQuery;

// The upstand strips of one manifest date: per colour and order, the strips
// of the nested, cancelled and held parts, for standard and for mini / maxi
// upstands. Prints a summary of the ticked orders and their labels.
class TQUENLOW_EXPORT Dialog_Strips : public QDialog, public Ui::Dialog_Strips
{
    Q_OBJECT

public:
    inline static const QString var_ConnectionName = QStringLiteral("MySQL_TovikQuenlow_StripsSummary");

    // Runs the dialog's modal dialogs (print dialog, previews) and returns
    // their result; an empty runner restores exec(). Programs without a user
    // and the tests answer them this way.
    using DialogRunner = std::function<int(QDialog* pDialog)>;
    static void func_SetDialogRunner(DialogRunner pRunner);

    Dialog_Strips(QDate pDate, QWidget* parent = nullptr);
    ~Dialog_Strips() override;

    KR_Model_StripReport var_Model_StripReport;
    QFont var_ReportFont;

    // The summary's page set-up: A4 portrait, 10 mm margins.
    static void func_SetUpSummaryPrinter(QPrinter* pPrinter);
    // The label kind of a "ZPL/UseForUsptands" setting text.
    static int func_LabelKind(const QString& pSetting);

    // Adds the labels of the ticked orders of one view to the preview; false
    // (the failure said) when an order's parts could not be read.
    bool func_AddStripLabels(QSqlDatabase& pDatabase, QSqlQuery& pQuery, Dialog_ZplPrintPreview* pPreview,
                             const QSortFilterProxyModel* pProxy);

    // The five column boxes of a page: COLOUR / ORDER, HEIGHT, NESTED, CANCELLED, ON HOLD.
    using Columns = QList<QRect>;
    QRect func_PaintPageHeader(QPainter& pPainter, QPrinter* pPrinter, int pB, int pPage, const QDateTime& pTime,
                               const QString& pTitle, Columns* pColumns) const;
    QRect func_PaintGroupBand(QPainter& pPainter, int pB, const Columns& pColumns, const QRect& pBlock, int pGroupH,
                              const QSortFilterProxyModel* pProxy, const QModelIndex& pGroup, const QFont& pGroupFont,
                              bool pStandard, bool pContinued) const;
    void func_PaintOrderRows(QPainter& pPainter, int pB, const Columns& pColumns, const QRect& pRows, int pRowH,
                             const QSortFilterProxyModel* pProxy, const QModelIndex& pGroup, const QList<int>& pChildRows,
                             const QFont& pRowFont) const;
    QRect func_PaintNotes(QPainter& pPainter, int pB, const QRect& pContent, int pGroupH, const QFont& pGroupFont) const;
    void func_PaintStripsTotal(QPainter& pPainter, int pB, const QRect& pArea, const QFont& pRowFont,
                               const QSortFilterProxyModel* pProxy) const;

public slots:
    void on_var_Button_PrintSummary_clicked();
    void on_var_Button_PrintLabels_STD_clicked();
    void on_var_Button_PrintLabel_MiniMaxi_clicked();
    void on_var_Button_SelectAll_STD_clicked();
    void on_var_Button_DeselectAll_STD_clicked();
    void on_var_Button_SelectAll_NON_clicked();
    void on_var_Button_DeselectAll_NON_clicked();
    void slot_DataBase();
    void slot_PrintStrips_PaintRequested(QPrinter* pPrinter);

private:
    static int func_RunDialog(QDialog* pDialog);
    void func_PrintLabels(const QSortFilterProxyModel* pProxy);
    static void func_TickAll(KR_ProxyModel_StripReport* pProxy, Qt::CheckState pState);

    // The load's failures, said above the dialog once it is on screen.
    Manifests::KR_DialogWarning* var_LoadWarning = nullptr;
};

#endif // DIALOG_STRIPS_H

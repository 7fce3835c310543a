#ifndef DIALOG_SLABINFO_H
#define DIALOG_SLABINFO_H

#include "TovikQuenlow_global.h"

#include "ui_Dialog_SlabInfo.h"

#include <QDialog>
#include <QModelIndexList>
#include <QPointer>
#include <QStringList>

class KR_PrgInfoRework_ItemDelegate;
class QProcess;
class QStandardItemModel;

// Nested slabs looked up by their cutting-program name: the slab's size and
// extra upstand strips, the parts and strip groups the program cuts, its
// cutting layout and its labels.
class TQUENLOW_EXPORT Dialog_SlabInfo : public QDialog, public Ui::Dialog_SlabInfo
{
    Q_OBJECT

public:
    Dialog_SlabInfo(QWidget* pParent, QStringList pPrograms);
    ~Dialog_SlabInfo() override;

    double var_SlabLenght = 0.0;
    double var_SlabWidth = 0.0;
    double var_SlabThickness = 0.0;
    QString var_SlabSku;
    QStringList var_ExtraUpstands;
    QStandardItemModel* var_PrgInfoModel = nullptr;
    KR_PrgInfoRework_ItemDelegate* var_ReworkDelegate = nullptr;
    QPointer<QProcess> var_PdfViewer;

    // The LIKE pattern that finds every reference containing pText literally
    // ("!" is the escape character of the search).
    static QString func_ContainsPattern(const QString& pText);

public slots:
    void slot_List_CurrentRowChanged(int pCRow);
    void slot_AddProgramName(QString pPrgName);

private slots:
    void on_var_Button_Add_clicked();
    void on_var_Button_Remove_clicked();
    void on_var_Button_PDF_clicked();
    void on_var_Button_PrintLabels_All_clicked();
    void on_var_Button_PrintLabels_Selected_clicked();
    void on_var_Button_PrintLabels_Upstands_clicked();

private:
    void func_PrintLabels(QModelIndexList pIndexes, bool pStockUpstands);
    bool func_Open();
    void func_Close();
    void func_Warning(const QString& pText);
};

#endif // DIALOG_SLABINFO_H

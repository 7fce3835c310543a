#ifndef DIALOG_HOLIDAYS_H
#define DIALOG_HOLIDAYS_H

#include "TovikQuenlow_global.h"

#include "ui_Dialog_Holidays.h"

#include <QDate>
#include <QDialog>
#include <QModelIndex>

class KR_DialogModel_Holidays;
class KR_ItemDelegate_Rect;

// The staff holiday planner: every person's days of one holiday year
// (1 October to 30 September), month by month; single days are set to
// workday, planned or approved through the holiday procedures.
class TQUENLOW_EXPORT Dialog_Holidays : public QDialog, public Ui::Dialog_Holidays
{
    Q_OBJECT

public:
    explicit Dialog_Holidays(QWidget* parent);
    ~Dialog_Holidays() override;

    void func_LoadStaff();
    void func_LoadBankHolidays(QDate pStart, QDate pEnd);
    void func_LoadStaffHolidays(QDate pStart, QDate pEnd);
    void func_ShowStaffSummary(QModelIndex pIndex);
    // pStatus: 1 workday, 2 planned, 3 approved.
    void func_SetHolidayStatus(int pStatus);

    // The text of a refused approval.
    static const char var_RefusedText[];

    const QString var_Connection;
    KR_DialogModel_Holidays* var_Model = nullptr;
    int var_FirstMonth = 10;
    QDate var_PeriodStart;
    QDate var_PeriodEnd;
    KR_ItemDelegate_Rect* var_Delegate_Days = nullptr;
    KR_ItemDelegate_Rect* var_Delegate_Left = nullptr;

public slots:
    void slot_RowChanged_Staff(QModelIndex pCurrent, QModelIndex pPrevious);

private slots:
    void on_var_Period_Start_valueChanged(int pValue);
    void on_var_Period_Month_currentTextChanged(QString pValue);
    void on_var_TView_Model_customContextMenuRequested(QPoint pPos);
    void on_var_Button_First_clicked();
    void on_var_Button_Back_clicked();
    void on_var_Button_Forward_clicked();
    void on_var_Button_Last_clicked();

private:
    // Opens the dialog's connection; false, after a warning, when it does not open.
    bool func_OpenConnection();
    void func_ShowMonth(int pMonth);
};

#endif // DIALOG_HOLIDAYS_H

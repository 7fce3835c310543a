#ifndef DIALOG_REWORK_H
#define DIALOG_REWORK_H

#include "TovikQuenlow_global.h"

#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

// The form of the rework entry: manifest date, order and part over an OK button.
class TQUENLOW_EXPORT Ui_Dialog_Rework
{
public:
    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* label_3 = nullptr;
    QDateEdit* var_Manifest = nullptr;
    QLineEdit* var_Order = nullptr;
    QLineEdit* var_Part = nullptr;
    QPushButton* var_Button_OK = nullptr;

    void setupUi(QDialog* pDialog);
    void retranslateUi(QDialog* pDialog);
};

namespace Ui
{
class Dialog_Rework : public Ui_Dialog_Rework
{
};
} // namespace Ui

// Asks for the manifest date, order and part of a new rework; OK hands them
// back through the three pointers (the order and part trimmed).
class TQUENLOW_EXPORT Dialog_Rework : public QDialog, public Ui::Dialog_Rework
{
    Q_OBJECT

public:
    Dialog_Rework(QWidget* parent, QDate* pDate, QString* pOrder, QString* pPart);
    ~Dialog_Rework() override;

public slots:
    void on_var_Button_OK_clicked();

private:
    QDate* var_Date;
    QString* var_OrderOut;
    QString* var_PartOut;
};

#endif // DIALOG_REWORK_H

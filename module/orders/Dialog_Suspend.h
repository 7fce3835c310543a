#ifndef DIALOG_SUSPEND_H
#define DIALOG_SUSPEND_H

#include "TovikQuenlow_global.h"

#include <QDialog>
#include <QString>

namespace Ui
{
class Dialog_Suspend;
}

// Asks for an order's suspend status and details. Set writes them into the
// caller's two texts and accepts; any other close leaves them as they were.
class TQUENLOW_EXPORT Dialog_Suspend : public QDialog
{
    Q_OBJECT

public:
    Dialog_Suspend(QWidget* pParent, QString pUser, QString* pStatus, QString* pDetails);
    ~Dialog_Suspend() override;

    QString* var_Status;
    QString* var_Details;

public slots:
    void on_var_Button_Set_clicked();

private:
    Ui::Dialog_Suspend* ui;
};

#endif // DIALOG_SUSPEND_H

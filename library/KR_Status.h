#ifndef KR_STATUS_H
#define KR_STATUS_H

#include "KR_Library_global.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

namespace Ui
{
class KR_Status;
}

// Status-bar widget: whether the computer is kept awake, and the barcode
// scanner's state. The scanner's text asks for the room of its whole self
// and shows what fits the room the bar gives it (a reason names the port);
// at its least width it still reads "Stopped", "Running" or "No scanner",
// and no reason ever widens the window.
class KR_LIBRARY_EXPORT KR_Status : public QWidget
{
    Q_OBJECT

public:
    explicit KR_Status(QWidget* parent = nullptr);
    ~KR_Status() override;

public slots:
    void slot_SetStatus_DontSleep(bool pStatus);
    void slot_SPortStatusChanged(int pStatus, QString pError);

private:
    Ui::KR_Status* var_Ui = nullptr;
    QPixmap var_Pixmap_On;
    QPixmap var_Pixmap_Off;
    bool var_DontSleep = false;
};

#endif // KR_STATUS_H

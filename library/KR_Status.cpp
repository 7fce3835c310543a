#include "KR_Status.h"

#include "KR_StatusLine.h"
#include "KR_Thread_Scanner.h"
#include "ui_KR_Status.h"

KR_Status::KR_Status(QWidget* parent)
    : QWidget(parent), var_Ui(new Ui::KR_Status), var_Pixmap_On(QStringLiteral(":/Icons/Run/On_22x22.png")),
      var_Pixmap_Off(QStringLiteral(":/Icons/Run/Off_22x22.png"))
{
    var_Ui->setupUi(this);
    // A reason for the scanner says how it went last. At its least width
    // the text still says each state of the scanner's own, and each
    // reason's outcome in whole words ("… not found", "… gone", "… no
    // permission", "… cannot be opened"); a reason, which names the port,
    // shows what fits of the rest.
    const QString cut(QChar(0x2026));
    var_Ui->var_Text_BarCodeScanner->func_SetOutcomeLast(true);
    var_Ui->var_Text_BarCodeScanner->func_SetShortStates({tr("Stopped"), tr("Running"), tr("No scanner"),
                                                          cut + tr(" not found"), cut + tr(" gone"),
                                                          cut + tr(" no permission"), cut + tr(" cannot be opened")});
}

KR_Status::~KR_Status()
{
    delete var_Ui;
}

void KR_Status::slot_SetStatus_DontSleep(bool pStatus)
{
    var_DontSleep = pStatus;
    var_Ui->var_Icon_DontSleep->setPixmap(pStatus ? var_Pixmap_On : var_Pixmap_Off);
}

void KR_Status::slot_SPortStatusChanged(int pStatus, QString pError)
{
    // The text shows what fits of itself. Where the frame has a tooltip of
    // its own the text has none, so that the frame's shows over it too; a
    // reason, which may be cut, carries its whole self as its tooltip.
    KR_StatusLine* text = var_Ui->var_Text_BarCodeScanner;
    if (pStatus == KR_Thread_Scanner::SERIALPORT_OPEN) {
        text->setText(tr("Running"));
        text->setToolTip(QString());
        var_Ui->var_Frame_BarCodeScanner->setToolTip(
            QStringLiteral("%1: %2").arg(tr("Port"), KR_Thread_Scanner::var_PortName) + QLatin1Char('\n')
            + QStringLiteral("%1: %2").arg(tr("Baud")).arg(KR_Thread_Scanner::var_BaudRate));
    } else if (KR_Thread_Scanner::var_PortName.isEmpty()) {
        // No port is configured: the port's error text ("Unknown error")
        // would only alarm.
        text->setText(tr("No scanner"));
        text->setToolTip(QString());
        var_Ui->var_Frame_BarCodeScanner->setToolTip(tr("No barcode scanner is configured (BARCODE_SCANNER/PORT)."));
    } else {
        text->func_SetText(pError);
        var_Ui->var_Frame_BarCodeScanner->setToolTip(QString());
    }
}

/*
 * Shows the server connection's state in a status bar as an icon and a text, and the server's and
 * the MySQL server's address and port in the tooltip. The slots set three flags and a wait count,
 * and func_ShowState derives the icon and the text from them. func_FitStates keeps the text's
 * least width at its widest state, recomputed on each font change of the text.
 */
#include "KR_TcpSocketStatus.h"

#include "KR_AnswerWait.h"
#include "ui_KR_TcpSocketStatus.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHostAddress>
#include <QHostInfo>
#include <QLayout>

namespace
{
// Empty when the lookup found no address, so the tooltip then shows no address.
QString firstAddress(const QHostInfo& pInfo)
{
    const QList<QHostAddress> addresses = pInfo.addresses();
    return addresses.isEmpty() ? QString() : addresses.first().toString();
}
} // namespace

KR_TcpSocketStatus::KR_TcpSocketStatus(QWidget* parent)
    : QWidget(parent), var_Ui(new Ui::KR_TcpSocketStatus),
      var_Pixmap_Disconnected(QStringLiteral(":/Icons/Server Set/TcpSocket_24x24/TcpSocket_Disconnected.png")),
      var_Pixmap_Connected(QStringLiteral(":/Icons/Server Set/TcpSocket_24x24/TcpSocket_Connected.png"))
{
    var_Ui->setupUi(this);
    // Taken before func_FitStates so that it can never shrink the widget below the form's own
    // least width.
    var_FormWidth = minimumWidth();
    var_Ui->var_Image->setPixmap(var_Pixmap_Disconnected);
    var_Ui->var_Message->setText(tr("Disconnected"));
    func_UpdateToolTip();
    func_FitStates();
    // A style sheet or the program sets the text's font later.
    var_Ui->var_Message->installEventFilter(this);
}

KR_TcpSocketStatus::~KR_TcpSocketStatus()
{
    delete var_Ui;
}

void KR_TcpSocketStatus::func_Set_ServerData(QString pHost, QString pPort)
{
    // With this as the context, the answer is dropped if the widget is gone first; address and
    // port change together only when the answer arrives.
    QHostInfo::lookupHost(pHost, this, [this, pPort](const QHostInfo& pInfo) {
        var_ServerAddress = firstAddress(pInfo);
        var_ServerPort = pPort;
        func_UpdateToolTip();
    });
}

void KR_TcpSocketStatus::func_Set_MySQLData(QString pHost, QString pPort)
{
    QHostInfo::lookupHost(pHost, this, [this, pPort](const QHostInfo& pInfo) {
        var_MySQLAddress = firstAddress(pInfo);
        var_MySQLPort = pPort;
        func_UpdateToolTip();
    });
}

void KR_TcpSocketStatus::slot_SocketStateChanged(QAbstractSocket::SocketState pSocketState, int pSender)
{
    Q_UNUSED(pSender)
    var_Connected = pSocketState == QAbstractSocket::ConnectedState;
    var_NotAnswering = false;
    // The waits on screen are kept across a lost connection: each ends when
    // its screen stops showing it (its answer, its time-out), and a screen
    // that still waits when the connection is back still shows it.
    func_ShowState();
}

void KR_TcpSocketStatus::slot_ServerNotAnswering()
{
    if (!var_Connected || var_NotAnswering)
        return;
    var_NotAnswering = true;
    func_ShowState();
}

void KR_TcpSocketStatus::slot_ServerAnswered()
{
    if (!var_NotAnswering)
        return;
    var_NotAnswering = false;
    func_ShowState();
}

void KR_TcpSocketStatus::slot_ServerWaiting(bool pWaiting)
{
    // Clamped so that an extra "no longer" cannot push the count negative: true, false, false
    // gives 1, 0, 0.
    var_Waiting = qMax(0, var_Waiting + (pWaiting ? 1 : -1));
    func_ShowState();
}

void KR_TcpSocketStatus::func_ShowState()
{
    // While a wait shows, the icon stays the connected one.
    const bool answering = var_Connected && !var_NotAnswering;
    var_Ui->var_Image->setPixmap(answering ? var_Pixmap_Connected : var_Pixmap_Disconnected);
    // Order of precedence: disconnected, not answering, waiting, connected.
    var_Ui->var_Message->setText(!var_Connected      ? tr("Disconnected")
                                 : var_NotAnswering ? tr("Not answering")
                                 : var_Waiting > 0  ? KR_AnswerWait::func_WaitingText()
                                                    : tr("Connected"));
}

bool KR_TcpSocketStatus::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == var_Ui->var_Message && pEvent->type() == QEvent::FontChange)
        func_FitStates();
    return QWidget::eventFilter(pWatched, pEvent);
}

void KR_TcpSocketStatus::func_FitStates()
{
    // A status bar short of room squeezes its widgets down to their least
    // widths: at this one the state still reads whole.
    const QFontMetrics metrics = var_Ui->var_Message->fontMetrics();
    int widest = 0;
    // This list must hold every text func_ShowState can set, or a longer one would be cut.
    for (const QString& state : {tr("Disconnected"), tr("Not answering"), KR_AnswerWait::func_WaitingText(), tr("Connected")})
        widest = qMax(widest, metrics.horizontalAdvance(state));
    var_Ui->var_Message->setMinimumWidth(widest);
    // The frame must reread the label's new least width before the layout's total is taken.
    var_Ui->var_Frame->updateGeometry();
    // Example: a form least width of 120 and a layout needing 150 gives 150.
    setMinimumWidth(qMax(var_FormWidth, layout()->totalMinimumSize().width()));
}

void KR_TcpSocketStatus::func_UpdateToolTip()
{
    setToolTip(QStringLiteral("KR_Server: %1:%2").arg(var_ServerAddress, var_ServerPort) + QLatin1Char('\n')
               + QStringLiteral("    MySQL: %1:%2").arg(var_MySQLAddress, var_MySQLPort));
}

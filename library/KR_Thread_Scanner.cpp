#include "KR_Thread_Scanner.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <QSerialPort>
#include <QSerialPortInfo>

namespace
{
// A port that can no longer be read: its device has gone (unplugged,
// switched off). On Linux a hung-up port reads end of file, which Qt reports
// as a read error (with whatever system text was left), or a resource error.
bool func_IsGone(QSerialPort::SerialPortError pError)
{
    return pError == QSerialPort::ReadError || pError == QSerialPort::ResourceError;
}
} // namespace

QString KR_Thread_Scanner::var_PortName;
int KR_Thread_Scanner::var_BaudRate = 9600;
int KR_Thread_Scanner::var_DataBits = 8;
int KR_Thread_Scanner::var_StopBits = 1;
int KR_Thread_Scanner::var_Parity = 0;
int KR_Thread_Scanner::var_FlowControl = 0;

KR_Thread_Scanner::KR_Thread_Scanner() : KR_ThreadBase(nullptr, QStringLiteral("BarCodeScanner"))
{
    setObjectName(QStringLiteral("BarCodeScanner"));
}

KR_Thread_Scanner::~KR_Thread_Scanner()
{
    delete var_SerialPort;
}

QString KR_Thread_Scanner::func_getSerialPortName() const
{
    return var_SerialPort ? var_SerialPort->portName() : QString();
}

int KR_Thread_Scanner::func_getBaudRate() const
{
    return var_SerialPort ? var_SerialPort->baudRate() : 0;
}

void KR_Thread_Scanner::func_Start()
{
    var_SerialPort = new QSerialPort();
    connect(var_SerialPort, &QSerialPort::aboutToClose, this, &KR_Thread_Scanner::slot_AboutToClose);
    // Queued: the port is closed only after it has finished its own
    // notification, and by what it says then, not by an error a close left.
    connect(var_SerialPort, &QSerialPort::errorOccurred, this, &KR_Thread_Scanner::slot_PortError,
            Qt::QueuedConnection);
    emit signal_SerialPortStatusChanged(var_SerialPort->isOpen() ? SERIALPORT_OPEN : SERIALPORT_CLOSED,
                                        var_SerialPort->errorString());
}

void KR_Thread_Scanner::func_Stop()
{
    slot_Close();
}

QStringList KR_Thread_Scanner::func_AvailablePortNames() const
{
    QStringList names;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : ports)
        names.append(port.portName());
    return names;
}

bool KR_Thread_Scanner::func_IsDevicePath(const QString& pName)
{
#ifdef Q_OS_UNIX
    // A full path to a terminal device (a pseudo-terminal, or a port the
    // system does not list); links are followed.
    struct stat info;
    return QDir::isAbsolutePath(pName) && ::stat(QFile::encodeName(pName).constData(), &info) == 0
           && S_ISCHR(info.st_mode);
#else
    Q_UNUSED(pName)
    return false;
#endif
}

void KR_Thread_Scanner::slot_Open(QString pSerialPortName)
{
    slot_Close();
    if (!var_SerialPort || pSerialPortName.trimmed().isEmpty())
        return;

    if (!func_AvailablePortNames().contains(pSerialPortName, Qt::CaseSensitive) && !func_IsDevicePath(pSerialPortName)) {
        emit signal_SerialPortStatusChanged(SERIALPORT_CLOSED,
                                            func_OpenErrorText(pSerialPortName, QSerialPort::DeviceNotFoundError, QString()));
        return;
    }

    var_SerialPort->setPortName(pSerialPortName);
    var_SerialPort->setBaudRate(var_BaudRate, QSerialPort::AllDirections);
    var_SerialPort->setDataBits(static_cast<QSerialPort::DataBits>(var_DataBits));
    var_SerialPort->setStopBits(static_cast<QSerialPort::StopBits>(var_StopBits));
    var_SerialPort->setParity(static_cast<QSerialPort::Parity>(var_Parity));
    var_SerialPort->setFlowControl(static_cast<QSerialPort::FlowControl>(var_FlowControl));
    if (!var_SerialPort->open(QIODevice::ReadOnly)) {
        emit signal_SerialPortStatusChanged(
            SERIALPORT_CLOSED,
            func_OpenErrorText(pSerialPortName, int(var_SerialPort->error()), var_SerialPort->errorString()));
        return;
    }
    var_OpenName = pSerialPortName;
    var_SerialPort->clear(QSerialPort::AllDirections);
    connect(var_SerialPort, &QSerialPort::readyRead, this, &KR_Thread_Scanner::slot_ReadyReadData,
            Qt::UniqueConnection);
    emit signal_SerialPortStatusChanged(SERIALPORT_OPEN, var_SerialPort->errorString());
}

QString KR_Thread_Scanner::func_OpenErrorText(const QString& pPortName, int pError, const QString& pDetail)
{
    switch (pError) {
    case QSerialPort::PermissionError:
        // Another program holds the port (its lock), or the port is not ours to open.
        return tr("Scanner port %1: in use by another program or no permission").arg(pPortName);
    case QSerialPort::DeviceNotFoundError: return tr("Scanner port %1 not found").arg(pPortName);
    default: return tr("Scanner port %1 cannot be opened (%2)").arg(pPortName, pDetail);
    }
}

void KR_Thread_Scanner::slot_Close()
{
    if (var_SerialPort) {
        if (var_SerialPort->isOpen())
            var_SerialPort->close();
        disconnect(var_SerialPort, &QSerialPort::readyRead, this, &KR_Thread_Scanner::slot_ReadyReadData);
    }
    var_DataBuffer.clear();
}

void KR_Thread_Scanner::slot_Locked(bool pLocked)
{
    var_Locked = pLocked;
}

void KR_Thread_Scanner::slot_ReadyReadData()
{
    if (!var_SerialPort)
        return;
    const QByteArray data = var_SerialPort->readAll();
    if (data.isEmpty())
        return;
    var_DataBuffer.append(data);
    if (!var_DataBuffer.contains('\r'))
        return;

    QList<QByteArray> pieces = var_DataBuffer.split('\r');
    var_DataBuffer = pieces.takeLast();
    for (const QByteArray& code : pieces) {
        if (!var_Locked)
            emit signal_Data(code);
    }
}

void KR_Thread_Scanner::slot_AboutToClose()
{
    // Taken before the buffers are cleared, which fails on the closed port.
    // A device that has gone is said as the open errors are said, by the
    // port's name and one short last word that a narrow bar still shows
    // whole; Qt's text for it is whatever the system said last.
    const bool gone = func_IsGone(var_SerialPort->error());
    disconnect(var_SerialPort, &QSerialPort::readyRead, this, &KR_Thread_Scanner::slot_ReadyReadData);
    var_SerialPort->clear(QSerialPort::AllDirections);
    emit signal_SerialPortStatusChanged(SERIALPORT_CLOSED, gone ? tr("Scanner port %1 gone").arg(var_OpenName)
                                                                : var_SerialPort->errorString());
}

void KR_Thread_Scanner::slot_PortError()
{
    // A port whose device has gone would notify without end: it is closed
    // (and says so). Opened again it is read again.
    if (var_SerialPort && var_SerialPort->isOpen() && func_IsGone(var_SerialPort->error()))
        slot_Close();
}

#ifndef KR_THREAD_SCANNER_H
#define KR_THREAD_SCANNER_H

#include "KR_ThreadBase.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QSerialPort;

// Reads a barcode scanner on a serial port in a thread of its own and emits
// every code ended by CR through signal_Data.
class KR_LIBRARY_EXPORT KR_Thread_Scanner : public KR_ThreadBase
{
    Q_OBJECT

public:
    enum SerialPort_Status
    {
        SERIALPORT_CLOSED = 0,
        SERIALPORT_OPEN = 1
    };
    Q_ENUM(SerialPort_Status)

    KR_Thread_Scanner();
    ~KR_Thread_Scanner() override;

    QString func_getSerialPortName() const;
    int func_getBaudRate() const;

    // Port settings, written by the GUI thread before the first open (Qt's
    // serial-port enumeration values).
    static QString var_PortName;
    static int var_BaudRate;
    static int var_DataBits;
    static int var_StopBits;
    static int var_Parity;
    static int var_FlowControl;

protected:
    void func_Start() override;
    void func_Stop() override;
    // Names of the ports the system offers; a port is opened only by one of these.
    virtual QStringList func_AvailablePortNames() const;
    // Whether the name is the full path of a terminal device (Unix), which
    // is opened although the system does not list it.
    static bool func_IsDevicePath(const QString& pName);
    // The text shown when the port does not open: what went wrong, with the
    // port's name (pError: Qt's serial-port error; pDetail: its own text).
    static QString func_OpenErrorText(const QString& pPortName, int pError, const QString& pDetail);

    QSerialPort* var_SerialPort = nullptr;
    QByteArray var_DataBuffer;
    bool var_Locked = false;
    // The name the open port was asked for, as its reasons name it.
    QString var_OpenName;

public slots:
    void slot_Open(QString pSerialPortName);
    void slot_Close();
    void slot_Locked(bool pLocked);
    void slot_ReadyReadData();
    void slot_AboutToClose();
    void slot_PortError();

signals:
    void signal_SerialPortStatusChanged(int pStatus, QString pError = QString());
};

#endif // KR_THREAD_SCANNER_H

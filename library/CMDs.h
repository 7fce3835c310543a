#ifndef CMDS_H
#define CMDS_H

#include "KR_Library_global.h"

#include <QMetaType>
#include <QObject>

// The application commands of the wire (0 to 999); a base of KR_TcpSocket.
class KR_LIBRARY_EXPORT CMDs
{
    Q_GADGET

public:
    enum AppCMD
    {
        APP_IDENTITY = 0,
        APP_IDENTITY_FAILED = 1,
        APP_IDENTITY_ACCEPTED = 2,
        APP_RELAY = 5,
        APP_PING = 6,
        APP_PLC_COMMANDS = 7,
        APP_FTP_ERROR = 8,
        APP_FTP_FILE = 9,
        APP_FTP_REQUEST = 10,
        APP_FTP_DONE = 11,
        APP_VERSION_FAILED = 12,
        APP_CRITICAL_MESSAGE = 13
    };
    Q_ENUM(AppCMD)
};

Q_DECLARE_METATYPE(CMDs::AppCMD)

#endif // CMDS_H

#ifndef KR_CLIENTRECORD_H
#define KR_CLIENTRECORD_H

#include "KR_Static.h"

#include <QDateTime>
#include <QHostAddress>
#include <QMap>
#include <QString>

// The server's record of one connection, keyed by socket descriptor. The
// server module base reads var_ServerUserName through the server's map.
struct ClientRecord
{
    QString var_ClientName = QStringLiteral("Unknown");
    QString var_ServerUserName = QStringLiteral("Unknown");
    QString var_PersonalName = QStringLiteral("Unknown");
    QHostAddress var_LocalAddress;
    QHostAddress var_PeerAddress;
    quint16 var_LocalPort = 0;
    quint16 var_PeerPort = 0;
    QDateTime var_ConnectedAt = QDateTime::currentDateTime();
    int var_UserType = KR_Static_NS::CLIENT;
    VersionTriple var_Version;
    // Set once the identification is accepted.
    bool var_Accepted = false;
};

using KR_MapClients = QMap<int, ClientRecord>;

#endif // KR_CLIENTRECORD_H

#ifndef KR_STATIC_H
#define KR_STATIC_H

#include "KR_Library_global.h"
#include "KR_SqlSettingsMap.h"
#include "KR_Static_NS.h"

#include <QFile>
#include <QList>
#include <QMap>
#include <QSet>
#include <QMutex>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <QString>
#include <QVariant>

#include <memory>

// Major, minor and patch; 0.0.0 is an unknown version.
struct KR_LIBRARY_EXPORT VersionTriple
{
    quint8 major = 0;
    quint8 minor = 0;
    quint8 patch = 0;

    bool operator==(const VersionTriple& pOther) const
    {
        return major == pOther.major && minor == pOther.minor && patch == pOther.patch;
    }
    bool operator!=(const VersionTriple& pOther) const { return !(*this == pOther); }
};

// "%1.%2.%3" in plain decimal, or "Invalid" for 0.0.0.
KR_LIBRARY_EXPORT QString func_VersionToString(const VersionTriple& pVersion);
// Trimmed text split at "."; exactly three parts give the low 8 bits of each
// (an unreadable part gives 0); any other count gives 0.0.0.
KR_LIBRARY_EXPORT VersionTriple func_VersionFromString(const QString& pText);

// Process-wide statics shared by every deliverable.
namespace KR_Static
{
extern KR_LIBRARY_EXPORT KR_Static_NS::AppType var_AppType;
extern KR_LIBRARY_EXPORT VersionTriple var_AppVersion;
extern KR_LIBRARY_EXPORT VersionTriple var_QtVersion;

extern KR_LIBRARY_EXPORT QString var_Path_App;
extern KR_LIBRARY_EXPORT QString var_Path_Modules;
extern KR_LIBRARY_EXPORT QString var_Path_AppData;
extern KR_LIBRARY_EXPORT QString var_Path_SettingsRoot;
extern KR_LIBRARY_EXPORT QString var_Path_Settings;
extern KR_LIBRARY_EXPORT QString var_Path_Logs;

// The run's log file; deleted by the library when the process exits.
extern KR_LIBRARY_EXPORT std::unique_ptr<QFile> var_LogFile;

extern KR_LIBRARY_EXPORT QMap<QString, QSettings*> var_Settings;
extern KR_LIBRARY_EXPORT KR_SqlSettingsMap var_SqlSettings;

// PLC command registrations, written from the server's connection threads;
// hold var_Mutex_PLCs while touching either map.
extern KR_LIBRARY_EXPORT QMap<int, QMap<QString, int>> var_Map_CMDs;
extern KR_LIBRARY_EXPORT QMap<QString, QSet<int>> var_Map_PLCs;
extern KR_LIBRARY_EXPORT QMutex var_Mutex_PLCs;

extern KR_LIBRARY_EXPORT QString var_UserPersonalName;
extern KR_LIBRARY_EXPORT bool var_ConnectionAccepted;

// Seconds a database connection waits to connect, and for each read and
// write, before it gives up (a hung database server must not hang a program).
extern KR_LIBRARY_EXPORT int var_SqlTimeOut;

// Sets host, port, database, user and password, and the time-outs of
// var_SqlTimeOut (clones keep them); does not open.
KR_LIBRARY_EXPORT void func_SetMySQLDatabase(QSqlDatabase& pDatabase, const QString& pHost, int pPort,
                                             const QString& pDatabaseName, const QString& pUser,
                                             const QString& pPassword);
// True when pError says the session is gone: the server has gone away
// (2006), the connection was lost (2013) or killed (1927), or another error
// of the client library (20xx). What such a statement did is not known.
KR_LIBRARY_EXPORT bool func_IsConnectionLost(const QSqlError& pError);
// Makes pDatabase ready for a unit of work. A closed connection is opened;
// an open one is asked a cheap statement first and, when its session no
// longer answers (the database restarted, ended it as idle, or it was
// killed), is closed and opened again. pSessionSql (the session settings of
// the caller) runs after every open. False with the error (when pError is
// given) when it cannot be opened; the connection is then left closed.
KR_LIBRARY_EXPORT bool func_OpenDatabase(QSqlDatabase& pDatabase, QSqlError* pError = nullptr,
                                         const QStringList& pSessionSql = QStringList());
// Closes and removes every registered database connection.
KR_LIBRARY_EXPORT void func_RemoveSqlConnections();
// Schedules every settings store for deletion; the map keeps its keys.
KR_LIBRARY_EXPORT void func_RemoveSettings();

// The message handler of every program: one line per message into var_LogFile.
KR_LIBRARY_EXPORT void func_MessageHandler(QtMsgType pType, const QMessageLogContext& pContext,
                                           const QString& pMessage);
// The line func_MessageHandler writes, without the line end; the message is
// escaped so that it stays one line (func_EscapeLogText).
KR_LIBRARY_EXPORT QString func_FormatLogLine(QtMsgType pType, const char* pCategory, const QString& pMessage,
                                             const QDateTime& pTime);
} // namespace KR_Static

#endif // KR_STATIC_H

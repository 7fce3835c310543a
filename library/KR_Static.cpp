/*
 * Holds the library's process-wide state and the helpers that act on it: version text both ways,
 * MySQL connection set-up, checking, reopening and removal, deletion of the settings stores, and
 * the log handler. func_SetMySQLDatabase takes its time-outs from var_SqlTimeOut, so that value
 * must be set before the call. func_OpenDatabase leans on func_IsConnectionLost's callers to tell
 * a dropped session from a failed statement. func_MessageHandler writes through func_FormatLogLine
 * into var_LogFile under one lock, and drops messages while no log file is set.
 */
#include "KR_Static.h"

#include "KR_Logging.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>

QString func_VersionToString(const VersionTriple& pVersion)
{
    if (pVersion.major == 0 && pVersion.minor == 0 && pVersion.patch == 0)
        return QStringLiteral("Invalid");
    return QStringLiteral("%1.%2.%3").arg(pVersion.major).arg(pVersion.minor).arg(pVersion.patch);
}

VersionTriple func_VersionFromString(const QString& pText)
{
    VersionTriple version;
    const QStringList parts = pText.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 3)
        return version;
    // Each part is read as unsigned decimal and keeps only its low byte, so "1.300.2" gives
    // 1.44.2; a part that is not a number gives 0.
    const auto lowByte = [](const QString& pPart) -> quint8 {
        bool ok = false;
        const qulonglong value = pPart.toULongLong(&ok, 10);
        return ok ? static_cast<quint8>(value & 0xFF) : 0;
    };
    version.major = lowByte(parts.at(0));
    version.minor = lowByte(parts.at(1));
    version.patch = lowByte(parts.at(2));
    return version;
}

namespace KR_Static
{
KR_Static_NS::AppType var_AppType = KR_Static_NS::CONSOLE_SERVER;
VersionTriple var_AppVersion;
VersionTriple var_QtVersion;

QString var_Path_App;
QString var_Path_Modules;
QString var_Path_AppData;
QString var_Path_SettingsRoot;
QString var_Path_Settings;
QString var_Path_Logs;

std::unique_ptr<QFile> var_LogFile;

QMap<QString, QSettings*> var_Settings;
KR_SqlSettingsMap var_SqlSettings;

QMap<int, QMap<QString, int>> var_Map_CMDs;
QMap<QString, QSet<int>> var_Map_PLCs;
QMutex var_Mutex_PLCs;

QString var_UserPersonalName;
bool var_ConnectionAccepted = false;
int var_SqlTimeOut = 5;

namespace
{
// Many threads log at once; one line is written whole under this lock.
QMutex& logMutex()
{
    // A function-local static is built on first use, so a message logged while other statics are
    // still being set up still finds the lock.
    static QMutex mutex;
    return mutex;
}

QString levelTag(QtMsgType pType)
{
    switch (pType) {
    case QtDebugMsg: return QStringLiteral("DBG ");
    case QtWarningMsg: return QStringLiteral("WRN ");
    case QtCriticalMsg: return QStringLiteral("CRT ");
    case QtFatalMsg: return QStringLiteral("FTL ");
    case QtInfoMsg: return QStringLiteral("INF ");
    }
    // Reached only for a value outside the enum; the line then has no tag.
    return QString();
}
} // namespace

void func_SetMySQLDatabase(QSqlDatabase& pDatabase, const QString& pHost, int pPort, const QString& pDatabaseName,
                           const QString& pUser, const QString& pPassword)
{
    pDatabase.setHostName(pHost);
    pDatabase.setPort(pPort);
    pDatabase.setDatabaseName(pDatabaseName);
    pDatabase.setUserName(pUser);
    pDatabase.setPassword(pPassword);
    // A zero or negative var_SqlTimeOut becomes 1 second, so every wait stays bounded.
    const int timeOut = qMax(1, var_SqlTimeOut);
    pDatabase.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;MYSQL_OPT_READ_TIMEOUT=%1;MYSQL_OPT_WRITE_TIMEOUT=%1")
                                    .arg(timeOut));
}

bool func_IsConnectionLost(const QSqlError& pError)
{
    const QString code = pError.nativeErrorCode();
    // Only four-digit codes starting with "20" count: "2013" matches, while "201" or "20134" do
    // not.
    return code == QLatin1String("1927") || (code.size() == 4 && code.startsWith(QLatin1String("20")));
}

bool func_OpenDatabase(QSqlDatabase& pDatabase, QSqlError* pError, const QStringList& pSessionSql)
{
    if (!pDatabase.isValid()) {
        if (pError)
            *pError = QSqlError(QString(), QStringLiteral("The database connection doesn't exist."),
                                QSqlError::ConnectionError);
        return false;
    }
    if (pDatabase.isOpen()) {
        // A session the database ended still reads as open on this side:
        // only a statement tells.
        QSqlQuery check(pDatabase);
        // A statement that does nothing; if it fails, the old session is closed and a fresh open
        // follows.
        if (check.exec(QStringLiteral("DO 1")))
            return true;
        pDatabase.close();
    }
    if (!pDatabase.open()) {
        if (pError)
            *pError = pDatabase.lastError();
        return false;
    }
    for (const QString& statement : pSessionSql) {
        QSqlQuery query(pDatabase);
        if (!query.exec(statement)) {
            if (pError)
                *pError = query.lastError();
            // The query drops its result before the connection closes, and the connection is left
            // closed as the header promises.
            query.clear();
            pDatabase.close();
            return false;
        }
    }
    return true;
}

void func_RemoveSqlConnections()
{
    const QStringList names = QSqlDatabase::connectionNames();
    for (const QString& name : names) {
        {
            QSqlDatabase database = QSqlDatabase::database(name, false);
            if (database.isValid() && database.isOpen())
                database.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

void func_RemoveSettings()
{
    // deleteLater frees each store only when its thread's event loop runs, and the map still holds
    // the pointers afterwards.
    for (auto it = var_Settings.cbegin(); it != var_Settings.cend(); ++it) {
        if (it.value())
            it.value()->deleteLater();
    }
}

QString func_FormatLogLine(QtMsgType pType, const char* pCategory, const QString& pMessage, const QDateTime& pTime)
{
    return pTime.toString(QStringLiteral("[hh:mm:ss.zzz] dd-MM-yyyy ")) + levelTag(pType)
           + QString::fromUtf8(pCategory ? pCategory : "") + QStringLiteral(": ") + func_EscapeLogText(pMessage);
}

void func_MessageHandler(QtMsgType pType, const QMessageLogContext& pContext, const QString& pMessage)
{
    // The line is built before the lock is taken, so the lock covers only the write.
    const QString line = func_FormatLogLine(pType, pContext.category, pMessage, QDateTime::currentDateTime());
    QMutexLocker locker(&logMutex());
    if (!var_LogFile)
        return;
    QTextStream stream(var_LogFile.get());
    stream << line << '\n';
    // Flushed per line, so the file holds each message as soon as it is logged.
    stream.flush();
}
} // namespace KR_Static

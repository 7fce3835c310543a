#ifndef KR_LOADDATAANCHOR_H
#define KR_LOADDATAANCHOR_H

// The anchor of the import benchmarks: MariaDB's own bulk load of the same
// file into tables of the shape the import writes, in one transaction.
// LOAD DATA LOCAL INFILE when the client and the server allow it, else
// LOAD DATA INFILE (the server reads the file; needs the FILE right).

#include "KR_TestDb.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace KR_LoadDataAnchor
{
struct Load
{
    QString var_File;   // absolute path
    QString var_Target; // table, as in LOAD DATA ... INTO TABLE
    QString var_Rest;   // FIELDS / LINES / column list / SET
};

// The median time in ms of pRuns runs: pPrepare's statements (new empty
// tables), then each load, all in one transaction; -1 with the reason in
// pError. pMode tells which form was used.
inline double median(const QString& pSchema, const QStringList& pPrepare, const QList<Load>& pLoads, int pRuns,
                     QString* pMode, QString* pError)
{
    const QString connection = QStringLiteral("load_data_anchor");
    QList<double> times;
    for (const bool local : {true, false}) {
        times.clear();
        {
            if (QSqlDatabase::contains(connection))
                QSqlDatabase::removeDatabase(connection);
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
            database.setHostName(KR_TestDb::host());
            database.setPort(KR_TestDb::port());
            database.setDatabaseName(pSchema);
            database.setUserName(KR_TestDb::user());
            database.setPassword(KR_TestDb::password());
            if (local)
                database.setConnectOptions(QStringLiteral("MYSQL_OPT_LOCAL_INFILE=1"));
            if (!database.open()) {
                *pError = database.lastError().text();
                return -1;
            }
            QSqlQuery query(database);
            bool ok = true;
            for (int run = 0; ok && run < pRuns; ++run) {
                for (const QString& statement : pPrepare)
                    ok = ok && query.exec(statement);
                if (!ok)
                    break;
                QElapsedTimer timer;
                timer.start();
                ok = query.exec(QStringLiteral("START TRANSACTION"));
                for (const Load& load : pLoads) {
                    QString file = load.var_File;
                    file.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
                    ok = ok
                         && query.exec(QStringLiteral("LOAD DATA %1INFILE '%2' INTO TABLE %3 %4")
                                           .arg(local ? QStringLiteral("LOCAL ") : QString(), file, load.var_Target,
                                                load.var_Rest));
                }
                ok = ok && query.exec(QStringLiteral("COMMIT"));
                if (ok)
                    times << timer.nsecsElapsed() / 1e6;
            }
            if (!ok)
                *pError = query.lastError().text();
            database.close();
        }
        QSqlDatabase::removeDatabase(connection);
        if (int(times.size()) == pRuns) {
            *pMode = local ? QStringLiteral("LOAD DATA LOCAL INFILE") : QStringLiteral("LOAD DATA INFILE");
            std::sort(times.begin(), times.end());
            return times.at(times.size() / 2);
        }
    }
    return -1;
}
} // namespace KR_LoadDataAnchor

#endif // KR_LOADDATAANCHOR_H

#include "KR_IdentifyWorker.h"

#include "KR_Logging.h"
#include "KR_SqlBound.h"
#include "KR_Static.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace
{
// A value that would break the acceptance frame (its fields are joined by
// "|" and the frame ends at ";").
bool func_BreaksFrame(const QString& pValue)
{
    return pValue.contains(QLatin1Char('#')) || pValue.contains(QLatin1Char(';')) || pValue.contains(QLatin1Char('|'));
}
} // namespace

KR_IdentifyWorker::KR_IdentifyWorker(QString pSource, QString pDatabase, QString pConnection)
    : var_Source(std::move(pSource)), var_Database(std::move(pDatabase)), var_Connection(std::move(pConnection))
{
}

quint64 KR_IdentifyWorker::func_NextTurn()
{
    static std::atomic<quint64> turn{0};
    return ++turn;
}

void KR_IdentifyWorker::slot_Open()
{
    if (!QSqlDatabase::contains(var_Connection))
        QSqlDatabase::cloneDatabase(var_Source, var_Connection);
}

void KR_IdentifyWorker::slot_Close()
{
    if (!QSqlDatabase::contains(var_Connection))
        return;
    {
        QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
        if (database.isOpen())
            database.close();
    }
    QSqlDatabase::removeDatabase(var_Connection);
}

bool KR_IdentifyWorker::func_Exec(QSqlQuery& pQuery, const QStringList& pStatements, const QStringList& pValues,
                                  QSqlError& pError, KR_DbTrouble::Kind& pTrouble)
{
    // The connection stays open between identifications (a new session
    // compiles every procedure again); one that broke is opened anew and the
    // statement tried once more, so the server recovers when the database
    // is back.
    QSqlDatabase database = QSqlDatabase::database(var_Connection, false);
    QElapsedTimer step;
    for (int attempt = 0; attempt < 2; ++attempt) {
        step.start();
        if (!database.isOpen() && !database.open()) {
            pError = database.lastError();
            pTrouble = KR_DbTrouble::func_OfOpen(pError, step.elapsed());
            return false;
        }
        step.start();
        pQuery = QSqlQuery(database);
        if (KR_SqlBound::func_ExecBatch(pQuery, pStatements, pValues))
            return true;
        pError = pQuery.lastError();
        pTrouble = KR_DbTrouble::func_OfStatement(pError, step.elapsed());
        if (pError.nativeErrorCode() == QLatin1String("1644"))
            return false; // a refusal of the procedure
        pQuery = QSqlQuery();
        database.close();
    }
    return false;
}

void KR_IdentifyWorker::slot_Identify(KR_IdentifyRequest pRequest)
{
    KR_IdentifyResult result;
    result.var_Serial = pRequest.var_Serial;
    result.var_Sender = pRequest.var_Sender;
    result.var_Queued = pRequest.var_Queued;
    if (var_FailedAt != 0 && pRequest.var_Queued < var_FailedAt) {
        // It waited while the database could not be reached: the same answer
        // at once, not another round of time-outs.
        result.var_Unreachable = true;
        result.var_Text = var_FailedText;
        result.var_Trouble = var_FailedTrouble;
    } else {
        func_Identify(pRequest, result);
    }
    emit signal_Identified(result);
}

void KR_IdentifyWorker::func_Identify(const KR_IdentifyRequest& pRequest, KR_IdentifyResult& pResult)
{
    const QString userName = pRequest.var_UserName;
    // The names as the texts show them: a peer's identity frame may hold
    // megabytes.
    constexpr qsizetype nameRoom = 200;
    const QString shownUser = func_LogValue(userName, nameRoom);
    const QString shownInstance = func_LogValue(pRequest.var_Instance, nameRoom);
    const QString notAccepted = QStringLiteral("Identification fail. (Not accepted user, no modules or not accepted IP)");
    const auto unreachable = [&](const QSqlError& pError, KR_DbTrouble::Kind pTrouble) {
        pResult.var_Unreachable = true;
        pResult.var_Text = pError.text();
        pResult.var_Trouble = pTrouble;
        var_FailedAt = func_NextTurn();
        var_FailedText = pResult.var_Text;
        var_FailedTrouble = pTrouble;
    };
    QSqlError error;
    KR_DbTrouble::Kind trouble = KR_DbTrouble::DB_ANSWERED;

    // The three statements run as one batch (the user's values bound once):
    // the user's modules, the person and the database account handed to the
    // user, and the user type. A failed statement ends the batch.
    QSqlQuery query;
    if (!func_Exec(query,
                   {QStringLiteral("CALL %1.proc_get_user_modules(?,?,?)").arg(var_Database),
                    QStringLiteral("CALL %1.proc_get_user_by_name(?)").arg(var_Database),
                    QStringLiteral("SELECT %1.func_GetUserType_By_Name(?)").arg(var_Database)},
                   {pRequest.var_Instance, userName, pRequest.var_PeerAddress, userName, userName}, error,
                   trouble)) {
        // Refusals of the modules' procedure come as raised errors.
        if (error.nativeErrorCode() != QLatin1String("1644")) {
            unreachable(error, trouble);
            return;
        }
        const QString databaseText = error.databaseText();
        if (databaseText == QLatin1String("MyError_1"))
            pResult.var_Text = QStringLiteral("The user [%1] not in accepted clients list").arg(shownUser);
        else if (databaseText == QLatin1String("MyError_2"))
            pResult.var_Text = QStringLiteral("The instance [%1] not in database").arg(shownInstance);
        else if (databaseText == QLatin1String("MyError_3"))
            pResult.var_Text =
                QStringLiteral("The user [%1] not allowed in the instance [%2]").arg(shownUser, shownInstance);
        else if (databaseText == QLatin1String("MyError_4"))
            pResult.var_Text = QStringLiteral("Empty user's in instance modules list");
        else
            pResult.var_Text = QStringLiteral("[%1] - Unknown error.").arg(databaseText);
        return;
    }
    // The next statement's rows, or its failure as the database's.
    const auto nextStatement = [&]() {
        QElapsedTimer step;
        step.start();
        if (KR_SqlBound::func_NextBatchResult(query))
            return true;
        unreachable(query.lastError(), KR_DbTrouble::func_OfStatement(query.lastError(), step.elapsed()));
        return false;
    };

    QStringList moduleItems;
    while (query.next()) {
        moduleItems << query.value(QStringLiteral("module")).toString() + QLatin1Char(',')
                           + query.value(QStringLiteral("database")).toString();
    }
    if (moduleItems.isEmpty()) {
        pResult.var_Text = notAccepted;
        return;
    }

    // The fields of the acceptance, then the account's profile and the user
    // type, which the connection socket keeps and takes off.
    QStringList connectionData(9);
    connectionData[2] = QString::number(QSqlDatabase::database(var_Connection, false).port());
    connectionData[5] = moduleItems.join(QLatin1Char('%'));
    int personRows = 0;
    if (!nextStatement())
        return;
    while (query.next()) {
        // The first row fills the answer, as placeholders filled once would.
        if (personRows++ == 0) {
            connectionData[0] = query.value(QStringLiteral("person_name")).toString();
            connectionData[1] = query.value(QStringLiteral("mysql_ip")).toString();
            connectionData[3] = query.value(QStringLiteral("mysql_user")).toString();
            connectionData[4] = query.value(QStringLiteral("pwd")).toString();
            const QVariant stored = query.value(QStringLiteral("user_name"));
            pResult.var_StoredUserName = stored.isValid() ? stored.toString() : userName;
            connectionData[7] = query.value(QStringLiteral("profile")).toString();
        }
        pResult.var_PersonalName = query.value(QStringLiteral("person_name")).toString();
    }
    if (personRows == 0) {
        pResult.var_Text = notAccepted;
        return;
    }
    for (int field : {0, 1, 3, 4}) {
        if (func_BreaksFrame(connectionData.at(field))) {
            // The value itself is never logged (it may be the password).
            static const char* const names[] = {"person name", "database address", "", "database user",
                                                "database password"};
            pResult.var_Text = QStringLiteral("Identification fail. (The %1 of the user [%2] holds '#', ';' or '|')")
                                   .arg(QLatin1String(names[field]), shownUser);
            return;
        }
    }

    // The user type.
    int userType = -1;
    if (!nextStatement())
        return;
    while (query.next())
        userType = KR_Static_NS::func_GetEnumValue_UserType(query.value(0).toString());
    connectionData[8] = QString::number(userType);
    var_FailedAt = 0;
    pResult.var_Accepted = true;
    pResult.var_UserType = userType;
    pResult.var_ConnectionData = connectionData;
}

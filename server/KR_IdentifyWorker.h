#ifndef KR_IDENTIFYWORKER_H
#define KR_IDENTIFYWORKER_H

#include "KR_DbTrouble.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>

// One identification to look up in the database.
struct KR_IdentifyRequest
{
    quint64 var_Serial = 0;
    int var_Sender = -1;
    QString var_Instance;
    QString var_UserName;
    QString var_PeerAddress;
    // Its place among the identifications and failures of every worker
    // (KR_IdentifyWorker::func_NextTurn), taken when it was queued.
    quint64 var_Queued = 0;
};

// What the database said about it.
struct KR_IdentifyResult
{
    quint64 var_Serial = 0;
    int var_Sender = -1;
    // The request's var_Queued.
    quint64 var_Queued = 0;
    bool var_Accepted = false;
    // Not accepted because the database failed or did not answer: no
    // refusal, the peer is to try again.
    bool var_Unreachable = false;
    // What the database's failure was, when var_Unreachable.
    KR_DbTrouble::Kind var_Trouble = KR_DbTrouble::DB_ANSWERED;
    // A refusal, or the database's failure: its text (a refusal's frame is
    // APP_IDENTITY_FAILED).
    QString var_Text;
    // An acceptance: the answer's fields (the user type last), the person,
    // the user's name as the database stores it and the user type.
    QStringList var_ConnectionData;
    QString var_PersonalName;
    QString var_StoredUserName;
    int var_UserType = -1;
};

Q_DECLARE_METATYPE(KR_IdentifyRequest)
Q_DECLARE_METATYPE(KR_IdentifyResult)

// Runs the identification's statements in a thread of its own, on a
// connection of its own made there ("MySQL_Settings" for the first), so that a slow or hung database
// delays only the peers being identified: the main thread keeps accepting,
// greeting and relaying. Every statement has the connection's time-outs;
// after a failure the requests that waited meanwhile get the same failure at
// once instead of each waiting out the time-outs again.
class KR_IdentifyWorker : public QObject
{
    Q_OBJECT

public:
    // pSource: the connection whose settings the worker's connection copies;
    // pConnection: the name of the worker's own connection.
    KR_IdentifyWorker(QString pSource, QString pDatabase, QString pConnection);

    // The next number of a counter shared by the server and every worker:
    // a request queued before a failure has a smaller one than the failure,
    // whatever the clock says.
    static quint64 func_NextTurn();

public slots:
    // Makes the worker's connection (in the worker's thread).
    void slot_Open();
    void slot_Identify(KR_IdentifyRequest pRequest);
    // Closes and removes the worker's connection (before the thread ends).
    void slot_Close();

signals:
    void signal_Identified(KR_IdentifyResult pResult);

private:
    // pTrouble: what a failure met at the database.
    bool func_Exec(class QSqlQuery& pQuery, const QStringList& pStatements, const QStringList& pValues,
                   class QSqlError& pError, KR_DbTrouble::Kind& pTrouble);
    void func_Identify(const KR_IdentifyRequest& pRequest, KR_IdentifyResult& pResult);

    QString var_Source;
    QString var_Database;
    QString var_Connection;
    // The turn taken at the end of the last failure to reach the database
    // (0: none since the last success) and its text.
    quint64 var_FailedAt = 0;
    QString var_FailedText;
    KR_DbTrouble::Kind var_FailedTrouble = KR_DbTrouble::DB_ANSWERED;
};

#endif // KR_IDENTIFYWORKER_H

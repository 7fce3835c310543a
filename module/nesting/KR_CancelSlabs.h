#ifndef KR_CANCELSLABS_H
#define KR_CANCELSLABS_H

#include "TovikQuenlow_global.h"

#include "TQuenlow_Manifests.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Cancelling of nested slabs on the server: the request, the database calls
// and the answers.
class TQUENLOW_EXPORT KR_CancelSlabs
{
public:
    // The parts each cancelled slab freed, by slab id.
    using PartsBySlab = QMap<QString, Nesting::KR_MAP_MANIFESTS>;

    // The slab ids of a request: pieces between "|", trimmed, without empty
    // ones and repeats, sorted.
    static QStringList func_ParseRequest(const QByteArray& pData);

    // Cancels every slab of pSlabs on the named database connection. Slabs
    // whose call fails move to pFailed; the parts a successful call freed go
    // to pParts. A slab whose cancelling the database did not finish (an
    // error other than the procedure's refusal of the slab, its parts not
    // read, no commit) is left as it stood and moves to pFailed too, with
    // what the database said in pRefusals and the log; after a failed
    // connection the slabs not tried yet go with it. False, with nothing
    // changed but pRefusals, when the connection does not open.
    static bool func_CancelSlabs_MySQL(const QString& pConnectionName, QStringList& pSlabs, QStringList& pFailed,
                                       PartsBySlab& pParts, QStringList* pRefusals = nullptr);

    // "slab!selection" per slab in ascending order, joined with "$".
    static QByteArray func_BuildCancelledParts(const PartsBySlab& pParts);

    // The answers of one request: for the client 1012 (cancelled), 1013
    // (freed parts) and 1015 (failed); for the server 1039 after a request
    // that reached the database; and 1011 with pRefusals, one a line, when
    // there are any. Returns whether the server gets its answer.
    static bool func_BuildAnswers(bool pDatabaseOpened, const QStringList& pCancelled, const QStringList& pFailed,
                                  const PartsBySlab& pParts, QMap<int, QByteArray>& pToClient,
                                  QMap<int, QByteArray>& pToServer, const QStringList& pRefusals = QStringList());
};

#endif // KR_CANCELSLABS_H

#ifndef TQUENLOW_FEEDERDIALOGS_H
#define TQUENLOW_FEEDERDIALOGS_H

#include "TovikQuenlow_global.h"

#include <QByteArray>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

class Dialog_LineToFeederToLine;

// The open move progress dialogs, keyed by the client's request id until the
// server announces its process id, and the routing of the server's answers.
namespace TQuenlow_NS
{
extern TQUENLOW_EXPORT QMap<QString, QPointer<Dialog_LineToFeederToLine>> var_LineFeederDialogs;

// Registers the dialog under pKey (its entry under an earlier key goes).
TQUENLOW_EXPORT void func_RegisterFeederDialog(Dialog_LineToFeederToLine* pDialog, const QString& pKey);
// Removes the dialog's entry (its destructor calls it).
TQUENLOW_EXPORT void func_UnregisterFeederDialog(Dialog_LineToFeederToLine* pDialog);
// One answer of 1025 or 1026: start, step or finish of a registered dialog.
TQUENLOW_EXPORT void func_MoveFilesProgress(const QByteArray& pData);
// "Temp_<random unsigned 32-bit number>".
TQUENLOW_EXPORT QString func_NewRequestId();
// The request of a move: "<request id>|<line id, trimmed>|<programs joined by ','>", UTF-8.
TQUENLOW_EXPORT QByteArray func_FeederMoveRequest(const QString& pRequestId, const QString& pLine,
                                                  const QStringList& pPrograms);
} // namespace TQuenlow_NS

#endif // TQUENLOW_FEEDERDIALOGS_H

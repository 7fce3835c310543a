/*
 * Keeps the open move progress dialogs by key and routes the server's '|'-separated answers to
 * them. A dialog is registered under the client's request id and can be registered again under a
 * new key, which replaces its old entry. The number of fields in an answer picks the call: 2
 * fields start a process, 3 finish it and 4 update a step.
 */
#include "TQuenlow_FeederDialogs.h"

#include "Dialog_LineToFeederToLine.h"

#include <QRandomGenerator>

namespace TQuenlow_NS
{
QMap<QString, QPointer<Dialog_LineToFeederToLine>> var_LineFeederDialogs;

void func_RegisterFeederDialog(Dialog_LineToFeederToLine* pDialog, const QString& pKey)
{
    if (!pDialog)
        return;
    // A dialog that changes key loses its old entry first, so it is found under one key only.
    if (!pDialog->var_Key.isEmpty())
        var_LineFeederDialogs.remove(pDialog->var_Key);
    var_LineFeederDialogs.insert(pKey, pDialog);
    pDialog->var_Key = pKey;
}

void func_UnregisterFeederDialog(Dialog_LineToFeederToLine* pDialog)
{
    if (!pDialog || pDialog->var_Key.isEmpty())
        return;
    auto entry = var_LineFeederDialogs.find(pDialog->var_Key);
    // Another dialog may have taken the key meanwhile; leave its entry alone.
    if (entry != var_LineFeederDialogs.end() && (entry.value().isNull() || entry.value().data() == pDialog))
        var_LineFeederDialogs.erase(entry);
}

void func_MoveFilesProgress(const QByteArray& pData)
{
    const QList<QByteArray> fields = pData.split('|');
    const auto text = [&fields](int pField) { return QString::fromUtf8(fields.at(pField)); };
    const auto number = [&fields](int pField) {
        bool ok = false;
        // A field that is not a decimal number reads as 0.
        const int value = fields.at(pField).toInt(&ok, 10);
        return ok ? value : 0;
    };
    // Answers with fewer than 2 or more than 4 fields are ignored, as is a key with no live
    // dialog. For example, "P|K" starts dialog K with P, "K|7|done" finishes K with 7 and "done",
    // and "K|a|3|t" updates K's step 3 with "t" and "a".
    if (fields.size() < 2 || fields.size() > 4)
        return;
    const QString key = text(fields.size() == 2 ? 1 : 0);
    Dialog_LineToFeederToLine* dialog = var_LineFeederDialogs.value(key).data();
    if (!dialog)
        return;
    switch (fields.size()) {
    case 2: dialog->func_ProcessStarted(text(0)); break;
    case 3: dialog->func_ProcessFinished(number(1), text(2)); break;
    case 4: dialog->func_UpdateStep(number(2), text(3), text(1)); break;
    default: break;
    }
}

QString func_NewRequestId()
{
    return QStringLiteral("Temp_%1").arg(QRandomGenerator::global()->generate());
}

QByteArray func_FeederMoveRequest(const QString& pRequestId, const QString& pLine, const QStringList& pPrograms)
{
    return QStringLiteral("%1|%2|%3").arg(pRequestId, pLine.trimmed(), pPrograms.join(QLatin1Char(','))).toUtf8();
}
} // namespace TQuenlow_NS

/*
 * Tracks the terminal's outstanding requests and matches incoming answers to them by channel and
 * name. A new request gives up all earlier ones. Taking an answer removes the matched request and
 * every earlier request of its channel. func_FileArrived records the kind of a taken file for one
 * later func_TakeFile call.
 */
#include "KR_TerminalRequests.h"

#include "KR_FileRequests.h"
#include "KR_FrameText.h"
#include "KR_Logging.h"

bool KR_TerminalRequests::func_Ask(Channel pChannel, int pKind, const QString& pName, bool pPrefix)
{
    // Nothing is queued while var_Accepted is false.
    if (!var_Accepted)
        return false;
    // Gives up every earlier request, whatever its channel, before the new one is queued.
    func_GiveUp();
    Request request;
    request.var_Channel = pChannel;
    request.var_Kind = pKind;
    request.var_Name = pName;
    request.var_Prefix = pPrefix;
    var_Requests.append(request);
    return true;
}

void KR_TerminalRequests::func_GiveUp()
{
    for (Request& request : var_Requests)
        request.var_GivenUp = true;
}

KR_TerminalRequests::Request KR_TerminalRequests::func_Waiting() const
{
    // Each request gives up those before it: only the last may be waited for.
    if (var_Requests.isEmpty() || var_Requests.constLast().var_GivenUp)
        return Request();
    return var_Requests.constLast();
}

void KR_TerminalRequests::func_Clear()
{
    var_Requests.clear();
    var_FileAnswer = -1;
}

KR_TerminalRequests::Answer KR_TerminalRequests::func_TakeAnswer(Channel pChannel, const QString& pName)
{
    // The outcome becomes NOT_ASKED as soon as the channel has any request, even when none
    // matches. A channel with no requests keeps Answer's default.
    Answer answer;
    int found = -1;
    for (int i = 0; i < var_Requests.size(); ++i) {
        const Request& request = var_Requests.at(i);
        if (request.var_Channel != pChannel)
            continue;
        answer.var_Outcome = NOT_ASKED;
        // An empty name takes the channel's oldest request.
        if (pName.isEmpty() || func_Matches(request, pName)) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return answer;
    answer.var_Request = var_Requests.at(found);
    answer.var_Outcome = answer.var_Request.var_GivenUp ? GIVEN_UP : TAKEN;
    // The channel's earlier requests were answered before this one.
    for (int i = found; i >= 0; --i) {
        if (var_Requests.at(i).var_Channel == pChannel)
            var_Requests.removeAt(i);
    }
    return answer;
}

bool KR_TerminalRequests::func_Matches(const Request& pRequest, const QString& pName)
{
    const QString name = KR_FrameText::func_SafeField(pName.trimmed());
    const QString asked = KR_FrameText::func_SafeField(pRequest.var_Name.trimmed());
    // An empty asked name never matches.
    if (asked.isEmpty())
        return false;
    // A prefix request matches ignoring case: "PRG1" matches "prg10.nc". Otherwise the match is
    // exact and case-sensitive.
    return pRequest.var_Prefix ? name.startsWith(asked, Qt::CaseInsensitive) : name == asked;
}

QString KR_TerminalRequests::func_ErrorFileName(const QString& pError)
{
    for (const QLatin1String prefix : {QLatin1String("No File "), QLatin1String("No Program ")}) {
        // The prefix must match exactly, case included. "No File  ABC.nc " gives "ABC.nc".
        if (pError.startsWith(prefix))
            return pError.mid(prefix.size()).trimmed();
    }
    return QString();
}

void KR_TerminalRequests::func_FileArrived(const QString& pFileName, const QString& pScreen)
{
    // A name that is not plain becomes empty, so it takes the oldest file request whatever that
    // request asked for.
    const QString name = KR_FileRequests::func_IsPlainName(pFileName) ? pFileName : QString();
    const Answer answer = func_TakeAnswer(FILE_CHANNEL, name);
    // Only a taken answer records its kind. A given-up or unasked file clears it, gets logged and
    // is dropped.
    var_FileAnswer = answer.var_Outcome == TAKEN ? answer.var_Request.var_Kind : -1;
    if (answer.var_Outcome == TAKEN)
        return;
    const QString reason = answer.var_Outcome == GIVEN_UP
                               ? QStringLiteral("it answers a request given up for %1").arg(answer.var_Request.var_Name)
                               : QStringLiteral("no request waits for it");
    qCWarning(logWarning).noquote() << func_EscapeLogText(
        QStringLiteral("%1: the file %2 was not asked for (%3); dropped.").arg(pScreen, pFileName, reason));
}

bool KR_TerminalRequests::func_TakeFile(int pKind)
{
    // Reads the answer once: the next call returns false until another file arrives.
    const int answered = var_FileAnswer;
    var_FileAnswer = -1;
    return answered != -1 && answered == pKind;
}

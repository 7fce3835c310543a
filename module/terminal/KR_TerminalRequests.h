#ifndef KR_TERMINALREQUESTS_H
#define KR_TERMINALREQUESTS_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QString>

// The requests a terminal screen has sent to the server and that are not
// answered yet, in the order they were sent. The server answers the requests
// of a connection one after the other, in that order, so an answer belongs to
// the oldest request still outstanding; an answer that names its file belongs
// to the oldest outstanding request that asked for that file, and the
// requests before it on the same channel had their answers before it (or lost
// them with a connection). A request the screen has given up on (no answer in
// time, a new request in its place) keeps its place until its late answer
// comes; that answer is then the screen's to drop. This holds because every
// request in the list gets its answer: one goes out only while the server
// has accepted the terminal, and the list is forgotten with the connection.
class TQUENLOW_EXPORT KR_TerminalRequests
{
public:
    // How a request is answered: through the file channel (a file or a file
    // error) or by the module command's own answer.
    enum Channel
    {
        FILE_CHANNEL = 0,
        COMMAND_CHANNEL = 1
    };

    // What an arriving answer is to the screen.
    enum Outcome
    {
        NOTHING_OUTSTANDING = 0, // no request of the channel waits
        NOT_ASKED = 1,           // it names a file no outstanding request asked for
        GIVEN_UP = 2,            // it answers a request the screen gave up on
        TAKEN = 3                // it answers the request the screen waits for
    };

    struct Request
    {
        Channel var_Channel = FILE_CHANNEL;
        // The screen's own kind of request.
        int var_Kind = -1;
        // The file asked for; with var_Prefix the text its name begins with
        // (letter case aside).
        QString var_Name;
        bool var_Prefix = false;
        bool var_GivenUp = false;
    };

    struct Answer
    {
        Outcome var_Outcome = NOTHING_OUTSTANDING;
        Request var_Request;
    };

    // A request to be sent. The screens run one transfer at a time: whatever
    // is still outstanding has been given up. False, and nothing recorded,
    // while the server has not accepted the terminal: it would drop the
    // request unanswered, so the request is not to be sent.
    bool func_Ask(Channel pChannel, int pKind, const QString& pName, bool pPrefix = false);
    // Every outstanding request is given up; their answers are still to come.
    void func_GiveUp();
    // Forgets every request: a new connection answers none of those sent
    // over the one before.
    void func_Clear();
    // Whether the server has accepted the terminal on the connection that
    // requests go out on (true from the start: the screens are made after
    // the acceptance).
    void func_SetAccepted(bool pAccepted) { var_Accepted = pAccepted; }
    bool func_IsAccepted() const { return var_Accepted; }
    bool func_IsEmpty() const { return var_Requests.isEmpty(); }
    // The request the screen still waits for (asked, neither answered nor
    // given up); one of kind -1 when there is none.
    Request func_Waiting() const;
    int func_Count() const { return int(var_Requests.size()); }

    // The request an arriving answer of pChannel belongs to, taken off the
    // list. pName is the file the answer carries or its error names; empty
    // when it names none, and it then belongs to the oldest request of the
    // channel.
    Answer func_TakeAnswer(Channel pChannel, const QString& pName = QString());

    // Whether pRequest asked for the file pName. Names travel in frames with
    // ";", "#" and "|" replaced, so both sides are compared in that form.
    static bool func_Matches(const Request& pRequest, const QString& pName);
    // The file a file error of the server names ("No File <name>", "No
    // Program <name>"); empty for an error that names none.
    static QString func_ErrorFileName(const QString& pError);

    // Every file the screen receives passes here first, before a receiving
    // slot: it is matched to the request it answers, and a file that answers
    // no request the screen still waits for is dropped with a log line that
    // names pScreen. A name that can be no file of ours names nothing: the
    // file then answers the oldest request, whose receiving slot refuses it.
    void func_FileArrived(const QString& pFileName, const QString& pScreen);
    // Whether the file that is arriving answers the screen's waiting request
    // of pKind; a receiving slot takes it only then, and only once.
    bool func_TakeFile(int pKind);

private:
    QList<Request> var_Requests;
    bool var_Accepted = true;
    // The kind of request the arriving file answers; -1 when it answers none
    // the screen waits for.
    int var_FileAnswer = -1;
};

#endif // KR_TERMINALREQUESTS_H

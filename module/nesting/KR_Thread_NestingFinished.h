#ifndef KR_THREAD_NESTINGFINISHED_H
#define KR_THREAD_NESTINGFINISHED_H

#include "KR_ThreadBase.h"
#include "TovikQuenlow_global.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>

// Moves (a folder with a target) or purges (without one) the registered
// entries of the local nesting folders, entry by entry, in a thread of its own.
class TQUENLOW_EXPORT KR_Thread_NestingFinished : public KR_ThreadBase
{
    Q_OBJECT

public:
    enum NestingFolders : int
    {
        NESTEDPARTS = 0,
        NESTEDPARTS_CNC = 1,
        NESTEDPARTS_JET = 2,
        NESTEDPARTS_BKP = 3,
        LAYOUTS = 4,
        PROJECTS = 5,
        STANDING_PROGRAMS = 6
    };
    Q_ENUM(NestingFolders)

    KR_Thread_NestingFinished();
    ~KR_Thread_NestingFinished() override;

    // Registers (or replaces) a folder: entry names relative to pSource, and
    // the folder to move them to; an empty pTarget purges them.
    void func_SetFolder(NestingFolders pFolder, QStringList pFiles, QString pSource, QString pTarget);

    // Asks a running transfer to stop at its next check point; one flag for
    // the process, cleared by every new worker.
    static std::atomic<bool> var_StopRequested;

    QMap<NestingFolders, QString> var_SourceFolders;
    QMap<NestingFolders, QString> var_TargetFolders;
    QMap<NestingFolders, QStringList> var_FileLists;

signals:
    void signal_SetProgress(KR_Thread_NestingFinished::NestingFolders pFolder, int pQty);
    void signal_Message(QString pMsg, bool pIsError);

protected:
    void func_Start() override;
    void func_Stop() override;
};

#endif // KR_THREAD_NESTINGFINISHED_H

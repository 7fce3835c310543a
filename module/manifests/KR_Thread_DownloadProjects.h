#ifndef KR_THREAD_DOWNLOADPROJECTS_H
#define KR_THREAD_DOWNLOADPROJECTS_H

#include "TovikQuenlow_global.h"

#include "KR_ThreadBase.h"

#include <QDate>
#include <QMap>
#include <QSharedPointer>
#include <QStringList>

#include <atomic>

// Copies the projects of one manifest date's orders (or of one order) from a
// folder the user chose into the network orders folder, one order after the
// other, reporting each order's result. Runs once, in a thread of its own.
class TQUENLOW_EXPORT KR_Thread_DownloadProjects : public KR_ThreadBase
{
    Q_OBJECT

public:
    enum CopyStatus
    {
        CS_OK = 0,
        CS_HAVE = 1,
        CS_NOFILES = 2,
        CS_ERROR = 3
    };
    Q_ENUM(CopyStatus)

    KR_Thread_DownloadProjects(QMap<QDate, QStringList> pProjects, QString pSourceFolder, bool pSingleOrder);
    ~KR_Thread_DownloadProjects() override;

    // Set from another thread: the copy ends after the order in hand.
    void func_SetStopFlag(QSharedPointer<std::atomic_bool> pStop) { var_StopFlag = pStop; }

    QString var_SourceFolder;
    bool var_SingleOrder = false;
    QMap<QDate, QStringList> var_Projects;

signals:
    void signal_CopyStarted(int pQty, QDate pManifest);
    void signal_Progress(KR_Thread_DownloadProjects::CopyStatus pCopyStatus, QString pFileName);
    void signal_CopyFinished();

protected:
    void func_Start() override;
    void func_Stop() override;

private:
    QSharedPointer<std::atomic_bool> var_StopFlag;
};

#endif // KR_THREAD_DOWNLOADPROJECTS_H

#ifndef KR_THREAD_MOVEFILES_H
#define KR_THREAD_MOVEFILES_H

#include "TovikQuenlow_global.h"

#include "KR_FileBase.h"

#include <QList>
#include <QString>

// Moves a list of files into one folder without losing one on the way: each
// file is copied into a private temporary folder, the copy is placed in the
// destination, and only then the source is deleted; a deletion that fails
// half-way puts the source back. Every copy is checked (present, same size)
// before anything is deleted. The worker ends its own thread when the list
// is done.
class TQUENLOW_EXPORT KR_Thread_MoveFiles : public KR_FileBase
{
    Q_OBJECT

public:
    KR_Thread_MoveFiles(QString pName, QList<QString>& pFiles, QString pTarget);
    ~KR_Thread_MoveFiles() override;

signals:
    void signal_MovingStarted();
    void signal_MovedFile(QString pFileName, bool pSuccess, QString pMsg = QString());
    void signal_MovingFinished(bool pSuccess, QString pMsg = QString());

protected:
    void func_Start() override;
    // Copies one file or folder into pFolder and checks the copy; false with
    // pError when the copy is missing or differs in size.
    virtual bool func_CopyChecked(const QString& pSource, const QString& pFolder, QString& pError);
    // Puts back into pFolder what a failed delete took of pCopy's original:
    // every file of the copy that is missing there; false with pError when
    // one cannot be put back.
    bool func_RestoreMissing(const QString& pCopy, const QString& pFolder, QString& pError);
    // Whether two existing folders are one, whatever the paths' spelling.
    static bool func_SameFolder(const QString& pFolder, const QString& pOther);
};

#endif // KR_THREAD_MOVEFILES_H

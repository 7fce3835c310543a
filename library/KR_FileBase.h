#ifndef KR_FILEBASE_H
#define KR_FILEBASE_H

#include "KR_Library_global.h"
#include "KR_ThreadBase.h"

#include <QDir>
#include <QList>
#include <QString>

// Groups of source paths and, entry for entry, their target paths.
struct KR_LIBRARY_EXPORT SourceAndTarget
{
    QList<QList<QString>> var_Sources;
    QList<QList<QString>> var_Targets;
};

// Copies and deletes lists of files and folders with their folder trees.
// Failures come back as false plus one error line per failed item.
class KR_LIBRARY_EXPORT KR_FileBase : public KR_ThreadBase
{
    Q_OBJECT

public:
    KR_FileBase(QString pName, QList<QString>& pFiles, QString pTarget);
    ~KR_FileBase() override;

    // Trimmed last error; the call clears it.
    QString func_LastError();

    // Copies the listed files and folders into the target folder. A file whose
    // target is the file itself, and a symbolic link (never followed), are
    // skipped and reported.
    static bool func_CopyFiles(QString& pError, QList<QString>& pSources, QString& pTarget);
    // Writes pData as the whole new content of pPath. True only once every
    // byte is on the file system; otherwise an existing file stays as it was,
    // no partial file is left and pError says why.
    static bool func_SaveWhole(QString& pError, const QString& pPath, const QByteArray& pData);
    // Puts the finished file pDraft (a sibling of pTarget) in place of
    // pTarget once it is synced; on failure pDraft is removed, pTarget is as
    // it was and pError says why.
    static bool func_ReplaceWith(QString& pError, const QString& pDraft, const QString& pTarget);
    // Deletes the listed files and folders; every entry before its folder.
    static bool func_DeleteFiles(QString& pError, QList<QString>& pPaths);
    // Creates the folder that pPath names (when it is an existing folder) or
    // holds, with all missing parents.
    static QDir func_CreateDirPath(QString pPath);
    // The folder's own path, then its entries sorted by name with folders
    // first, every folder followed by its own tree. Symbolic links are listed
    // but never followed.
    static QList<QString> func_GetFolderTree(QDir& pDir);
    // Paths (folders expanded to their trees) that cannot be written; a path
    // that names nothing counts as not writable.
    static QList<QString> func_GetUnWritableFiles(QList<QString>& pPaths);
    static void func_CreateLists(SourceAndTarget& pLists, QList<QString> pSources, QString pTarget);
    static void func_PrepareFileLists(QList<QString>& pSources, QString& pTarget,
                                      QList<QList<QString>>& pSourceLists, QList<QList<QString>>& pTargetLists);

protected:
    QList<QString> var_Files;
    QString var_Target;
    QString var_LastError;
};

#endif // KR_FILEBASE_H

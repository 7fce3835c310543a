/*
 * Moves each listed path into the target folder in three steps: a copy into a temporary folder, a
 * copy from there into the target, and only then deletion of the source. func_CopyChecked wraps
 * the base class's copy with a check for presence and size. func_SameFolder turns away a move into
 * the folder the path already sits in. func_RestoreMissing walks the temporary copy to put back
 * whatever a half-done delete removed. func_Start reports each path through signal_MovedFile, then
 * ends the run with signal_MovingFinished and slot_Stop; the temporary folder lasts only for that
 * run.
 */
#include "KR_Thread_MoveFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

KR_Thread_MoveFiles::KR_Thread_MoveFiles(QString pName, QList<QString>& pFiles, QString pTarget)
    : KR_FileBase(pName, pFiles, pTarget)
{
}

KR_Thread_MoveFiles::~KR_Thread_MoveFiles() = default;

bool KR_Thread_MoveFiles::func_CopyChecked(const QString& pSource, const QString& pFolder, QString& pError)
{
    // The base copy takes a non-const list and folder, so local copies are handed over.
    QList<QString> sources{pSource};
    QString folder = pFolder;
    if (!KR_FileBase::func_CopyFiles(pError, sources, folder))
        return false;
    const QFileInfo source(pSource);
    const QFileInfo copy(QStringLiteral("%1/%2").arg(pFolder, source.fileName()));
    // A folder counts as copied when a folder of that name exists; its contents are not compared.
    // A file must match in size: a 1200-byte source whose copy holds 800 bytes gives false with
    // the message below.
    const bool same = source.isDir() ? copy.isDir() : (copy.isFile() && copy.size() == source.size());
    if (same)
        return true;
    pError = QStringLiteral("The copy {%1} is missing or incomplete.").arg(copy.filePath());
    return false;
}

bool KR_Thread_MoveFiles::func_RestoreMissing(const QString& pCopy, const QString& pFolder, QString& pError)
{
    const QFileInfo copy(pCopy);
    const QString original = QStringLiteral("%1/%2").arg(pFolder, copy.fileName());
    // This is the leaf case. It applies when the original is gone, or the copy is a file or a
    // symlink. If the original exists it is kept as it is; otherwise the copy is copied back
    // whole.
    if (!QFileInfo::exists(original) || !copy.isDir() || copy.isSymLink())
        return QFileInfo::exists(original) || func_CopyChecked(pCopy, pFolder, pError);
    // Hidden and System are included so that dot files and system files are put back too.
    // NoDotAndDotDot keeps the walk from re-entering the folder itself or its parent.
    const QFileInfoList entries = QDir(pCopy).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // Each entry is checked against the same-named entry inside the original. For example,
        // tmp/a holds x and y but a keeps only x: x exists and is left alone, while y is copied
        // into a.
        if (!func_RestoreMissing(entry.filePath(), original, pError))
            return false;
    }
    return true;
}

bool KR_Thread_MoveFiles::func_SameFolder(const QString& pFolder, const QString& pOther)
{
    if (pFolder.isEmpty() || pOther.isEmpty())
        return false;
    // canonicalFilePath is empty for a path that does not exist, so a missing folder never matches
    // another one.
    const QString folder = QFileInfo(pFolder).canonicalFilePath();
    return !folder.isEmpty() && folder == QFileInfo(pOther).canonicalFilePath();
}

void KR_Thread_MoveFiles::func_Start()
{
    // QTemporaryDir removes itself and everything in it by default when func_Start returns, which
    // happens after every file has been handled.
    QTemporaryDir temporary;
    emit signal_MovingStarted();
    if (!temporary.isValid()) {
        emit signal_MovingFinished(false, QStringLiteral("Failed to create temporary folder"));
        slot_Stop();
        return;
    }
    const QString tempFolder = temporary.path();

    for (const QString& source : std::as_const(var_Files)) {
        const QFileInfo info(source);
        const QString name = info.fileName();
        const QString sourceFolder = info.path();
        const QString tempCopy = QStringLiteral("%1/%2").arg(tempFolder, name);
        const QString destination = QStringLiteral("%1/%2").arg(var_Target, name);
        QString error;

        // A file asked into the folder it is in is already there: copying it
        // over itself and deleting the source would lose it.
        if (func_SameFolder(sourceFolder, var_Target)) {
            emit signal_MovedFile(name, false,
                                  QStringLiteral("The file {%1} is already in {%2}; it stays where it is.").arg(name, var_Target));
            continue;
        }
        if (!func_CopyChecked(source, tempFolder, error)) {
            emit signal_MovedFile(name, false, error);
            continue;
        }
        // The source stays until its copy in the destination is whole; a
        // failed copy takes away what it wrote where no file was before.
        const bool destinationExisted = !var_Target.isEmpty() && QFileInfo::exists(destination);
        const auto removeNewCopy = [&]() {
            if (var_Target.isEmpty() || destinationExisted || !QFileInfo::exists(destination))
                return;
            QList<QString> written{destination};
            QString ignored;
            KR_FileBase::func_DeleteFiles(ignored, written);
        };
        if (!func_CopyChecked(tempCopy, var_Target, error)) {
            removeNewCopy();
            emit signal_MovedFile(name, false, error);
            continue;
        }
        QList<QString> paths{source};
        if (KR_FileBase::func_DeleteFiles(error, paths)) {
            emit signal_MovedFile(name, true, QString());
            continue;
        }
        // A deletion that failed half-way: the source is made whole again and
        // the new copy goes; when that fails, the destination keeps the copy.
        QString putBack;
        if (func_RestoreMissing(tempCopy, sourceFolder, putBack))
            removeNewCopy();
        else
            error += QStringLiteral("\nPutting it back failed: %1\nIt is kept in {%2}.").arg(putBack, destination);
        emit signal_MovedFile(name, false, error);
    }

    // The run always ends as a success; each path's own outcome has already gone out through
    // signal_MovedFile.
    emit signal_MovingFinished(true, QString());
    slot_Stop();
}

#include "KR_Thread_MoveFiles.h"

#include "KR_Logging.h"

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
    QList<QString> sources{pSource};
    QString folder = pFolder;
    if (!KR_FileBase::func_CopyFiles(pError, sources, folder))
        return false;
    const QFileInfo source(pSource);
    const QFileInfo copy(QStringLiteral("%1/%2").arg(pFolder, source.fileName()));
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
    if (!QFileInfo::exists(original) || !copy.isDir() || copy.isSymLink())
        return QFileInfo::exists(original) || func_CopyChecked(pCopy, pFolder, pError);
    const QFileInfoList entries = QDir(pCopy).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!func_RestoreMissing(entry.filePath(), original, pError))
            return false;
    }
    return true;
}

void KR_Thread_MoveFiles::func_Start()
{
    QTemporaryDir temporary;
    temporary.setAutoRemove(false);
    emit signal_MovingStarted();
    if (!temporary.isValid()) {
        emit signal_MovingFinished(false, QStringLiteral("Failed to create temporary folder"));
        slot_Stop();
        return;
    }
    const QString tempFolder = temporary.path();
    QStringList lost;

    for (const QString& source : std::as_const(var_Files)) {
        const QFileInfo info(source);
        const QString name = info.fileName();
        const QString sourceFolder = info.path();
        const QString tempCopy = QStringLiteral("%1/%2").arg(tempFolder, name);
        const QString destination = QStringLiteral("%1/%2").arg(var_Target, name);
        QString error;

        if (!func_CopyChecked(source, tempFolder, error)) {
            emit signal_MovedFile(name, false, error);
            continue;
        }
        QList<QString> paths{source};
        if (!KR_FileBase::func_DeleteFiles(error, paths)) {
            // A delete can fail part-way: what it took comes back from the copy.
            QString putBack;
            if (!func_RestoreMissing(tempCopy, sourceFolder, putBack)) {
                lost.append(name);
                error += QStringLiteral("\nPutting it back failed: %1\nIt is kept in {%2}.").arg(putBack, tempCopy);
            }
            emit signal_MovedFile(name, false, error);
            continue;
        }
        const bool destinationExisted = !var_Target.isEmpty() && QFileInfo::exists(destination);
        if (func_CopyChecked(tempCopy, var_Target, error)) {
            emit signal_MovedFile(name, true, QString());
            continue;
        }
        QString putBack;
        const bool restored = func_CopyChecked(tempCopy, sourceFolder, putBack);
        if (!restored) {
            lost.append(name);
            error += QStringLiteral("\nPutting it back failed: %1\nIt is kept in {%2}.").arg(putBack, tempCopy);
        }
        // A half-written copy goes; a destination file that was there before stays.
        if (!var_Target.isEmpty() && !destinationExisted && QFileInfo::exists(destination)) {
            QList<QString> written{destination};
            QString ignored;
            KR_FileBase::func_DeleteFiles(ignored, written);
        }
        emit signal_MovedFile(name, false, error);
    }

    if (lost.isEmpty()) {
        emit signal_MovingFinished(true, QString());
        QDir(tempFolder).removeRecursively();
    } else {
        // The temporary copies are the only ones left: the folder stays.
        var_KeptFolder = tempFolder;
        const QString message = QStringLiteral("Files that could not be put back are kept in {%1}: %2")
                                    .arg(tempFolder, lost.join(QStringLiteral(", ")));
        qCWarning(logWarning).noquote() << message;
        emit signal_MovingFinished(false, message);
    }
    slot_Stop();
}

/*
 * Empties the registered nesting folders entry by entry. An entry is copied to its folder's target
 * when one is set and then deleted from its source folder; a folder without a target only has its
 * entries deleted. func_SetFolder fills three maps keyed by folder kind before func_Start walks
 * them. Progress goes out for each entry and a message for each folder reached. The static stop
 * flag is read before each folder and before each copy and each delete.
 */
#include "KR_Thread_NestingFinished.h"

#include "KR_FileBase.h"

#include <QMetaEnum>

std::atomic<bool> KR_Thread_NestingFinished::var_StopRequested{false};

KR_Thread_NestingFinished::KR_Thread_NestingFinished()
    : KR_ThreadBase(nullptr, QStringLiteral("NestingFinished"))
{
    setObjectName(QStringLiteral("NestingFinished"));
    qRegisterMetaType<KR_Thread_NestingFinished::NestingFolders>();
    var_StopRequested = false;
}

KR_Thread_NestingFinished::~KR_Thread_NestingFinished() = default;

void KR_Thread_NestingFinished::func_SetFolder(NestingFolders pFolder, QStringList pFiles, QString pSource,
                                               QString pTarget)
{
    var_SourceFolders.insert(pFolder, pSource);
    var_TargetFolders.insert(pFolder, pTarget);
    var_FileLists.insert(pFolder, pFiles);
}

void KR_Thread_NestingFinished::func_Start()
{
    const QMetaEnum keys = QMetaEnum::fromType<NestingFolders>();
    // QMap keeps its keys in ascending order, which is the order of the folders.
    for (auto folder = var_FileLists.cbegin(); folder != var_FileLists.cend(); ++folder)
    {
        if (var_StopRequested)
            break;
        const NestingFolders kind = folder.key();
        const QString name = QString::fromLatin1(keys.valueToKey(kind));
        QString target = var_TargetFolders.value(kind);
        const QString source = var_SourceFolders.value(kind);
        // An empty target makes the folder a purge: the copy below is skipped and the folder
        // message says purged.
        const QString verb = target.isEmpty() ? QStringLiteral("purged") : QStringLiteral("moved");
        const QStringList& entries = folder.value();
        for (int i = 0; i < entries.size(); ++i)
        {
            // Each entry goes to the file calls on its own, joined to its source folder; for
            // example, source 'C:/N' and entry 'a.dxf' give 'C:/N/a.dxf'.
            QList<QString> paths{QStringLiteral("%1/%2").arg(source, entries.at(i))};
            if (var_StopRequested)
                break;
            if (!target.isEmpty())
            {
                QString error;
                if (!KR_FileBase::func_CopyFiles(error, paths, target))
                {
                    // The entry stays in its source folder.
                    emit signal_Message(error, true);
                    // A failed copy still counts towards progress, so a folder of 5 entries with
                    // one failed copy still reports 5, and that entry is not deleted.
                    emit signal_SetProgress(kind, i + 1);
                    continue;
                }
            }
            if (var_StopRequested)
                break;
            QString error;
            if (!KR_FileBase::func_DeleteFiles(error, paths))
                emit signal_Message(error, true);
            emit signal_SetProgress(kind, i + 1);
        }
        emit signal_Message(QStringLiteral("Folder '%1' has been %2 successfully").arg(name, verb), false);
    }
    if (var_StopRequested)
        emit signal_Message(QStringLiteral("Moving process is being stopped"), true);
    // The run ends through slot_Stop, whether it finished or was stopped.
    slot_Stop();
}

void KR_Thread_NestingFinished::func_Stop()
{
}

#include "KR_TerminalFiles.h"

#include "KR_FileBase.h"

#include <QDir>
#include <QFileInfo>

namespace KR_TerminalFiles
{
bool func_IsFolder(const QString& pFolder) { return !pFolder.isEmpty() && QFileInfo(pFolder).isDir(); }

bool func_SaveFile(const QString& pFolder, const QString& pFileName, const QByteArray& pData, QString* pError)
{
    QString error;
    const bool done = KR_FileBase::func_SaveWhole(error, QDir(pFolder).filePath(pFileName), pData);
    if (!done && pError)
        *pError = error;
    return done;
}

bool func_ReplaceFolderFiles(const QString& pFolder, const QString& pFileName, const QByteArray& pData,
                             const QStringList& pKeep, QString* pError)
{
    if (!func_IsFolder(pFolder) || !func_SaveFile(pFolder, pFileName, pData, pError))
        return false;
    const QDir dir(pFolder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files) {
        if (name != pFileName && !pKeep.contains(name))
            QFile::remove(dir.filePath(name));
    }
    return true;
}
} // namespace KR_TerminalFiles

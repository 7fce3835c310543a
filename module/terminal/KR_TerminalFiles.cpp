/*
 * Checks configured folders, writes whole files into them, and empties them.
 */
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
    // The error goes to a local first, so *pError changes only on failure, and pError may be null.
    const bool done = KR_FileBase::func_SaveWhole(error, QDir(pFolder).filePath(pFileName), pData);
    if (!done && pError)
        *pError = error;
    return done;
}

void func_EmptyFolder(const QString& pFolder)
{
    if (!func_IsFolder(pFolder))
        return;
    const QDir dir(pFolder);
    // Plain files only; the result of each remove is ignored.
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files)
        QFile::remove(dir.filePath(name));
}
} // namespace KR_TerminalFiles

#include "KR_TerminalFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace KR_TerminalFiles
{
bool func_IsFolder(const QString& pFolder) { return !pFolder.isEmpty() && QFileInfo(pFolder).isDir(); }

bool func_SaveFile(const QString& pFolder, const QString& pFileName, const QByteArray& pData, QString* pError)
{
    QSaveFile file(QDir(pFolder).filePath(pFileName));
    bool done = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (done)
        done = file.write(pData) == pData.size() && file.commit();
    if (!done && pError)
        *pError = file.errorString();
    return done;
}

void func_EmptyFolder(const QString& pFolder)
{
    if (!func_IsFolder(pFolder))
        return;
    const QDir dir(pFolder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files)
        QFile::remove(dir.filePath(name));
}
} // namespace KR_TerminalFiles

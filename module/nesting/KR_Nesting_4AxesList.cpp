/*
 * Watches the CAM program's 4-axes part list and applies it to the nesting list. func_SetPaths
 * picks the watch target: the file when it exists, else its folder. The folder slot switches back
 * to the file once it appears, and the file slot switches to the folder when the file vanishes.
 * Each non-empty read is emitted as raw lines, which func_Apply turns into keys with func_Keys to
 * raise matching routes with func_Promote.
 */
#include "KR_Nesting_4AxesList.h"

#include "KR_ModuleSettings.h"
#include "KR_Model_Nesting.h"
#include "TQuenlow_NS.h"

#include <QAbstractProxyModel>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>

KR_Nesting_4AxesList::KR_Nesting_4AxesList(QObject* pParent, QFileSystemWatcher* pWatcher)
    : QObject(pParent), var_Watcher(pWatcher ? pWatcher : new QFileSystemWatcher(this))
{
}

void KR_Nesting_4AxesList::func_ReadPaths(QString& pFolder, QString& pFile)
{
    // The paths are plain joins: base "D", projects "P" and name "L" give folder "D/P" and file
    // "D/P/L"; an empty setting still leaves its slash.
    const QString base = KR_ModuleSettings::func_IniValue(QStringLiteral("MODE_NESTING/Folder/Local/NestingData"))
                             .toString()
                             .trimmed();
    const QString projects =
        KR_ModuleSettings::func_IniValue(QStringLiteral("MODE_NESTING/Folder/Local/Nesting_Projects"))
            .toString()
            .trimmed();
    const QString name =
        TQuenlow_NS::func_SqlSetting(QStringLiteral("NESTING/EASYSTONE/4AxesProgram_FileName")).toString().trimmed();
    pFolder = QStringLiteral("%1/%2").arg(base, projects);
    pFile = QStringLiteral("%1/%2").arg(pFolder, name);
}

void KR_Nesting_4AxesList::func_SetPaths(const QString& pFolder, const QString& pFile)
{
    // Only this object's connections are cut, but every watched file and folder is removed,
    // including paths that other code added to a shared watcher.
    disconnect(var_Watcher, nullptr, this, nullptr);
    if (!var_Watcher->files().isEmpty())
        var_Watcher->removePaths(var_Watcher->files());
    if (!var_Watcher->directories().isEmpty())
        var_Watcher->removePaths(var_Watcher->directories());
    var_Folder = pFolder;
    var_FilePath = pFile;
    if (QFileInfo(var_FilePath).isFile())
        func_WatchFile();
    else
        func_WatchFolder();
}

void KR_Nesting_4AxesList::func_WatchFile()
{
    disconnect(var_Watcher, &QFileSystemWatcher::directoryChanged, this, nullptr);
    if (!var_Folder.isEmpty())
        var_Watcher->removePath(var_Folder);
    var_Watcher->addPath(var_FilePath);
    // UniqueConnection keeps repeated switches between file and folder from connecting the slot
    // twice.
    connect(var_Watcher, &QFileSystemWatcher::fileChanged, this, &KR_Nesting_4AxesList::slot_EasyStoneFile_Changed,
            Qt::UniqueConnection);
}

void KR_Nesting_4AxesList::func_WatchFolder()
{
    disconnect(var_Watcher, &QFileSystemWatcher::fileChanged, this, nullptr);
    if (!var_FilePath.isEmpty())
        var_Watcher->removePath(var_FilePath);
    // The folder signal is connected only when the watcher accepted the folder; a missing folder
    // leaves nothing watched until func_SetPaths runs again.
    if (!var_Folder.isEmpty() && var_Watcher->addPath(var_Folder))
        connect(var_Watcher, &QFileSystemWatcher::directoryChanged, this,
                &KR_Nesting_4AxesList::slot_EasyStoneFolder_Changed, Qt::UniqueConnection);
}

void KR_Nesting_4AxesList::slot_EasyStoneFile_Changed(const QString& pFilePath)
{
    // A removed file ends the file watch; changes on other paths of a shared watcher are ignored.
    if (!QFileInfo(pFilePath).isFile()) {
        if (pFilePath == var_FilePath)
            func_WatchFolder();
        return;
    }
    // A list replaced by renaming another file over it is a new file: the
    // watcher has dropped the old one and must be given the path again.
    if (pFilePath == var_FilePath && !var_Watcher->files().contains(var_FilePath))
        var_Watcher->addPath(var_FilePath);
    QFile file(pFilePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Text mode turns CRLF into LF before the split on '\n'; a file holding only whitespace emits
    // nothing.
    const QByteArray content = file.readAll().trimmed();
    file.close();
    if (content.isEmpty())
        return;
    emit signal_4AxesPartList(content.split('\n'));
}

void KR_Nesting_4AxesList::slot_EasyStoneFolder_Changed(const QString& pFolderPath)
{
    Q_UNUSED(pFolderPath)
    if (!QFileInfo(var_FilePath).isFile())
        return;
    func_WatchFile();
    slot_EasyStoneFile_Changed(var_FilePath);
}

QStringList KR_Nesting_4AxesList::func_Keys(const QByteArrayList& pList)
{
    QStringList keys;
    for (const QByteArray& line : pList) {
        const QString key = QString::fromUtf8(line.trimmed());
        if (!key.isEmpty())
            keys.append(key);
    }
    // Example: lines " A_1 ", "", "B_2", "A_1" give ["A_1", "B_2"].
    keys.removeDuplicates();
    keys.sort(Qt::CaseSensitive);
    return keys;
}

int KR_Nesting_4AxesList::func_Promote(int pRoute)
{
    switch (pRoute) {
    case 2:
        return 3;
    case 4:
        return 5;
    case 6:
        return 7;
    default:
        return pRoute;
    }
}

int KR_Nesting_4AxesList::func_Apply(KR_Model_Nesting* pModel, const QAbstractItemModel* pProxy,
                                     const QByteArrayList& pList)
{
    if (!pModel || !pProxy || pModel->rowCount() == 0)
        return 0;
    const QStringList list = func_Keys(pList);
    const QSet<QString> keys(list.cbegin(), list.cend());
    const auto* mapper = qobject_cast<const QAbstractProxyModel*>(pProxy);
    // Rows are collected first: a view sorted by route must not move them
    // while they are written.
    QList<QPair<int, int>> writes;
    for (int row = 0; row < pProxy->rowCount(); ++row) {
        // Order 12 and part 3 give "12_3", which must equal a trimmed line of the list.
        const QString key = QStringLiteral("%1_%2").arg(
            pProxy->index(row, KR_Model_Nesting::COL_ORDER).data(Qt::UserRole).toString(),
            pProxy->index(row, KR_Model_Nesting::COL_PART).data(Qt::UserRole).toString());
        if (!keys.contains(key))
            continue;
        const QModelIndex path = pProxy->index(row, KR_Model_Nesting::COL_PATH);
        // When pProxy is not a proxy model, its rows are taken as the model's own. A listed row
        // with route 4 is queued with 5, and a row already at 5 is queued unchanged.
        writes.append({mapper ? mapper->mapToSource(path).row() : row, func_Promote(path.data(Qt::UserRole).toInt())});
    }
    // This counts listed rows that were found, not routes that actually changed.
    const int listed = int(writes.size());
    pModel->func_BeginUpdate();
    for (const auto& write : writes)
        pModel->setData(pModel->index(write.first, KR_Model_Nesting::COL_PATH), write.second, Qt::UserRole + 6);
    pModel->func_EndUpdate();
    return listed;
}

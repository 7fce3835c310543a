/*
 * Copies, deletes and saves files for a worker built on KR_ThreadBase. func_CreateLists expands
 * the given paths into groups: one for each listed folder's tree, and one for the remaining loose
 * files. Nested listed folders, and files already inside a listed folder, are dropped. Each path
 * is mapped onto the target by replacing the parent of its group's first path. func_CopyFiles and
 * func_DeleteFiles walk these groups and collect one line for each failing path instead of
 * stopping. Writes go through QSaveFile with a flush and sync before commit, and errors return
 * through a QString out-parameter.
 */
#include "KR_FileBase.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace
{
// Absolute, forward slashes, no "." or ".." parts, no trailing slash.
QString func_NormalPath(const QString& pPath)
{
    // absoluteFilePath resolves a relative path against the current directory, and cleanPath then
    // drops "." and ".." parts and doubled slashes; symbolic links are not resolved.
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(pPath)).absoluteFilePath());
}

bool func_NamesSomething(const QFileInfo& pInfo)
{
    // exists() follows links, so a dangling link reads as missing; isSymLink keeps it counted.
    return pInfo.exists() || pInfo.isSymLink();
}

bool func_IsRealDir(const QFileInfo& pInfo)
{
    // A link to a folder is never descended into, so a tree stays inside the listed folder.
    return pInfo.isDir() && !pInfo.isSymLink();
}

// The target path: the base replaced by the target at the start of the path only.
QString func_MapPath(const QString& pPath, const QString& pBase, const QString& pTarget)
{
    // The added slash keeps base "/a/b" from matching "/a/bc/x". Path "/a/b/c.txt" with base
    // "/a/b" and target "/t" gives "/t/c.txt"; a path outside the prefix comes back unchanged.
    const QString prefix = pBase.endsWith(QLatin1Char('/')) ? pBase : pBase + QLatin1Char('/');
    if (!pPath.startsWith(prefix))
        return pPath;
    QString target = pTarget;
    if (!target.endsWith(QLatin1Char('/')))
        target += QLatin1Char('/');
    return target + pPath.mid(prefix.size());
}

// Both name one file once symbolic links and "." and ".." are resolved.
bool func_IsSameFile(const QString& pFirst, const QString& pSecond)
{
    const QFileInfo first(pFirst);
    const QFileInfo second(pSecond);
    // canonicalFilePath is empty for a path that does not exist, so it is compared only when both
    // exist; otherwise the normalized texts are compared, without resolving links.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return func_NormalPath(pFirst) == func_NormalPath(pSecond);
}

// Ends a save whose pSize bytes were handed to pFile: the bytes are flushed
// and synced (a full disk shows there, not in commit()), the file is
// committed and its size checked. On failure nothing of this save is left
// under the target's name.
// Network and delayed-allocation file systems report lost bytes only when
// the file is synced; a file system that cannot sync is no failure.
bool func_Sync(int pHandle, QString& pDetails)
{
#ifdef Q_OS_UNIX
    // strerror is read at once, before another call can change errno. Without Q_OS_UNIX no sync is
    // made and the function always succeeds.
    if (::fsync(pHandle) != 0 && errno != EINVAL && errno != EROFS) {
        pDetails = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#else
    Q_UNUSED(pHandle);
    Q_UNUSED(pDetails);
#endif
    return true;
}

bool func_FinishSave(QSaveFile& pFile, qint64 pSize, QString& pDetails)
{
    const QString path = pFile.fileName();
    // The buffered bytes must reach the temporary file before the sync at 647 can cover them.
    if (!pFile.flush()) {
        pDetails = pFile.errorString();
        // After cancelWriting, QSaveFile discards its temporary file, so the target keeps its old
        // content.
        pFile.cancelWriting();
        return false;
    }
    if (!func_Sync(pFile.handle(), pDetails)) {
        pFile.cancelWriting();
        return false;
    }
    if (!pFile.commit()) {
        pDetails = pFile.errorString();
        return false;
    }
    const QFileInfo written(path);
    // The size is read again under the target's name after the commit. On a mismatch the target
    // itself is removed, a previous version included; 3 bytes of 5 give "3 of 5 bytes reached the
    // file.".
    if (!written.isFile() || written.size() != pSize) {
        pDetails = QStringLiteral("%1 of %2 bytes reached the file.").arg(written.size()).arg(pSize);
        QFile::remove(path);
        return false;
    }
    return true;
}

// Copies through an atomic save file, so an existing target stays whole until
// the new content is complete.
bool func_CopyOneFile(const QString& pSource, const QString& pTarget, QString& pDetails)
{
    QFile source(pSource);
    if (!source.open(QIODevice::ReadOnly)) {
        pDetails = source.errorString();
        return false;
    }
    QSaveFile target(pTarget);
    if (!target.open(QIODevice::WriteOnly)) {
        pDetails = target.errorString();
        return false;
    }
    // A buffer of 1 << 20 = 1048576 bytes, left uninitialized because each read overwrites the
    // part that is then written.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 copied = 0;
    for (;;) {
        const qint64 count = source.read(buffer.data(), buffer.size());
        if (count < 0) {
            pDetails = source.errorString();
            target.cancelWriting();
            return false;
        }
        if (count == 0)
            break;
        if (target.write(buffer.constData(), count) != count) {
            pDetails = target.errorString();
            target.cancelWriting();
            return false;
        }
        // The running total is the size func_FinishSave expects, so the check compares against the
        // bytes actually read, even if the source changed meanwhile.
        copied += count;
    }
    if (!func_FinishSave(target, copied, pDetails))
        return false;
    // The permissions follow the source only after the content is in place under the target's
    // name.
    QFile::setPermissions(pTarget, source.permissions());
    return true;
}
} // namespace

KR_FileBase::KR_FileBase(QString pName, QList<QString>& pFiles, QString pTarget)
    : KR_ThreadBase(nullptr, pName), var_Files(pFiles), var_Target(pTarget)
{
}

KR_FileBase::~KR_FileBase() = default;

QString KR_FileBase::func_LastError()
{
    const QString error = var_LastError.trimmed();
    var_LastError.clear();
    return error;
}

QDir KR_FileBase::func_CreateDirPath(QString pPath)
{
    const QFileInfo info(pPath);
    // An existing folder is taken as it is; for a file or a missing path its parent is used, so
    // "/x/new" with no "new" creates "/x".
    const QString folder = info.isDir() ? pPath : info.path();
    QDir dir(folder);
    if (!dir.exists())
        QDir().mkpath(folder);
    return dir;
}

QList<QString> KR_FileBase::func_GetFolderTree(QDir& pDir)
{
    QList<QString> tree;
    // The folder comes first, then its entries sorted by name with folders first, each subfolder
    // followed by its own contents. Parents therefore always precede their children, which copying
    // relies on going forward and deleting relies on going backward.
    tree.append(pDir.path());
    const QFileInfoList entries =
        pDir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsFirst);
    for (const QFileInfo& entry : entries) {
        if (func_IsRealDir(entry)) {
            QDir sub(entry.filePath());
            tree.append(func_GetFolderTree(sub));
        } else {
            tree.append(entry.filePath());
        }
    }
    return tree;
}

QList<QString> KR_FileBase::func_GetUnWritableFiles(QList<QString>& pPaths)
{
    // The NTFS permission lookup of Windows has no counterpart here.
    QList<QString> expanded;
    for (const QString& path : pPaths) {
        const QFileInfo info(path);
        if (func_IsRealDir(info)) {
            QDir dir(path);
            expanded.append(func_GetFolderTree(dir));
        } else {
            expanded.append(path);
        }
    }
    QList<QString> unwritable;
    for (const QString& path : expanded) {
        const QFileInfo info(path);
        // A path that names nothing, not even a dangling link, counts as unwritable.
        if (!func_NamesSomething(info) || !info.isWritable())
            unwritable.append(path);
    }
    return unwritable;
}

void KR_FileBase::func_CreateLists(SourceAndTarget& pLists, QList<QString> pSources, QString pTarget)
{
    QList<QList<QString>> groups;
    QList<QSet<QString>> groupSets;
    QList<QString> looseFiles;

    for (const QString& rawSource : pSources) {
        // Normalizing makes tree entries and loose files comparable even when written differently.
        const QString source = func_NormalPath(rawSource);
        const QFileInfo info(source);
        if (func_IsRealDir(info)) {
            QDir dir(source);
            const QList<QString> tree = func_GetFolderTree(dir);
            // The set stays at the same index as its group for the containment tests below.
            groupSets.append(QSet<QString>(tree.cbegin(), tree.cend()));
            groups.append(tree);
        } else {
            looseFiles.append(source);
        }
    }

    // Loose files inside a listed folder go with their folder.
    QList<QString> keptFiles;
    for (const QString& file : looseFiles) {
        bool inFolder = false;
        for (const QSet<QString>& set : groupSets) {
            // For example, "/a/x.txt" is dropped when "/a" is listed, since the tree of "/a" holds
            // it already.
            if (set.contains(file)) {
                inFolder = true;
                break;
            }
        }
        if (!inFolder)
            keptFiles.append(file);
    }

    // A folder inside another listed folder is covered by the outer tree.
    for (int i = 0; i < groups.size(); ++i) {
        // Only group i is cleared at step i, so its first entry, the folder itself, is still
        // present here.
        const QString folder = groups.at(i).first();
        for (int j = 0; j < groups.size(); ++j) {
            // A cleared group no longer covers others. If "/a" is listed twice, the first copy is
            // cleared by the second, and the second, meeting only an empty group, is kept.
            if (j != i && !groups.at(j).isEmpty() && groupSets.at(j).contains(folder)) {
                groups[i].clear();
                groupSets[i].clear();
                break;
            }
        }
    }

    // The loose files come last; when there are none, the empty group is skipped at 815.
    groups.append(keptFiles);

    // With no target, only source groups are built; deletion uses them that way.
    const QString target = pTarget.isEmpty() ? QString() : func_NormalPath(pTarget);
    for (const QList<QString>& group : groups) {
        if (group.isEmpty())
            continue;
        pLists.var_Sources.append(group);
        if (target.isEmpty())
            continue;
        // The base is the parent of the group's first path, so folder "/a/b" copied to "/t" lands
        // at "/t/b".
        const QString base = QFileInfo(group.first()).path();
        QList<QString> targets;
        targets.reserve(group.size());
        for (const QString& path : group)
            targets.append(func_MapPath(path, base, target));
        pLists.var_Targets.append(targets);
    }
}

void KR_FileBase::func_PrepareFileLists(QList<QString>& pSources, QString& pTarget,
                                        QList<QList<QString>>& pSourceLists, QList<QList<QString>>& pTargetLists)
{
    SourceAndTarget lists;
    func_CreateLists(lists, pSources, pTarget);
    pSourceLists.append(lists.var_Sources);
    pTargetLists.append(lists.var_Targets);
}

bool KR_FileBase::func_CopyFiles(QString& pError, QList<QString>& pSources, QString& pTarget)
{
    // A target of blanks only counts as empty.
    if (pTarget.trimmed().isEmpty()) {
        pError = QStringLiteral("No where to copy. Empty target path.");
        return false;
    }

    SourceAndTarget lists;
    func_CreateLists(lists, pSources, pTarget);

    QStringList errors;
    for (int group = 0; group < lists.var_Sources.size(); ++group) {
        const QList<QString>& sources = lists.var_Sources.at(group);
        const QList<QString>& targets = lists.var_Targets.at(group);
        for (int i = 0; i < sources.size(); ++i) {
            const QString& source = sources.at(i);
            const QString& target = targets.at(i);
            const QFileInfo info(source);
            // A folder is created, not copied; its contents follow it in the tree order.
            if (func_IsRealDir(info)) {
                if (!QDir().mkpath(target))
                    errors.append(QStringLiteral("Impossible to create {%1} folder.").arg(target));
                continue;
            }
            if (info.isSymLink()) {
                // Never followed: what a link points to is no content of the copy.
                errors.append(QStringLiteral("Impossible to copy {%1} symbolic link.").arg(source));
                continue;
            }
            // A source that vanished after the listing is skipped without an error.
            if (!info.exists())
                continue;
            if (func_IsSameFile(source, target)) {
                errors.append(QStringLiteral("Impossible to copy {%1} file onto itself.").arg(source));
                continue;
            }
            const QString folder = QFileInfo(target).path();
            // A loose file's target folder may not exist yet, so it is created before the copy.
            if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
                errors.append(QStringLiteral("Impossible to create {%1} folder.").arg(folder));
                continue;
            }
            QString details;
            if (!func_CopyOneFile(source, target, details))
                errors.append(
                    QStringLiteral("Impossible to copy {%1} file to {%2}. Details: %3").arg(source, target, details));
        }
    }

    if (errors.isEmpty())
        return true;
    pError = errors.join(QLatin1Char('\n'));
    return false;
}

bool KR_FileBase::func_SaveWhole(QString& pError, const QString& pPath, const QByteArray& pData)
{
    QSaveFile file(pPath);
    if (!file.open(QIODevice::WriteOnly)) {
        pError = file.errorString();
        return false;
    }
    if (file.write(pData) != pData.size()) {
        pError = file.errorString();
        file.cancelWriting();
        return false;
    }
    return func_FinishSave(file, pData.size(), pError);
}

bool KR_FileBase::func_ReplaceWith(QString& pError, const QString& pDraft, const QString& pTarget)
{
    QFile draft(pDraft);
    // The draft is opened only so its content can be synced before it takes the target's name.
    bool done = draft.open(QIODevice::ReadOnly);
    if (!done)
        pError = draft.errorString();
    else
        done = func_Sync(draft.handle(), pError);
    draft.close();
    // encodeName gives the file names in the local 8-bit encoding that std::rename takes. On POSIX
    // systems, rename replaces an existing target in one step.
    if (done && std::rename(QFile::encodeName(pDraft).constData(), QFile::encodeName(pTarget).constData()) != 0) {
        pError = QString::fromLocal8Bit(std::strerror(errno));
        done = false;
    }
    // On any failure the draft is removed, and the target stays as it was.
    if (!done)
        QFile::remove(pDraft);
    return done;
}

bool KR_FileBase::func_DeleteFiles(QString& pError, QList<QString>& pPaths)
{
    SourceAndTarget lists;
    func_CreateLists(lists, pPaths, QString());

    QStringList errors;
    // Walking groups and paths backward removes loose files first, and within a tree removes
    // contents before the folders holding them.
    for (int group = lists.var_Sources.size() - 1; group >= 0; --group) {
        const QList<QString>& paths = lists.var_Sources.at(group);
        for (int i = paths.size() - 1; i >= 0; --i) {
            const QString& path = paths.at(i);
            const QFileInfo info(path);
            // A path already gone, for instance removed with an earlier folder, is skipped without
            // an error.
            if (!func_NamesSomething(info))
                continue;
            if (func_IsRealDir(info)) {
                QDir dir(path);
                if (!dir.removeRecursively())
                    errors.append(QStringLiteral("Impossible to remove {%1} folder.").arg(info.fileName()));
            } else {
                QFile file(path);
                if (!file.remove())
                    errors.append(QStringLiteral("Impossible to remove {%1} file. Details:\n%2")
                                      .arg(path, file.errorString()));
            }
        }
    }

    if (errors.isEmpty())
        return true;
    pError = errors.join(QLatin1Char('\n'));
    return false;
}

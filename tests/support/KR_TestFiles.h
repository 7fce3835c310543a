#ifndef KR_TESTFILES_H
#define KR_TESTFILES_H

// File fixtures shared by the tests that work on folders.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>

namespace KR_TestFiles
{
// Builds a tree under pRoot: "a/b/" is a folder, "a/f.txt" a file holding its own name,
// "l->x" a symbolic link named l pointing to x (relative to the link's folder).
inline bool makeTree(const QString& pRoot, const QStringList& pEntries)
{
    QDir root(pRoot);
    for (const QString& entry : pEntries) {
        if (entry.contains(QLatin1String("->"))) {
            const QString link = entry.section(QLatin1String("->"), 0, 0);
            const QString target = entry.section(QLatin1String("->"), 1);
            if (!root.mkpath(QFileInfo(link).path()) || !QFile::link(target, root.filePath(link)))
                return false;
        } else if (entry.endsWith(QLatin1Char('/'))) {
            if (!root.mkpath(entry))
                return false;
        } else {
            if (!root.mkpath(QFileInfo(entry).path()))
                return false;
            QFile file(root.filePath(entry));
            if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) != entry.toUtf8().size())
                return false;
        }
    }
    return true;
}

// Every entry below pRoot, hidden ones included, relative and sorted; folders end
// with "/", symbolic links with "@". Empty when pRoot is no folder.
inline QStringList listTree(const QString& pRoot)
{
    QStringList entries;
    if (!QFileInfo(pRoot).isDir())
        return entries;
    QDirIterator it(pRoot, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir root(pRoot);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        QString relative = root.relativeFilePath(info.filePath());
        if (info.isSymLink())
            relative += QLatin1Char('@');
        else if (info.isDir())
            relative += QLatin1Char('/');
        entries.append(relative);
    }
    entries.sort();
    return entries;
}

inline bool writeFile(const QString& pPath, const QByteArray& pData)
{
    QFile file(pPath);
    return file.open(QIODevice::WriteOnly) && file.write(pData) == pData.size();
}

inline QByteArray readFile(const QString& pPath)
{
    QFile file(pPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Writes an executable shell script.
inline bool writeScript(const QString& pPath, const QByteArray& pBody)
{
    QFile file(pPath);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + pBody) < 0)
        return false;
    file.close();
    return file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// The content of a file another process writes in one go (one write, or a
// rename into place), once it is there (empty after 30 s without it). A file
// written piece by piece is compared with QTRY_COMPARE_WITH_TIMEOUT and
// readFile() instead.
inline QByteArray readWhenWritten(const QString& pPath)
{
    QFile file(pPath);
    if (!QTest::qWaitFor([&]() { return file.exists() && file.size() > 0; }, 30000))
        return QByteArray();
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Caps the size of files this process may write while it lives (root ignores
// permissions, not this limit).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t pBytes)
    {
        getrlimit(RLIMIT_FSIZE, &var_Saved);
        var_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = var_Saved;
        limit.rlim_cur = pBytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &var_Saved);
        std::signal(SIGXFSZ, var_OldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit var_Saved {};
    void (*var_OldHandler)(int) = nullptr;
};
// A small file system of its own (tmpfs, mounted on a temporary folder, or on
// the existing folder pAt, while this lives). Folders made in it before fill() can still take new empty
// files afterwards, but no byte more. Mounting needs root: a test that cannot
// mount skips with error().
class FullDisk
{
public:
    explicit FullDisk(const QString& pAt = QString()) : var_Path(pAt.isEmpty() ? var_Dir.path() : pAt)
    {
        if (!var_Dir.isValid()) {
            var_Error = QStringLiteral("No temporary folder for the small disk.");
            return;
        }
        if (::mount("tmpfs", QFile::encodeName(var_Path).constData(), "tmpfs", 0, "size=64k") != 0) {
            var_Error = QStringLiteral("A small disk can't be mounted here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        var_Mounted = true;
    }
    ~FullDisk()
    {
        if (var_Mounted)
            ::umount2(QFile::encodeName(var_Path).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool isMounted() const { return var_Mounted; }
    QString error() const { return var_Error; }
    QString path() const { return var_Path; }
    QString filePath(const QString& pName) const { return var_Path + QLatin1Char('/') + pName; }

    // Writes a filler file until the disk takes no byte more; true once full.
    bool fill()
    {
        QFile filler(filePath(QStringLiteral(".filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'f');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("f", 1) == 1) {
        }
        return true;
    }

private:
    QTemporaryDir var_Dir;
    QString var_Path;
    QString var_Error;
    bool var_Mounted = false;
};

// Mounts pDisk's small file system or skips the test.
#define KR_REQUIRE_FULL_DISK(pDisk)                                                                                      \
    do {                                                                                                                 \
        if (!(pDisk).isMounted())                                                                                        \
            QSKIP(qPrintable((pDisk).error()));                                                                          \
    } while (false)
} // namespace KR_TestFiles

#endif // KR_TESTFILES_H

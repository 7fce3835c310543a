/*
 * Answers file requests from a remote client: func_Execute dispatches on the command, and each
 * handler splits the '|'-separated request and finds its folder in the settings. A file is
 * accepted only when its names are single plain components and its resolved path lies strictly
 * inside that folder. A found file is answered by APP_FTP_FILE with its name and fixed size and
 * the open file attached; a miss is answered by APP_FTP_ERROR with text. Moving a line program to
 * backup goes through a temporary copy, so a failed step can undo itself or say where the program
 * is kept.
 */
#include "KR_FileRequests.h"

#include "CMDs.h"
#include "KR_FileBase.h"
#include "KR_FrameText.h"
#include "KR_ModuleSettings.h"
#include "KR_OfferedFile.h"
#include "TQuenlow_NS.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

namespace
{
// Missing fields are padded with empty strings so at() below stays in range: "A|B" with 3 gives A,
// B and an empty third; surplus fields are kept.
QStringList fields(const QByteArray& pData, int pCount)
{
    QStringList list = QString::fromLocal8Bit(pData).split(QLatin1Char('|'));
    while (list.size() < pCount)
        list.append(QString());
    return list;
}

QByteArray frameText(const QString& pText) { return KR_FrameText::func_SafeField(pText).toLocal8Bit(); }

// Only an existing directory yields a path, resolved through links; anything else is empty, which
// makes func_IsInside refuse.
QString canonicalFolder(const QString& pFolder)
{
    if (pFolder.isEmpty())
        return QString();
    const QFileInfo info(pFolder);
    return info.isDir() ? info.canonicalFilePath() : QString();
}
} // namespace

KR_FileRequests::KR_FileRequests(QSettings* pSettings) : var_Settings(pSettings) {}

KR_FileRequests::~KR_FileRequests() = default;

KR_FileRequests::Answer KR_FileRequests::func_Execute(int pCommand, const QByteArray& pData)
{
    switch (pCommand) {
    case TQuenlow_NS::FTP_DOWNLOAD_ORDERPART_DXF: return func_OrderPartDxf(pData);
    case TQuenlow_NS::FTP_DOWNLOAD_ORDERPART_PRG: return func_OrderPartPrg(pData);
    case TQuenlow_NS::FTP_DOWNLOAD_CUTTING_LAYOUT: return func_CuttingLayout(pData);
    case TQuenlow_NS::FTP_DOWNLOAD_DONATONI_PGM: return func_LinePgm(pData);
    case TQuenlow_NS::DONATONI_MOVE_PROGRAM_TOBACKUP: return func_MoveProgramToBackup(pData);
    // An unknown command gets a default-constructed Answer.
    default: return Answer();
    }
}

// Accepts one path component only: 12345_2 passes, while ".", "..", any separator, a drive colon,
// a wildcard or bracket character, or a NUL fails, so a name cannot leave its folder or become a
// pattern.
bool KR_FileRequests::func_IsPlainName(const QString& pName)
{
    if (pName.isEmpty() || pName == QLatin1String(".") || pName == QLatin1String(".."))
        return false;
    static const QString forbidden = QStringLiteral("/\\:*?[]");
    for (const QChar character : pName) {
        if (forbidden.contains(character) || character.unicode() == 0)
            return false;
    }
    return true;
}

// Both sides are resolved through links and dot segments, and a missing one refuses; the trailing
// slash keeps /data/orders2/x out of /data/orders, and the size check refuses the folder itself.
bool KR_FileRequests::func_IsInside(const QString& pPath, const QString& pFolder)
{
    const QString folder = canonicalFolder(pFolder);
    const QString path = QFileInfo(pPath).canonicalFilePath();
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return path.startsWith(prefix) && path.size() > prefix.size();
}

bool KR_FileRequests::func_CopyFiles(QString& pError, QList<QString>& pSources, QString& pTarget)
{
    return KR_FileBase::func_CopyFiles(pError, pSources, pTarget);
}

bool KR_FileRequests::func_DeleteFiles(QString& pError, QList<QString>& pPaths)
{
    return KR_FileBase::func_DeleteFiles(pError, pPaths);
}

// Puts back into pFolder what is missing of pCopy: an absent entry is copied whole, a directory
// present on both sides and not a link is walked, and anything else already present is left as it
// is; the first failed copy stops the walk.
bool KR_FileRequests::func_RestoreMissing(const QString& pCopy, const QString& pFolder, QString& pError)
{
    const QFileInfo copy(pCopy);
    const QString original = QStringLiteral("%1/%2").arg(pFolder, copy.fileName());
    const QFileInfo there(original);
    // A dangling link counts as present and is not overwritten.
    if (!there.exists() && !there.isSymLink()) {
        QList<QString> back{pCopy};
        QString folder = pFolder;
        return func_CopyFiles(pError, back, folder);
    }
    if (!copy.isDir() || copy.isSymLink() || !there.isDir() || there.isSymLink())
        return true;
    const QFileInfoList entries = QDir(pCopy).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!func_RestoreMissing(entry.filePath(), original, pError))
            return false;
    }
    return true;
}

QString KR_FileRequests::func_Text(const QString& pKey) const
{
    return KR_ModuleSettings::func_IniValue(var_Settings, pKey).toString();
}

bool KR_FileRequests::func_Flag(const QString& pKey) const
{
    return KR_ModuleSettings::func_IniValue(var_Settings, pKey).toBool();
}

QString KR_FileRequests::func_LineFolder(const QString& pDepartment, const QString& pLine) const
{
    // A separator in either name would reach another settings key.
    if (!func_IsPlainName(pDepartment) || !func_IsPlainName(pLine))
        return QString();
    return func_Text(QStringLiteral("DEPARTMENTS/%1/%2/Path").arg(pDepartment, pLine)).trimmed();
}

KR_FileRequests::Answer KR_FileRequests::func_HandOver(const QString& pPath)
{
    // The size offered is fixed here: the channel sends exactly that many
    // bytes of the file as it is now, or none.
    QSharedPointer<KR_OfferedFile> file(new KR_OfferedFile(pPath));
    if (!file->func_Open())
        return func_Error(file->errorString());
    Answer answer;
    answer.var_Command = CMDs::APP_FTP_FILE;
    // The answer reads name|size, for example A1.7.dxf|2048.
    answer.var_Data = frameText(QFileInfo(pPath).fileName()) + '|' + QByteArray::number(file->func_OfferedSize());
    answer.var_File = file;
    return answer;
}

KR_FileRequests::Answer KR_FileRequests::func_Error(const QString& pText)
{
    Answer answer;
    answer.var_Command = CMDs::APP_FTP_ERROR;
    answer.var_Data = frameText(pText);
    return answer;
}

// Expects date|order|part with a yyyy-MM-dd date; the file is looked for as
// folder/dd-MM-yyyy/order/order.part.dxf, first in the orders folder and then in its backup, and
// an unreadable date leaves the date segment empty.
KR_FileRequests::Answer KR_FileRequests::func_OrderPartDxf(const QByteArray& pData)
{
    const QString orders = func_Text(QStringLiteral("NETWORK/Folder/Orders"));
    const QString backup = func_Text(QStringLiteral("NETWORK/Folder/OrdersBackup"));
    const QStringList list = fields(pData, 3);
    const QDate date = QDate::fromString(list.at(0), QStringLiteral("yyyy-MM-dd"));
    const QString dateFolder = date.isValid() ? date.toString(QStringLiteral("dd-MM-yyyy")) : QString();
    const QString order = list.at(1).trimmed();
    const QString part = list.at(2).trimmed();
    const QString fileName = QStringLiteral("%1.%2.dxf").arg(order, part);
    if (func_IsPlainName(order) && func_IsPlainName(part)) {
        for (const QString& folder : {orders, backup}) {
            if (folder.isEmpty())
                continue;
            const QString path = QStringLiteral("%1/%2/%3/%4").arg(folder, dateFolder, order, fileName);
            if (QFileInfo(path).isFile() && func_IsInside(path, folder))
                return func_HandOver(path);
        }
    }
    return func_Error(QStringLiteral("No File %1").arg(fileName));
}

KR_FileRequests::Answer KR_FileRequests::func_OrderPartPrg(const QByteArray& pData)
{
    const QStringList list = fields(pData, 2);
    // The upper-cased group names the settings group that holds the source folder, the extension
    // and the folder flag.
    const QString group = list.at(0).trimmed().toUpper();
    const QString program = list.at(1).trimmed();
    if (!func_IsPlainName(group))
        return func_Error(QStringLiteral("No Network Folder"));
    const QString source = func_Text(QStringLiteral("%1/Lan_Src").arg(group)).trimmed();
    const QString extension = func_Text(QStringLiteral("%1/Prg_Extension").arg(group)).trimmed();
    const bool inFolder = func_Flag(QStringLiteral("%1/Prg_In_Folder").arg(group));

    QStringList patterns;
    // The extension as written, upper case and lower case, without repeats: Pgm gives
    // program*.Pgm, program*.PGM and program*.pgm.
    for (const QString& ext : {extension, extension.toUpper(), extension.toLower()}) {
        const QString pattern = QStringLiteral("%1*.%2").arg(program, ext);
        if (!patterns.contains(pattern))
            patterns.append(pattern);
    }
    if (source.isEmpty() || !QFileInfo(source).isDir())
        return func_Error(QStringLiteral("No Network Folder"));
    const QString noProgram = QStringLiteral("No Program %1").arg(program);
    // Checked before the patterns are used, so a wildcard in the program name cannot widen the
    // match.
    if (!func_IsPlainName(program))
        return func_Error(noProgram);
    QString folder = source;
    // With the flag set, the program has a folder of its own under the source.
    if (inFolder) {
        folder = QStringLiteral("%1/%2").arg(source, program);
        if (!QFileInfo(folder).isDir() || !func_IsInside(folder, source))
            return func_Error(noProgram);
    }
    const QDir dir(folder);
    // The program's own file comes first, then the other matches in name
    // order: directory order is unsorted, and a scan of 12345_2 must not
    // fetch 12345_20's program.
    QStringList files;
    for (const QString& ext : {extension, extension.toUpper(), extension.toLower()}) {
        const QString exact = QStringLiteral("%1.%2").arg(program, ext);
        if (!files.contains(exact) && QFileInfo(dir.filePath(exact)).isFile())
            files.append(exact);
    }
    // The exact file may appear again here; either way, the first entry inside the folder wins.
    files += dir.entryList(patterns, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString path = dir.filePath(file);
        if (func_IsInside(path, folder))
            return func_HandOver(path);
    }
    return func_Error(noProgram);
}

KR_FileRequests::Answer KR_FileRequests::func_CuttingLayout(const QByteArray& pData)
{
    const QString folder = func_Text(QStringLiteral("NETWORK/Folder/Layouts")).trimmed();
    // The whole request is the layout name, answered from the layouts folder as name.pdf.
    const QString layout = QString::fromLocal8Bit(pData).trimmed();
    const QString fileName = QStringLiteral("%1.pdf").arg(layout);
    if (func_IsPlainName(layout) && !folder.isEmpty()) {
        const QString path = QStringLiteral("%1/%2").arg(folder, fileName);
        if (QFileInfo(path).isFile() && func_IsInside(path, folder))
            return func_HandOver(path);
    }
    return func_Error(QStringLiteral("No File %1").arg(fileName));
}

KR_FileRequests::Answer KR_FileRequests::func_LinePgm(const QByteArray& pData)
{
    const QStringList list = fields(pData, 3);
    // Expects department|line|program; the file is lineFolder/program/program.Pgm.
    const QString program = list.at(2).trimmed();
    const QString folder = func_LineFolder(list.at(0).trimmed(), list.at(1).trimmed());
    const QString fileName = QStringLiteral("%1.Pgm").arg(program);
    if (func_IsPlainName(program) && !folder.isEmpty()) {
        const QString path = QStringLiteral("%1/%2/%3").arg(folder, program, fileName);
        if (QFileInfo(path).isFile() && func_IsInside(path, folder))
            return func_HandOver(path);
    }
    return func_Error(QStringLiteral("No File %1").arg(fileName));
}

KR_FileRequests::Answer KR_FileRequests::func_MoveProgramToBackup(const QByteArray& pData)
{
    const QStringList list = fields(pData, 3);
    const QString program = list.at(2).trimmed();
    const QString lineFolder = func_LineFolder(list.at(0).trimmed(), list.at(1).trimmed());
    // The answer repeats the request's command; empty data means the move succeeded, and any text
    // is the reason it did not.
    Answer answer;
    answer.var_Command = TQuenlow_NS::DONATONI_MOVE_PROGRAM_TOBACKUP;

    const QString source = QStringLiteral("%1/%2").arg(lineFolder, program);
    QString backupFolder = QStringLiteral("%1/backup").arg(lineFolder);
    // The backup folder itself is no program: it would be moved into itself.
    const QString backupPath = QFileInfo(backupFolder).canonicalFilePath();
    // The canonical comparison also catches another spelling of the path, or a link, that resolves
    // to the backup folder.
    const bool isBackup = program == QLatin1String("backup")
                          || (!backupPath.isEmpty() && QFileInfo(source).canonicalFilePath() == backupPath);
    if (lineFolder.isEmpty() || !func_IsPlainName(program) || isBackup || !QFileInfo::exists(source)
        || !func_IsInside(source, lineFolder)) {
        answer.var_Data = frameText(QStringLiteral("No Program %1").arg(program));
        return answer;
    }
    const QString target = QStringLiteral("%1/%2").arg(backupFolder, program);

    // The temporary folder and the snapshot in it are removed when this function returns.
    QTemporaryDir temporary;
    if (!temporary.isValid()) {
        answer.var_Data = frameText(temporary.errorString());
        return answer;
    }
    QString temporaryFolder = temporary.path();
    const QString temporaryCopy = QStringLiteral("%1/%2").arg(temporaryFolder, program);

    QString error;
    QList<QString> sources{source};
    // The snapshot is taken first, so the backup and any restore both come from one copy made
    // before anything changed.
    if (!func_CopyFiles(error, sources, temporaryFolder)) {
        answer.var_Data = frameText(error);
        return answer;
    }

    // The program leaves the line only once its backup copy is whole; a
    // failed copy takes away what it made of a backup that was not there.
    const bool targetExisted = QFileInfo::exists(target);
    // Deletes the target only when this move created it; an older backup of the same name is kept.
    const auto removeNewBackup = [&]() {
        if (targetExisted || !QFileInfo::exists(target))
            return;
        QString cleanError;
        QList<QString> created{target};
        func_DeleteFiles(cleanError, created);
    };
    QList<QString> copy{temporaryCopy};
    if (!func_CopyFiles(error, copy, backupFolder)) {
        removeNewBackup();
        answer.var_Data = frameText(error);
        return answer;
    }

    QList<QString> sourceList{source};
    // On success the data stays empty.
    if (func_DeleteFiles(error, sourceList))
        return answer;

    // A deletion that failed: what it took from the line is put back (what
    // it left is not touched: a file that could not be deleted may well not
    // be written either), and the program stays there alone, whole. When
    // that fails, the backup this move made is the one whole copy, and the
    // answer says where it is.
    QString restoreError;
    // A full restore makes the new backup redundant, so it is removed.
    if (func_RestoreMissing(temporaryCopy, lineFolder, restoreError))
        removeNewBackup();
    else
        error += QStringLiteral("\nRestoring the program failed: %1\nThe program is kept in {%2}.").arg(restoreError, target);
    answer.var_Data = frameText(error);
    return answer;
}

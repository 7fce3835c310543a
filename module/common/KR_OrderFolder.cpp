/*
 * Finds an order's project file and drawings by the folder's name, builds the order CSV column
 * lists and a configured CSV object, and copies an order folder into the order store. The copy
 * first checks that the names are single path components and that the resolved target lies in the
 * store and apart from the source. It then builds the whole copy in a hidden ReadyFolder beside
 * the target and swaps it in with func_ReplaceFolder, so the target is either the old folder or
 * the complete new one. ReadyFolder's destructor removes an unfinished copy on every early return.
 */
#include "KR_OrderFolder.h"

#include "KR_FileBase.h"
#include "KR_Static.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUuid>

#include <algorithm>

namespace
{
const QString kModuleName = QStringLiteral("TovikQuenlow");

QVariant func_SqlSetting(const QString& pKey)
{
    // Example: "DXF/FileNameFilter" is looked up as "TovikQuenlow/DXF/FileNameFilter".
    return KR_Static::var_SqlSettings.value(QStringLiteral("%1/%2").arg(kModuleName, pKey));
}

QString func_IniSetting(const QString& pKey)
{
    QSettings* settings = KR_Static::var_Settings.value(kModuleName, nullptr);
    // When no ini file is registered the value reads as empty, and func_CopyOrderFolder refuses an
    // empty store root.
    return settings ? settings->value(pKey).toString() : QString();
}

// A name that can stand as one path component: not empty, not "." or "..",
// no separator, drive colon or wildcard.
bool func_IsPlainName(const QString& pName)
{
    // The names are also placed in QDir name filters below, where '*', '?', '[' and ']' would
    // match other files.
    if (pName.isEmpty() || pName == QLatin1String(".") || pName == QLatin1String(".."))
        return false;
    for (const QChar c : pName) {
        switch (c.unicode()) {
        case '/':
        case '\\':
        case ':':
        case '*':
        case '?':
        case '[':
        case ']':
            return false;
        default:
            break;
        }
    }
    return true;
}

// The path with symbolic links, "." and ".." resolved; the part that does not
// exist yet is appended to its nearest existing folder.
QString func_CanonicalPath(const QString& pPath)
{
    const QFileInfo info(pPath);
    // An existing path is resolved completely by QFileInfo.
    if (info.exists())
        return info.canonicalFilePath();
    QString existing = QDir::cleanPath(info.absoluteFilePath());
    QString rest;
    // Walks up one component at a time until a folder exists. For "/store/d1/o1" with only
    // "/store" present, rest becomes "/d1/o1" and the result is the resolved "/store" + "/d1/o1".
    while (!QFileInfo::exists(existing)) {
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        // No slash is left only when no existing folder is ever reached; the path then comes back
        // cleaned but unresolved.
        if (slash < 0)
            return QDir::cleanPath(info.absoluteFilePath());
        rest.prepend(existing.mid(slash));
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    const QString base = QFileInfo(existing).canonicalFilePath();
    // Under "/" the rest already starts with a slash, which avoids "//d1".
    return base == QLatin1String("/") ? rest : base + rest;
}

bool func_IsSameOrInside(const QString& pPath, const QString& pFolder)
{
    // Requiring the slash keeps "/a/bc" from counting as inside "/a/b".
    return pPath == pFolder || pPath.startsWith(pFolder.endsWith(QLatin1Char('/')) ? pFolder : pFolder + QLatin1Char('/'));
}

// A hidden folder beside the target, removed again unless kept.
class ReadyFolder
{
public:
    ReadyFolder(const QString& pParent, const QString& pOrder)
    {
        // Named ".<order>.copy-<32 hex digits>" in the date folder: the random part keeps
        // concurrent copies apart, and the leading dot hides the folder on Unix-like systems.
        const QString path =
            QStringLiteral("%1/.%2.copy-%3").arg(pParent, pOrder, QUuid::createUuid().toString(QUuid::Id128));
        // mkdir fails when the path exists or its parent is missing, and the guard then stays
        // invalid.
        if (QDir().mkdir(path))
            var_Path = path;
    }
    ~ReadyFolder()
    {
        // Removes the whole partial copy; a kept folder, or one never created, is left alone.
        if (!var_Keep && !var_Path.isEmpty())
            QDir(var_Path).removeRecursively();
    }
    ReadyFolder(const ReadyFolder&) = delete;
    ReadyFolder& operator=(const ReadyFolder&) = delete;

    bool isValid() const { return !var_Path.isEmpty(); }
    QString path() const { return var_Path; }
    QString filePath(const QString& pName) const { return var_Path + QLatin1Char('/') + pName; }
    void keep() { var_Keep = true; }

private:
    QString var_Path;
    bool var_Keep = false;
};

bool func_Copy(const QList<QString>& pSources, const QString& pTarget)
{
    // Local copies are made because KR_FileBase::func_CopyFiles takes non-const references; its
    // error text is dropped.
    QList<QString> sources = pSources;
    QString target = pTarget;
    QString error;
    return KR_FileBase::func_CopyFiles(error, sources, target);
}

// Replaces pTarget by pReady; the old target goes only once the new one stands.
bool func_ReplaceFolder(const QString& pReady, const QString& pTarget, const QString& pParent, const QString& pOrder)
{
    const QFileInfo old(pTarget);
    // A dangling symbolic link does not exist, yet it is a link, so it is moved aside like a
    // folder instead of being renamed over.
    if (!old.exists() && !old.isSymLink())
        return QDir().rename(pReady, pTarget);

    const QString aside = QStringLiteral("%1/.%2.old-%3").arg(pParent, pOrder, QUuid::createUuid().toString(QUuid::Id128));
    // The old target is moved aside first; if that fails, nothing has changed.
    if (!QDir().rename(pTarget, aside))
        return false;
    if (!QDir().rename(pReady, pTarget)) {
        // Puts the old folder back; the ready copy is left for its guard to remove.
        QDir().rename(aside, pTarget);
        return false;
    }
    QList<QString> leftovers {aside};
    QString error;
    // The folder set aside is deleted best-effort; a failed deletion does not undo the swap, and
    // true is still returned.
    KR_FileBase::func_DeleteFiles(error, leftovers);
    return true;
}
} // namespace

namespace TQuenlow_NS
{
QString func_FindProjectFile(QString pFolder, QString pBaseName)
{
    if (!func_IsPlainName(pBaseName) || !QFileInfo(pFolder).isDir())
        return QString();
    const QStringList extensions = func_SqlSetting(QStringLiteral("ORDER/PROJECT_FILE/Extentions")).toString().split(QLatin1Char(','));
    const QDir dir(pFolder);
    // The first extension of the setting that has a file wins.
    for (const QString& extension : extensions) {
        // Example: base "ORD1" with extensions "prj,xml" tries "ORD1.prj" and then "ORD1.xml".
        // Within one extension, the first name in case-insensitive order is taken.
        const QFileInfoList files = dir.entryInfoList({QStringLiteral("%1.%2").arg(pBaseName, extension)}, QDir::Files,
                                                      QDir::Name | QDir::IgnoreCase);
        if (!files.isEmpty())
            return files.first().filePath();
    }
    return QString();
}

QString func_GetProjectFile(QString pOrderFolder)
{
    // cleanPath drops a trailing slash, so the folder's own name is read.
    const QFileInfo info(QDir::cleanPath(pOrderFolder));
    if (!info.isDir())
        return QString();
    // baseName stops at the first dot, so folder "ORD1.v2" looks for "ORD1.<extension>".
    return func_FindProjectFile(info.filePath(), info.baseName());
}

QStringList func_GetDxfFiles(QString pOrderFolder)
{
    const QFileInfo info(QDir::cleanPath(pOrderFolder));
    const QString base = info.baseName();
    if (!info.isDir() || !func_IsPlainName(base))
        return QStringList();
    const QStringList filters = func_SqlSetting(QStringLiteral("DXF/FileNameFilter")).toString().split(QLatin1Char('|'));
    QStringList patterns;
    for (const QString& filter : filters)
        patterns.append(base + filter);
    QStringList paths;
    const QFileInfoList files = QDir(info.filePath()).entryInfoList(patterns, QDir::Files);
    for (const QFileInfo& file : files)
        paths.append(file.filePath());
    // Sorting by the full path text makes the order independent of the directory listing.
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool func_CopyOrderFolder(QString pSourceFolder, QString pDateFolder, QString pOrder)
{
    // Names from manifests and requests stand as single path components.
    const QString root = func_IniSetting(QStringLiteral("NETWORK/Folder/Orders"));
    if (root.trimmed().isEmpty() || !func_IsPlainName(pDateFolder) || !func_IsPlainName(pOrder))
        return false;
    const QString dateFolder = QStringLiteral("%1/%2").arg(root, pDateFolder);
    const QString target = QStringLiteral("%1/%2/%3").arg(root, pDateFolder, pOrder);
    // The project file is searched before the checks; an empty result fails the copy below.
    const QString projectFile = func_FindProjectFile(pSourceFolder, pOrder);

    // Compared as resolved paths: the target must lie in the store and must
    // neither be the source nor hold it or lie inside it.
    const QString source = func_CanonicalPath(pSourceFolder);
    const QString resolvedTarget = func_CanonicalPath(target);
    // Refuses copying a folder onto itself, into itself, or over a folder that holds it.
    if (func_IsSameOrInside(source, resolvedTarget) || func_IsSameOrInside(resolvedTarget, source))
        return false;
    if (!func_IsSameOrInside(resolvedTarget, func_CanonicalPath(root)))
        return false;
    // The source folder's own name must equal the order, so ".../ORD1" copies only as ORD1.
    if (QFileInfo(QDir::cleanPath(pSourceFolder)).fileName() != pOrder)
        return false;
    if (projectFile.isEmpty() || !QFileInfo(projectFile).isFile())
        return false;

    // The copy is made beside the target and takes its place when complete.
    if (!QDir().mkpath(dateFolder))
        return false;
    ReadyFolder ready(dateFolder, pOrder);
    if (!ready.isValid())
        return false;
    // Every failed step returns false; the guard then removes the ready folder and the old target
    // stays untouched.
    if (!func_Copy({projectFile}, ready.path()))
        return false;

    const QDir sourceDir(pSourceFolder);
    // A "Csv" subfolder is used when present, otherwise the source folder itself; the copy always
    // gets a "Csv" folder.
    const QString csvFolder = sourceDir.exists(QStringLiteral("Csv")) ? sourceDir.filePath(QStringLiteral("Csv")) : sourceDir.path();
    const QString readyCsv = ready.filePath(QStringLiteral("Csv"));
    // The placeholders are swapped, so "%2/%1.csv" gives "<csvFolder>/<order>.csv".
    if (!QDir().mkpath(readyCsv) || !func_Copy({QStringLiteral("%2/%1.csv").arg(pOrder, csvFolder)}, readyCsv))
        return false;

    const QString imagesFolder = sourceDir.exists(QStringLiteral("Images")) ? sourceDir.filePath(QStringLiteral("Images")) : sourceDir.path();
    const QString readyImages = ready.filePath(QStringLiteral("Images"));
    if (!QDir().mkpath(readyImages))
        return false;
    QList<QString> photos;
    const QFileInfoList images =
        QDir(imagesFolder).entryInfoList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files);
    for (const QFileInfo& image : images)
        photos.append(image.filePath());
    if (!func_Copy(photos, readyImages))
        return false;

    // A failure here also leaves the old target in place.
    if (!func_ReplaceFolder(ready.path(), target, dateFolder, pOrder))
        return false;
    // The ready folder has become the target, so the guard must not remove that path.
    ready.keep();
    return true;
}

QList<KR_CsvModel::ModelColumn> func_GetOrderCsvColumns(int pList)
{
    struct Column
    {
        const char* title;
        int type;
    };
    static const Column columns[] = {
        {"Order ID", QMetaType::QString},   {"Plan ID", QMetaType::QString},        {"SKU", QMetaType::QString},
        {"IFS Barcode ID", QMetaType::QString}, {"Qty", QMetaType::Int},            {"Lenght", QMetaType::Double},
        {"Width", QMetaType::Double},       {"Thickness", QMetaType::Double},       {"Colour", QMetaType::QString},
        {"Instalation Date", QMetaType::QDate}, {"Run Number", QMetaType::QString}, {"Corner A", QMetaType::QString},
        {"Corner B", QMetaType::QString},   {"Corner C", QMetaType::QString},       {"Corner D", QMetaType::QString},
        {"Worktop Type", QMetaType::QString}, {"Polished Left", QMetaType::QString}, {"Polished Top", QMetaType::QString},
        {"Polished Right", QMetaType::QString}, {"Polished Bottom", QMetaType::QString}};

    QList<KR_CsvModel::ModelColumn> list;
    // Only list 0 (typed) and list 1 (all text) exist; any other number gives no columns.
    if (pList != 0 && pList != 1)
        return list;
    int position = 0;
    for (const Column& column : columns) {
        const int type = pList == 0 ? column.type : int(QMetaType::QString);
        // Positions run from 0 to 19 in table order, and the titles are kept exactly as spelled in
        // the table.
        list.append(KR_CsvModel::ModelColumn(type, QString::fromLatin1(column.title), position++, 1.0));
    }
    return list;
}

KR_Csv* func_SetCsvSettings(KR_Csv::CsvMode pMode)
{
    const QString separator = func_SqlSetting(QStringLiteral("ORDER/CSV/Separator")).toString();
    // A missing or non-numeric row count reads as 0.
    const int rowsToRead = func_SqlSetting(QStringLiteral("ORDER/CSV/ReadRowCount")).toInt();
    const bool importTitles = func_SqlSetting(QStringLiteral("ORDER/CSV/Import_FirstRowTitles")).toBool();
    const bool importFramed = func_SqlSetting(QStringLiteral("ORDER/CSV/Import_ValueIsFramed")).toBool();
    const QString importFrame = func_SqlSetting(QStringLiteral("ORDER/CSV/Import_ValueFrame")).toString();
    const bool exportTitles = func_SqlSetting(QStringLiteral("ORDER/CSV/Export_FirstRowTitles")).toBool();
    const bool exportFramed = func_SqlSetting(QStringLiteral("ORDER/CSV/Export_ValueIsFramed")).toBool();
    const QString exportFrame = func_SqlSetting(QStringLiteral("ORDER/CSV/Export_ValueFrame")).toString();
    const QList<KR_CsvModel::ModelColumn> typedColumns = func_GetOrderCsvColumns(0);
    const QList<KR_CsvModel::ModelColumn> textColumns = func_GetOrderCsvColumns(1);

    // The caller owns the returned object.
    auto* csv = new KR_Csv(pMode);
    // Reading uses the typed columns and writing uses the text columns; CSV_IMPORT_EXPORT sets up
    // both with the same separator.
    if (pMode == KR_Csv::CSV_IMPORT || pMode == KR_Csv::CSV_IMPORT_EXPORT) {
        csv->func_SetColumns(typedColumns, KR_Csv::CSV_IMPORT);
        csv->func_SetSeparator(separator, KR_Csv::CSV_IMPORT);
        csv->func_SetValueFrame(importFrame, KR_Csv::CSV_IMPORT);
        csv->func_SetImportRowsToRead(rowsToRead);
        csv->func_SetFirstRowIsTitles(importTitles, KR_Csv::CSV_IMPORT);
        csv->func_SetValueIsFramed(importFramed, KR_Csv::CSV_IMPORT);
    }
    if (pMode == KR_Csv::CSV_EXPORT || pMode == KR_Csv::CSV_IMPORT_EXPORT) {
        csv->func_SetColumns(textColumns, KR_Csv::CSV_EXPORT);
        csv->func_SetSeparator(separator, KR_Csv::CSV_EXPORT);
        csv->func_SetValueFrame(exportFrame, KR_Csv::CSV_EXPORT);
        csv->func_SetFirstRowIsTitles(exportTitles, KR_Csv::CSV_EXPORT);
        csv->func_SetValueIsFramed(exportFramed, KR_Csv::CSV_EXPORT);
    }
    return csv;
}
} // namespace TQuenlow_NS

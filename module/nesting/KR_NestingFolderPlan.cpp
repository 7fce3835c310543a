/*
 * Turns the module settings into a plan for each local nesting folder. For each entry of a fixed
 * table, in table order, it builds the source path from a root setting and a sub-folder setting
 * and reads an optional target setting. It refuses the folder when a needed setting is empty or
 * the target resolves to the source itself. Otherwise it lists what the folder holds: folders with
 * a file pattern list matching files, and the one without a pattern lists sub-folders matching the
 * slab templates the caller passes in. Settings are read only through the caller's reader
 * function, so the plan touches the file system only to list entries and resolve paths.
 */
#include "KR_NestingFolderPlan.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>

namespace
{
// One table entry: the enum value naming the folder, the setting key of its sub-folder, the file
// pattern to list and the setting key of its target.
struct FolderKind
{
    KR_Thread_NestingFinished::NestingFolders var_Folder;
    const char* var_SourceKey;
    const char* var_Pattern; // null: standing programs (slab templates)
    const char* var_TargetKey; // null: purge
};

// Every source path is this setting's value, a slash, then the folder's own sub-folder setting.
const char* const kRootKey = "MODE_NESTING/Folder/Local/NestingData";

// The folders in the order the step lists them.
const FolderKind kFolders[] = {
    {KR_Thread_NestingFinished::NESTEDPARTS, "MODE_NESTING/Folder/Local/Nested_Parts", "*.est", nullptr},
    {KR_Thread_NestingFinished::NESTEDPARTS_CNC, "MODE_NESTING/Folder/Local/Nested_Parts_CNC", "*.est",
     "NETWORK/Folder/Nested_Parts"},
    {KR_Thread_NestingFinished::NESTEDPARTS_JET, "MODE_NESTING/Folder/Local/Nested_Parts_WaterJet", "*.est",
     "NETWORK/Folder/Nested_Parts_WaterJet"},
    {KR_Thread_NestingFinished::NESTEDPARTS_BKP, "MODE_NESTING/Folder/Local/Nested_Parts_Backup", "*.est",
     "NETWORK/Folder/Nested_Parts_Backup"},
    {KR_Thread_NestingFinished::PROJECTS, "MODE_NESTING/Folder/Local/Nesting_Projects", "*.est",
     "NETWORK/Folder/Nesting_Projects"},
    {KR_Thread_NestingFinished::LAYOUTS, "MODE_NESTING/Folder/Local/Layouts", "*.pdf", "NETWORK/Folder/Layouts"},
    {KR_Thread_NestingFinished::STANDING_PROGRAMS, "MODE_NESTING/Folder/Local/StandingPrograms", nullptr, nullptr},
};

// Refusal text naming the folder by its enum key and quoting the setting key whose value came back
// empty.
QString func_EmptySetting(const QString& pName, const char* pKey)
{
    return QStringLiteral("Folder '%1' is left alone: the setting \"%2\" is empty").arg(pName, QLatin1String(pKey));
}
} // namespace

QList<KR_NestingFolderPlan::Row> KR_NestingFolderPlan::func_Build(const SettingReader& pSetting,
                                                                  const QStringList& pSlabTemplates)
{
    // The enum's meta data turns each folder value into its key name, which is used only in
    // refusal texts.
    const QMetaEnum keys = QMetaEnum::fromType<KR_Thread_NestingFinished::NestingFolders>();
    const QString root = pSetting(QLatin1String(kRootKey));
    QList<Row> rows;
    for (const FolderKind& kind : kFolders)
    {
        Row row;
        row.var_Folder = kind.var_Folder;
        const QString name = QString::fromLatin1(keys.valueToKey(kind.var_Folder));
        const QString subFolder = pSetting(QLatin1String(kind.var_SourceKey));
        // For example, root "C:/Nest" and sub-folder "Layouts" give "C:/Nest/Layouts". The path is
        // built even when a part is empty, so a refused row still shows what it would have used.
        row.var_Source = QStringLiteral("%1/%2").arg(root, subFolder);
        if (kind.var_TargetKey != nullptr)
            row.var_Target = pSetting(QLatin1String(kind.var_TargetKey));

        // An empty setting would make the root, or the file system's root,
        // the folder to empty, or turn a move into a purge.
        if (root.isEmpty())
            row.var_Refusal = func_EmptySetting(name, kRootKey);
        else if (subFolder.isEmpty())
            row.var_Refusal = func_EmptySetting(name, kind.var_SourceKey);
        else if (kind.var_TargetKey != nullptr && row.var_Target.isEmpty())
            row.var_Refusal = func_EmptySetting(name, kind.var_TargetKey);
        else if (kind.var_TargetKey != nullptr && func_IsSameFolder(row.var_Source, row.var_Target))
            row.var_Refusal = QStringLiteral("Folder '%1' is left alone: its target is its own folder (%2)")
                                  .arg(name, row.var_Source);

        // Only a row without a refusal is listed, which keeps the rule that a refused folder has
        // no entries.
        if (row.var_Refusal.isEmpty())
        {
            row.var_Entries = kind.var_Pattern != nullptr
                                  ? func_ListFiles(row.var_Source, QLatin1String(kind.var_Pattern))
                                  : func_ListFolders(row.var_Source, pSlabTemplates);
        }
        // Refused rows are appended too, so the result always has one row per table entry, in
        // table order.
        rows.append(row);
    }
    return rows;
}

QStringList KR_NestingFolderPlan::func_ListFiles(const QString& pFolder, const QString& pPattern)
{
    // QDir lists nothing for a folder that does not exist, so a missing source gives an empty list
    // rather than an error.
    QDir dir(pFolder);
    return dir.entryList(QStringList{pPattern}, QDir::Files,
                         QDir::Name | QDir::IgnoreCase);
}

QStringList KR_NestingFolderPlan::func_ListFolders(const QString& pFolder, const QStringList& pPatterns)
{
    // Without a pattern every folder would match; nothing is taken instead.
    if (pPatterns.isEmpty())
        return {};
    QDir dir(pFolder);
    return dir.entryList(pPatterns, QDir::Dirs | QDir::NoDotAndDotDot,
                         QDir::Name | QDir::IgnoreCase);
}

bool KR_NestingFolderPlan::func_IsSameFolder(const QString& pFirst, const QString& pSecond)
{
    // canonicalFilePath resolves links but is empty for a path that does not exist. The cleaned
    // absolute path is used instead, so a missing target can still be compared with its source.
    const auto normal = [](const QString& pPath) {
        const QFileInfo info(pPath);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    return normal(pFirst) == normal(pSecond);
}

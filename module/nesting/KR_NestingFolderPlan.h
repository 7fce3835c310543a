#ifndef KR_NESTINGFOLDERPLAN_H
#define KR_NESTINGFOLDERPLAN_H

#include "KR_Thread_NestingFinished.h"
#include "TovikQuenlow_global.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// What the nesting-finished step does with each local nesting folder: its
// source and target from the module settings and the entries found in it,
// or why the folder is refused.
class TQUENLOW_EXPORT KR_NestingFolderPlan
{
public:
    struct Row
    {
        KR_Thread_NestingFinished::NestingFolders var_Folder = KR_Thread_NestingFinished::NESTEDPARTS;
        QString var_Source;
        // Empty for the folders that are purged.
        QString var_Target;
        QStringList var_Entries;
        // Not empty when the folder must not be touched; it then has no entries.
        QString var_Refusal;
    };

    // The settings value of a key, empty when it is missing.
    using SettingReader = std::function<QString(const QString&)>;

    // One row per folder in the order the step shows them. Standing programs
    // are the sub-folders matching one of pSlabTemplates; none without templates.
    static QList<Row> func_Build(const SettingReader& pSetting, const QStringList& pSlabTemplates);

    // Files of pFolder (no sub-folders) matching pPattern, sorted by name ignoring case.
    static QStringList func_ListFiles(const QString& pFolder, const QString& pPattern);
    // Sub-folders of pFolder matching one of pPatterns, sorted by name ignoring case.
    static QStringList func_ListFolders(const QString& pFolder, const QStringList& pPatterns);
    // True when both paths name the same folder.
    static bool func_IsSameFolder(const QString& pFirst, const QString& pSecond);
};

#endif // KR_NESTINGFOLDERPLAN_H

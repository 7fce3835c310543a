/*
 * Moves the CAM program's machining projects ("<order>_<part>.est") between the nested-parts
 * folder and the machine and backup folders. Folders gathers the folder paths from the settings,
 * func_Check refuses an empty or repeated path, and func_Destinations turns a route number into
 * the folders a project is copied to. func_Run checks the lists and the folders, calls
 * func_GatherBack to pull every .est file back into the nested-parts folder, and then calls
 * func_SortProject for each production row and each stock row. Each row's result flag is written
 * into its status item.
 */
#include "KR_Nesting_Est.h"

#include "KR_FileBase.h"
#include "KR_FileRequests.h"
#include "KR_MessageBox.h"
#include "KR_ModuleSettings.h"
#include "KR_Model_Nesting.h"
#include "KR_Model_StockProducts.h"
#include "TQuenlow_NS.h"

#include <QAbstractProxyModel>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStandardItem>

namespace
{
const QString titleEst = QStringLiteral("WaterJet Projects");

// Reads a key from the module's settings file and trims it, so stray spaces around a folder name
// never reach a path.
QString ini(const char* pKey)
{
    return KR_ModuleSettings::func_IniValue(QLatin1String(pKey)).toString().trimmed();
}
} // namespace

KR_Nesting_Est::Folders KR_Nesting_Est::Folders::func_Read()
{
    // The four folder names are joined onto the NestingData base by func_Make, while the move
    // switch comes from the database setting rather than the settings file.
    return func_Make(ini("MODE_NESTING/Folder/Local/NestingData"), ini("MODE_NESTING/Folder/Local/Nested_Parts"),
                     ini("MODE_NESTING/Folder/Local/Nested_Parts_Backup"),
                     ini("MODE_NESTING/Folder/Local/Nested_Parts_WaterJet"),
                     ini("MODE_NESTING/Folder/Local/Nested_Parts_CNC"),
                     KR_ModuleSettings::func_ToFlag(
                         TQuenlow_NS::func_SqlSetting(QStringLiteral("NESTING/NESTED_PARTS/MoveProjects")).toString()));
}

KR_Nesting_Est::Folders KR_Nesting_Est::Folders::func_Make(const QString& pBase, const QString& pNested,
                                                           const QString& pBackup, const QString& pWaterJet,
                                                           const QString& pCNC, bool pMove)
{
    const QString base = pBase.trimmed();
    // An empty base or an empty name gives an empty path, which func_Check later reports. For
    // example, base "C:/N" and name " CNC " give "C:/N/CNC".
    const auto folder = [&base](const QString& pName) {
        const QString name = pName.trimmed();
        return base.isEmpty() || name.isEmpty() ? QString() : QStringLiteral("%1/%2").arg(base, name);
    };
    Folders folders;
    folders.var_Nested = folder(pNested);
    folders.var_Backup = folder(pBackup);
    folders.var_WaterJet = folder(pWaterJet);
    folders.var_CNC = folder(pCNC);
    folders.var_MoveProjects = pMove;
    return folders;
}

QString KR_Nesting_Est::Folders::func_Check() const
{
    // The nested-parts folder is checked with the other three because it is both the gathering
    // target and the sorting source.
    const QList<QPair<QString, QString>> folders = {{QStringLiteral("Nested_Parts"), var_Nested},
                                                    {QStringLiteral("Nested_Parts_Backup"), var_Backup},
                                                    {QStringLiteral("Nested_Parts_WaterJet"), var_WaterJet},
                                                    {QStringLiteral("Nested_Parts_CNC"), var_CNC}};
    // Empty settings are tested first, so the comparison below never resolves an empty text to the
    // working directory.
    for (const auto& folder : folders) {
        if (folder.second.isEmpty())
            return QStringLiteral("The folder setting %1 is empty").arg(folder.first);
    }
    // Gathering back and sorting again would remove a project that is both
    // source and destination.
    for (int a = 0; a < folders.size(); ++a) {
        for (int b = a + 1; b < folders.size(); ++b) {
            // Paths are made absolute and cleaned before comparing, so "C:/N/CNC" and
            // "C:/N/./CNC/" count as the same folder. Each pair is compared once, which is six
            // comparisons for four folders. The comparison is case-sensitive.
            if (QDir::cleanPath(QFileInfo(folders[a].second).absoluteFilePath())
                == QDir::cleanPath(QFileInfo(folders[b].second).absoluteFilePath()))
                return QStringLiteral("The folders %1 and %2 are the same").arg(folders[a].first, folders[b].first);
        }
    }
    return QString();
}

QStringList KR_Nesting_Est::func_Destinations(int pRoute, const Folders& pFolders)
{
    // Route 1 copies to WaterJet first, and routes 2 and 3 copy to CNC first. With
    // var_MoveProjects set, those routes get only their first folder. Routes 4 to 7 always get
    // both folders and route 8 gets only the backup. Any other route yields an empty list, which
    // func_SortProject returns as -1.
    switch (pRoute) {
    case 1:
        return pFolders.var_MoveProjects ? QStringList{pFolders.var_WaterJet}
                                         : QStringList{pFolders.var_WaterJet, pFolders.var_CNC};
    case 2:
    case 3:
        return pFolders.var_MoveProjects ? QStringList{pFolders.var_CNC}
                                         : QStringList{pFolders.var_CNC, pFolders.var_WaterJet};
    case 4:
    case 5:
    case 6:
    case 7:
        return {pFolders.var_CNC, pFolders.var_WaterJet};
    case 8:
        return {pFolders.var_Backup};
    default:
        return {};
    }
}

bool KR_Nesting_Est::func_GatherBack(QWidget* pParent, const Folders& pFolders)
{
    // Keying by path merges machine folders that share a path into one entry, and the folders are
    // visited in sorted path order.
    QMap<QString, bool> folders;
    folders.insert(pFolders.var_CNC, true);
    folders.insert(pFolders.var_WaterJet, true);
    folders.insert(pFolders.var_Backup, true);
    QString target = pFolders.var_Nested;
    for (auto it = folders.cbegin(); it != folders.cend(); ++it) {
        QStringList files;
        // Only *.est files lying directly in the folder are taken, hidden ones included. A folder
        // that does not exist yields no files and is passed over by the empty test below.
        const QFileInfoList infos =
            QDir(it.key()).entryInfoList({QStringLiteral("*.est")}, QDir::Files | QDir::Hidden, QDir::Name);
        for (const QFileInfo& info : infos)
            files.append(info.absoluteFilePath());
        files.removeDuplicates();
        files.sort(Qt::CaseSensitive);
        if (files.isEmpty())
            continue;
        QString error;
        // The whole batch of a folder is copied before anything is deleted, so a failed copy
        // leaves the originals in place. The first failure stops the loop, and folders already
        // handled stay moved.
        if (!KR_FileBase::func_CopyFiles(error, files, target)) {
            KR_MessageBox::func_Information(pParent, QStringLiteral("NestedParts Moving to Reference (Copy)"), error);
            return false;
        }
        if (!KR_FileBase::func_DeleteFiles(error, files)) {
            KR_MessageBox::func_Information(pParent, QStringLiteral("NestedParts Moving to Reference (Delete)"), error);
            return false;
        }
    }
    return true;
}

int KR_Nesting_Est::func_SortProject(QWidget* pParent, const Folders& pFolders, const QString& pOrder,
                                     const QString& pPart, int pRoute)
{
    // For example, order "A12" and part "7" give "<nested>/A12_7.est". A missing project returns
    // 1, the same flag as a failed copy.
    const QString project = QStringLiteral("%1/%2_%3.est").arg(pFolders.var_Nested, pOrder, pPart);
    if (!QFileInfo(project).isFile())
        return 1;
    const QStringList destinations = func_Destinations(pRoute, pFolders);
    // A route without destinations returns before any copy, so the project stays in the
    // nested-parts folder and the caller writes no flag.
    if (destinations.isEmpty())
        return -1;
    QString error;
    // The project is copied to every destination before the source is removed. A failure at the
    // second destination leaves the first copy in place and keeps the source.
    for (QString destination : destinations) {
        QStringList files{project};
        if (!KR_FileBase::func_CopyFiles(error, files, destination)) {
            KR_MessageBox::func_Information(pParent, QStringLiteral("WaterJet Projects (Copy)"), error);
            return 1;
        }
    }
    QStringList files{project};
    // The source is deleted only after all copies have succeeded, so 2 means the project now
    // exists only in its destination folders.
    if (!KR_FileBase::func_DeleteFiles(error, files)) {
        KR_MessageBox::func_Information(pParent, QStringLiteral("WaterJet Projects (Delete)"), error);
        return 1;
    }
    return 2;
}

bool KR_Nesting_Est::func_Run(QWidget* pParent, const Folders& pFolders, KR_Model_Nesting* pModel,
                              const QAbstractItemModel* pProxy, KR_Model_StockProducts* pStock,
                              const Progress& pProgress, int* pSorted)
{
    // Resetting first lets the caller read 0 after any early refusal.
    if (pSorted)
        *pSorted = 0;
    // Rows are counted through pProxy, so only the rows the proxy exposes are checked and sorted.
    // The stock list is optional.
    const int production = pProxy ? pProxy->rowCount() : 0;
    const int stock = pStock ? pStock->rowCount() : 0;
    if (!pModel || !pProxy || production + stock == 0)
        return false;
    const QString problem = pFolders.func_Check();
    if (!problem.isEmpty()) {
        KR_MessageBox::func_Information(pParent, titleEst, problem);
        return false;
    }
    int notAnalysed = 0;
    // A COL_PATH value of 0 marks a part as not analysed. One such row in either list refuses the
    // run before any file moves.
    for (int row = 0; row < production; ++row)
        notAnalysed += pProxy->index(row, KR_Model_Nesting::COL_PATH).data(Qt::UserRole).toInt() == 0 ? 1 : 0;
    for (int row = 0; row < stock; ++row)
        notAnalysed += pStock->index(row, KR_Model_StockProducts::COL_PATH).data(Qt::UserRole).toInt() == 0 ? 1 : 0;
    if (notAnalysed > 0) {
        KR_MessageBox::func_Information(pParent, titleEst, QStringLiteral("You have non analized parts"));
        return false;
    }
    // Gathering every project back first means each row's project is looked up in the nested-parts
    // folder, even when an earlier run had already sorted it.
    if (!func_GatherBack(pParent, pFolders))
        return false;

    QStringList refused;
    // Names that fail func_IsPlainName are never turned into paths; they keep flag 1 and are
    // listed for one box at the end. Flag -1 leaves the status flag unchanged, the role at
    // UserRole + 11 is cleared for every row, and only flag 2 adds to pSorted.
    const auto sortRow = [&](QStandardItem* pStatus, const QString& pOrder, const QString& pPart, int pRoute) {
        int flag = 1;
        if (KR_FileRequests::func_IsPlainName(pOrder) && KR_FileRequests::func_IsPlainName(pPart))
            flag = func_SortProject(pParent, pFolders, pOrder, pPart, pRoute);
        else
            refused.append(QStringLiteral("%1_%2").arg(pOrder, pPart));
        if (flag > 0)
            pStatus->setData(flag, Qt::UserRole + 5);
        if (flag == 2 && pSorted)
            ++*pSorted;
        pStatus->setData(QString(), Qt::UserRole + 11);
    };

    pModel->func_BeginUpdate();
    for (int row = 0; row < production; ++row) {
        const QModelIndex status = pProxy->index(row, KR_Model_Nesting::COL_STATUS);
        // The status item lives in the source model, so a proxy row is mapped back to its model
        // row. When pProxy is not a QAbstractProxyModel, the proxy row is taken as the model row.
        const int source = qobject_cast<const QAbstractProxyModel*>(pProxy)
                               ? qobject_cast<const QAbstractProxyModel*>(pProxy)->mapToSource(status).row()
                               : row;
        sortRow(pModel->item(source, KR_Model_Nesting::COL_STATUS),
                pProxy->index(row, KR_Model_Nesting::COL_ORDER).data(Qt::UserRole).toString().trimmed(),
                pProxy->index(row, KR_Model_Nesting::COL_PART).data(Qt::UserRole).toString().trimmed(),
                pProxy->index(row, KR_Model_Nesting::COL_PATH).data(Qt::UserRole).toInt());
        // Progress runs from 0 to production-1 for the production rows and then continues from
        // production for the stock rows, giving one count over both lists.
        if (pProgress)
            pProgress(row);
    }
    pModel->func_EndUpdate();
    if (pStock) {
        pStock->func_BeginUpdate();
        for (int row = 0; row < stock; ++row) {
            // Stock rows are read straight from the stock model, with the group standing in the
            // order's place in the project name.
            sortRow(pStock->item(row, KR_Model_StockProducts::COL_STATUS),
                    pStock->item(row, KR_Model_StockProducts::COL_GROUP)->data(Qt::UserRole).toString().trimmed(),
                    pStock->item(row, KR_Model_StockProducts::COL_PART)->data(Qt::UserRole).toString().trimmed(),
                    pStock->item(row, KR_Model_StockProducts::COL_PATH)->data(Qt::UserRole).toInt());
            if (pProgress)
                pProgress(production + row);
        }
        pStock->func_EndUpdate();
    }
    if (!refused.isEmpty())
        KR_MessageBox::func_Information(pParent, titleEst,
                                        QStringLiteral("Not plain file names, not sorted:\n%1")
                                            .arg(refused.join(QLatin1Char('\n'))));
    // The result is true even when single projects failed; those failures appear only as flag 1
    // and in the boxes already shown.
    return true;
}

#ifndef KR_NESTING_EST_H
#define KR_NESTING_EST_H

#include "TovikQuenlow_global.h"

#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemModel;
class QWidget;
class KR_Model_Nesting;
class KR_Model_StockProducts;

// Sorts the machining projects of the CAM program ("<order>_<part>.est" in
// the nested-parts folder) into the machine folders of each part's route.
class TQUENLOW_EXPORT KR_Nesting_Est
{
public:
    struct Folders
    {
        QString var_Nested;
        QString var_Backup;
        QString var_WaterJet;
        QString var_CNC;
        // A single-machine project goes only to its machine.
        bool var_MoveProjects = false;

        // The local folders of the module's settings file under NestingData
        // and the database switch NESTING/NESTED_PARTS/MoveProjects.
        static Folders func_Read();
        // Built from the base folder and the four folder names (trimmed);
        // an empty text leaves its folder empty.
        static Folders func_Make(const QString& pBase, const QString& pNested, const QString& pBackup,
                                 const QString& pWaterJet, const QString& pCNC, bool pMove);
        // Empty when usable; else why not (an empty setting, two equal folders).
        QString func_Check() const;
    };

    // The destination folders of a route, in copy order.
    static QStringList func_Destinations(int pRoute, const Folders& pFolders);

    using Progress = std::function<void(int pValue)>;
    // The whole EST run over production proxy 0 and the stock list; every
    // refusal and failure in a box with pParent. False when the run was
    // refused (nothing listed, unusable folders, parts not analysed, the
    // projects could not be gathered back): the rows were not sorted.
    // pSorted, when given, gets the number of projects moved to their machines.
    static bool func_Run(QWidget* pParent, const Folders& pFolders, KR_Model_Nesting* pModel,
                         const QAbstractItemModel* pProxy, KR_Model_StockProducts* pStock,
                         const Progress& pProgress = Progress(), int* pSorted = nullptr);

    // Brings every project of the machine folders back into the nested-parts
    // folder; false (after a box) when a copy or a removal failed.
    static bool func_GatherBack(QWidget* pParent, const Folders& pFolders);
    // Sorts one project; the EST flag to write (1 or 2), or -1 for a route
    // without destinations.
    static int func_SortProject(QWidget* pParent, const Folders& pFolders, const QString& pOrder,
                                const QString& pPart, int pRoute);
};

#endif // KR_NESTING_EST_H

#ifndef KR_MINIXPROJECTFOLDER_H
#define KR_MINIXPROJECTFOLDER_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QString>
#include <QVariant>

class KR_OrderData;
class QWidget;
namespace Order
{
class KR_Model_Order;
}

// The order's project folder for the outside MINIX system,
// "<MINIX/Folder/Orders>/<order>": the project file, the drawings PDF, the
// images, the part drawings and one CSV file per part, as the database-held
// switches "ORDER/MINIX/Save_..." ask. The new folder is built in a hidden
// sibling and replaces the old one only when complete; a failure keeps the
// old folder and is shown in a box.
class TQUENLOW_EXPORT KR_MinixProjectFolder
{
public:
    struct Switches
    {
        bool saveOrder = false;
        bool saveL55 = false;
        bool savePdf = false;
        bool saveImages = false;
        bool saveDxf = false;
        bool saveCsv = false;
    };

    KR_MinixProjectFolder(const Order::KR_Model_Order* pModel, const KR_OrderData* pOrderData, QWidget* pParent);
    virtual ~KR_MinixProjectFolder();

    // The six switches as the database-held settings hold them now.
    static Switches func_ReadSwitches();
    // The OrderPartCsv row of a table row.
    QList<QVariant> func_PartCsvRow(int pRow) const;
    // Rebuilds the folder; false (after a box) when it was not replaced.
    bool func_Rebuild(const Switches& pSwitches);

    const Order::KR_Model_Order* var_Model;
    const KR_OrderData* var_OrderData;
    QWidget* var_Parent;

protected:
    // The copy into the new folder (a seam for tests).
    virtual bool func_CopyFiles(QString& pError, QList<QString>& pSources, QString& pTarget);

private:
    bool func_Fail(const QString& pTitle, const QString& pText) const;
};

#endif // KR_MINIXPROJECTFOLDER_H

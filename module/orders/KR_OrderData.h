#ifndef KR_ORDERDATA_H
#define KR_ORDERDATA_H

#include "TovikQuenlow_global.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QFileSystemWatcher;

// The order open on the order screen: its folder and files, manifest date,
// colours, suspend data and error flags. It reports which of the order's
// files are there as soon as an order is opened, and again one interval
// after the last change of its watched folder. Its database connection is named, never held: instances share the
// name, and one may remove it while another lives on.
class TQUENLOW_EXPORT KR_OrderData : public QObject
{
    Q_OBJECT

public:
    explicit KR_OrderData(QObject* pParent = nullptr);
    ~KR_OrderData() override;

    // Opens the order of the folder, or closes the order for an empty path.
    // False when the order's colours could not be read (the failure has
    // been said); the order is open all the same, without colours.
    bool func_SetOrderFolder(QString pFolder);
    void func_SetCurrentPart(QString pPart);
    void func_SetSuspendData(QString pStatus, QString pUser, QString pDetails, QDateTime pTime);

    // Every member empty, the flags cleared, no check pending.
    void func_ClearOrderData();
    // The order's colours from the database, as the order system names them
    // and as the slab stock does; the lists are emptied first. False, after
    // the failure is said (above the parent, the page the order is read
    // for), when they could not be read.
    bool func_LoadOrderColours();

    // Error flags per kind (0 sent to fix, 1 fixed by us) for the ids of
    // registry model 7; without that model the flags stay as they are.
    void func_ResetErrors();
    // The kind's flags, written through by the order error dialog; null for
    // a kind that is missing. Valid until the flags are rebuilt.
    QMap<uint, bool>* func_GetErrors(int pKind);
    void func_SetError(int pKind, uint pErrorId, bool pSet);
    bool func_GetError(int pKind, uint pErrorId) const;
    // The ids whose flag equals pSet, in ascending number order.
    QStringList func_GetErrorIds(int pKind, bool pSet) const;
    QList<uint> func_GetErrorIdNumbers(int pKind, bool pSet) const;

    QDate var_ManifestDate;
    QString var_OrderName;
    QString var_OrderFolder;
    QString var_ProjectFile;
    QString var_DrawingsPdf;
    QString var_ImagesFolder;
    QString var_CsvFolder;
    QString var_CurrentPart;
    // The order's colours by the slab stock's names (the colours table maps
    // each MINIX name to one; a name it does not map stays as it is).
    QStringList var_OrderColours;
    // The order's colours as the order system (MINIX) names them.
    QStringList var_MinixColours;
    QString var_SuspendStatus;
    QString var_SuspendUser;
    QString var_SuspendDetails;
    QDateTime var_SuspendTime;
    QTimer var_Timer;
    QFileSystemWatcher* var_FolderWatcher;
    QMap<int, QMap<uint, bool>> var_Errors;

signals:
    void signal_EmptyOrder();
    void signal_OrderFolderUpdate(bool pBegin);
    void signal_ProjectFile(bool pExists);
    void signal_DrawingsPdfFile(bool pExists);
    void signal_DxfFiles(bool pExist);

public slots:
    void slot_OrderFolderWacher(QString pPath);
    void slot_UpdateTimer_TimeOut();
};

#endif // KR_ORDERDATA_H

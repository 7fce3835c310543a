#ifndef MODE_NESTING_H
#define MODE_NESTING_H

#include "Dialog_StockProduction_RowData.h"
#include "KR_ModeBase.h"
#include "KR_NestingMaps.h"
#include "TQuenlow_Manifests.h"
#include "Mode_Nesting_Form.h"

#include <QByteArrayList>
#include <QFileSystemWatcher>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class Dialog_NestingReservation;
class Dialog_NestingFinished;
class KR_ItemDelegate_Rect;
class KR_Model_ExtraUpstands;
class KR_Model_Nesting;
class KR_Model_NestingPart;
class KR_Model_StockProducts;
class KR_Model_Strips;
class KR_Model_Upstands;
class KR_Nesting_4AxesList;
class KR_ToolBar_CTRL;
class QAction;
class QSqlQuery;
class QSortFilterProxyModel;
class QTableView;

namespace Nesting
{
class KR_CIconDelegate;
class KR_PathItemDelegate;
class KR_ProxyModel_Nesting;
} // namespace Nesting

// The nesting page of the office client: the parts reserved for nesting with
// their derived upstand strips, the stock production and the slabs involved.
class TQUENLOW_EXPORT Mode_Nesting : public KR_ModeBase, public Ui_Mode_Nesting
{
    Q_OBJECT

public:
    // Bits of the toolbar register.
    enum ToolBarBits
    {
        BIT_NESTING,
        BIT_STOCK,
        BIT_EXTRA,
        BIT_ANALIZE,
        BIT_CSV,
        BIT_EST,
        BIT_SLAB,
        BIT_ZPL,
        BIT_SAVE,
        BIT_COUNT
    };

    explicit Mode_Nesting(QObject* parent);
    ~Mode_Nesting() override;

    static QString func_ConnectionName();

public slots:
    void slot_ToolbarActionTriggered(QAction* pAction) override;

public:
    void func_UtilizeMode() override;
    void func_InicializeMode() override;

    // A reservation answer (1005): loads the reserved parts; false when pData
    // now holds a release ("map|0") of the parts that could not be loaded.
    virtual bool func_ReservationAnswer(QByteArray& pData);
    // The server connection is back: releases and re-reserves the listed parts.
    virtual void func_ReconnectingServer();
    // Answers of the slab cancelling (1011..1015), handed to its dialog.
    virtual void func_CancelSlabsAnswer(int pCommand, QByteArray& pData);

    // Empties the page and releases every listed part.
    void func_ClearNesting();
    // Starts a new session folder under NestingData/Sessions.
    void func_NewSession();
    // The session folder's path; empty when there is no valid session.
    QString func_SessionPath() const;
    // Rebuilds the upstand groups, strips and extra strips from the nesting list.
    void func_CreateStripLists();
    void func_FillNestingModel(KR_Model_NestingPart* pParts);
    // "[dd-MM-yyyy]  order_part" of the rows of pParts that none of the
    // page's three lists shows (their type is in none of them).
    QStringList func_PartsInNoList(const KR_Model_NestingPart* pParts) const;
    // Takes saved or not-nested parts out of the list and releases them.
    void func_RemoveNestedParts(const KR_MAP_NESTEDPARTS& pParts, bool pKeepRest);
    // Writes the parts' slab assignments and edge data with the caller's query
    // inside the caller's transaction; false after the first failure (reported).
    bool func_SaveNestedParts(KR_MAP_NESTEDPARTS* pMap, QSqlQuery* pQuery);

    // Every listed part of the nesting list.
    Nesting::KR_MAP_MANIFESTS func_NestingMap() const;
    Nesting::KR_ProxyModel_Nesting* func_GetCurrentProxy() const;
    QList<int> func_GetSelectedRows() const;
    QStringList func_GetUsedSKUs() const;
    static QStringList func_GetTypes_Production();
    static QStringList func_GetTypes_StdUpstands();
    static QStringList func_GetTypes_NonStdUpstands();

    // Context menus of the part, strip and strip-group tables.
    void func_CMenu_Parts(const QPoint& pPoint, QTableView* pView);
    void func_CMenu_Strips(const QPoint& pPoint, QTableView* pView);
    void func_CMenu_StripGroups(const QPoint& pPoint, QTableView* pView, QSortFilterProxyModel* pStrips);
    // What the menus' entry does: asks, then assigns the parts to "NOT NESTED".
    void func_NotNested_Part(const QModelIndex& pIndex);
    void func_NotNested_Strip(const QModelIndex& pIndex);
    void func_NotNested_StripGroup(const QModelIndex& pIndex, QSortFilterProxyModel* pStrips);
    // Writes the map on "NOT NESTED" in one transaction; on success removes the
    // parts, releases them and asks every client to reload. False when nothing changed.
    bool func_AssignNotNested(const KR_MAP_NESTEDPARTS& pMap);

    QAction* func_GetAction(const QString& pObjectName) const;
    // A line in the window's status bar saying what a step wrote.
    void func_ShowStatus(const QString& pText);
    // Takes the page's last message from the window's status bar, where the
    // bar still shows it.
    void func_ClearStatus();

    // Production (proxy 0) and stock parts without a route.
    int func_CountNotAnalizedParts() const;
    // Label step and database save (Mode_Nesting_Save.cpp).
    // Rows of both lists whose SLAB flag is 0 or 3.
    int func_CountPartsWithoutSlab() const;
    // The extra strip widths offered by Add Extra (setting, then standard groups).
    QMap<double, QString> func_GetExtraWidths() const;
    // Adds an extra upstand strip or marks the existing one of that SKU and width.
    void func_AddExtraUpstand(const QString& pSKU, double pWidth, bool pAdded);

    KR_Model_Nesting* var_Model_Nesting;
    KR_Model_Upstands* var_Model_Upstands;
    KR_Model_Strips* var_Model_Strips;
    KR_Model_ExtraUpstands* var_Model_ExtraUpstands;
    KR_Model_StockProducts* var_Model_StockProducts;
    QString var_PrometecSeparator;
    Nesting::KR_PathItemDelegate* var_Delegate_PathProduction;
    Nesting::KR_PathItemDelegate* var_Delegate_PathStock;
    Nesting::KR_CIconDelegate* var_Delegate_Icon;
    KR_ItemDelegate_Rect* var_Delegate_Rect;
    QSharedPointer<QTemporaryDir> var_SessionDir;
    QMap<QString, QVariantList> var_SlabData;
    QFileSystemWatcher* var_FileWatcher;
    QString var_ProjectsFolder;
    QString var_EasyStoneListFile;
    // Watches the 4-axes list through var_FileWatcher.
    KR_Nesting_4AxesList* var_4AxesList = nullptr;
    QPointer<Dialog_NestingReservation> var_Dialog_Reservation;
    // The open "Local -> LAN" dialog, whose end enables the page again.
    QPointer<Dialog_NestingFinished> var_Dialog_Finished;
    KR_ToolBar_CTRL* var_ToolBarCtrl;
    // The seven entries of the Delete button, in menu order.
    QList<QAction*> var_DeleteActions;
    // The page's last message in the window's status bar.
    QString var_StatusText;

public slots:
    void slot_TryReserveOrders(Nesting::KR_MAP_MANIFESTS pMap, bool pToLoad);

    void slot_TriggeredAction_Session();
    void slot_TriggeredAction_OpenOrder();
    void slot_TriggeredAction_Analize();
    void slot_TriggeredAction_CreateCSV();
    void slot_TriggeredAction_EST();
    void slot_TriggeredAction_Slab();
    void slot_TriggeredAction_ZPL();
    void slot_TriggeredAction_SaveDatabase();
    void slot_TriggeredAction_Finished();
    void slot_TriggeredAction_Clear();
    void slot_TriggeredAction_IncStockProd();
    void slot_TriggeredAction_CancelSlabs();

    void slot_TriggeredAction_Delete_Manifest();
    void slot_TriggeredAction_Delete_Order();
    void slot_TriggeredAction_Delete_Part();
    void slot_TriggeredAction_Delete_Type();
    void slot_TriggeredAction_Delete_Colour();
    void slot_TriggeredAction_Delete_SKU();
    void slot_TriggeredAction_Delete_Thick();

    void slot_TabWidget_ChangedTab(int pIndex);
    void slot_UpdateModel_Production(bool pStarted);
    void slot_UpdateModel_StdUpstand(bool pStarted);
    void slot_UpdateModel_NonStdUpstands(bool pStarted);
    void slot_UpdateModel_GroupsStd(bool pStarted);
    void slot_UpdateModel_GroupsNonStd(bool pStarted);
    void slot_UpdateModel_ExtraUpstands(bool pStarted);
    void slot_UpdateModel_StripsStd(bool pStarted);
    void slot_UpdateModel_StripsNonStd(bool pStarted);
    void slot_UpdateModel_StockProduction(bool pStarted);
    void slot_UpdateModel_SlabStock(bool pStarted);

    void slot_TableView_Prod_DoubleClicked(QModelIndex pIndex);
    void slot_TableView_Stock_DoubleClicked(QModelIndex pIndex);

    void slot_Checked_InclStrips_StdUpstands(bool pChecked);
    void slot_Checked_InclStrips_NonStdUpstands(bool pChecked);
    void slot_Checked_InclStrips_ExtraUpstands(bool pChecked);

    void slot_CMenu_Production(QPoint pPoint);
    void slot_CMenu_StdUpstand(QPoint pPoint);
    void slot_CMenu_NonStdUpstands(QPoint pPoint);
    void slot_CMenu_StripGroups_Std(QPoint pPoint);
    void slot_CMenu_StripGroups_Non(QPoint pPoint);
    void slot_CMenu_Strips_Std(QPoint pPoint);
    void slot_CMenu_Strips_Non(QPoint pPoint);

    // Steps of the later nesting work (drawing analysis, import files,
    // waterjet projects, stock production, extra strips).
    void slot_StockToNesting(const QMap<QString, QList<Dialog_StockProduction::KR_RowData>>* pMap_Stock);
    void slot_EasyStoneFile_Changed(const QString& pPath);
    void slot_EasyStoneFolder_Changed(const QString& pPath);
    void slot_4AxesPartList(QByteArrayList pList);
    void on_var_Button_AddExtraUpstand_clicked();

signals:
    void signal_OrderSelected(QDate pDate, QString pOrder);
    void signal_CancelSlabs_Answer(int pCommand, QByteArray pData);
    void signal_4AxesPartList(QByteArrayList pList);
    void signal_ActionActive_ANALIZE(bool pDone);
    void signal_ActionActive_CSV(bool pDone);
    void signal_ActionActive_EST(bool pDone);
    void signal_ActionActive_SLAB(bool pDone);
    void signal_ActionActive_ZPL(bool pDone);
    void signal_ActionActive_SAVE(bool pDone);
    void signal_Reservation_Loaded(QString pPart);
    void signal_Reservation_Accepted(Nesting::KR_MAP_MANIFESTS pMap);
    void signal_Reservation_NoFiles(Nesting::KR_MAP_MANIFESTS pMap);

private:
    void func_CreateToolBar();
    void func_BindTables();
    // Header freeze (pStarted) and thaw of one table, with its stretched column.
    void func_UpdateView(QTableView* pView, bool pStarted, int pStretch);
    void func_StripGroupChanged(int pProxy, const QModelIndex& pCurrent);
    // The common run of the seven delete actions.
    void func_Delete(int pMember);
    void func_ShowMenu(const QPoint& pPoint, QTableView* pView, const std::function<void()>& pHandler);
};

#endif // MODE_NESTING_H

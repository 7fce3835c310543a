#ifndef MODE_MANIFEST_H
#define MODE_MANIFEST_H

#include "TovikQuenlow_global.h"

#include "KR_Delegate_Cell.h"
#include "KR_Delegate_Rect.h"
#include "KR_Delegate_Root.h"
#include "KR_ManifestSnapshot.h"
#include "KR_Model_Manifests.h"
#include "KR_Model_Parts.h"
#include "KR_ModeBase.h"
#include "KR_Thread_Manifest_Client.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSharedPointer>
#include <QSplitter>
#include <QTableView>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>

#include <atomic>
#include <functional>

class Dialog_DownloadProjects_Info;
class QDialog;
class QFileDialog;
class QMenu;

// The form of the manifest page: the filter, nesting, update-state and
// refresh panels on the left; the tree and the parts pane in a splitter.
class TQUENLOW_EXPORT Ui_Mode_Manifest
{
public:
    QScrollArea* var_PageArea = nullptr;
    QWidget* var_PageContents = nullptr;
    QHBoxLayout* var_MainLayout = nullptr;
    QScrollArea* var_ScrollArea = nullptr;
    QWidget* var_ScrollContents = nullptr;
    QVBoxLayout* var_PanelsLayout = nullptr;
    QFrame* var_Frame_Filters = nullptr;
    QLabel* var_FiltersLabel = nullptr;
    QCheckBox* var_Filter_FinishedOrders = nullptr;
    QGroupBox* var_OnOffFilter_MaterialColour = nullptr;
    QComboBox* var_Filter_Material = nullptr;
    QComboBox* var_Filter_Colour = nullptr;
    QGroupBox* var_OnOffFilter_FitsInBox = nullptr;
    QDoubleSpinBox* var_Filter_Lenght = nullptr;
    QDoubleSpinBox* var_Filter_Width = nullptr;
    QFrame* var_Frame_View = nullptr;
    QGroupBox* var_GBox_Nesting = nullptr;
    QPushButton* var_Button_Reserve = nullptr;
    QCheckBox* var_CBox_ExpandJustOneManifest = nullptr;
    QCheckBox* var_CBox_DisplayParts = nullptr;
    QFrame* var_Frame_Status = nullptr;
    QGroupBox* var_GBox_UpdateStatus = nullptr;
    QLineEdit* var_ManifestUpdateStatus_Msg = nullptr;
    QLineEdit* var_ReworksUpdateStatus_Msg = nullptr;
    QPushButton* var_Button_ChangeManifestUpdateStatus = nullptr;
    QPushButton* var_Button_ChangeReworksUpdateStatus = nullptr;
    QGroupBox* var_GBox_Synchronization = nullptr;
    QLabel* var_ManifestUpdateTime_Manifest = nullptr;
    QLineEdit* var_ManifestUpdateTime_TimeSpan = nullptr;
    QLineEdit* var_ReworksUpdateTime_TimeSpan = nullptr;
    QGroupBox* var_GBox_Refresh = nullptr;
    QLineEdit* var_Synchronized_Manifests = nullptr;
    QLineEdit* var_Synchronized_Activity = nullptr;
    QSplitter* var_Splitter = nullptr;
    QTreeView* var_TView_Manifests = nullptr;
    QWidget* var_PartsPane = nullptr;
    QLineEdit* var_LEdit_PartManifest = nullptr;
    QLineEdit* var_LEdit_PartOrder = nullptr;
    QLineEdit* var_LEdit_VisibleQty = nullptr;
    QLineEdit* var_LEdit_TotalQty = nullptr;
    QTableView* var_TView_Parts = nullptr;

    void setupUi(QWidget* pForm);
    void retranslateUi(QWidget* pForm);
};

namespace Ui
{
class Mode_Manifest : public Ui_Mode_Manifest
{
};
} // namespace Ui

// The planner's first page: the manifests followed live from the loader,
// filtered, and the start of the work on a date or an order.
class TQUENLOW_EXPORT Mode_Manifest : public KR_ModeBase, public Ui::Mode_Manifest
{
    Q_OBJECT

public:
    static const QString var_ConnectionName;

    explicit Mode_Manifest(QObject* parent);
    ~Mode_Manifest() override;

    void func_UtilizeMode() override;
    void func_InicializeMode() override;

    // The server's manifest commands (1002, 1003, 1006, 1007, 1034 and
    // 1036 to 1040); others are ignored.
    void func_CommandAnswer(int pCommand, QByteArray& pData);

    // The work of the context menu's entries.
    void func_OpenOrderFolder(QDate pDate, QString pOrder);
    void func_OrderErrors(QDate pDate, QString pOrder, bool pReadOnly);
    void func_SuspendOrder(QDate pDate, QString pOrder);
    void func_CheckProjectFiles(QModelIndex pIndex);
    // Asks the server for the download lock for the date's shown orders or one order.
    void func_RequestDownload(QDate pDate, QString pOrder);
    // The lock is granted: asks for the folder and starts the copy, or gives the lock back.
    void func_DownloadProjects();
    // Tells a running copy to stop after its current order.
    void func_StopDownload();
    // The running copy's thread (null when none runs).
    QThread* func_DownloadThread() const { return var_DownloadThread; }
    // The report dialogs: the strips and the manifest statistic of a date, the
    // slabs area statistic (func_ReportsAvailable: the dialogs are built in).
    static bool func_ReportsAvailable();
    void func_OpenStrips(QDate pDate);
    void func_OpenManifestStatistic(QDate pDate);
    void func_OpenSlabsAreaStatistic();
    // The checked rows that pass the filters, as the nesting page takes them.
    Nesting::KR_MAP_MANIFESTS func_NestingSelection() const;

    // Modal dialogs and the context menu run through these; tests answer them.
    static void func_SetDialogRunner(std::function<int(QDialog*)> pRunner);
    static void func_SetMenuRunner(std::function<void(QMenu*, const QPoint&)> pRunner);
    static int func_ExecDialog(QDialog* pDialog);

    // The actions of the last context menu shown (for tests and the menu itself).
    QList<QAction*> func_MenuActions() const { return var_MenuActions; }
    // The toolbar action with that object name.
    QAction* func_ToolbarAction(const QString& pName) const;

    QPointer<QFileDialog> var_DownloadFolderDialog;
    Manifests::KR_Delegate_Cell* var_Delegate_Cell = nullptr;
    Manifests::KR_Delegate_Root* var_Delegate_Root = nullptr;
    Manifests::KR_Delegate_Rect* var_Delegate_Rect = nullptr;
    QString var_SavedMaterial;
    QString var_SavedColour;
    double var_SplitterRatio = 0;
    int var_ManifestUpdateMode = -1;
    int var_ReworksUpdateMode = -1;
    Manifests::KR_Model_Manifests* var_Model_Manifests = nullptr;
    Manifests::KR_Model_Parts* var_Model_Parts = nullptr;

public slots:
    void slot_ToolbarActionTriggered(QAction* pAction) override;
    void slot_TriggeredAction_Strip();
    void slot_TriggeredAction_Rework();
    void slot_TriggeredAction_ManifestStatistic();
    void slot_TriggeredAction_SlabsAreaStatistic();
    void slot_UpdateModel_Stock(bool pStarted);
    void slot_LoadData_FromThread(Manifests::ManifestPack* pManifestsPack, Manifests::ActivityPack* pActivityPack);
    // The loader could not read the manifests: said with the answer when the
    // user asked for it (Refresh Manifests).
    void slot_ManifestsReadFailed(QString pError);
    void slot_SetFilter_Material(QString pValue);
    void slot_SetFilter_Colour(QString pValue);
    void slot_SetFilter_BoundBox(double pValue);
    void slot_CMenu_Manifests(QPoint pPoint);
    void slot_SelectedDated(QModelIndex pMIndex_Curr, QModelIndex pMIndex_Prev);
    void slot_CBox_DisplayParts(int pValue);
    void slot_CBox_ExpandJustOneManifest(int pValue);
    void slot_OnOffFilter_MaterialColour(bool pValue);
    void slot_OnOffFilter_FitsInBox(bool pValue);
    void slot_OnOff_NestingMode(bool pValue);
    void slot_BlkReSizeTable_Manifested(bool pBegin, int pVisibleRows);
    void slot_BlkReSizeTable_Parts(bool pBegin, int pVisibleRows);
    void on_var_Button_Reserve_clicked();
    void on_var_Button_ChangeManifestUpdateStatus_clicked();
    void on_var_Button_ChangeReworksUpdateStatus_clicked();
    void on_var_Splitter_splitterMoved(int pPos, int pIndex);

signals:
    void signal_OrderSelected(QDate pDate, QString pOrder);
    void signal_NestingSelected(QMap<QDate, QMap<QString, QStringList>> pMap, bool pToLoad);
    void signal_Manifest_LoadData(Manifests::KR_Thread_Manifest_Client::LOADDATAs pLoadData);
    void signal_SetFilter(QString& pMaterial, QString& pColour);
    void signal_SetFilter(QSize& pSize);
    void signal_InvalidateFilters();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void func_CreateToolBar();
    // Gives the tree and the parts' fields the least widths that show their
    // keys whole (a date, an order's number, the one the Order field shows)
    // in their fonts.
    void func_KeepKeysWhole();
    // The Order field's part of it, measured again for each order chosen.
    void func_KeepOrderWhole();
    void func_FillManifests(Manifests::ManifestPack* pPack);
    void func_FillActivity(Manifests::ActivityPack* pPack);
    void func_ExpandedManifest(const QModelIndex& pIndex);
    // Sizes the tree's columns to their contents; the notes column keeps a
    // width the user has made wider.
    void func_FitTreeColumns();
    // The same, once the rows opened have been laid out: a burst of expands
    // (Expand All opens each row with a signal of its own) gets one fit.
    void func_QueueFitTreeColumns();
    void func_BuildDateMenu(QMenu* pMenu, const QModelIndex& pIndex);
    void func_BuildOrderMenu(QMenu* pMenu, const QModelIndex& pIndex);
    QAction* func_AddMenuAction(QMenu* pMenu, const QString& pIcon, const QString& pText);
    void func_ReleaseMenuActions();
    void func_SendDownload(const QByteArray& pValue);
    // Asks whether to switch an update mode (pMode 1 auto, else manual) to
    // the other one and sends pCommand with the new mode when confirmed;
    // pRows names what the CSV file updates.
    void func_ChangeUpdateMode(int pMode, const QString& pName, const QString& pRows, int pCommand);

    QList<QAction*> var_MenuActions;
    QMetaObject::Connection var_Connection_Material;
    QMetaObject::Connection var_Connection_Colour;
    QMetaObject::Connection var_Connection_Lenght;
    QMetaObject::Connection var_Connection_Width;
    QPointer<QThread> var_DownloadThread;
    QPointer<Dialog_DownloadProjects_Info> var_DownloadInfo;
    QSharedPointer<std::atomic_bool> var_DownloadStop;
    // The user's Refresh Manifests waits for its answer; the loader's words
    // for a reading that failed, until the answer comes.
    bool var_RefreshManifestsAsked = false;
    QString var_ManifestsReadError;
    // A fit of the tree's columns waits for the rows being laid out.
    bool var_FitQueued = false;
};

#endif // MODE_MANIFEST_H

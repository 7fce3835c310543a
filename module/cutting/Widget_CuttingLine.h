#ifndef WIDGET_CUTTINGLINE_H
#define WIDGET_CUTTINGLINE_H

#include "TovikQuenlow_global.h"

#include "KR_FeederView.h"
#include "KR_ItemDelegate_Rect.h"

#include <QAbstractItemModel>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

class QAction;

// The form of a cutting line panel: feeder side (column 0) and folder side (column 1).
class TQUENLOW_EXPORT Ui_Widget_CuttingLine
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* frame = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* var_Label_Title = nullptr;
    QGridLayout* var_MainLayout = nullptr;
    QFrame* var_Frame_FeederButtons = nullptr;
    QPushButton* var_Button_ToHeap = nullptr;
    QLabel* label = nullptr;
    QPushButton* var_Button_ToLine = nullptr;
    KR_FeederView* var_TView_Feeder = nullptr;
    QFrame* frame_5 = nullptr;
    QLabel* var_Selected_Qty = nullptr;
    QLabel* var_Released_Qty = nullptr;
    QLabel* var_Blocked_Qty = nullptr;
    QLabel* var_Program_Qty = nullptr;
    QFrame* frame_2 = nullptr;
    QPushButton* var_Button_OpenFolder = nullptr;
    QPushButton* var_Button_OpenBackupFolder = nullptr;
    QListView* var_LView_Folder = nullptr;
    QFrame* frame_6 = nullptr;
    QLabel* var_Folder_Qty = nullptr;

    void setupUi(QWidget* pForm);
};

namespace Ui
{
using Widget_CuttingLine = Ui_Widget_CuttingLine;
}

// One cutting line on the cutting page: the line's share of the feeder and
// the sub-folders of the line's program folder. Its buttons and menus only
// emit signals; the cutting page acts on them.
class TQUENLOW_EXPORT Widget_CuttingLine : public QWidget, public Ui::Widget_CuttingLine
{
    Q_OBJECT

public:
    Widget_CuttingLine(const QString& pLineID, const QString& pTitle, const QString& pPath, QWidget* parent = nullptr);
    ~Widget_CuttingLine() override;

    void func_SetColumnStretch(int pFeeder, int pFolder);
    void func_SetFeederModel(QAbstractItemModel* pModel);
    void func_SetReserved(bool pReserved);
    // The released programs: without reworks by name, then with reworks by
    // priority (by name within one priority).
    QStringList func_GetProgramsToLine() const;
    // The entries of the menus for the current selection (parent: this
    // panel); empty when nothing usable is selected. The caller deletes them.
    QList<QAction*> func_FeederMenuActions();
    QList<QAction*> func_FolderMenuActions();

    QString var_Title;
    QString var_LineID;
    QString var_Path;
    QString var_BackupPath;
    QPointer<QFileSystemModel> var_FolderModel;
    QPersistentModelIndex var_Root; // the line folder in var_FolderModel; invalid without one
    QPointer<QAbstractItemModel> var_FeederModel;
    KR_ItemDelegate_Rect var_Delegate;
    int var_FolderCount = 0;

public slots:
    void slot_SetRootPath();
    void slot_UpdateModel(bool pStarted);
    void slot_LineFeederToHeap();
    void slot_LineFeederToLine();
    void slot_Clicked_OpenFolder();
    void slot_Clicked_OpenBFolder();
    void slot_FolderChanged(const QModelIndex& pParent, int pFirst, int pLast);
    void slot_Feeder_CMenuRequested(const QPoint& pPoint);
    void slot_Folder_CMenuRequested(const QPoint& pPoint);

signals:
    void signal_FolderChanged();
    void signal_Feeder_ChangeLocation(QStringList pList, int pNewLocation, int pOldLocation);
    void signal_Feeder_ChangeStatus(QStringList pList, QString pNewStatus);
    void signal_Feeder_ChangeLine(QStringList pList, QString pNewLine);
    void signal_MoveFiles_ToLine(QStringList pList, QString pLine);
    void signal_MoveFiles_ToFeeder(QStringList pList, QString pLine);

private:
    void func_CountSelected();
    static void func_ShowMenu(const QList<QAction*>& pActions, const QPoint& pGlobal);
};

#endif // WIDGET_CUTTINGLINE_H

#ifndef MODE_CUTTING_H
#define MODE_CUTTING_H

#include "TovikQuenlow_global.h"

#include "KR_FeederView.h"
#include "KR_ItemDelegate_Rect.h"
#include "KR_ModeBase.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

class QAction;
class KR_SqlQueryModel_Feeder;

// The form of the cutting screen: the feeder's heap on the left, the lines'
// frame on the right.
class TQUENLOW_EXPORT Ui_Mode_Cutting
{
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QHBoxLayout* var_MainLayout = nullptr;
    QFrame* frame_2 = nullptr;
    QLabel* var_Label_Title = nullptr;
    QFrame* var_Frame_FeederButtons = nullptr;
    QPushButton* var_Button_ToStandings = nullptr;
    KR_FeederView* var_TView_Feeder = nullptr;
    QFrame* frame_5 = nullptr;
    QLabel* var_Selected_Qty = nullptr;
    QLabel* var_Released_Qty = nullptr;
    QLabel* var_Blocked_Qty = nullptr;
    QLabel* var_Program_HeapQty = nullptr;
    QFrame* frame = nullptr;
    QLabel* label = nullptr;
    QLabel* var_TotalQty_Feeder = nullptr;
    QLabel* label_2 = nullptr;
    QLabel* var_TotalQty_Lines = nullptr;
    QFrame* line = nullptr;
    QLabel* label_3 = nullptr;
    QLabel* var_TotalQty_Sum = nullptr;
    QFrame* var_Frame_Lines = nullptr;

    void setupUi(QWidget* pForm);
};

namespace Ui
{
using Mode_Cutting = Ui_Mode_Cutting;
}

// The cutting page of the office client: the feeder's heap, one panel per
// cutting line, the feeder edit lock, feeder changes and moves.
class TQUENLOW_EXPORT Mode_Cutting : public KR_ModeBase, public Ui::Mode_Cutting
{
    Q_OBJECT

public:
    explicit Mode_Cutting(QObject* pParent);
    ~Mode_Cutting() override;

    // Server answers handed on by the module: 1022, 1025, 1026, 1027.
    void func_CommandAnswer(int pCommand, QByteArray& pData);
    // 1008 and 1010 after the module's delay: the lines read their folders again.
    void func_ReconnectFoldersAnswer(int pCommand, QByteArray& pData);
    // The connection to the server is back: the lock is not held any more.
    void func_ReconnectingServer();
    void func_SetReserved(bool pReserved);
    // The toolbar action with that object name; null when there is none.
    QAction* func_Action(const QString& pName) const;
    // The entries of the heap table's menu for the current selection
    // (parent: this screen); empty when nothing is selected. The caller deletes them.
    QList<QAction*> func_HeapMenuActions();

    KR_ItemDelegate_Rect var_Delegate;

public slots:
    void slot_ToolbarActionTriggered(QAction* pAction) override;

public:
    void func_UtilizeMode() override;
    void func_InicializeMode() override;

public slots:

    void slot_TrigAction_Edit();
    void slot_TrigAction_RefreshFeeder();
    void slot_TrigAction_RefreshDir();
    void slot_TrigAction_StandToFeeder();
    void slot_TrigAction_FeederToStand();
    void slot_TrigAction_ToLines();
    void slot_TrigAction_Info();
    void slot_MoveFiles_FeederToLine(QStringList pList, QString pLine);
    void slot_MoveFiles_LineToFeeder(QStringList pList, QString pLine);
    void slot_UpdateModel_Feeder(bool pStarted);
    void slot_LineFolderChanged();
    void slot_ContextMenuRequested(const QPoint& pPoint);
    void slot_Feeder_ChangeLocation(QStringList pList, int pNewLocation, int pOldLocation);
    void slot_Feeder_ChangeStatus(QStringList pList, QString pNewStatus);
    void slot_Feeder_ChangeLine(QStringList pList, QString pNewLine);

signals:
    void signal_ReconnectFolders_Lines();
    void signal_FeederUpdated();
    void signal_FeederRefresh();
    void signal_LineFeedersToLines();

private:
    void func_CreateToolBar();
    void func_CreateLines();
    void func_CountSelected();
    // Programs in the feeder (heap and lines) and sub-folders in the lines.
    void func_CountTotals(qint64& pFeeder, qint64& pLines) const;
    void func_SetEditState(bool pHeld);
    bool func_LockHeld() const;
    void func_MoveFiles(const QStringList& pList, const QString& pLine, int pCommand);
    void func_ReportChange(const QString& pTitle, bool pOpened, bool pOk, const QString& pError);
    KR_SqlQueryModel_Feeder* func_FeederModel() const;
};

#endif // MODE_CUTTING_H

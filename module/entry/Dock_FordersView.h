#ifndef DOCK_FORDERSVIEW_H
#define DOCK_FORDERSVIEW_H

#include "TovikQuenlow_global.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

class KR_FoldersView_Proxy;
class QFileSystemModel;

// The form of the folders dock: four identical folder panes and a filler.
class TQUENLOW_EXPORT Ui_Dock_FordersView
{
public:
    QWidget* dockWidgetContents = nullptr;
    QVBoxLayout* var_MainLayout = nullptr;
    QFrame* var_GBox_Folder[4] = {};
    QVBoxLayout* var_GroupLayout[4] = {};
    QComboBox* var_Folder_Path[4] = {};
    QFrame* var_Frame[4] = {};
    QVBoxLayout* var_InnerLayout[4] = {};
    QListView* var_ListView_Folder[4] = {};
    QHBoxLayout* var_BarLayout[4] = {};
    QPushButton* var_Button_Folder[4] = {};
    QSpacerItem* var_BarSpacer[4] = {};
    QLabel* var_Folder_Total[4] = {};
    QFrame* frame = nullptr;
    QVBoxLayout* verticalLayout_9 = nullptr;
    QSpacerItem* verticalSpacer = nullptr;

    void setupUi(QDockWidget* pDock);
    void retranslateUi(QDockWidget* pDock);
};

namespace Ui
{
class Dock_FordersView : public Ui_Dock_FordersView
{
};
} // namespace Ui

// The folders dock: up to four panes listing configured folders, following
// the office client's screen (settings group FOLDERS_VIEW).
class TQUENLOW_EXPORT Dock_FordersView : public QDockWidget, public Ui::Dock_FordersView
{
    Q_OBJECT

public:
    explicit Dock_FordersView(QObject* pModule = nullptr);
    ~Dock_FordersView() override;

    // Reads the settings and fills the combo boxes.
    virtual void func_InicializeDock();
    // Every pane that shows a folder reads it again.
    void func_ReloadFolders();

    QString var_Placeholder;
    QMap<QString, QStringList> var_Groups;
    int var_ShownPanes = 4;
    KR_FoldersView_Proxy* var_Proxy[4] = {};
    QMap<int, QMap<int, QString>> var_PaneTexts;
    QMap<int, bool> var_ModeVisible;
    // The user closed the dock (its close button or the status bar): a page
    // change does not show it again until the user opens it.
    bool var_ClosedByUser = false;

public slots:
    void slot_SelectedMode(int pMode);
    void slot_TextChanged_CBox_1(QString pText);
    void slot_TextChanged_CBox_2(QString pText);
    void slot_TextChanged_CBox_3(QString pText);
    void slot_TextChanged_CBox_4(QString pText);
    void on_var_Button_Folder_1_clicked();
    void on_var_Button_Folder_2_clicked();
    void on_var_Button_Folder_3_clicked();
    void on_var_Button_Folder_4_clicked();

signals:
    void signal_SetVisible(bool pVisible);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void func_PaneUpdate(int pPane, const QString& pText);
    void func_OpenFolder(int pPane);
    void func_ModelChanged(int pPane, const QModelIndex& pParent);
};

#endif // DOCK_FORDERSVIEW_H

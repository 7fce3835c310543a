#ifndef DOCK_SLABSSTOCK_H
#define DOCK_SLABSSTOCK_H

#include "TovikQuenlow_global.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTableView>
#include <QVBoxLayout>

// The form of the slab-stock dock.
class TQUENLOW_EXPORT Ui_Dock_SlabsStock
{
public:
    QWidget* dockWidgetContents = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QFrame* var_Frame_Buttons = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QFrame* frame_2 = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QPushButton* var_Button_List = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QFrame* frame_4 = nullptr;
    QHBoxLayout* horizontalLayout_6 = nullptr;
    QPushButton* var_Button_ClearFilter = nullptr;
    QComboBox* var_CBox_MaterialFilter = nullptr;
    QFrame* frame_3 = nullptr;
    QHBoxLayout* horizontalLayout_7 = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QTableView* var_TableView_Stock = nullptr;
    QTableView* var_TableView_StockFix = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QScrollBar* var_HorizontalScrollBar = nullptr;
    QFrame* var_Frame_Info = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QLabel* label = nullptr;
    QLabel* var_TimeAfterUpdate = nullptr;

    void setupUi(QDockWidget* pDock);
    void retranslateUi(QDockWidget* pDock);
};

namespace Ui
{
class Dock_SlabsStock : public Ui_Dock_SlabsStock
{
};
} // namespace Ui

// The slab-stock dock: the stock of one material in a scrolling and a fixed
// table, with the time of the last refresh.
class TQUENLOW_EXPORT Dock_SlabsStock : public QDockWidget, public Ui::Dock_SlabsStock
{
    Q_OBJECT

public:
    explicit Dock_SlabsStock(QObject* pModule = nullptr);

    // Binds the tables and the combo box to the slab-stock model.
    virtual void func_InicializeDock();
    // Freezes (true) or refits (false) the tables and the dock's width.
    void func_AdjustWidth(bool pUpdating);

public slots:
    void slot_ModelUpdate_Stock(bool pStarted);
    void slot_MaterialFilterChanged(QString pMaterial);
    void on_var_Button_ClearFilter_clicked();
    void on_var_Button_List_clicked();

signals:
    void signal_SendSocketData(int pCommand, QByteArray pData);
    void signal_SetVisible(bool pVisible);

protected:
    void closeEvent(QCloseEvent* event) override;
};

#endif // DOCK_SLABSSTOCK_H

#ifndef STATUSBAR_DOCKS_H
#define STATUSBAR_DOCKS_H

#include "TovikQuenlow_global.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QWidget>

// The form of the dock buttons: one checkable flat button per dock.
class TQUENLOW_EXPORT Ui_StatusBar_Docks
{
public:
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* var_Button_Stock = nullptr;
    QFrame* line = nullptr;
    QPushButton* var_Button_Folders = nullptr;

    void setupUi(QWidget* pForm);
    void retranslateUi(QWidget* pForm);
};

// The status-bar buttons that show and hide the two docks.
class TQUENLOW_EXPORT StatusBar_Docks : public QWidget, public Ui_StatusBar_Docks
{
    Q_OBJECT

public:
    explicit StatusBar_Docks(QWidget* parent = nullptr);

    QIcon var_Icon_Green;
    QIcon var_Icon_Grey;

public slots:
    void slot_SetVisible_SlabsStock(bool pVisible);
    void slot_SetVisible_Folders(bool pVisible);

signals:
    void signal_SlabsStock(bool pVisible);
    void signal_Folders(bool pVisible);
};

#endif // STATUSBAR_DOCKS_H

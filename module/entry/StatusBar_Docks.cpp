/*
 * Builds a status-bar strip with two checkable buttons, one per dock, and carries their state both
 * ways. A toggle repaints the button's icon green or grey and emits signal_SlabsStock or
 * signal_Folders, while the slot_SetVisible slots set the check state from outside.
 */
#include "StatusBar_Docks.h"

#include "StatusBar_Modes.h"

#include <QCoreApplication>

void Ui_StatusBar_Docks::setupUi(QWidget* pForm)
{
    if (pForm->objectName().isEmpty())
        pForm->setObjectName("StatusBar_Docks");
    pForm->resize(197, 28);
    // The shared helpers from StatusBar_Modes build the frame and buttons, so both strips look the
    // same.
    func_CreateStatusBarFrame(pForm, &horizontalLayout_2, &frame, &horizontalLayout);
    var_Button_Stock = func_CreateStatusBarButton(frame, QStringLiteral("var_Button_Stock"));
    horizontalLayout->addWidget(var_Button_Stock);
    line = func_CreateStatusBarLine(frame, QStringLiteral("line"));
    horizontalLayout->addWidget(line);
    var_Button_Folders = func_CreateStatusBarButton(frame, QStringLiteral("var_Button_Folders"));
    horizontalLayout->addWidget(var_Button_Folders);
    horizontalLayout_2->addWidget(frame);
    retranslateUi(pForm);
    QMetaObject::connectSlotsByName(pForm);
}

void Ui_StatusBar_Docks::retranslateUi(QWidget* pForm)
{
    pForm->setWindowTitle(QCoreApplication::translate("StatusBar_Docks", "Form"));
    var_Button_Stock->setText(QCoreApplication::translate("StatusBar_Docks", "Slabs Stock"));
    var_Button_Folders->setText(QCoreApplication::translate("StatusBar_Docks", "Folders"));
}

StatusBar_Docks::StatusBar_Docks(QWidget* parent)
    : QWidget(parent)
    , var_Icon_Green(QStringLiteral(":/Icons/Box/Green_16x16.png"))
    , var_Icon_Grey(QStringLiteral(":/Icons/Box/Grey_16x16.png"))
{
    setupUi(this);
    var_Button_Stock->setIcon(var_Icon_Grey);
    var_Button_Folders->setIcon(var_Icon_Grey);
    // toggled fires for clicks and for setChecked alike, but only on a real change. A
    // slot_SetVisible call that changes the state therefore also re-emits the matching signal,
    // while one that repeats the current state emits nothing.
    connect(var_Button_Stock, &QPushButton::toggled, this, [this](bool checked) {
        var_Button_Stock->setIcon(checked ? var_Icon_Green : var_Icon_Grey);
        emit signal_SlabsStock(checked);
    });
    connect(var_Button_Folders, &QPushButton::toggled, this, [this](bool checked) {
        var_Button_Folders->setIcon(checked ? var_Icon_Green : var_Icon_Grey);
        emit signal_Folders(checked);
    });
}

void StatusBar_Docks::slot_SetVisible_SlabsStock(bool pVisible) { var_Button_Stock->setChecked(pVisible); }

void StatusBar_Docks::slot_SetVisible_Folders(bool pVisible) { var_Button_Folders->setChecked(pVisible); }

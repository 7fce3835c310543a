/*
 * Builds the information terminal's page in code and gives it a toolbar with one Info action. The
 * mode's start and end hooks, the toolbar hook and the Info action's slot do nothing, so the page
 * shows only its centred label.
 */
#include "Mode_Terminal_Info.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolBar>

// Fills pForm with a scroll area across the whole form, and inside it a fixed-position label. The
// form keeps an object name it already has.
void Ui::Ui_Mode_Terminal_Info::setupUi(QWidget* pForm)
{
    if (pForm->objectName().isEmpty())
        pForm->setObjectName(QStringLiteral("Mode_Terminal_Info"));
    pForm->setWindowTitle(QStringLiteral("Form"));
    pForm->resize(789, 523);
    horizontalLayout = new QHBoxLayout(pForm);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    scrollArea = new QScrollArea(pForm);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShadow(QFrame::Plain);
    scrollArea->setLineWidth(0);
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // The contents start at the form's size less one pixel of frame on each side;
    // setWidgetResizable then lets the scroll area resize them.
    scrollAreaWidgetContents->setGeometry(0, 0, 787, 521);
    label = new QLabel(QStringLiteral("INFO"), scrollAreaWidgetContents);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(334, 256, 54, 17);
    scrollArea->setWidget(scrollAreaWidgetContents);
    horizontalLayout->addWidget(scrollArea);
}

// setupUi builds the form before the toolbar gets its title and its one action.
Mode_Terminal_Info::Mode_Terminal_Info(QObject* parent) : KR_ModeBase(parent)
{
    setupUi(this);
    var_ToolBar->setWindowTitle(QStringLiteral("Terminal_Info ToolBar"));
    // The expanding spacer pushes the Info action to the far end of the toolbar.
    auto* spacer = new QWidget(var_ToolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    var_ToolBar->addWidget(spacer);
    QAction* info = var_ToolBar->addAction(QIcon(QStringLiteral(":/Terminal/Icons/Information/Information_24x24.png")),
                                           QStringLiteral("Info"));
    info->setIconText(QStringLiteral("Info"));
    info->setToolTip(QString());
    connect(info, SIGNAL(triggered()), this, SLOT(slot_TriggeredAction_Info()));
}

void Mode_Terminal_Info::func_UtilizeMode() {}

void Mode_Terminal_Info::func_InicializeMode() {}

void Mode_Terminal_Info::slot_ToolbarActionTriggered(QAction* pAction) { Q_UNUSED(pAction) }

void Mode_Terminal_Info::slot_TriggeredAction_Info() {}

/*
 * Builds a screen widget that stays disabled until func_LoadData, with a hidden, non-floatable
 * toolbar fixed to the top area. When a module object is given, the screen's command, progress and
 * server-wait signals are joined to that module's own signals, so the module passes them on. The
 * destructor first stops the answer waits among the widget's children, then hands the toolbar to
 * the event loop for deletion.
 */
#include "KR_ModeBase.h"

#include "KR_AnswerWait.h"

#include <QAction>

KR_ModeBase::KR_ModeBase(QObject* pModule)
    : QWidget(nullptr),
      var_ToolBar(new QToolBar())
{
    // Disabled from the start; func_LoadData is what enables it.
    setEnabled(false);
    var_ToolBar->setFloatable(false);
    var_ToolBar->setIconSize(QSize(24, 24));
    var_ToolBar->setAllowedAreas(Qt::TopToolBarArea);
    var_ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    var_ToolBar->setVisible(false);

    // Joined before the null check, so a screen without a module still disables each triggered
    // action.
    connect(var_ToolBar, SIGNAL(actionTriggered(QAction*)), this, SLOT(slot_ToolbarActionTriggered(QAction*)));
    if (!pModule)
        return;
    // Signal-to-signal joins: each emit here makes the module emit its signal of the same name.
    connect(this, SIGNAL(signal_SendSocketData(int,QByteArray)), pModule, SIGNAL(signal_SendSocketData(int,QByteArray)));
    connect(this, SIGNAL(signal_SetMeAsCurrent(QWidget*)), pModule, SLOT(slot_SetCurrentTab_ByRequest(QWidget*)));
    connect(this, SIGNAL(signal_ProgressBar_Start(QString,int)), pModule,
            SIGNAL(signal_ProgressBar_Start(QString,int)));
    connect(this, SIGNAL(signal_ProgressBar_Stop(QString)), pModule, SIGNAL(signal_ProgressBar_Stop(QString)));
    connect(this, SIGNAL(signal_ProgressBar_SetValue(QString,int)), pModule,
            SIGNAL(signal_ProgressBar_SetValue(QString,int)));
    connect(this, SIGNAL(signal_ProgressBar_AddValue(QString,int)), pModule,
            SIGNAL(signal_ProgressBar_AddValue(QString,int)));
    connect(this, SIGNAL(signal_ServerNotAnswering()), pModule, SIGNAL(signal_ServerNotAnswering()));
    connect(this, SIGNAL(signal_ServerWaiting(bool)), pModule, SIGNAL(signal_ServerWaiting(bool)));
}

KR_ModeBase::~KR_ModeBase()
{
    // Waits of the page and its dialogs end with it, and so does their showing.
    for (KR_AnswerWait* wait : findChildren<KR_AnswerWait*>())
        wait->func_Stop();
    // The QPointer is null when the main window has already destroyed the toolbar.
    if (var_ToolBar)
        var_ToolBar->deleteLater();
}

void KR_ModeBase::slot_ToolbarActionTriggered(QAction* pAction)
{
    if (pAction)
        pAction->setEnabled(false);
}

void KR_ModeBase::func_UtilizeMode() {}

void KR_ModeBase::func_InicializeMode() {}

void KR_ModeBase::func_SetEnabled(bool pEnabled)
{
    setEnabled(pEnabled);
    var_ToolBar->setEnabled(pEnabled);
}

void KR_ModeBase::func_LoadData()
{
    // Initialisation comes first, so the screen is never enabled with content that is not built
    // yet.
    func_InicializeMode();
    setEnabled(true);
}

void KR_ModeBase::func_ToolBar_SetVisible(bool pVisible) { var_ToolBar->setVisible(pVisible); }

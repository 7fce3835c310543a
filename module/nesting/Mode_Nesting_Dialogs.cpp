// The nesting page's "Local -> LAN" and "Cancel Slabs" actions.

#include "Mode_Nesting.h"

#include "Dialog_CancelSlabs.h"
#include "Dialog_NestingFinished.h"
#include "TQuenlow_NS.h"

#include <QAction>
#include <QPointer>

void Mode_Nesting::slot_TriggeredAction_Finished()
{
    // The page stays disabled while the dialog is open and is enabled again only when the dialog
    // object is destroyed, not merely hidden.
    func_SetEnabled(false);
    auto* dialog = new Dialog_NestingFinished(this);
    var_Dialog_Finished = dialog;
    connect(dialog, &QObject::destroyed, this, [this]() { func_SetEnabled(true); });
    dialog->showNormal();
}

void Mode_Nesting::slot_TriggeredAction_CancelSlabs()
{
    QAction* action = func_GetAction(QStringLiteral("Manifest_Action_Cancel"));
    if (action)
        action->setEnabled(false);
    auto* dialog = new Dialog_CancelSlabs(this);
    // Server answers reach the dialog through signal_CancelSlabs_Answer. The chosen slabs go to
    // the server as one '|'-joined UTF-8 list, and re-nesting goes through slot_TryReserveOrders.
    connect(this, &Mode_Nesting::signal_CancelSlabs_Answer, dialog, &Dialog_CancelSlabs::slot_AnswerFromServer);
    connect(dialog, &Dialog_CancelSlabs::signal_RenestOrders, this, &Mode_Nesting::slot_TryReserveOrders);
    connect(dialog, &Dialog_CancelSlabs::signal_SlabsSelected, this, [this](QStringList pList) {
        emit signal_SendSocketData(TQuenlow_NS::NESTING_CANCELSLABS, pList.join(QLatin1Char('|')).toUtf8());
    });
    if (action) {
        QPointer<QAction> guarded(action);
        // The QPointer lets the lambda skip re-enabling the action when the action was deleted
        // before the dialog.
        connect(dialog, &QObject::destroyed, this, [guarded]() {
            if (guarded)
                guarded->setEnabled(true);
        });
    }
    dialog->showNormal();
    // Slabs are loaded only after the answer connection exists, so server answers to the load
    // reach the dialog.
    dialog->func_LoadSlabs();
}

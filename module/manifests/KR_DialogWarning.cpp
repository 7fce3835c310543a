#include "KR_DialogWarning.h"

#include "KR_MessageBox.h"

#include <QDialog>
#include <QEvent>
#include <QMetaObject>

namespace Manifests
{
KR_DialogWarning::KR_DialogWarning(QDialog* pDialog)
    : QObject(pDialog)
    , var_Dialog(pDialog)
{
    pDialog->installEventFilter(this);
}

void KR_DialogWarning::func_Warn(const QString& pText)
{
    var_Pending = pText;
    if (var_Dialog && var_Dialog->isVisible())
        func_ShowPending();
}

bool KR_DialogWarning::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Queued: the show event comes before the window is on screen. The
    // event's type first: the dialog's own destruction sends events here
    // too, when it is no longer a dialog to compare with.
    if (pEvent->type() == QEvent::Show && pWatched == var_Dialog && !var_Pending.isEmpty())
        QMetaObject::invokeMethod(this, &KR_DialogWarning::func_ShowPending, Qt::QueuedConnection);
    return QObject::eventFilter(pWatched, pEvent);
}

void KR_DialogWarning::func_ShowPending()
{
    if (!var_Dialog || !var_Dialog->isVisible() || var_Pending.isEmpty())
        return;
    const QString text = var_Pending;
    var_Pending.clear();
    KR_MessageBox::func_Warning(var_Dialog, var_Dialog->windowTitle(), text);
}
} // namespace Manifests

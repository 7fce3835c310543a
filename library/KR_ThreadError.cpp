/*
 * Shows a worker's error in a message box only in the three GUI program types, then emits
 * signal_ErrorFeedback in every case, whether or not anything was shown.
 */
#include "KR_ThreadError.h"

#include "KR_MessageBox.h"
#include "KR_Static.h"

KR_ThreadError::KR_ThreadError() : QObject(nullptr)
{
}

void KR_ThreadError::slot_Error(QString pTitle, QString pError)
{
    switch (KR_Static::var_AppType) {
    case KR_Static_NS::GUI_CLIENT:
    case KR_Static_NS::GUI_TERMINAL:
    case KR_Static_NS::GUI_PLC:
        KR_MessageBox::func_Information(nullptr, pTitle, pError);
        break;
    default:
        break;
    }
    emit signal_ErrorFeedback();
}

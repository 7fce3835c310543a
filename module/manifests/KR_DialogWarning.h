#ifndef KR_DIALOGWARNING_H
#define KR_DIALOGWARNING_H

#include "TovikQuenlow_global.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QDialog;
class QEvent;

namespace Manifests
{
// The warning box of a report dialog, shown above the dialog with its title.
// A load that its constructor runs fails before the dialog is on screen: its
// box waits until the dialog shows, so that the user sees it above the
// dialog, once. A later load replaces what an earlier one left to say.
class TQUENLOW_EXPORT KR_DialogWarning : public QObject
{
    Q_OBJECT

public:
    explicit KR_DialogWarning(QDialog* pDialog);

    // A load begins: what an earlier one left to say goes.
    void func_Forget() { var_Pending.clear(); }
    // The box now when the dialog is on screen, else when it shows.
    void func_Warn(const QString& pText);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void func_ShowPending();

    QPointer<QDialog> var_Dialog;
    QString var_Pending;
};
} // namespace Manifests

#endif // KR_DIALOGWARNING_H

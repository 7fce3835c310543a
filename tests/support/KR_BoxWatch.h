#ifndef KR_BOXWATCH_H
#define KR_BOXWATCH_H

// The message boxes shown while it lives, as the user meets them on the
// screen (the box seam shows them: no handler is installed while it lives):
// each one's parent, whether it can be used, its title and text, each
// answered with its OK button. The handler a test had is installed again
// when it ends.

#include "KR_MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>

class KR_BoxWatch
{
public:
    struct Shown
    {
        QPointer<QWidget> parent;
        bool enabled;
        QString title;
        QString text;
    };
    QList<Shown> shown;

    // pAfter installs the test's handler again once the watch ends.
    explicit KR_BoxWatch(std::function<void()> pAfter) : var_After(std::move(pAfter))
    {
        KR_MessageBox::func_SetHandler({});
        QObject::connect(&var_Timer, &QTimer::timeout, [this]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            shown.append({box->parentWidget(), box->isEnabled(), box->windowTitle(), box->text()});
            // A box the user cannot use is closed all the same, once.
            if (QAbstractButton* ok = box->button(QMessageBox::Ok); ok && ok->isEnabled())
                ok->click();
            else
                box->reject();
        });
        var_Timer.start(5);
    }
    ~KR_BoxWatch()
    {
        var_Timer.stop();
        if (var_After)
            var_After();
    }
    KR_BoxWatch(const KR_BoxWatch&) = delete;
    KR_BoxWatch& operator=(const KR_BoxWatch&) = delete;

private:
    QTimer var_Timer;
    std::function<void()> var_After;
};

#endif // KR_BOXWATCH_H

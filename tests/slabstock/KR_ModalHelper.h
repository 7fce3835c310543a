#ifndef KR_MODALHELPER_H
#define KR_MODALHELPER_H

// Acts on a modal window as soon as it is the active modal widget: the test
// arms the action, then presses the button whose slot runs the window.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace KR_Modal
{
template <class T>
void when(std::function<void(T*)> pAction)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pAction]() {
        T* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        pAction(window);
    });
    timer->start();
}
} // namespace KR_Modal

#endif // KR_MODALHELPER_H

#include "KR_DxfR12_Release.h"

#include "KR_DxfR12.h"
#include "KR_DxfR12_Scene.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

namespace
{
QEvent::Type startEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}
} // namespace

KR_DxfR12_Release::KR_DxfR12_Release()
    : QObject(nullptr)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &KR_DxfR12_Release::func_Wait);
}

KR_DxfR12_Release::~KR_DxfR12_Release()
{
    func_Wait();
}

void KR_DxfR12_Release::func_Release(KR_DxfR12* pDrawing)
{
    if (!pDrawing)
        return;
    func_Wait();
    var_Waiting = pDrawing;
    // Paints are posted at low priority: this start comes after those
    // waiting now. Freeing a large drawing while the next one is read or
    // painted would slow both down, the frees and their allocations
    // contending in the allocator.
    QCoreApplication::postEvent(this, new QEvent(startEvent()), Qt::LowEventPriority);
}

void KR_DxfR12_Release::customEvent(QEvent* pEvent)
{
    if (pEvent->type() != startEvent() || !var_Waiting)
        return;
    KR_DxfR12* drawing = var_Waiting;
    var_Waiting = nullptr;
    // The whole drawing moves to the thread, so that what its parts tell
    // one another while it goes stays on that thread. Its scene is emptied
    // there and comes back here to be deleted (see the drawing's end).
    var_Scene = drawing->var_Scene;
    var_Thread = QThread::create([drawing]() { delete drawing; });
    drawing->moveToThread(var_Thread);
    var_Thread->start();
}

void KR_DxfR12_Release::func_Wait()
{
    delete var_Waiting;
    var_Waiting = nullptr;
    if (!var_Thread)
        return;
    var_Thread->wait();
    delete var_Thread;
    var_Thread = nullptr;
    if (var_Scene)
        QCoreApplication::sendPostedEvents(var_Scene, QEvent::DeferredDelete);
    var_Scene.clear();
}

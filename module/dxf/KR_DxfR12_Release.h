#ifndef KR_DXFR12_RELEASE_H
#define KR_DXFR12_RELEASE_H

#include <QObject>
#include <QPointer>

class QThread;
class KR_DxfR12;

// Frees drawings no view shows any more on a thread of their own, once
// what waits to be painted has been, so that whoever showed one goes on at
// once. One drawing is freed at a time: a drawing given while the last
// one is not yet gone waits for it. Everything given is gone when this
// object goes or the application is about to quit.
class KR_DxfR12_Release : public QObject
{
    Q_OBJECT

public:
    KR_DxfR12_Release();
    ~KR_DxfR12_Release() override;

    // Takes a parentless drawing of this thread whose scene and models are
    // on no view and which nothing else refers to any more.
    void func_Release(KR_DxfR12* pDrawing);
    // Returns once every drawing given is gone, its scene included.
    void func_Wait();

protected:
    void customEvent(QEvent* pEvent) override;

private:
    KR_DxfR12* var_Waiting = nullptr;
    QThread* var_Thread = nullptr;
    // Deleted on this thread once emptied, as the application knows it.
    QPointer<QObject> var_Scene;
};

#endif // KR_DXFR12_RELEASE_H

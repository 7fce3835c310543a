// libFuzzer target: any bytes read as a drawing, in millimetres or inches,
// then asked for its extents, layers, highlights and vertex markers. Must
// not crash, hang or grow without bound.

#include "KR_DxfR12.h"
#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Scene.h"
#include "KR_MessageBox.h"

#include <QApplication>
#include <QGraphicsView>

#include <cstdint>

namespace
{
void silent(QtMsgType, const QMessageLogContext&, const QString&)
{
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_KR_DxfR12_Reader";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    qInstallMessageHandler(silent);
    KR_MessageBox::func_SetHandler(
        [](KR_MessageBox::Kind, const QString&, const QString&, QMessageBox::StandardButtons) {
            return QMessageBox::Ok;
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize)
{
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char*>(pData), qsizetype(pSize));
    {
        KR_DxfR12 drawing;
        drawing.func_LoadDxfData(text, int(pSize % 2));
        drawing.func_CalculateDrawingRect();
        const QStringList layers = drawing.func_GetUsedLayers();
        if (!layers.isEmpty())
            drawing.slot_Highlight_Layer(layers.first());
        drawing.slot_Highlight_LType(QStringLiteral("CONTINUOUS"));
        drawing.slot_Highlight_Entity(0);
        drawing.slot_Highlight_Objects(drawing.var_Loops);
        QGraphicsView view;
        view.resize(200, 100);
        drawing.func_SetGraphicsView(&view);
        view.setScene(drawing.var_Scene);
        view.fitInView(drawing.func_GetViewRect(), Qt::KeepAspectRatio);
        drawing.slot_DrawVertexes();
        drawing.slot_SetVisibleVertexes(true);
        drawing.slot_SceneMouseDblClicked(drawing.func_GetDrawingRect().center());
        drawing.func_GetVertexesRect();
    }
    // Deferred deletions, then everything else: only a full pass compacts
    // the list of posted events, as the event loop of a program does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    return 0;
}

#ifndef KR_DXFPARTFIXTURE_H
#define KR_DXFPARTFIXTURE_H

// Part drawings built from pairs for the detection, test and viewer tests,
// and the machining layer lists they are checked against.

#include "KR_DxfTest.h"
#include "TQuenlow_Layers.h"

#include <QByteArray>
#include <QList>
#include <QPair>

namespace KR_DxfPartFixture
{
using Pairs = QList<QPair<int, QByteArray>>;

// Layer records: name and signed colour (negative: off).
using Layers = QList<QPair<QByteArray, int>>;

inline QByteArray func_Drawing(const Layers& pLayers, const Pairs& pEntities)
{
    Pairs all;
    if (!pLayers.isEmpty()) {
        all += {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}};
        for (const auto& layer : pLayers)
            all += {{0, "LAYER"}, {2, layer.first}, {70, "0"}, {62, QByteArray::number(layer.second)},
                    {6, "CONTINUOUS"}};
        all += {{0, "ENDTAB"}, {0, "ENDSEC"}};
    }
    all += {{0, "SECTION"}, {2, "ENTITIES"}};
    all += pEntities;
    all += {{0, "ENDSEC"}, {0, "EOF"}};
    return KR_DxfTest::func_Text(all);
}

// Four lines of a rectangle from (pX, pY), each on its layer (one layer
// for all when a single one is given).
inline Pairs func_Rect(double pX, double pY, double pW, double pH, QList<QByteArray> pLayers)
{
    while (pLayers.size() < 4)
        pLayers.append(pLayers.first());
    Pairs pairs;
    pairs += KR_DxfTest::func_Line(pX, pY, pX + pW, pY, pLayers[0]);
    pairs += KR_DxfTest::func_Line(pX + pW, pY, pX + pW, pY + pH, pLayers[1]);
    pairs += KR_DxfTest::func_Line(pX + pW, pY + pH, pX, pY + pH, pLayers[2]);
    pairs += KR_DxfTest::func_Line(pX, pY + pH, pX, pY, pLayers[3]);
    return pairs;
}

inline Pairs func_Polyline(const QList<QPointF>& pPoints, const QByteArray& pLayer)
{
    Pairs pairs = {{0, "POLYLINE"}, {8, pLayer}, {66, "1"}, {70, "1"}};
    for (const QPointF& point : pPoints)
        pairs += {{0, "VERTEX"}, {8, pLayer}, {10, QByteArray::number(point.x())}, {20, QByteArray::number(point.y())}};
    pairs += {{0, "SEQEND"}, {8, pLayer}};
    return pairs;
}

// The machining layers of the fixtures.
inline void func_SetLayerLists()
{
    using namespace TQuenlow_NS;
    var_Layers_Machining = {"OUTLINE", "TAPHOLE", "SINK_P", "SINK_I", "HOB", "SOCKET", "GROOVES", "WATER", "CNC",
                            "BOTH_M", "POLISH", "CUT1", "CUT2", "BELFAST1", "BELFAST2"};
    var_Layers_TapHole = {"TAPHOLE", "BOTH"};
    var_Layers_SinkPolish = {"SINK_P", "BOTH"};
    var_Layers_SinkInset = {"SINK_I"};
    var_Layers_Hob = {"HOB"};
    var_Layers_PowerSocket = {"SOCKET"};
    var_Layers_SinkBelfast = {"BELFAST1", "BELFAST2"};
    var_Layers_Grooves = {"GROOVES"};
    var_Layers_CNC = {"CNC", "BOTH_M"};
    var_Layers_Water = {"WATER", "BOTH_M"};
    var_Layers_Polish = {"POLISH"};
    var_Layers_UpsPolish = {"POLISH"};
    var_Layers_ZplCutts = {"CUT1", "CUT2"};
    var_TapHoleDiameters = {8.0, 35.0};
}
} // namespace KR_DxfPartFixture

#endif // KR_DXFPARTFIXTURE_H

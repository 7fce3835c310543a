/*
 * Draws the parsed segments over a grey slab outline in a QGraphicsScene. Y values are negated so
 * that the program's Y axis points up on screen.
 */
#include "KR_PGM_Scene.h"

#include <QGraphicsLineItem>
#include <QPen>

namespace PGM_Analyzer
{
KR_PGM_Scene::KR_PGM_Scene(QObject* parent)
    : KR_PGM_Base(parent)
{
}

KR_PGM_Scene::~KR_PGM_Scene() = default;

void KR_PGM_Scene::func_DrawPgm()
{
    const int width = int(var_SlabSize.width());
    const int height = int(var_SlabSize.height());
    var_Scene.clear();
    // Each redraw clears the old items. A 3000 × 1500 slab gives the rect (-200, -1700, 3400,
    // 1900), a 200-unit margin around the outline.
    var_Scene.setSceneRect(-200, -height - 200, width + 400, height + 400);
    var_Scene.addRect(0, -height, width, height, QPen(Qt::lightGray), Qt::NoBrush);
    for (const PgmSegment& segment : var_Segments)
    {
        QGraphicsLineItem* line =
            var_Scene.addLine(segment.var_StartX, -segment.var_StartY, segment.var_EndX, -segment.var_EndY);
        // Segments built by func_ParsePgm are all type 1 and so are dark green. Other types keep
        // the default pen.
        switch (segment.var_Type)
        {
        case 0: line->setPen(QPen(Qt::cyan)); break;
        case 1: line->setPen(QPen(Qt::darkGreen)); break;
        case 2: line->setPen(QPen(Qt::blue)); break;
        case 3: line->setPen(QPen(Qt::magenta)); break;
        default: break;
        }
    }
}
} // namespace PGM_Analyzer

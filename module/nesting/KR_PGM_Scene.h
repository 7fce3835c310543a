#ifndef KR_PGM_SCENE_H
#define KR_PGM_SCENE_H

#include "KR_PGM_Base.h"
#include "TovikQuenlow_global.h"

#include <QGraphicsScene>

namespace PGM_Analyzer
{
// A saw program drawn with its slab into a graphics scene (Y grows upwards).
class TQUENLOW_EXPORT KR_PGM_Scene : public KR_PGM_Base
{
    Q_OBJECT

public:
    explicit KR_PGM_Scene(QObject* parent);
    ~KR_PGM_Scene() override;

    void func_DrawPgm() override;

    QGraphicsScene var_Scene;
};
} // namespace PGM_Analyzer

#endif // KR_PGM_SCENE_H

#ifndef KR_NESTING_MDPACK_H
#define KR_NESTING_MDPACK_H

#include "TovikQuenlow_global.h"

#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVariantList>

class KR_DxfR12_Nesting;

namespace Nesting
{
// A nesting part's metadata handed out by value: the drawing's path, the
// part's order-CSV row and the loaded drawing, shared by every copy. The
// drawing is released with deleteLater() when its last holder lets go.
class TQUENLOW_EXPORT KR_Nesting_MDPack
{
public:
    KR_Nesting_MDPack() = default;
    KR_Nesting_MDPack(const QString& pPath, const QVariantList& pValues,
                      const QSharedPointer<KR_DxfR12_Nesting>& pDrawing);

    QString path;
    QVariantList values;
    QSharedPointer<KR_DxfR12_Nesting> drawing;

    // A shared pointer to a new drawing whose deleter calls deleteLater().
    static QSharedPointer<KR_DxfR12_Nesting> func_NewDrawing();
    // Registers the type under its name; safe to call more than once.
    static void func_Register();
};
} // namespace Nesting

Q_DECLARE_METATYPE(Nesting::KR_Nesting_MDPack)

#endif // KR_NESTING_MDPACK_H

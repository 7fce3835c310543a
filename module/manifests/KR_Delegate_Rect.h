#ifndef KR_DELEGATE_RECT_H
#define KR_DELEGATE_RECT_H

#include "KR_Delegate_Base.h"

namespace Manifests
{
// The delegate of the boxed columns: order and part rows only.
class TQUENLOW_EXPORT KR_Delegate_Rect : public KR_Delegate_Base
{
    Q_OBJECT

public:
    explicit KR_Delegate_Rect(QObject* parent = nullptr);

    bool func_PaintDateTexts(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                             const QList<CellText>& pTexts) const override;
};
} // namespace Manifests

#endif // KR_DELEGATE_RECT_H

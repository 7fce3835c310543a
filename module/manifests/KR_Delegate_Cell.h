#ifndef KR_DELEGATE_CELL_H
#define KR_DELEGATE_CELL_H

#include "KR_Delegate_Base.h"

namespace Manifests
{
// The delegate of the tree's colours column and the parts table's plain columns: the style paints them.
class TQUENLOW_EXPORT KR_Delegate_Cell : public KR_Delegate_Base
{
    Q_OBJECT

public:
    explicit KR_Delegate_Cell(QObject* parent = nullptr);

    bool func_PaintDateTexts(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                             const QList<CellText>& pTexts) const override;
    bool func_PaintOrderTexts(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                             const QList<CellText>& pTexts) const override;
    bool func_PaintPartTexts(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                             const QList<CellText>& pTexts) const override;
};
} // namespace Manifests

#endif // KR_DELEGATE_CELL_H

#ifndef KR_PARTSIZEITEMDELEGATE_H
#define KR_PARTSIZEITEMDELEGATE_H

#include "KR_ModuleSettings.h"
#include "TovikQuenlow_global.h"

#include <QMap>
#include <QStyledItemDelegate>

class QPainterPath;

namespace Order
{
// Frame and background colour of each thickness class, keyed by the class's
// lowest thickness in mm: the module's thickness styles, which the office
// client reads from its settings at start.
extern TQUENLOW_EXPORT QMap<double, TQuenlow_NS::ThickStyle>& var_ThicknessStyles;

// The text rectangle and the rounded pill of a pill cell for a text of pTextWidth.
TQUENLOW_EXPORT QRect func_PillTextRect(const QRect& pCell, int pTextWidth);
TQUENLOW_EXPORT QPainterPath func_PillPath(const QRect& pCell, int pTextWidth);

// The thickness cell: a pill in the colours of the part's thickness class.
class TQUENLOW_EXPORT KR_PartSizeItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KR_PartSizeItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
} // namespace Order

#endif // KR_PARTSIZEITEMDELEGATE_H

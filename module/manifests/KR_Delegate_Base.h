#ifndef KR_DELEGATE_BASE_H
#define KR_DELEGATE_BASE_H

#include "TovikQuenlow_global.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStyledItemDelegate>

namespace Manifests
{
// One laid-out text of a manifest cell; rectangles relative to the cell's top-left corner.
struct CellText
{
    QString var_Text;
    QColor var_Colour;
    QRect var_TextRect;
    QRect var_BoxRect;
    int var_Alignment = 0;
    QFont var_Font;
};

// The text as it is drawn in its rectangle: whole where it fits, else cut
// with "…": a key (one word) in its middle, so that its start and its end
// stay; a text of words (a note) keeps its start in whole words.
TQUENLOW_EXPORT QString func_ShownText(const CellText& pText);

// Draws the boxes and texts of a cell.
TQUENLOW_EXPORT void func_PaintTexts(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                                     const QList<CellText>& pTexts);

// Paints a manifest cell's texts as a row of rounded, tinted boxes, shades a
// date row, frames an order row's cells and sizes the cell to its boxes.
class TQUENLOW_EXPORT KR_Delegate_Base : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit KR_Delegate_Base(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    virtual bool func_PaintDateTexts(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                                     const QList<CellText>& pTexts) const;
    virtual bool func_PaintOrderTexts(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                                      const QList<CellText>& pTexts) const;
    virtual bool func_PaintPartTexts(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                                     const QList<CellText>& pTexts) const;

    QSize func_LayoutTexts(const QStyleOptionViewItem& pOption, const QModelIndex& pIndex,
                           QList<CellText>* pTexts) const;
    void func_PaintOrderFrame(QPainter* pPainter, const QStyleOptionViewItem& pOption, const QModelIndex& pIndex) const;
    void func_PaintDateBackground(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                                  const QModelIndex& pIndex) const;
};

// Whether the cell behind a proxy index carries a check box.
TQUENLOW_EXPORT bool func_IsUserCheckable(const QModelIndex& pIndex);
} // namespace Manifests

#endif // KR_DELEGATE_BASE_H

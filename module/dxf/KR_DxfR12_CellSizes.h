#ifndef KR_DXFR12_CELLSIZES_H
#define KR_DXFR12_CELLSIZES_H

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStyleOptionViewItem>

class QAbstractItemView;
class QModelIndex;

// The sizes the delegates of a view give its cells, for sizing a long table
// to its contents. A plain QStyledItemDelegate sizes a cell from what the
// cell shows alone (its text, font, alignment, decoration, check state and
// colours) with the view's options, and the cells of a drawing's tables
// show the same few texts over and over: each distinct look is measured
// once and its size given to every cell that shows it. Cells of other
// delegates are measured by their delegate, each one.
class KR_DxfR12_CellSizes
{
public:
    // With the options pView gives its delegates (pView polished).
    explicit KR_DxfR12_CellSizes(const QAbstractItemView* pView);

    // What pView's delegate for pIndex answers as its size hint.
    QSize func_Size(const QModelIndex& pIndex);

private:
    // What a cell shows, as far as a plain delegate's size can tell.
    struct Look
    {
        QString var_Text;
        QFont var_Font;
        QBrush var_Foreground;
        QBrush var_Background;
        QSize var_DecorationSize;
        qint64 var_Icon = 0;
        int var_Alignment = 0;
        int var_Features = 0;
        int var_CheckState = 0;

        bool operator==(const Look& pOther) const;
    };
    friend size_t qHash(const Look& pLook, size_t pSeed);

    const QAbstractItemView* var_View;
    QStyleOptionViewItem var_Option;
    QHash<Look, QSize> var_Sizes;
};

#endif // KR_DXFR12_CELLSIZES_H

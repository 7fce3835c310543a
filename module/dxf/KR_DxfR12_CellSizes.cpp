/*
 * Works out cell size hints for a view without asking Qt to measure every cell. For cells drawn by
 * an exact QStyledItemDelegate, it reads the cell's own size hint or builds the delegate's style
 * options. It then reduces those options to a Look key and measures each distinct Look once
 * through the style. The result is cached in var_Sizes for the lifetime of the object. Any other
 * delegate is asked directly.
 */
#include "KR_DxfR12_CellSizes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QStyledItemDelegate>

#include <typeinfo>

namespace
{
// The options a view gives its delegates.
struct ViewOptions : QAbstractItemView
{
    // The member pointer, taken through a derived type, reaches the view's protected
    // initViewItemOption without subclassing the real view.
    static QStyleOptionViewItem of(const QAbstractItemView* pView)
    {
        QStyleOptionViewItem option;
        (pView->*(&ViewOptions::initViewItemOption))(&option);
        return option;
    }
};

// A plain delegate's own setting up of a cell's options.
struct StyledDelegate : QStyledItemDelegate
{
    // The same trick reaches the protected initStyleOption of the real delegate.
    static void initOption(const QStyledItemDelegate* pDelegate, QStyleOptionViewItem* pOption,
                           const QModelIndex& pIndex)
    {
        (pDelegate->*(&StyledDelegate::initStyleOption))(pOption, pIndex);
    }
};

// Only the brush's style and colour feed the hash. Brushes that differ in gradient or texture
// share a hash, and operator== still tells them apart.
size_t hashOf(const QBrush& pBrush, size_t pSeed)
{
    return qHashMulti(pSeed, int(pBrush.style()), pBrush.color().rgba64().toArgb32());
}
} // namespace

bool KR_DxfR12_CellSizes::Look::operator==(const Look& pOther) const
{
    return var_Text == pOther.var_Text && var_Font == pOther.var_Font && var_Foreground == pOther.var_Foreground
           && var_Background == pOther.var_Background && var_DecorationSize == pOther.var_DecorationSize
           && var_Icon == pOther.var_Icon && var_Alignment == pOther.var_Alignment
           && var_Features == pOther.var_Features && var_CheckState == pOther.var_CheckState;
}

size_t qHash(const KR_DxfR12_CellSizes::Look& pLook, size_t pSeed)
{
    size_t seed = qHashMulti(pSeed, pLook.var_Text, pLook.var_Font, pLook.var_DecorationSize.width(),
                             pLook.var_DecorationSize.height(), pLook.var_Icon, pLook.var_Alignment,
                             pLook.var_Features, pLook.var_CheckState);
    seed = hashOf(pLook.var_Foreground, seed);
    return hashOf(pLook.var_Background, seed);
}

// The view's options are captured once here. Font or style changes made to the view later are not
// seen by this object.
KR_DxfR12_CellSizes::KR_DxfR12_CellSizes(const QAbstractItemView* pView)
    : var_View(pView)
    , var_Option(ViewOptions::of(pView))
{
}

QSize KR_DxfR12_CellSizes::func_Size(const QModelIndex& pIndex)
{
    QAbstractItemDelegate* delegate = var_View->itemDelegateForIndex(pIndex);
    if (!delegate)
        return QSize();
    // typeid needs the exact type, so a subclass of QStyledItemDelegate, which may size
    // differently, is sent to its own sizeHint.
    if (typeid(*delegate) != typeid(QStyledItemDelegate))
        return delegate->sizeHint(var_Option, pIndex);

    // As QStyledItemDelegate::sizeHint: a size the cell gives, or the
    // style's size for the cell's options. The size is asked as the options
    // are, which a model can answer without keeping what it makes for it.
    QModelRoleData given(Qt::SizeHintRole);
    // multiData with one role asks the model only for the size hint, not for its other roles.
    pIndex.multiData(given);
    if (given.data().isValid())
        return given.data().toSize();
    QStyleOptionViewItem option = var_Option;
    StyledDelegate::initOption(static_cast<const QStyledItemDelegate*>(delegate), &option, pIndex);
    Look look;
    look.var_Text = option.text;
    look.var_Font = option.font;
    look.var_Foreground = option.palette.brush(QPalette::Text);
    look.var_Background = option.backgroundBrush;
    look.var_DecorationSize = option.decorationSize;
    look.var_Icon = option.icon.cacheKey();
    look.var_Alignment = int(option.displayAlignment);
    look.var_Features = int(option.features);
    look.var_CheckState = int(option.checkState);
    // A look already measured returns its stored size, so a table of thousands of identical texts
    // calls the style only once per look.
    const auto found = var_Sizes.constFind(look);
    if (found != var_Sizes.constEnd())
        return found.value();
    const QWidget* widget = option.widget;
    // The widget's style is used when the options name a widget, otherwise the application style,
    // as the delegate itself does.
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), widget);
    var_Sizes.insert(look, size);
    return size;
}

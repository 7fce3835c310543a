/*
 * Edits a part's machining route through a combo box of the route names in
 * TQuenlow_NS::var_NestingPaths. The cell keeps the route's key in UserRole, while the editor
 * works with the route's first text. On commit, that text is mapped back to a key and written to
 * the source model behind any sort/filter proxy.
 */
#include "KR_PathItemDelegate.h"

#include "TQuenlow_NS.h"

#include <QComboBox>
#include <QSortFilterProxyModel>

namespace Nesting
{
KR_PathItemDelegate::KR_PathItemDelegate(QObject* parent) : KR_ItemDelegate_Rect(parent, true, 3) {}

QWidget* KR_PathItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    Q_UNUSED(option)
    Q_UNUSED(index)
    auto* combo = new QComboBox(parent);
    // Each route is offered by its first text. Routes whose first text is empty are left out, so
    // they cannot be chosen.
    for (const QStringList& texts : std::as_const(TQuenlow_NS::var_NestingPaths)) {
        const QString text = texts.value(0);
        if (!text.isEmpty())
            combo->addItem(text);
    }
    return combo;
}

void KR_PathItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    // An unknown key gives an empty text, and then the combo keeps its first item.
    const int key = index.data(Qt::UserRole).toInt();
    combo->setCurrentText(TQuenlow_NS::var_NestingPaths.value(key).value(0));
    // Choosing an item closes the editor at once, without a further click or key.
    connect(combo, &QComboBox::activated, combo, &QWidget::close);
}

void KR_PathItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QAbstractItemModel* target = model;
    QModelIndex targetIndex = index;
    // Through a sort/filter proxy, the write goes straight to the source row that the proxy index
    // maps to.
    if (auto* proxy = qobject_cast<QSortFilterProxyModel*>(model)) {
        target = proxy->sourceModel();
        targetIndex = proxy->mapToSource(index);
    }
    if (!target)
        return;
    auto* combo = qobject_cast<QComboBox*>(editor);
    const QString text = combo ? combo->currentText() : QString();
    // The first route whose first text equals the chosen one wins. With no match, for example an
    // empty text, nothing is written.
    for (auto it = TQuenlow_NS::var_NestingPaths.cbegin(); it != TQuenlow_NS::var_NestingPaths.cend(); ++it) {
        if (it.value().value(0) == text) {
            target->setData(targetIndex, it.key(), Qt::UserRole);
            // Choosing a route also clears the cell's UserRole + 10 data.
            target->setData(targetIndex, QVariant(), Qt::UserRole + 10);
            return;
        }
    }
}

void KR_PathItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    Q_UNUSED(index)
    editor->setGeometry(option.rect);
}
} // namespace Nesting

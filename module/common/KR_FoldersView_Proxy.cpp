/*
 * Keeps, of a QFileSystemModel's rows, the folders leading to the model's root and those entries
 * below the root whose name matches one of var_Patterns. func_SetPatterns only stores the list, so
 * func_Invalidate must follow before the view changes.
 */
#include "KR_FoldersView_Proxy.h"

#include <QFileSystemModel>
#include <QRegularExpression>

KR_FoldersView_Proxy::KR_FoldersView_Proxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
}

void KR_FoldersView_Proxy::func_SetPatterns(const QStringList& pPatterns) { var_Patterns = pPatterns; }

void KR_FoldersView_Proxy::func_Invalidate() { invalidateFilter(); }

bool KR_FoldersView_Proxy::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
    const auto* model = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!model)
        return false;
    const QModelIndex entry = model->index(source_row, 0, source_parent);
    const QString root = model->rootPath();
    const QString path = model->filePath(entry);
    const QString name = model->data(entry, Qt::DisplayRole).toString();
    // This is a text test: the root and its ancestors have paths that occur inside the root path,
    // so they stay and the view can reach the root.
    if (root.contains(path))
        return true;
    if (!path.contains(root))
        return false;
    // Each pattern must match the whole name, case-sensitively: "*.dxf" matches "a.dxf" but not
    // "a.dxf.bak". An empty list hides everything below the root.
    for (const QString& pattern : var_Patterns) {
        const QRegularExpression expression(QRegularExpression::wildcardToRegularExpression(pattern));
        if (expression.match(name).hasMatch())
            return true;
    }
    return false;
}

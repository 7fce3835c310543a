#ifndef KR_FOLDERSVIEW_PROXY_H
#define KR_FOLDERSVIEW_PROXY_H

#include "TovikQuenlow_global.h"

#include <QSortFilterProxyModel>
#include <QStringList>

// Filters a folder pane's file-system model by wildcard patterns on the
// entry names; the folders above the root stay so the view can reach it.
class TQUENLOW_EXPORT KR_FoldersView_Proxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit KR_FoldersView_Proxy(QObject* parent = nullptr);

    // Replaces the patterns without filtering again.
    void func_SetPatterns(const QStringList& pPatterns);
    void func_Invalidate();

    QStringList var_Patterns;

protected:
    bool filterAcceptsRow(int source_row, const QModelIndex& source_parent) const override;
};

#endif // KR_FOLDERSVIEW_PROXY_H

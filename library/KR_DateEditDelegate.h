/*
 * Declares a QItemDelegate subclass for date cells that overrides the four hooks a view calls
 * around an edit: create, load, store and place the editor.
 */
#ifndef KR_DATEEDITDELEGATE_H
#define KR_DATEEDITDELEGATE_H

#include "KR_Library_global.h"

#include <QItemDelegate>

// Edits a date cell as "dd-MM-yyyy" with a calendar pop-up, from 1 January 2019 on.
class KR_LIBRARY_EXPORT KR_DateEditDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    // The parent, when given, owns the delegate by the usual QObject rule.
    explicit KR_DateEditDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& pOption,
                          const QModelIndex& pIndex) const override;
    void setEditorData(QWidget* pEditor, const QModelIndex& pIndex) const override;
    void setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& pIndex) const override;
    void updateEditorGeometry(QWidget* pEditor, const QStyleOptionViewItem& pOption,
                              const QModelIndex& pIndex) const override;
};

#endif // KR_DATEEDITDELEGATE_H

#ifndef KR_COMBOBOXDELEGATE_H
#define KR_COMBOBOXDELEGATE_H

#include "KR_Library_global.h"

#include <QItemDelegate>

class QComboBox;

// Edits a cell with a combo box whose entries a derived class provides.
class KR_LIBRARY_EXPORT KR_ComboBoxDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit KR_ComboBoxDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& pOption,
                          const QModelIndex& pIndex) const override;
    void setEditorData(QWidget* pEditor, const QModelIndex& pIndex) const override;
    void setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& pIndex) const override;
    void updateEditorGeometry(QWidget* pEditor, const QStyleOptionViewItem& pOption,
                              const QModelIndex& pIndex) const override;

    // Fills a new editor; does nothing here.
    virtual void func_FillComboBox(QComboBox* pComboBox) const;
};

#endif // KR_COMBOBOXDELEGATE_H

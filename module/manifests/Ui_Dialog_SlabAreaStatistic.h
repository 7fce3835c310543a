#ifndef UI_DIALOG_SLABAREASTATISTIC_H
#define UI_DIALOG_SLABAREASTATISTIC_H

#include "TovikQuenlow_global.h"

class QDateEdit;
class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QTreeView;

// The form of the slab area statistic: the date range with its run button
// above the result tree.
class TQUENLOW_EXPORT Ui_Dialog_SlabAreaStatistic
{
public:
    QFrame* frame = nullptr;
    QLabel* label = nullptr;
    QDateEdit* var_Date_From = nullptr;
    QLabel* label_2 = nullptr;
    QDateEdit* var_Date_To = nullptr;
    QPushButton* var_Button_OK = nullptr;
    QTreeView* var_TreeView = nullptr;

    void setupUi(QDialog* pDialog);
};

namespace Ui
{
class Dialog_SlabAreaStatistic : public Ui_Dialog_SlabAreaStatistic
{
};
} // namespace Ui

#endif // UI_DIALOG_SLABAREASTATISTIC_H

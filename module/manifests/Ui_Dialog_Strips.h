#ifndef UI_DIALOG_STRIPS_H
#define UI_DIALOG_STRIPS_H

#include "TovikQuenlow_global.h"

class QDateEdit;
class QDialog;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// The form of the strips report: toolbar, the standard and the mini / maxi
// view side by side with their tick and print buttons and label quantities.
class TQUENLOW_EXPORT Ui_Dialog_Strips
{
public:
    QFrame* var_Frame_Toolbar = nullptr;
    QPushButton* var_Button_PrintSummary = nullptr;
    QLabel* label_5 = nullptr;
    QDateEdit* var_ManifestDate = nullptr;
    QPushButton* var_Button_Refresh = nullptr;
    QGridLayout* gridLayout = nullptr;
    QFrame* frame = nullptr;
    QPushButton* var_Button_SelectAll_STD = nullptr;
    QPushButton* var_Button_DeselectAll_STD = nullptr;
    QLabel* label = nullptr;
    QPushButton* var_Button_PrintLabels_STD = nullptr;
    QFrame* frame_2 = nullptr;
    QPushButton* var_Button_SelectAll_NON = nullptr;
    QPushButton* var_Button_DeselectAll_NON = nullptr;
    QLabel* label_2 = nullptr;
    QPushButton* var_Button_PrintLabel_MiniMaxi = nullptr;
    QTreeView* var_TreeView_STD_Summary = nullptr;
    QTreeView* var_TreeView_NON_Summary = nullptr;
    QLabel* label_3 = nullptr;
    QLineEdit* var_LEdit_StdLabelsQty = nullptr;
    QLabel* label_4 = nullptr;
    QLineEdit* var_LEdit_MiniMaxiLabelsQty = nullptr;

    void setupUi(QDialog* pDialog);
};

namespace Ui
{
class Dialog_Strips : public Ui_Dialog_Strips
{
};
} // namespace Ui

#endif // UI_DIALOG_STRIPS_H

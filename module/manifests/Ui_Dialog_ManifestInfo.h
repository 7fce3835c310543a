#ifndef UI_DIALOG_MANIFESTINFO_H
#define UI_DIALOG_MANIFESTINFO_H

#include "TovikQuenlow_global.h"

class QDateEdit;
class QDialog;
class QFrame;
class QGridLayout;
class QLabel;
class QTableView;
class QVBoxLayout;

// The form of the manifest statistic: the date, the slabs and parts tables
// side by side, and the legend of the slab columns.
class TQUENLOW_EXPORT Ui_Dialog_ManifestInfo
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* frame = nullptr;
    QLabel* label_17 = nullptr;
    QDateEdit* var_DateEdit_Manifest = nullptr;
    QLabel* label = nullptr;
    QTableView* var_TableView_SlabStatistic = nullptr;
    QLabel* label_2 = nullptr;
    QTableView* var_TableView_PartsStatistic = nullptr;
    QFrame* frame_Legend = nullptr;
    QGridLayout* gridLayout_Legend = nullptr;
    QGridLayout* gridLayout_Empty = nullptr;

    void setupUi(QDialog* pDialog);
};

namespace Ui
{
class Dialog_ManifestInfo : public Ui_Dialog_ManifestInfo
{
};
} // namespace Ui

#endif // UI_DIALOG_MANIFESTINFO_H

/*
 * Declares the plain holder of the nesting page's widgets, which Mode_Nesting inherits alongside
 * KR_ModeBase. setupUi creates every widget pointed to below as a child of the given form and
 * fills all of these members, then retranslateUi sets the texts. Before setupUi runs the pointers
 * hold no widgets. The widgets belong to the form through Qt's parent chain, which is why the
 * class has no destructor.
 */
#ifndef MODE_NESTING_FORM_H
#define MODE_NESTING_FORM_H

#include "TovikQuenlow_global.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>

// The nesting page's form: the four part lists in tabs on the left, the
// strip, extra-strip and slab panels on the right.
class TQUENLOW_EXPORT Ui_Mode_Nesting
{
public:
    QScrollArea* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QTabWidget* var_TabWidget;
    QWidget* var_Page_Production;
    QTableView* var_TableView_ProductionList;
    QWidget* var_Page_StdUpstands;
    QTableView* var_TableView_StdUpstands;
    QWidget* var_Page_NonStdUpstands;
    QTableView* var_TableView_NonStdUpstands;
    QWidget* var_Page_StockProduction;
    QTableView* var_TableView_StockProduction;
    QFrame* frame;
    // The bar of the standard strip panel; frame_4 is the mini-maxi bar, frame_2 the extra-strip
    // bar and frame_5 the box holding the Add Extra button.
    QFrame* frame_3;
    QLabel* var_StripsImage_StdUpstands_LH;
    QCheckBox* var_IncludeStdUpstands;
    QLabel* label_2;
    QLabel* var_StripsImage_StdUpstands_RH;
    QTableView* var_TableView_Groups_Std;
    QTableView* var_TableView_Strips_Std;
    QFrame* frame_4;
    QLabel* var_StripsImage_NonStdUpstands_LH;
    QCheckBox* var_IncludeNonStdUpstands;
    QLabel* label_3;
    QLabel* var_StripsImage_NonStdUpstands_RH;
    QTableView* var_TableView_Groups_NonStd;
    QTableView* var_TableView_Strips_NonStd;
    QFrame* frame_2;
    QLabel* var_Image_StdProduction_LH;
    QCheckBox* var_IncludeExtraUpstands;
    // Title of the extra-strip panel; label_2, label_3 and label_4 title the standard, mini-maxi
    // and slab panels.
    QLabel* label;
    QFrame* frame_5;
    QPushButton* var_Button_AddExtraUpstand;
    QLabel* var_Image_StdProduction_RH;
    QTableView* var_TableView_ExtraUpstands;
    QLabel* label_4;
    QTableView* var_TableView_Slabs;

    void setupUi(QWidget* pForm);
    void retranslateUi(QWidget* pForm);
};

#endif // MODE_NESTING_FORM_H

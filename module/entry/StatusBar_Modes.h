#ifndef STATUSBAR_MODES_H
#define STATUSBAR_MODES_H

#include "TovikQuenlow_global.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QWidget>

// The form of the mode buttons: one checkable flat button per office screen.
class TQUENLOW_EXPORT Ui_StatusBar_Modes
{
public:
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* var_Button_Manifest = nullptr;
    QFrame* line_1 = nullptr;
    QPushButton* var_Button_Order = nullptr;
    QFrame* line_2 = nullptr;
    QPushButton* var_Button_Nesting = nullptr;
    QFrame* line_3 = nullptr;
    QPushButton* var_Button_Cutting = nullptr;

    void setupUi(QWidget* pForm);
    void retranslateUi(QWidget* pForm);
};

// The status-bar buttons that choose the office client's screen.
class TQUENLOW_EXPORT StatusBar_Modes : public QWidget, public Ui_StatusBar_Modes
{
    Q_OBJECT

public:
    enum MODES
    {
        MODE_MANIFEST = 0,
        MODE_ORDER = 1,
        MODE_NESTING = 2,
        MODE_CUTTING = 3
    };
    Q_ENUM(MODES)

    explicit StatusBar_Modes(QWidget* parent = nullptr);

    QIcon var_Icon_Green;
    QIcon var_Icon_Grey;

public slots:
    void slot_SelectMode(int pMode);

signals:
    void signal_SelectedMode(int pMode);

private:
    QPushButton* func_Button(int pMode) const;
    void func_Clicked(int pMode, bool pChecked);
};

// Builds one checkable flat button of the status-bar forms.
TQUENLOW_EXPORT QPushButton* func_CreateStatusBarButton(QWidget* pParent, const QString& pName);
// A vertical line of the status-bar forms.
TQUENLOW_EXPORT QFrame* func_CreateStatusBarLine(QWidget* pParent, const QString& pName);
// The boxed frame of a status-bar form: its layout in the form, the frame and
// the frame's layout, all without spacing or margins.
TQUENLOW_EXPORT void func_CreateStatusBarFrame(QWidget* pForm, QHBoxLayout** pOuter, QFrame** pFrame,
                                               QHBoxLayout** pInner);

#endif // STATUSBAR_MODES_H

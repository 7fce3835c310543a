/*
 * Builds the mode strip, four checkable buttons that act as one exclusive choice, together with
 * the helpers that make the frame, buttons and separators shared with the dock strip. A user click
 * or slot_SelectMode goes through func_Clicked, which keeps the clicked button checked, unchecks
 * the others, paints the chosen one green and the rest grey, and emits signal_SelectedMode.
 */
#include "StatusBar_Modes.h"

#include <QCoreApplication>

// Each button starts checkable, flat, at least 96 pixels wide and with the grey icon, that is, as
// an unselected entry.
QPushButton* func_CreateStatusBarButton(QWidget* pParent, const QString& pName)
{
    auto* button = new QPushButton(pParent);
    button->setObjectName(pName);
    button->setMinimumSize(QSize(96, 0));
    button->setCursor(QCursor(Qt::PointingHandCursor));
    QIcon icon;
    icon.addFile(QStringLiteral(":/Icons/Box/Grey_16x16.png"), QSize(), QIcon::Normal, QIcon::Off);
    button->setIcon(icon);
    button->setCheckable(true);
    button->setFlat(true);
    return button;
}

// Returns the created layouts and frame through the three out-parameters so the caller can store
// them in its own form members; the frame gets a box border and both layouts get no spacing or
// margins.
void func_CreateStatusBarFrame(QWidget* pForm, QHBoxLayout** pOuter, QFrame** pFrame, QHBoxLayout** pInner)
{
    auto* outer = new QHBoxLayout(pForm);
    outer->setObjectName("horizontalLayout_2");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(pForm);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::Box);
    auto* inner = new QHBoxLayout(frame);
    inner->setObjectName("horizontalLayout");
    inner->setSpacing(0);
    inner->setContentsMargins(0, 0, 0, 0);
    *pOuter = outer;
    *pFrame = frame;
    *pInner = inner;
}

QFrame* func_CreateStatusBarLine(QWidget* pParent, const QString& pName)
{
    auto* line = new QFrame(pParent);
    line->setObjectName(pName);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

void Ui_StatusBar_Modes::setupUi(QWidget* pForm)
{
    if (pForm->objectName().isEmpty())
        pForm->setObjectName("StatusBar_Modes");
    pForm->resize(395, 28);
    func_CreateStatusBarFrame(pForm, &horizontalLayout_2, &frame, &horizontalLayout);
    var_Button_Manifest = func_CreateStatusBarButton(frame, QStringLiteral("var_Button_Manifest"));
    horizontalLayout->addWidget(var_Button_Manifest);
    line_1 = func_CreateStatusBarLine(frame, QStringLiteral("line_1"));
    horizontalLayout->addWidget(line_1);
    var_Button_Order = func_CreateStatusBarButton(frame, QStringLiteral("var_Button_Order"));
    horizontalLayout->addWidget(var_Button_Order);
    line_2 = func_CreateStatusBarLine(frame, QStringLiteral("line_2"));
    horizontalLayout->addWidget(line_2);
    var_Button_Nesting = func_CreateStatusBarButton(frame, QStringLiteral("var_Button_Nesting"));
    horizontalLayout->addWidget(var_Button_Nesting);
    line_3 = func_CreateStatusBarLine(frame, QStringLiteral("line_3"));
    horizontalLayout->addWidget(line_3);
    var_Button_Cutting = func_CreateStatusBarButton(frame, QStringLiteral("var_Button_Cutting"));
    horizontalLayout->addWidget(var_Button_Cutting);
    horizontalLayout_2->addWidget(frame);
    retranslateUi(pForm);
    QMetaObject::connectSlotsByName(pForm);
}

void Ui_StatusBar_Modes::retranslateUi(QWidget*)
{
    var_Button_Manifest->setText(QCoreApplication::translate("StatusBar_Modes", "MANIFEST"));
    var_Button_Order->setText(QCoreApplication::translate("StatusBar_Modes", "ORDER"));
    var_Button_Nesting->setText(QCoreApplication::translate("StatusBar_Modes", "NESTING"));
    var_Button_Cutting->setText(QCoreApplication::translate("StatusBar_Modes", "CUTTING"));
}

StatusBar_Modes::StatusBar_Modes(QWidget* parent)
    : QWidget(parent)
    , var_Icon_Green(QStringLiteral(":/Icons/Box/Green_16x16.png"))
    , var_Icon_Grey(QStringLiteral(":/Icons/Box/Grey_16x16.png"))
{
    setupUi(this);
    // Walks every mode value from MODE_MANIFEST to MODE_CUTTING, and each lambda keeps its own
    // mode. clicked is used rather than toggled, so the setChecked calls in func_Clicked do not
    // re-enter it.
    for (int mode = MODE_MANIFEST; mode <= MODE_CUTTING; ++mode) {
        QPushButton* button = func_Button(mode);
        button->setIcon(var_Icon_Grey);
        connect(button, &QPushButton::clicked, this, [this, mode](bool checked) { func_Clicked(mode, checked); });
    }
}

// Returns nullptr for a value outside the four modes.
QPushButton* StatusBar_Modes::func_Button(int pMode) const
{
    switch (pMode) {
    case MODE_MANIFEST: return var_Button_Manifest;
    case MODE_ORDER: return var_Button_Order;
    case MODE_NESTING: return var_Button_Nesting;
    case MODE_CUTTING: return var_Button_Cutting;
    default: return nullptr;
    }
}

void StatusBar_Modes::func_Clicked(int pMode, bool pChecked)
{
    QPushButton* current = func_Button(pMode);
    // Clicking the already selected button unchecks it and arrives with pChecked false; rechecking
    // it and returning keeps one mode selected without emitting again.
    current->setChecked(true);
    if (!pChecked)
        return;
    for (int mode = MODE_MANIFEST; mode <= MODE_CUTTING; ++mode) {
        QPushButton* button = func_Button(mode);
        if (button != current)
            button->setChecked(false);
        button->setIcon(button == current ? var_Icon_Green : var_Icon_Grey);
    }
    emit signal_SelectedMode(pMode);
}

void StatusBar_Modes::slot_SelectMode(int pMode)
{
    // Emitting the button's clicked(true) runs the same path as a user click, so the check marks,
    // icons and signal_SelectedMode all follow; an unknown mode does nothing.
    if (QPushButton* button = func_Button(pMode))
        emit button->clicked(true);
}

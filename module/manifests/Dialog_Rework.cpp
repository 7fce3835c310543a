/*
 * Builds the rework entry form in code and, on OK, copies the entered manifest date, order and
 * part into variables owned by the caller. setupUi puts three labelled fields in the first three
 * grid rows, an expanding spacer in row 3 and a centred OK button in row 4, then sets the texts
 * and connects slots by object name. The constructor starts the date at today. Each output is
 * written only when its pointer is non-null, and closing the window any other way leaves all three
 * untouched.
 */
#include "Dialog_Rework.h"

#include <QHBoxLayout>
#include <QSpacerItem>

void Ui_Dialog_Rework::setupUi(QDialog* pDialog)
{
    // A name the caller has already given the dialog is kept.
    if (pDialog->objectName().isEmpty())
        pDialog->setObjectName(QStringLiteral("Dialog_Rework"));
    pDialog->resize(286, 139);
    gridLayout = new QGridLayout(pDialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    label = new QLabel(pDialog);
    label->setObjectName(QStringLiteral("label"));
    gridLayout->addWidget(label, 0, 0);
    var_Manifest = new QDateEdit(pDialog);
    var_Manifest->setObjectName(QStringLiteral("var_Manifest"));
    var_Manifest->setAlignment(Qt::AlignCenter);
    var_Manifest->setAccelerated(true);
    var_Manifest->setCalendarPopup(true);
    var_Manifest->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    gridLayout->addWidget(var_Manifest, 0, 1);

    label_2 = new QLabel(pDialog);
    label_2->setObjectName(QStringLiteral("label_2"));
    gridLayout->addWidget(label_2, 1, 0);
    var_Order = new QLineEdit(pDialog);
    var_Order->setObjectName(QStringLiteral("var_Order"));
    var_Order->setMaxLength(20);
    var_Order->setAlignment(Qt::AlignCenter);
    var_Order->setClearButtonEnabled(true);
    // The digits hint only steers input methods and does not validate anything, so the order text
    // can still hold any characters, up to 20 of them.
    var_Order->setInputMethodHints(Qt::ImhDigitsOnly);
    gridLayout->addWidget(var_Order, 1, 1);

    label_3 = new QLabel(pDialog);
    label_3->setObjectName(QStringLiteral("label_3"));
    gridLayout->addWidget(label_3, 2, 0);
    var_Part = new QLineEdit(pDialog);
    var_Part->setObjectName(QStringLiteral("var_Part"));
    var_Part->setMaxLength(3);
    var_Part->setAlignment(Qt::AlignCenter);
    var_Part->setClearButtonEnabled(true);
    gridLayout->addWidget(var_Part, 2, 1);
    gridLayout->setColumnStretch(1, 1);

    // The spacer spans both columns and takes the extra height, so the fields stay at the top when
    // the dialog grows.
    gridLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout();
    // The stretches on both sides of the button keep it centred.
    buttons->addStretch(1);
    var_Button_OK = new QPushButton(pDialog);
    var_Button_OK->setObjectName(QStringLiteral("var_Button_OK"));
    buttons->addWidget(var_Button_OK);
    buttons->addStretch(1);
    gridLayout->addLayout(buttons, 4, 0, 1, 2);

    retranslateUi(pDialog);
    // This binds var_Button_OK's clicked signal to on_var_Button_OK_clicked through the object
    // name set above, so renaming either one silently unhooks OK.
    QMetaObject::connectSlotsByName(pDialog);
}

void Ui_Dialog_Rework::retranslateUi(QDialog* pDialog)
{
    pDialog->setWindowTitle(QStringLiteral("REWORK"));
    label->setText(QStringLiteral("Manifest"));
    label_2->setText(QStringLiteral("Order"));
    label_3->setText(QStringLiteral("Part"));
    var_Button_OK->setText(QStringLiteral("OK"));
}

Dialog_Rework::Dialog_Rework(QWidget* parent, QDate* pDate, QString* pOrder, QString* pPart)
    : QDialog(parent)
    , var_Date(pDate)
    , var_OrderOut(pOrder)
    , var_PartOut(pPart)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The widgets exist only after setupUi, so the date can be set only after this call.
    setupUi(this);
    var_Manifest->setDate(QDate::currentDate());
}

Dialog_Rework::~Dialog_Rework() = default;

void Dialog_Rework::on_var_Button_OK_clicked()
{
    // A null pointer means the caller wants that value left alone.
    if (var_Date)
        *var_Date = var_Manifest->date();
    if (var_OrderOut)
        *var_OrderOut = var_Order->text().trimmed();
    if (var_PartOut)
        *var_PartOut = var_Part->text().trimmed();
    close();
}

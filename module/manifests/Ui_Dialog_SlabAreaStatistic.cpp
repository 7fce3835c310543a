/*
 * Builds the slab area statistic form on a caller-supplied dialog. A framed top row holds a
 * from/to pair of date edits and an icon-only run button, centred between expanding spacers. A
 * tree view takes the rest of the height. The date edits are made by one local lambda, so both
 * share the same format, the same minimum date and the same behaviour.
 */
#include "Ui_Dialog_SlabAreaStatistic.h"

#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeView>
#include <QVBoxLayout>

void Ui_Dialog_SlabAreaStatistic::setupUi(QDialog* pDialog)
{
    // A name already set on the dialog is kept; the default name is used only when it is empty.
    if (pDialog->objectName().isEmpty())
        pDialog->setObjectName(QStringLiteral("Dialog_SlabAreaStatistic"));
    pDialog->resize(1073, 729);
    pDialog->setWindowModality(Qt::WindowModal);
    pDialog->setModal(true);
    pDialog->setSizeGripEnabled(true);
    pDialog->setWindowTitle(QStringLiteral("STATISTIC - Slabs Area"));
    auto* layout = new QVBoxLayout(pDialog);

    frame = new QFrame(pDialog);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(frame);
    row->setSpacing(4);
    row->setContentsMargins(4, 4, 4, 4);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    label = new QLabel(QStringLiteral("Date Range"), frame);
    label->setObjectName(QStringLiteral("label"));
    row->addWidget(label);
    // The lambda captures frame by reference, so it must be called only after frame is created.
    // Each edit it makes is parented to that frame.
    auto dateEdit = [&](const char* pName) {
        auto* edit = new QDateEdit(frame);
        edit->setObjectName(QString::fromLatin1(pName));
        edit->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        // Dates before 1 January 2020 cannot be entered or picked in either edit.
        edit->setMinimumDate(QDate(2020, 1, 1));
        edit->setCalendarPopup(true);
        edit->setAlignment(Qt::AlignCenter);
        edit->setAccelerated(true);
        edit->setMinimumWidth(100);
        return edit;
    };
    var_Date_From = dateEdit("var_Date_From");
    row->addWidget(var_Date_From);
    label_2 = new QLabel(QStringLiteral("-"), frame);
    label_2->setObjectName(QStringLiteral("label_2"));
    row->addWidget(label_2);
    var_Date_To = dateEdit("var_Date_To");
    row->addWidget(var_Date_To);
    var_Button_OK = new QPushButton(frame);
    var_Button_OK->setObjectName(QStringLiteral("var_Button_OK"));
    // The button has an icon but no text, so its only visible cue is the resource image.
    var_Button_OK->setIcon(QIcon(QStringLiteral(":/Manifests/Icons/Play/Play_16x16.png")));
    var_Button_OK->setCursor(Qt::PointingHandCursor);
    row->addWidget(var_Button_OK);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(frame);

    var_TreeView = new QTreeView(pDialog);
    var_TreeView->setObjectName(QStringLiteral("var_TreeView"));
    var_TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    var_TreeView->setIconSize(QSize(14, 14));
    // Uniform row heights let the view take one row's height for all rows instead of measuring
    // each one.
    var_TreeView->setUniformRowHeights(true);
    var_TreeView->setAnimated(true);
    // Stretch 1 gives the tree all spare height, and the date frame stays at its natural height.
    layout->addWidget(var_TreeView, 1);

    QMetaObject::connectSlotsByName(pDialog);
}

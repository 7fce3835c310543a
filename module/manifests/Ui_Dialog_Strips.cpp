/*
 * Builds the strips report form on a caller-supplied dialog. At the top is a toolbar with Print
 * Summary, the manifest date and Refresh. Below it a grid has two columns, standard upstands on
 * the left and mini / maxi upstands on the right. Each column has a header frame with select,
 * deselect and print buttons, a summary tree, and a read-only label quantity. Four file-local
 * helpers and two lambdas give matching widgets the same settings, and the grid rows and columns
 * are placed by index.
 */
#include "Ui_Dialog_Strips.h"

#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeView>
#include <QVBoxLayout>

namespace
{
QPushButton* button(QWidget* pParent, const char* pName, const QString& pText, const char* pIcon)
{
    auto* result = new QPushButton(pText, pParent);
    result->setObjectName(QString::fromLatin1(pName));
    result->setIcon(QIcon(QString::fromLatin1(pIcon)));
    result->setFocusPolicy(Qt::NoFocus);
    result->setCursor(Qt::PointingHandCursor);
    return result;
}

QFrame* panel(QWidget* pParent, const char* pName)
{
    auto* result = new QFrame(pParent);
    result->setObjectName(QString::fromLatin1(pName));
    result->setFrameShape(QFrame::StyledPanel);
    result->setFrameShadow(QFrame::Raised);
    return result;
}

QTreeView* tree(QWidget* pParent, const char* pName)
{
    auto* result = new QTreeView(pParent);
    result->setObjectName(QString::fromLatin1(pName));
    result->setMinimumWidth(450);
    result->setEditTriggers(QAbstractItemView::NoEditTriggers);
    result->setSelectionBehavior(QAbstractItemView::SelectItems);
    result->setIconSize(QSize(14, 14));
    result->setUniformRowHeights(true);
    result->setAnimated(true);
    result->setAutoScrollMargin(14);
    result->header()->setStretchLastSection(false);
    return result;
}

QLineEdit* quantity(QWidget* pParent, const char* pName)
{
    auto* result = new QLineEdit(pParent);
    result->setObjectName(QString::fromLatin1(pName));
    result->setPlaceholderText(QStringLiteral("0"));
    result->setAlignment(Qt::AlignCenter);
    result->setFocusPolicy(Qt::NoFocus);
    result->setReadOnly(true);
    return result;
}
} // namespace

void Ui_Dialog_Strips::setupUi(QDialog* pDialog)
{
    if (pDialog->objectName().isEmpty())
        pDialog->setObjectName(QStringLiteral("Dialog_Strips"));
    pDialog->setWindowTitle(QStringLiteral("Strips Report"));
    pDialog->setWindowModality(Qt::WindowModal);
    pDialog->setModal(true);
    pDialog->resize(924, 600);
    // The minimum height equals the starting height of 600, so the dialog can grow taller but not
    // shorter than it opens.
    pDialog->setMinimumHeight(600);
    pDialog->setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(pDialog);

    var_Frame_Toolbar = panel(pDialog, "var_Frame_Toolbar");
    auto* toolbar = new QHBoxLayout(var_Frame_Toolbar);
    toolbar->setSpacing(2);
    toolbar->setContentsMargins(2, 2, 2, 2);
    var_Button_PrintSummary = button(var_Frame_Toolbar, "var_Button_PrintSummary", QStringLiteral("Print Summary"),
                                     ":/Icons/Print/Print_16x16.png");
    toolbar->addWidget(var_Button_PrintSummary);
    // The spacer keeps Print Summary at the left and pushes the manifest date and Refresh to the
    // right.
    toolbar->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    label_5 = new QLabel(QStringLiteral("Manifest:"), var_Frame_Toolbar);
    label_5->setObjectName(QStringLiteral("label_5"));
    toolbar->addWidget(label_5);
    var_ManifestDate = new QDateEdit(var_Frame_Toolbar);
    var_ManifestDate->setObjectName(QStringLiteral("var_ManifestDate"));
    var_ManifestDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    var_ManifestDate->setMinimumWidth(100);
    // With wrapping on, stepping past the end of a date section rolls over to its other end
    // instead of stopping.
    var_ManifestDate->setWrapping(true);
    var_ManifestDate->setAlignment(Qt::AlignCenter);
    var_ManifestDate->setAccelerated(true);
    var_ManifestDate->setGroupSeparatorShown(true);
    var_ManifestDate->setCalendarPopup(true);
    var_ManifestDate->setCursor(Qt::PointingHandCursor);
    toolbar->addWidget(var_ManifestDate);
    var_Button_Refresh = button(var_Frame_Toolbar, "var_Button_Refresh", QStringLiteral("Refresh"),
                                ":/Icons/Refresh/Refresh_16x16.png");
    toolbar->addWidget(var_Button_Refresh);
    layout->addWidget(var_Frame_Toolbar);

    gridLayout = new QGridLayout();
    gridLayout->setSpacing(4);
    // The heading uses a 10 pt bold font and an Expanding horizontal policy, so it takes the free
    // width between the icon buttons and the print button.
    auto heading = [](QWidget* pParent, const char* pName, const QString& pText) {
        auto* result = new QLabel(pText, pParent);
        result->setObjectName(QString::fromLatin1(pName));
        QFont font = result->font();
        font.setPointSize(10);
        font.setBold(true);
        result->setFont(font);
        result->setAlignment(Qt::AlignCenter);
        result->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        return result;
    };
    frame = panel(pDialog, "frame");
    auto* left = new QHBoxLayout(frame);
    // The select and deselect buttons get an empty text and show only their icons.
    var_Button_SelectAll_STD = button(frame, "var_Button_SelectAll_STD", QString(), ":/Manifests/Icons/Check/CheckAll_16x16.png");
    var_Button_DeselectAll_STD = button(frame, "var_Button_DeselectAll_STD", QString(), ":/Manifests/Icons/Check/UnCheckAll_16x16.png");
    label = heading(frame, "label", QStringLiteral("Standard Upstands"));
    var_Button_PrintLabels_STD = button(frame, "var_Button_PrintLabels_STD", QStringLiteral("Print"),
                                        ":/Icons/Print/Print_16x16.png");
    left->addWidget(var_Button_SelectAll_STD);
    left->addWidget(var_Button_DeselectAll_STD);
    left->addWidget(label);
    left->addWidget(var_Button_PrintLabels_STD);
    frame_2 = panel(pDialog, "frame_2");
    auto* right = new QHBoxLayout(frame_2);
    var_Button_SelectAll_NON = button(frame_2, "var_Button_SelectAll_NON", QString(), ":/Manifests/Icons/Check/CheckAll_16x16.png");
    var_Button_DeselectAll_NON = button(frame_2, "var_Button_DeselectAll_NON", QString(), ":/Manifests/Icons/Check/UnCheckAll_16x16.png");
    label_2 = heading(frame_2, "label_2", QStringLiteral("Mini / Maxi Upstands"));
    var_Button_PrintLabel_MiniMaxi = button(frame_2, "var_Button_PrintLabel_MiniMaxi", QStringLiteral("Print"),
                                            ":/Icons/Print/Print_16x16.png");
    right->addWidget(var_Button_SelectAll_NON);
    right->addWidget(var_Button_DeselectAll_NON);
    right->addWidget(label_2);
    right->addWidget(var_Button_PrintLabel_MiniMaxi);
    // Grid row 0 holds the header frames, row 1 the trees and row 2 the quantity rows. Column 0 is
    // standard and column 1 is mini / maxi.
    gridLayout->addWidget(frame, 0, 0);
    gridLayout->addWidget(frame_2, 0, 1);
    var_TreeView_STD_Summary = tree(pDialog, "var_TreeView_STD_Summary");
    var_TreeView_NON_Summary = tree(pDialog, "var_TreeView_NON_Summary");
    gridLayout->addWidget(var_TreeView_STD_Summary, 1, 0);
    gridLayout->addWidget(var_TreeView_NON_Summary, 1, 1);
    // The label and edit pointers are taken by reference, so each call fills the given member
    // fields. Both labels read "Label Qty:".
    auto quantityRow = [&](const char* pLabel, const char* pEdit, QLabel*& pLabelOut, QLineEdit*& pEditOut, int pColumn) {
        auto* row = new QHBoxLayout();
        pLabelOut = new QLabel(QStringLiteral("Label Qty:"), pDialog);
        pLabelOut->setObjectName(QString::fromLatin1(pLabel));
        pLabelOut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        pEditOut = quantity(pDialog, pEdit);
        // Stretch 1 on the right-aligned label pushes the quantity edit to the right edge of its
        // column.
        row->addWidget(pLabelOut, 1);
        row->addWidget(pEditOut);
        gridLayout->addLayout(row, 2, pColumn);
    };
    quantityRow("label_3", "var_LEdit_StdLabelsQty", label_3, var_LEdit_StdLabelsQty, 0);
    quantityRow("label_4", "var_LEdit_MiniMaxiLabelsQty", label_4, var_LEdit_MiniMaxiLabelsQty, 1);
    // Row 1 takes all spare height, and the equal column stretches keep the two halves the same
    // width.
    gridLayout->setRowStretch(1, 1);
    gridLayout->setColumnStretch(0, 1);
    gridLayout->setColumnStretch(1, 1);
    layout->addLayout(gridLayout, 1);

    QMetaObject::connectSlotsByName(pDialog);
}

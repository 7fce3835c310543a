/*
 * Builds the manifest info form on a caller-supplied dialog. At the top is a framed row with the
 * manifest date picker, centred between two expanding spacers. Below are the slab and part
 * statistic tables side by side, and at the bottom a legend frame with the column captions. The
 * two file-local helpers style the table titles and the tables themselves. setupUi has to run
 * before any member pointer is used, since each member starts as nullptr until it creates the
 * widget.
 */
#include "Ui_Dialog_ManifestInfo.h"

#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
QLabel* boldTitle(const QString& pText, QWidget* pParent)
{
    auto* label = new QLabel(pText, pParent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

void tableSettings(QTableView* pView)
{
    pView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pView->setIconSize(QSize(14, 14));
    pView->setAutoScrollMargin(14);
}
} // namespace

void Ui_Dialog_ManifestInfo::setupUi(QDialog* pDialog)
{
    // An object name already set by the caller is kept; the default is used only when the name is
    // empty.
    if (pDialog->objectName().isEmpty())
        pDialog->setObjectName(QStringLiteral("Dialog_ManifestInfo"));
    pDialog->resize(872, 553);
    pDialog->setModal(true);
    pDialog->setSizeGripEnabled(true);
    pDialog->setWindowTitle(QStringLiteral("Manifest Info"));
    verticalLayout = new QVBoxLayout(pDialog);

    frame = new QFrame(pDialog);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* top = new QHBoxLayout(frame);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    label_17 = new QLabel(QStringLiteral("Manifest:"), frame);
    label_17->setObjectName(QStringLiteral("label_17"));
    top->addWidget(label_17);
    var_DateEdit_Manifest = new QDateEdit(frame);
    var_DateEdit_Manifest->setObjectName(QStringLiteral("var_DateEdit_Manifest"));
    var_DateEdit_Manifest->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    // The special text replaces the date only while the edit holds its minimum date, so that value
    // reads as "Manifest Date".
    var_DateEdit_Manifest->setSpecialValueText(QStringLiteral("Manifest Date"));
    var_DateEdit_Manifest->setCalendarPopup(true);
    var_DateEdit_Manifest->setAlignment(Qt::AlignCenter);
    var_DateEdit_Manifest->setAccelerated(true);
    var_DateEdit_Manifest->setGroupSeparatorShown(true);
    var_DateEdit_Manifest->setMinimumWidth(100);
    // With the dd-MM-yyyy format the sections are day 0, month 1 and year 2, so index 2 makes the
    // year the section that stepping changes first.
    var_DateEdit_Manifest->setCurrentSectionIndex(2);
    top->addWidget(var_DateEdit_Manifest);
    top->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(frame);

    auto* tables = new QHBoxLayout();
    auto* left = new QVBoxLayout();
    label = boldTitle(QStringLiteral("SLABS STATISTIC"), pDialog);
    label->setObjectName(QStringLiteral("label"));
    left->addWidget(label);
    var_TableView_SlabStatistic = new QTableView(pDialog);
    var_TableView_SlabStatistic->setObjectName(QStringLiteral("var_TableView_SlabStatistic"));
    tableSettings(var_TableView_SlabStatistic);
    left->addWidget(var_TableView_SlabStatistic);
    auto* right = new QVBoxLayout();
    label_2 = boldTitle(QStringLiteral("PARTS STATISTIC"), pDialog);
    label_2->setObjectName(QStringLiteral("label_2"));
    right->addWidget(label_2);
    var_TableView_PartsStatistic = new QTableView(pDialog);
    var_TableView_PartsStatistic->setObjectName(QStringLiteral("var_TableView_PartsStatistic"));
    tableSettings(var_TableView_PartsStatistic);
    right->addWidget(var_TableView_PartsStatistic);
    // The stretch factors 4 and 3 give the slab table about 4/7 of the width and the parts table
    // 3/7.
    tables->addLayout(left, 4);
    tables->addLayout(right, 3);
    // Stretch 1 hands all spare height to the tables, because the date frame and the legend frame
    // are added with stretch 0.
    verticalLayout->addLayout(tables, 1);

    frame_Legend = new QFrame(pDialog);
    frame_Legend->setObjectName(QStringLiteral("frame_Legend"));
    frame_Legend->setFrameShape(QFrame::StyledPanel);
    frame_Legend->setFrameShadow(QFrame::Raised);
    auto* bottom = new QHBoxLayout(frame_Legend);
    gridLayout_Legend = new QGridLayout();
    gridLayout_Legend->setHorizontalSpacing(10);
    gridLayout_Legend->setContentsMargins(4, 4, 4, 4);
    const QList<QPair<QString, QString>> legend = {
        {QStringLiteral("DATE:"), QStringLiteral("Nesting date")},
        {QStringLiteral("SLABS:"), QStringLiteral("Qty of slabs, if manifest parts covering more then 50% of slab")},
        {QStringLiteral("CNC:"), QStringLiteral("Qty of parts for CNC")},
        {QStringLiteral("JET:"), QStringLiteral("Qty of parts for Water Jet")},
        {QStringLiteral("PARTS:"), QStringLiteral("Qty of parts, except reworks")},
        {QStringLiteral("REWORKS:"), QStringLiteral("Qty of parts as a rework")},
        {QStringLiteral("STRIPS >STD:"), QStringLiteral("Qty of upstand strips, nested on non standard thickness slabs")}};
    for (int row = 0; row < legend.size(); ++row) {
        auto* caption = new QLabel(legend.at(row).first, frame_Legend);
        QFont bold = caption->font();
        bold.setBold(true);
        caption->setFont(bold);
        // Every caption except the last, "STRIPS >STD:", is right-aligned; the last keeps the
        // label's default alignment.
        if (row < legend.size() - 1)
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* text = new QLabel(legend.at(row).second, frame_Legend);
        QFont italic = text->font();
        italic.setItalic(true);
        text->setFont(italic);
        gridLayout_Legend->addWidget(caption, row, 0);
        gridLayout_Legend->addWidget(text, row, 1);
    }
    // Only the description column stretches, so the captions stay as narrow as their text.
    gridLayout_Legend->setColumnStretch(1, 1);
    gridLayout_Empty = new QGridLayout();
    // The empty grid gets stretch 3 against the legend's 4, the same 4:3 split as the tables, so
    // the legend lies under the slab table's share of the width.
    bottom->addLayout(gridLayout_Legend, 4);
    bottom->addLayout(gridLayout_Empty, 3);
    verticalLayout->addWidget(frame_Legend);

    // This runs after every child has its object name, because Qt matches on_<objectName>_<signal>
    // slots by those names.
    QMetaObject::connectSlotsByName(pDialog);
}

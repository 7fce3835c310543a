/*
 * Builds the manifest page's widgets in code. setupUi creates each widget, gives it an object name
 * and a parent, and nests it into layouts. It then calls retranslateUi for the texts and connects
 * slots by object name. The page is one scroll area holding a row: on the left a vertically
 * scrolling column of three raised panels (filters, view and nesting, update status and times), on
 * the right a splitter with the manifests tree and the parts pane. Small helpers in the anonymous
 * namespace give the repeated widget kinds a shared look, so a change to one of them reaches every
 * field of that kind.
 */
#include "Mode_Manifest.h"

#include "KR_FieldFromStart.h"

#include <QHeaderView>
#include <QPalette>

namespace
{
// Only the Active and Inactive text colours change, so a disabled field keeps its palette's own
// colour. NoFocus means the field is never given keyboard focus by click or Tab.
void darkBlueText(QLineEdit* pEdit)
{
    // The widget's own palette is copied and edited, so the roles not set here keep their values.
    QPalette palette = pEdit->palette();
    const QColor blue(0, 0, 127);
    palette.setColor(QPalette::Active, QPalette::Text, blue);
    palette.setColor(QPalette::Inactive, QPalette::Text, blue);
    pEdit->setPalette(palette);
    pEdit->setFocusPolicy(Qt::NoFocus);
}

// Two kinds of field come from here: pReadOnly true gives a bold read-only field (the update
// states and the parts' fields); false gives a small editable field with a clear button (the
// times). Both are centred and dark blue.
QLineEdit* statusEdit(QWidget* pParent, const QString& pName, bool pReadOnly)
{
    auto* edit = new QLineEdit(pParent);
    edit->setObjectName(pName);
    edit->setAlignment(Qt::AlignCenter);
    darkBlueText(edit);
    if (pReadOnly) {
        QFont font = edit->font();
        font.setBold(true);
        edit->setFont(font);
        edit->setReadOnly(true);
    } else {
        // The font is built from the family alone rather than from the field's font, so it takes
        // nothing else from the field's inherited font.
        QFont font(QStringLiteral("Segoe UI"));
        font.setPointSize(7);
        edit->setFont(font);
        edit->setClearButtonEnabled(true);
    }
    // A value wider than its field shows from its start, and its tooltip
    // holds it whole.
    KR_FieldFromStart::func_Keep(edit);
    return edit;
}

// The look shared by the three panels of the left column: a styled panel with a raised shadow.
QFrame* panel(QWidget* pParent, const QString& pName)
{
    auto* frame = new QFrame(pParent);
    frame->setObjectName(pName);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

// A hand cursor marks the widget as clickable; pNoFocus false is passed only for the two
// update-state buttons, which keep their focus policy.
void pointing(QWidget* pWidget, bool pNoFocus)
{
    pWidget->setCursor(Qt::PointingHandCursor);
    if (pNoFocus)
        pWidget->setFocusPolicy(Qt::NoFocus);
}

// A size with four decimals from the spin box's default minimum of 0 up to 5000, typed only since
// the arrows are hidden; the " mm" suffix is shown but is not part of value().
QDoubleSpinBox* sizeBox(QWidget* pParent, const QString& pName)
{
    auto* box = new QDoubleSpinBox(pParent);
    box->setObjectName(pName);
    box->setDecimals(4);
    box->setMaximum(5000);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignCenter);
    box->setPrefix(QString());
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}
} // namespace

void Ui_Mode_Manifest::setupUi(QWidget* pForm)
{
    // A name the caller has already given the form is kept.
    if (pForm->objectName().isEmpty())
        pForm->setObjectName(QStringLiteral("Mode_Manifest"));
    // The page's two columns, the panels and the tree with the parts, in an
    // area of their own: beside the docks on a small screen they stand one
    // above the other and the page scrolls.
    auto* pageLayout = new QHBoxLayout(pForm);
    // Zero margins let the page's scroll area fill the form to its edges.
    pageLayout->setContentsMargins(0, 0, 0, 0);
    var_PageArea = new QScrollArea(pForm);
    var_PageArea->setObjectName(QStringLiteral("var_PageArea"));
    var_PageArea->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the contents follow the viewport's size, and scroll bars appear only
    // when the contents' minimum size is larger than the viewport.
    var_PageArea->setWidgetResizable(true);
    // The contents get no parent here; setWidget below takes them into the area once they are
    // filled.
    var_PageContents = new QWidget();
    var_PageContents->setObjectName(QStringLiteral("var_PageContents"));
    var_MainLayout = new QHBoxLayout(var_PageContents);
    var_MainLayout->setContentsMargins(2, 2, 2, 2);

    var_ScrollArea = new QScrollArea(var_PageContents);
    var_ScrollArea->setObjectName(QStringLiteral("var_ScrollArea"));
    var_ScrollArea->setWidgetResizable(true);
    // The panels' column only scrolls up and down; it never gets a horizontal bar.
    var_ScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    var_ScrollContents = new QWidget();
    var_PanelsLayout = new QVBoxLayout(var_ScrollContents);

    // Filters.
    var_Frame_Filters = panel(var_ScrollContents, QStringLiteral("var_Frame_Filters"));
    auto* filters = new QVBoxLayout(var_Frame_Filters);
    var_FiltersLabel = new QLabel(var_Frame_Filters);
    var_FiltersLabel->setObjectName(QStringLiteral("var_FiltersLabel"));
    // The label's own font is copied so only its weight changes.
    QFont bold = var_FiltersLabel->font();
    bold.setWeight(QFont::Bold);
    var_FiltersLabel->setFont(bold);
    var_FiltersLabel->setFrameShape(QFrame::Panel);
    var_FiltersLabel->setAlignment(Qt::AlignCenter);
    filters->addWidget(var_FiltersLabel);
    var_Filter_FinishedOrders = new QCheckBox(var_Frame_Filters);
    var_Filter_FinishedOrders->setObjectName(QStringLiteral("var_Filter_FinishedOrders"));
    pointing(var_Filter_FinishedOrders, true);
    filters->addWidget(var_Filter_FinishedOrders);

    var_OnOffFilter_MaterialColour = new QGroupBox(var_Frame_Filters);
    var_OnOffFilter_MaterialColour->setObjectName(QStringLiteral("var_OnOffFilter_MaterialColour"));
    var_OnOffFilter_MaterialColour->setCheckable(true);
    // An unchecked checkable group box disables its children, so the material and colour filter
    // starts off with both combos disabled until the user checks it.
    var_OnOffFilter_MaterialColour->setChecked(false);
    pointing(var_OnOffFilter_MaterialColour, true);
    auto* materialForm = new QFormLayout(var_OnOffFilter_MaterialColour);
    var_Filter_Material = new QComboBox(var_OnOffFilter_MaterialColour);
    var_Filter_Material->setObjectName(QStringLiteral("var_Filter_Material"));
    var_Filter_Colour = new QComboBox(var_OnOffFilter_MaterialColour);
    var_Filter_Colour->setObjectName(QStringLiteral("var_Filter_Colour"));
    // With the default minimum contents length of 0, a combo's size hint does not grow for long
    // entries; its width is held by the 150 pixel minimum instead.
    for (QComboBox* combo : {var_Filter_Material, var_Filter_Colour}) {
        combo->setMinimumWidth(150);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setFocusPolicy(Qt::NoFocus);
    }
    // Rows given a string get a QLabel created by the form layout; these labels are not members,
    // so retranslateUi does not reach them.
    materialForm->addRow(QStringLiteral("Material"), var_Filter_Material);
    materialForm->addRow(QStringLiteral("Colour"), var_Filter_Colour);
    filters->addWidget(var_OnOffFilter_MaterialColour);

    var_OnOffFilter_FitsInBox = new QGroupBox(var_Frame_Filters);
    var_OnOffFilter_FitsInBox->setObjectName(QStringLiteral("var_OnOffFilter_FitsInBox"));
    var_OnOffFilter_FitsInBox->setCheckable(true);
    var_OnOffFilter_FitsInBox->setChecked(false);
    pointing(var_OnOffFilter_FitsInBox, true);
    auto* boxForm = new QFormLayout(var_OnOffFilter_FitsInBox);
    // Both sizes take their range and suffix from sizeBox, and start disabled with their unchecked
    // group.
    var_Filter_Lenght = sizeBox(var_OnOffFilter_FitsInBox, QStringLiteral("var_Filter_Lenght"));
    var_Filter_Width = sizeBox(var_OnOffFilter_FitsInBox, QStringLiteral("var_Filter_Width"));
    boxForm->addRow(QStringLiteral("Lenght"), var_Filter_Lenght);
    boxForm->addRow(QStringLiteral("Width"), var_Filter_Width);
    filters->addWidget(var_OnOffFilter_FitsInBox);
    var_PanelsLayout->addWidget(var_Frame_Filters);

    // View and nesting.
    var_Frame_View = panel(var_ScrollContents, QStringLiteral("var_Frame_View"));
    auto* view = new QVBoxLayout(var_Frame_View);
    var_GBox_Nesting = new QGroupBox(var_Frame_View);
    var_GBox_Nesting->setObjectName(QStringLiteral("var_GBox_Nesting"));
    var_GBox_Nesting->setCheckable(true);
    // Nesting starts off, which also disables the Reserve button inside it.
    var_GBox_Nesting->setChecked(false);
    pointing(var_GBox_Nesting, true);
    auto* nesting = new QVBoxLayout(var_GBox_Nesting);
    var_Button_Reserve = new QPushButton(var_GBox_Nesting);
    var_Button_Reserve->setObjectName(QStringLiteral("var_Button_Reserve"));
    pointing(var_Button_Reserve, true);
    nesting->addWidget(var_Button_Reserve);
    view->addWidget(var_GBox_Nesting);
    var_CBox_ExpandJustOneManifest = new QCheckBox(var_Frame_View);
    var_CBox_ExpandJustOneManifest->setObjectName(QStringLiteral("var_CBox_ExpandJustOneManifest"));
    // One manifest expanded at a time is the default; the parts pane's display starts unchecked.
    var_CBox_ExpandJustOneManifest->setChecked(true);
    pointing(var_CBox_ExpandJustOneManifest, true);
    view->addWidget(var_CBox_ExpandJustOneManifest);
    var_CBox_DisplayParts = new QCheckBox(var_Frame_View);
    var_CBox_DisplayParts->setObjectName(QStringLiteral("var_CBox_DisplayParts"));
    var_CBox_DisplayParts->setChecked(false);
    pointing(var_CBox_DisplayParts, true);
    view->addWidget(var_CBox_DisplayParts);
    var_PanelsLayout->addWidget(var_Frame_View);

    // Update state, synchronisation and refresh times.
    var_Frame_Status = panel(var_ScrollContents, QStringLiteral("var_Frame_Status"));
    auto* status = new QVBoxLayout(var_Frame_Status);
    var_GBox_UpdateStatus = new QGroupBox(var_Frame_Status);
    var_GBox_UpdateStatus->setObjectName(QStringLiteral("var_GBox_UpdateStatus"));
    auto* updateForm = new QFormLayout(var_GBox_UpdateStatus);
    // The two update states are shown bold and read-only; the button beside each one switches that
    // mode.
    var_ManifestUpdateStatus_Msg = statusEdit(var_GBox_UpdateStatus, QStringLiteral("var_ManifestUpdateStatus_Msg"), true);
    var_ReworksUpdateStatus_Msg = statusEdit(var_GBox_UpdateStatus, QStringLiteral("var_ReworksUpdateStatus_Msg"), true);
    var_Button_ChangeManifestUpdateStatus = new QPushButton(var_GBox_UpdateStatus);
    var_Button_ChangeManifestUpdateStatus->setObjectName(QStringLiteral("var_Button_ChangeManifestUpdateStatus"));
    var_Button_ChangeReworksUpdateStatus = new QPushButton(var_GBox_UpdateStatus);
    var_Button_ChangeReworksUpdateStatus->setObjectName(QStringLiteral("var_Button_ChangeReworksUpdateStatus"));
    // Both buttons share the synchronize icon and keep their focus policy (pNoFocus false).
    for (QPushButton* button : {var_Button_ChangeManifestUpdateStatus, var_Button_ChangeReworksUpdateStatus}) {
        button->setIcon(QIcon(QStringLiteral(":/Icons/Synchronize/Synchronize_16x16.png")));
        pointing(button, false);
    }
    auto* manifestRow = new QHBoxLayout();
    manifestRow->addWidget(var_ManifestUpdateStatus_Msg);
    manifestRow->addWidget(var_Button_ChangeManifestUpdateStatus);
    auto* reworksRow = new QHBoxLayout();
    reworksRow->addWidget(var_ReworksUpdateStatus_Msg);
    reworksRow->addWidget(var_Button_ChangeReworksUpdateStatus);
    updateForm->addRow(QStringLiteral("Manifests"), manifestRow);
    updateForm->addRow(QStringLiteral("Reworks"), reworksRow);
    status->addWidget(var_GBox_UpdateStatus);

    var_GBox_Synchronization = new QGroupBox(var_Frame_Status);
    var_GBox_Synchronization->setObjectName(QStringLiteral("var_GBox_Synchronization"));
    auto* syncForm = new QFormLayout(var_GBox_Synchronization);
    // One small font is shared by the two labels of the synchronisation rows, matching the small
    // editable fields.
    QFont small(QStringLiteral("Segoe UI"));
    small.setPointSize(7);
    var_ManifestUpdateTime_Manifest = new QLabel(var_GBox_Synchronization);
    var_ManifestUpdateTime_Manifest->setObjectName(QStringLiteral("var_ManifestUpdateTime_Manifest"));
    var_ManifestUpdateTime_Manifest->setFont(small);
    var_ManifestUpdateTime_TimeSpan = statusEdit(var_GBox_Synchronization, QStringLiteral("var_ManifestUpdateTime_TimeSpan"), false);
    var_ReworksUpdateTime_TimeSpan = statusEdit(var_GBox_Synchronization, QStringLiteral("var_ReworksUpdateTime_TimeSpan"), false);
    // This label is not a member, so its text is fixed here and not set again by retranslateUi.
    auto* reworksLabel = new QLabel(QStringLiteral("Reworks"), var_GBox_Synchronization);
    reworksLabel->setFont(small);
    // The Manifests row uses the member label, which retranslateUi gives its text.
    syncForm->addRow(var_ManifestUpdateTime_Manifest, var_ManifestUpdateTime_TimeSpan);
    syncForm->addRow(reworksLabel, var_ReworksUpdateTime_TimeSpan);
    status->addWidget(var_GBox_Synchronization);

    var_GBox_Refresh = new QGroupBox(var_Frame_Status);
    var_GBox_Refresh->setObjectName(QStringLiteral("var_GBox_Refresh"));
    auto* refreshForm = new QFormLayout(var_GBox_Refresh);
    var_Synchronized_Manifests = statusEdit(var_GBox_Refresh, QStringLiteral("var_Synchronized_Manifests"), false);
    var_Synchronized_Activity = statusEdit(var_GBox_Refresh, QStringLiteral("var_Synchronized_Activity"), false);
    refreshForm->addRow(QStringLiteral("Manifests"), var_Synchronized_Manifests);
    refreshForm->addRow(QStringLiteral("Activity"), var_Synchronized_Activity);
    status->addWidget(var_GBox_Refresh);
    var_PanelsLayout->addWidget(var_Frame_Status);
    // The stretch keeps the three panels at the top of the column when there is room left below
    // them.
    var_PanelsLayout->addStretch(1);
    var_ScrollArea->setWidget(var_ScrollContents);
    var_MainLayout->addWidget(var_ScrollArea);

    // Tree and parts.
    var_Splitter = new QSplitter(Qt::Horizontal, var_PageContents);
    var_Splitter->setObjectName(QStringLiteral("var_Splitter"));
    // A wide handle is easier to grab; with collapsing off, neither the tree nor the parts pane
    // can be dragged to nothing.
    var_Splitter->setHandleWidth(20);
    var_Splitter->setChildrenCollapsible(false);
    var_TView_Manifests = new QTreeView(var_Splitter);
    var_TView_Manifests->setObjectName(QStringLiteral("var_TView_Manifests"));
    var_TView_Manifests->setContextMenuPolicy(Qt::CustomContextMenu);
    // AdjustToContents makes the tree's size hint follow its contents, so its columns decide how
    // much room it asks for.
    var_TView_Manifests->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    var_TView_Manifests->setEditTriggers(QAbstractItemView::NoEditTriggers);
    var_TView_Manifests->setIconSize(QSize(16, 16));
    // With ElideNone, text is never cut with an ellipsis; a long cell is clipped by its column.
    var_TView_Manifests->setTextElideMode(Qt::ElideNone);
    // Uniform heights let the view skip measuring each row, which matters when many rows are
    // opened at once.
    var_TView_Manifests->setUniformRowHeights(true);
    var_TView_Manifests->setSortingEnabled(true);
    // Shrinking a section past its minimum takes the width from the sections after it.
    var_TView_Manifests->header()->setCascadingSectionResizes(true);
    // The last column (the notes) is as wide as its contents, as the others
    // are, not what the others leave of the tree: the tree scrolls sideways.
    var_TView_Manifests->header()->setStretchLastSection(false);
    var_Splitter->addWidget(var_TView_Manifests);

    var_PartsPane = new QWidget(var_Splitter);
    var_PartsPane->setObjectName(QStringLiteral("var_PartsPane"));
    auto* parts = new QVBoxLayout(var_PartsPane);
    parts->setContentsMargins(0, 0, 0, 0);
    auto* partsRow = new QHBoxLayout();
    // The four parts' fields are bold and read-only; the two counts get a fixed 70 pixel width and
    // start at 0.
    var_LEdit_PartManifest = statusEdit(var_PartsPane, QStringLiteral("var_LEdit_PartManifest"), true);
    var_LEdit_PartOrder = statusEdit(var_PartsPane, QStringLiteral("var_LEdit_PartOrder"), true);
    var_LEdit_VisibleQty = statusEdit(var_PartsPane, QStringLiteral("var_LEdit_VisibleQty"), true);
    var_LEdit_TotalQty = statusEdit(var_PartsPane, QStringLiteral("var_LEdit_TotalQty"), true);
    var_LEdit_VisibleQty->setFixedWidth(70);
    var_LEdit_TotalQty->setFixedWidth(70);
    var_LEdit_VisibleQty->setText(QStringLiteral("0"));
    var_LEdit_TotalQty->setText(QStringLiteral("0"));
    partsRow->addWidget(new QLabel(QStringLiteral("Manifest"), var_PartsPane));
    partsRow->addWidget(var_LEdit_PartManifest);
    partsRow->addWidget(new QLabel(QStringLiteral("Order"), var_PartsPane));
    partsRow->addWidget(var_LEdit_PartOrder);
    // The stretch pushes the "visible of total" counts to the right end of the row.
    partsRow->addStretch(1);
    partsRow->addWidget(var_LEdit_VisibleQty);
    partsRow->addWidget(new QLabel(QStringLiteral("of"), var_PartsPane));
    partsRow->addWidget(var_LEdit_TotalQty);
    parts->addLayout(partsRow);
    var_TView_Parts = new QTableView(var_PartsPane);
    var_TView_Parts->setObjectName(QStringLiteral("var_TView_Parts"));
    var_TView_Parts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    var_TView_Parts->setAlternatingRowColors(true);
    // Clicking a cell selects its whole row, and only one row at a time.
    var_TView_Parts->setSelectionMode(QAbstractItemView::SingleSelection);
    var_TView_Parts->setSelectionBehavior(QAbstractItemView::SelectRows);
    var_TView_Parts->setIconSize(QSize(16, 16));
    var_TView_Parts->setTextElideMode(Qt::ElideNone);
    var_TView_Parts->setSortingEnabled(true);
    var_TView_Parts->setWordWrap(false);
    parts->addWidget(var_TView_Parts);
    var_Splitter->addWidget(var_PartsPane);
    // Stretch factor 1 gives the splitter all the spare width, while the panels' column keeps its
    // size hint.
    var_MainLayout->addWidget(var_Splitter, 1);
    var_PageArea->setWidget(var_PageContents);
    pageLayout->addWidget(var_PageArea);

    // retranslateUi dereferences the members, so it must come after they are all created.
    retranslateUi(pForm);
    // Slots of the form named on_<objectName>_<signal> are connected here, so renaming a widget's
    // object name breaks its slot's connection without error.
    QMetaObject::connectSlotsByName(pForm);
}

// Sets the visible texts of the member widgets from fixed literals; labels created from strings in
// setupUi are not touched here.
void Ui_Mode_Manifest::retranslateUi(QWidget* pForm)
{
    pForm->setWindowTitle(QStringLiteral("Form"));
    var_FiltersLabel->setText(QStringLiteral("FILTERS"));
    var_Filter_FinishedOrders->setText(QStringLiteral("Show Finished Orders"));
    var_OnOffFilter_MaterialColour->setTitle(QStringLiteral("Material and Colour:"));
    var_OnOffFilter_FitsInBox->setTitle(QStringLiteral("Fits In Box"));
    var_GBox_Nesting->setTitle(QStringLiteral("Nesting:"));
    var_Button_Reserve->setText(QStringLiteral("Reserve for Nesting"));
    var_CBox_ExpandJustOneManifest->setText(QStringLiteral("Expand Just One Manifest"));
    var_CBox_DisplayParts->setText(QStringLiteral("Display Order Parts"));
    var_GBox_UpdateStatus->setTitle(QStringLiteral("Manifest / Reworks Update Status:"));
    var_GBox_Synchronization->setTitle(QStringLiteral("Last Synchronization with Minix:"));
    var_ManifestUpdateTime_Manifest->setText(QStringLiteral("Manifests"));
    var_GBox_Refresh->setTitle(QStringLiteral("Last Refresh:"));
}

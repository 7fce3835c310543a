/*
 * Builds the nesting page's widget tree in code: a scroll area holds a tab widget with four
 * one-table pages on the left and, on the right, a frame stacking the standard and mini-maxi strip
 * panels, the extra-strip panel and the slab table. Helpers in the anonymous namespace create
 * tables, images, check boxes, titles and bars with shared settings and store each new widget in
 * its Ui_Mode_Nesting member. setupUi creates the widgets, then calls retranslateUi to fill their
 * texts by tab index and member. connectSlotsByName runs last and depends on the object names set
 * here, e.g. var_Button_AddExtraUpstand for on_var_Button_AddExtraUpstand_clicked.
 */
#include "Mode_Nesting_Form.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMetaObject>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace
{
// Picks how makeTable sets up a view: every kind except VIEW_PLAIN gets a custom context menu,
// VIEW_MENU_READONLY also blocks editing, and VIEW_MENU_SINGLE also limits selection to one row.
enum ViewKind
{
    VIEW_PLAIN,
    VIEW_MENU,
    VIEW_MENU_READONLY,
    VIEW_MENU_SINGLE
};

// Settings shared by every table of the page: whole-row selection, sorting, alternating colours,
// small icons and no word wrap, plus the per-kind settings above.
QTableView* makeTable(QWidget* pParent, const char* pName, ViewKind pKind)
{
    auto* view = new QTableView(pParent);
    view->setObjectName(QLatin1String(pName));
    view->setAlternatingRowColors(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setIconSize(QSize(14, 14));
    view->setSortingEnabled(true);
    view->setWordWrap(false);
    // A minimum section size of 5 lets columns and rows shrink far, and the default row height of
    // 10 keeps rows compact until a caller overrides it, as the stock table does with 24.
    view->horizontalHeader()->setMinimumSectionSize(5);
    view->verticalHeader()->setMinimumSectionSize(5);
    view->verticalHeader()->setDefaultSectionSize(10);
    if (pKind != VIEW_PLAIN)
        view->setContextMenuPolicy(Qt::CustomContextMenu);
    if (pKind == VIEW_MENU_READONLY)
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (pKind == VIEW_MENU_SINGLE)
        view->setSelectionMode(QAbstractItemView::SingleSelection);
    return view;
}

// A bar's end image, showing the minus icon at first; pIncrementHeight becomes the vertical size
// increment (the callers pass 0 or 1).
QLabel* makeImage(QWidget* pParent, const char* pName, int pIncrementHeight)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    label->setMinimumSize(20, 20);
    label->setSizeIncrement(1, pIncrementHeight);
    label->setPixmap(QPixmap(QStringLiteral(":/Icons/minus_16x16.png")));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QCheckBox* makeCheck(QWidget* pParent, const char* pName)
{
    auto* box = new QCheckBox(pParent);
    box->setObjectName(QLatin1String(pName));
    box->setCursor(Qt::PointingHandCursor);
    box->setIconSize(QSize(14, 14));
    return box;
}

// Panel titles: 8 pt bold, centred, with a 4 px margin.
QLabel* makeTitle(QWidget* pParent, const char* pName)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    QFont font = label->font();
    font.setPointSize(8);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(4);
    return label;
}

QFrame* makeBar(QWidget* pParent, const char* pName)
{
    auto* bar = new QFrame(pParent);
    bar->setObjectName(QLatin1String(pName));
    bar->setFrameShape(QFrame::StyledPanel);
    return bar;
}

// The page is created without a parent and becomes the tab widget's child through addTab. The tab
// text stays empty here because retranslateUi sets it by index, so the order of the makePage calls
// fixes tabs 0 to 3.
QWidget* makePage(QTabWidget* pTabs, const char* pName, QTableView** pView, const char* pViewName, ViewKind pKind)
{
    auto* page = new QWidget();
    page->setObjectName(QLatin1String(pName));
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(0);
    layout->setContentsMargins(4, 4, 4, 4);
    *pView = makeTable(page, pViewName, pKind);
    layout->addWidget(*pView);
    pTabs->addTab(page, QString());
    return page;
}

// Pale yellow base in every colour group, with the last column stretched to the table's width.
void setStripsBase(QTableView* pView)
{
    QPalette palette = pView->palette();
    palette.setColor(QPalette::Base, QColor(255, 249, 225));
    pView->setPalette(palette);
    pView->horizontalHeader()->setStretchLastSection(true);
}

// Where a strips panel's widgets go.
struct StripsPanelWidgets
{
    // Every field is an out-pointer: makeStripsPanel writes each widget it creates through it,
    // which is how the caller's Ui members get filled.
    QFrame** bar;
    QLabel** imageLH;
    QCheckBox** include;
    QLabel** title;
    QLabel** imageRH;
    QTableView** groups;
    QTableView** strips;
};

// A strips panel: a bar (image, include box, title, image) over the groups
// and strips tables, added to pLayout; pKind names its widgets.
void makeStripsPanel(QFrame* pFrame, QVBoxLayout* pLayout, const char* pKind, const char* pBar, const char* pTitle,
                     int pIncrementHeight, const StripsPanelWidgets& pWidgets)
{
    // Builds object names from the panel kind, e.g. kind "Std" with "var_Include%1Upstands" gives
    // "var_IncludeStdUpstands", which matches the member the widget is stored in.
    const auto name = [pKind](const char* pPattern) {
        return QString::fromLatin1(pPattern).arg(QLatin1String(pKind)).toLatin1();
    };
    auto* panel = new QVBoxLayout();
    panel->setSpacing(4);
    // The bar frame is stored in the caller's member and kept locally as the parent of the bar's
    // widgets.
    QFrame* barFrame = *pWidgets.bar = makeBar(pFrame, pBar);
    auto* bar = new QHBoxLayout(barFrame);
    bar->setSpacing(4);
    bar->setContentsMargins(0, 0, 0, 0);
    *pWidgets.imageLH = makeImage(barFrame, name("var_StripsImage_%1Upstands_LH").constData(), pIncrementHeight);
    *pWidgets.include = makeCheck(barFrame, name("var_Include%1Upstands").constData());
    *pWidgets.title = makeTitle(barFrame, pTitle);
    *pWidgets.imageRH = makeImage(barFrame, name("var_StripsImage_%1Upstands_RH").constData(), pIncrementHeight);
    // Stretch factors along the bar: images 0, check box 1, title 2, spacer 1, so extra width goes
    // mostly to the title and the spacer.
    bar->addWidget(*pWidgets.imageLH, 0);
    bar->addWidget(*pWidgets.include, 1);
    bar->addWidget(*pWidgets.title, 2);
    bar->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Index 3 is the spacer, the fourth item added, so this call only works after addItem.
    bar->setStretch(3, 1);
    bar->addWidget(*pWidgets.imageRH, 0);
    panel->addWidget(barFrame);
    auto* row = new QHBoxLayout();
    row->setSpacing(4);
    *pWidgets.groups = makeTable(pFrame, name("var_TableView_Groups_%1").constData(), VIEW_MENU_SINGLE);
    *pWidgets.strips = makeTable(pFrame, name("var_TableView_Strips_%1").constData(), VIEW_MENU_SINGLE);
    setStripsBase(*pWidgets.strips);
    row->addWidget(*pWidgets.groups, 3);
    row->addWidget(*pWidgets.strips, 2);
    panel->addLayout(row, 1);
    // Each strip panel gets stretch 4 in the right column, like the extra panel, against 3 for the
    // slab panel.
    pLayout->addLayout(panel, 4);
}
} // namespace

void Ui_Mode_Nesting::setupUi(QWidget* pForm)
{
    // A name already set on the form is kept; the default is set only when there is none.
    if (pForm->objectName().isEmpty())
        pForm->setObjectName(QStringLiteral("Mode_Nesting"));
    pForm->resize(1248, 800);
    auto* formLayout = new QHBoxLayout(pForm);
    formLayout->setContentsMargins(0, 0, 0, 0);

    scrollArea = new QScrollArea(pForm);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShadow(QFrame::Plain);
    scrollArea->setLineWidth(0);
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    // The contents' starting geometry only; since the area is widget-resizable, the scroll area
    // resizes the contents later.
    scrollAreaWidgetContents->setGeometry(QRect(0, 0, 1245, 797));
    auto* contentLayout = new QHBoxLayout(scrollAreaWidgetContents);

    var_TabWidget = new QTabWidget(scrollAreaWidgetContents);
    var_TabWidget->setObjectName(QStringLiteral("var_TabWidget"));
    var_Page_Production = makePage(var_TabWidget, "var_Page_Production", &var_TableView_ProductionList,
                                   "var_TableView_ProductionList", VIEW_MENU);
    var_Page_StdUpstands = makePage(var_TabWidget, "var_Page_StdUpstands", &var_TableView_StdUpstands,
                                    "var_TableView_StdUpstands", VIEW_MENU_READONLY);
    var_Page_NonStdUpstands = makePage(var_TabWidget, "var_Page_NonStdUpstands", &var_TableView_NonStdUpstands,
                                       "var_TableView_NonStdUpstands", VIEW_MENU_READONLY);
    var_TableView_NonStdUpstands->setMinimumWidth(600);
    var_Page_StockProduction = makePage(var_TabWidget, "var_Page_StockProduction", &var_TableView_StockProduction,
                                        "var_TableView_StockProduction", VIEW_PLAIN);
    // The stock table uses 39 px columns and 24 px rows instead of the compact defaults.
    var_TableView_StockProduction->horizontalHeader()->setDefaultSectionSize(39);
    var_TableView_StockProduction->verticalHeader()->setDefaultSectionSize(24);

    frame = new QFrame(scrollAreaWidgetContents);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setLineWidth(0);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);

    // Standard-upstand strips.
    makeStripsPanel(frame, frameLayout, "Std", "frame_3", "label_2", 0,
                    {&frame_3, &var_StripsImage_StdUpstands_LH, &var_IncludeStdUpstands, &label_2,
                     &var_StripsImage_StdUpstands_RH, &var_TableView_Groups_Std, &var_TableView_Strips_Std});

    // Mini-maxi strips.
    makeStripsPanel(frame, frameLayout, "NonStd", "frame_4", "label_3", 1,
                    {&frame_4, &var_StripsImage_NonStdUpstands_LH, &var_IncludeNonStdUpstands, &label_3,
                     &var_StripsImage_NonStdUpstands_RH, &var_TableView_Groups_NonStd, &var_TableView_Strips_NonStd});

    // Extra standard upstand strips.
    auto* panelExtra = new QVBoxLayout();
    panelExtra->setSpacing(4);
    frame_2 = makeBar(frame, "frame_2");
    auto* barExtra = new QHBoxLayout(frame_2);
    barExtra->setSpacing(4);
    barExtra->setContentsMargins(0, 0, 0, 0);
    // The extra bar's images use a height increment of 1, like the mini-maxi bar, while the
    // standard bar uses 0.
    var_Image_StdProduction_LH = makeImage(frame_2, "var_Image_StdProduction_LH", 1);
    var_IncludeExtraUpstands = makeCheck(frame_2, "var_IncludeExtraUpstands");
    label = makeTitle(frame_2, "label");
    // The button sits in its own frame behind a spacer, which pushes it to the right of the
    // frame's share of the bar.
    frame_5 = new QFrame(frame_2);
    frame_5->setObjectName(QStringLiteral("frame_5"));
    frame_5->setMinimumWidth(20);
    auto* buttonLayout = new QHBoxLayout(frame_5);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addItem(new QSpacerItem(53, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    var_Button_AddExtraUpstand = new QPushButton(frame_5);
    var_Button_AddExtraUpstand->setObjectName(QStringLiteral("var_Button_AddExtraUpstand"));
    var_Button_AddExtraUpstand->setIcon(QIcon(QStringLiteral(":/Icons/New/New_16x16.png")));
    var_Button_AddExtraUpstand->setCursor(Qt::PointingHandCursor);
    buttonLayout->addWidget(var_Button_AddExtraUpstand);
    var_Image_StdProduction_RH = makeImage(frame_2, "var_Image_StdProduction_RH", 1);
    barExtra->addWidget(var_Image_StdProduction_LH, 0);
    barExtra->addWidget(var_IncludeExtraUpstands, 1);
    barExtra->addWidget(label, 2);
    barExtra->addWidget(frame_5, 1);
    barExtra->addWidget(var_Image_StdProduction_RH, 0);
    panelExtra->addWidget(frame_2);
    var_TableView_ExtraUpstands = makeTable(frame, "var_TableView_ExtraUpstands", VIEW_PLAIN);
    // VIEW_PLAIN gives no context menu, and single selection is set here by hand.
    var_TableView_ExtraUpstands->setSelectionMode(QAbstractItemView::SingleSelection);
    {
        // Yellow base while active or disabled, white while the window is inactive, and light grey
        // alternate rows.
        QPalette palette = var_TableView_ExtraUpstands->palette();
        palette.setColor(QPalette::Active, QPalette::Base, QColor(255, 249, 225));
        palette.setColor(QPalette::Disabled, QPalette::Base, QColor(255, 249, 225));
        palette.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
        palette.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
        var_TableView_ExtraUpstands->setPalette(palette);
    }
    panelExtra->addWidget(var_TableView_ExtraUpstands, 1);
    frameLayout->addLayout(panelExtra, 4);

    // Slabs.
    auto* panelSlabs = new QVBoxLayout();
    panelSlabs->setSpacing(4);
    label_4 = makeTitle(frame, "label_4");
    label_4->setFrameShape(QFrame::StyledPanel);
    panelSlabs->addWidget(label_4);
    // The slab table is display only: it takes no edits and no selection.
    var_TableView_Slabs = makeTable(frame, "var_TableView_Slabs", VIEW_PLAIN);
    var_TableView_Slabs->setMinimumWidth(600);
    var_TableView_Slabs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    var_TableView_Slabs->setSelectionMode(QAbstractItemView::NoSelection);
    {
        QPalette palette = var_TableView_Slabs->palette();
        palette.setColor(QPalette::Active, QPalette::Base, QColor(201, 242, 255));
        palette.setColor(QPalette::Disabled, QPalette::Base, QColor(201, 242, 255));
        palette.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
        var_TableView_Slabs->setPalette(palette);
    }
    panelSlabs->addWidget(var_TableView_Slabs, 1);
    frameLayout->addLayout(panelSlabs, 3);

    // The tabs and the right column share the width 5 to 4.
    contentLayout->addWidget(var_TabWidget, 5);
    contentLayout->addWidget(frame, 4);
    scrollArea->setWidget(scrollAreaWidgetContents);
    formLayout->addWidget(scrollArea);

    retranslateUi(pForm);
    // The page opens on Stock Production, the fourth tab added.
    var_TabWidget->setCurrentIndex(3);
    // Auto-connects on_<objectName>_<signal> slots of pForm to its child widgets, so renaming a
    // widget above silently drops such a connection.
    QMetaObject::connectSlotsByName(pForm);
}

void Ui_Mode_Nesting::retranslateUi(QWidget* pForm)
{
    // Every text is translated in the "Mode_Nesting" context, so translation files must use that
    // context.
    const auto tr = [](const char* pText) { return QCoreApplication::translate("Mode_Nesting", pText); };
    pForm->setWindowTitle(tr("Form"));
    // Tab indexes follow the order of the makePage calls in setupUi.
    var_TabWidget->setTabText(0, tr("Production List"));
    var_TabWidget->setTabText(1, tr("Standard Upstands"));
    var_TabWidget->setTabText(2, tr("Mini-Maxi Upstands"));
    var_TabWidget->setTabText(3, tr("Stock Production"));
    var_IncludeStdUpstands->setText(tr("Include in CSV"));
    var_IncludeNonStdUpstands->setText(tr("Include in CSV"));
    var_IncludeExtraUpstands->setText(tr("Include in CSV"));
    label_2->setText(tr("STRIPS - Standard Upstand List"));
    label_3->setText(tr("STRIPS - Mini - Maxi Upstand List"));
    label->setText(tr("STRIPS - Extra Standard Upstand List"));
    label_4->setText(tr("Slab List - Involved In The Nesting"));
    var_Button_AddExtraUpstand->setText(tr("Add Extra"));
}

/*
 * Builds a dock of four folder panes. Each pane is a combo box that picks a named folder group, a
 * file list, and a bar with an open button and a row count. func_InicializeDock reads the groups,
 * and the pane each group takes in each mode, from the module's settings under FOLDERS_VIEW. It
 * then fills the combo boxes and connects their signals, so it must run before the panes react.
 * Choosing a group replaces the pane's file-system model behind its filter proxy, and
 * slot_SelectedMode sets all four panes for a mode. Closing the dock only hides it, and keeps it
 * hidden afterwards.
 */
#include "Dock_FordersView.h"

#include "KR_FoldersView_Proxy.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileSystemModel>
#include <QRegularExpression>
#include <QSettings>

// Lays out four identical panes in a loop, then an empty frame whose spacer takes the space that
// hidden panes leave. The button object names let connectSlotsByName find the
// on_var_Button_Folder_N_clicked slots.
void Ui_Dock_FordersView::setupUi(QDockWidget* pDock)
{
    if (pDock->objectName().isEmpty())
        pDock->setObjectName("Dock_FordersView");
    pDock->resize(250, 578);
    pDock->setMinimumSize(QSize(250, 578));
    pDock->setMaximumSize(QSize(300, 524287));
    pDock->setBaseSize(QSize(200, 0));
    pDock->setFloating(true);
    pDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    pDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    dockWidgetContents = new QWidget();
    dockWidgetContents->setObjectName("dockWidgetContents");
    var_MainLayout = new QVBoxLayout(dockWidgetContents);
    var_MainLayout->setObjectName("var_MainLayout");
    var_MainLayout->setContentsMargins(4, 4, 4, 4);
    // Layout object names per pane; index 0 belongs to pane 1.
    static const char* const groupLayouts[4] = {"verticalLayout_2", "verticalLayout_4", "verticalLayout_6",
                                                "verticalLayout_8"};
    static const char* const innerLayouts[4] = {"verticalLayout", "verticalLayout_3", "verticalLayout_5",
                                                "verticalLayout_7"};
    static const char* const barLayouts[4] = {"horizontalLayout", "horizontalLayout_2", "horizontalLayout_3",
                                              "horizontalLayout_4"};
    for (int pane = 0; pane < 4; ++pane) {
        const QString digit = QString::number(pane + 1);
        var_GBox_Folder[pane] = new QFrame(dockWidgetContents);
        var_GBox_Folder[pane]->setObjectName(QStringLiteral("var_GBox_Folder_") + digit);
        var_GBox_Folder[pane]->setFrameShape(QFrame::StyledPanel);
        var_GroupLayout[pane] = new QVBoxLayout(var_GBox_Folder[pane]);
        var_GroupLayout[pane]->setObjectName(groupLayouts[pane]);
        var_GroupLayout[pane]->setSpacing(2);
        var_GroupLayout[pane]->setContentsMargins(2, 2, 2, 2);
        var_Folder_Path[pane] = new QComboBox(var_GBox_Folder[pane]);
        var_Folder_Path[pane]->setObjectName(QStringLiteral("var_Folder_%1_Path").arg(digit));
        var_Folder_Path[pane]->setCursor(QCursor(Qt::PointingHandCursor));
        var_Folder_Path[pane]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        var_Folder_Path[pane]->setFrame(true);
        var_GroupLayout[pane]->addWidget(var_Folder_Path[pane]);
        var_Frame[pane] = new QFrame(var_GBox_Folder[pane]);
        var_Frame[pane]->setObjectName(QStringLiteral("var_Frame_") + digit);
        var_Frame[pane]->setFrameShadow(QFrame::Raised);
        var_InnerLayout[pane] = new QVBoxLayout(var_Frame[pane]);
        var_InnerLayout[pane]->setObjectName(innerLayouts[pane]);
        var_InnerLayout[pane]->setSpacing(2);
        var_InnerLayout[pane]->setContentsMargins(0, 0, 0, 0);
        var_ListView_Folder[pane] = new QListView(var_Frame[pane]);
        var_ListView_Folder[pane]->setObjectName(QStringLiteral("var_ListView_Folder_") + digit);
        var_ListView_Folder[pane]->setIconSize(QSize(14, 14));
        var_InnerLayout[pane]->addWidget(var_ListView_Folder[pane], 1);
        var_BarLayout[pane] = new QHBoxLayout();
        var_BarLayout[pane]->setObjectName(barLayouts[pane]);
        var_BarLayout[pane]->setSpacing(0);
        // -1 keeps the style's default top and bottom margins.
        var_BarLayout[pane]->setContentsMargins(0, -1, 0, -1);
        var_Button_Folder[pane] = new QPushButton(var_Frame[pane]);
        var_Button_Folder[pane]->setObjectName(QStringLiteral("var_Button_Folder_") + digit);
        var_Button_Folder[pane]->setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum));
        var_Button_Folder[pane]->setCursor(QCursor(Qt::PointingHandCursor));
        QIcon icon;
        icon.addFile(QStringLiteral(":/Icons/Folder/Folder_16x16.png"), QSize(), QIcon::Normal, QIcon::Off);
        var_Button_Folder[pane]->setIcon(icon);
        var_Button_Folder[pane]->setIconSize(QSize(12, 12));
        var_BarLayout[pane]->addWidget(var_Button_Folder[pane]);
        var_BarSpacer[pane] = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        var_BarLayout[pane]->addItem(var_BarSpacer[pane]);
        var_Folder_Total[pane] = new QLabel(var_Frame[pane]);
        var_Folder_Total[pane]->setObjectName(QStringLiteral("var_Folder_%1_Total").arg(digit));
        var_Folder_Total[pane]->setMinimumSize(QSize(24, 0));
        var_Folder_Total[pane]->setFrameShape(QFrame::StyledPanel);
        var_Folder_Total[pane]->setFrameShadow(QFrame::Sunken);
        var_Folder_Total[pane]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        var_BarLayout[pane]->addWidget(var_Folder_Total[pane]);
        var_InnerLayout[pane]->addLayout(var_BarLayout[pane]);
        var_GroupLayout[pane]->addWidget(var_Frame[pane]);
        // Each pane sits at the main layout index equal to its number from 0, which
        // func_PaneUpdate relies on when it sets stretches.
        var_MainLayout->addWidget(var_GBox_Folder[pane], 1);
    }
    frame = new QFrame(dockWidgetContents);
    frame->setObjectName("frame");
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(1);
    verticalLayout_9 = new QVBoxLayout(frame);
    verticalLayout_9->setObjectName("verticalLayout_9");
    verticalLayout_9->setSpacing(0);
    verticalLayout_9->setContentsMargins(0, 0, 0, 0);
    verticalSpacer = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    verticalLayout_9->addItem(verticalSpacer);
    // The spacer frame is index 4 of the main layout; func_PaneUpdate sets its stretch from the
    // count of shown panes.
    var_MainLayout->addWidget(frame, 0);
    pDock->setWidget(dockWidgetContents);
    retranslateUi(pDock);
    // Wires the four button slots by their object names.
    QMetaObject::connectSlotsByName(pDock);
}

void Ui_Dock_FordersView::retranslateUi(QDockWidget* pDock)
{
    pDock->setWindowTitle(QCoreApplication::translate("Dock_FordersView", "FOLDERS"));
    for (int pane = 0; pane < 4; ++pane) {
        var_Button_Folder[pane]->setText(QString());
        // Every count shows 0 until its pane gets a model.
        var_Folder_Total[pane]->setText(QCoreApplication::translate("Dock_FordersView", "0"));
    }
}

namespace
{
// A ToShowIn value: the trimmed text as a decimal int; anything else is 0.
int func_PaneValue(QSettings* pSettings, const QString& pKey)
{
    // Example: " 2 " gives 2; a missing or non-numeric entry gives 0, which is the first pane.
    bool ok = false;
    const int value = pSettings->value(pKey).toString().trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}
} // namespace

Dock_FordersView::Dock_FordersView(QObject* pModule)
    : QDockWidget(nullptr)
    , var_Placeholder(QStringLiteral("[-----]"))
{
    // The proxies exist before setupUi, so the list views can be given them right after it.
    Q_UNUSED(pModule)
    for (int pane = 0; pane < 4; ++pane)
        var_Proxy[pane] = new KR_FoldersView_Proxy(this);
    setupUi(this);
    // Replaces the features setupUi set, so the dock can be closed, moved and floated.
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                | QDockWidget::DockWidgetFloatable);
    for (int pane = 0; pane < 4; ++pane)
        var_ListView_Folder[pane]->setModel(var_Proxy[pane]);
    // Until the settings are read, every pane of every mode shows the placeholder, and no mode
    // shows the dock.
    for (int mode = 0; mode < 4; ++mode) {
        for (int pane = 0; pane < 4; ++pane)
            var_PaneTexts[mode][pane] = var_Placeholder;
        var_ModeVisible[mode] = false;
    }
}

Dock_FordersView::~Dock_FordersView()
{
    for (int pane = 0; pane < 4; ++pane) {
        if (QAbstractItemModel* model = var_Proxy[pane]->sourceModel())
            model->deleteLater();
    }
}

void Dock_FordersView::func_InicializeDock()
{
    // Without settings for the module, the panes still get the placeholder but no groups.
    QSettings* settings = KR_Static::var_Settings.value(QLatin1String(TQuenlow_NS::var_ModuleName), nullptr);
    if (settings) {
        const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(QStringLiteral("FOLDERS_VIEW/*")));
        static const char* const modeKeys[4] = {"Mode_Manifest", "Mode_Order", "Mode_Nesting", "Mode_Cutting"};
        const QStringList keys = settings->allKeys();
        for (const QString& key : keys) {
            // Only keys of exactly two parts, FOLDERS_VIEW and a name, are groups; the group's
            // title is the key's value, not its name.
            if (!match.match(key).hasMatch() || key.split(QLatin1Char('/')).size() != 2)
                continue;
            const QString title = settings->value(key).toString().trimmed();
            const QString path = settings->value(key + QStringLiteral("/Path")).toString().trimmed();
            const QString filter = settings->value(key + QStringLiteral("/Filter")).toString().trimmed();
            const bool dirs = settings->value(key + QStringLiteral("/Filter/Dirs"), false).toBool();
            for (int mode = 0; mode < 4; ++mode) {
                const int value = func_PaneValue(settings, key + QStringLiteral("/ToShowIn/") + modeKeys[mode]);
                // Example: Mode_Order = 2 puts the title in the third pane of mode 1; 5 makes the
                // dock visible in that mode without filling a pane; -1 does neither.
                if (value >= 0 && value <= 3)
                    var_PaneTexts[mode][value] = title;
                if (value >= 0)
                    var_ModeVisible[mode] = true;
            }
            // Group data by title: the path, the filter patterns separated by '|', and the dirs
            // flag as the text "true" or "false", read back in func_PaneUpdate.
            var_Groups.insert(title, {path, filter, dirs ? QStringLiteral("true") : QStringLiteral("false")});
        }
    }
    for (int pane = 0; pane < 4; ++pane) {
        QComboBox* box = var_Folder_Path[pane];
        box->addItem(var_Placeholder);
        // The placeholder is always the first entry, followed by the group titles in the order
        // var_Groups.keys() gives.
        box->addItems(var_Groups.keys());
        // Starting with no current entry makes even the placeholder a change, so every pane passes
        // through func_PaneUpdate below.
        box->setCurrentIndex(-1);
    }
    // Connected only after the items are added, so filling the boxes triggers no pane update.
    connect(var_Folder_Path[0], &QComboBox::currentTextChanged, this, &Dock_FordersView::slot_TextChanged_CBox_1);
    connect(var_Folder_Path[1], &QComboBox::currentTextChanged, this, &Dock_FordersView::slot_TextChanged_CBox_2);
    connect(var_Folder_Path[2], &QComboBox::currentTextChanged, this, &Dock_FordersView::slot_TextChanged_CBox_3);
    connect(var_Folder_Path[3], &QComboBox::currentTextChanged, this, &Dock_FordersView::slot_TextChanged_CBox_4);
    for (int pane = 0; pane < 4; ++pane)
        var_Folder_Path[pane]->setCurrentText(var_PaneTexts[0][pane]);
}

void Dock_FordersView::slot_SelectedMode(int pMode)
{
    for (int pane = 0; pane < 4; ++pane)
        var_Folder_Path[pane]->setCurrentText(var_PaneTexts.value(pMode).value(pane));
    // A dock the user has closed stays hidden whatever the mode.
    emit signal_SetVisible(var_ModeVisible.value(pMode, false) && !var_ClosedByUser);
}

void Dock_FordersView::slot_TextChanged_CBox_1(QString pText) { func_PaneUpdate(0, pText); }
void Dock_FordersView::slot_TextChanged_CBox_2(QString pText) { func_PaneUpdate(1, pText); }
void Dock_FordersView::slot_TextChanged_CBox_3(QString pText) { func_PaneUpdate(2, pText); }
void Dock_FordersView::slot_TextChanged_CBox_4(QString pText) { func_PaneUpdate(3, pText); }

void Dock_FordersView::func_PaneUpdate(int pPane, const QString& pText)
{
    KR_FoldersView_Proxy* proxy = var_Proxy[pPane];
    // The old model is detached before it is scheduled for deletion, so the proxy no longer refers
    // to it, and the count is reset.
    if (QAbstractItemModel* old = proxy->sourceModel()) {
        proxy->setSourceModel(nullptr);
        old->deleteLater();
        var_Folder_Total[pPane]->setText(QStringLiteral("0"));
    }
    // The placeholder or an empty text hides the list and bar; the combo box sits outside the
    // frame and stays, so a group can be picked again.
    if (pText == var_Placeholder || pText.isEmpty()) {
        var_Frame[pPane]->hide();
        --var_ShownPanes;
        var_MainLayout->setStretch(pPane, 0);
        return;
    }
    var_Frame[pPane]->show();
    // Each choice builds a new model, parented to the dock.
    auto* model = new QFileSystemModel(this);
    // This proxy's earlier connections to the dock are dropped first, so each change updates the
    // count once.
    disconnect(proxy, &QAbstractItemModel::rowsInserted, this, nullptr);
    disconnect(proxy, &QAbstractItemModel::rowsRemoved, this, nullptr);
    // The count shown is the proxy's row count under the parent whose rows changed.
    const auto changed = [this, pPane](const QModelIndex& parent, int, int) { func_ModelChanged(pPane, parent); };
    connect(proxy, &QAbstractItemModel::rowsInserted, this, changed);
    connect(proxy, &QAbstractItemModel::rowsRemoved, this, changed);
    const QStringList group = var_Groups.value(pText);
    const QString path = group.value(0);
    // Dirs lists folders only and otherwise files only; . and .. are never listed.
    const bool dirs = group.value(2) == QLatin1String("true");
    model->setFilter((dirs ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot);
    var_Folder_Total[pPane]->setText(QStringLiteral("0"));
    // The patterns are set before the model is attached to the proxy.
    proxy->func_SetPatterns(group.value(1).split(QLatin1Char('|')));
    // QFileSystemModel loads the folder in the background; the count follows as the rows arrive
    // through rowsInserted.
    model->setRootPath(path);
    proxy->setSourceModel(model);
    // The view's root is the folder itself, mapped through the proxy, so the list shows the
    // folder's entries.
    var_ListView_Folder[pPane]->setRootIndex(proxy->mapFromSource(model->index(path)));
    ++var_ShownPanes;
    var_MainLayout->setStretch(pPane, 1);
    // The spacer frame at index 4 takes the space only while no pane is shown.
    var_MainLayout->setStretch(4, var_ShownPanes == 0 ? 1 : 0);
}

void Dock_FordersView::func_ModelChanged(int pPane, const QModelIndex& pParent)
{
    var_Folder_Total[pPane]->setText(QString::number(var_Proxy[pPane]->rowCount(pParent)));
}

// Every pane is first set to the placeholder, which drops its model, then set back to its group,
// which builds a fresh model and reads the folder again; panes that showed nothing stay empty.
void Dock_FordersView::func_ReloadFolders()
{
    QStringList texts;
    for (int pane = 0; pane < 4; ++pane)
        texts << var_Folder_Path[pane]->currentText();
    for (int pane = 0; pane < 4; ++pane)
        var_Folder_Path[pane]->setCurrentText(var_Placeholder);
    for (int pane = 0; pane < 4; ++pane) {
        if (!texts.at(pane).isEmpty() && texts.at(pane) != var_Placeholder)
            var_Folder_Path[pane]->setCurrentText(texts.at(pane));
    }
}

void Dock_FordersView::func_OpenFolder(int pPane)
{
    // Opens the folder path of the pane's current group; the placeholder has no group and gives an
    // empty path.
    TQuenlow_NS::func_OpenInExplorer(this, var_Groups.value(var_Folder_Path[pPane]->currentText()).value(0));
}

void Dock_FordersView::on_var_Button_Folder_1_clicked() { func_OpenFolder(0); }
void Dock_FordersView::on_var_Button_Folder_2_clicked() { func_OpenFolder(1); }
void Dock_FordersView::on_var_Button_Folder_3_clicked() { func_OpenFolder(2); }
void Dock_FordersView::on_var_Button_Folder_4_clicked() { func_OpenFolder(3); }

void Dock_FordersView::closeEvent(QCloseEvent* event)
{
    // Closing only hides the dock through the signal, and the event is ignored so the widget
    // stays; the flag keeps slot_SelectedMode from showing it again.
    var_ClosedByUser = true;
    emit signal_SetVisible(false);
    event->ignore();
}

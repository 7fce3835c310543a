#include "TQuenlow_Terminal.h"

#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QHBoxLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QSqlDatabase>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>

namespace TQuenlow_NS
{
QMainWindow* func_TerminalWindow(QObject* pParent) { return qobject_cast<QMainWindow*>(pParent); }

void func_CloneModuleConnection()
{
    const QString name = QStringLiteral("MySQL_TovikQuenlow");
    if (QSqlDatabase::contains(name))
        QSqlDatabase::removeDatabase(name);
    QSqlDatabase clone = QSqlDatabase::cloneDatabase(QSqlDatabase::database(QStringLiteral("MySQL_Default"), false), name);
    clone.setDatabaseName(var_DatabaseName);
}

QStackedWidget* func_BuildTerminalWindow(QMainWindow* pWindow)
{
    auto* central = new QWidget();
    auto* layout = new QHBoxLayout(central);
    auto* stack = new QStackedWidget(central);
    layout->setSpacing(6);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(stack);
    central->setLayout(layout);
    // A page larger than the window scrolls inside it, so that the window
    // fits a small screen beside its docks.
    auto* scroll = new QScrollArea();
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(central);
    pWindow->setCentralWidget(scroll);
    return stack;
}

void func_FitTerminalWindow(QMainWindow* pWindow)
{
    // Once the pages and toolbars just added are shown and can be measured.
    QTimer::singleShot(0, pWindow, [pWindow]() {
        auto* scroll = qobject_cast<QScrollArea*>(pWindow->centralWidget());
        if (!scroll || !scroll->widget())
            return;
        scroll->widget()->layout()->invalidate();
        pWindow->layout()->invalidate();
        // The status bar counts with its least width (the window measured
        // with the bar's width left out, then no narrower than that): its
        // texts ask for the room of their whole selves but show what fits of
        // them, and no text from elsewhere widens the window.
        QSize hint = pWindow->sizeHint();
        if (QStatusBar* bar = pWindow->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QSizePolicy policy = bar->sizePolicy();
            QSizePolicy measured = policy;
            measured.setHorizontalPolicy(QSizePolicy::Ignored);
            bar->setSizePolicy(measured);
            hint = pWindow->sizeHint();
            bar->setSizePolicy(policy);
            hint.setWidth(qMax(hint.width(), bar->minimumSizeHint().expandedTo(bar->minimumSize()).width()));
        }
        const QSize wanted = hint - scroll->sizeHint() + scroll->widget()->minimumSizeHint();
        QSize room = wanted;
        if (const QScreen* screen = pWindow->screen())
            room = screen->availableGeometry().size() - (pWindow->frameGeometry().size() - pWindow->geometry().size());
        pWindow->resize(pWindow->size().expandedTo(wanted.boundedTo(room)));
    });
}

void func_ReleaseModuleData()
{
    const QString name = QStringLiteral("MySQL_TovikQuenlow");
    if (QSqlDatabase::contains(name))
        QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
    func_ClearSqlModels();
}
} // namespace TQuenlow_NS

#include "TQuenlow_Registry.h"

#include "KR_MessageBox.h"
#include "KR_Platform.h"
#include "KR_SqlQueryModel.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPointer>
#include <QProcess>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSettings>

#include <algorithm>
#include <functional>

namespace TQuenlow_NS
{
namespace
{
// Arranges a page's columns whenever its scroll area is shown or changes
// size, and whenever the least sizes of its contents change.
class PageColumns : public QObject
{
public:
    PageColumns(QScrollArea* pArea, QBoxLayout* pColumns, const std::function<void(bool)>& pStacked)
        : QObject(pArea), var_Area(pArea), var_Contents(pArea->widget()), var_Columns(pColumns), var_Stacked(pStacked)
    {
        var_MinimumHeight = var_Contents->minimumHeight();
        pArea->installEventFilter(this);
        var_Contents->installEventFilter(this);
        arrange();
    }

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        const QEvent::Type type = pEvent->type();
        if ((pWatched == var_Area && (type == QEvent::Resize || type == QEvent::Show))
            || (pWatched == var_Contents && type == QEvent::LayoutRequest))
            arrange();
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    int columnCount() const
    {
        int columns = 0;
        for (int index = 0; index < var_Columns->count(); ++index)
            columns += var_Columns->itemAt(index)->isEmpty() ? 0 : 1;
        return columns;
    }

    // The columns' least sizes as they stand now.
    QList<QSize> columnMinimums() const
    {
        QList<QSize> sizes;
        for (int index = 0; index < var_Columns->count(); ++index) {
            const QLayoutItem* item = var_Columns->itemAt(index);
            sizes << (item->isEmpty() ? QSize(-1, -1) : item->minimumSize());
        }
        return sizes;
    }

    // The least size of the contents as they stand now.
    QSize least() const
    {
        const QSize layout = var_Contents->layout() ? var_Contents->layout()->totalMinimumSize() : QSize();
        return layout.expandedTo(QSize(var_Contents->minimumWidth(), var_MinimumHeight));
    }

    void turn(bool pStacked)
    {
        var_Columns->setDirection(pStacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        if (var_Stacked)
            var_Stacked(pStacked);
        // Nested layouts pass a change of their least size on to their
        // parents through posted requests: these are taken now, from the
        // innermost widgets out, so that the contents can be measured at once.
        const QList<QWidget*> widgets = var_Contents->findChildren<QWidget*>();
        for (auto it = widgets.crbegin(); it != widgets.crend(); ++it)
            QCoreApplication::sendPostedEvents(*it, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(var_Contents, QEvent::LayoutRequest);
    }

    // The least size of the contents with the columns side by side. While
    // they stand one above the other they are turned back to be measured,
    // but only when a column's least size has changed since the last time.
    QSize sideBySide()
    {
        if (!var_IsStacked)
            return least();
        if (columnMinimums() != var_StackedMinimums) {
            turn(false);
            var_SideBySide = least();
            turn(true);
            var_StackedMinimums = columnMinimums();
        }
        return var_SideBySide;
    }

    void arrange()
    {
        // A hidden page's layout is not worked out: it is arranged when shown.
        if (var_Busy || !var_Columns || !var_Contents || !var_Area->isVisible())
            return;
        const QScopedValueRollback<bool> busy(var_Busy, true);
        const int columns = columnCount();
        const int frame = 2 * var_Area->frameWidth();
        const int bar = var_Area->verticalScrollBar()->sizeHint().width();
        const int width = var_Area->width() - frame;
        const QSize needed = sideBySide();
        // Side by side, contents higher than the area leave it a vertical scroll bar less wide.
        const int room = needed.height() > var_Area->height() - frame ? width - bar : width;
        // The page fits itself into the room it is given: the docks beside
        // it keep their widths.
        const bool stacked = columns > 1 && room < needed.width();
        if (stacked != var_IsStacked) {
            var_IsStacked = stacked;
            turn(stacked);
            var_SideBySide = needed;
            var_StackedMinimums = columnMinimums();
        }
        // One above the other, a column wider than the area scrolls sideways.
        var_Contents->setMinimumHeight(stacked ? columns * qMax(0, var_Area->height() - frame) : var_MinimumHeight);
    }

    QScrollArea* var_Area;
    QPointer<QWidget> var_Contents;
    QPointer<QBoxLayout> var_Columns;
    std::function<void(bool)> var_Stacked;
    int var_MinimumHeight = 0;
    QSize var_SideBySide;
    QList<QSize> var_StackedMinimums;
    bool var_IsStacked = false;
    bool var_Busy = false;
};

QString couldNotOpen(const QString& pPath, const QString& pReason)
{
    return QStringLiteral("%1 could not be opened.\n%2").arg(pPath, pReason);
}

bool partTypeFlag(const QString& pPartType, int pColumn)
{
    QMutexLocker locker(&var_Mutex_SqlModels);
    KR_SqlQueryModel* model = var_SqlModels.value(MODEL_PART_TYPES, nullptr);
    if (!model)
        return false;
    while (model->canFetchMore())
        model->fetchMore();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->data(model->index(row, 0)).toString() == pPartType)
            return model->data(model->index(row, pColumn)).toBool();
    }
    return false;
}

int pathKey(const QMap<int, QStringList>& pPaths, const QString& pText, int pColumn)
{
    if (pColumn < 0)
        return 0;
    for (auto it = pPaths.cbegin(); it != pPaths.cend(); ++it) {
        if (it.value().size() > pColumn && it.value().at(pColumn) == pText)
            return it.key();
    }
    return 0;
}

// Drops every key that holds the model.
void forget(const KR_SqlQueryModel* pModel)
{
    QMutexLocker locker(&var_Mutex_SqlModels);
    for (auto it = var_SqlModels.begin(); it != var_SqlModels.end();)
        it = it.value() == pModel ? var_SqlModels.erase(it) : std::next(it);
}
} // namespace

KR_SqlQueryModel* func_GetSqlModel(int pKey)
{
    QMutexLocker locker(&var_Mutex_SqlModels);
    return var_SqlModels.value(pKey, nullptr);
}

void func_SetSqlModel(int pKey, KR_SqlQueryModel* pModel)
{
    QMutexLocker locker(&var_Mutex_SqlModels);
    KR_SqlQueryModel* previous = var_SqlModels.value(pKey, nullptr);
    if (previous && previous != pModel)
        previous->deleteLater();
    // A model also goes with its parent (the module that loaded it), which
    // may be destroyed before the registry is cleared.
    if (pModel && std::find(var_SqlModels.cbegin(), var_SqlModels.cend(), pModel) == var_SqlModels.cend())
        QObject::connect(pModel, &QObject::destroyed, [pModel]() { forget(pModel); });
    var_SqlModels.insert(pKey, pModel);
}

void func_ClearSqlModels()
{
    QMutexLocker locker(&var_Mutex_SqlModels);
    QSet<KR_SqlQueryModel*> released;
    for (KR_SqlQueryModel* model : std::as_const(var_SqlModels)) {
        if (model && !released.contains(model)) {
            released.insert(model);
            model->deleteLater();
        }
    }
    var_SqlModels.clear();
}

bool func_IsUpstand(const QString& pPartType) { return partTypeFlag(pPartType, 1); }

bool func_IsStandardUpstand(const QString& pPartType) { return partTypeFlag(pPartType, 2); }

int func_GetOrderPathKey(const QString& pText, int pColumn) { return pathKey(var_OrderPaths, pText, pColumn); }

int func_GetNestingPathKey(const QString& pText, int pColumn) { return pathKey(var_NestingPaths, pText, pColumn); }

void func_SortAscending(QList<double>& pList) { std::stable_sort(pList.begin(), pList.end()); }

bool func_MountNetworkDisk()
{
    return KR_Platform::func_StartMountScript(KR_Static::var_Path_AppData, KR_Static::var_Path_App);
}

void func_OpenInExplorer(QWidget* pParent, const QString& pFolder)
{
    QString setting;
    if (QSettings* settings = KR_Static::var_Settings.value(QLatin1String(var_ModuleName), nullptr))
        setting = settings->value(QStringLiteral("APPLICATIONS/Explorer")).toString();
    const QPointer<QWidget> parent(pParent);
    const QString folder = QDir::toNativeSeparators(pFolder);
    const auto failed = [parent, folder](const QString& pReason) {
        KR_MessageBox::func_Warning(parent, QStringLiteral("Open Folder"), couldNotOpen(folder, pReason));
    };
    if (pFolder.trimmed().isEmpty()) {
        KR_MessageBox::func_Warning(pParent, QStringLiteral("Open Folder"), QStringLiteral("No folder is set."));
        return;
    }
    if (!QFileInfo::exists(pFolder)) {
        failed(QStringLiteral("The folder does not exist."));
        return;
    }
    KR_Platform::func_OpenWith(KR_Platform::func_OpenerProgram(setting), pFolder, failed);
}

bool func_StartViewer(QWidget* pParent, QProcess* pViewer, const QString& pFile, const QString& pTitle)
{
    pViewer->setArguments({pFile});
    pViewer->start(QIODevice::ReadWrite);
    if (!pViewer->waitForStarted()) {
        KR_MessageBox::func_Warning(pParent, pTitle, pViewer->errorString());
        return false;
    }
    const QPointer<QWidget> parent(pParent);
    const QString file = QDir::toNativeSeparators(pFile);
    KR_Platform::func_WhenExitFails(pViewer, [parent, file, pTitle](const QString& pReason) {
        KR_MessageBox::func_Warning(parent, pTitle, couldNotOpen(file, pReason));
    });
    return true;
}

void func_FlowPageColumns(QScrollArea* pArea, QBoxLayout* pColumns, const std::function<void(bool)>& pStacked)
{
    if (pArea && pColumns && pArea->widget())
        new PageColumns(pArea, pColumns, pStacked);
}
} // namespace TQuenlow_NS

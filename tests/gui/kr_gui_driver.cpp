// The office client's start-up and run (the same code as KR_Client's main),
// driven by a test: it prints the window's state on standard output when it
// changes ("STATE enabled=<0|1> dialog=<0|1> title=<title>"), the connection
// status's text when it changes ("STATUS <text>"), the lost-connection
// dialog's text when it or the dialog changes ("DIALOG <number> <text>", a new
// number for each new dialog) and every message box ("BOX|<kind>|<title>|<text>"),
// and takes commands on standard input: "answer yes", "answer no", "exit"
// (Program > Exit), "close-program" (the lost-connection dialog's button),
// "key <return|enter|space>" (that key typed on the lost-connection dialog,
// which has the keyboard), "watch <action>" (print
// "ACTION <name> enabled=<0|1> text=<icon text>" whenever that action of the
// window changes), "trigger <action>" (trigger the action of that object
// name), "invoke <object> <method> [<argument> ...]" (call a slot of the
// object of that name; a QStringList argument is split at ","), "resize
// <width> <height>" (the window's size), "property <object> <name>" (print
// "PROPERTY <object> <name>=<value>"), "geometry <object>" (print "GEOMETRY
// <object> <x> <y> <width> <height>" in the window's coordinates), "reach"
// (print "REACH ok" when every visible control of the page shown can be
// brought into view, by the layout or by a shown scroll bar, else "REACH "
// and the first controls that cannot), "drag <dock> <dx>" (the mouse presses
// the window's separator beside the docked dock, moves dx sideways and lets
// go; print "DRAGGED <dock> <width>"), "click <view> <row>" (the mouse
// clicks the row of the item view; print "CLICKED <view> <current row>"),
// "boxes shown" (from then on the message boxes show on the screen; each is
// printed as "SHOWN|<title>|<text>|<parent's class, or none>|enabled=<0|1>"
// and closed) and "idle" (print "IDLE" once the program is back in its own
// event loop, no box or dialog running one).

#include "KR_GuiMain.h"
#include "KR_MessageBox.h"
#include "KR_TcpSocketStatus.h"
#include "MainWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSocketNotifier>
#include <QStackedWidget>
#include <QStyle>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace
{
// Why the widget cannot be brought into the window's view, or nothing: each
// scroll area on its way reaches it with the scroll bars it shows, and every
// other parent holds it whole.
QString unreachable(const QWidget* pWidget, const QWidget* pWindow)
{
    QRect rect(QPoint(), pWidget->size());
    const QWidget* child = pWidget;
    for (const QWidget* parent = pWidget->parentWidget(); parent && child != pWindow;
         child = parent, parent = parent->parentWidget()) {
        rect.translate(child->pos());
        const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        if (area && area->viewport() == parent) {
            const QScrollBar* across = area->horizontalScrollBar();
            const QScrollBar* down = area->verticalScrollBar();
            // In the coordinates of the area's whole contents.
            const QRect inContents = rect.translated(across->value(), down->value());
            const int width = parent->width() + (across->isVisibleTo(pWindow) ? across->maximum() : 0);
            const int height = parent->height() + (down->isVisibleTo(pWindow) ? down->maximum() : 0);
            if (inContents.left() < 0 || inContents.right() >= width || inContents.top() < 0 || inContents.bottom() >= height)
                return QStringLiteral("%1 %2..%3 x %4..%5 beyond %6 x %7 of %8")
                    .arg(pWidget->objectName().isEmpty() ? QString::fromLatin1(pWidget->metaObject()->className())
                                                         : pWidget->objectName())
                    .arg(inContents.left())
                    .arg(inContents.right())
                    .arg(inContents.top())
                    .arg(inContents.bottom())
                    .arg(width)
                    .arg(height)
                    .arg(area->objectName().isEmpty() ? QString::fromLatin1(area->metaObject()->className())
                                                      : area->objectName());
            // Scrolled into view, it stands in the viewport.
            rect = rect.intersected(parent->rect());
            if (rect.isEmpty())
                rect = QRect(QPoint(), QSize(1, 1));
        } else if (!parent->rect().contains(rect)) {
            return QStringLiteral("%1 %2..%3 x %4..%5 outside %6 (%7 x %8)")
                .arg(pWidget->objectName().isEmpty() ? QString::fromLatin1(pWidget->metaObject()->className())
                                                     : pWidget->objectName())
                .arg(rect.left())
                .arg(rect.right())
                .arg(rect.top())
                .arg(rect.bottom())
                .arg(parent->objectName().isEmpty() ? QString::fromLatin1(parent->metaObject()->className())
                                                    : parent->objectName())
                .arg(parent->width())
                .arg(parent->height());
        }
    }
    return QString();
}

class Driver : public QObject
{
public:
    explicit Driver(MainWindow& pWindow) : QObject(&pWindow), var_Window(pWindow)
    {
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind pKind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            static const char* const kinds[] = {"information", "warning", "critical", "question"};
            print(QStringLiteral("BOX|%1|%2|%3").arg(QLatin1String(kinds[pKind]), pTitle, pText));
            if (pKind == KR_MessageBox::QUESTION)
                return var_AnswerYes ? QMessageBox::Yes : QMessageBox::No;
            return QMessageBox::Ok;
        });
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(input, &QSocketNotifier::activated, this, [this]() { readCommands(); });
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this]() { reportState(); });
        timer->start(20);
        reportState();
    }

private:
    static void print(const QString& pLine)
    {
        std::fprintf(stdout, "%s\n", pLine.toUtf8().constData());
        std::fflush(stdout);
    }

    QWidget* lostConnectionDialog() const
    {
        return var_Window.findChild<QWidget*>(QStringLiteral("MsgLostConnection"), Qt::FindDirectChildrenOnly);
    }

    void reportState()
    {
        if (var_BoxesShown) {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
                const QWidget* parent = box->parentWidget();
                print(QStringLiteral("SHOWN|%1|%2|%3|enabled=%4")
                          .arg(box->windowTitle(), box->text(),
                               parent ? QString::fromLatin1(parent->metaObject()->className()) : QStringLiteral("none"))
                          .arg(box->isEnabled() ? 1 : 0));
                box->reject();
            }
        }
        QWidget* dialog = lostConnectionDialog();
        const QString state = QStringLiteral("STATE enabled=%1 dialog=%2 title=%3")
                                  .arg(var_Window.isEnabled() ? 1 : 0)
                                  .arg(dialog && dialog->isVisible() ? 1 : 0)
                                  .arg(var_Window.windowTitle());
        if (state != var_LastState) {
            var_LastState = state;
            print(state);
        }
        if (dialog) {
            if (dialog != var_LastDialog) {
                var_LastDialog = dialog;
                ++var_DialogNumber;
            }
            const QLabel* label = dialog->findChild<QLabel*>(QStringLiteral("label"));
            const QString text = QStringLiteral("DIALOG %1 %2").arg(var_DialogNumber).arg(label ? label->text() : QString());
            if (text != var_LastDialogText) {
                var_LastDialogText = text;
                print(text);
            }
        }
        const auto* connection = var_Window.findChild<KR_TcpSocketStatus*>();
        const QLabel* message = connection ? connection->findChild<QLabel*>(QStringLiteral("var_Message")) : nullptr;
        const QString status = QStringLiteral("STATUS %1").arg(message ? message->text() : QString());
        if (status != var_LastStatus) {
            var_LastStatus = status;
            print(status);
        }
        for (auto it = var_Watched.begin(); it != var_Watched.end(); ++it) {
            const QAction* action = var_Window.findChild<QAction*>(it.key());
            const QString text = action ? QStringLiteral("ACTION %1 enabled=%2 text=%3")
                                              .arg(it.key())
                                              .arg(action->isEnabled() ? 1 : 0)
                                              .arg(action->iconText())
                                        : QStringLiteral("ACTION %1 missing").arg(it.key());
            if (text != it.value()) {
                it.value() = text;
                print(text);
            }
        }
    }

    // Calls the named slot with the arguments converted to its parameter types.
    bool invoke(const QStringList& pWords)
    {
        QObject* object = var_Window.findChild<QObject*>(pWords.value(1));
        if (!object || pWords.size() > 5)
            return false;
        const QStringList texts = pWords.mid(3);
        const QMetaObject* meta = object->metaObject();
        for (int index = 0; index < meta->methodCount(); ++index) {
            const QMetaMethod method = meta->method(index);
            if (method.name() != pWords.value(2).toUtf8() || method.parameterCount() != texts.size())
                continue;
            QVariantList values;
            for (int i = 0; i < texts.size(); ++i) {
                QVariant value(texts.at(i));
                if (method.parameterType(i) == QMetaType::QStringList)
                    value = texts.at(i).split(QLatin1Char(','));
                if (!value.convert(QMetaType(method.parameterType(i))))
                    return false;
                values.append(value);
            }
            // The type names outlive the call: the arguments point into them.
            const QList<QByteArray> types = method.parameterTypes();
            QGenericArgument arguments[3];
            for (int i = 0; i < values.size(); ++i)
                arguments[i] = QGenericArgument(types.at(i).constData(), values.at(i).constData());
            return method.invoke(object, Qt::DirectConnection, arguments[0], arguments[1], arguments[2]);
        }
        return false;
    }

    // The page the window's central stack shows.
    QWidget* currentPage() const
    {
        const auto* area = qobject_cast<QScrollArea*>(var_Window.centralWidget());
        const QWidget* central = area ? area->widget() : var_Window.centralWidget();
        const auto* stack = central ? central->findChild<QStackedWidget*>() : nullptr;
        return stack ? stack->currentWidget() : nullptr;
    }

    // Every visible control of the page (an item view counts as one).
    QString reach() const
    {
        QWidget* page = currentPage();
        if (!page)
            return QStringLiteral("no page");
        QStringList problems;
        QList<QWidget*> widgets{page};
        widgets += page->findChildren<QWidget*>();
        for (const QWidget* widget : std::as_const(widgets)) {
            if (!widget->isVisibleTo(&var_Window))
                continue;
            bool inView = false;
            for (const QWidget* parent = widget->parentWidget(); parent && !inView; parent = parent->parentWidget())
                inView = qobject_cast<const QAbstractItemView*>(parent);
            if (inView)
                continue;
            const QString problem = unreachable(widget, &var_Window);
            if (!problem.isEmpty())
                problems << problem;
        }
        if (problems.isEmpty())
            return QStringLiteral("ok");
        return QStringLiteral("%1 controls: %2").arg(problems.size()).arg(problems.mid(0, 6).join(QStringLiteral("; ")));
    }

    // The separator between the docked dock and the page, dragged pDx
    // sideways with the mouse; the dock's width afterwards, -1 when it is not
    // docked beside the page.
    int drag(const QString& pDock, int pDx)
    {
        auto* dock = var_Window.findChild<QDockWidget*>(pDock);
        if (!dock || !dock->isVisible() || dock->isFloating())
            return -1;
        const Qt::DockWidgetArea area = var_Window.dockWidgetArea(dock);
        if (area != Qt::LeftDockWidgetArea && area != Qt::RightDockWidgetArea)
            return -1;
        const int extent = var_Window.style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, &var_Window);
        const QRect at = dock->geometry();
        const int x = area == Qt::LeftDockWidgetArea ? at.right() + 1 + extent / 2 : at.left() - extent + extent / 2;
        const QPoint from(x, at.center().y());
        const QPoint to = from + QPoint(pDx, 0);
        const int before = dock->width();
        QTest::mousePress(&var_Window, Qt::LeftButton, {}, from);
        QTest::mouseMove(&var_Window, to);
        // The window moves its separator on its next turn of the event loop;
        // a dock at its own maximum does not move, and the width tells.
        if (!QTest::qWaitFor([dock, before]() { return dock->width() != before; }, 5000))
            qInfo("the separator of %s did not move", qPrintable(pDock));
        QTest::mouseRelease(&var_Window, Qt::LeftButton, {}, to);
        return dock->width();
    }

    // The row of the view clicked with the mouse; its current row afterwards.
    int click(const QString& pView, int pRow)
    {
        auto* view = var_Window.findChild<QAbstractItemView*>(pView);
        if (!view || !view->model())
            return -1;
        for (int column = 0; column < view->model()->columnCount(); ++column) {
            const QModelIndex index = view->model()->index(pRow, column);
            view->scrollTo(index);
            const QRect rect = view->visualRect(index);
            if (rect.isEmpty())
                continue;
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
            break;
        }
        return view->currentIndex().row();
    }

    void readCommands()
    {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof(buffer));
        if (count <= 0)
            return;
        var_Input.append(buffer, int(count));
        int end;
        while ((end = var_Input.indexOf('\n')) >= 0) {
            const QByteArray command = var_Input.left(end).trimmed();
            var_Input.remove(0, end + 1);
            // Queued, so that a box or the shutdown does not run inside the notifier.
            QTimer::singleShot(0, this, [this, command]() { execute(command); });
        }
    }

    void execute(const QByteArray& pCommand)
    {
        if (pCommand == "answer yes") {
            var_AnswerYes = true;
        } else if (pCommand == "answer no") {
            var_AnswerYes = false;
        } else if (pCommand == "exit") {
            var_Window.var_Action_Exit->trigger();
        } else if (pCommand.startsWith("watch ")) {
            var_Watched.insert(QString::fromUtf8(pCommand.mid(6)), QString());
        } else if (pCommand.startsWith("trigger ")) {
            if (QAction* action = var_Window.findChild<QAction*>(QString::fromUtf8(pCommand.mid(8))))
                action->trigger();
        } else if (pCommand.startsWith("invoke ")) {
            if (!invoke(QString::fromUtf8(pCommand).split(QLatin1Char(' '), Qt::SkipEmptyParts)))
                print(QStringLiteral("FAILED %1").arg(QString::fromUtf8(pCommand)));
        } else if (pCommand.startsWith("resize ")) {
            const QList<QByteArray> words = pCommand.split(' ');
            var_Window.showNormal();
            var_Window.setGeometry(0, 0, words.value(1).toInt(), words.value(2).toInt());
        } else if (pCommand.startsWith("property ")) {
            const QList<QByteArray> words = pCommand.split(' ');
            const QObject* object = var_Window.findChild<QObject*>(QString::fromUtf8(words.value(1)));
            print(QStringLiteral("PROPERTY %1 %2=%3")
                      .arg(QString::fromUtf8(words.value(1)), QString::fromUtf8(words.value(2)),
                           object ? object->property(words.value(2).constData()).toString() : QStringLiteral("(missing)")));
        } else if (pCommand.startsWith("geometry ")) {
            const QString name = QString::fromUtf8(pCommand.mid(9));
            const QWidget* widget = var_Window.findChild<QWidget*>(name);
            const QRect rect = widget ? QRect(widget->mapTo(&var_Window, QPoint()), widget->size()) : QRect();
            print(QStringLiteral("GEOMETRY %1 %2 %3 %4 %5").arg(name).arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()));
        } else if (pCommand == "reach") {
            print(QStringLiteral("REACH %1").arg(reach()));
        } else if (pCommand.startsWith("drag ")) {
            const QList<QByteArray> words = pCommand.split(' ');
            const QString name = QString::fromUtf8(words.value(1));
            print(QStringLiteral("DRAGGED %1 %2").arg(name).arg(drag(name, words.value(2).toInt())));
        } else if (pCommand.startsWith("click ")) {
            const QList<QByteArray> words = pCommand.split(' ');
            const QString name = QString::fromUtf8(words.value(1));
            print(QStringLiteral("CLICKED %1 %2").arg(name).arg(click(name, words.value(2).toInt())));
        } else if (pCommand.startsWith("key ")) {
            static const QMap<QByteArray, Qt::Key> keys{
                {"return", Qt::Key_Return}, {"enter", Qt::Key_Enter}, {"space", Qt::Key_Space}};
            QWidget* dialog = lostConnectionDialog();
            if (dialog)
                dialog->activateWindow();
            if (dialog && keys.contains(pCommand.mid(4)) && QTest::qWaitForWindowActive(dialog)) {
                // As the keyboard types it: to the dialog's window, which
                // hands it to its focused widget.
                QTest::keyClick(dialog->windowHandle(), keys.value(pCommand.mid(4)));
            } else {
                print(QStringLiteral("FAILED %1").arg(QString::fromUtf8(pCommand)));
            }
        } else if (pCommand == "boxes shown") {
            var_BoxesShown = true;
            KR_MessageBox::func_SetHandler({});
        } else if (pCommand == "idle") {
            if (QThread::currentThread()->loopLevel() > 1) {
                QTimer::singleShot(10, this, [this, pCommand]() { execute(pCommand); });
                return;
            }
            print(QStringLiteral("IDLE"));
        } else if (pCommand == "close-program") {
            if (QWidget* dialog = lostConnectionDialog()) {
                if (auto* button = dialog->findChild<QPushButton*>(QStringLiteral("var_Button")))
                    button->click();
            }
        }
        print(QStringLiteral("DONE %1").arg(QString::fromUtf8(pCommand)));
        reportState();
    }

    MainWindow& var_Window;
    bool var_AnswerYes = false;
    bool var_BoxesShown = false;
    QByteArray var_Input;
    QString var_LastState;
    QString var_LastStatus;
    QPointer<QWidget> var_LastDialog;
    int var_DialogNumber = 0;
    QString var_LastDialogText;
    QMap<QString, QString> var_Watched;
};
} // namespace

int main(int argc, char** argv)
{
    return func_GuiMain(argc, argv, [](MainWindow& pWindow) { new Driver(pWindow); });
}

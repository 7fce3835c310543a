// The office client's start-up and run (the same code as KR_Client's main),
// driven by a test: it prints the window's state on standard output when it
// changes ("STATE enabled=<0|1> dialog=<0|1> title=<title>"), the connection
// status's text when it changes ("STATUS <text>") and every
// message box ("BOX|<kind>|<title>|<text>"), and takes commands on standard
// input: "answer yes", "answer no", "exit" (Program > Exit), "close-program"
// (the lost-connection dialog's button), "watch <action>" (print
// "ACTION <name> enabled=<0|1> text=<icon text>" whenever that action of the
// window changes), "trigger <action>" (trigger the action of that object
// name) and "invoke <object> <method> [<argument> ...]" (call a slot of the
// object of that name; a QStringList argument is split at ",").

#include "KR_GuiMain.h"
#include "KR_MessageBox.h"
#include "KR_TcpSocketStatus.h"
#include "MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace
{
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
        const QWidget* dialog = lostConnectionDialog();
        const QString state = QStringLiteral("STATE enabled=%1 dialog=%2 title=%3")
                                  .arg(var_Window.isEnabled() ? 1 : 0)
                                  .arg(dialog && dialog->isVisible() ? 1 : 0)
                                  .arg(var_Window.windowTitle());
        if (state != var_LastState) {
            var_LastState = state;
            print(state);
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
    QByteArray var_Input;
    QString var_LastState;
    QString var_LastStatus;
    QMap<QString, QString> var_Watched;
};
} // namespace

int main(int argc, char** argv)
{
    return func_GuiMain(argc, argv, [](MainWindow& pWindow) { new Driver(pWindow); });
}

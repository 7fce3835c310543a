// The office client's start-up and run (the same code as KR_Client's main),
// driven by a test: it prints the window's state on standard output when it
// changes ("STATE enabled=<0|1> dialog=<0|1> title=<title>") and every
// message box ("BOX|<kind>|<title>|<text>"), and takes commands on standard
// input: "answer yes", "answer no", "exit" (Program > Exit), "close-program"
// (the lost-connection dialog's button).

#include "KR_GuiMain.h"
#include "KR_MessageBox.h"
#include "MainWindow.h"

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
};
} // namespace

int main(int argc, char** argv)
{
    return func_GuiMain(argc, argv, [](MainWindow& pWindow) { new Driver(pWindow); });
}

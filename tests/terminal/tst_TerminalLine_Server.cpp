// The terminal modules on the server program and the demo plant: the module
// object and its screen in this process, joined to the server by the client
// socket as the terminal program joins them. Line terminal: "To PLC" stores
// the saw program in the machine's folder and the server moves the program
// folder into the line's backup; "Layout" stores the cutting layout for the
// viewer; a late layout is not taken for the program asked for after it; a
// layout over a slow link is waited for while it arrives; a move to backup
// given up on a silent link is said to be unconfirmed, and the list shows
// where the program is once the terminal is accepted again. CNC terminal: a
// scan while the server is stopped ends after its time-out and the status
// shows the server is not answering; a late answer to an earlier scan is not
// taken by the next one; a program over a slow link is waited for while it
// arrives.

#include "KR_AnswerWait.h"
#include "KR_ClientTcpSocket.h"
#include "KR_LinkProxy.h"
#include "KR_MessageBox.h"
#include "KR_Static.h"
#include "KR_TcpSocketStatus.h"
#include "KR_TerminalPlant.h"
#include "KR_TimerBound.h"
#include "Mode_Terminal_CNC.h"
#include "Mode_Terminal_Line.h"
#include "TQuenlow_NS.h"
#include "TovikQuenlow_GUI_CNC.h"
#include "TovikQuenlow_GUI_Line.h"

#include <csignal>

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolBar>

#include <memory>

using namespace KR_TerminalPlant;

class tst_TerminalLine_Server : public QObject
{
    Q_OBJECT

    Plant var_Plant;
    std::unique_ptr<QSettings> var_Ini;
    QStringList var_Boxes;
    QString var_Viewer;

    static QByteArray read(const QString& pPath)
    {
        QFile file(pPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A program folder in the line's folder, holding the saw program.
    static bool placeProgram(const QString& pLine, const QString& pName, const QByteArray& pProgram)
    {
        if (!QDir().mkpath(pLine + QLatin1Char('/') + pName))
            return false;
        QFile file(QStringLiteral("%1/%2/%2.Pgm").arg(pLine, pName));
        return file.open(QIODevice::WriteOnly) && file.write(pProgram) == pProgram.size();
    }

    // Makes the program the job list's current row. The folder's model fills
    // and sorts itself in its own time, so the row is chosen again until it
    // has stayed current over a turn of the event loop.
    static bool select(Mode_Terminal_Line& pPage, const QString& pName)
    {
        return QTest::qWaitFor(
            [&pPage, &pName]() {
                if (pPage.var_ListView_JobList->currentIndex().data().toString() == pName)
                    return true;
                const QAbstractItemModel* model = pPage.var_ListView_JobList->model();
                const QModelIndex root = pPage.var_ListView_JobList->rootIndex();
                for (int row = 0; model && row < model->rowCount(root); ++row) {
                    if (model->index(row, 0, root).data().toString() == pName)
                        pPage.var_ListView_JobList->setCurrentIndex(model->index(row, 0, root));
                }
                return false;
            },
            30000);
    }

    static QStringList listed(const Mode_Terminal_Line& pPage)
    {
        QStringList names;
        const QAbstractItemModel* model = pPage.var_ListView_JobList->model();
        const QModelIndex root = pPage.var_ListView_JobList->rootIndex();
        for (int row = 0; model && row < model->rowCount(root); ++row)
            names << model->index(row, 0, root).data().toString();
        names.sort();
        return names;
    }

    static QAction* action(const Mode_Terminal_Line& pPage, const QString& pText)
    {
        for (QAction* action : pPage.func_GetToolBar()->actions()) {
            if (action->text() == pText)
                return action;
        }
        return nullptr;
    }

    // Received files kept back from the module while var_On, as a slow
    // server's answers would come later.
    struct HeldFiles
    {
        bool var_On = false;
        QList<QPair<QString, QByteArray>> var_Files;
    };

    // The program's relays: requests out, files, file errors and module commands in.
    static void relay(KR_ClientTcpSocket& pSocket, KR_ClientModuleBase& pModule, HeldFiles* pHeld = nullptr)
    {
        connect(&pModule, &KR_ModuleBase::signal_SendSocketData, &pSocket,
                [&pSocket](int pCommand, QByteArray pData) { pSocket.slot_SendSocketData(pCommand, pData); });
        connect(&pSocket, &KR_ClientTcpSocket::signal_FTP_ReceivedFile, &pModule,
                [&pModule, pHeld](QString pName, QByteArray pData) {
                    if (pHeld && pHeld->var_On)
                        pHeld->var_Files.append({pName, pData});
                    else
                        emit pModule.signal_FTP_ReceivedFile(pName, pData);
                });
        connect(&pSocket, &KR_ClientTcpSocket::signal_FTP_Progress, &pModule, &KR_ClientModuleBase::signal_FTP_Progress);
        connect(&pSocket, &KR_TcpSocket::signal_SocketData, &pModule, [&pModule](int pCommand, QByteArray pData, int) {
            if (pCommand == 8)
                emit pModule.signal_FTP_Error(pData);
            else if (pCommand >= 1000)
                pModule.func_ExecuteCommand(pCommand, pData, -1);
        });
    }

    // A new connection made while the server is stopped (SIGSTOP): it is
    // connected, and the server identifies it only once it goes on. The
    // module hears of the acceptance as the main window tells it. Empty when
    // connected, else what the socket met.
    QString connectHeld(KR_ClientTcpSocket& pSocket, KR_ClientModuleBase& pModule) const
    {
        connect(&pSocket, &KR_TcpSocket::signal_SocketData, &pModule, [&pModule](int pCommand, QByteArray, int) {
            if (pCommand == CMDs::APP_IDENTITY_ACCEPTED)
                pModule.func_ReconnectingServer(true);
        });
        pSocket.var_ServerAddress = QHostAddress::LocalHost;
        pSocket.var_ServerPort = var_Plant.var_Server->port;
        QSignalSpy states(&pSocket, &KR_TcpSocket::signal_SocketStateChanged);
        QSignalSpy unreachable(&pSocket, &KR_ClientTcpSocket::signal_ServerUnreachable);
        QSignalSpy errors(&pSocket, &KR_TcpSocket::signal_SocketError);
        pSocket.slot_Start();
        if (QTest::qWaitFor([&states]() { return !states.isEmpty(); }, 30000)
            && states.first().first().value<QAbstractSocket::SocketState>() == QAbstractSocket::ConnectedState)
            return QString();
        QStringList met;
        for (const QList<QVariant>& error : std::as_const(errors))
            met << QString::number(error.first().toInt());
        return QStringLiteral("port %1: %2 state changes (the first %3), %4 tries found no server, socket errors [%5]")
            .arg(pSocket.var_ServerPort)
            .arg(states.size())
            .arg(states.isEmpty() ? -1 : states.first().first().toInt())
            .arg(unreachable.size())
            .arg(met.join(QLatin1Char(',')));
    }

    // Logs the socket in to the plant's server (or through a link that
    // leads there, on pPort) once the test has wired it: the server's first
    // answer is the acceptance.
    bool logIn(KR_ClientTcpSocket& pSocket, quint16 pPort = 0) const
    {
        pSocket.var_ServerAddress = QHostAddress::LocalHost;
        pSocket.var_ServerPort = pPort ? pPort : var_Plant.var_Server->port;
        QSignalSpy frames(&pSocket, &KR_TcpSocket::signal_SocketData);
        pSocket.slot_Start();
        return QTest::qWaitFor([&frames]() { return !frames.isEmpty(); }, 30000) && frames.first().first().toInt() == 2;
    }

    // A terminal's window, module and socket, as the terminal program holds them.
    template <typename Module>
    struct Terminal
    {
        QMainWindow var_Window;
        Module var_Module{nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_TERMINAL, TQuenlow_NS::var_DatabaseName};
        KR_ClientTcpSocket var_Socket;
        Terminal(const QString& pInstance, const QString& pUser) : var_Socket(pInstance, pUser) {}
        ~Terminal()
        {
            var_Socket.slot_Stop();
            var_Module.func_UtilizeModule();
        }
    };

    // The terminal logged in over a link on pPort that leads to the plant's
    // server, its screen built and loaded; null when that fails.
    template <typename Module>
    std::unique_ptr<Terminal<Module>> joinOverLink(const QString& pUser, quint16 pPort) const
    {
        auto terminal = std::make_unique<Terminal<Module>>(var_Plant.var_Instance, pUser);
        relay(terminal->var_Socket, terminal->var_Module);
        if (!logIn(terminal->var_Socket, pPort) || !terminal->var_Module.func_InicializeModule(&terminal->var_Window)
            || !terminal->var_Module.func_InicializeData() || !terminal->var_Module.var_Mode_Terminal)
            return nullptr;
        return terminal;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QString error;
        QVERIFY2(var_Plant.setUp(&error), qPrintable(error));
        QVERIFY2(KR_TestDb::open(QStringLiteral("MySQL_Default"), var_Plant.var_Schema.name(), &error).isOpen(),
                 qPrintable(error));
        TQuenlow_NS::var_DatabaseName = var_Plant.var_Schema.name();
        var_Viewer = var_Plant.var_Dir.filePath(QStringLiteral("viewer.sh"));
        QFile viewer(var_Viewer);
        QVERIFY(viewer.open(QIODevice::WriteOnly));
        viewer.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\n");
        viewer.close();
        viewer.setPermissions(viewer.permissions() | QFileDevice::ExeOwner);
        var_Ini = std::make_unique<QSettings>(var_Plant.var_Dir.filePath(QStringLiteral("module.ini")), QSettings::IniFormat);
        var_Ini->setValue(QStringLiteral("APPLICATIONS/pdf"), var_Viewer);
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Ini.get());
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes << pTitle + QLatin1String(": ") + pText;
            return QMessageBox::Ok;
        });
        KR_Static::var_AppVersion = func_VersionFromString(QStringLiteral("3.0.9"));
    }

    void cleanupTestCase()
    {
        KR_MessageBox::func_SetHandler({});
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    }

    void toPlcAndLayout()
    {
        QMainWindow window;
        TovikQuenlow_GUI_Line module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_TERMINAL,
                                     TQuenlow_NS::var_DatabaseName);
        KR_ClientTcpSocket socket(var_Plant.var_Instance, QStringLiteral("tst_line"));
        relay(socket, module);
        QVERIFY(logIn(socket));

        QVERIFY(module.func_InicializeModule(&window));
        QVERIFY(module.func_InicializeData());
        Mode_Terminal_Line* page = module.var_Mode_Terminal;
        QVERIFY(page);
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page), QStringList{"QZWHT20_0001"}, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(page->var_Qty->text(), QStringLiteral("Qty: 1"), 30000);

        // Layout of the selected program, stored and shown.
        const QString line = var_Plant.network(QStringLiteral("lines/line_1"));
        QVERIFY(select(*page, QStringLiteral("QZWHT20_0001")));
        QCOMPARE(page->var_Current_ProgramName->text(), QStringLiteral("QZWHT20_0001"));
        QVERIFY(page->var_Model_PrgInfo->rowCount() > 0);
        QAction* pdf = action(*page, QStringLiteral("PDF"));
        QAction* plc = action(*page, QStringLiteral("PLC"));
        pdf->trigger();
        const QString layout = var_Plant.network(QStringLiteral("terminals/line_1/pdf/QZWHT20_0001.pdf"));
        QTRY_COMPARE_WITH_TIMEOUT(read(layout), read(var_Plant.network(QStringLiteral("layouts/QZWHT20_0001.pdf"))), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(read(var_Viewer + QStringLiteral(".args")), layout.toUtf8() + '\n', 20000);
        QTRY_VERIFY_WITH_TIMEOUT(pdf->isEnabled(), 20000);

        // To PLC: the program in the machine's folder, the folder in backup.
        const QByteArray program = read(line + QStringLiteral("/QZWHT20_0001/QZWHT20_0001.Pgm"));
        QVERIFY(!program.isEmpty());
        plc->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(plc->isEnabled(), 20000);
        QCOMPARE(read(var_Plant.network(QStringLiteral("terminals/line_1/prg/QZWHT20_0001.Pgm"))), program);
        QVERIFY2(QFile::exists(line + QStringLiteral("/backup/QZWHT20_0001/QZWHT20_0001.Pgm")),
                 qPrintable(var_Boxes.join('\n') + '\n' + QDir(line).entryList().join(',') + " backup: "
                            + QDir(line + QStringLiteral("/backup")).entryList().join(',') + '\n'
                            + var_Plant.var_Server->logText().right(2000)));
        QVERIFY(!QFile::exists(line + QStringLiteral("/QZWHT20_0001")));
        QCOMPARE(module.var_Label_LastProgram->text(), QStringLiteral("QZWHT20_0001"));
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page), QStringList(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(page->var_Qty->text(), QStringLiteral("Qty: 0"), 20000);
        page->var_CBox_DirFilter->setCurrentText(QStringLiteral("BACKUP FOLDER"));
        QTRY_COMPARE_WITH_TIMEOUT(listed(*page), QStringList{"QZWHT20_0001"}, 20000);
        QCOMPARE(var_Boxes, QStringList());

        socket.slot_Stop();
        QVERIFY(module.func_UtilizeModule());
    }

    // A slow server: Layout is asked for while the server is stopped
    // (SIGSTOP) and given up after its wait; To PLC is asked for the same
    // program, and the server goes on and answers both in order. The late
    // layout is dropped with a log line; the saw's folder gets only the
    // program's "<program>.Pgm", the move to backup is asked for once it is
    // stored, and nothing else changes.
    void lineLateLayoutBeforeToPlc()
    {
        const QString line = var_Plant.network(QStringLiteral("lines/line_1"));
        const QString prg = var_Plant.network(QStringLiteral("terminals/line_1/prg"));
        const QString pdf = var_Plant.network(QStringLiteral("terminals/line_1/pdf"));
        const QString name = QStringLiteral("QZWHT20_0002");
        const QByteArray program("N10 ; QZWHT20_0002 saw program\r\n");
        QVERIFY(placeProgram(line, name, program));
        QVERIFY(!read(var_Plant.network(QStringLiteral("layouts/%1.pdf").arg(name))).isEmpty());
        const auto files = [](const QString& pFolder) { return QDir(pFolder).entryList(QDir::Files, QDir::Name); };
        for (const QString& folder : {prg, pdf}) {
            for (const QString& file : files(folder))
                QVERIFY(QFile::remove(folder + QLatin1Char('/') + file));
        }
        var_Boxes.clear();

        QMainWindow window;
        TovikQuenlow_GUI_Line module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_TERMINAL,
                                     TQuenlow_NS::var_DatabaseName);
        KR_ClientTcpSocket socket(var_Plant.var_Instance, QStringLiteral("tst_line"));
        relay(socket, module);
        QVERIFY(logIn(socket));
        QVERIFY(module.func_InicializeModule(&window));
        QVERIFY(module.func_InicializeData());
        Mode_Terminal_Line* page = module.var_Mode_Terminal;
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(listed(*page).contains(name), 30000);
        QVERIFY(select(*page, name));
        QAction* pdfAction = action(*page, QStringLiteral("PDF"));
        QAction* plc = action(*page, QStringLiteral("PLC"));
        // Each request as it is sent; for the move, what the saw's folder
        // holds and whether the program is still in the line's folder.
        QStringList sent;
        connect(page, &KR_ModeBase::signal_SendSocketData, this, [&](int pCommand, const QByteArray& pData) {
            QString text = QStringLiteral("%1|%2").arg(pCommand).arg(QString::fromUtf8(pData));
            if (pCommand == TQuenlow_NS::DONATONI_MOVE_PROGRAM_TOBACKUP)
                text += QStringLiteral(" saw: %1 %2, line: %3")
                            .arg(files(prg).join(QLatin1Char(',')),
                                 read(QStringLiteral("%1/%2.Pgm").arg(prg, name)) == program ? QStringLiteral("whole")
                                                                                      : QStringLiteral("not whole"),
                                 QFileInfo::exists(QStringLiteral("%1/%2").arg(line, name)) ? QStringLiteral("there")
                                                                                            : QStringLiteral("gone"));
            sent << text;
        });

        const ServerRun::Thaw thaw{var_Plant.var_Server.get()};
        page->var_AnswerWait->var_TimeOut = 3000;
        var_Plant.var_Server->signal(SIGSTOP);
        QTRY_VERIFY_WITH_TIMEOUT(var_Plant.var_Server->stopped(), 30000);
        pdfAction->trigger();
        QVERIFY2(!pdfAction->isEnabled(), "the layout was not asked for");
        const auto state = [&]() {
            return QStringLiteral("boxes: %1; sent: %2; pdf: %3; prg: %4; waiting: %5; Layout enabled: %6")
                .arg(var_Boxes.join(QLatin1Char('/')), sent.join(QLatin1Char('/')), files(pdf).join(QLatin1Char(',')),
                     files(prg).join(QLatin1Char(',')))
                .arg(page->var_AnswerWait->func_IsWaiting())
                .arg(pdfAction->isEnabled());
        };
        QTRY_VERIFY2_WITH_TIMEOUT(var_Boxes == QStringList{"FTP Error: The server did not answer within 3 s"}, qPrintable(state()),
                                  30000);
        QVERIFY(plc->isEnabled() && pdfAction->isEnabled());
        page->var_AnswerWait->var_TimeOut = 20000;
        plc->trigger();
        QVERIFY(!plc->isEnabled());
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("the file QZWHT20_0002\\.pdf was not asked for.*dropped")));
        var_Plant.var_Server->signal(SIGCONT);

        QTRY_VERIFY2_WITH_TIMEOUT(plc->isEnabled(), qPrintable(sent.join('\n')), 30000);
        QCOMPARE(sent, (QStringList{QStringLiteral("1030|%1").arg(name), QStringLiteral("1031|SAW|1|%1").arg(name),
                                    QStringLiteral("1032|SAW|1|%1 saw: %1.Pgm whole, line: there").arg(name)}));
        QCOMPARE(files(prg), QStringList{name + QStringLiteral(".Pgm")});
        QCOMPARE(read(QStringLiteral("%1/%2.Pgm").arg(prg, name)), program);
        QCOMPARE(files(pdf), QStringList());
        QCOMPARE(read(QStringLiteral("%1/backup/%2/%2.Pgm").arg(line, name)), program);
        QVERIFY(!QFileInfo::exists(QStringLiteral("%1/%2").arg(line, name)));
        QCOMPARE(module.var_Label_LastProgram->text(), name);
        QCOMPARE(var_Boxes, QStringList{"FTP Error: The server did not answer within 3 s"});
        var_Boxes.clear();

        socket.slot_Stop();
        QVERIFY(module.func_UtilizeModule());
    }

    // A slow link: the layout takes five times the screen's wait to arrive,
    // its bytes flowing throughout. The screen waits while they flow: the
    // layout is stored and shown, and To PLC pressed after it stores the
    // program and moves it to backup. A link that goes silent in the middle
    // of the layout: the wait gives up a full wait after the last bytes; To
    // PLC is pressed and the link goes on, and To PLC, whose answer comes
    // behind the rest of the layout, is waited for from when that has
    // arrived, several waits later. The late layout is dropped with a log line.
    void lineLayoutOverSlowLink_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("silence");
        QTest::newRow("bytes flowing") << "QZWHT20_0004" << false;
        QTest::newRow("silent in the middle") << "QZWHT20_0005" << true;
    }
    void lineLayoutOverSlowLink()
    {
        QFETCH(QString, name);
        QFETCH(bool, silence);
        const int timeOut = 1000;
        const qint64 rate = 128 * 1024;
        const QString line = var_Plant.network(QStringLiteral("lines/line_1"));
        const QString prg = var_Plant.network(QStringLiteral("terminals/line_1/prg"));
        const QString pdf = var_Plant.network(QStringLiteral("terminals/line_1/pdf"));
        const QByteArray program = "N10 ; " + name.toLatin1() + " saw program\r\n";
        QVERIFY(placeProgram(line, name, program));
        // A layout the link carries in five waits.
        const QByteArray layout = "%PDF-1.4 " + QByteArray(int(rate * 5 * timeOut / 1000), 'L') + " %%EOF";
        {
            QFile file(var_Plant.network(QStringLiteral("layouts/%1.pdf").arg(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(layout), layout.size());
        }
        const auto files = [](const QString& pFolder) { return QDir(pFolder).entryList(QDir::Files, QDir::Name); };
        for (const QString& folder : {prg, pdf}) {
            for (const QString& file : files(folder))
                QVERIFY(QFile::remove(folder + QLatin1Char('/') + file));
        }
        QFile::remove(var_Viewer + QStringLiteral(".args"));
        var_Boxes.clear();

        KR_LinkProxy link;
        QVERIFY(link.listen(var_Plant.var_Server->port));
        const auto terminal = joinOverLink<TovikQuenlow_GUI_Line>(QStringLiteral("tst_line"), link.port());
        QVERIFY(terminal);
        Mode_Terminal_Line* page = terminal->var_Module.var_Mode_Terminal;
        QTRY_VERIFY_WITH_TIMEOUT(listed(*page).contains(name), 30000);
        QVERIFY(select(*page, name));
        page->var_AnswerWait->var_TimeOut = timeOut;
        QAction* pdfAction = action(*page, QStringLiteral("PDF"));
        QAction* plc = action(*page, QStringLiteral("PLC"));
        const auto state = [&]() {
            return QStringLiteral("boxes: %1; %2 of the layout's %3 bytes delivered; Layout enabled: %4; To PLC enabled: %5")
                .arg(var_Boxes.join(QLatin1Char('/')))
                .arg(link.delivered())
                .arg(layout.size())
                .arg(pdfAction->isEnabled())
                .arg(plc->isEnabled());
        };

        link.var_BytesPerSecond = rate;
        const qint64 before = link.delivered();
        QElapsedTimer asked;
        asked.start();
        pdfAction->trigger();
        QVERIFY(!pdfAction->isEnabled() && !plc->isEnabled());
        const QString stored = pdf + QLatin1Char('/') + name + QStringLiteral(".pdf");
        if (!silence) {
            QTRY_VERIFY2_WITH_TIMEOUT(pdfAction->isEnabled(), qPrintable(state()), 60000);
            QVERIFY2(var_Boxes.isEmpty(), qPrintable(state()));
            QVERIFY2(asked.elapsed() > 3 * timeOut,
                     qPrintable(QStringLiteral("the layout came in %1 ms: the link is not slow").arg(asked.elapsed())));
            QCOMPARE(read(stored), layout);
            QTRY_COMPARE_WITH_TIMEOUT(read(var_Viewer + QStringLiteral(".args")), stored.toUtf8() + '\n', 20000);
        } else {
            QTRY_VERIFY2_WITH_TIMEOUT(link.delivered() - before > layout.size() / 4, qPrintable(state()), 60000);
            link.setSilent(true);
            QTRY_VERIFY2_WITH_TIMEOUT(pdfAction->isEnabled(), qPrintable(state()), 60000);
            const qint64 gaveUpAfter = link.sinceDelivered();
            QCOMPARE(var_Boxes, QStringList{"FTP Error: The server did not answer within 1 s"});
            // Counted from the last bytes the link handed over. Told of the
            // bytes at most every 100 ms, the wait may have started again
            // that much before them, and its timer, a coarse one, may end up
            // to 5 % early.
            const qint64 least = KR_TimerBound::leastElapsed(timeOut, Qt::CoarseTimer) - 100;
            QVERIFY2(gaveUpAfter >= least,
                     qPrintable(QStringLiteral("gave up %1 ms after the last bytes (least %2)").arg(gaveUpAfter).arg(least)));
            var_Boxes.clear();
            QVERIFY(link.delivered() - before < layout.size() / 2);
        }
        plc->trigger();
        QVERIFY(!plc->isEnabled());
        if (silence) {
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(QStringLiteral("the file %1\\.pdf was not asked for.*dropped").arg(name)));
            link.setSilent(false);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(plc->isEnabled(), qPrintable(state()), 60000);
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(state()));
        QCOMPARE(read(QStringLiteral("%1/%2.Pgm").arg(prg, name)), program);
        QCOMPARE(read(QStringLiteral("%1/backup/%2/%2.Pgm").arg(line, name)), program);
        QVERIFY(!QFileInfo::exists(QStringLiteral("%1/%2").arg(line, name)));
        QCOMPARE(files(pdf), silence ? QStringList() : QStringList{name + QStringLiteral(".pdf")});
        QCOMPARE(terminal->var_Module.var_Label_LastProgram->text(), name);
    }

    // A link that goes silent once To PLC has stored the program, as when a
    // cable is pulled: the move's request is lost on the way, or the server
    // moves the program and its answer is lost. The screen's wait gives up
    // before the link is found dead and says that the move was not
    // confirmed; the loss and the acceptance over a new connection say
    // nothing more. The line's folders are shares whose change notices do
    // not come while the link is down (here the lists watch nothing at all):
    // once the terminal is accepted again, the list shows where the program is.
    void lineMoveGivenUpOnSilentLink_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("requestPasses"); // the server gets the move, only its answer is lost
        QTest::newRow("move lost") << "QZWHT20_0006" << false;
        QTest::newRow("answer lost") << "QZWHT20_0007" << true;
    }
    void lineMoveGivenUpOnSilentLink()
    {
        QFETCH(QString, name);
        QFETCH(bool, requestPasses);
        const QString line = var_Plant.network(QStringLiteral("lines/line_1"));
        const QString prg = var_Plant.network(QStringLiteral("terminals/line_1/prg"));
        const QByteArray program = "N10 ; " + name.toLatin1() + " saw program\r\n";
        QVERIFY(placeProgram(line, name, program));
        for (const QString& file : QDir(prg).entryList(QDir::Files))
            QVERIFY(QFile::remove(prg + QLatin1Char('/') + file));
        var_Boxes.clear();

        KR_LinkProxy link;
        QVERIFY(link.listen(var_Plant.var_Server->port));
        const auto terminal = joinOverLink<TovikQuenlow_GUI_Line>(QStringLiteral("tst_line"), link.port());
        QVERIFY(terminal);
        TovikQuenlow_GUI_Line& module = terminal->var_Module;
        Mode_Terminal_Line* page = module.var_Mode_Terminal;
        // The loss and the acceptance, told to the module as the window tells them.
        int accepted = 0;
        connect(&terminal->var_Socket, &KR_TcpSocket::signal_SocketStateChanged, &module,
                [&module](QAbstractSocket::SocketState pState, int) {
                    if (pState == QAbstractSocket::UnconnectedState)
                        module.func_ReconnectingServer(false);
                });
        connect(&terminal->var_Socket, &KR_TcpSocket::signal_SocketData, &module,
                [&module, &accepted](int pCommand, QByteArray, int) {
                    if (pCommand == CMDs::APP_IDENTITY_ACCEPTED) {
                        ++accepted;
                        module.func_ReconnectingServer(true);
                    }
                });
        QTRY_VERIFY_WITH_TIMEOUT(listed(*page).contains(name), 30000);
        QVERIFY(select(*page, name));
        for (const Mode_Terminal_Line::TerminalFolder& folder : std::as_const(page->var_Folders))
            folder.var_FsModel->setOption(QFileSystemModel::DontWatchForChanges);
        QAction* plc = action(*page, QStringLiteral("PLC"));
        // The program comes with the full wait; the move, over the silent
        // link, is given up after a short one. The link goes silent as the
        // move is asked for, before its request has left the terminal.
        connect(page, &Mode_Terminal_Line::signal_LastProgramToPLC, this,
                [page](QString&) { page->var_AnswerWait->var_TimeOut = 1000; });
        const KR_LinkProxy::Way silent = requestPasses ? KR_LinkProxy::FROM_SERVER : KR_LinkProxy::BOTH_WAYS;
        connect(page, &KR_ModeBase::signal_SendSocketData, this, [&link, silent](int pCommand, const QByteArray&) {
            if (pCommand == TQuenlow_NS::DONATONI_MOVE_PROGRAM_TOBACKUP)
                link.setSilent(true, silent);
        });
        const auto folders = [](const QString& pFolder) {
            return QDir(pFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name).join(QLatin1Char(','));
        };
        const auto state = [&]() {
            return QStringLiteral("boxes: %1; accepted: %2; listed: %3; line: %4; backup: %5")
                .arg(var_Boxes.join(QLatin1Char('/')))
                .arg(accepted)
                .arg(listed(*page).join(QLatin1Char(',')), folders(line), folders(line + QStringLiteral("/backup")));
        };

        plc->trigger();
        QVERIFY(!plc->isEnabled());
        QTRY_VERIFY2_WITH_TIMEOUT(plc->isEnabled(), qPrintable(state()), 60000);
        const QStringList unconfirmed{
            QStringLiteral("Move Program To Backup: The server did not answer within 1 s: "
                           "the move of %1 to backup was not confirmed")
                .arg(name)};
        QCOMPARE(var_Boxes, unconfirmed);
        QCOMPARE(read(QStringLiteral("%1/%2.Pgm").arg(prg, name)), program);
        if (requestPasses) {
            QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(QStringLiteral("%1/backup/%2/%2.Pgm").arg(line, name)),
                                      qPrintable(state()), 30000);
        }

        // Found dead: the terminal connects again and is accepted.
        link.cut();
        QTRY_VERIFY2_WITH_TIMEOUT(accepted == 1, qPrintable(state()), 30000);
        if (requestPasses) {
            QTRY_VERIFY2_WITH_TIMEOUT(!listed(*page).contains(name), qPrintable(state()), 20000);
            page->var_CBox_DirFilter->setCurrentText(QStringLiteral("BACKUP FOLDER"));
        } else {
            QVERIFY(QFileInfo::exists(QStringLiteral("%1/%2/%2.Pgm").arg(line, name)));
        }
        QTRY_VERIFY2_WITH_TIMEOUT(listed(*page).contains(name), qPrintable(state()), 20000);
        QCOMPARE(var_Boxes, unconfirmed);
        QCOMPARE(read(QStringLiteral("%1/%2.Pgm").arg(prg, name)), program);
        var_Boxes.clear();
        // The line's folder as the other cases expect it.
        if (!requestPasses)
            QVERIFY(QDir(QStringLiteral("%1/%2").arg(line, name)).removeRecursively());
    }

    // The CNC terminal on a slow link: the part's program takes five times
    // the transfer's wait to arrive, its bytes flowing throughout. The
    // transfer waits for it: the program is stored and the job list names it.
    void cncProgramOverSlowLink()
    {
        const int timeOut = 1000;
        const qint64 rate = 128 * 1024;
        const QString source = var_Plant.network(QStringLiteral("cnc/100241_A.nc"));
        const QByteArray original = read(source);
        QVERIFY(!original.isEmpty());
        struct Restore
        {
            QString var_Path;
            QByteArray var_Data;
            ~Restore()
            {
                QFile file(var_Path);
                if (file.open(QIODevice::WriteOnly))
                    file.write(var_Data);
            }
        } restore{source, original};
        QByteArray program = original;
        while (program.size() < rate * 5 * timeOut / 1000)
            program += "N9999 ; slow link\r\n";
        {
            QFile file(source);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(program), program.size());
        }
        const auto local = [this](const QString& pRelative) {
            return var_Plant.network(QStringLiteral("terminals/cnc_1/") + pRelative);
        };
        for (const QString& folder : {QStringLiteral("prg"), QStringLiteral("dxf"), QStringLiteral("joblist")}) {
            const QDir dir(local(folder));
            for (const QString& file : dir.entryList(QDir::Files))
                QVERIFY(QFile::remove(dir.filePath(file)));
        }
        var_Boxes.clear();

        KR_LinkProxy link;
        QVERIFY(link.listen(var_Plant.var_Server->port));
        const auto terminal = joinOverLink<TovikQuenlow_GUI_CNC>(QStringLiteral("tst_cnc"), link.port());
        QVERIFY(terminal);
        Mode_Terminal_CNC* page = terminal->var_Module.var_Mode_Terminal;
        page->var_AnswerWait->var_TimeOut = timeOut;
        QSignalSpy stops(page, &KR_ModeBase::signal_ProgressBar_Stop);

        link.var_BytesPerSecond = rate;
        QElapsedTimer asked;
        asked.start();
        QByteArray code("100241_A");
        page->slot_BarCodeScannerData(code);
        QTRY_COMPARE_WITH_TIMEOUT(stops.count(), 1, 60000);
        QVERIFY2(!page->var_Error->text().contains(QStringLiteral("not transferred")), qPrintable(page->var_Error->text()));
        QVERIFY2(asked.elapsed() > 3 * timeOut,
                 qPrintable(QStringLiteral("the program came in %1 ms: the link is not slow").arg(asked.elapsed())));
        QCOMPARE(read(local(QStringLiteral("prg/100241_A.nc"))), program);
        QCOMPARE(read(local(QStringLiteral("dxf/100241.A.dxf"))),
                 read(var_Plant.network(QStringLiteral("orders/%1/100241/100241.A.dxf")
                                            .arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))))));
        QVERIFY(read(local(QStringLiteral("joblist/JobList.txt"))).startsWith("100241_A.nc,"));
        QCOMPARE(var_Boxes, QStringList());
    }

    // The server stops (SIGSTOP) while a CNC scan waits for its files: the
    // scan ends after its time-out with a message and every folder as it
    // was, and the status shows "Not answering" until the server answers
    // again; then a scan goes through.
    void cncScanWhileServerStopped()
    {
        QMainWindow window;
        TovikQuenlow_GUI_CNC module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_TERMINAL,
                                    TQuenlow_NS::var_DatabaseName);
        KR_ClientTcpSocket socket(var_Plant.var_Instance, QStringLiteral("tst_cnc"));
        // The status bar's connection widget wired as the main window wires it.
        KR_TcpSocketStatus status;
        connect(&socket, &KR_TcpSocket::signal_SocketStateChanged, &status, &KR_TcpSocketStatus::slot_SocketStateChanged);
        connect(&socket, &KR_TcpSocket::signal_SocketData, &status, &KR_TcpSocketStatus::slot_ServerAnswered);
        connect(&socket, &KR_ClientTcpSocket::signal_FTP_ReceivedFile, &status, &KR_TcpSocketStatus::slot_ServerAnswered);
        connect(&module, &KR_ClientModuleBase::signal_ServerNotAnswering, &status, &KR_TcpSocketStatus::slot_ServerNotAnswering);
        relay(socket, module);
        QVERIFY(logIn(socket));
        const auto* message = status.findChild<QLabel*>(QStringLiteral("var_Message"));
        QVERIFY(message);
        QCOMPARE(message->text(), QStringLiteral("Connected"));

        QVERIFY(module.func_InicializeModule(&window));
        QVERIFY(module.func_InicializeData());
        Mode_Terminal_CNC* page = module.var_Mode_Terminal;
        QVERIFY(page);
        page->var_AnswerWait->var_TimeOut = 3000;
        const QString jobList = var_Plant.network(QStringLiteral("terminals/cnc_1/joblist/JobList.txt"));
        {
            QFile earlier(jobList);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier.nc,1,20.0,1,0,1\r\n");
        }
        const QString drawing = var_Plant.network(QStringLiteral("terminals/cnc_1/dxf/100240.A.dxf"));
        QFile::remove(drawing);

        const ServerRun::Thaw thaw{var_Plant.var_Server.get()};
        var_Plant.var_Server->signal(SIGSTOP);
        QByteArray code("100240_A");
        page->slot_BarCodeScannerData(code);
        QTRY_COMPARE_WITH_TIMEOUT(page->var_Error->text(),
                                  QStringLiteral("The server did not answer within 3 s: the code 100240_A was not transferred"),
                                  30000);
        QVERIFY(page->var_Error->isVisibleTo(page));
        QCOMPARE(message->text(), QStringLiteral("Not answering"));
        // The part was found: the earlier job list went before the request,
        // so the machine cannot run the earlier program on this part.
        QVERIFY(!QFile::exists(jobList));

        // Thawed, the server answers the old request: the status is back and
        // a new scan goes through.
        var_Plant.var_Server->signal(SIGCONT);
        QTRY_COMPARE_WITH_TIMEOUT(message->text(), QStringLiteral("Connected"), 30000);
        page->slot_BarCodeScannerData(code);
        QTRY_COMPARE_WITH_TIMEOUT(read(jobList), QByteArray("100240_A.nc,1,20.0,1,0,1\r\n"), 30000);
        QVERIFY(QFile::exists(drawing));
        QVERIFY(!page->var_Error->isVisibleTo(page));
        QCOMPARE(var_Boxes, QStringList());

        socket.slot_Stop();
        QVERIFY(module.func_UtilizeModule());
    }

    // A slow answer: the first part's drawing is held back until the next
    // part has been scanned, then let go. It is dropped with a log line; the
    // second part's transfer takes only its own drawing and program from the
    // server, and the job list names its program.
    void cncLateAnswerOfAnEarlierScan_data()
    {
        QTest::addColumn<QString>("brand");
        QTest::newRow("intermac") << "INTERMAC";
        QTest::newRow("cms") << "CMS";
    }
    void cncLateAnswerOfAnEarlierScan()
    {
        QFETCH(QString, brand);
        const bool cms = brand == QLatin1String("CMS");
        struct Brand
        {
            QSettings* var_Ini;
            ~Brand() { var_Ini->setValue(QStringLiteral("CNC_1/Brand"), QStringLiteral("INTERMAC")); }
        } restore{var_Ini.get()};
        var_Ini->setValue(QStringLiteral("CNC_1/Brand"), brand);
        const auto local = [this](const QString& pRelative) {
            return var_Plant.network(QStringLiteral("terminals/cnc_1/") + pRelative);
        };
        const auto files = [&](const QString& pFolder) {
            return QDir(local(pFolder)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        };
        for (const QString& folder : {QStringLiteral("prg"), QStringLiteral("dxf"), QStringLiteral("joblist")}) {
            for (const QString& file : files(folder))
                QVERIFY(QFile::remove(local(folder + QLatin1Char('/') + file)));
        }

        QMainWindow window;
        TovikQuenlow_GUI_CNC module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_TERMINAL,
                                    TQuenlow_NS::var_DatabaseName);
        KR_ClientTcpSocket socket(var_Plant.var_Instance, QStringLiteral("tst_cnc"));
        socket.var_ServerAddress = QHostAddress::LocalHost;
        socket.var_ServerPort = var_Plant.var_Server->port;
        QSignalSpy frames(&socket, &KR_TcpSocket::signal_SocketData);
        HeldFiles held;
        relay(socket, module, &held);
        socket.slot_Start();
        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 30000);
        QVERIFY(module.func_InicializeModule(&window));
        QVERIFY(module.func_InicializeData());
        Mode_Terminal_CNC* page = module.var_Mode_Terminal;
        QVERIFY(page);
        QCOMPARE(page->var_Brand, cms ? Mode_Terminal_CNC::CMS : Mode_Terminal_CNC::INTERMAC);
        QSignalSpy stops(page, &KR_ModeBase::signal_ProgressBar_Stop);

        held.var_On = true;
        QByteArray first("100241_A");
        page->slot_BarCodeScannerData(first);
        QTRY_COMPARE_WITH_TIMEOUT(held.var_Files.size(), 1, 30000);
        QCOMPARE(held.var_Files.first().first, QStringLiteral("100241.A.dxf"));
        QByteArray second("100240_B");
        page->slot_BarCodeScannerData(second);
        held.var_On = false;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the file 100241\\.A\\.dxf was not asked for")));
        for (auto& file : held.var_Files)
            emit module.signal_FTP_ReceivedFile(file.first, file.second);

        // The first transfer stopped at the new scan, the second at its end.
        QTRY_COMPARE_WITH_TIMEOUT(stops.count(), 2, 30000);
        QCOMPARE(files(QStringLiteral("dxf")), QStringList{"100240.B.dxf"});
        QCOMPARE(read(local(QStringLiteral("dxf/100240.B.dxf"))),
                 read(var_Plant.network(QStringLiteral("orders/%1/100240/100240.B.dxf")
                                            .arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))))));
        QCOMPARE(files(QStringLiteral("prg")), QStringList{"100240_B.nc"});
        QCOMPARE(read(local(QStringLiteral("prg/100240_B.nc"))), read(var_Plant.network(QStringLiteral("cnc/100240_B.nc"))));
        QCOMPARE(files(QStringLiteral("joblist")), cms ? QStringList() : QStringList{"JobList.txt"});
        if (!cms)
            QCOMPARE(read(local(QStringLiteral("joblist/JobList.txt"))), QByteArray("100240_B.nc,1,20.0,1,0,1\r\n"));
        QCOMPARE(page->var_LEdit_Order->text(), QStringLiteral("100240"));
        QVERIFY2(!page->var_Error->isVisibleTo(page), qPrintable(page->var_Error->text()));
        QCOMPARE(var_Boxes, QStringList());

        socket.slot_Stop();
        QVERIFY(module.func_UtilizeModule());
    }
    // A reconnection while the server holds the identification (stopped):
    // the Layout asked for before is forgotten with the lost connection and
    // its wait ends at once; To PLC before the acceptance sends nothing; To
    // PLC after it stores "<program>.Pgm" and moves the program to backup once.
    void lineRequestDuringReconnection()
    {
        const QString line = var_Plant.network(QStringLiteral("lines/line_1"));
        const QString prg = var_Plant.network(QStringLiteral("terminals/line_1/prg"));
        const QString name = QStringLiteral("QZWHT20_0003");
        const QByteArray program("N10 ; QZWHT20_0003 saw program\r\n");
        QVERIFY(placeProgram(line, name, program));
        const auto files = [](const QString& pFolder) { return QDir(pFolder).entryList(QDir::Files, QDir::Name); };
        for (const QString& file : files(prg))
            QVERIFY(QFile::remove(prg + QLatin1Char('/') + file));
        var_Boxes.clear();

        const ServerRun::Thaw thaw{var_Plant.var_Server.get()};
        var_Plant.var_Server->signal(SIGSTOP);
        QTRY_VERIFY_WITH_TIMEOUT(var_Plant.var_Server->stopped(), 30000);

        QMainWindow window;
        TovikQuenlow_GUI_Line module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_TERMINAL,
                                     TQuenlow_NS::var_DatabaseName);
        KR_ClientTcpSocket socket(var_Plant.var_Instance, QStringLiteral("tst_line"));
        relay(socket, module);
        QSignalSpy frames(&socket, &KR_TcpSocket::signal_SocketData);
        const QString held = connectHeld(socket, module);
        QVERIFY2(held.isEmpty(), qPrintable(held));
        QVERIFY(module.func_InicializeModule(&window));
        QVERIFY(module.func_InicializeData());
        Mode_Terminal_Line* page = module.var_Mode_Terminal;
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(listed(*page).contains(name), 30000);
        QVERIFY(select(*page, name));
        QAction* pdf = action(*page, QStringLiteral("PDF"));
        QAction* plc = action(*page, QStringLiteral("PLC"));
        QStringList sent;
        connect(page, &KR_ModeBase::signal_SendSocketData, this,
                [&](int pCommand, const QByteArray& pData) { sent << QStringLiteral("%1|%2").arg(pCommand).arg(QString::fromUtf8(pData)); });

        pdf->trigger();
        QVERIFY(!plc->isEnabled());
        // The connection is lost (the window tells the module): no answer
        // comes to the layout, and the screen does not wait for one.
        module.func_ReconnectingServer(false);
        QVERIFY(pdf->isEnabled() && plc->isEnabled());
        plc->trigger();
        QCOMPARE(sent, QStringList{QStringLiteral("1030|%1").arg(name)});
        QVERIFY(pdf->isEnabled() && plc->isEnabled());

        var_Plant.var_Server->signal(SIGCONT);
        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 30000);
        QCOMPARE(frames.first().first().toInt(), int(CMDs::APP_IDENTITY_ACCEPTED));
        plc->trigger();
        QVERIFY(!plc->isEnabled());
        QTRY_VERIFY2_WITH_TIMEOUT(plc->isEnabled(), qPrintable(sent.join('\n')), 30000);
        QCOMPARE(sent, (QStringList{QStringLiteral("1030|%1").arg(name), QStringLiteral("1031|SAW|1|%1").arg(name),
                                    QStringLiteral("1032|SAW|1|%1").arg(name)}));
        QCOMPARE(files(prg), QStringList{name + QStringLiteral(".Pgm")});
        QCOMPARE(read(QStringLiteral("%1/%2.Pgm").arg(prg, name)), program);
        QCOMPARE(read(QStringLiteral("%1/backup/%2/%2.Pgm").arg(line, name)), program);
        QVERIFY(!QFileInfo::exists(QStringLiteral("%1/%2").arg(line, name)));
        QCOMPARE(var_Boxes, QStringList());

        socket.slot_Stop();
        QVERIFY(module.func_UtilizeModule());
    }

    // The same on the CNC terminal: a scan waiting for its files ends when
    // the connection is lost; a scan before the acceptance asks for nothing
    // (the earlier job list still goes, so the machine cannot run the earlier
    // program on this part), and the re-scan after it gets the part's
    // drawing, program and job list.
    void cncScanDuringReconnection()
    {
        const auto local = [this](const QString& pRelative) {
            return var_Plant.network(QStringLiteral("terminals/cnc_1/") + pRelative);
        };
        const auto files = [&](const QString& pFolder) {
            return QDir(local(pFolder)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        };
        for (const QString& folder : {QStringLiteral("prg"), QStringLiteral("dxf"), QStringLiteral("joblist")}) {
            for (const QString& file : files(folder))
                QVERIFY(QFile::remove(local(folder + QLatin1Char('/') + file)));
        }
        const QString jobList = local(QStringLiteral("joblist/JobList.txt"));
        var_Boxes.clear();

        const ServerRun::Thaw thaw{var_Plant.var_Server.get()};
        var_Plant.var_Server->signal(SIGSTOP);
        QTRY_VERIFY_WITH_TIMEOUT(var_Plant.var_Server->stopped(), 30000);

        QMainWindow window;
        TovikQuenlow_GUI_CNC module(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_TERMINAL,
                                    TQuenlow_NS::var_DatabaseName);
        KR_ClientTcpSocket socket(var_Plant.var_Instance, QStringLiteral("tst_cnc"));
        relay(socket, module);
        QSignalSpy frames(&socket, &KR_TcpSocket::signal_SocketData);
        const QString held = connectHeld(socket, module);
        QVERIFY2(held.isEmpty(), qPrintable(held));
        QVERIFY(module.func_InicializeModule(&window));
        QVERIFY(module.func_InicializeData());
        Mode_Terminal_CNC* page = module.var_Mode_Terminal;
        QVERIFY(page);
        QSignalSpy sent(page, &KR_ModeBase::signal_SendSocketData);

        QByteArray code("100240_A");
        page->slot_BarCodeScannerData(code);
        QCOMPARE(sent.count(), 1);
        module.func_ReconnectingServer(false);
        QCOMPARE(page->var_Error->text(), QStringLiteral("The connection to the server was lost: the code 100240_A was not transferred"));
        {
            QFile earlier(jobList);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier.nc,1,20.0,1,0,1\r\n");
        }
        code = "100240_B";
        page->slot_BarCodeScannerData(code);
        QCOMPARE(page->var_Error->text(), QStringLiteral("No connection to the server: the code 100240_B was not transferred"));
        QCOMPARE(sent.count(), 1);
        QVERIFY(!QFile::exists(jobList));
        QCOMPARE(page->var_LEdit_Order->text(), QStringLiteral("100240"));

        var_Plant.var_Server->signal(SIGCONT);
        QTRY_VERIFY_WITH_TIMEOUT(!frames.isEmpty(), 30000);
        QCOMPARE(frames.first().first().toInt(), int(CMDs::APP_IDENTITY_ACCEPTED));
        page->slot_BarCodeScannerData(code);
        QTRY_COMPARE_WITH_TIMEOUT(read(jobList), QByteArray("100240_B.nc,1,20.0,1,0,1\r\n"), 30000);
        QCOMPARE(files(QStringLiteral("prg")), QStringList{"100240_B.nc"});
        QCOMPARE(read(local(QStringLiteral("prg/100240_B.nc"))), read(var_Plant.network(QStringLiteral("cnc/100240_B.nc"))));
        QCOMPARE(files(QStringLiteral("dxf")), QStringList{"100240.B.dxf"});
        QVERIFY2(!page->var_Error->isVisibleTo(page), qPrintable(page->var_Error->text()));
        QCOMPARE(sent.count(), 3);
        QCOMPARE(var_Boxes, QStringList());

        socket.slot_Stop();
        QVERIFY(module.func_UtilizeModule());
    }
};

QTEST_MAIN(tst_TerminalLine_Server)
#include "tst_TerminalLine_Server.moc"

#include "KR_Status.h"
#include "KR_StatusLine.h"
#include "KR_TcpSocketStatus.h"
#include "KR_Thread_Scanner.h"
#include "msg_LostConnection.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace
{
bool samePixmap(const QLabel* pLabel, const QString& pResource)
{
    const QImage expected = QPixmap(pResource).toImage();
    return !expected.isNull() && pLabel->pixmap().toImage() == expected;
}
} // namespace

class tst_KR_StatusWidgets : public QObject
{
    Q_OBJECT

private slots:
    void socketState_data()
    {
        QTest::addColumn<QAbstractSocket::SocketState>("state");
        QTest::addColumn<bool>("connected");
        QTest::newRow("connected") << QAbstractSocket::ConnectedState << true;
        QTest::newRow("connecting") << QAbstractSocket::ConnectingState << false;
        QTest::newRow("host lookup") << QAbstractSocket::HostLookupState << false;
        QTest::newRow("closing") << QAbstractSocket::ClosingState << false;
        QTest::newRow("unconnected") << QAbstractSocket::UnconnectedState << false;
    }

    void socketState()
    {
        QFETCH(QAbstractSocket::SocketState, state);
        QFETCH(bool, connected);
        KR_TcpSocketStatus status;
        auto* message = status.findChild<QLabel*>(QStringLiteral("var_Message"));
        auto* image = status.findChild<QLabel*>(QStringLiteral("var_Image"));
        QVERIFY(message && image);
        QCOMPARE(message->text(), QStringLiteral("Disconnected"));
        QVERIFY(samePixmap(image, QStringLiteral(":/Icons/Server Set/TcpSocket_24x24/TcpSocket_Disconnected.png")));

        status.slot_SocketStateChanged(QAbstractSocket::ConnectedState, -1);
        status.slot_SocketStateChanged(state, 7);
        QCOMPARE(message->text(), connected ? QStringLiteral("Connected") : QStringLiteral("Disconnected"));
        QVERIFY(samePixmap(image, connected ? QStringLiteral(":/Icons/Server Set/TcpSocket_24x24/TcpSocket_Connected.png")
                                            : QStringLiteral(":/Icons/Server Set/TcpSocket_24x24/TcpSocket_Disconnected.png")));
    }

    void socketToolTip_data()
    {
        QTest::addColumn<QString>("serverHost");
        QTest::addColumn<QString>("mysqlHost");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("numbers resolve to themselves")
            << QStringLiteral("127.0.0.1") << QStringLiteral("10.1.2.3")
            << QStringLiteral("KR_Server: 127.0.0.1:5000\n    MySQL: 10.1.2.3:3306");
        QTest::newRow("empty host leaves the address empty")
            << QStringLiteral("127.0.0.1") << QString() << QStringLiteral("KR_Server: 127.0.0.1:5000\n    MySQL: :3306");
        QTest::newRow("unresolvable host leaves the address empty")
            << QStringLiteral("no.such.host.invalid") << QStringLiteral("10.1.2.3")
            << QStringLiteral("KR_Server: :5000\n    MySQL: 10.1.2.3:3306");
    }

    void socketToolTip()
    {
        QFETCH(QString, serverHost);
        QFETCH(QString, mysqlHost);
        QFETCH(QString, toolTip);
        KR_TcpSocketStatus status;
        QCOMPARE(status.toolTip(), QStringLiteral("KR_Server: :\n    MySQL: :"));
        status.func_Set_ServerData(serverHost, QStringLiteral("5000"));
        status.func_Set_MySQLData(mysqlHost, QStringLiteral("3306"));
        QTRY_COMPARE_WITH_TIMEOUT(status.toolTip(), toolTip, 15000);
    }

    void socketStatusForm()
    {
        KR_TcpSocketStatus status;
        QCOMPARE(status.objectName(), QStringLiteral("KR_TcpSocketStatus"));
        QCOMPARE(status.minimumHeight(), 26);
        QCOMPARE(status.maximumHeight(), 26);
        QCOMPARE(status.minimumWidth(), 150);
    }

    void keepAwake()
    {
        KR_Status status;
        auto* icon = status.findChild<QLabel*>(QStringLiteral("var_Icon_DontSleep"));
        QVERIFY(icon);
        QVERIFY(samePixmap(icon, QStringLiteral(":/Icons/Run/Off_22x22.png")));
        status.slot_SetStatus_DontSleep(true);
        QVERIFY(samePixmap(icon, QStringLiteral(":/Icons/Run/On_22x22.png")));
        status.slot_SetStatus_DontSleep(false);
        QVERIFY(samePixmap(icon, QStringLiteral(":/Icons/Run/Off_22x22.png")));
    }

    void scannerState_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("toolTip");
        const QString port = QStringLiteral("ttyUSB3");
        QTest::newRow("open") << port << 1 << QStringLiteral("No error") << QStringLiteral("Running")
                              << QStringLiteral("Port: ttyUSB3\nBaud: 19200");
        QTest::newRow("closed with a reason") << port << 0 << QStringLiteral("Permission denied")
                                              << QStringLiteral("Permission denied") << QString();
        QTest::newRow("closed without text") << port << 0 << QString() << QString() << QString();
        QTest::newRow("unknown state") << port << 5 << QStringLiteral("odd") << QStringLiteral("odd") << QString();
        // The closed port's start state carries the port's "Unknown error".
        QTest::newRow("no scanner configured") << QString() << 0 << QStringLiteral("Unknown error")
                                               << QStringLiteral("No scanner")
                                               << QStringLiteral("No barcode scanner is configured (BARCODE_SCANNER/PORT).");
    }

    void scannerState()
    {
        QFETCH(QString, port);
        QFETCH(int, state);
        QFETCH(QString, error);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        KR_Thread_Scanner::var_PortName = port;
        KR_Thread_Scanner::var_BaudRate = 19200;
        KR_Status status;
        auto* label = status.findChild<QLabel*>(QStringLiteral("var_Text_BarCodeScanner"));
        auto* frame = status.findChild<QFrame*>(QStringLiteral("var_Frame_BarCodeScanner"));
        QVERIFY(label && frame);
        QCOMPARE(label->text(), QStringLiteral("Stopped"));
        status.slot_SPortStatusChanged(1, QString());
        status.slot_SPortStatusChanged(state, error);
        QCOMPARE(label->text(), text);
        QCOMPARE(frame->toolTip(), toolTip);
    }

    // A status line shows what fits of its text at the width and in the font
    // it has, whenever they change: the start and the end of a long text
    // with "…" between them. Its least width is the same whatever the text,
    // and the whole text stays its text and its tooltip.
    void statusLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pointSize");
        const QString path = QStringLiteral("/srv/plant/office/nesting/2024-03-05/session_101500/NestingImport_20240305.csv");
        const QString message = QStringLiteral("Create CSV: %1 written with 5 drawing(s) and 6 CSV file(s)").arg(path);
        QTest::newRow("short text, whole") << QStringLiteral("EST: 2 of 2 part(s) sorted") << 400 << 0;
        QTest::newRow("long message, cut") << message << 300 << 0;
        QTest::newRow("long message, larger font") << message << 300 << 20;
        QTest::newRow("narrower than the mark") << path << 4 << 0;
    }

    void statusLine()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, pointSize);
        KR_StatusLine line;
        const int least = line.minimumSizeHint().width();
        line.func_SetText(text);
        QCOMPARE(line.text(), text);
        QCOMPARE(line.toolTip(), text);
        QCOMPARE(line.minimumSizeHint().width(), least);
        if (pointSize > 0) {
            QFont font = line.font();
            font.setPointSize(pointSize);
            line.setFont(font);
        }
        line.resize(width, line.sizeHint().height());

        const QFontMetrics metrics = line.fontMetrics();
        const QString shown = line.func_ShownText();
        QVERIFY2(metrics.horizontalAdvance(shown) <= line.contentsRect().width(), qPrintable(shown));
        const bool whole = metrics.horizontalAdvance(text) <= line.contentsRect().width();
        QCOMPARE(shown == text, whole);
        if (!whole && !shown.isEmpty()) {
            const QChar mark(0x2026);
            QCOMPARE(shown.count(mark), 1);
            QVERIFY2(text.startsWith(shown.section(mark, 0, 0)) && text.endsWith(shown.section(mark, 1)), qPrintable(shown));
        }
        // What it paints is what it shows.
        QLabel painted(shown);
        painted.setFont(line.font());
        painted.resize(line.size());
        QCOMPARE(line.grab().toImage(), painted.grab().toImage());

        // Given the room, it shows the whole text again.
        line.resize(metrics.horizontalAdvance(text) + 10, line.height());
        QCOMPARE(line.func_ShownText(), text);
    }

    void lostConnectionForm()
    {
        QWidget window;
        auto* dialog = new msg_LostConnection(&window);
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(dialog->windowFlags() & Qt::WindowTitleHint);
        QCOMPARE(dialog->windowTitle(), QString());
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("label"))->text(), QStringLiteral("No connection with the server"));
        QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("var_Button"))->text(), QStringLiteral("CLOSE THE PROGRAM"));
        QVERIFY(!dialog->findChild<QLabel*>(QStringLiteral("label_2"))->pixmap().isNull());
        delete dialog;
    }

    void lostConnectionIgnoresKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }

    // The dialog comes up unasked and takes the keyboard: a key meant for
    // something else (an Enter for an earlier box, a keyboard scanner's
    // carriage return) neither closes it nor asks to close the program.
    void lostConnectionIgnoresKeys()
    {
        QFETCH(int, key);
        QWidget window;
        window.show();
        QPointer<msg_LostConnection> dialog = new msg_LostConnection(&window);
        QSignalSpy closeRequests(dialog.data(), &msg_LostConnection::signal_CloseApplication);
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));

        // Typed as the keyboard types: to the window, which hands the key
        // to whatever has the focus in it.
        QTest::keyClick(dialog->windowHandle(), Qt::Key(key));
        QCoreApplication::processEvents();
        QCOMPARE(closeRequests.size(), 0);
        QVERIFY(dialog && dialog->isVisible());
    }

    // The button closes the dialog (which then deletes itself) before it asks
    // to close the program; Escape does not dismiss it.
    void lostConnectionButton()
    {
        QWidget window;
        window.show();
        QPointer<msg_LostConnection> dialog = new msg_LostConnection(&window);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));

        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog && dialog->isVisible());

        bool visibleAtSignal = true;
        int closeRequests = 0;
        connect(dialog, &msg_LostConnection::signal_CloseApplication, this, [&]() {
            ++closeRequests;
            visibleAtSignal = dialog->isVisible();
        });
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("var_Button")), Qt::LeftButton);
        QCOMPARE(closeRequests, 1);
        QVERIFY(!visibleAtSignal);
        QTRY_VERIFY(dialog.isNull());
    }
};

QTEST_MAIN(tst_KR_StatusWidgets)
#include "tst_KR_StatusWidgets.moc"

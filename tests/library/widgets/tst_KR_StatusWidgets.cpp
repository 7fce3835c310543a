#include "KR_Status.h"
#include "KR_StatusLine.h"
#include "KR_StatusLineCheck.h"
#include "KR_StatusShare.h"
#include "KR_TcpSocketStatus.h"
#include "KR_Thread_Scanner.h"
#include "msg_LostConnection.h"

#include <QFont>
#include <QHBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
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
        QVERIFY(status.minimumWidth() >= 150);
    }

    // A status bar short of room gives the field its least width: there each
    // state reads whole, also in a font set after it was made (a style sheet).
    void socketStateReadable_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<QString>("text");
        const QString waiting = QStringLiteral("Waiting for the server\u2026");
        for (int pointSize : {8, 16}) {
            QTest::addRow("disconnected, %d pt", pointSize) << 0 << pointSize << QStringLiteral("Disconnected");
            QTest::addRow("connected, %d pt", pointSize) << 1 << pointSize << QStringLiteral("Connected");
            QTest::addRow("waiting, %d pt", pointSize) << 2 << pointSize << waiting;
            QTest::addRow("not answering, %d pt", pointSize) << 3 << pointSize << QStringLiteral("Not answering");
        }
    }
    void socketStateReadable()
    {
        QFETCH(int, state);
        QFETCH(int, pointSize);
        QFETCH(QString, text);
        QWidget bar;
        auto* layout = new QHBoxLayout(&bar);
        layout->setContentsMargins(0, 0, 0, 0);
        // A scanner's reason beside it asks for all the room there is.
        auto* reason = new KR_StatusLine(&bar);
        reason->func_SetText(QString(300, QLatin1Char('x')));
        layout->addWidget(reason);
        auto* status = new KR_TcpSocketStatus(&bar);
        layout->addWidget(status);
        QFont font = status->font();
        font.setPointSize(pointSize);
        status->setFont(font);
        if (state > 0)
            status->slot_SocketStateChanged(QAbstractSocket::ConnectedState, -1);
        if (state == 2)
            status->slot_ServerWaiting(true);
        if (state == 3)
            status->slot_ServerNotAnswering();
        bar.resize(layout->minimumSize().width(), 26);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        auto* message = status->findChild<QLabel*>(QStringLiteral("var_Message"));
        QCOMPARE(message->text(), text);
        QTRY_COMPARE_WITH_TIMEOUT(reason->width(), reason->minimumSizeHint().width(), 10000);
        QVERIFY2(message->contentsRect().width() >= message->fontMetrics().horizontalAdvance(text),
                 qPrintable(QStringLiteral("%1 px for %2 px of text")
                                .arg(message->contentsRect().width())
                                .arg(message->fontMetrics().horizontalAdvance(text))));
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
        QTest::addColumn<QString>("textToolTip");
        const QString port = QStringLiteral("ttyUSB3");
        QTest::newRow("open") << port << 1 << QStringLiteral("No error") << QStringLiteral("Running")
                              << QStringLiteral("Port: ttyUSB3\nBaud: 19200") << QString();
        QTest::newRow("closed with a reason") << port << 0 << QStringLiteral("Permission denied")
                                              << QStringLiteral("Permission denied") << QString()
                                              << QStringLiteral("Permission denied");
        QTest::newRow("closed without text") << port << 0 << QString() << QString() << QString() << QString();
        QTest::newRow("unknown state") << port << 5 << QStringLiteral("odd") << QStringLiteral("odd") << QString()
                                       << QStringLiteral("odd");
        // The closed port's start state carries the port's "Unknown error".
        QTest::newRow("no scanner configured") << QString() << 0 << QStringLiteral("Unknown error")
                                               << QStringLiteral("No scanner")
                                               << QStringLiteral("No barcode scanner is configured (BARCODE_SCANNER/PORT).")
                                               << QString();
        // A USB scanner's stable name on Linux, the scanner unplugged; a
        // port another program holds.
        const QString byId = QStringLiteral("/dev/serial/by-id/usb-Scanner_Imaging_Mobility_1900_21034B4D25-if00");
        const QString notFound = QStringLiteral("Scanner port %1 not found").arg(byId);
        QTest::newRow("stable name, unplugged") << byId << 0 << notFound << notFound << QString() << notFound;
        const QString inUse = QStringLiteral("Scanner port COM3: in use by another program or no permission");
        QTest::newRow("held by another program") << QStringLiteral("COM3") << 0 << inUse << inUse << QString() << inUse;
    }

    void scannerState()
    {
        QFETCH(QString, port);
        QFETCH(int, state);
        QFETCH(QString, error);
        QFETCH(QString, text);
        QFETCH(QString, toolTip);
        QFETCH(QString, textToolTip);
        KR_Thread_Scanner::var_PortName = port;
        KR_Thread_Scanner::var_BaudRate = 19200;
        KR_Status status;
        auto* label = status.findChild<QLabel*>(QStringLiteral("var_Text_BarCodeScanner"));
        auto* frame = status.findChild<QFrame*>(QStringLiteral("var_Frame_BarCodeScanner"));
        QVERIFY(label && frame);
        QCOMPARE(label->text(), QStringLiteral("Stopped"));
        const int least = status.minimumSizeHint().width();
        // At its least width it says each state of the scanner's own whole.
        status.resize(least, status.height());
        status.show();
        QVERIFY(QTest::qWaitForWindowExposed(&status));
        const QStringList own{QStringLiteral("Stopped"),          QStringLiteral("Running"),
                              QStringLiteral("No scanner"),       QStringLiteral("\u2026 not found"),
                              QStringLiteral("\u2026 gone"),      QStringLiteral("\u2026 no permission"),
                              QStringLiteral("\u2026 cannot be opened")};
        for (const QString& word : own)
            QVERIFY2(label->fontMetrics().horizontalAdvance(word) <= label->contentsRect().width(),
                     qPrintable(QStringLiteral("\"%1\" in %2 px").arg(word).arg(label->contentsRect().width())));
        QCOMPARE(KR_StatusLineCheck::shownText(label), QStringLiteral("Stopped"));
        status.slot_SPortStatusChanged(1, QString());
        status.slot_SPortStatusChanged(state, error);
        QCOMPARE(label->text(), text);
        QCOMPARE(frame->toolTip(), toolTip);
        // The text shows what fits: whatever it says, the widget asks for
        // no more room than before, and a reason, which may be cut, is
        // whole in the text's own tooltip.
        QCOMPARE(label->toolTip(), textToolTip);
        QCOMPARE(status.minimumSizeHint().width(), least);
        if (own.contains(text))
            QCOMPARE(KR_StatusLineCheck::shownText(label), text);
    }

    // A status line shows what fits of its text at the width and in the font
    // it has, whenever they change: pieces of a long text, in order, with
    // "…" between them. A path in the text gives up its characters
    // first: its leading folders, then the name after its own folder from
    // its start, then that folder, its name's end staying longest; the words
    // before and after it stay whole until it is "…" alone (pieces: what stays in sight in a line just wide
    // enough for them, width -1, with spare px more; showing: all it shows
    // there). Its least width is the same whatever the text, and the whole
    // text stays its text and its tooltip.
    void statusLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("spare");
        QTest::addColumn<QString>("showing");
        const QString path = QStringLiteral("/srv/plant/office/nesting/2024-03-05/session_101500/NestingImport_20240305.csv");
        const QString message = QStringLiteral("Create CSV: %1 written with 5 drawing(s) and 6 CSV file(s)").arg(path);
        QTest::newRow("short text, whole") << QStringLiteral("EST: 2 of 2 part(s) sorted") << 400 << 0 << QStringList() << 0
                                           << QString();
        QTest::newRow("long message, cut") << message << 300 << 0 << QStringList() << 0 << QString();
        QTest::newRow("long message, larger font") << message << 300 << 20 << QStringList() << 0 << QString();
        QTest::newRow("narrower than the mark") << path << 4 << 0 << QStringList() << 0 << QString();

        const QString session = QStringLiteral("/home/office/Korvane/network/nesting/Sessions/05-03-2024aBcDeF/"
                                               "NestingImport_10-15-00.csv");
        const QString created = QStringLiteral("Create CSV: %1 written with 5 drawing(s) and 6 CSV file(s)");
        const QString written = QStringLiteral(" written with 5 drawing(s) and 6 CSV file(s)");
        const QStringList kept{QStringLiteral("Create CSV: "), QStringLiteral("/05-03-2024aBcDeF/"), written};
        QTest::newRow("session folder and what was written") << created.arg(session) << -1 << 0 << kept << 2 << QString();
        QTest::newRow("session folder and what was written, larger font")
            << created.arg(session) << -1 << 20 << kept << 2 << QString();
        QTest::newRow("only the leading folders go")
            << created.arg(session) << -1 << 0
            << QStringList{QStringLiteral("Create CSV: "),
                           QStringLiteral("/05-03-2024aBcDeF/NestingImport_10-15-00.csv written with 5 drawing(s) and 6 CSV file(s)")}
            << 2 << QString();
        QTest::newRow("windows path with spaces")
            << created.arg(QStringLiteral("C:\\Users\\Office Manager\\Korvane Data\\network\\nesting\\Sessions\\"
                                          "05-03-2024aBcDeF\\NestingImport_10-15-00.csv"))
            << -1 << 0 << QStringList{QStringLiteral("Create CSV: "), QStringLiteral("\\05-03-2024aBcDeF\\"), written} << 2
            << QString();
        const QString byId = QStringLiteral("/dev/serial/by-id/usb-Scanner_Imaging_Mobility_1900_21034B4D25-if00");
        const QString notFound = QStringLiteral("Scanner port %1 not found").arg(byId);
        QTest::newRow("scanner's stable name")
            << notFound << -1 << 0
            << QStringList{QStringLiteral("Scanner port "), QStringLiteral("/by-id/"), QStringLiteral("-if00 not found")} << 2
            << QString();
        QTest::newRow("two paths")
            << QStringLiteral("Moved /srv/plant/lines/Line_1/Programs/100240_A.pgm to /srv/plant/lines/Line_1/Backup/100240_A.pgm")
            << -1 << 0
            << QStringList{QStringLiteral("Moved "), QStringLiteral("/Programs/100240_A.pgm to "),
                           QStringLiteral("/Backup/100240_A.pgm")}
            << 2 << QString();

        // At the edges: just the room for the whole text, and a px less; the
        // room for the path's own folder and "…" for its name; the room for the
        // end of its name alone; the room for "…" for the path, and a px
        // less, where the words go.
        QTest::newRow("stable name, room for the whole") << notFound << -1 << 0 << QStringList{notFound} << 0 << notFound;
        QTest::newRow("stable name, a px short")
            << notFound << -1 << 0 << QStringList{notFound} << -1
            << QStringLiteral("Scanner port \u2026/serial/by-id/usb-Scanner_Imaging_Mobility_1900_21034B4D25-if00 not found");
        const QString csv = created.arg(QStringLiteral("/home/office/Korvane/network/nesting/Sessions/15-12-2026.iernMS/"
                                                       "NestingImport_10-15-00.csv"));
        const QStringList folder{QStringLiteral("Create CSV: "), QStringLiteral("/15-12-2026.iernMS/"), written};
        QTest::newRow("session name, room for its folder")
            << csv << -1 << 0 << folder << 0
            << QStringLiteral("Create CSV: \u2026/15-12-2026.iernMS/\u2026 written with 5 drawing(s) and 6 CSV file(s)");
        QTest::newRow("session name, room for its kind")
            << csv << -1 << 0 << QStringList{QStringLiteral("Create CSV: "), QStringLiteral(".csv") + written} << 0
            << QString();
        QTest::newRow("stable name, room for its end")
            << notFound << -1 << 0 << QStringList{QStringLiteral("Scanner port "), QStringLiteral("-if00 not found")} << 0
            << QStringLiteral("Scanner port \u2026-if00 not found");
        const QStringList words{QStringLiteral("Scanner port "), QStringLiteral(" not found")};
        QTest::newRow("stable name, room for the words") << notFound << -1 << 0 << words << 0
                                                         << QStringLiteral("Scanner port \u2026 not found");
        QTest::newRow("stable name, a px short of the words") << notFound << -1 << 0 << words << -1 << QString();
        QTest::newRow("stable name, room for how it went")
            << notFound << -1 << 0 << QStringList{QString(), QStringLiteral(" not found")} << 0
            << QStringLiteral("\u2026 not found");
        // A name alone, a program's, keeps its start and its end.
        QTest::newRow("program's name")
            << QStringLiteral("QZWHT20_0001_100240_CALACATTA_GOLD_WORKTOP_3050X650_SINK_LEFT_AB") << -1 << 0
            << QStringList{QStringLiteral("QZWHT20_0001_"), QStringLiteral("_SINK_LEFT_AB")} << 2 << QString();
    }

    void statusLine()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, pointSize);
        QFETCH(QStringList, pieces);
        QFETCH(int, spare);
        QFETCH(QString, showing);
        const QChar mark(0x2026);
        KR_StatusLine line;
        // A scanner's reason says how it went last, as the scanner's field shows it.
        line.func_SetOutcomeLast(text.startsWith(QStringLiteral("Scanner port ")));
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
        const QFontMetrics metrics = line.fontMetrics();
        if (width < 0)
            width = metrics.horizontalAdvance(pieces.join(mark)) + spare;
        line.resize(width, line.sizeHint().height());

        const QString shown = line.func_ShownText();
        QVERIFY2(metrics.horizontalAdvance(shown) <= line.contentsRect().width(), qPrintable(shown));
        const bool whole = metrics.horizontalAdvance(text) <= line.contentsRect().width();
        QCOMPARE(shown == text, whole);
        // What shows is the text with stretches of it cut: its start, its
        // end and pieces of it in order between them.
        if (!whole && !shown.isEmpty()) {
            const QStringList kept = shown.split(mark);
            QVERIFY2(kept.size() > 1 && text.startsWith(kept.first()) && text.endsWith(kept.last()), qPrintable(shown));
            qsizetype at = 0;
            for (const QString& piece : kept) {
                at = text.indexOf(piece, at);
                QVERIFY2(at >= 0, qPrintable(shown));
                at += piece.size();
            }
        }
        qsizetype at = 0;
        for (const QString& piece : spare < 0 ? QStringList() : pieces) {
            at = shown.indexOf(piece, at);
            QVERIFY2(at >= 0, qPrintable(QStringLiteral("\"%1\" not in \"%2\"").arg(piece, shown)));
            at += piece.size();
        }
        if (!showing.isEmpty())
            QCOMPARE(shown, showing);
        // What it paints is what it shows.
        QLabel painted(shown);
        painted.setFont(line.font());
        painted.resize(line.size());
        QCOMPARE(line.grab().toImage(), painted.grab().toImage());

        // Given the room it asks for, it shows the whole text again.
        line.resize(line.sizeHint());
        QCOMPARE(line.func_ShownText(), text);
    }

    // A scanner's reason keeps how it went at every width of the scanner's
    // field, with the port named as the system lists it or by its path: cut,
    // it shows "…" and whole words of its end, its outcome whole from the
    // field's least width on; a detail from the system that ends it goes
    // first (KR_StatusLineCheck::outcomeProblem).
    void reasonKeepsItsOutcome_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("outcome");
        const QString notFound = QStringLiteral("not found");
        const QString inUse = QStringLiteral("Scanner port %1: in use by another program or no permission");
        const QString cannot = QStringLiteral("Scanner port %1 cannot be opened (Inappropriate ioctl for device)");
        const QString byId = QStringLiteral("/dev/serial/by-id/usb-Scanner_Imaging_Mobility_1900_21034B4D25-if00");
        const auto add = [](const QString& pPort, const QString& pReason, const QString& pOutcome, const char* pRow) {
            QTest::newRow(pRow) << pPort << pReason.arg(pPort) << pOutcome;
        };
        add(QStringLiteral("ttyUSB0"), QStringLiteral("Scanner port %1 not found"), notFound, "not found, as listed");
        add(byId, QStringLiteral("Scanner port %1 not found"), notFound, "not found, stable name");
        add(QStringLiteral("COM3"), inUse, QStringLiteral("no permission"), "in use, as listed");
        add(QStringLiteral("ttyUSB0"), inUse, QStringLiteral("no permission"), "in use, as listed on Linux");
        add(QStringLiteral("/dev/ttyUSB0"), inUse, QStringLiteral("no permission"), "in use, by its path");
        add(QStringLiteral("ttyS0"), cannot, QStringLiteral("cannot be opened"), "cannot be opened, as listed");
        add(QStringLiteral("/dev/ttyS0"), cannot, QStringLiteral("cannot be opened"), "cannot be opened, by its path");
        add(byId, cannot, QStringLiteral("cannot be opened"), "cannot be opened, stable name");
        add(QStringLiteral("ttyACM0"), QStringLiteral("Scanner port %1 gone"), QStringLiteral("gone"), "gone, as listed");
        add(byId, QStringLiteral("Scanner port %1 gone"), QStringLiteral("gone"), "gone, stable name");
    }
    void reasonKeepsItsOutcome()
    {
        QFETCH(QString, port);
        QFETCH(QString, reason);
        QFETCH(QString, outcome);
        KR_Thread_Scanner::var_PortName = port;
        KR_Status status;
        auto* line = status.findChild<KR_StatusLine*>(QStringLiteral("var_Text_BarCodeScanner"));
        QVERIFY(line);
        status.slot_SPortStatusChanged(KR_Thread_Scanner::SERIALPORT_CLOSED, reason);
        QCOMPARE(line->text(), reason);
        QCOMPARE(line->toolTip(), reason);
        const int least = line->minimumSizeHint().width();
        for (int width = least; width <= line->sizeHint().width(); ++width) {
            line->resize(width, line->sizeHint().height());
            const QString problem = KR_StatusLineCheck::outcomeProblem(line, outcome);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
            if (width == least) {
                const QString shown = line->func_ShownText();
                QVERIFY2(shown.endsWith(QLatin1Char(' ') + outcome), qPrintable(shown));
            }
        }
        KR_Thread_Scanner::var_PortName.clear();
    }

    // A message of the program's says its step and its counts first: at
    // every width of its line it shows whole words from its start and "…"
    // after them, a path in it "…" before any word goes, so that a count
    // never reads as another; each count shows with what it counts ("6 CSV
    // file(s)", "1 of 3 part(s)") or not at all, and the step before the
    // colon whole or not at all (KR_StatusLineCheck::startProblem).
    void messageKeepsItsStart_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("pointSize");
        const QString sorted = QStringLiteral("EST: %1 of %2 part(s) sorted into the machines' project folders");
        QTest::newRow("sorted") << sorted.arg(1).arg(3) << QStringLiteral("EST: 1 of 3 part(s)") << 0;
        QTest::newRow("sorted, counts of two digits") << sorted.arg(5).arg(12) << QStringLiteral("EST: 5 of 12 part(s)") << 0;
        QTest::newRow("sorted, a larger font") << sorted.arg(5).arg(12) << QStringLiteral("EST: 5 of 12 part(s)") << 16;
        QTest::newRow("saved")
            << QStringLiteral("Save DBase: 4 part(s), 0 stock part(s) and 3 slab(s) written to the database")
            << QStringLiteral("Save DBase: 4 part(s),") << 0;
        QTest::newRow("saved, counts of three digits")
            << QStringLiteral("Save DBase: 112 part(s), 10 stock part(s) and 31 slab(s) written to the database")
            << QStringLiteral("Save DBase: 112 part(s),") << 0;
        QTest::newRow("written, with a path")
            << QStringLiteral("Create CSV: /home/office/Korvane/network/nesting/Sessions/15-12-2026.iernMS/"
                              "NestingImport_10-15-00.csv written with 5 drawing(s) and 6 CSV file(s)")
            << QStringLiteral("Create CSV:") << 0;
    }
    void messageKeepsItsStart()
    {
        QFETCH(QString, message);
        QFETCH(QString, start);
        QFETCH(int, pointSize);
        KR_StatusLine line;
        if (pointSize > 0) {
            QFont font = line.font();
            font.setPointSize(pointSize);
            line.setFont(font);
        }
        line.func_SetText(message);
        for (int width = line.minimumSizeHint().width(); width <= line.sizeHint().width(); ++width) {
            line.resize(width, line.sizeHint().height());
            const QString problem = KR_StatusLineCheck::startProblem(&line, start);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        QCOMPARE(line.func_ShownText(), message);
    }

    // A program's name, as the LINE terminal shows it in bold beside "Last
    // To PLC:", shows something of itself at every width from that of "…"
    // to its whole width: never nothing, never more than its room.
    void nameShowsAtEveryWidth_data()
    {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<bool>("bold");
        QTest::newRow("bold, 8 pt") << 8 << true;
        QTest::newRow("bold, 9 pt") << 9 << true;
        QTest::newRow("bold, 10 pt") << 10 << true;
        QTest::newRow("9 pt") << 9 << false;
    }
    void nameShowsAtEveryWidth()
    {
        QFETCH(int, pointSize);
        QFETCH(bool, bold);
        const QString name = QStringLiteral("QZWHT20_0001_100240_CALACATTA_GOLD_WORKTOP_3050X650_SINK_LEFT_AB");
        KR_StatusLine line;
        QFont font = line.font();
        font.setPointSize(pointSize);
        font.setBold(bold);
        line.setFont(font);
        line.func_SetText(name);
        const QFontMetrics metrics = line.fontMetrics();
        const int around = line.width() - line.contentsRect().width();
        for (int room = metrics.horizontalAdvance(QChar(0x2026)); room <= metrics.horizontalAdvance(name); ++room) {
            line.resize(room + around, line.sizeHint().height());
            QCOMPARE(line.contentsRect().width(), room);
            const QString shown = line.func_ShownText();
            const int used = metrics.horizontalAdvance(shown);
            QVERIFY2(!shown.isEmpty() && used <= room,
                     qPrintable(QStringLiteral("in %1 px: \"%2\" of %3 px").arg(room).arg(shown).arg(used)));
        }
        QCOMPARE(line.func_ShownText(), name);
    }

    // A bar short of room for its texts whole gives each the room of its
    // words before any shows more of its path than "…": a scanner's reason
    // beside a long message and a program's name keeps "Scanner port" and
    // "not found" where the bar has the room of the texts' words (extra: px
    // beyond that room; whole: beyond the room of the texts whole). Short of
    // even that, every path is "…" and the texts give alike from their
    // words: none loses more than the bar lacks, down to its least (least:
    // the reason is there). With room again each text shows whole.
    void statusShare_data()
    {
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("least");
        QTest::newRow("room for the texts whole") << 0 << true << false;
        QTest::newRow("a px short of the texts whole") << -1 << true << false;
        QTest::newRow("room for the texts' words") << 0 << false << false;
        QTest::newRow("room for their words and more") << 40 << false << false;
        QTest::newRow("a px short of their words") << -1 << false << false;
        QTest::newRow("short of their words") << -40 << false << false;
        QTest::newRow("short of their words, the reason down to its least") << -300 << false << true;
    }
    void statusShare()
    {
        QFETCH(int, extra);
        QFETCH(bool, whole);
        QFETCH(bool, least);
        const QChar mark(0x2026);
        const QString port = QStringLiteral("/dev/serial/by-id/usb-Scanner_Imaging_Mobility_1900_21034B4D25-if00");
        const QString reason = QStringLiteral("Scanner port %1 not found").arg(port);
        const QString path = QStringLiteral("/home/office/Korvane/network/nesting/Sessions/15-12-2026.iernMS/"
                                            "NestingImport_10-15-00.csv");
        const QString message = QStringLiteral("Create CSV: %1 written with 5 drawing(s) and 6 CSV file(s)").arg(path);
        const QString program = QStringLiteral("QZWHT20_0001_100240_CALACATTA_GOLD_WORKTOP_3050X650_SINK_LEFT_AB");
        QStatusBar bar;
        bar.setSizeGripEnabled(false);
        auto* name = new KR_StatusLine(&bar);
        name->func_SetText(program);
        auto* scanner = new KR_StatusLine(&bar);
        scanner->func_SetShortStates({QStringLiteral("Stopped"), QStringLiteral("Running"), QStringLiteral("No scanner")});
        scanner->func_SetText(reason);
        auto* line = new KR_StatusLine(&bar);
        line->func_SetText(message);
        bar.addPermanentWidget(name, 0);
        bar.addPermanentWidget(line, 0);
        bar.addPermanentWidget(scanner, 0);
        bar.addPermanentWidget(new QLabel(QStringLiteral("Waiting for the server\u2026"), &bar), 0);
        // An item with stretch, as the window's progress bar, which has all
        // the room the texts leave.
        auto* progress = new QProgressBar(&bar);
        progress->setMinimumWidth(150);
        bar.addPermanentWidget(progress, 1);
        KR_StatusShare::func_Share(&bar);
        const QList<KR_StatusLine*> texts{name, scanner, line};
        const int wholeWidth = bar.sizeHint().width();
        int wordsWidth = wholeWidth;
        for (const KR_StatusLine* text : texts)
            wordsWidth -= text->sizeHint().width() - text->func_WordsWidth();
        const int width = (whole ? wholeWidth : wordsWidth) + extra;
        bar.resize(width, bar.sizeHint().height());
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        const auto settled = [&bar]() {
            for (int pass = 0; pass < 10; ++pass)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            return bar.width();
        };
        QTRY_COMPARE(settled(), width);
        const QString shownReason = scanner->func_ShownText();
        const QString shownMessage = line->func_ShownText();
        const QString all = QStringList{name->func_ShownText(), shownReason, shownMessage}.join(QStringLiteral(" | "));
        for (const KR_StatusLine* text : texts)
            QVERIFY2(text->geometry().right() < bar.width(), qPrintable(all));
        QCOMPARE(shownReason == reason && shownMessage == message && name->func_ShownText() == program,
                 whole && extra == 0);
        // Each text loses no more than the bar lacks for the words of all;
        // where it lacks any, none shows more than its words.
        const int lack = qMax(0, wordsWidth - width);
        for (const KR_StatusLine* text : texts) {
            const QString room = QStringLiteral("%1: %2 px, its words %3 px, the bar lacks %4 px")
                                     .arg(all)
                                     .arg(text->width())
                                     .arg(text->func_WordsWidth())
                                     .arg(lack);
            QVERIFY2(text->width() >= text->func_WordsWidth() - lack, qPrintable(room));
            if (lack > 0)
                QVERIFY2(text->width() <= text->func_WordsWidth(), qPrintable(room));
        }
        const bool wordsKept = shownReason.startsWith(QStringLiteral("Scanner port "))
                               && shownReason.endsWith(QStringLiteral(" not found"))
                               && shownMessage.startsWith(QStringLiteral("Create CSV: "))
                               && shownMessage.endsWith(QStringLiteral(" written with 5 drawing(s) and 6 CSV file(s)"))
                               && name->func_ShownText() == program;
        QVERIFY2(lack > 0 || wordsKept, qPrintable(all));
        if (lack > 0) {
            // Nothing of a path shows.
            const QString before = QStringLiteral("Scanner port ");
            const QString after = QStringLiteral(" not found");
            for (const QString& piece : shownReason.split(mark, Qt::SkipEmptyParts))
                QVERIFY2(before.contains(piece) || after.contains(piece), qPrintable(all));
            QVERIFY2(!shownMessage.contains(QLatin1Char('/')), qPrintable(all));
        }
        QCOMPARE(scanner->width() == scanner->minimumSizeHint().width(), least);
        // Given the room again, and more, each shows whole.
        bar.resize(wholeWidth + 200, bar.height());
        QTRY_COMPARE(settled(), wholeWidth + 200);
        QCOMPARE(scanner->func_ShownText(), reason);
        QCOMPARE(line->func_ShownText(), message);
        QCOMPARE(name->func_ShownText(), program);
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

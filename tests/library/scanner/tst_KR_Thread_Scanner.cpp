/*
 * Tests KR_Thread_Scanner, a serial-port worker that emits one code for every carriage return it
 * reads. socat links two pseudo-terminals: the scanner opens one end and the test writes bytes
 * into the other. For each test, init makes a PtyScanner, moves it to its own thread and records
 * its data codes in var_Codes and its status signals in var_States; cleanup sends slot_Stop and
 * waits until both the thread and the scanner are deleted. Slots are invoked queued, and the
 * scanner's state is read only in its own thread through blocking queued calls, so the test thread
 * waits for results with QTRY macros.
 */
#include "KR_Thread_Scanner.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace
{
// The system does not list pseudo-terminals as serial ports; the test's port
// is offered in addition to them.
class PtyScanner : public KR_Thread_Scanner
{
public:
    explicit PtyScanner(const QString& pPtyPath) : var_PtyPath(pPtyPath) {}

    // The bytes waiting for their CR; read in the scanner's thread.
    QByteArray buffered() const { return var_DataBuffer; }
    // The null check covers the time before the port object exists.
    bool portOpen() const { return var_SerialPort && var_SerialPort->isOpen(); }

protected:
    // Adding the pty path lets the scanner accept it as an offered port name.
    QStringList func_AvailablePortNames() const override
    {
        return KR_Thread_Scanner::func_AvailablePortNames() << var_PtyPath;
    }

private:
    QString var_PtyPath;
};

// One status emission: the port state and its error text.
struct Status
{
    int state;
    QString error;
};
} // namespace

class tst_KR_Thread_Scanner : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that the folder made in initTestCase lives across every test until the
    // test object is deleted.
    std::unique_ptr<QTemporaryDir> var_Dir;
    // This socat links var_PortPath and var_WriterPath for the whole run.
    QProcess var_Socat;
    QString var_PortPath;
    QString var_WriterPath;
    // These pointers become null once the objects are deleted, which cleanup uses to confirm that
    // slot_Stop has ended both.
    QPointer<PtyScanner> var_Scanner;
    QPointer<QThread> var_Thread;
    QList<QByteArray> var_Codes;
    QList<Status> var_States;

    void write(const QByteArray& pBytes) { write(pBytes, var_WriterPath); }

    static void write(const QByteArray& pBytes, const QString& pWriter)
    {
        // Unbuffered, so the bytes reach the pseudo-terminal at once and the test can time its
        // writes.
        QFile writer(pWriter);
        QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        QCOMPARE(writer.write(pBytes), qint64(pBytes.size()));
    }

    void open(const QString& pName)
    {
        // Queued because the scanner lives in its own thread; the caller does not wait and learns
        // the result from the status signals.
        QMetaObject::invokeMethod(var_Scanner, "slot_Open", Qt::QueuedConnection, Q_ARG(QString, pName));
    }

    bool portOpen()
    {
        bool isOpen = false;
        // The lambda runs in the scanner's thread while this thread waits, so the reference
        // captures stay valid and the read does not race the worker.
        QMetaObject::invokeMethod(var_Scanner, [&]() { isOpen = var_Scanner->portOpen(); }, Qt::BlockingQueuedConnection);
        return isOpen;
    }

    QByteArray buffered()
    {
        QByteArray bytes;
        QMetaObject::invokeMethod(var_Scanner, [&]() { bytes = var_Scanner->buffered(); }, Qt::BlockingQueuedConnection);
        return bytes;
    }

    // Everything the scanner has taken from the port: the codes it emitted,
    // each with its CR, and the bytes still waiting for theirs.
    QByteArray received()
    {
        // For example, codes {"ABC"} and buffer "DE" give "ABC\rDE", equal to the bytes written
        // when none were lost.
        QByteArray bytes;
        for (const QByteArray& code : std::as_const(var_Codes))
            bytes += code + '\r';
        return bytes + buffered();
    }

    // Every signal the scanner emitted so far has reached this thread.
    void settle()
    {
        // The empty blocking call returns only after the scanner's thread has handled every
        // earlier event, so its signals are already posted here; sendPostedEvents then delivers
        // them.
        QVERIFY(QMetaObject::invokeMethod(var_Scanner, []() {}, Qt::BlockingQueuedConnection));
        QCoreApplication::sendPostedEvents();
    }

    // A scanner on a pseudo-terminal of its own: pPort is the scanner's
    // side, pWriter the side its codes are written to.
    static void startScanner(QProcess& pSocat, const QString& pPort, const QString& pWriter)
    {
        pSocat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Raw mode with echo off passes bytes through unchanged and without echoing them back;
        // link= puts symlinks at the given paths.
        pSocat.start(QStandardPaths::findExecutable(QStringLiteral("socat")),
                     {QStringLiteral("pty,raw,echo=0,link=") + pPort, QStringLiteral("pty,raw,echo=0,link=") + pWriter});
        QVERIFY(pSocat.waitForStarted());
        // socat makes the links only after it has started, so the test waits until both exist.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pPort) && QFile::exists(pWriter), 30000);
    }

    void openPort()
    {
        open(var_PortPath);
        // Waits for OPEN as the latest state, then clears the list so the test sees only the
        // states it causes.
        QTRY_VERIFY_WITH_TIMEOUT(!var_States.isEmpty() && var_States.last().state == KR_Thread_Scanner::SERIALPORT_OPEN, 30000);
        var_States.clear();
    }

private slots:
    void initTestCase()
    {
        const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (socat.isEmpty())
            QFAIL("socat is needed for the pseudo-terminal (scripts/packages.txt lists it)");
        var_Dir = std::make_unique<QTemporaryDir>();
        QVERIFY(var_Dir->isValid());
        var_PortPath = var_Dir->filePath(QStringLiteral("scanner"));
        var_WriterPath = var_Dir->filePath(QStringLiteral("writer"));
        startScanner(var_Socat, var_PortPath, var_WriterPath);
        if (QTest::currentTestFailed())
            return;
    }

    void cleanupTestCase()
    {
        var_Socat.terminate();
        var_Socat.waitForFinished(5000);
    }

    void init()
    {
        // The baud rate is static and openUsesTheSettings sets 19200, so every test starts again
        // from 9600.
        KR_Thread_Scanner::var_BaudRate = 9600;
        var_Codes.clear();
        var_States.clear();
        var_Scanner = new PtyScanner(var_PortPath);
        var_Thread = KR_ThreadBase::func_CreateStartThread(var_Scanner);
        // The connections are made before the thread starts, so the first CLOSED status is not
        // missed; the lambdas run in this thread.
        connect(var_Scanner, &KR_ThreadBase::signal_Data, this, [this](QByteArray pData) { var_Codes.append(pData); });
        connect(var_Scanner, &KR_Thread_Scanner::signal_SerialPortStatusChanged, this,
                [this](int pState, QString pError) { var_States.append({pState, pError}); });
        var_Scanner->moveToThread(var_Thread);
        var_Thread->start();
        // The port object is made at start, closed.
        QTRY_COMPARE_WITH_TIMEOUT(var_States.size(), 1, 30000);
        QCOMPARE(var_States.first().state, int(KR_Thread_Scanner::SERIALPORT_CLOSED));
        var_States.clear();
    }

    void cleanup()
    {
        // The guard covers stopClosesThePort, which has already stopped the scanner itself.
        if (var_Scanner)
            QMetaObject::invokeMethod(var_Scanner, "slot_Stop", Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(var_Thread.isNull(), 30000);
        QVERIFY(var_Scanner.isNull());
    }

    void splitsAtCarriageReturn_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QList<QByteArray>>("codes");
        // Every split of "ABC\rDE\rF" must give ABC and DE with F waiting, which shows that bytes
        // are kept across reads.
        const QList<QByteArray> abcDe = {"ABC", "DE"};
        QTest::newRow("ABC CR DE CR F, split inside ABC") << QByteArray("AB") << QByteArray("C\rDE\rF") << abcDe;
        QTest::newRow("split before the first CR") << QByteArray("ABC") << QByteArray("\rDE\rF") << abcDe;
        QTest::newRow("split after the first CR") << QByteArray("ABC\r") << QByteArray("DE\rF") << abcDe;
        QTest::newRow("split inside DE") << QByteArray("ABC\rD") << QByteArray("E\rF") << abcDe;
        QTest::newRow("split before F") << QByteArray("ABC\rDE\r") << QByteArray("F") << abcDe;
        // Only CR ends a code: "111\r\n222\r" gives "111" and "\n222", then "\n333\r\nF" gives
        // "\n333" and leaves "\nF" waiting.
        QTest::newRow("CR LF leaves LF in front of later codes")
            << QByteArray("111\r\n222\r") << QByteArray("\n333\r\nF") << QList<QByteArray>({"111", "\n222", "\n333"});
        // Two CRs in a row give an empty code; it is not skipped.
        QTest::newRow("two CRs give an empty code") << QByteArray("A\r\r") << QByteArray("B\rF")
                                                    << QList<QByteArray>({"A", "", "B"});
    }

    void splitsAtCarriageReturn()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QList<QByteArray>, codes);
        openPort();
        write(first);
        // The first part is taken on its own before the second is written.
        QTRY_COMPARE_WITH_TIMEOUT(received(), first, 30000);
        write(second);
        QTRY_COMPARE_WITH_TIMEOUT(var_Codes, codes, 30000);

        // The rest waits in the buffer until its CR arrives.
        const QByteArray rest = codes.last().startsWith('\n') ? "\nF" : "F";
        QTRY_COMPARE_WITH_TIMEOUT(buffered(), rest, 30000);
        // settle makes sure that no code beyond the expected ones was emitted.
        settle();
        QCOMPARE(var_Codes, codes);
        // The CR completes the waiting rest as one more code.
        write("\r");
        QTRY_COMPARE_WITH_TIMEOUT(var_Codes.size(), codes.size() + 1, 30000);
        QCOMPARE(var_Codes.last(), rest);
    }

    void lockedCodesAreLost()
    {
        openPort();
        // While locked, completed codes are dropped, but bytes are still read and buffered.
        QVERIFY(QMetaObject::invokeMethod(var_Scanner, "slot_Locked", Qt::BlockingQueuedConnection, Q_ARG(bool, true)));
        // The bytes after the lost code show that it has been taken.
        write("LOST\rKE");
        // "KE" in the buffer shows that "LOST\r" was taken and dropped; after unlocking, "PT\r"
        // completes "KEPT", so a partial code survives the change of lock.
        QTRY_COMPARE_WITH_TIMEOUT(buffered(), QByteArray("KE"), 30000);
        QVERIFY(QMetaObject::invokeMethod(var_Scanner, "slot_Locked", Qt::BlockingQueuedConnection, Q_ARG(bool, false)));
        write("PT\r");
        QTRY_COMPARE_WITH_TIMEOUT(var_Codes, QList<QByteArray>({"KEPT"}), 30000);
    }

    void openUsesTheSettings()
    {
        // Set before openPort because the test then reads the rate of the opened port.
        KR_Thread_Scanner::var_BaudRate = 19200;
        openPort();
        int baudRate = 0;
        QString name;
        QVERIFY(QMetaObject::invokeMethod(var_Scanner, [&]() {
            baudRate = var_Scanner->func_getBaudRate();
            name = var_Scanner->func_getSerialPortName();
        }, Qt::BlockingQueuedConnection));
        QCOMPARE(baudRate, 19200);
        // The reported name is compared as a suffix of the full link path.
        QVERIFY(var_PortPath.endsWith(name));
    }

    // A port that does not open says why, with its name.
    void refusedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        // Only the letter case differs from the socat link "scanner", and the name is still not
        // found.
        QTest::newRow("other letter case") << QStringLiteral("SCANNER") << QStringLiteral("Scanner port %1 not found");
        QTest::newRow("not offered") << QStringLiteral("ttyNOWHERE") << QStringLiteral("Scanner port %1 not found");
        // The test opens the port itself, so the scanner's own open must fail with the in-use
        // text.
        QTest::newRow("held by another opener")
            << QStringLiteral("scanner") << QStringLiteral("Scanner port %1: in use by another program or no permission");
    }

    void refusedNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, error);
        // "ttyNOWHERE" is used as given; the other names are joined to the temporary folder.
        const QString path = name == QLatin1String("ttyNOWHERE") ? name : var_Dir->filePath(name);
        {
            // Scoped so that the holder releases the port before openPort at the end.
            QSerialPort holder(path);
            const bool held = path == var_PortPath;
            if (held)
                QVERIFY2(holder.open(QIODevice::ReadOnly), qPrintable(holder.errorString()));
            open(path);
            // A refused open reports exactly one CLOSED status, whose error names the path.
            QTRY_COMPARE_WITH_TIMEOUT(var_States.size(), 1, 30000);
            QCOMPARE(var_States.first().state, int(KR_Thread_Scanner::SERIALPORT_CLOSED));
            QCOMPARE(var_States.first().error, error.arg(path));
        }
        var_States.clear();
        // The worker still runs and opens a good name afterwards.
        openPort();
    }

    void emptyNameOnlyCloses()
    {
        openPort();
        write("HALF");
        QTRY_COMPARE_WITH_TIMEOUT(buffered(), QByteArray("HALF"), 30000);
        // A name of blanks counts as empty: the port is closed and nothing is opened.
        open(QStringLiteral("   "));
        // Only the close reports: no open follows.
        settle();
        QCOMPARE(var_States.size(), 1);
        QCOMPARE(var_States.first().state, int(KR_Thread_Scanner::SERIALPORT_CLOSED));
        // Closing the port also empties its buffer, so "HALF" is gone.
        QCOMPARE(buffered(), QByteArray());

        // Reopened, the half code is gone with the closed port's buffer.
        openPort();
        write("NEW\r");
        QTRY_COMPARE_WITH_TIMEOUT(var_Codes, QList<QByteArray>({"NEW"}), 30000);
    }

    // A scanner that goes away (unplugged, switched off; here the other side
    // of its pseudo-terminal ends, as socat does) closes its port and says
    // so: the dead port is read no more, a half code is dropped with it, and
    // the worker opens a port again when asked.
    void scannerGoesAway_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QList<QByteArray>>("codes");
        // A complete code is emitted before the port goes away.
        QTest::newRow("after a scan") << QByteArray("100240_A\r") << QList<QByteArray>({"100240_A"});
        // "1002" is still waiting for its CR when the port goes away and must be dropped.
        QTest::newRow("half a code waiting") << QByteArray("100240_A\r1002") << QList<QByteArray>({"100240_A"});
        QTest::newRow("before any scan") << QByteArray() << QList<QByteArray>();
    }

    void scannerGoesAway()
    {
        QFETCH(QByteArray, before);
        QFETCH(QList<QByteArray>, codes);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString port = dir.filePath(QStringLiteral("scanner"));
        QProcess socat;
        // A pair of its own, so ending it leaves the shared var_Socat pair for the other tests.
        startScanner(socat, port, dir.filePath(QStringLiteral("feed")));
        if (QTest::currentTestFailed())
            return;
        open(port);
        QTRY_VERIFY_WITH_TIMEOUT(!var_States.isEmpty() && var_States.last().state == KR_Thread_Scanner::SERIALPORT_OPEN, 30000);
        var_States.clear();
        if (!before.isEmpty()) {
            write(before, dir.filePath(QStringLiteral("feed")));
            // Every byte must have been taken before socat ends, so the drop of "1002" is really
            // tested.
            QTRY_COMPARE_WITH_TIMEOUT(received(), before, 30000);
        }

        // Ending socat removes the other side, and the scanner must notice this and report the
        // port as gone.
        socat.terminate();
        QVERIFY(socat.waitForFinished(30000));
        QTRY_COMPARE_WITH_TIMEOUT(var_States.size(), 1, 30000);
        QCOMPARE(var_States.first().state, int(KR_Thread_Scanner::SERIALPORT_CLOSED));
        QCOMPARE(var_States.first().error, QStringLiteral("Scanner port %1 gone").arg(port));
        QVERIFY(!portOpen());
        QCOMPARE(buffered(), QByteArray());
        // After settle there is still only the one status and no new code, so the dead port is no
        // longer read.
        settle();
        QCOMPARE(var_States.size(), 1);
        QCOMPARE(var_Codes, codes);

        // The worker still opens the shared port and reads from it.
        openPort();
        write("NEXT\r");
        QTRY_COMPARE_WITH_TIMEOUT(var_Codes, codes + QList<QByteArray>({"NEXT"}), 30000);
    }

    void stopClosesThePort()
    {
        openPort();
        QPointer<QThread> thread = var_Thread;
        QMetaObject::invokeMethod(var_Scanner, "slot_Stop", Qt::QueuedConnection);
        QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 30000);
        // Stopping reports exactly one CLOSED status before the thread ends.
        QCOMPARE(var_States.size(), 1);
        QCOMPARE(var_States.first().state, int(KR_Thread_Scanner::SERIALPORT_CLOSED));
    }
};

QTEST_GUILESS_MAIN(tst_KR_Thread_Scanner)
#include "tst_KR_Thread_Scanner.moc"

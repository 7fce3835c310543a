/*
 * Checks the log line that KR_Static::func_FormatLogLine builds from a message type, a category
 * name, a text and a time, and the four categories logDebug, logInfo, logWarning and logCritical.
 * The format and escape cases feed fixed inputs and compare whole lines. Two cases run the
 * separate program named by KR_LOG_WRITER, so that its message handler writes to a file of its
 * own. One of them checks that lines from many threads come out whole; the other checks that a
 * fatal line reaches the disk before that process ends.
 */
#include "KR_Logging.h"
#include "KR_Static.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class tst_KR_Logging : public QObject
{
    Q_OBJECT

private slots:
    // The stamp is the time in brackets with milliseconds, then day, month and year; then come a
    // three-letter tag, one blank, the category name as given and ": ". The names here are padded
    // to eight characters so the texts start in one column; the fatal row's seven-letter name
    // shows the function pads nothing itself.
    void lineFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");
        const QString stamp = QStringLiteral("[08:15:02.431] 10-12-2026 ");
        QTest::newRow("info") << int(QtInfoMsg) << "    Info" << "x" << stamp + "INF     Info: x";
        QTest::newRow("warning: two blanks") << int(QtWarningMsg) << " Warning" << "w" << stamp + "WRN  Warning: w";
        QTest::newRow("critical: one blank") << int(QtCriticalMsg) << "Critical" << "c" << stamp + "CRT Critical: c";
        QTest::newRow("debug") << int(QtDebugMsg) << "   Debug" << "d" << stamp + "DBG    Debug: d";
        QTest::newRow("fatal") << int(QtFatalMsg) << "default" << "f" << stamp + "FTL default: f";
        QTest::newRow("empty message") << int(QtInfoMsg) << "    Info" << "" << stamp + "INF     Info: ";
        // A type outside the known ones has no tag and no blank of its own: the name follows the
        // stamp's blank directly.
        QTest::newRow("unknown type has no tag") << 42 << "    Info" << "u" << stamp + "    Info: u";
        // A name a peer sent cannot forge a line of its own.
        QTest::newRow("CR LF escaped") << int(QtInfoMsg) << "    Info" << "a\r\nINF     Info: b"
                                       << stamp + "INF     Info: a\\r\\nINF     Info: b";
        QTest::newRow("tab kept, other controls escaped")
            << int(QtWarningMsg) << " Warning" << QStringLiteral("\t[x]\x1b[2J\x7f\u0085\u2028")
            << stamp + "WRN  Warning: \t[x]\\x1b[2J\\x7f\\x85\\u2028";
    }
    void lineFormat()
    {
        QFETCH(int, type);
        QFETCH(QString, category);
        QFETCH(QString, message);
        QFETCH(QString, line);
        // One fixed time for every row, so the stamp of each expected line is known.
        const QDateTime time(QDate(2026, 12, 10), QTime(8, 15, 2, 431));
        // The bytes are held in name while the call runs, since constData points into them.
        const QByteArray name = category.toUtf8();
        QCOMPARE(KR_Static::func_FormatLogLine(QtMsgType(type), name.constData(), message, time), line);
    }

    // Every character that changes how a line shows is written escaped, in
    // the form the other controls take: C0 and DEL, C1, the line and
    // paragraph separators, the bidirectional marks, embeddings, overrides
    // and isolates, and the byte order mark. The letters of any script and
    // the characters beside those ranges are written as they are.
    void escapes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("C0, DEL, C1, line and paragraph separators")
            << QStringLiteral("a\x01\x1f\x7f\u0080\u009f\u2028\u2029") << QStringLiteral("a\\x01\\x1f\\x7f\\x80\\x9f\\u2028\\u2029");
        QTest::newRow("a right-to-left override, its pop and a byte order mark")
            << QStringLiteral("ARCTIC \u202eETIHW\u202c \ufeffWHITE") << QStringLiteral("ARCTIC \\u202eETIHW\\u202c \\ufeffWHITE");
        QTest::newRow("embeddings and overrides")
            << QStringLiteral("\u202a\u202b\u202c\u202d\u202e") << QStringLiteral("\\u202a\\u202b\\u202c\\u202d\\u202e");
        QTest::newRow("isolates") << QStringLiteral("\u2066\u2067\u2068\u2069") << QStringLiteral("\\u2066\\u2067\\u2068\\u2069");
        QTest::newRow("left-to-right, right-to-left and Arabic letter marks")
            << QStringLiteral("\u200e\u200f\u061c") << QStringLiteral("\\u200e\\u200f\\u061c");
        QTest::newRow("a zero width space in a name, a soft hyphen, the word joiner and the invisible operators")
            << QStringLiteral("ARC\u200bTIC WHITE \u00adQUARTZ\u2060\u2061\u2062\u2063\u2064")
            << QStringLiteral("ARC\\u200bTIC WHITE \\xadQUARTZ\\u2060\\u2061\\u2062\\u2063\\u2064");
        QTest::newRow("letters of other scripts") << QStringLiteral("Čeština Ωμέγα 石英 حجر אבן")
                                                  << QStringLiteral("Čeština Ωμέγα 石英 حجر אבן");
        // Neighbours on either side of the escaped ranges, and a character beyond the basic plane,
        // which takes a surrogate pair in a QString, are all written unchanged.
        QTest::newRow("beside the escaped ranges")
            << QStringLiteral("\u00a0\u00ac\u00ae\u061b\u061d\u200a\u200c\u200d\u2010\u2027\u202f\u205f\u2065\ufefc\uff01"
                              "\U0001F600")
            << QStringLiteral("\u00a0\u00ac\u00ae\u061b\u061d\u200a\u200c\u200d\u2010\u2027\u202f\u205f\u2065\ufefc\uff01"
                              "\U0001F600");
    }
    void escapes()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const QDateTime time(QDate(2026, 12, 10), QTime(8, 15, 2, 431));
        QCOMPARE(KR_Static::func_FormatLogLine(QtWarningMsg, " Warning", text, time),
                 QStringLiteral("[08:15:02.431] 10-12-2026 WRN  Warning: ") + written);
    }

    void categoryNamesAndLevels()
    {
        QCOMPARE(QString::fromLatin1(logDebug().categoryName()), QStringLiteral("   Debug"));
        QCOMPARE(QString::fromLatin1(logInfo().categoryName()), QStringLiteral("    Info"));
        QCOMPARE(QString::fromLatin1(logWarning().categoryName()), QStringLiteral(" Warning"));
        QCOMPARE(QString::fromLatin1(logCritical().categoryName()), QStringLiteral("Critical"));
        // All four categories let every level through, so no message is dropped by its category,
        // whatever its level.
        for (const QLoggingCategory* category : {&logDebug(), &logInfo(), &logWarning(), &logCritical()})
            QVERIFY(category->isDebugEnabled() && category->isInfoEnabled() && category->isWarningEnabled()
                    && category->isCriticalEnabled());
    }

    // Many threads log at once: every line is whole and in the format.
    void manyThreadsWriteWholeLines()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("log.txt"));
        const int threads = 8;
        const int messages = 300;
        QProcess writer;
        // The writer runs in a process of its own and gets the log file, the thread count and the
        // count of messages per level.
        writer.start(QStringLiteral(KR_LOG_WRITER), {file, QString::number(threads), QString::number(messages)});
        QVERIFY(writer.waitForFinished(60000));
        QCOMPARE(writer.exitCode(), 0);
        QVERIFY2(writer.readAllStandardError().isEmpty(), "the handler writes nothing to the console");

        QFile log(file);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        // Each of 8 threads writes 300 messages at each of four levels, which gives 9600 lines.
        // One info line with an empty text follows, and splitting after the final newline adds an
        // empty part, so there are 9602 parts.
        QCOMPARE(lines.size(), threads * messages * 4 + 1 + 1); // last split part is empty
        QVERIFY(lines.last().isEmpty());

        // Each line must match exactly one message; two lines run together, or one cut short, fail
        // the match. The last choice is the info line with an empty text.
        static const QRegularExpression pattern(QStringLiteral(
            "^\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] \\d\\d-\\d\\d-\\d{4} "
            "(DBG    Debug: thread \\d+ debug \\d+|INF     Info: thread \\d+ info \\d+|"
            "WRN  Warning: thread \\d+ warning \\d+|CRT Critical: thread \\d+ critical \\d+|INF     Info: )$"));
        QMap<QString, int> perLevel;
        for (int i = 0; i + 1 < lines.size(); ++i) {
            const QString line = QString::fromUtf8(lines.at(i));
            const auto match = pattern.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(QStringLiteral("line %1: %2").arg(i).arg(line)));
            // The tag starts at index 26: 14 characters of bracketed time, a blank, 10 of date and
            // a blank.
            perLevel[line.mid(26, 3)]++;
        }
        QCOMPARE(perLevel.value("DBG"), threads * messages);
        QCOMPARE(perLevel.value("WRN"), threads * messages);
        QCOMPARE(perLevel.value("CRT"), threads * messages);
        // One more than the other levels: the info line with an empty text.
        QCOMPARE(perLevel.value("INF"), threads * messages + 1);
        // The empty info line is the last line written.
        QVERIFY(lines.at(lines.size() - 2).endsWith("INF     Info: "));
    }

    // A fatal message is on disk before the process ends.
    void fatalLineIsWrittenBeforeTheEnd()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("fatal.txt"));
        QProcess writer;
        // No threads and no messages; the fourth argument makes the writer log one info line and
        // then a fatal one.
        writer.start(QStringLiteral(KR_LOG_WRITER), {file, "0", "0", "fatal"});
        QVERIFY(writer.waitForFinished(30000));
        // The fatal message ends the process, by a crash or by a non-zero exit.
        QVERIFY(writer.exitStatus() == QProcess::CrashExit || writer.exitCode() != 0);
        QFile log(file);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        // The two lines, plus the empty part after the last newline.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).endsWith("INF     Info: before fatal"));
        // Index 26 skips the stamp, so the tag is checked where it stands.
        QVERIFY(lines.at(1).mid(26).startsWith("FTL "));
        QVERIFY(lines.at(1).endsWith(": fatal end"));
    }
};

QTEST_GUILESS_MAIN(tst_KR_Logging)
#include "tst_KR_Logging.moc"

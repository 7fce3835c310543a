/*
 * Checks the byte framing of the wire protocol. KR_FrameReader cuts a stream into '#command#data;'
 * frames, keeps an unfinished tail as its buffer, refuses appends that would hold more than its
 * byte cap, and builds frames and parses commands. KR_FrameText::func_SafeField rewrites the
 * framing characters in a text field. The reader rows are compared through func_Drain and
 * func_Expected, which reduce frames to 'command:data' strings. Every test slot makes its own
 * readers, so no state carries from one case to the next.
 */
#include "KR_FrameReader.h"
#include "KR_FrameText.h"

#include <QTest>

namespace
{
// Takes every frame the reader holds, in order, so the reader has no frame left afterwards. Each
// frame becomes its decimal command, a colon, and its data percent-encoded with blanks and bars
// left literal, so NUL, control and eight-bit bytes show as %XX in a failure message and lists
// compare byte for byte.
QStringList func_Drain(KR_FrameReader& pReader)
{
    QStringList frames;
    while (pReader.func_HasFrame()) {
        const KR_FrameReader::Frame frame = pReader.func_TakeFrame();
        frames << QString::number(frame.var_Command) + QLatin1Char(':') + QString::fromLatin1(frame.var_Data.toPercentEncoding(" |"));
    }
    return frames;
}

// Puts the expected 'command:data' strings into func_Drain's form: everything up to and including
// the first colon is kept, and the rest is turned into UTF-8 and percent-encoded the same way. For
// example '5:x  y' stays as it is, while a NUL in the data becomes %00.
QStringList func_Expected(const QStringList& pFrames)
{
    QStringList frames;
    for (const QString& frame : pFrames) {
        const qsizetype colon = frame.indexOf(QLatin1Char(':'));
        frames << frame.left(colon + 1)
                      + QString::fromLatin1(frame.mid(colon + 1).toUtf8().toPercentEncoding(" |"));
    }
    return frames;
}
} // namespace

// Qt Test runs the private slots in declaration order; each _data slot supplies the rows for the
// slot of the same name without the suffix.
class tst_KR_WireFrame : public QObject
{
    Q_OBJECT

private slots:
    // Every row is fed whole, split in two at every position, and byte by
    // byte: the frames and the rest must not depend on how the bytes arrive.
    void reader_data()
    {
        // input is the bytes that arrive, frames the 'command:data' list expected from them, and
        // rest the bytes that func_Buffer must still hold at the end.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QByteArray>("rest");

        QTest::newRow("ping") << QByteArray("#6#;") << QStringList{"6:"} << QByteArray();
        QTest::newRow("fields and a ping in one read")
            << QByteArray("#1025#a|b|c;#6#;") << QStringList{"1025:a|b|c", "6:"} << QByteArray();
        QTest::newRow("blanks and line breaks around")
            << QByteArray("  #5#x ;\r\n") << QStringList{"5:x"} << QByteArray();
        // Leading and trailing whitespace of the data is trimmed, including the newline before
        // ';', but the two inner blanks stay: the data is 'x  y'.
        QTest::newRow("blanks inside the data stay")
            << QByteArray(" \t#5# x  y \n;") << QStringList{"5:x  y"} << QByteArray();
        QTest::newRow("line breaks between frames")
            << QByteArray("#1#a;\r\n#2#b;\r\n\r\n") << QStringList{"1:a", "2:b"} << QByteArray();
        // Commands cover the full int range: -2147483648 is accepted, and 2147483648, one above
        // the largest int, is dropped further down.
        QTest::newRow("negative command") << QByteArray("#-3#z;") << QStringList{"-3:z"} << QByteArray();
        QTest::newRow("command with sign and blanks")
            << QByteArray("# +7 #d;") << QStringList{"7:d"} << QByteArray();
        QTest::newRow("smallest command")
            << QByteArray("#-2147483648#x;") << QStringList{"-2147483648:x"} << QByteArray();
        // A malformed message is discarded up to its ';' without an error; func_Append still
        // returns true and leaves no rest.
        QTest::newRow("hash in the data is dropped") << QByteArray("#5#a#b;") << QStringList() << QByteArray();
        QTest::newRow("no leading hash is dropped") << QByteArray("5#x;") << QStringList() << QByteArray();
        QTest::newRow("command not a number is dropped") << QByteArray("#x#y;") << QStringList() << QByteArray();
        QTest::newRow("one hash is dropped") << QByteArray("#5;") << QStringList() << QByteArray();
        QTest::newRow("empty command is dropped") << QByteArray("##x;") << QStringList() << QByteArray();
        QTest::newRow("command out of range is dropped")
            << QByteArray("#2147483648#x;") << QStringList() << QByteArray();
        // The explicit size of 10 keeps the embedded NUL, which would otherwise end the C string;
        // a NUL inside the command makes the message invalid.
        QTest::newRow("NUL byte in the command is dropped")
            << QByteArray("#-214\x00" "5#m;", 10) << QStringList() << QByteArray();
        QTest::newRow("hex command is dropped") << QByteArray("#0x10#x;") << QStringList() << QByteArray();
        // Each ';' with nothing before it ends an empty message, and each of those is dropped.
        QTest::newRow("three semicolons give nothing") << QByteArray(";;;") << QStringList() << QByteArray();
        QTest::newRow("dropped message between good ones")
            << QByteArray("#1#a;junk;#2#b;") << QStringList{"1:a", "2:b"} << QByteArray();
        // Blanks after the last ';' are not kept: the rest starts at the next '#', so '  #2#b '
        // leaves '#2#b '.
        QTest::newRow("unfinished frame waits")
            << QByteArray("#1#a;  #2#b ") << QStringList{"1:a"} << QByteArray("#2#b ");
        QTest::newRow("nothing complete yet") << QByteArray("#1025#ab") << QStringList() << QByteArray("#1025#ab");
        // The sizes 17 and 15 keep the NUL in both the input and the expected text; func_Expected
        // turns the QString back into the same UTF-8 bytes that arrive on the wire.
        QTest::newRow("eight-bit and NUL bytes")
            << QByteArray("#1001#Gr\xc3\xb6\xc3\x9f" "e\x00|1;", 17) << QStringList{QString::fromUtf8("1001:Größe\0|1", 15)}
            << QByteArray();
    }
    void reader()
    {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, frames);
        QFETCH(QByteArray, rest);
        // The expected list is normalised once and used in all three passes.
        const QStringList expected = func_Expected(frames);

        {
            KR_FrameReader reader;
            // func_Append must return true even when every message in the input is dropped.
            QVERIFY(reader.func_Append(input));
            QCOMPARE(func_Drain(reader), expected);
            QCOMPARE(reader.func_Buffer(), rest);
        }
        // split runs from 1 to size-1, so both reads are non-empty; for '#6#;' that gives the
        // splits 1, 2 and 3. The frames drained after each read are joined before they are
        // compared.
        for (qsizetype split = 1; split < input.size(); ++split) {
            KR_FrameReader reader;
            QVERIFY(reader.func_Append(input.left(split)));
            QStringList got = func_Drain(reader);
            QVERIFY(reader.func_Append(input.mid(split)));
            got << func_Drain(reader);
            // QVERIFY2 lets the failure text name the split position and the frames actually
            // received.
            QVERIFY2(got == expected, qPrintable(QStringLiteral("split at %1: %2").arg(split).arg(got.join(QLatin1Char(' ')))));
            QCOMPARE(reader.func_Buffer(), rest);
        }
        {
            KR_FrameReader reader;
            QStringList got;
            for (char byte : input) {
                // The pointer-and-length overload is fed one byte at a time, with a drain after
                // every byte.
                QVERIFY(reader.func_Append(&byte, 1));
                got << func_Drain(reader);
            }
            QCOMPARE(got, expected);
            QCOMPARE(reader.func_Buffer(), rest);
        }
    }

    // A frame that arrives in two reads gives nothing after the first.
    void frameInTwoReads()
    {
        KR_FrameReader reader;
        QVERIFY(reader.func_Append(QByteArray("#1025#ab")));
        // Only the unfinished '#1025#ab' is buffered at this point.
        QVERIFY(!reader.func_HasFrame());
        QVERIFY(reader.func_Append(QByteArray("c;")));
        QCOMPARE(func_Drain(reader), QStringList{"1025:abc"});
    }

    // The reader holds at most the cap: a long unfinished frame, or frames
    // left waiting, make func_Append fail instead of growing. As in the
    // socket, the frames are taken after each read unless the analysis is held
    // (a file announcement on the server side).
    void cap_data()
    {
        // reads are the chunks appended in turn, taken says whether the frames are drained after
        // each read, and accepted whether every append must succeed.
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("accepted");
        // Each frame is 44 bytes ('#1#', 40 x's, ';'). Ten drained frames never hold more than 44
        // bytes, while three left waiting would reach 132 bytes, past the 100-byte cap, on the
        // third append.
        const QByteArray frame = "#1#" + QByteArray(40, 'x') + ';';
        // 100 bytes without a ';' stay as rest and fill the cap exactly; 101 bytes exceed it.
        QTest::newRow("rest at the cap") << QList<QByteArray>{QByteArray(100, 'a')} << true << true;
        QTest::newRow("rest past the cap") << QList<QByteArray>{QByteArray(101, 'a')} << true << false;
        // '#1#' plus 60 bytes is 63 held; the next 60 would make 123, so the third append fails.
        QTest::newRow("rest grows past the cap")
            << QList<QByteArray>{QByteArray("#1#"), QByteArray(60, 'a'), QByteArray(60, 'a')} << true << false;
        // The 60 buffered bytes plus 61 more make 121, so this append fails even though its ';'
        // would close the message.
        QTest::newRow("long frame completed past the cap")
            << QList<QByteArray>{QByteArray(60, 'a'), QByteArray(60, 'a') + ';'} << true << false;
        QTest::newRow("frames taken free the cap") << QList<QByteArray>(10, frame) << true << true;
        QTest::newRow("frames left waiting fill the cap") << QList<QByteArray>(3, frame) << false << false;
        // 270 bytes of line breaks and blanks are all accepted, because whitespace outside a frame
        // does not pile up toward the cap.
        QTest::newRow("blank lines do not pile up")
            << QList<QByteArray>{QByteArray(90, '\n'), QByteArray(90, ' '), QByteArray(90, '\r')} << true << true;
    }
    void cap()
    {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(bool, taken);
        QFETCH(bool, accepted);
        // The cap is given to the constructor; the other slots use the default constructor.
        KR_FrameReader reader(100);
        bool ok = true;
        for (const QByteArray& read : reads) {
            // The && short-circuits, so after the first failure no more reads are appended; the
            // bound on pending bytes is still checked after every step.
            ok = ok && reader.func_Append(read);
            // The cap covers complete frames not yet taken as well as the unfinished rest, as the
            // 'frames left waiting' row shows.
            QVERIFY(reader.func_PendingBytes() <= 100);
            if (taken)
                func_Drain(reader);
        }
        QCOMPARE(ok, accepted);
    }

    // A new connection forgets the unfinished rest but keeps complete frames.
    void clearBuffer()
    {
        KR_FrameReader reader;
        QVERIFY(reader.func_Append(QByteArray("#1#a;#2#b;#3#c")));
        QVERIFY(reader.func_HasFrame());
        // Drops only the unfinished '#3#c'; frames 1 and 2 were already complete and stay queued
        // ahead of frame 4.
        reader.func_ClearBuffer();
        QVERIFY(reader.func_Append(QByteArray("#4#d;")));
        const QStringList expected{"1:a", "2:b", "4:d"};
        QCOMPARE(func_Drain(reader), expected);
        // Once drained, nothing is pending; the cleared rest does not come back.
        QCOMPARE(reader.func_PendingBytes(), 0);
    }

    void buildFrame_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("empty data") << 6 << QByteArray() << QByteArray("#6#;");
        QTest::newRow("fields") << 1025 << QByteArray("a|b") << QByteArray("#1025#a|b;");
        QTest::newRow("negative") << -1 << QByteArray("x") << QByteArray("#-1#x;");
    }
    void buildFrame()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, frame);
        // The built frame is then read back, so building and parsing are checked as a round trip.
        QCOMPARE(KR_FrameReader::func_BuildFrame(command, data), frame);
        KR_FrameReader reader;
        QVERIFY(reader.func_Append(frame));
        QVERIFY(reader.func_HasFrame());
        const KR_FrameReader::Frame parsed = reader.func_TakeFrame();
        QCOMPARE(parsed.var_Command, command);
        QCOMPARE(parsed.var_Data, data);
    }

    // The command is read like QByteArray::toInt: decimal, optional sign,
    // blanks around it.
    void parseCommand_data()
    {
        QTest::addColumn<QByteArray>("text");
        // These texts cover signs, leading zeros, inner blanks, a hex prefix, empty and sign-only
        // texts, the edges of int, overflow, surrounding whitespace, an exponent and a decimal
        // point.
        for (const char* text : {"12", " 12 ", "+5", "-0", "007", "1 2", "0x10", "", " ", "-", "+", "2147483647",
                                 "2147483648", "-2147483648", "-2147483649", "99999999999999999999", "\t\n3\r",
                                 "1e3", "1.0", "--1", "+-1"})
        {
            // Blanks and signs stay literal while tabs and line breaks are percent-encoded; the
            // quotes make the empty and blank-only rows distinct, readable names.
            QByteArray name = QByteArray(text).toPercentEncoding(" +-");
            QTest::newRow(("'" + name + "'").constData()) << QByteArray(text);
        }
    }
    void parseCommand()
    {
        QFETCH(QByteArray, text);
        bool expectedOk = false;
        // QByteArray::toInt in base 10 is the reference: func_ParseCommand must agree on whether a
        // text is accepted and, if it is, on the value.
        const int expected = text.toInt(&expectedOk, 10);
        // This starting value is compared only when the reference accepts the text, so what the
        // parser leaves in it on rejection is not checked.
        int value = -12345;
        // The text is passed as a pointer and a length, so the empty row is a zero-length text.
        QCOMPARE(KR_FrameReader::func_ParseCommand(text.constData(), text.size(), value), expectedOk);
        if (expectedOk)
            QCOMPARE(value, expected);
    }

    void safeField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "Table 'x' doesn't exist" << "Table 'x' doesn't exist";
        QTest::newRow("driver error with semicolon")
            << "You have an error near ';' at line 1; QMYSQL: Unable" << "You have an error near ',' at line 1, QMYSQL: Unable";
        // As the rows show, ';' becomes ',', '#' a blank and '|' a '/', and everything else,
        // non-ASCII text included, is kept; 'Part #12|A' becomes 'Part  12/A'.
        QTest::newRow("hash and bar") << "Part #12|A" << "Part  12/A";
        QTest::newRow("all three") << ";#|" << ", /";
        QTest::newRow("non-ASCII kept") << QString::fromUtf8("Größe; ü#") << QString::fromUtf8("Größe, ü ");
        QTest::newRow("empty") << QString() << QString();
    }
    void safeField()
    {
        QFETCH(QString, text);
        QFETCH(QString, safe);
        QCOMPARE(KR_FrameText::func_SafeField(text), safe);
        // The UTF-8 QByteArray overload must map the text the same way as the QString one.
        QCOMPARE(KR_FrameText::func_SafeField(text.toUtf8()), safe.toUtf8());

        // Whatever the text, it travels as one field of one frame.
        const QByteArray data = "1|" + KR_FrameText::func_SafeField(text.toUtf8());
        KR_FrameReader reader;
        QVERIFY(reader.func_Append(KR_FrameReader::func_BuildFrame(8, data)));
        QVERIFY(reader.func_HasFrame());
        QCOMPARE(reader.func_TakeFrame().var_Data.split('|').size(), 2);
        QVERIFY(!reader.func_HasFrame());
    }
};

// Only a core application is needed, since no widgets are used.
QTEST_GUILESS_MAIN(tst_KR_WireFrame)
#include "tst_KR_WireFrame.moc"

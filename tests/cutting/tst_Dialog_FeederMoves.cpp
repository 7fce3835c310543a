// The move progress dialogs driven by the server's answers through
// func_MoveFilesProgress, and the request text of a move.

#include "Dialog_FeederToLine.h"
#include "Dialog_LineToFeeder.h"
#include "KR_AnswerWait.h"
#include "KR_MessageBox.h"
#include "KR_ModeBase.h"
#include "TQuenlow_FeederDialogs.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

// Drives the feeder move dialogs through func_MoveFilesProgress as if the answers came from the
// server, recording message boxes instead of showing them. An answer's fields are split on '|':
// two fields rename a dialog's key, three finish a move, four report one row, and any other count
// is ignored.
class tst_Dialog_FeederMoves : public QObject
{
    Q_OBJECT

private:
    // Holds each message box as "title|text"; init empties it before every test.
    QStringList var_Boxes;

    // A row counts as marked once its item carries any icon; the tests check only that, not which
    // icon.
    static bool hasIcon(const QStandardItem* pItem) { return !pItem->data(Qt::DecorationRole).value<QIcon>().isNull(); }
    // Returns the first row whose first column has that text, or null.
    static QStandardItem* row(Dialog_LineToFeederToLine& pDialog, const QString& pName)
    {
        for (int r = 0; r < pDialog.var_Model.rowCount(); ++r) {
            if (pDialog.var_Model.item(r, 0)->text() == pName)
                return pDialog.var_Model.item(r, 0);
        }
        return nullptr;
    }
    // The dialogs start without a close button and gain one when a move fails, times out or loses
    // its answers.
    static bool closable(const QDialog& pDialog) { return pDialog.windowFlags().testFlag(Qt::WindowCloseButtonHint); }

private slots:
    void initTestCase()
    {
        // Replaces the message boxes for the whole run; every box is recorded and answered OK, so
        // no test blocks on a modal dialog.
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes.append(pTitle + QLatin1Char('|') + pText);
            return QMessageBox::Ok;
        });
    }
    void init() { var_Boxes.clear(); }
    // Each test must leave no dialog registered, so a dialog that closes itself, or one the test
    // deletes, has to be gone from var_LineFeederDialogs by this point.
    void cleanup() { QCOMPARE(TQuenlow_NS::var_LineFeederDialogs.size(), 0); }

    void feederToLineRows()
    {
        // The line text is used as given, so " 2" leaves two blanks in the title.
        Dialog_FeederToLine dialog(QStringLiteral(" 2"), {QStringLiteral("P1"), QStringLiteral("P2")}, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("FEEDER TO LINE  2"));
        QStringList names;
        for (int r = 0; r < dialog.var_Model.rowCount(); ++r)
            names.append(dialog.var_Model.item(r, 0)->text());
        // Feeder to line lists a read step, one row per program, the job list step and the save
        // step; line to feeder lists only the programs.
        QCOMPARE(names, (QStringList{"Reading Data from Database", "P1", "P2", "Creating SlabStock Joblist",
                                     "Saving Data to Database"}));
        QVERIFY(!closable(dialog));
        // A maximum of 0 makes the bar a busy indicator until the server's first answer.
        QCOMPARE(dialog.var_ProgressBar->maximum(), 0);
        Dialog_LineToFeeder back(QStringLiteral("3"), {QStringLiteral("P1")}, nullptr);
        QCOMPARE(back.windowTitle(), QStringLiteral("LINE 3 TO FEEDER"));
        QCOMPARE(back.var_Model.rowCount(), 1);
    }

    // Start, steps and a successful finish: the dialog closes itself.
    void successfulMove()
    {
        QPointer<Dialog_FeederToLine> dialog = new Dialog_FeederToLine(QStringLiteral("1"),
                                                                       {QStringLiteral("P1"), QStringLiteral("FEEDER_TOLINE_SQL_READ"), QStringLiteral("P1")}, nullptr);
        // The dialog stays registered under the request id until the server names the move.
        TQuenlow_NS::func_RegisterFeederDialog(dialog, QStringLiteral("Temp_9"));
        dialog->show();
        // With two fields, the request id Temp_9 is replaced by the server's key Feeder_7, and the
        // maximum becomes the 6 rows: read, three programs, job list and save.
        TQuenlow_NS::func_MoveFilesProgress("Feeder_7|Temp_9");
        QVERIFY(!TQuenlow_NS::var_LineFeederDialogs.contains(QStringLiteral("Temp_9")));
        QCOMPARE(TQuenlow_NS::var_LineFeederDialogs.value(QStringLiteral("Feeder_7")).data(), dialog.data());
        QCOMPARE(dialog->var_ProgressBar->maximum(), 6);
        // A step name marks its step row even when a program has the same name. The fields are
        // key, name, code and text; the text goes into the second column and its tooltip.
        TQuenlow_NS::func_MoveFilesProgress("Feeder_7|FEEDER_TOLINE_SQL_READ|1|done");
        QVERIFY(hasIcon(dialog->var_Item_SqlRead));
        QCOMPARE(dialog->var_Model.item(0, 1)->text(), QStringLiteral("done"));
        QCOMPARE(dialog->var_Model.item(0, 1)->toolTip(), QStringLiteral("done"));
        QVERIFY(!hasIcon(dialog->var_Model.item(2, 0))); // the program of that name is not marked
        TQuenlow_NS::func_MoveFilesProgress("Feeder_7|P1|1|written");
        QVERIFY(hasIcon(dialog->var_Model.item(1, 0)));
        QCOMPARE(dialog->var_Model.item(1, 1)->text(), QStringLiteral("written"));
        QVERIFY(!hasIcon(dialog->var_Model.item(3, 0))); // only the upper of two rows of one name
        // Worked count: the read step, P1 and an unknown name each add one, 3 in all; an unknown
        // name changes no row.
        TQuenlow_NS::func_MoveFilesProgress("Feeder_7|UNKNOWN|1|");
        QCOMPARE(dialog->var_ProgressBar->value(), 3);
        TQuenlow_NS::func_MoveFilesProgress("Feeder_7|P1|1|a|b"); // five fields: ignored
        QCOMPARE(dialog->var_ProgressBar->value(), 3);
        // Three fields finish the move. Code 1 fills the bar and, with no failure, the dialog
        // closes itself shortly after, so the test waits up to 10 s for it to be destroyed and
        // unregistered.
        TQuenlow_NS::func_MoveFilesProgress("Feeder_7|1|");
        QCOMPARE(dialog->var_ProgressBar->value(), dialog->var_ProgressBar->maximum());
        QVERIFY(var_Boxes.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
        QVERIFY(TQuenlow_NS::var_LineFeederDialogs.isEmpty());
    }

    // A failed finish (also the server's refusal under the request id, and a
    // code that is not a number) warns and leaves the dialog open with its
    // close button; a later success does not close it.
    void failedMove_data()
    {
        QTest::addColumn<QByteArrayList>("answers");
        QTest::addColumn<QString>("box");
        // Each box is titled with the dialog's window title; a refusal can arrive under the
        // request id, before any rename.
        QTest::newRow("finish 0") << QByteArrayList{"Feeder_7|Temp_9", "Feeder_7|0|disk full"} << "LINE TO FEEDER 2|disk full";
        QTest::newRow("refusal under the request id")
            << QByteArrayList{"Temp_9|0|The feeder is reserved by Olivia Office."}
            << "LINE TO FEEDER 2|The feeder is reserved by Olivia Office.";
        QTest::newRow("code not a number") << QByteArrayList{"Feeder_7|Temp_9", "Feeder_7|x|odd"} << "LINE TO FEEDER 2|odd";
    }
    void failedMove()
    {
        QFETCH(QByteArrayList, answers);
        QFETCH(QString, box);
        QPointer<Dialog_LineToFeeder> dialog = new Dialog_LineToFeeder(QStringLiteral("2"), {QStringLiteral("P1")}, nullptr);
        TQuenlow_NS::func_RegisterFeederDialog(dialog, QStringLiteral("Temp_9"));
        dialog->show();
        for (const QByteArray& answer : answers)
            TQuenlow_NS::func_MoveFilesProgress(answer);
        QCOMPARE(var_Boxes, QStringList{box});
        // var_Failed keeps the dialog open, so the later finish with code 1, sent under whatever
        // key the dialog now has, does not close it.
        QVERIFY(dialog->var_Failed);
        QVERIFY(closable(*dialog));
        QVERIFY(dialog->isVisible());
        TQuenlow_NS::func_MoveFilesProgress(dialog->var_Key.toUtf8() + "|1|");
        QVERIFY(dialog->isVisible());
        // Deleted here because it never closes itself, so cleanup finds the registry empty.
        delete dialog.data();
    }

    // A program or step that failed: the finish, a success on the wire,
    // leaves the dialog open with its close button and the failure shown.
    void failedRow_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("row");
        // Row 0 is the read step, 1 the program P1 and 2 the job list step.
        QTest::newRow("program") << QByteArray("Feeder_7|P1|0|No PGM") << 1;
        QTest::newRow("job list") << QByteArray("Feeder_7|FEEDER_TOLINE_STOCKFILE|0|Program list is empty.") << 2;
    }
    void failedRow()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, row);
        QPointer<Dialog_FeederToLine> dialog = new Dialog_FeederToLine(QStringLiteral("1"), {QStringLiteral("P1")}, nullptr);
        TQuenlow_NS::func_RegisterFeederDialog(dialog, QStringLiteral("Temp_9"));
        dialog->show();
        // Sends the rename, the failing row and a finish with code 1, in that order.
        for (const QByteArray& step : {QByteArray("Feeder_7|Temp_9"), answer, QByteArray("Feeder_7|1|")})
            TQuenlow_NS::func_MoveFilesProgress(step);
        QVERIFY(hasIcon(dialog->var_Model.item(row, 0)));
        // The row shows the answer's last field as its text.
        QCOMPARE(dialog->var_Model.item(row, 1)->text(), QString::fromUtf8(answer.split('|').last()));
        // A clean finish would close the dialog by itself, without a close button.
        QVERIFY(dialog->var_Failed);
        QVERIFY(closable(*dialog));
        QVERIFY(dialog->isVisible());
        QVERIFY(var_Boxes.isEmpty());
        delete dialog.data();
    }

    // A lost connection: the dialog says so and can be closed.
    void answersLost()
    {
        // Lives on the stack and is destroyed at the end of the test, before cleanup checks the
        // registry.
        Dialog_FeederToLine dialog(QStringLiteral("1"), {QStringLiteral("P1")}, nullptr);
        TQuenlow_NS::func_RegisterFeederDialog(&dialog, QStringLiteral("Temp_1"));
        // No box is shown: the lost connection is reported only in the bar's text.
        dialog.func_AnswersLost();
        QVERIFY(closable(dialog));
        QVERIFY(dialog.var_ProgressBar->format().contains(QStringLiteral("lost")));
        QVERIFY(var_Boxes.isEmpty());
    }

    // No answer in time: the dialog says so, can be closed and tells the
    // screen; answers that come later still show and a success closes it.
    void noAnswer_data()
    {
        QTest::addColumn<int>("answersBefore"); // answers before the silence
        QTest::newRow("silent from the start") << 0;
        QTest::newRow("silent after the start") << 1;
        QTest::newRow("silent after a step") << 2;
    }
    void noAnswer()
    {
        QFETCH(int, answersBefore);
        KR_ModeBase screen(nullptr);
        QSignalSpy silent(&screen, &KR_ModeBase::signal_ServerNotAnswering);
        QPointer<Dialog_FeederToLine> dialog =
            new Dialog_FeederToLine(QStringLiteral("1"), {QStringLiteral("P1")}, &screen);
        // The 200 ms timeout appears in the message as 0.2 s and keeps the wait short; the
        // screen's signal is awaited for up to 30 s.
        dialog->var_AnswerWait->var_TimeOut = 200;
        TQuenlow_NS::func_RegisterFeederDialog(dialog, QStringLiteral("Temp_5"));
        dialog->show();
        // Zero, one or two answers come before the silence, so the timer is checked from the
        // start, after the rename and after a step.
        if (answersBefore > 0)
            TQuenlow_NS::func_MoveFilesProgress("Feeder_5|Temp_5");
        if (answersBefore > 1)
            TQuenlow_NS::func_MoveFilesProgress("Feeder_5|FEEDER_TOLINE_SQL_READ|1|done");
        QTRY_COMPARE_WITH_TIMEOUT(silent.count(), 1, 30000);
        QVERIFY(closable(*dialog));
        QCOMPARE(dialog->var_ProgressBar->format(),
                 QStringLiteral("The server did not answer within 0.2 s: the move may still end on the server."));
        // With no answer yet, the key is still Temp_5, so the rename must come first for the late
        // row to reach the dialog.
        if (answersBefore == 0)
            TQuenlow_NS::func_MoveFilesProgress("Feeder_5|Temp_5");
        TQuenlow_NS::func_MoveFilesProgress("Feeder_5|P1|1|written");
        // A late row answer puts the percentage format back.
        QCOMPARE(dialog->var_ProgressBar->format(), QStringLiteral("%p%"));
        TQuenlow_NS::func_MoveFilesProgress("Feeder_5|1|");
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
        // The success after the silence does not signal the screen again.
        QCOMPARE(silent.count(), 1);
        QVERIFY(var_Boxes.isEmpty());
    }

    // Answers for unknown keys change nothing.
    void unknownKeys()
    {
        // Covers an unknown request id, an unknown key and an empty answer.
        TQuenlow_NS::func_MoveFilesProgress("Feeder_1|Temp_404");
        TQuenlow_NS::func_MoveFilesProgress("Feeder_1|0|x");
        TQuenlow_NS::func_MoveFilesProgress("");
        QVERIFY(var_Boxes.isEmpty());
    }

    void request_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QByteArray>("data");
        // The request is the id, the trimmed line and the programs joined by commas, separated by
        // '|' and encoded as UTF-8.
        QTest::newRow("trimmed line") << " 2" << QStringList{"P1", "P2"} << QByteArray("Temp_5|2|P1,P2");
        QTest::newRow("utf-8") << "1" << QStringList{"É_1"} << QString::fromUtf8("Temp_5|1|É_1").toUtf8();
    }
    void request()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, programs);
        QFETCH(QByteArray, data);
        QCOMPARE(TQuenlow_NS::func_FeederMoveRequest(QStringLiteral("Temp_5"), line, programs), data);
        // Only the prefix is fixed; the rest of a new id is not checked.
        QVERIFY(TQuenlow_NS::func_NewRequestId().startsWith(QStringLiteral("Temp_")));
    }
};

QTEST_MAIN(tst_Dialog_FeederMoves)
#include "tst_Dialog_FeederMoves.moc"

// The nesting-finished dialog offscreen on temporary folders: counts, a
// transfer with its progress and messages, refused folders in "Details:",
// and closing during a transfer through the stop question.

#include "KR_DemoNetwork.h"
#include "KR_NestingFolderSettings.h"
#include "Dialog_NestingFinished.h"
#include "Mode_Nesting.h"
#include "KR_MessageBox.h"
#include "KR_Static.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>

using Folder = KR_Thread_NestingFinished::NestingFolders;

namespace
{
// Creates any missing parent folders, then a one-byte file; true only when that byte was written.
bool touch(const QString& pPath)
{
    QDir().mkpath(QFileInfo(pPath).path());
    QFile file(pPath);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// Item texts in row order. When both optional pointers are given, each row's icon is compared as a
// 16-pixel image with the error icon, and *pAllErrors is cleared on a mismatch. It is never set to
// true here, so the caller starts it at true.
QStringList texts(const QListWidget* pList, bool* pAllErrors = nullptr, const QIcon* pErrorIcon = nullptr)
{
    QStringList list;
    for (int row = 0; row < pList->count(); ++row) {
        list << pList->item(row)->text();
        if (pAllErrors && pErrorIcon
            && pList->item(row)->icon().pixmap(16).toImage() != pErrorIcon->pixmap(16).toImage())
            *pAllErrors = false;
    }
    return list;
}
} // namespace

// Runs the nesting-finished dialog with its settings and message boxes routed to this object. Each
// test gets fresh local and network folders.
class tst_Dialog_NestingFinished : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    // The dialog reads its folder settings from this INI file in the temporary folder, registered
    // under "TovikQuenlow".
    std::unique_ptr<QSettings> var_Settings;
    QString var_Local;
    QString var_Lan;
    // Each question the dialog asks, recorded as "title|text".
    QList<QString> var_Questions;
    // The button the message handler returns to the dialog; init sets it back to No.
    QMessageBox::StandardButton var_Answer = QMessageBox::No;

    template <typename T> static T* child(QObject* pDialog, const char* pName)
    {
        // By object name; a missing widget is logged before the null is returned, so a renamed
        // widget shows in the output.
        T* widget = pDialog->findChild<T*>(QLatin1String(pName));
        if (!widget)
            qWarning("no widget %s", pName);
        return widget;
    }

    void setSettings()
    {
        const QMap<QString, QString> values = func_NestingFolderSettings(var_Local, var_Lan);
        // Cleared first so that keys an earlier test changed, such as the refusals' empty target,
        // do not carry over.
        var_Settings->clear();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            var_Settings->setValue(it.key(), it.value());
    }

    // Runs a transfer to its end: the dialog is ready for a new calculation.
    void move(Dialog_NestingFinished* pDialog)
    {
        auto* calc = child<QPushButton>(pDialog, "var_Button_Calc");
        auto* moveButton = child<QPushButton>(pDialog, "var_Button_Move");
        QVERIFY(moveButton->isEnabled());
        QTest::mouseClick(moveButton, Qt::LeftButton);
        // Right after the click both buttons are off and the dialog holds no var_Thread.
        QVERIFY(!calc->isEnabled() && !moveButton->isEnabled());
        QVERIFY(!pDialog->var_Thread);
        // Calc comes back on within 30 s; Move stays off until the next calculation, and
        // var_Thread is set again.
        QTRY_VERIFY_WITH_TIMEOUT(calc->isEnabled(), 30000);
        QVERIFY(!moveButton->isEnabled());
        QVERIFY(pDialog->var_Thread);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(var_Dir.isValid());
        var_Settings.reset(new QSettings(var_Dir.filePath("module.ini"), QSettings::IniFormat));
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
        // Installed once for the whole run; it records the question and answers with whatever
        // var_Answer holds at that moment.
        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Questions.append(pTitle + QLatin1Char('|') + pText);
            return var_Answer;
        });
    }

    void cleanupTestCase()
    {
        // Removes the handler and the settings entry before var_Settings is destroyed with this
        // object.
        KR_MessageBox::func_SetHandler({});
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    }

    void init()
    {
        var_Questions.clear();
        var_Answer = QMessageBox::No;
        // Shared across tests, so each test gets its own numbered pair, local0/lan0, then
        // local1/lan1; files from an earlier test are never counted.
        static int run = 0;
        var_Local = var_Dir.filePath(QStringLiteral("local%1").arg(run));
        var_Lan = var_Dir.filePath(QStringLiteral("lan%1").arg(run++));
        setSettings();
    }

    // Counts per folder, then the move: the files reach their network
    // folders, the purge folders are emptied, each bar reaches its count and
    // the dialog waits for a new calculation.
    void moveWithProgress()
    {
        // Chosen so that not every file counts: NP has two .est files and a .txt and is expected
        // to count 2; LAY has l.pdf and l.est and is expected to count 1, with l.pdf moved and
        // l.est kept.
        for (const QString& file : QStringList{"NP/a.est", "NP/b.est", "NP/note.txt", "CNC/c1.est", "CNC/c2.est",
                                               "CNC/c3.est", "JET/j.est", "LAY/l.pdf", "LAY/l.est", "PRJ/p.est"})
            QVERIFY(touch(var_Local + QLatin1Char('/') + file));
        // An empty BKP folder counts 0 and is still reported as moved.
        QVERIFY(QDir().mkpath(var_Local + "/BKP"));

        QPointer<Dialog_NestingFinished> dialog = new Dialog_NestingFinished(nullptr);
        dialog->showNormal();
        auto* calc = child<QPushButton>(dialog, "var_Button_Calc");
        auto* moveButton = child<QPushButton>(dialog, "var_Button_Move");
        // Move stays disabled until a calculation has run.
        QVERIFY(calc->isEnabled() && !moveButton->isEnabled());
        QTest::mouseClick(calc, Qt::LeftButton);
        QVERIFY(moveButton->isEnabled());

        struct Row
        {
            const char* counter;
            const char* bar;
            int count;
        };
        const Row rows[] = {{"var_TotalQty_NParts", "var_PBar_NParts", 2},
                            {"var_TotalQty_NPartsCNC", "var_PBar_NPartsCNC", 3},
                            {"var_TotalQty_NPartsJet", "var_PBar_NPartsJet", 1},
                            {"var_TotalQty_NPartsBkp", "var_PBar_NPartsBkp", 0},
                            {"var_TotalQty_Layouts", "var_PBar_Layouts", 1},
                            {"var_TotalQty_Projects", "var_PBar_Projects", 1},
                            // No slab templates: nothing is taken as a standing program.
                            {"var_TotalQty_SPrograms", "var_PBar_SPrograms", 0}};
        // The highest value each bar reached. After the move every bar is reset to a maximum of
        // 100 and a value of 0, so only valueChanged shows the progress.
        QMap<QString, int> highest;
        for (const Row& row : rows) {
            QCOMPARE(child<QLineEdit>(dialog, row.counter)->text(), QStringLiteral("%1 pcs.").arg(row.count));
            auto* bar = child<QProgressBar>(dialog, row.bar);
            QCOMPARE(bar->maximum(), row.count);
            QCOMPARE(bar->value(), 0);
            connect(bar, &QProgressBar::valueChanged, this,
                    [&highest, row](int pValue) { highest[row.bar] = qMax(highest.value(row.bar), pValue); });
        }
        QVERIFY(child<QListWidget>(dialog, "var_Details")->count() == 0);

        move(dialog);
        for (const Row& row : rows) {
            // For example, the CNC bar must have reached 3, one step per file.
            QCOMPARE(highest.value(row.bar), row.count);
            QVERIFY(child<QLineEdit>(dialog, row.counter)->text().isEmpty());
            QCOMPARE(child<QProgressBar>(dialog, row.bar)->maximum(), 100);
            QCOMPARE(child<QProgressBar>(dialog, row.bar)->value(), 0);
        }
        // NP and SP, which have no network key, are purged; the others are moved, in this order.
        QCOMPARE(texts(child<QListWidget>(dialog, "var_Details")),
                 (QStringList{"Folder 'NESTEDPARTS' has been purged successfully",
                              "Folder 'NESTEDPARTS_CNC' has been moved successfully",
                              "Folder 'NESTEDPARTS_JET' has been moved successfully",
                              "Folder 'NESTEDPARTS_BKP' has been moved successfully",
                              "Folder 'LAYOUTS' has been moved successfully",
                              "Folder 'PROJECTS' has been moved successfully",
                              "Folder 'STANDING_PROGRAMS' has been purged successfully"}));
        for (const char* gone : {"NP/a.est", "NP/b.est", "CNC/c1.est", "CNC/c3.est", "JET/j.est", "LAY/l.pdf", "PRJ/p.est"})
            QVERIFY2(!QFile::exists(var_Local + QLatin1Char('/') + QLatin1String(gone)), gone);
        for (const char* kept : {"NP/note.txt", "LAY/l.est"})
            QVERIFY2(QFile::exists(var_Local + QLatin1Char('/') + QLatin1String(kept)), kept);
        for (const char* moved : {"CNC/c1.est", "CNC/c2.est", "CNC/c3.est", "JET/j.est", "LAY/l.pdf", "PRJ/p.est"})
            QVERIFY2(QFile::exists(var_Lan + QLatin1Char('/') + QLatin1String(moved)), moved);
        // Purged folders are emptied locally and not copied to the network side.
        QVERIFY(!QFile::exists(var_Lan + "/NP"));

        // No transfer running: the dialog closes at once, without a question.
        QVERIFY(dialog->close());
        // The dialog deletes itself after closing, so the QPointer goes null; demoPlant turns that
        // off for its stack object.
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 10000);
        QVERIFY(var_Questions.isEmpty());
    }

    // Folders whose settings are empty or point back at themselves are
    // listed in "Details:" and left alone, also when an earlier calculation
    // had them registered.
    void refusalsInDetails()
    {
        for (const QString& file : QStringList{"LAY/l.pdf", "PRJ/p.est", "CNC/c.est"})
            QVERIFY(touch(var_Local + QLatin1Char('/') + file));
        QPointer<Dialog_NestingFinished> dialog = new Dialog_NestingFinished(nullptr);
        dialog->showNormal();
        auto* calc = child<QPushButton>(dialog, "var_Button_Calc");
        auto* details = child<QListWidget>(dialog, "var_Details");
        QTest::mouseClick(calc, Qt::LeftButton);
        // With valid settings, the first calculation refuses nothing and counts the one layout.
        QCOMPARE(details->count(), 0);
        QCOMPARE(child<QLineEdit>(dialog, "var_TotalQty_Layouts")->text(), QStringLiteral("1 pcs."));

        // An empty target, and a target equal to the folder's own local path: the two ways a
        // folder is refused.
        var_Settings->setValue("NETWORK/Folder/Layouts", QString());
        var_Settings->setValue("NETWORK/Folder/Nesting_Projects", var_Local + "/PRJ");
        QTest::mouseClick(calc, Qt::LeftButton);
        bool allErrors = true;
        // Both lines must carry the error icon. PROJECTS comes before LAYOUTS, and the refused
        // folders' counts drop to 0.
        QCOMPARE(texts(details, &allErrors, &dialog->var_Icon_Error),
                 (QStringList{"Folder 'PROJECTS' is left alone: its target is its own folder (" + var_Local + "/PRJ)",
                              "Folder 'LAYOUTS' is left alone: the setting \"NETWORK/Folder/Layouts\" is empty"}));
        QVERIFY(allErrors);
        QCOMPARE(child<QLineEdit>(dialog, "var_TotalQty_Layouts")->text(), QStringLiteral("0 pcs."));
        QCOMPARE(child<QLineEdit>(dialog, "var_TotalQty_Projects")->text(), QStringLiteral("0 pcs."));

        // The move still handles the other folders: CNC's file crosses while the LAY and PRJ files
        // stay.
        move(dialog);
        QVERIFY(QFile::exists(var_Local + "/LAY/l.pdf"));
        QVERIFY(QFile::exists(var_Local + "/PRJ/p.est"));
        QVERIFY(!QFile::exists(var_Local + "/CNC/c.est"));
        QVERIFY(QFile::exists(var_Lan + "/CNC/c.est"));
        const QStringList messages = texts(details);
        QVERIFY(!messages.contains("Folder 'LAYOUTS' has been purged successfully"));
        QVERIFY(!messages.contains("Folder 'LAYOUTS' has been moved successfully"));
        QVERIFY(messages.contains("Folder 'NESTEDPARTS_CNC' has been moved successfully"));
        // Deleted directly because this test never closes the dialog.
        delete dialog;
    }

    // The demo plant's settings give every folder a source and a target.
    void demoPlant()
    {
        const QString ini = var_Dir.filePath("demo.ini");
        // An empty result means the demo network, its INI file and its server folder were written.
        const QString demoFailed = KR_DemoNetwork::write(var_Dir.filePath("demo_net"), ini, var_Dir.filePath("demo_srv"));
        QVERIFY2(demoFailed.isEmpty(), qPrintable(demoFailed));
        QSettings settings(ini, QSettings::IniFormat);
        // The demo settings are registered only around the Calc click. The checks after restoring
        // the test's own settings still pass, so the results were taken at calculation time.
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), &settings);
        Dialog_NestingFinished dialog(nullptr);
        // The dialog lives on the stack, so closing must not delete it.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        QTest::mouseClick(child<QPushButton>(&dialog, "var_Button_Calc"), Qt::LeftButton);
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Settings.get());
        QCOMPARE(texts(child<QListWidget>(&dialog, "var_Details")), QStringList());
        // Five nested parts from the demo plant's NP folder.
        QCOMPARE(child<QLineEdit>(&dialog, "var_TotalQty_NParts")->text(), QStringLiteral("5 pcs."));
        QVERIFY(child<QPushButton>(&dialog, "var_Button_Move")->isEnabled());
    }

    // The page goes (unload, exit) while its "Local -> LAN" dialog is open:
    // the dialog goes with it and its end does not reach the page.
    void pageGoesWithDialogOpen()
    {
        auto* page = new Mode_Nesting(nullptr);
        // Opens the dialog as a child of the page and disables the page while it is open.
        page->slot_TriggeredAction_Finished();
        QPointer<Dialog_NestingFinished> dialog = page->findChild<Dialog_NestingFinished*>();
        QVERIFY(dialog);
        QVERIFY(!page->isEnabled());
        delete page;
        // The dialog is destroyed with its parent page.
        QVERIFY(dialog.isNull());
    }

    // Closing during a transfer asks; No keeps it going, Yes stops it at the
    // next check point and closes the dialog once the worker has ended.
    void closeDuringTransfer()
    {
        for (const QString& file : QStringList{"CNC/a.est", "CNC/b.est", "CNC/c.est", "PRJ/p.est"})
            QVERIFY(touch(var_Local + QLatin1Char('/') + file));
        QPointer<Dialog_NestingFinished> dialog = new Dialog_NestingFinished(nullptr);
        dialog->showNormal();
        QTest::mouseClick(child<QPushButton>(dialog, "var_Button_Calc"), Qt::LeftButton);

        // The worker waits after its first entry until the test lets it go on.
        QSemaphore reached;
        QSemaphore goOn;
        KR_Thread_NestingFinished* worker = dialog->var_Thread;
        QVERIFY(worker);
        // A direct connection runs this in the worker's thread, so the worker blocks after its
        // first file (pQty 1) until goOn is released; the 60 s limit keeps it from waiting
        // forever.
        connect(worker, &KR_Thread_NestingFinished::signal_SetProgress, worker,
                [&](Folder, int pQty) {
                    if (pQty == 1) {
                        reached.release();
                        goOn.tryAcquire(1, 60000);
                    }
                },
                Qt::DirectConnection);
        QList<QPair<QString, bool>> messages;
        // A receiver in the test's thread, so messages come queued; sendPostedEvents below
        // delivers any still pending before they are compared.
        QObject context;
        connect(worker, &KR_Thread_NestingFinished::signal_Message, &context,
                [&messages](QString pMsg, bool pIsError) { messages.append({pMsg, pIsError}); });

        QTest::mouseClick(child<QPushButton>(dialog, "var_Button_Move"), Qt::LeftButton);
        QVERIFY(reached.tryAcquire(1, 30000));

        var_Answer = QMessageBox::No;
        // Answered No: close is refused, one question is recorded and no stop is requested.
        QVERIFY(!dialog->close());
        QCOMPARE(var_Questions,
                 QList<QString>{"NESTING FINISHED|'Files moving' process is running. Do you want to stop?"});
        QVERIFY(!dialog->var_CloseRequested);
        QVERIFY(!KR_Thread_NestingFinished::var_StopRequested);

        var_Answer = QMessageBox::Yes;
        // Answered Yes: close still returns false and the dialog stays visible, but the worker's
        // static stop flag is set.
        QVERIFY(!dialog->close());
        QCOMPARE(var_Questions.size(), 2);
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(KR_Thread_NestingFinished::var_StopRequested);
        // Lets the worker go on; it sees the stop at its next check and ends, and then the dialog
        // closes itself.
        goOn.release();

        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 30000);
        QCoreApplication::sendPostedEvents();
        // The empty NP folder is purged and CNC is reported moved before the stop message, which
        // is flagged as an error.
        QCOMPARE(messages, (QList<QPair<QString, bool>>{{"Folder 'NESTEDPARTS' has been purged successfully", false},
                                                        {"Folder 'NESTEDPARTS_CNC' has been moved successfully", false},
                                                        {"Moving process is being stopped", true}}));
        // Only the first CNC file crossed before the stop; the rest of CNC and the PRJ file stay
        // local.
        QVERIFY(QFile::exists(var_Lan + "/CNC/a.est"));
        QVERIFY(!QFile::exists(var_Local + "/CNC/a.est"));
        for (const char* kept : {"CNC/b.est", "CNC/c.est", "PRJ/p.est"})
            QVERIFY2(QFile::exists(var_Local + QLatin1Char('/') + QLatin1String(kept)), kept);
    }
};

// Creates the QApplication the widgets need and runs every private slot in turn.
QTEST_MAIN(tst_Dialog_NestingFinished)
#include "tst_Dialog_NestingFinished.moc"

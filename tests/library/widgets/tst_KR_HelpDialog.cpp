/*
 * Tests a help dialog against a small help collection. initTestCase runs the help generator on the
 * fixture pages, then registers the output in a collection file inside a temporary directory.
 * Every later test opens a new KR_HelpDialog on that collection, so initTestCase must run first.
 * Each test finds the dialog's engine, browser and tabs by type or object name, then drives the
 * contents and index views. What the browser shows and loads is compared with the raw fixture
 * files or with a plain QTextBrowser.
 */
#include "KR_HelpBrowser.h"
#include "KR_HelpDialog.h"

#include <QDir>
#include <QFile>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

class tst_KR_HelpDialog : public QObject
{
    Q_OBJECT

private:
    // Holds the generated .qch and .qhc files and local.html for the whole run; QTemporaryDir
    // removes them when the test object is destroyed.
    QTemporaryDir var_Dir;
    // Path of the collection file; it stays empty until initTestCase sets it.
    QString var_Collection;

    // Reads a fixture file's raw bytes for byte-for-byte comparison, or returns an empty array if
    // the file cannot be opened.
    static QByteArray fixture(const QString& pName)
    {
        QFile file(QStringLiteral(KR_HELP_FIXTURE "/") + pName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Depth-first search: each row's column-0 text is checked before its children. For example,
    // "Page One" under a top-level entry is found by recursing from row 0. An invalid index means
    // no match.
    static QModelIndex findTitle(QAbstractItemModel* pModel, const QString& pTitle, const QModelIndex& pParent = {})
    {
        for (int row = 0; row < pModel->rowCount(pParent); ++row) {
            const QModelIndex index = pModel->index(row, 0, pParent);
            if (index.data().toString() == pTitle)
                return index;
            const QModelIndex child = findTitle(pModel, pTitle, index);
            if (child.isValid())
                return child;
        }
        return {};
    }

private slots:
    // A small collection built from the fixture pages, as the build does.
    void initTestCase()
    {
        QVERIFY(var_Dir.isValid());
        const QString qch = var_Dir.filePath(QStringLiteral("fixture.qch"));
        QProcess generator;
        generator.start(QStringLiteral(KR_QHELPGENERATOR),
                        {QStringLiteral(KR_HELP_FIXTURE "/fixture.qhp"), QStringLiteral("-o"), qch});
        // Allows the generator up to 60 s; this also fails if the process never started.
        QVERIFY(generator.waitForFinished(60000));
        // On a nonzero exit, the generator's stderr becomes the failure message.
        QVERIFY2(generator.exitCode() == 0, generator.readAllStandardError().constData());

        var_Collection = var_Dir.filePath(QStringLiteral("fixture.qhc"));
        QHelpEngineCore engine(var_Collection);
        // The engine core is read-only by default, which would stop setupData from creating the
        // collection file that does not exist yet.
        engine.setReadOnly(false);
        QVERIFY(engine.setupData());
        // The engine is a local, so the collection is closed again before any test opens it.
        QVERIFY2(engine.registerDocumentation(qch), qPrintable(engine.error()));
    }

    void form()
    {
        QPointer<KR_HelpDialog> dialog = new KR_HelpDialog(nullptr, var_Collection);
        QCOMPARE(dialog->objectName(), QStringLiteral("KR_HelpDialog"));
        QCOMPARE(dialog->size(), QSize(1032, 665));
        QCOMPARE(dialog->minimumSize(), QSize(1000, 650));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("HELP"));
        QVERIFY(!dialog->windowIcon().isNull());
        QVERIFY(dialog->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(dialog->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(dialog->testAttribute(Qt::WA_DeleteOnClose));

        auto* splitter = dialog->findChild<QSplitter*>(QStringLiteral("splitter"));
        QVERIFY(splitter);
        QCOMPARE(splitter->handleWidth(), 2);
        QVERIFY(!splitter->childrenCollapsible());
        auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("var_TabWidget"));
        QVERIFY(tabs);
        QCOMPARE(tabs->maximumWidth(), 300);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Contents"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Index"));
        delete dialog;
    }

    // Activating a contents entry shows its page, with the image and the
    // style sheet loaded from the collection.
    void contentsOpenPages()
    {
        QPointer<KR_HelpDialog> dialog = new KR_HelpDialog(nullptr, var_Collection);
        // Guarded so the test can check, after close, that the engine died with the dialog.
        QPointer<QHelpEngine> engine = dialog->findChild<QHelpEngine*>();
        QVERIFY(engine);
        auto* browser = dialog->findChild<KR_HelpBrowser*>(QStringLiteral("var_TextBrowser"));
        QVERIFY(browser);

        QHelpContentModel* model = engine->contentModel();
        // The content model fills asynchronously, so the test polls for up to 30 s before the
        // entry exists.
        QTRY_VERIFY_WITH_TIMEOUT(findTitle(model, QStringLiteral("Page One")).isValid(), 30000);
        const QModelIndex page = findTitle(model, QStringLiteral("Page One"));
        // Emitting activated directly needs no shown window or geometry.
        emit engine->contentWidget()->activated(page);

        const QUrl pageUrl(QStringLiteral("qthelp://test.fixture.help/doc/page1.html"));
        QCOMPARE(browser->source(), pageUrl);
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Page one text")));
        const QUrl imageUrl = pageUrl.resolved(QUrl(QStringLiteral("dot.png")));
        // An image already present among the document's resources shows that loading the page
        // fetched it.
        QVERIFY(!browser->document()->resource(QTextDocument::ImageResource, imageUrl).isNull());

        QCOMPARE(browser->loadResource(QTextDocument::ImageResource, imageUrl).toByteArray(), fixture(QStringLiteral("dot.png")));
        QCOMPARE(browser->loadResource(QTextDocument::StyleSheetResource, pageUrl.resolved(QUrl(QStringLiteral("style.css")))).toByteArray(),
                 fixture(QStringLiteral("style.css")));

        // Closing deletes the dialog and its engine.
        dialog->close();
        // WA_DeleteOnClose deletes through the event loop, so the check has to poll.
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(engine.isNull());
    }

    // One click shows a contents entry's page; an index entry shows its page
    // when clicked or activated.
    void clicksOpenPages_data()
    {
        QTest::addColumn<bool>("index");
        QTest::addColumn<bool>("click");
        QTest::newRow("contents, one click") << false << true;
        QTest::newRow("index, one click") << true << true;
        QTest::newRow("index, activated") << true << false;
    }

    void clicksOpenPages()
    {
        QFETCH(bool, index);
        QFETCH(bool, click);
        auto* dialog = new KR_HelpDialog(nullptr, var_Collection);
        // The dialog must be shown and exposed so that views have geometry for visualRect and
        // mouse clicks.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* engine = dialog->findChild<QHelpEngine*>();
        auto* browser = dialog->findChild<KR_HelpBrowser*>(QStringLiteral("var_TextBrowser"));
        auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("var_TabWidget"));
        QAbstractItemView* view = nullptr;
        QModelIndex entry;
        if (index) {
            // Selects the Index tab so its view is visible and laid out.
            tabs->setCurrentIndex(1);
            view = engine->indexWidget();
            QAbstractItemModel* model = engine->indexWidget()->model();
            QTRY_VERIFY_WITH_TIMEOUT(findTitle(model, QStringLiteral("one")).isValid(), 30000);
            entry = findTitle(model, QStringLiteral("one"));
        } else {
            view = engine->contentWidget();
            QAbstractItemModel* model = engine->contentModel();
            QTRY_VERIFY_WITH_TIMEOUT(findTitle(model, QStringLiteral("Page One")).isValid(), 30000);
            entry = findTitle(model, QStringLiteral("Page One"));
            // Expanding makes a nested entry get a nonempty visual rect.
            engine->contentWidget()->expandAll();
        }
        if (click) {
            view->scrollTo(entry);
            const QRect rect = view->visualRect(entry);
            // An empty rect would mean the entry is not laid out, and a click there would miss it.
            QVERIFY(!rect.isEmpty());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
        } else {
            // The current index is set first so the activation matches what a keyboard user would
            // have selected.
            view->setCurrentIndex(entry);
            emit view->activated(entry);
        }
        // Polled because showing the page may not happen in the same event-loop turn as the click.
        QTRY_COMPARE(browser->source(), QUrl(QStringLiteral("qthelp://test.fixture.help/doc/page1.html")));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Page one text")));
        delete dialog;
    }

    // Anything but "qthelp" goes to QTextBrowser's own loading.
    void otherSchemesLoadAsTextBrowser()
    {
        QPointer<KR_HelpDialog> dialog = new KR_HelpDialog(nullptr, var_Collection);
        auto* browser = dialog->findChild<KR_HelpBrowser*>(QStringLiteral("var_TextBrowser"));
        // A plain QTextBrowser is the reference for default loading behaviour.
        QTextBrowser plain;

        QFile local(var_Dir.filePath(QStringLiteral("local.html")));
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.write("<p>local page</p>");
        local.close();
        const QUrl localUrl = QUrl::fromLocalFile(local.fileName());
        // Comparing the QVariant results makes both browsers agree on content and on type.
        QCOMPARE(browser->loadResource(QTextDocument::HtmlResource, localUrl),
                 plain.loadResource(QTextDocument::HtmlResource, localUrl));
        QVERIFY(browser->loadResource(QTextDocument::HtmlResource, localUrl).toByteArray().contains("local page"));

        const QUrl web(QStringLiteral("http://example.invalid/outside"));
        // Whatever the default loader returns for this unresolvable host, the help browser must
        // return the same.
        QCOMPARE(browser->loadResource(QTextDocument::HtmlResource, web), plain.loadResource(QTextDocument::HtmlResource, web));

        // Without an engine even "qthelp" is left to QTextBrowser.
        KR_HelpBrowser noEngine;
        const QUrl help(QStringLiteral("qthelp://test.fixture.help/doc/style.css"));
        QCOMPARE(noEngine.loadResource(QTextDocument::StyleSheetResource, help),
                 plain.loadResource(QTextDocument::StyleSheetResource, help));
        // The same qthelp URL through the dialog's browser yields bytes, which shows that the
        // engine is what makes the difference.
        QVERIFY(!browser->loadResource(QTextDocument::StyleSheetResource, help).toByteArray().isEmpty());
        delete dialog;
    }
};

// Creates the application object and runs the private slots: initTestCase first, then each test in
// declaration order, with data rows before their test.
QTEST_MAIN(tst_KR_HelpDialog)
#include "tst_KR_HelpDialog.moc"

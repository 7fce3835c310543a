/*
 * Tests what every KR_ModeBase screen shares, using a client module whose tab-request slot records
 * the widget it receives. Screen exposes the base's signals through plain methods and records, in
 * func_InicializeMode, whether it was enabled while initialising. Each test builds a module and a
 * screen on it. It expects the screen's signals to arrive at the module, and it follows the
 * screen's separately created toolbar from creation through deferred deletion.
 */
#include "KR_ClientModuleBase.h"
#include "KR_ModeBase.h"

#include <QAction>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

namespace
{
class Module : public KR_ClientModuleBase
{
    Q_OBJECT
public:
    // A GUI client module with no parent and an empty database name.
    Module() : KR_ClientModuleBase(nullptr, QStringLiteral("TovikQuenlow"), KR_Static_NS::GUI_CLIENT, QString()) {}
    QWidget* var_Requested = nullptr;
    // Keeps the page so tests can confirm that signal_SetMeAsCurrent reaches this slot.
    void slot_SetCurrentTab_ByRequest(QWidget* pPage) override { var_Requested = pPage; }
};

class Screen : public KR_ModeBase
{
    Q_OBJECT
public:
    using KR_ModeBase::KR_ModeBase;
    bool var_Initialised = false;
    bool var_EnabledWhileInitialising = true;
    // Records isEnabled at the moment of initialising, which loadDataEnablesTheScreenOnly expects
    // to be false.
    void func_InicializeMode() override
    {
        var_Initialised = true;
        var_EnabledWhileInitialising = isEnabled();
    }
    void send(int pCommand, const QByteArray& pData) { emit signal_SendSocketData(pCommand, pData); }
    void askToBeShown() { emit signal_SetMeAsCurrent(this); }
    void progress()
    {
        emit signal_ProgressBar_Start(QStringLiteral("TovikQuenlow"), 5);
        emit signal_ProgressBar_SetValue(QStringLiteral("TovikQuenlow"), 2);
        emit signal_ProgressBar_AddValue(QStringLiteral("TovikQuenlow"), 1);
        emit signal_ProgressBar_Stop(QStringLiteral("TovikQuenlow"));
    }
};
} // namespace

class tst_KR_ModeBase : public QObject
{
    Q_OBJECT

private slots:
    // A new screen is disabled and has no parent widget, even though it is given a module. Its
    // toolbar is unparented, hidden and not floatable, uses 24 × 24 icons with text beside them,
    // and may only sit at the top.
    void startsDisabledWithAHiddenTopToolbar()
    {
        Module module;
        KR_ModeBase screen(&module);
        QVERIFY(!screen.isEnabled());
        QVERIFY(!screen.parentWidget());
        QToolBar* toolbar = screen.func_GetToolBar();
        QVERIFY(toolbar);
        QVERIFY(!toolbar->parent());
        QVERIFY(toolbar->isHidden());
        QVERIFY(!toolbar->isFloatable());
        QCOMPARE(toolbar->iconSize(), QSize(24, 24));
        QCOMPARE(toolbar->allowedAreas(), Qt::TopToolBarArea);
        QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        screen.func_ToolBar_SetVisible(true);
        QVERIFY(!toolbar->isHidden());
    }

    // func_LoadData initialises the screen and enables it, not its toolbar.
    void loadDataEnablesTheScreenOnly()
    {
        Module module;
        Screen screen(&module);
        // func_SetEnabled sets the toolbar too, while func_LoadData enables only the screen, so
        // the toolbar stays disabled until func_SetEnabled(true). A plain KR_ModeBase, with the
        // default initialisation, is also enabled by loading.
        screen.func_SetEnabled(false);
        screen.func_LoadData();
        QVERIFY(screen.var_Initialised);
        QVERIFY(!screen.var_EnabledWhileInitialising);
        QVERIFY(screen.isEnabled());
        QVERIFY(!screen.func_GetToolBar()->isEnabled());
        screen.func_SetEnabled(true);
        QVERIFY(screen.func_GetToolBar()->isEnabled());
        KR_ModeBase plain(&module);
        plain.func_LoadData();
        QVERIFY(plain.isEnabled());
    }

    // Triggering a toolbar action disables that action alone, and the other action on the same
    // toolbar stays enabled.
    void triggeredToolbarActionIsDisabled()
    {
        Module module;
        KR_ModeBase screen(&module);
        QAction* action = screen.func_GetToolBar()->addAction(QStringLiteral("Save"));
        QAction* other = screen.func_GetToolBar()->addAction(QStringLiteral("Open"));
        action->trigger();
        QVERIFY(!action->isEnabled());
        QVERIFY(other->isEnabled());
    }

    // The screen's commands leave through the module's two-argument signal:
    // receivers 0.
    void commandsAndRequestsReachTheModule()
    {
        Module module;
        Screen screen(&module);
        // The spy sits on the module's three-argument signal. The screen's two-argument emission
        // arrives with the command and data unchanged and a default-constructed DataReceivers.
        QSignalSpy sent(&module, &KR_ModuleBase::signal_SendSocketData);
        screen.send(1025, QByteArrayLiteral("1|P1"));
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).toInt(), 1025);
        QCOMPARE(sent.at(0).at(1).toByteArray(), QByteArrayLiteral("1|P1"));
        QCOMPARE(sent.at(0).at(2).value<KR_Static_NS::DataReceivers>(), KR_Static_NS::DataReceivers());

        screen.askToBeShown();
        QCOMPARE(module.var_Requested, &screen);

        // Each progress signal arrives at the module once, with the value as its second argument.
        QSignalSpy start(&module, &KR_ClientModuleBase::signal_ProgressBar_Start);
        QSignalSpy set(&module, &KR_ClientModuleBase::signal_ProgressBar_SetValue);
        QSignalSpy add(&module, &KR_ClientModuleBase::signal_ProgressBar_AddValue);
        QSignalSpy stop(&module, &KR_ClientModuleBase::signal_ProgressBar_Stop);
        screen.progress();
        QCOMPARE(start.count(), 1);
        QCOMPARE(start.at(0).at(1).toInt(), 5);
        QCOMPARE(set.at(0).at(1).toInt(), 2);
        QCOMPARE(add.at(0).at(1).toInt(), 1);
        QCOMPARE(stop.count(), 1);
    }

    // Deleting the screen only schedules its toolbar for deferred deletion, so the toolbar
    // survives until the DeferredDelete events are sent.
    void toolbarIsReleasedWithTheScreen()
    {
        Module module;
        auto* screen = new KR_ModeBase(&module);
        QPointer<QToolBar> toolbar = screen->func_GetToolBar();
        delete screen;
        QVERIFY(!toolbar.isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(toolbar.isNull());
    }

    // A toolbar placed in a main window may go with the window first.
    void toolbarDestroyedWithItsWindowFirst()
    {
        Module module;
        auto* screen = new KR_ModeBase(&module);
        auto* window = new QMainWindow();
        window->addToolBar(screen->func_GetToolBar());
        delete window;
        delete screen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(tst_KR_ModeBase)
#include "tst_KR_ModeBase.moc"

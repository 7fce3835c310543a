#include "Mode_Terminal_Info.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QTest>
#include <QToolBar>

// The information terminal's placeholder page.
class tst_Mode_Terminal_Info : public QObject
{
    Q_OBJECT

private slots:
    // The page shows "INFO"; its one action stays enabled when triggered, and
    // loading and unloading open no connection and send nothing.
    void pageAndAction()
    {
        Mode_Terminal_Info page(nullptr);
        QSignalSpy sent(&page, &KR_ModeBase::signal_SendSocketData);
        QCOMPARE(page.objectName(), QStringLiteral("Mode_Terminal_Info"));
        QCOMPARE(page.label->text(), QStringLiteral("INFO"));
        QVERIFY(!page.isEnabled());
        page.func_LoadData();
        QVERIFY(page.isEnabled());
        QToolBar* bar = page.func_GetToolBar();
        QCOMPARE(bar->windowTitle(), QStringLiteral("Terminal_Info ToolBar"));
        QList<QAction*> actions;
        for (QAction* action : bar->actions()) {
            if (!action->text().isEmpty())
                actions << action;
        }
        QCOMPARE(actions.size(), 1);
        QAction* info = actions.first();
        QCOMPARE(info->text(), QStringLiteral("Info"));
        // The toolbar reports the trigger as a click on its button would.
        info->trigger();
        emit bar->actionTriggered(info);
        QVERIFY(info->isEnabled());
        page.func_UtilizeMode();
        QCOMPARE(sent.count(), 0);
        QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    }
};

QTEST_MAIN(tst_Mode_Terminal_Info)
#include "tst_Mode_Terminal_Info.moc"

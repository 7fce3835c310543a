/*
 * Qt Test cases for the status bar's mode and dock buttons. They build StatusBar_Modes and
 * StatusBar_Docks directly, drive them through their slots or simulated mouse clicks, and watch
 * the emitted signals with QSignalSpy. In the mode tests, at most one mode button ends up checked;
 * it shows the green icon and the others show the grey one. In the dock tests, a signal follows
 * only a real change of a button's state. Every test builds fresh widgets, so no state carries
 * from one case to the next.
 */
#include "StatusBar_Docks.h"
#include "StatusBar_Modes.h"

#include <QSignalSpy>
#include <QTest>

// The mode and dock buttons of the office client's status bar.
class tst_StatusBar_Widgets : public QObject
{
    Q_OBJECT

    static QList<bool> checkedModes(const StatusBar_Modes& pModes)
    {
        // Returns the four checked states in the order manifest, order, nesting, cutting, so index
        // i of a data row's "checked" list belongs to mode value i.
        return {pModes.var_Button_Manifest->isChecked(), pModes.var_Button_Order->isChecked(),
                pModes.var_Button_Nesting->isChecked(), pModes.var_Button_Cutting->isChecked()};
    }

private slots:
    void formsHoldTheirButtonsInOrder()
    {
        StatusBar_Modes modes;
        QCOMPARE(modes.objectName(), QStringLiteral("StatusBar_Modes"));
        QStringList texts;
        // Only layout items that hold a QPushButton add a text, so spacers or other widgets in the
        // layout do not change the expected list.
        for (int item = 0; item < modes.horizontalLayout->count(); ++item) {
            if (auto* button = qobject_cast<QPushButton*>(modes.horizontalLayout->itemAt(item)->widget()))
                texts << button->text();
        }
        QCOMPARE(texts, QStringList({"MANIFEST", "ORDER", "NESTING", "CUTTING"}));
        QCOMPARE(checkedModes(modes), QList<bool>({false, false, false, false}));
        StatusBar_Docks docks;
        QCOMPARE(docks.var_Button_Stock->text(), QStringLiteral("Slabs Stock"));
        QCOMPARE(docks.var_Button_Folders->text(), QStringLiteral("Folders"));
        QVERIFY(docks.var_Button_Stock->isCheckable() && docks.var_Button_Stock->isFlat());
        QVERIFY(!docks.var_Button_Stock->isChecked() && !docks.var_Button_Folders->isChecked());
    }

    // slot_SelectMode with a value: the buttons checked afterwards and the modes reported.
    void selectMode_data()
    {
        QTest::addColumn<QList<int>>("selects");
        QTest::addColumn<QList<bool>>("checked");
        QTest::addColumn<QList<int>>("reported");
        // Each row gives the values passed in turn, the checked states afterwards and every mode
        // carried by signal_SelectedMode, in emission order.
        QTest::newRow("manifest") << QList<int>{0} << QList<bool>{true, false, false, false} << QList<int>{0};
        QTest::newRow("nesting then cutting")
            << QList<int>{2, 3} << QList<bool>{false, false, false, true} << QList<int>{2, 3};
        // Selecting the mode that is already current still reports it, so the pair {1, 1} yields
        // two emissions.
        QTest::newRow("current mode again") << QList<int>{1, 1} << QList<bool>{false, true, false, false}
                                            << QList<int>{1, 1};
        // Values outside 0..3 check no button and emit nothing.
        QTest::newRow("out of range") << QList<int>{4, -1} << QList<bool>{false, false, false, false}
                                      << QList<int>{};
        // The out-of-range 7 leaves manifest checked and adds no emission, so only the 0 is
        // reported.
        QTest::newRow("out of range keeps the mode")
            << QList<int>{0, 7} << QList<bool>{true, false, false, false} << QList<int>{0};
    }
    void selectMode()
    {
        QFETCH(QList<int>, selects);
        QFETCH(QList<bool>, checked);
        QFETCH(QList<int>, reported);
        StatusBar_Modes modes;
        QSignalSpy spy(&modes, &StatusBar_Modes::signal_SelectedMode);
        for (int mode : selects)
            modes.slot_SelectMode(mode);
        QCOMPARE(checkedModes(modes), checked);
        QList<int> got;
        // Each spy entry is one emission's argument list, and argument 0 is the mode.
        for (const auto& arguments : spy)
            got << arguments.at(0).toInt();
        QCOMPARE(got, reported);
        const QPushButton* buttons[4] = {modes.var_Button_Manifest, modes.var_Button_Order, modes.var_Button_Nesting,
                                         modes.var_Button_Cutting};
        for (int mode = 0; mode < 4; ++mode) {
            // Comparing cacheKey checks that the button carries the very icon held in
            // var_Icon_Green or var_Icon_Grey, not merely one that looks alike.
            const QIcon& expected = checked.at(mode) ? modes.var_Icon_Green : modes.var_Icon_Grey;
            QCOMPARE(buttons[mode]->icon().cacheKey(), expected.cacheKey());
        }
    }

    void clickingTheCheckedModeChangesNothing()
    {
        StatusBar_Modes modes;
        modes.slot_SelectMode(StatusBar_Modes::MODE_ORDER);
        // The spy is created after the mode is set, so it counts only the clicks that follow.
        QSignalSpy spy(&modes, &StatusBar_Modes::signal_SelectedMode);
        // A click on the checked button leaves it checked, green and silent, unlike
        // slot_SelectMode with the current mode, which does report it.
        QTest::mouseClick(modes.var_Button_Order, Qt::LeftButton);
        QVERIFY(modes.var_Button_Order->isChecked());
        QCOMPARE(modes.var_Button_Order->icon().cacheKey(), modes.var_Icon_Green.cacheKey());
        QCOMPARE(spy.count(), 0);
        // A click on another mode reports it once and unchecks the previous one.
        QTest::mouseClick(modes.var_Button_Cutting, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), int(StatusBar_Modes::MODE_CUTTING));
        QVERIFY(!modes.var_Button_Order->isChecked());
    }

    // Dock buttons: a set that changes the state toggles and reports; one that does not is silent.
    void dockButtons_data()
    {
        QTest::addColumn<bool>("folders");
        QTest::newRow("slabs stock") << false;
        QTest::newRow("folders") << true;
    }
    void dockButtons()
    {
        QFETCH(bool, folders);
        StatusBar_Docks docks;
        QPushButton* button = folders ? docks.var_Button_Folders : docks.var_Button_Stock;
        QSignalSpy spy(&docks, folders ? &StatusBar_Docks::signal_Folders : &StatusBar_Docks::signal_SlabsStock);
        const auto set = [&](bool visible) {
            folders ? docks.slot_SetVisible_Folders(visible) : docks.slot_SetVisible_SlabsStock(visible);
        };
        set(false);
        QCOMPARE(spy.count(), 0);
        set(true);
        set(true);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toBool(), true);
        QVERIFY(button->isChecked());
        QCOMPARE(button->icon().cacheKey(), docks.var_Icon_Green.cacheKey());
        // Each click toggles the button, swaps the icon and reports the new state, unlike a set
        // that repeats the current state.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0).toBool(), false);
        QCOMPARE(button->icon().cacheKey(), docks.var_Icon_Grey.cacheKey());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(2).at(0).toBool(), true);
    }
};

QTEST_MAIN(tst_StatusBar_Widgets)
#include "tst_StatusBar_Widgets.moc"

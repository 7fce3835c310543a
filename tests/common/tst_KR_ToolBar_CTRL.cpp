/*
 * Checks how KR_ToolBar_CTRL enables actions from a bit register. Each action is registered with
 * one or more patterns: a '1' or '0' at a position demands that register bit, and any other
 * character leaves it free. An action is enabled when any of its patterns matches. The tests set
 * bits one at a time through slot_SetRegister(uint, bool) or all at once through
 * slot_SetRegister(bool), then read QAction::isEnabled. They also show that each set call
 * evaluates again while registering a pattern does not, and how short, long, duplicate and
 * out-of-range input behaves.
 */
#include "KR_ToolBar_CTRL.h"

#include <QAction>
#include <QTest>

// The toolbar controller's patterns over its register.
class tst_KR_ToolBar_CTRL : public QObject
{
    Q_OBJECT

    static void setRegister(KR_ToolBar_CTRL& pCtrl, const QString& pBits)
    {
        // Sets bit i to true only for a '1'; any other character clears it. Each call evaluates
        // the actions again, so only the state after the last bit is checked.
        for (int i = 0; i < pBits.size(); ++i)
            pCtrl.slot_SetRegister(uint(i), pBits.at(i) == QLatin1Char('1'));
    }

private slots:
    void patternsAreAnOrOfAnds_data()
    {
        QTest::addColumn<QString>("bits");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("second");
        // first: "1********" or "*1*******"; second: "***1*****" or "001******"
        QTest::newRow("all zero") << "000000000" << false << false;
        QTest::newRow("position 0") << "100000000" << true << false;
        QTest::newRow("position 1") << "010000000" << true << false;
        QTest::newRow("both") << "110000000" << true << false;
        QTest::newRow("position 3") << "000100000" << false << true;
        QTest::newRow("0, 1 clear and 2 set") << "001000000" << false << true;
        // Worked row: for "101000000", "1********" matches through bit 0, so a is on, while
        // "001******" fails on bit 0 and "***1*****" on bit 3, so b is off.
        QTest::newRow("2 set but 0 set too") << "101000000" << true << false;
        QTest::newRow("all set") << "111111111" << true << true;
    }
    void patternsAreAnOrOfAnds()
    {
        QFETCH(QString, bits);
        QFETCH(bool, first);
        QFETCH(bool, second);
        QObject screen;
        // A register of nine bits, one per pattern position; screen is only passed as the parent.
        KR_ToolBar_CTRL ctrl(&screen, 9);
        QAction a(QStringLiteral("a")), b(QStringLiteral("b"));
        ctrl.func_AddAction(&a, QStringLiteral("1********"));
        ctrl.func_AddAction(&a, QStringLiteral("*1*******"));
        ctrl.func_AddAction(&b, QStringLiteral("***1*****"));
        ctrl.func_AddAction(&b, QStringLiteral("001******"));
        setRegister(ctrl, bits);
        QCOMPARE(a.isEnabled(), first);
        QCOMPARE(b.isEnabled(), second);
        // Clearing every bit fails all four patterns, since each one demands a set bit somewhere,
        // "001******" at bit 2. The register keeps its nine bits.
        ctrl.slot_SetRegister(false);
        QVERIFY(!a.isEnabled());
        QVERIFY(!b.isEnabled());
        QCOMPARE(ctrl.func_Register().size(), 9);
    }

    void patternLengthAndFreeCharacters_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("bits");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("short pattern leaves the rest free") << "1" << "1000" << true;
        QTest::newRow("short pattern, unmet") << "1" << "0111" << false;
        // The two literals join into "100011"; only its first four characters count against a
        // four-bit register, so "1000" meets bits "1000".
        QTest::newRow("long pattern is cut") << "1000" "11" << "1000" << true;
        QTest::newRow("stars only") << "****" << "0110" << true;
        QTest::newRow("empty pattern") << "" << "1111" << true;
        // '2' and 'x' are free, and '0' at position 2 and '1' at position 3 are met by "1101", so
        // the action is enabled.
        QTest::newRow("2 and x are free") << "2x01" << "1101" << true;
        QTest::newRow("free letters, unmet digit") << "ab01" << "1100" << false;
    }
    void patternLengthAndFreeCharacters()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, bits);
        QFETCH(bool, enabled);
        KR_ToolBar_CTRL ctrl(nullptr, 4);
        QAction action(QStringLiteral("x"));
        ctrl.func_AddAction(&action, pattern);
        // Starting from the opposite state proves that setting the bits is what changed it.
        action.setEnabled(!enabled);
        setRegister(ctrl, bits);
        QCOMPARE(action.isEnabled(), enabled);
    }

    // One pattern is kept once per action; two actions keep their own.
    void duplicatePatterns()
    {
        KR_ToolBar_CTRL ctrl(nullptr, 3);
        QAction a(QStringLiteral("a")), b(QStringLiteral("b"));
        ctrl.func_AddAction(&a, QStringLiteral("1"));
        ctrl.func_AddAction(&a, QStringLiteral("1**"));
        ctrl.func_AddAction(&a, QStringLiteral("1**"));
        ctrl.func_AddAction(&b, QStringLiteral("1**"));
        // A null action is accepted without affecting the checks below.
        ctrl.func_AddAction(nullptr, QStringLiteral("1**"));
        ctrl.slot_SetRegister(0u, true);
        QVERIFY(a.isEnabled());
        QVERIFY(b.isEnabled());
        ctrl.slot_SetRegister(0u, false);
        QVERIFY(!a.isEnabled());
        QVERIFY(!b.isEnabled());
    }

    // Every change evaluates every action again, even when no bit changes;
    // registering evaluates nothing.
    void everyChangeEvaluatesAgain()
    {
        KR_ToolBar_CTRL ctrl(nullptr, 2);
        QAction action(QStringLiteral("x"));
        action.setEnabled(false);
        // Bit 0 starts clear, so "0*" would already match, yet registering leaves the action off.
        ctrl.func_AddAction(&action, QStringLiteral("0*"));
        QVERIFY(!action.isEnabled());
        ctrl.slot_SetRegister(1u, false);
        QVERIFY(action.isEnabled());
        action.setEnabled(false);
        // Bit 1 is already false; the call still evaluates again and turns the hand-cleared action
        // back on.
        ctrl.slot_SetRegister(1u, false);
        QVERIFY(action.isEnabled());
        action.setEnabled(false);
        ctrl.slot_SetRegister(false);
        QVERIFY(action.isEnabled());
        // With all bits set, the '0' at position 0 fails.
        ctrl.slot_SetRegister(true);
        QVERIFY(!action.isEnabled());
        QCOMPARE(ctrl.func_Register(), QBitArray(2, true));
    }

    void positionBeyondTheRegisterIsIgnored()
    {
        KR_ToolBar_CTRL ctrl(nullptr, 2);
        QAction action(QStringLiteral("x"));
        ctrl.func_AddAction(&action, QStringLiteral("11"));
        ctrl.slot_SetRegister(true);
        action.setEnabled(false);
        // Position 2 is past a two-bit register: no bit changes and, as the hand-cleared action
        // stays off, no evaluation happens.
        ctrl.slot_SetRegister(2u, false);
        QCOMPARE(ctrl.func_Register(), QBitArray(2, true));
        QVERIFY(!action.isEnabled());
    }

    // The slots are reachable through signal connections.
    void slotsThroughConnections()
    {
        KR_ToolBar_CTRL ctrl(nullptr, 2);
        QAction action(QStringLiteral("x"));
        ctrl.func_AddAction(&action, QStringLiteral("*1"));
        // invokeMethod picks the overload by the types given in Q_ARG, so both slot signatures
        // must be known to the meta-object.
        QVERIFY(QMetaObject::invokeMethod(&ctrl, "slot_SetRegister", Q_ARG(uint, 1u), Q_ARG(bool, true)));
        QVERIFY(action.isEnabled());
        QVERIFY(QMetaObject::invokeMethod(&ctrl, "slot_SetRegister", Q_ARG(bool, false)));
        QVERIFY(!action.isEnabled());
    }
};

QTEST_MAIN(tst_KR_ToolBar_CTRL)
#include "tst_KR_ToolBar_CTRL.moc"

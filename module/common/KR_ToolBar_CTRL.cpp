/*
 * Keeps a bit register of screen conditions and each action's patterns over it. Every register
 * change re-evaluates all actions: an action is enabled when any of its patterns agrees with every
 * bit it fixes.
 */
#include "KR_ToolBar_CTRL.h"

#include <QAction>

KR_ToolBar_CTRL::KR_ToolBar_CTRL(QObject* parent, uint pLength)
    : QObject(parent),
      var_Register(int(pLength), false)
{
}

void KR_ToolBar_CTRL::func_AddAction(QAction* pAction, QString pPattern)
{
    if (!pAction)
        return;
    const int length = int(var_Register.size());
    // With length 4, "1" becomes "1***" and "10101" becomes "1010".
    if (pPattern.size() > length)
        pPattern.truncate(length);
    else
        pPattern = pPattern.leftJustified(length, QLatin1Char('*'));
    QStringList& patterns = var_Actions[pAction];
    // Duplicate patterns are kept once. An action exists in var_Actions only after a pattern has
    // been added, so each action has at least one pattern.
    if (!patterns.contains(pPattern))
        patterns.append(pPattern);
}

bool KR_ToolBar_CTRL::func_Matches(const QString& pPattern) const
{
    // Positions past the shorter of the two are not compared, though padding makes both the same
    // length.
    for (int i = 0; i < pPattern.size() && i < var_Register.size(); ++i) {
        const QChar c = pPattern.at(i);
        if ((c == QLatin1Char('0') && var_Register.testBit(i)) || (c == QLatin1Char('1') && !var_Register.testBit(i)))
            return false;
    }
    return true;
}

void KR_ToolBar_CTRL::func_UpdateActions()
{
    for (auto it = var_Actions.cbegin(); it != var_Actions.cend(); ++it) {
        bool enabled = false;
        for (const QString& pattern : it.value())
            enabled = func_Matches(pattern) || enabled;
        it.key()->setEnabled(enabled);
    }
}

void KR_ToolBar_CTRL::slot_SetRegister(uint pPosition, bool pValue)
{
    // A position outside the register changes nothing and triggers no re-evaluation.
    if (pPosition >= uint(var_Register.size()))
        return;
    var_Register.setBit(int(pPosition), pValue);
    func_UpdateActions();
}

void KR_ToolBar_CTRL::slot_SetRegister(bool pValue)
{
    var_Register.fill(pValue);
    func_UpdateActions();
}

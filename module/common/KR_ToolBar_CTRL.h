#ifndef KR_TOOLBAR_CTRL_H
#define KR_TOOLBAR_CTRL_H

#include "TovikQuenlow_global.h"

#include <QBitArray>
#include <QMap>
#include <QObject>
#include <QStringList>

class QAction;

// Enables a screen's toolbar actions from a register of condition bits. Each
// action has patterns over the register ('0' and '1' must match, any other
// character is free); it is enabled while at least one pattern matches.
class TQUENLOW_EXPORT KR_ToolBar_CTRL : public QObject
{
    Q_OBJECT

public:
    KR_ToolBar_CTRL(QObject* parent, uint pLength);

    // Registers a pattern for the action, cut or filled up with '*' to the
    // register's length; evaluates nothing.
    void func_AddAction(QAction* pAction, QString pPattern);
    // Sets every registered action from its patterns.
    void func_UpdateActions();

    QBitArray func_Register() const { return var_Register; }

public slots:
    // Sets one bit (a position beyond the register is ignored) and re-evaluates.
    void slot_SetRegister(uint pPosition, bool pValue);
    // Sets every bit and re-evaluates.
    void slot_SetRegister(bool pValue);

private:
    bool func_Matches(const QString& pPattern) const;

    QBitArray var_Register;
    QMap<QAction*, QStringList> var_Actions;
};

#endif // KR_TOOLBAR_CTRL_H

#ifndef DIALOG_FEEDERTOLINE_H
#define DIALOG_FEEDERTOLINE_H

#include "Dialog_LineToFeederToLine.h"

// Progress of feeder programs written into a line's folder, with the
// server's three steps (database read, storage job list, database save).
class TQUENLOW_EXPORT Dialog_FeederToLine : public Dialog_LineToFeederToLine
{
    Q_OBJECT

public:
    Dialog_FeederToLine(const QString& pLine, const QStringList& pPrograms, QWidget* pParent);

    QStandardItem* var_Item_SqlRead = nullptr;
    QStandardItem* var_Item_SqlSave = nullptr;
    QStandardItem* var_Item_StockFile = nullptr;

public slots:
    void func_UpdateStep(int pCode, const QString& pMessage, const QString& pName) override;
};

#endif // DIALOG_FEEDERTOLINE_H

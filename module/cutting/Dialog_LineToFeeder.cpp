/*
 * Only names the shared move dialog: the window title, and the kind that heads its failure
 * warning.
 */
#include "Dialog_LineToFeeder.h"

Dialog_LineToFeeder::Dialog_LineToFeeder(const QString& pLine, const QStringList& pPrograms, QWidget* pParent)
    : Dialog_LineToFeederToLine(pLine, pPrograms, pParent)
{
    var_Kind = QStringLiteral("LINE TO FEEDER");
    setWindowTitle(QStringLiteral("LINE %1 TO FEEDER").arg(var_Line));
}

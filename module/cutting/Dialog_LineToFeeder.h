#ifndef DIALOG_LINETOFEEDER_H
#define DIALOG_LINETOFEEDER_H

#include "Dialog_LineToFeederToLine.h"

// Progress of programs moved from a line's folder back to the feeder.
class TQUENLOW_EXPORT Dialog_LineToFeeder : public Dialog_LineToFeederToLine
{
    Q_OBJECT

public:
    Dialog_LineToFeeder(const QString& pLine, const QStringList& pPrograms, QWidget* pParent);
};

#endif // DIALOG_LINETOFEEDER_H

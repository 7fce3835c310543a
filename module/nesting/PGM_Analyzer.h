#ifndef PGM_ANALYZER_H
#define PGM_ANALYZER_H

#include "TovikQuenlow_global.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Saw programs of the nesting program: one straight segment per cutting move
// and the total cut length of a program.
namespace PGM_Analyzer
{
// One straight move; the parser records only cuts (type 1).
struct PgmSegment
{
    qint32 var_Type = 0;
    double var_StartX = 0.0;
    double var_StartY = 0.0;
    double var_EndX = 0.0;
    double var_EndY = 0.0;
    qint32 var_Reserved = 0;
    // Distance in the XY plane, always greater than 0.
    double var_Length = 0.0;
};

// Distance between (pX1, pY1) and (pX2, pY2).
TQUENLOW_EXPORT double func_GetDistance(double pX1, double pY1, double pX2, double pY2);
// Total cut length of a program text, in the program's units; 0 without cuts.
TQUENLOW_EXPORT double func_GetPgmCutLength(const QByteArray& pData);
// The same for a program file; 0 when the file does not open.
TQUENLOW_EXPORT double func_GetPgmCutLength(const QString& pPath);
} // namespace PGM_Analyzer

#endif // PGM_ANALYZER_H

/*
 * Computes the total cut length of a saw program. The program is first parsed from text or loaded
 * from a file into a local KR_PGM_Base, and then func_SumCuts adds up the var_Length of its
 * segments whose type is 1.
 */
#include "PGM_Analyzer.h"

#include "KR_PGM_Base.h"

#include <cmath>

namespace PGM_Analyzer
{
double func_GetDistance(double pX1, double pY1, double pX2, double pY2)
{
    const double dx = pX2 - pX1;
    const double dy = pY2 - pY1;
    return std::sqrt(dx * dx + dy * dy);
}

namespace
{
double func_SumCuts(const KR_PGM_Base& pPgm)
{
    double total = 0.0;
    for (const PgmSegment& segment : pPgm.var_Segments)
    {
        if (segment.var_Type == 1)
            total += segment.var_Length;
    }
    return total;
}
} // namespace

double func_GetPgmCutLength(const QByteArray& pData)
{
    KR_PGM_Base pgm(nullptr);
    pgm.func_ParsePgm(pData);
    return func_SumCuts(pgm);
}

double func_GetPgmCutLength(const QString& pPath)
{
    KR_PGM_Base pgm(nullptr);
    if (!pgm.func_LoadPgmFile(QSizeF(-1.0, -1.0), pPath))
        return 0.0;
    return func_SumCuts(pgm);
}
} // namespace PGM_Analyzer

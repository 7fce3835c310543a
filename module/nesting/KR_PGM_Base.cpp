/*
 * Turns a saw program's text into straight cutting segments. func_LoadPgmFile reads the file,
 * keeps the slab size and hands the bytes to func_ParsePgm. func_ParsePgm splits the bytes into
 * simplified lines and feeds each one to func_ParseLine with a motion state shared across the
 * whole text. Only moves inside START/END blocks that stay at Z = 0 become segments. After
 * parsing, the virtual func_DrawPgm lets a subclass render the result; the base does nothing.
 */
#include "KR_PGM_Base.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace PGM_Analyzer
{
namespace
{
// Compiled once per process; function statics are created thread-safely.
struct PgmPatterns
{
    // "Lama*" is "Lam" followed by any number of "a". The test is a substring search, so the
    // marker may appear anywhere on a line.
    QRegularExpression var_Start{QStringLiteral("\\$ START ,Lama*")};
    QRegularExpression var_End{QStringLiteral("\\$ END ,Lama*")};
    QRegularExpression var_GWord{QStringLiteral("[gG]\\d+")};
    // Matches an axis letter with an optional minus sign and a number, such as "X-12.5", "y.5" or
    // "Z3".
    QRegularExpression var_Axis{QStringLiteral("[xyzXYZ]-?\\d*\\.?\\d+")};
};

const PgmPatterns& func_Patterns()
{
    static const PgmPatterns patterns;
    return patterns;
}

// The motion state that runs through one whole program text.
struct PgmState
{
    // var_Inside tracks the START/END block. var_Pos is the current X, Y, Z position. var_Offset
    // holds the last G158 values. var_OffsetPending applies them to axes that the next move leaves
    // out.
    bool var_Inside = false;
    double var_Pos[3] = {0.0, 0.0, 0.0};
    double var_Offset[3] = {0.0, 0.0, 0.0};
    bool var_Relative = false;
    bool var_OffsetPending = false;
};

void func_ParseLine(const QString& pLine, PgmState& pState, QList<PgmSegment>& pSegments)
{
    const PgmPatterns& patterns = func_Patterns();
    // START is tested before END, and both before the block check, so marker lines never move the
    // tool.
    if (pLine.contains(patterns.var_Start))
    {
        pState.var_Inside = true;
        return;
    }
    if (pLine.contains(patterns.var_End))
    {
        pState.var_Inside = false;
        return;
    }
    if (!pState.var_Inside)
        return;

    QRegularExpressionMatchIterator gWords = patterns.var_GWord.globalMatch(pLine);
    // A line without a G word keeps the position and records nothing.
    if (!gWords.hasNext())
        return;

    bool given[3] = {false, false, false};
    double value[3] = {0.0, 0.0, 0.0};
    // Any letter that is not X or Y counts as Z. If an axis appears twice on a line, its later
    // value wins.
    QRegularExpressionMatchIterator axes = patterns.var_Axis.globalMatch(pLine);
    while (axes.hasNext())
    {
        const QRegularExpressionMatch match = axes.next();
        const QStringView text = match.capturedView(0);
        const QChar letter = text.at(0).toUpper();
        const int axis = letter == QLatin1Char('X') ? 0 : (letter == QLatin1Char('Y') ? 1 : 2);
        given[axis] = true;
        value[axis] = text.mid(1).toDouble();
    }

    // The target starts at the current position, so a line holding only G90, G91, G158 or unknown
    // G words leaves the position where it is.
    double target[3] = {pState.var_Pos[0], pState.var_Pos[1], pState.var_Pos[2]};
    // G90 and G91 only switch modes and let the scan go on. G158 and a move each end the scan, so
    // later G words on that line are ignored. Only the exact words "G0" and "G01" move the tool.
    while (gWords.hasNext())
    {
        const QStringView word = gWords.next().capturedView(0);
        if (word == QLatin1String("G90"))
        {
            pState.var_Relative = false;
        }
        else if (word == QLatin1String("G91"))
        {
            pState.var_Relative = true;
        }
        else if (word == QLatin1String("G158"))
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                if (given[axis])
                    pState.var_Offset[axis] = value[axis];
            }
            pState.var_OffsetPending = true;
            break;
        }
        else if (word == QLatin1String("G0") || word == QLatin1String("G01"))
        {
            for (int axis = 0; axis < 3; ++axis)
            {
                // In relative mode an axis moves by its value and the offset is ignored. In
                // absolute mode a given axis goes to value + offset. An axis left out moves by the
                // offset only while the offset is pending. For example, after "G158 X100" the line
                // "G0 Y50" at X = 0 sets X to 100.
                if (pState.var_Relative)
                    target[axis] = pState.var_Pos[axis] + (given[axis] ? value[axis] : 0.0);
                else if (given[axis])
                    target[axis] = value[axis] + pState.var_Offset[axis];
                else if (pState.var_OffsetPending)
                    target[axis] = pState.var_Pos[axis] + pState.var_Offset[axis];
                else
                    target[axis] = pState.var_Pos[axis];
            }
            // The pending offset is used by the first move only.
            pState.var_OffsetPending = false;
            break;
        }
    }

    const double dx = target[0] - pState.var_Pos[0];
    const double dy = target[1] - pState.var_Pos[1];
    const double length = std::sqrt(dx * dx + dy * dy);
    // Only moves that start and end at exactly Z = 0 and have some XY length are kept. A move from
    // (0,0) to (30,40) gives a type-1 segment of length 50.
    if (pState.var_Pos[2] == 0.0 && target[2] == 0.0 && length > 0.0)
    {
        PgmSegment segment;
        segment.var_Type = 1;
        segment.var_StartX = pState.var_Pos[0];
        segment.var_StartY = pState.var_Pos[1];
        segment.var_EndX = target[0];
        segment.var_EndY = target[1];
        segment.var_Reserved = 0;
        segment.var_Length = length;
        pSegments.append(segment);
    }
    // The position follows every move, including rapid moves away from Z = 0 that record no
    // segment.
    for (int axis = 0; axis < 3; ++axis)
        pState.var_Pos[axis] = target[axis];
}
} // namespace

KR_PGM_Base::KR_PGM_Base(QObject* parent)
    : QObject(parent)
{
}

KR_PGM_Base::~KR_PGM_Base()
{
    var_Segments.clear();
}

void KR_PGM_Base::func_ParsePgm(const QByteArray& pData)
{
    // Each call starts from a fresh state, so a START block or an offset never carries over from
    // an earlier text.
    var_Segments.clear();
    PgmState state;
    qsizetype begin = 0;
    const qsizetype size = pData.size();
    // "<=" also handles a last line without '\n'. When the data ends in '\n', the final pass sees
    // an empty line and skips it.
    while (begin <= size)
    {
        qsizetype end = pData.indexOf('\n', begin);
        if (end < 0)
            end = size;
        // simplified() trims the line and collapses runs of whitespace to one space, so "$  START"
        // still matches the single-space patterns. The result is a copy, so it does not depend on
        // the raw view.
        const QByteArray line = QByteArray::fromRawData(pData.constData() + begin, end - begin).simplified();
        if (!line.isEmpty())
            func_ParseLine(QString::fromUtf8(line), state, var_Segments);
        begin = end + 1;
    }
}

bool KR_PGM_Base::func_LoadPgmFile(const QSizeF& pSlabSize, const QString& pPath)
{
    QFile file(pPath);
    // If the file does not open, the call returns before the slab size or the segments change.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    var_SlabSize = pSlabSize;
    const QByteArray data = file.readAll();
    func_ParsePgm(data);
    file.close();
    // Drawing comes after parsing, so an override sees the new segments and slab size.
    func_DrawPgm();
    return true;
}

void KR_PGM_Base::func_DrawPgm()
{
}
} // namespace PGM_Analyzer

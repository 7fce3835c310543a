/*
 * Maps the numeric states of orders, parts, suspensions, jobs, file checks and progress to display
 * texts and colours by switching on the int value, so any value outside the listed cases falls to
 * the default branch. It also keeps one process-wide table of colour sorting numbers, which
 * func_SetColourSorting replaces and func_ColourSorting reads.
 */
#include "KR_Manifests.h"

namespace Manifests
{
namespace
{
const QColor colourRed(0xFF, 0x00, 0x00);
const QColor colourOrange(0xFF, 0xA4, 0x66);
const QColor colourDarkGreen(0x00, 0x80, 0x00);
const QColor colourLightBlue(0x00, 0x80, 0xFF);
const QColor colourBlue(0x00, 0x00, 0xFF);
const QColor colourMagenta(0xFF, 0x00, 0xFF);
const QColor colourLightGrey(0xC0, 0xC0, 0xC0);

// A function-local static, made on first use; no lock guards it, so a replacement must not overlap
// a read, which the header's GUI-thread rule provides.
QHash<QString, int>& colourSorting()
{
    static QHash<QString, int> sorting;
    return sorting;
}
} // namespace

QString func_OrderStatusText(int pValue)
{
    switch (pValue) {
    case OS_REMOVED: return QStringLiteral("REMOVED");
    // Display texts use spaces where the view words of func_OrderStatusFromWord use underscores,
    // so these texts are not fed back through it.
    case OS_NOT_IN_IFS: return QStringLiteral("NOT IN IFS");
    case OS_PLANNED: return QStringLiteral("PLANNED");
    case OS_RELEASED: return QStringLiteral("RELEASED");
    case OS_RESERVED: return QStringLiteral("RESERVED");
    case OS_DISPACHED: return QStringLiteral("DISPACHED");
    case OS_PRODUCED: return QStringLiteral("PRODUCED");
    default: return QStringLiteral("UNKNOWN");
    }
}

QString func_PartStatusText(int pValue)
{
    switch (pValue) {
    case PS_ACTIVE: return QStringLiteral("ACTIVE");
    case PS_REMOVED: return QStringLiteral("REMOVED");
    case PS_REWORK: return QStringLiteral("REWORK");
    default: return QStringLiteral("UNKNOWN");
    }
}

QString func_OrderSuspendText(int pValue)
{
    switch (pValue) {
    case OSP_SENT_TO_FIX: return QStringLiteral("SENT TO FIX");
    case OSP_SUSPENDED: return QStringLiteral("SUSPENDED");
    default: return QStringLiteral("NONE");
    }
}

QString func_JobTypeText(int pValue)
{
    switch (pValue) {
    case JT_PROJECT: return QStringLiteral("PROJECT");
    case JT_NESTING: return QStringLiteral("NESTING");
    // An unlisted job gives an empty text.
    default: return QString();
    }
}

QString func_FileStateText(int pValue)
{
    switch (pValue) {
    // Values 0 and above 2 give an empty text.
    case 1: return QStringLiteral("X");
    case 2: return QStringLiteral("OK");
    default: return QString();
    }
}

QColor func_OrderStatusColour(int pValue)
{
    switch (pValue) {
    case OS_REMOVED: return colourRed;
    case OS_NOT_IN_IFS: return colourOrange;
    // Planned, released and reserved share one colour; dispatched and produced share another.
    case OS_PLANNED:
    case OS_RELEASED:
    case OS_RESERVED: return colourDarkGreen;
    case OS_DISPACHED:
    case OS_PRODUCED: return colourLightBlue;
    default: return colourLightGrey;
    }
}

QColor func_PartStatusColour(int pValue)
{
    switch (pValue) {
    case PS_ACTIVE: return colourDarkGreen;
    case PS_REMOVED: return colourRed;
    case PS_REWORK: return colourMagenta;
    default: return colourLightGrey;
    }
}

QColor func_JobTypeColour(int pValue)
{
    switch (pValue) {
    case JT_PROJECT: return colourRed;
    case JT_NESTING: return colourBlue;
    default: return colourLightGrey;
    }
}

QColor func_FileStateColour(int pValue)
{
    switch (pValue) {
    case 1: return colourRed;
    case 2: return colourDarkGreen;
    default: return colourLightGrey;
    }
}

QColor func_ProgressColour(int pValue)
{
    switch (pValue) {
    case 1: return colourOrange;
    case 2: return colourDarkGreen;
    default: return colourLightGrey;
    }
}

void func_SetColourSorting(const QHash<QString, int>& pSorting)
{
    // The whole table is replaced at once; keys the new table lacks drop out instead of keeping
    // their old numbers.
    colourSorting() = pSorting;
}

int func_ColourSorting(const QString& pColour)
{
    // An unknown colour shares number 0 with any colour the table numbers 0, so the two sort as
    // equal.
    return colourSorting().value(pColour, 0);
}
} // namespace Manifests

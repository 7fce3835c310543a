#ifndef KR_MANIFESTCSVKIND_H
#define KR_MANIFESTCSVKIND_H

#include "TovikQuenlow_global.h"

#include <QByteArray>
#include <QString>

// Tells whether a file named as a manifest, or as the rework list, holds the
// other kind. Both kinds are read by position only, and the order system's
// columns are its own: titles and widths tell nothing. A file is of the
// other kind only on what its lines hold, read as the rework list's reader
// reads them (its separator, title line and framing): a rework line has 17
// fields or more and a valid date, in the rework list's date format, in its
// 14th field.
// - A file named as a manifest whose lines are mostly rework lines is a
//   rework list.
// - A file named as the rework list none of whose lines holds such a date
//   would only clear every rework mark: it is no rework list.
// A file without lines (a title line only, or nothing) tells nothing.
class TQUENLOW_EXPORT KR_ManifestCsvKind
{
public:
    // How the rework list's reader takes a file, and its date format.
    struct Reading
    {
        QString var_Separator;
        bool var_Titles = false;
        bool var_Framed = false;
        QString var_Frame;
        QString var_DateFormat;
    };

    // Position of a rework line's date, and its width up to its program time.
    static constexpr int var_DatePosition = 13;
    static constexpr int var_ReworksFields = 17;

    // The rework list's reading from the database-held settings.
    static Reading func_ReworksReading();

    // Why the text of a file named as a manifest (pNamedManifest) or as the
    // rework list is of the other kind; empty when nothing says so.
    static QString func_OtherKind(bool pNamedManifest, const QByteArray& pBytes, const Reading& pReading);
};

#endif // KR_MANIFESTCSVKIND_H

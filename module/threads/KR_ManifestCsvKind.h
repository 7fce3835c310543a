#ifndef KR_MANIFESTCSVKIND_H
#define KR_MANIFESTCSVKIND_H

#include "TovikQuenlow_global.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Tells whether a file named as a manifest, or as the rework list, holds the
// other kind. Both kinds are read by position only, and the order system's
// columns are its own: titles and widths tell nothing. A file is of the
// other kind only on what its lines hold, read as the rework list's reader
// reads them (its separator, title line and framing): a rework line has a
// valid date, in the rework list's date format, in its 14th field, the order
// it reworks in its 2nd field and the part in its 4th. A manifest may carry a
// due date there too, so only the order tells them apart: a line is a rework
// line when its 2nd field names an order the database knows and its 4th
// field does not, however wide the line is.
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

    // Puts into pKnown those of pValues that name an order the database
    // knows, case folded; false when the database could not be asked.
    using KnownOrders = std::function<bool(const QStringList& pValues, QSet<QString>* pKnown)>;

    // Positions of a rework line's order, part and date, and its width up to
    // its program time.
    static constexpr int var_OrderPosition = 1;
    static constexpr int var_PartPosition = 3;
    static constexpr int var_DatePosition = 13;
    static constexpr int var_ReworksFields = 17;

    // The rework list's reading from the database-held settings.
    static Reading func_ReworksReading();

    // Why the text of a file named as a manifest (pNamedManifest) or as the
    // rework list is of the other kind; empty when nothing says so. The
    // orders of a file named as a manifest are looked up through
    // pKnownOrders (asked once, only when its lines could be rework lines;
    // without it no line is one); when it could not answer, pUntold is set
    // and the result is empty.
    static QString func_OtherKind(bool pNamedManifest, const QByteArray& pBytes, const Reading& pReading,
                                  const KnownOrders& pKnownOrders = KnownOrders(), bool* pUntold = nullptr);
};

#endif // KR_MANIFESTCSVKIND_H

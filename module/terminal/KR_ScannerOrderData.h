#ifndef KR_SCANNERORDERDATA_H
#define KR_SCANNERORDERDATA_H

#include "TovikQuenlow_global.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace BarCodeScanner
{
// The part record a scan fills on the CNC terminal: ten values, null in a
// fresh record (shown as empty texts), and the order's suspension.
struct TQUENLOW_EXPORT OrderData
{
    QVariant manifest;
    QVariant order;
    QVariant part;
    QVariant type;
    QVariant sku;
    QVariant lenght;
    QVariant width;
    QVariant thick;
    QVariant objects;
    QVariant full_path;
    // The order's suspension as the terminal tells it ("SUSPENDED" or
    // "SENT_TO_FIX", with who set it and why); empty when it is not held.
    QString suspension;

    // The ten values as the screen shows them, in the order above.
    QStringList func_Texts() const;

    // The order and the part of a scanned code: the text before the first "_"
    // and the text after the last one (empty without "_").
    static void func_SplitCode(const QString& pCode, QString& pOrder, QString& pPart);
    // A length as shown: fixed notation with one decimal (600 gives "600.0").
    static QString func_Length(const QVariant& pValue);
};
} // namespace BarCodeScanner

#endif // KR_SCANNERORDERDATA_H

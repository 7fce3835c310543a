#ifndef KR_CUTTINGTESTKIT_H
#define KR_CUTTINGTESTKIT_H

// Helpers of the cutting tests: the module's ini settings of the lines and
// the collection of message boxes.

#include "KR_MessageBox.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

namespace KR_CuttingTestKit
{
// The module's ini file with the lines' keys (line n: id n, folder <dir>/line_n).
inline QSettings* func_LineSettings(const QTemporaryDir& pDir, int pLines, const QStringList& pPositions = {})
{
    auto* settings = new QSettings(pDir.filePath(QStringLiteral("Module_Settings_TovikQuenlow.ini")), QSettings::IniFormat);
    settings->clear();
    settings->setValue(QStringLiteral("MODE_CUTTING/Line_Qty"), QString::number(pLines));
    settings->setValue(QStringLiteral("MODE_CUTTING/Cutting_Layout"), QStringList{QStringLiteral("1"), QStringLiteral("3")});
    for (int n = 1; n <= pLines; ++n) {
        const QString line = QString::number(n);
        settings->setValue(QStringLiteral("MODE_CUTTING/LineID/Line_%1").arg(n), line);
        settings->setValue(QStringLiteral("MODE_CUTTING/Title/Line_%1").arg(n), QStringLiteral("Saw %1").arg(n));
        settings->setValue(QStringLiteral("MODE_CUTTING/Path/Line_%1").arg(n), pDir.filePath(QStringLiteral("line_") + line));
        if (n <= pPositions.size())
            settings->setValue(QStringLiteral("MODE_CUTTING/Position/Line_%1").arg(n), pPositions.at(n - 1).split(QLatin1Char(',')));
    }
    settings->sync();
    delete KR_Static::var_Settings.value(QLatin1String(TQuenlow_NS::var_ModuleName), nullptr);
    KR_Static::var_Settings.insert(QLatin1String(TQuenlow_NS::var_ModuleName), settings);
    return settings;
}

// Every box as "<title>|<text>"; answers OK.
inline void func_CollectBoxes(QStringList* pBoxes)
{
    KR_MessageBox::func_SetHandler(
        [pBoxes](KR_MessageBox::Kind, const QString& pTitle, const QString& pText, QMessageBox::StandardButtons) {
            pBoxes->append(pTitle + QLatin1Char('|') + pText);
            return QMessageBox::Ok;
        });
}
} // namespace KR_CuttingTestKit

#endif // KR_CUTTINGTESTKIT_H

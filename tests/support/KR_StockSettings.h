#ifndef KR_STOCKSETTINGS_H
#define KR_STOCKSETTINGS_H

// Module settings of the stock worker for the tests and the benchmark.

#include "KR_Static.h"

#include <QMap>
#include <QString>

namespace KR_StockSettings
{
// Replaces the module's SQL settings by pSettings (keys without the module's name).
inline void set(const QMap<QString, QString>& pSettings)
{
    KR_Static::var_SqlSettings.clear();
    for (auto it = pSettings.cbegin(); it != pSettings.cend(); ++it)
        KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/") + it.key(), it.value());
}

// The import from the storage system's files Storage1.csv and Storage2.csv,
// both storages active, all rows, sizes as they stand.
inline QMap<QString, QString> files()
{
    return {{"SLABSTOCK/SlabStock/Source", "SCHELLING_STOCK"},
            {"SCHELLING_STOCK/Storage1/Active", "true"},
            {"SCHELLING_STOCK/Storage1/FileName", "Storage1.csv"},
            {"SCHELLING_STOCK/Storage2/Active", "true"},
            {"SCHELLING_STOCK/Storage2/FileName", "Storage2.csv"},
            {"SCHELLING_STOCK/Separator", ";"},
            {"SCHELLING_STOCK/ReadRowCount", "-1"},
            {"SCHELLING_STOCK/Koef_Lenght", "1"},
            {"SCHELLING_STOCK/Koef_Width", "1"},
            {"SCHELLING_STOCK/Koef_Thickness", "1"}};
}
} // namespace KR_StockSettings

#endif // KR_STOCKSETTINGS_H

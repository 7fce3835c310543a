#ifndef TQUENLOW_NS_H
#define TQUENLOW_NS_H

#include "TovikQuenlow_global.h"

#include "KR_Static_NS.h"

#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

class KR_SqlQueryModel;

// The module's vocabulary, module-wide statics and shared free functions.
namespace TQuenlow_NS
{
Q_NAMESPACE_EXPORT(TQUENLOW_EXPORT)

// Module commands: every frame command of 1000 and above.
enum ModuleCMD
{
    MODULE_FIRST_MODULE = 1000,
    RELOAD_SLABSTOCK = 1001,
    MANIFEST_CSV_MANIFESTS = 1002,
    MANIFEST_CSV_REWORKS = 1003,
    MANIFEST_JOB_PROJECT = 1004,
    MANIFEST_JOB_NESTING = 1005,
    MANIFEST_RELOAD_ALL = 1006,
    MANIFEST_DOWNLOAD = 1007,
    RECONNECT_FOLDERS_ALL = 1008,
    RECONNECT_FOLDERS_VIEW = 1009,
    RECONNECT_FOLDERS_LINES = 1010,
    NESTING_CANCELSLABS = 1011,
    NESTING_CANCELSLABS_OK = 1012,
    NESTING_CANCELSLABS_OK_PARTS = 1013,
    NESTING_CANCELSLABS_ERROR = 1015,
    FEEDER_RESERVE = 1022,
    FEEDER_FEED_TO_LINE = 1025,
    FEEDER_LINE_TO_FEED = 1026,
    FEEDER_REFRESH = 1027,
    FTP_DOWNLOAD_ORDERPART_DXF = 1028,
    FTP_DOWNLOAD_ORDERPART_PRG = 1029,
    FTP_DOWNLOAD_CUTTING_LAYOUT = 1030,
    FTP_DOWNLOAD_DONATONI_PGM = 1031,
    DONATONI_MOVE_PROGRAM_TOBACKUP = 1032,
    MANIFEST_SET_AUTOUPDATE = 1033,
    MANIFEST_STATUS_AUTOUPDATE = 1034,
    REWORKS_SET_AUTOUPDATE = 1035,
    REWORKS_STATUS_AUTOUPDATE = 1036,
    AUTOUPDATE_MANIFEST_UPDATED = 1037,
    AUTOUPDATE_REWORKS_UPDATED = 1038,
    MANIFEST_RELOAD_MANIFESTS = 1039,
    MANIFEST_RELOAD_ACTIVITY = 1040
};
Q_ENUM_NS(ModuleCMD)

// Name filters of the line panels' folder views: the slab templates in
// stock, replaced by the office client's slab-stock loader after each load.
extern TQUENLOW_EXPORT QStringList var_LineFolderFilters;

// Receivers of a module's answer: the one connection pReceiver, or every
// client when it is negative.
TQUENLOW_EXPORT KR_Static_NS::DataReceivers func_ReceiverMask(int pReceiver);

// The terminal screens a terminal program asks for.
enum SubModule
{
    LINE = 0,
    CNC = 1,
    INFO = 2
};
Q_ENUM_NS(SubModule)

// How lengths are shown.
enum Units_Display
{
    METRIC_MM = 0,
    IMPERIAL_FEET = 1,
    IMPERIAL_INCHES = 2
};
Q_ENUM_NS(Units_Display)

// Units of lengths in imported and exported files.
enum Units
{
    METRIC = 0,
    IMPERIAL = 1
};
Q_ENUM_NS(Units)

// The name of every module object, whatever the library's file is called.
inline constexpr char var_ModuleName[] = "TovikQuenlow";

// Module-wide statics: written while modules load, read afterwards.
extern TQUENLOW_EXPORT QString var_DatabaseName;
extern TQUENLOW_EXPORT int var_UnitsDisplay;
extern TQUENLOW_EXPORT double var_MMperInch;
extern TQUENLOW_EXPORT int var_ImperialDenominator;
extern TQUENLOW_EXPORT bool var_ImperialOptimise;
extern TQUENLOW_EXPORT double var_PrecisionSlabStock;
extern TQUENLOW_EXPORT double var_PrecisionOrder;
extern TQUENLOW_EXPORT QMap<int, QStringList> var_OrderPaths;
extern TQUENLOW_EXPORT QMap<int, QStringList> var_NestingPaths;

// The registry of shared lookup models; it owns them. In the server several
// threads use it: hold var_Mutex_SqlModels while touching the map or a model
// in it (the registry functions take it themselves).
extern TQUENLOW_EXPORT QMap<int, KR_SqlQueryModel*> var_SqlModels;
extern TQUENLOW_EXPORT QRecursiveMutex var_Mutex_SqlModels;

// The module's key of a setting ("TovikQuenlow/<key>") in KR_Static::var_SqlSettings.
TQUENLOW_EXPORT QString func_SettingKey(const QString& pKey);
// A database-held setting of the module; an invalid value when it is missing.
TQUENLOW_EXPORT QVariant func_SqlSetting(const QString& pKey);

// The SubModule value of a sub-module name (trimmed, upper-cased); -1 when none.
TQUENLOW_EXPORT int func_GetSubModuleValue(const QString& pSubModule);

// var_MMperInch when it is finite and positive, else 25.4.
TQUENLOW_EXPORT double func_MMperInch();

// Unit setting texts to enum values: exact key after trimming, else 0.
TQUENLOW_EXPORT int func_GetUnitsDisplayValue(const QString& pText);
TQUENLOW_EXPORT int func_GetUnitsValue(const QString& pText);
TQUENLOW_EXPORT int func_ValidUnitsDisplay(int pValue);
TQUENLOW_EXPORT int func_ValidUnits(int pValue);

// Cuts the value toward zero to a whole multiple of 1 / pDenominator; a
// denominator of 0 or less leaves it unchanged.
TQUENLOW_EXPORT double func_TruncateToFraction(double pValue, int pDenominator);
// A length in millimetres as text in the display units.
TQUENLOW_EXPORT QString func_NumberToText(double pValueMM, double pPrecision);
// Inches with a fraction, such as 3 1/4".
TQUENLOW_EXPORT QString func_FormatInches(double pInches);
// Feet, inches and a fraction, such as 2' 6 1/2".
TQUENLOW_EXPORT QString func_FormatFeetInches(double pInches);
// Puts the rows, joined with "\n", into the application clipboard.
TQUENLOW_EXPORT void func_CopyToClipboard(const QStringList& pRows);

// Reads "UNITS/Display" and the "UNITS/IMPERIAL/..." keys (and, with
// pWithPrecision, "UNITS/PRECISION/SlabStock" and "UNITS/PRECISION/Order")
// into the unit statics. A missing key reads 0 or false, except that a
// mm-per-inch, denominator or precision that is missing or not positive
// keeps the value it had.
TQUENLOW_EXPORT void func_ReadUnitSettings(bool pWithPrecision);
} // namespace TQuenlow_NS

#endif // TQUENLOW_NS_H

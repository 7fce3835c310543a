#ifndef KR_MODULESETTINGS_H
#define KR_MODULESETTINGS_H

#include "TovikQuenlow_global.h"

#include <QColor>
#include <QMap>
#include <QString>
#include <QVariant>

class QSettings;

namespace TQuenlow_NS
{
// Frame and background colour of one thickness range.
struct TQUENLOW_EXPORT ThickStyle
{
    QColor var_Frame;
    QColor var_Background;
};

// Units of the files the module reads and writes (TQuenlow_NS::Units values).
extern TQUENLOW_EXPORT int var_UnitsImportSlabStock;
extern TQUENLOW_EXPORT int var_UnitsImportDxfOrder;
extern TQUENLOW_EXPORT int var_UnitsImportCsvOrder;
extern TQUENLOW_EXPORT int var_UnitsExportCsvOrder;
extern TQUENLOW_EXPORT int var_UnitsImportDxfNesting;
extern TQUENLOW_EXPORT int var_UnitsExportDxfNesting;
extern TQUENLOW_EXPORT int var_UnitsExportCsvNesting;
extern TQUENLOW_EXPORT int var_UnitsImportPrgCsvNesting;
extern TQUENLOW_EXPORT int var_UnitsImportPrgNesting;

// Slab kerfs and saw blade of the nesting analysis, in mm.
extern TQUENLOW_EXPORT double var_SlabKerfLeft;
extern TQUENLOW_EXPORT double var_SlabKerfTop;
extern TQUENLOW_EXPORT double var_SlabKerfRight;
extern TQUENLOW_EXPORT double var_SlabKerfBottom;
extern TQUENLOW_EXPORT double var_SawBladeThickness;

// Constants of the drawing views and the drawing geometry.
extern TQUENLOW_EXPORT double var_DxfHighlightedPenThickeness;
extern TQUENLOW_EXPORT double var_DxfGraphicsSceneOffset;
extern TQUENLOW_EXPORT int var_DxfVertexPenThickness;
extern TQUENLOW_EXPORT double var_DxfVertexDiameter;
extern TQUENLOW_EXPORT double var_DxfPrecision;
extern TQUENLOW_EXPORT double var_DxfTangencyPrecision;
// The two tolerances when positive, else their initial values.
TQUENLOW_EXPORT double func_DxfPrecision();
TQUENLOW_EXPORT double func_DxfTangencyPrecision();

// Thickness styles of the order and manifest tables, keyed by range bound.
extern TQUENLOW_EXPORT QMap<double, ThickStyle> var_ThickStyles;
extern TQUENLOW_EXPORT QMap<double, QColor> var_ThickColours;
} // namespace TQuenlow_NS

// Copies the module's database-held settings into the module-wide statics,
// each module kind its own set of keys.
class TQUENLOW_EXPORT KR_ModuleSettings
{
public:
    enum ModuleKind
    {
        KIND_SERVER = 0,
        KIND_OFFICE_CLIENT = 1,
        KIND_TERMINAL_CNC = 2,
        // The line, information and empty terminals.
        KIND_TERMINAL = 3
    };

    // Reads the keys of the module kind; nothing is reported.
    static void func_ReadSettings(ModuleKind pKind);

    // The text of a module setting ("TovikQuenlow/<key>"); empty when missing.
    static QString func_Setting(const QString& pKey);
    // A key of an ini file of the module, read under the lock that every
    // reader of the module's ini files shares (threads read them while they
    // serve); an invalid value without a file or key.
    static QVariant func_IniValue(QSettings* pSettings, const QString& pKey);
    // The same from the module's own ini file.
    static QVariant func_IniValue(const QString& pKey);

    // Conversions of setting texts.
    // A number with a decimal point; 0 when the text is not a number.
    static double func_ToReal(const QString& pText);
    // A whole number; 0 when the text is not one (16.0 included).
    static int func_ToWhole(const QString& pText);
    // False for an empty text, "0" and "false" in any case; true otherwise.
    static bool func_ToFlag(const QString& pText);
    // "r,g,b" with exactly three parts; any other count gives an unset colour.
    static QColor func_ToColour(const QString& pText);

private:
    static void func_ReadFileUnitsOffice();
    static void func_ReadNesting();
    static void func_ReadDxf();
    static void func_ReadThickStyles();
    static void func_FillRoutes();
};

#endif // KR_MODULESETTINGS_H

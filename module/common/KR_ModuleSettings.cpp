/*
 * Holds the module-wide units, kerfs, drawing constants and thickness styles with their initial
 * values, and fills them from the database-held settings through func_Setting. func_ReadSettings
 * picks by module kind which groups to read. The group readers turn setting texts with
 * func_ToReal, func_ToWhole or func_ToColour, so a missing key mostly yields 0 or an unset colour
 * rather than the initial value; only the two drawing tolerances keep theirs. Ini reads share one
 * mutex. The route tables receive built-in rows only while they are empty.
 */
#include "KR_ModuleSettings.h"

#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStringList>

#include <cmath>

namespace TQuenlow_NS
{
int var_UnitsImportSlabStock = METRIC;
int var_UnitsImportDxfOrder = METRIC;
int var_UnitsImportCsvOrder = METRIC;
int var_UnitsExportCsvOrder = METRIC;
int var_UnitsImportDxfNesting = METRIC;
int var_UnitsExportDxfNesting = METRIC;
int var_UnitsExportCsvNesting = METRIC;
int var_UnitsImportPrgCsvNesting = METRIC;
int var_UnitsImportPrgNesting = METRIC;

double var_SlabKerfLeft = 30.0;
double var_SlabKerfTop = 30.0;
double var_SlabKerfRight = 30.0;
double var_SlabKerfBottom = 30.0;
double var_SawBladeThickness = 3.5;

double var_DxfHighlightedPenThickeness = 4.0;
double var_DxfGraphicsSceneOffset = 5.0;
int var_DxfVertexPenThickness = 2;
double var_DxfVertexDiameter = 3.0;
double var_DxfPrecision = 0.001;
double var_DxfTangencyPrecision = 0.01;

double func_DxfPrecision()
{
    // Example: a tolerance assigned 0 or a negative number directly still reads as 0.001 here.
    return var_DxfPrecision > 0.0 ? var_DxfPrecision : 0.001;
}

double func_DxfTangencyPrecision()
{
    return var_DxfTangencyPrecision > 0.0 ? var_DxfTangencyPrecision : 0.01;
}

QMap<double, ThickStyle> var_ThickStyles;
QMap<double, QColor> var_ThickColours;
} // namespace TQuenlow_NS

namespace
{
int fileUnits(const QString& pKey)
{
    // The setting's text is mapped to a Units value by func_GetUnitsValue.
    return TQuenlow_NS::func_GetUnitsValue(KR_ModuleSettings::func_Setting(pKey));
}

// A missing, non-numeric or infinite text reads as 0.
double real(const QString& pKey) { return KR_ModuleSettings::func_ToReal(KR_ModuleSettings::func_Setting(pKey)); }

// Tolerances divide and give the number of decimals: a missing or
// non-positive value keeps the one in force.
void positiveReal(const QString& pKey, double& pTarget)
{
    const double value = real(pKey);
    if (value > 0)
        pTarget = value;
}
} // namespace

void KR_ModuleSettings::func_ReadSettings(ModuleKind pKind)
{
    using namespace TQuenlow_NS;
    // Only the server and the office client read the precision settings along with the units.
    const bool withPrecision = pKind == KIND_SERVER || pKind == KIND_OFFICE_CLIENT;
    func_ReadUnitSettings(withPrecision);
    switch (pKind) {
    // The server reads only the units of the slab stock import.
    case KIND_SERVER: var_UnitsImportSlabStock = fileUnits(QStringLiteral("UNITS/IMPORT/SlabStock")); break;
    case KIND_OFFICE_CLIENT:
        func_ReadFileUnitsOffice();
        func_ReadThickStyles();
        func_ReadNesting();
        func_ReadDxf();
        func_FillRoutes();
        break;
    case KIND_TERMINAL_CNC: func_ReadDxf(); break;
    // Plain terminals read nothing beyond the unit settings.
    case KIND_TERMINAL: break;
    }
}

QString KR_ModuleSettings::func_Setting(const QString& pKey)
{
    return KR_Static::var_SqlSettings.value(TQuenlow_NS::func_SettingKey(pKey)).toString();
}

QVariant KR_ModuleSettings::func_IniValue(QSettings* pSettings, const QString& pKey)
{
    // This function-local static is one lock for every call of both overloads and is created on
    // first use.
    static QMutex mutex;
    // A null file returns before the lock is taken.
    if (!pSettings)
        return QVariant();
    QMutexLocker locker(&mutex);
    return pSettings->value(pKey);
}

QVariant KR_ModuleSettings::func_IniValue(const QString& pKey)
{
    // The module's ini file is looked up by var_ModuleName; when none is registered, the null
    // pointer gives an invalid value.
    return func_IniValue(KR_Static::var_Settings.value(QLatin1String(TQuenlow_NS::var_ModuleName), nullptr), pKey);
}

double KR_ModuleSettings::func_ToReal(const QString& pText)
{
    bool ok = false;
    const double value = pText.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

int KR_ModuleSettings::func_ToWhole(const QString& pText)
{
    bool ok = false;
    const int value = pText.toInt(&ok);
    // toInt rejects "16.0", "1e3" and numbers beyond the int range, and each gives 0.
    return ok ? value : 0;
}

bool KR_ModuleSettings::func_ToFlag(const QString& pText)
{
    // Any other text is true, including "no" and "off".
    return !(pText.isEmpty() || pText == QLatin1String("0")
             || pText.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

QColor KR_ModuleSettings::func_ToColour(const QString& pText)
{
    // Empty parts are kept, so "1,,3" still counts as three parts.
    const QStringList parts = pText.split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() != 3)
        return QColor();
    int rgb[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int value = parts.at(i).trimmed().toInt(&ok, 10);
        // A part that is not a whole number counts as 0: " 10, x ,20" gives (10, 0, 20).
        rgb[i] = ok ? value : 0;
    }
    // Out-of-range parts give an unset colour (QColor's own rule), without its warning.
    for (int value : rgb) {
        if (value < 0 || value > 255)
            return QColor();
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

void KR_ModuleSettings::func_ReadFileUnitsOffice()
{
    using namespace TQuenlow_NS;
    var_UnitsImportDxfOrder = fileUnits(QStringLiteral("UNITS/IMPORT/DXF/Order_Mode"));
    var_UnitsImportCsvOrder = fileUnits(QStringLiteral("UNITS/IMPORT/CSV/Order_Mode"));
    var_UnitsExportCsvOrder = fileUnits(QStringLiteral("UNITS/EXPORT/CSV/Order_Mode"));
    var_UnitsImportDxfNesting = fileUnits(QStringLiteral("UNITS/IMPORT/DXF/Nesting_Mode"));
    var_UnitsExportDxfNesting = fileUnits(QStringLiteral("UNITS/EXPORT/DXF/Nesting_Mode"));
    var_UnitsExportCsvNesting = fileUnits(QStringLiteral("UNITS/EXPORT/CSV/Nesting_Mode"));
    var_UnitsImportPrgCsvNesting = fileUnits(QStringLiteral("UNITS/IMPORT/PRG_CSV/Nesting_Mode"));
    var_UnitsImportPrgNesting = fileUnits(QStringLiteral("UNITS/IMPORT/PRG/Nesting_Mode"));
}

void KR_ModuleSettings::func_ReadNesting()
{
    using namespace TQuenlow_NS;
    // A missing key sets its kerf or the blade thickness to 0, replacing the initial 30 or 3.5.
    var_SlabKerfLeft = real(QStringLiteral("NESTING/SLAB_KERF/Left"));
    var_SlabKerfTop = real(QStringLiteral("NESTING/SLAB_KERF/Top"));
    var_SlabKerfRight = real(QStringLiteral("NESTING/SLAB_KERF/Right"));
    var_SlabKerfBottom = real(QStringLiteral("NESTING/SLAB_KERF/Bottom"));
    var_SawBladeThickness = real(QStringLiteral("NESTING/SawBladeThickness"));
}

void KR_ModuleSettings::func_ReadDxf()
{
    using namespace TQuenlow_NS;
    // The same holds for the highlighted pen, the scene offset, the vertex pen and the vertex
    // diameter; only the two tolerances below keep their values.
    var_DxfHighlightedPenThickeness = real(QStringLiteral("DXF/HighlightedPenThickeness"));
    var_DxfGraphicsSceneOffset = real(QStringLiteral("DXF/GraphicsSceneOffset"));
    var_DxfVertexPenThickness = func_ToWhole(func_Setting(QStringLiteral("DXF/VertexPenThickness")));
    var_DxfVertexDiameter = real(QStringLiteral("DXF/VertexDiameter"));
    positiveReal(QStringLiteral("DXF/Units/Precision"), var_DxfPrecision);
    positiveReal(QStringLiteral("DXF/Units/TangencyPrecision"), var_DxfTangencyPrecision);
}

void KR_ModuleSettings::func_ReadThickStyles()
{
    using namespace TQuenlow_NS;
    double ranges[3];
    ThickStyle styles[3];
    for (int n = 1; n <= 3; ++n) {
        // The keys RANGE/1 to RANGE/3 each come with the FRAME and BACKGROUND key of the same
        // number.
        ranges[n - 1] = real(QStringLiteral("ORDER/THICK_STYLE/RANGE/%1").arg(n));
        styles[n - 1].var_Frame = func_ToColour(func_Setting(QStringLiteral("ORDER/THICK_STYLE/FRAME/%1").arg(n)));
        styles[n - 1].var_Background =
            func_ToColour(func_Setting(QStringLiteral("ORDER/THICK_STYLE/BACKGROUND/%1").arg(n)));
    }
    // Entries are keyed by range bound, so equal bounds, such as two missing ranges that both read
    // 0, leave only the later style. The maps are not cleared first, so bounds from an earlier
    // read stay.
    for (int i = 0; i < 3; ++i) {
        var_ThickStyles.insert(ranges[i], styles[i]);
        var_ThickColours.insert(ranges[i], styles[i].var_Frame);
    }
}

void KR_ModuleSettings::func_FillRoutes()
{
    using namespace TQuenlow_NS;
    // Each row's index becomes its key, counting from 0.
    const auto fill = [](QMap<int, QStringList>& pTable, const QList<QStringList>& pRows) {
        for (int key = 0; key < pRows.size(); ++key)
            pTable.insert(key, pRows.at(key));
    };
    const QString empty;
    // Built-in rows go in only when nothing has filled the table yet, so an earlier fill is kept.
    if (var_OrderPaths.isEmpty()) {
        fill(var_OrderPaths, {{QStringLiteral("AUTO"), empty, empty, empty},
                              {QStringLiteral("JET"), QStringLiteral("JET"), QStringLiteral("JET"), empty},
                              {QStringLiteral("CNC"), QStringLiteral("CNC"), QStringLiteral("CNC"), empty},
                              {QStringLiteral("JET - CNC"), QStringLiteral("JET,CNC"), QStringLiteral("JET - CNC"), empty},
                              {QStringLiteral("CNC - JET"), QStringLiteral("CNC,JET"), QStringLiteral("CNC - JET"), empty}});
    }
    if (var_NestingPaths.isEmpty()) {
        fill(var_NestingPaths,
             {{empty, empty, empty, empty},
              {QStringLiteral("JET"), QStringLiteral("JET"), empty, QStringLiteral("JET")},
              {QStringLiteral("CNC"), QStringLiteral("CNC"), empty, QStringLiteral("CNC")},
              {QStringLiteral("CNC (4 axes)"), QStringLiteral("CNC"), empty, QStringLiteral("CNC(4)")},
              {QStringLiteral("JET - CNC"), QStringLiteral("JET,CNC"), empty, QStringLiteral("JET,CNC")},
              {QStringLiteral("JET - CNC (4 axes)"), QStringLiteral("JET,CNC"), empty, QStringLiteral("JET,CNC(4)")},
              {QStringLiteral("CNC - JET"), QStringLiteral("CNC,JET"), empty, QStringLiteral("CNC,JET")},
              {QStringLiteral("CNC (4 axes) - JET"), QStringLiteral("CNC,JET"), empty, QStringLiteral("CNC(4),JET")},
              {QStringLiteral("BACKUP"), QStringLiteral("BACKUP"), empty, QStringLiteral("BACKUP")}});
    }
}

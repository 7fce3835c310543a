/*
 * Tests how KR_ModuleSettings turns text from the database-held settings map into typed values and
 * which module-wide statics each module kind overwrites. Each test function fills
 * KR_Static::var_SqlSettings through setSettings, calls func_ReadSettings for one module kind and
 * compares the statics against the known values that resetStatics put in place. init restores
 * those values before every test function, because the statics outlive a single test and would
 * otherwise carry one test's results into the next. The conversion helpers are also checked on
 * their own, row by row, with text that is valid, padded or malformed.
 */
#include "KR_ModuleSettings.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"

#include <QTest>

using namespace TQuenlow_NS;

// Every module kind copies its own keys of the database-held settings into
// the module-wide statics.
class tst_KR_SettingsStatics : public QObject
{
    Q_OBJECT

    static void setSettings(const QList<QPair<QString, QString>>& pRows)
    {
        // Clearing first means a key set by an earlier test cannot answer a lookup in this one;
        // each key gets the TovikQuenlow/ prefix so the callers can list bare key paths.
        KR_Static::var_SqlSettings.clear();
        for (const auto& row : pRows)
            KR_Static::var_SqlSettings.insert(QStringLiteral("TovikQuenlow/") + row.first, row.second);
    }

    // Every value here differs from the matching one in fullSettings, so a comparison shows
    // whether a read replaced the static or left it alone.
    static void resetStatics()
    {
        var_UnitsDisplay = METRIC_MM;
        var_MMperInch = 25.4;
        var_ImperialDenominator = 16;
        var_ImperialOptimise = true;
        var_PrecisionSlabStock = 0.1;
        var_PrecisionOrder = 0.1;
        for (int* units : {&var_UnitsImportSlabStock, &var_UnitsImportDxfOrder, &var_UnitsImportCsvOrder,
                           &var_UnitsExportCsvOrder, &var_UnitsImportDxfNesting, &var_UnitsExportDxfNesting,
                           &var_UnitsExportCsvNesting, &var_UnitsImportPrgCsvNesting, &var_UnitsImportPrgNesting})
            *units = METRIC;
        var_SlabKerfLeft = var_SlabKerfTop = var_SlabKerfRight = var_SlabKerfBottom = 30.0;
        var_SawBladeThickness = 3.5;
        var_DxfHighlightedPenThickeness = 4.0;
        var_DxfGraphicsSceneOffset = 5.0;
        var_DxfVertexPenThickness = 2;
        var_DxfVertexDiameter = 3.0;
        var_DxfPrecision = 0.001;
        var_DxfTangencyPrecision = 0.01;
        var_ThickStyles.clear();
        var_ThickColours.clear();
        var_OrderPaths.clear();
        var_NestingPaths.clear();
    }

    // Every key the office client reads, with values unlike the initial ones.
    static QList<QPair<QString, QString>> fullSettings()
    {
        // The values also probe parsing: the display unit is padded with blanks, FRAME/3 uses
        // semicolons and BACKGROUND/2 has only two parts, so those two colours come out invalid.
        return {{"UNITS/Display", " IMPERIAL_INCHES "},
                {"UNITS/IMPERIAL/MMperInch", "25.0"},
                {"UNITS/IMPERIAL/Denominator", "8"},
                {"UNITS/IMPERIAL/Optimise", "False"},
                {"UNITS/PRECISION/SlabStock", "1"},
                {"UNITS/PRECISION/Order", "0.01"},
                {"UNITS/IMPORT/SlabStock", "IMPERIAL"},
                {"UNITS/IMPORT/DXF/Order_Mode", "IMPERIAL"},
                {"UNITS/IMPORT/CSV/Order_Mode", "IMPERIAL"},
                {"UNITS/EXPORT/CSV/Order_Mode", "IMPERIAL"},
                {"UNITS/IMPORT/DXF/Nesting_Mode", "IMPERIAL"},
                {"UNITS/EXPORT/DXF/Nesting_Mode", "IMPERIAL"},
                {"UNITS/EXPORT/CSV/Nesting_Mode", "IMPERIAL"},
                {"UNITS/IMPORT/PRG_CSV/Nesting_Mode", "IMPERIAL"},
                {"UNITS/IMPORT/PRG/Nesting_Mode", "IMPERIAL"},
                {"NESTING/SLAB_KERF/Left", "10"},
                {"NESTING/SLAB_KERF/Top", "11"},
                {"NESTING/SLAB_KERF/Right", "12"},
                {"NESTING/SLAB_KERF/Bottom", "13"},
                {"NESTING/SawBladeThickness", "4.2"},
                {"DXF/HighlightedPenThickeness", "6"},
                {"DXF/GraphicsSceneOffset", "7"},
                {"DXF/VertexPenThickness", "3"},
                {"DXF/VertexDiameter", "2.5"},
                {"DXF/Units/Precision", "0.0001"},
                {"DXF/Units/TangencyPrecision", "0.1"},
                {"ORDER/THICK_STYLE/RANGE/1", "12"},
                {"ORDER/THICK_STYLE/RANGE/2", "20"},
                {"ORDER/THICK_STYLE/RANGE/3", "30"},
                {"ORDER/THICK_STYLE/FRAME/1", " 255 , 128 , 0 "},
                {"ORDER/THICK_STYLE/FRAME/2", "0,128,0"},
                {"ORDER/THICK_STYLE/FRAME/3", "1;2;3"},
                {"ORDER/THICK_STYLE/BACKGROUND/1", "1,2,3"},
                {"ORDER/THICK_STYLE/BACKGROUND/2", "4,5"},
                {"ORDER/THICK_STYLE/BACKGROUND/3", "7,8,9"}};
    }

private slots:
    // QtTest runs init before each test function, so every test starts from the same statics
    // whatever the previous one left.
    void init() { resetStatics(); }

    void conversions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        // The expected value is held as a QVariant so one table can serve four converters with
        // different return types.
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("real point") << "real" << "25.4" << QVariant(25.4);
        // A decimal comma is not accepted and the text reads as 0.
        QTest::newRow("real comma") << "real" << "25,4" << QVariant(0.0);
        QTest::newRow("real empty") << "real" << "" << QVariant(0.0);
        // Blanks around a number are trimmed before it is converted.
        QTest::newRow("real blanks") << "real" << " 3.5 " << QVariant(3.5);
        QTest::newRow("real nan") << "real" << "nan" << QVariant(0.0);
        QTest::newRow("whole") << "whole" << "16" << QVariant(16);
        // The whole-number converter rejects any fraction, even a zero one, and yields 0.
        QTest::newRow("whole with decimals") << "whole" << "16.0" << QVariant(0);
        QTest::newRow("whole text") << "whole" << "x" << QVariant(0);
        QTest::newRow("flag empty") << "flag" << "" << QVariant(false);
        QTest::newRow("flag zero") << "flag" << "0" << QVariant(false);
        QTest::newRow("flag False") << "flag" << "False" << QVariant(false);
        QTest::newRow("flag FALSE") << "flag" << "FALSE" << QVariant(false);
        // Only empty text, 0 and the spellings of false tested here read false; other words, such
        // as no, read true.
        QTest::newRow("flag no") << "flag" << "no" << QVariant(true);
        QTest::newRow("flag true") << "flag" << "true" << QVariant(true);
        QTest::newRow("colour blanks") << "colour" << " 255 , 128 , 0 " << QVariant(QColor(255, 128, 0));
        QTest::newRow("colour two parts") << "colour" << "255,128" << QVariant(QColor());
        QTest::newRow("colour semicolons") << "colour" << "255;128;0" << QVariant(QColor());
        // The trailing comma makes four parts, so the text is rejected like the two-part case.
        QTest::newRow("colour four parts") << "colour" << "1,2,3," << QVariant(QColor());
        // An empty part converts to 0 rather than invalidating the colour, giving (1, 0, 3).
        QTest::newRow("colour empty part") << "colour" << "1,,3" << QVariant(QColor(1, 0, 3));
        // A part above 255 makes the whole colour invalid.
        QTest::newRow("colour out of range") << "colour" << "256,0,0" << QVariant(QColor());
        QTest::newRow("colour empty") << "colour" << "" << QVariant(QColor());
    }
    void conversions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QVariant, expected);
        // The kind column picks the converter and the matching QVariant conversion of the expected
        // value.
        if (kind == QLatin1String("real"))
            QCOMPARE(KR_ModuleSettings::func_ToReal(text), expected.toDouble());
        else if (kind == QLatin1String("whole"))
            QCOMPARE(KR_ModuleSettings::func_ToWhole(text), expected.toInt());
        else if (kind == QLatin1String("flag"))
            QCOMPARE(KR_ModuleSettings::func_ToFlag(text), expected.toBool());
        else
            QCOMPARE(KR_ModuleSettings::func_ToColour(text), expected.value<QColor>());
    }

    // Which statics each module kind replaces; the others keep their value.
    void keysByModuleKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("precisions");
        QTest::addColumn<bool>("slabStockUnits");
        QTest::addColumn<bool>("office");
        QTest::addColumn<bool>("dxf");
        // Each flag says whether that group of statics takes the value from fullSettings or keeps
        // the one from resetStatics.
        QTest::newRow("server") << int(KR_ModuleSettings::KIND_SERVER) << true << true << false << false;
        QTest::newRow("office client") << int(KR_ModuleSettings::KIND_OFFICE_CLIENT) << true << false << true << true;
        QTest::newRow("cnc terminal") << int(KR_ModuleSettings::KIND_TERMINAL_CNC) << false << false << false << true;
        // The line terminal replaces only the display unit and imperial settings that every kind
        // reads.
        QTest::newRow("line terminal") << int(KR_ModuleSettings::KIND_TERMINAL) << false << false << false << false;
    }
    void keysByModuleKind()
    {
        QFETCH(int, kind);
        QFETCH(bool, precisions);
        QFETCH(bool, slabStockUnits);
        QFETCH(bool, office);
        QFETCH(bool, dxf);
        setSettings(fullSettings());
        // The int column is cast back to the enum, since the data table stores the kind as a plain
        // int.
        KR_ModuleSettings::func_ReadSettings(static_cast<KR_ModuleSettings::ModuleKind>(kind));

        // The padded text " IMPERIAL_INCHES " maps to the enum value, so all four kinds trim and
        // read these keys.
        QCOMPARE(var_UnitsDisplay, int(IMPERIAL_INCHES));
        QCOMPARE(var_MMperInch, 25.0);
        QCOMPARE(var_ImperialDenominator, 8);
        QCOMPARE(var_ImperialOptimise, false);
        // Server and office client read both precisions; the terminals keep 0.1.
        QCOMPARE(var_PrecisionSlabStock, precisions ? 1.0 : 0.1);
        QCOMPARE(var_PrecisionOrder, precisions ? 0.01 : 0.1);
        // Only the server reads the slab stock import unit.
        QCOMPARE(var_UnitsImportSlabStock, slabStockUnits ? int(IMPERIAL) : int(METRIC));

        for (int units : {var_UnitsImportDxfOrder, var_UnitsImportCsvOrder, var_UnitsExportCsvOrder,
                          var_UnitsImportDxfNesting, var_UnitsExportDxfNesting, var_UnitsExportCsvNesting,
                          var_UnitsImportPrgCsvNesting, var_UnitsImportPrgNesting})
            QCOMPARE(units, office ? int(IMPERIAL) : int(METRIC));
        QCOMPARE(var_SlabKerfLeft, office ? 10.0 : 30.0);
        QCOMPARE(var_SlabKerfTop, office ? 11.0 : 30.0);
        QCOMPARE(var_SlabKerfRight, office ? 12.0 : 30.0);
        QCOMPARE(var_SlabKerfBottom, office ? 13.0 : 30.0);
        QCOMPARE(var_SawBladeThickness, office ? 4.2 : 3.5);
        // The three distinct range bounds 12, 20 and 30 give three styles.
        QCOMPARE(var_ThickStyles.size(), office ? 3 : 0);
        // The office client builds five order routes and nine nesting routes, although no settings
        // key names a route.
        QCOMPARE(var_OrderPaths.size(), office ? 5 : 0);
        QCOMPARE(var_NestingPaths.size(), office ? 9 : 0);

        // The DXF display and tolerance keys are read by the office client and the CNC terminal.
        QCOMPARE(var_DxfHighlightedPenThickeness, dxf ? 6.0 : 4.0);
        QCOMPARE(var_DxfGraphicsSceneOffset, dxf ? 7.0 : 5.0);
        QCOMPARE(var_DxfVertexPenThickness, dxf ? 3 : 2);
        QCOMPARE(var_DxfVertexDiameter, dxf ? 2.5 : 3.0);
        QCOMPARE(var_DxfPrecision, dxf ? 0.0001 : 0.001);
        QCOMPARE(var_DxfTangencyPrecision, dxf ? 0.1 : 0.01);
    }

    // Missing keys read as 0 (or METRIC, false, unset), except those that
    // divide or set a tolerance: they keep the value in force.
    void missingKeys()
    {
        // An empty map makes every lookup fail, showing which statics fall back to zero and which
        // keep their value.
        setSettings({});
        KR_ModuleSettings::func_ReadSettings(KR_ModuleSettings::KIND_OFFICE_CLIENT);
        QCOMPARE(var_UnitsDisplay, int(METRIC_MM));
        // The millimetres per inch and the denominator are used as divisors, so a missing key
        // leaves 25.4 and 16 in place.
        QCOMPARE(var_MMperInch, 25.4);
        QCOMPARE(var_ImperialDenominator, 16);
        // A missing flag reads false even though the value in force was true.
        QCOMPARE(var_ImperialOptimise, false);
        QCOMPARE(var_PrecisionSlabStock, 0.1);
        QCOMPARE(var_PrecisionOrder, 0.1);
        QCOMPARE(var_DxfPrecision, 0.001);
        QCOMPARE(var_DxfTangencyPrecision, 0.01);
        // The kerf, blade and display sizes have no such protection and become 0.
        QCOMPARE(var_SlabKerfLeft, 0.0);
        QCOMPARE(var_SawBladeThickness, 0.0);
        QCOMPARE(var_DxfGraphicsSceneOffset, 0.0);
        QCOMPARE(var_DxfVertexPenThickness, 0);
        // Every range reads 0: one entry, the third style.
        QCOMPARE(var_ThickStyles.keys(), QList<double>{0.0});
        // A missing FRAME key converts to an invalid colour rather than keeping an earlier one.
        QVERIFY(!var_ThickStyles.value(0.0).var_Frame.isValid());
        QCOMPARE(var_ThickColours.size(), 1);

        // Zero, a negative value, a whole number written with a fraction and a decimal comma all
        // convert to a value that cannot be used, so the read must keep each old value.
        setSettings({{"DXF/Units/Precision", "0"}, {"DXF/Units/TangencyPrecision", "-1"},
                     {"UNITS/IMPERIAL/Denominator", "16.0"}, {"UNITS/IMPERIAL/MMperInch", "25,4"}});
        // Setting an unusual value first shows that the read keeps the value in force, not a
        // built-in default.
        var_DxfPrecision = 0.005;
        // The CNC terminal reads the DXF keys as well as the common imperial keys, so all four
        // rejected values pass through the guarded path.
        KR_ModuleSettings::func_ReadSettings(KR_ModuleSettings::KIND_TERMINAL_CNC);
        QCOMPARE(var_DxfPrecision, 0.005);
        QCOMPARE(var_DxfTangencyPrecision, 0.01);
        // "16.0" converts to 0 as a whole number, so the denominator stays 16.
        QCOMPARE(var_ImperialDenominator, 16);
        QCOMPARE(var_MMperInch, 25.4);
    }

    void thickStylesAndRoutes()
    {
        // fullSettings supplies the ranges and colours; the route tables come from the read
        // itself.
        setSettings(fullSettings());
        KR_ModuleSettings::func_ReadSettings(KR_ModuleSettings::KIND_OFFICE_CLIENT);
        QCOMPARE(var_ThickStyles.keys(), (QList<double>{12.0, 20.0, 30.0}));
        // The blanks around each part of " 255 , 128 , 0 " are trimmed.
        QCOMPARE(var_ThickStyles.value(12.0).var_Frame, QColor(255, 128, 0));
        QCOMPARE(var_ThickStyles.value(12.0).var_Background, QColor(1, 2, 3));
        // The two-part BACKGROUND/2 leaves this style without a valid background.
        QVERIFY(!var_ThickStyles.value(20.0).var_Background.isValid());
        QVERIFY(!var_ThickStyles.value(30.0).var_Frame.isValid());
        // var_ThickColours maps each range bound to that style's frame colour.
        QCOMPARE(var_ThickColours.value(20.0), QColor(0, 128, 0));

        QCOMPARE(var_OrderPaths.value(3), (QStringList{"JET - CNC", "JET,CNC", "JET - CNC", ""}));
        QCOMPARE(var_OrderPaths.value(0), (QStringList{"AUTO", "", "", ""}));
        QCOMPARE(var_NestingPaths.value(0), (QStringList{"", "", "", ""}));
        // Route entries are lists of four texts, and a column may be empty, as the third one is
        // here.
        QCOMPARE(var_NestingPaths.value(5), (QStringList{"JET - CNC (4 axes)", "JET,CNC", "", "JET,CNC(4)"}));
        QCOMPARE(var_NestingPaths.value(7), (QStringList{"CNC (4 axes) - JET", "CNC,JET", "", "CNC(4),JET"}));
        QCOMPARE(var_NestingPaths.value(8), (QStringList{"BACKUP", "BACKUP", "", "BACKUP"}));

        // A second read keeps the route tables and adds ranges of other bounds.
        var_OrderPaths[1][0] = QStringLiteral("kept");
        // RANGE/2 and RANGE/3 both read 40, so they add only one bound.
        setSettings({{"ORDER/THICK_STYLE/RANGE/1", "12"}, {"ORDER/THICK_STYLE/RANGE/2", "40"},
                     {"ORDER/THICK_STYLE/RANGE/3", "40"}, {"ORDER/THICK_STYLE/FRAME/1", "9,9,9"}});
        KR_ModuleSettings::func_ReadSettings(KR_ModuleSettings::KIND_OFFICE_CLIENT);
        // The route tables are not rebuilt on a second read, so an edit made in between survives.
        QCOMPARE(var_OrderPaths.value(1).first(), QStringLiteral("kept"));
        // The style map is not cleared between reads: 20 and 30 stay, and the duplicate 40 adds
        // one key.
        QCOMPARE(var_ThickStyles.keys(), (QList<double>{12.0, 20.0, 30.0, 40.0}));
        // The frame of bound 12 is replaced, and var_ThickColours follows it.
        QCOMPARE(var_ThickColours.value(12.0), QColor(9, 9, 9));
    }
};

QTEST_GUILESS_MAIN(tst_KR_SettingsStatics)
#include "tst_KR_SettingsStatics.moc"

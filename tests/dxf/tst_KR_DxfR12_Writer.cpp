/*
 * Tests for the DXF R12 writer: drawings are built in code, loaded from text or fixture files,
 * then written to a buffer or saved to disk and compared byte for byte with an expected file. The
 * helpers `written` and `file` build that expected text from group-code/value pairs, wrapping
 * table records and entities in the fixed section frame the writer emits. `dumpModel` flattens the
 * tables and entity models so round trips can be compared row by row. Other tests have an external
 * ezdxf script read the saved files, and force failing saves to check the "Save DXF" message and
 * that the target file is untouched.
 */
#include "KR_DxfTest.h"
#include "KR_TestFiles.h"

#include "KR_DxfR12.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Model_LTypes.h"
#include "KR_DxfR12_Scene.h"
#include "KR_DxfR12_Strip.h"
#include "KR_DxfR12_Writer.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace
{
using Pairs = QList<QPair<int, QByteArray>>;
// The role under which the models keep each cell's stored value, as opposed to its display text.
constexpr int ROLE_VALUE = Qt::UserRole + 4;

// Pairs in the written form.
QByteArray written(const Pairs& pPairs)
{
    // Each pair takes two CRLF-ended lines, so a list of n pairs yields 2n line breaks.
    QByteArray bytes;
    for (const auto& pair : pPairs)
        bytes += ' ' + QByteArray::number(pair.first) + "\r\n" + pair.second + "\r\n";
    return bytes;
}

// The written file around the given table records and entities.
QByteArray file(const Pairs& pLTypes, const Pairs& pLayers, const Pairs& pEntities)
{
    // The frame always has empty HEADER and BLOCKS sections, a TABLES section with the LTYPE table
    // before the LAYER table, and ENTITIES last. With no records it is 7 + 3 + 7 + 2 = 19 pairs.
    Pairs all = {{0, "SECTION"}, {2, "HEADER"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "TABLES"},
                 {0, "TABLE"},   {2, "LTYPE"}};
    all += pLTypes;
    all += {{0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"}};
    all += pLayers;
    all += {{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}};
    all += pEntities;
    all += {{0, "ENDSEC"}, {0, "EOF"}};
    return written(all);
}

// The text written of a drawing.
QByteArray writeOf(const KR_DxfR12& pDrawing, int pUnits)
{
    // The writer streams into this in-memory buffer, so the test reads back exactly the bytes a
    // save would produce, without touching the disk.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // pUnits selects the output units; the tests pass METRIC or IMPERIAL.
    KR_DxfR12_Writer::func_WriteDrawing(&buffer, pDrawing, pUnits);
    return buffer.data();
}

// Every cell of a model, child rows included, as text and value.
QStringList dumpModel(const QAbstractItemModel* pModel, const QModelIndex& pParent = QModelIndex(),
                      const QString& pPrefix = QString())
{
    // Cells are collected depth-first: each cell, then its child rows, labelled "row.column" with
    // "/" between levels, e.g. "0.4/0.1".
    QStringList cells;
    for (int row = 0; row < pModel->rowCount(pParent); ++row) {
        for (int column = 0; column < pModel->columnCount(pParent); ++column) {
            const QModelIndex cell = pModel->index(row, column, pParent);
            const QString where = QStringLiteral("%1%2.%3").arg(pPrefix).arg(row).arg(column);
            // Only in a thirteen-column model, and only for top-level rows, the metadata column is
            // left out of the dump.
            if (column == KR_DxfR12_Model_Entities::COL_METADATA && !pParent.isValid()
                && pModel->columnCount() == 13)
                continue;
            // Both the display text and the ROLE_VALUE value go into each entry, so a difference
            // in either one fails the comparison.
            cells.append(where + QLatin1Char('=') + cell.data(Qt::DisplayRole).toString() + QLatin1Char('|')
                         + cell.data(ROLE_VALUE).toString());
            if (pModel->rowCount(cell) > 0)
                cells += dumpModel(pModel, cell, where + QLatin1Char('/'));
        }
    }
    return cells;
}

// The strip's linetype records in written order. Group 73 counts the 49 dash entries and 40 is
// their total absolute length, e.g. DASHED: 0.5 + 0.25 = 0.75.
const Pairs stripLTypes = {
    {0, "LTYPE"}, {2, "CONTINUOUS"}, {70, "0"}, {3, "Solid line"}, {72, "65"}, {73, "0"}, {40, "0"},
    {0, "LTYPE"}, {2, "DASHDOT2"}, {70, "0"}, {3, "Dash dot (.5x) _._._._._._._._._._._._._._._."}, {72, "65"},
    {73, "4"}, {40, "0.5"}, {49, "0.25"}, {49, "-0.125"}, {49, "0"}, {49, "-0.125"},
    {0, "LTYPE"}, {2, "DASHED"}, {70, "0"}, {3, "Dashed _ _ _ _ _ _ _ _ _ _ _ _ _ _ _"}, {72, "65"}, {73, "2"},
    {40, "0.75"}, {49, "0.5"}, {49, "-0.25"}};
// Each layer carries its own colour (62) and linetype (6); a line added on a layer takes both,
// e.g. CABINETS gives DASHED and 251.
const Pairs stripLayers = {{0, "LAYER"}, {2, "DEFAULT"},  {70, "0"}, {62, "250"}, {6, "CONTINUOUS"},
                           {0, "LAYER"}, {2, "CABINETS"}, {70, "0"}, {62, "251"}, {6, "DASHED"},
                           {0, "LAYER"}, {2, "EDGE_CUT"}, {70, "0"}, {62, "160"}, {6, "CONTINUOUS"}};

// One LINE on DEFAULT as the writer emits it: layer, linetype and colour before the coordinates,
// and z written as 0 at both ends.
Pairs defaultLine(const QByteArray& pX1, const QByteArray& pY1, const QByteArray& pX2, const QByteArray& pY2)
{
    return {{0, "LINE"}, {8, "DEFAULT"}, {6, "CONTINUOUS"}, {62, "250"}, {10, pX1}, {20, pY1},
            {30, "0"},   {11, pX2},      {21, pY2},         {31, "0"}};
}

// Shared by roundTrip and readByEzdxf, so every fixture is checked by both our reader and ezdxf.
const QStringList roundTripFixtures = {"part_rectangle.dxf", "tables.dxf",     "imperial.dxf", "thickness.dxf",
                                       "utf8_names.dxf",     "polyline_then_line.dxf", "order_6_62_before_8.dxf"};
} // namespace

class tst_KR_DxfR12_Writer : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function, including each data row.
    void cleanup() { KR_DxfTest::func_DeleteDeferred(); }

    // The empty drawing: nineteen pairs, into a folder that is made.
    void emptyDrawing()
    {
        // Nothing under new/sub exists beforehand; the save has to create both folders.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("new/sub/empty.dxf"));
        KR_DxfR12 drawing;
        KR_DxfTest::BoxRecorder boxes;
        QVERIFY(drawing.func_SaveDxfFile(path, TQuenlow_NS::METRIC));
        // A successful save shows no message box.
        QVERIFY(boxes.var_Boxes.isEmpty());
        const QByteArray bytes = KR_TestFiles::readFile(path);
        QCOMPARE(bytes, file({}, {}, {}));
        QVERIFY(bytes.startsWith(" 0\r\nSECTION\r\n"));
        // 19 pairs times two lines each gives 38 CRLFs.
        QCOMPARE(bytes.count("\r\n"), 38);
    }

    // The strip drawing's tables and one rectangle on DEFAULT.
    void stripRectangle()
    {
        KR_DxfR12_Strip strip;
        strip.func_AddRectangle(QStringLiteral("DEFAULT"), QPointF(0, 0), 3000, 600, TQuenlow_NS::METRIC);
        // The 3000 by 600 rectangle at the origin becomes four lines in order; each starts where
        // the previous one ended, and the last closes back at (0, 0).
        const Pairs lines = defaultLine("0", "0", "3000", "0") + defaultLine("3000", "0", "3000", "600")
                            + defaultLine("3000", "600", "0", "600") + defaultLine("0", "600", "0", "0");
        QCOMPARE(writeOf(strip, TQuenlow_NS::METRIC), file(stripLTypes, stripLayers, lines));
        // Saved in the nesting's export units: lengths in inches.
        TQuenlow_NS::var_MMperInch = 25.4;
        const QByteArray inches = writeOf(strip, TQuenlow_NS::IMPERIAL);
        // 3000 mm / 25.4 = 118.11023622047244 inches, written at full double precision.
        QVERIFY(inches.contains(written({{10, "118.11023622047244"}, {20, "0"}, {30, "0"}})));
        // Linetype table values are not converted: the DASHED pattern stays 0.75 and 0.5 in the
        // inch output.
        QVERIFY(inches.contains(written({{40, "0.75"}, {49, "0.5"}})));
    }

    void stripDefaults()
    {
        KR_DxfR12_Strip strip;
        // Reads one column of every top-level row. Values read under ROLE_VALUE are turned into
        // "true" or "false" so they compare as text.
        const auto column = [](const QAbstractItemModel* pModel, int pColumn, int pRole) {
            QStringList values;
            for (int row = 0; row < pModel->rowCount(); ++row)
                values.append(pRole == ROLE_VALUE
                                  ? QString::fromLatin1(pModel->index(row, pColumn).data(pRole).toBool() ? "true" : "false")
                                  : pModel->index(row, pColumn).data(pRole).toString());
            return values;
        };
        QCOMPARE(column(strip.var_Model_LTypes, 0, Qt::DisplayRole), (QStringList{"CONTINUOUS", "DASHDOT2", "DASHED"}));
        QCOMPARE(column(strip.var_Model_Layers, 0, Qt::DisplayRole), (QStringList{"DEFAULT", "CABINETS", "EDGE_CUT"}));
        QCOMPARE(column(strip.var_Model_Layers, 2, ROLE_VALUE), (QStringList{"false", "false", "false"}));
        QCOMPARE(column(strip.var_Model_Layers, 1, ROLE_VALUE), (QStringList{"true", "true", "true"}));
        // An empty strip reports a zero rectangle at the origin, even though its tables are
        // filled.
        QCOMPARE(strip.func_GetDrawingRect(), QRectF(0, 0, 0, 0));

        const struct
        {
            const char* layer;
            const char* lineType;
            int colour;
        } cases[] = {{"CABINETS", "DASHED", 251}, {"EDGE_CUT", "CONTINUOUS", 160}, {"MISSING", "", -1}};
        for (const auto& expected : cases) {
            // The row count is taken before the add, so `row` addresses the line just appended.
            const int row = strip.var_Model_Entities->rowCount();
            strip.func_AddLine(QString::fromLatin1(expected.layer), QPointF(0, 0), QPointF(10, 0), TQuenlow_NS::METRIC);
            QCOMPARE(strip.var_Model_Entities->index(row, 2).data(ROLE_VALUE).toString(),
                     QString::fromLatin1(expected.lineType));
            QCOMPARE(strip.var_Model_Entities->index(row, 3).data(ROLE_VALUE).toInt(), expected.colour);
        }
        // Column 2 becomes true only for CABINETS and EDGE_CUT, the layers a line was added on;
        // the MISSING line changes no layer.
        QCOMPARE(column(strip.var_Model_Layers, 2, ROLE_VALUE), (QStringList{"false", "true", "true"}));
    }

    // IMPERIAL: lengths divided by the millimetres per inch; angles, bulges,
    // colours and table values unchanged. A layer that is off keeps -7.
    void imperialAndOffLayer()
    {
        KR_DxfTest::ShellValues restore;
        TQuenlow_NS::var_MMperInch = 25.4;
        KR_DxfR12 drawing;
        drawing.func_LoadDxfData(KR_DxfTest::func_Text({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"},
                                                        {0, "LTYPE"}, {2, "DASHED"}, {70, "0"}, {3, "d"}, {72, "65"},
                                                        {73, "2"}, {40, "12.7"}, {49, "25.4"}, {49, "-12.7"},
                                                        {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"},
                                                        {2, "OFF"}, {70, "0"}, {62, "-7"}, {6, "DASHED"},
                                                        {0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"},
                                                        {0, "CIRCLE"}, {8, "P"}, {10, "25.4"}, {20, "50.8"},
                                                        {40, "12.7"}, {0, "ARC"}, {8, "P"}, {10, "0"}, {20, "0"},
                                                        {40, "254"}, {50, "12.5"}, {51, "370"}, {0, "POLYLINE"},
                                                        {8, "P"}, {66, "1"}, {70, "0"}, {0, "VERTEX"}, {8, "P"},
                                                        {10, "254"}, {20, "0"}, {42, "0.5"}, {0, "SEQEND"},
                                                        {8, "P"}, {0, "ENDSEC"}, {0, "EOF"}}),
                                 TQuenlow_NS::METRIC);
        // The table values are written exactly as read (12.7, 25.4, -12.7), although the output is
        // in inches.
        const Pairs lTypes = {{0, "LTYPE"}, {2, "DASHED"}, {70, "0"}, {3, "d"}, {72, "65"},
                              {73, "2"},    {40, "12.7"},  {49, "25.4"}, {49, "-12.7"}};
        const Pairs layers = {{0, "LAYER"}, {2, "OFF"}, {70, "0"}, {62, "-7"}, {6, "DASHED"}};
        // Lengths come out divided by 25.4 (25.4 → 1, 50.8 → 2, 12.7 → 0.5, 254 → 10), while arc
        // angles 12.5 and 370 and the bulge 0.5 stay as read. Linetype "" and colour -1 are
        // written for entities that gave none; SEQEND gets a linetype but no colour.
        const Pairs entities = {{0, "CIRCLE"}, {8, "P"}, {6, ""}, {62, "-1"}, {10, "1"}, {20, "2"}, {30, "0"},
                                {40, "0.5"},   {0, "ARC"}, {8, "P"}, {6, ""}, {62, "-1"}, {10, "0"}, {20, "0"},
                                {30, "0"},     {40, "10"}, {50, "12.5"}, {51, "370"}, {0, "POLYLINE"}, {8, "P"},
                                {6, ""},       {62, "-1"}, {66, "1"}, {70, "0"}, {0, "VERTEX"}, {8, "P"}, {6, ""},
                                {10, "10"},    {20, "0"}, {30, "0"}, {42, "0.5"}, {0, "SEQEND"}, {8, "P"}, {6, ""}};
        QCOMPARE(writeOf(drawing, TQuenlow_NS::IMPERIAL), file(lTypes, layers, entities));

        // Builders in inches store millimetres.
        KR_DxfR12 built;
        // Builder arguments in inches are stored as millimetres: centre (1, 2) becomes (25.4,
        // 50.8) and radius 0.5 becomes 12.7. The arc's angles 90 and 180 stay unchanged.
        built.func_AddCircle(QStringLiteral("P"), QPointF(1, 2), 0.5, TQuenlow_NS::IMPERIAL);
        built.func_AddArc(QStringLiteral("P"), QPointF(1, 0), 2, 90, 180, TQuenlow_NS::IMPERIAL);
        QCOMPARE(writeOf(built, TQuenlow_NS::METRIC),
                 file({}, {},
                      {{0, "CIRCLE"}, {8, "P"}, {6, ""}, {62, "-1"}, {10, "25.4"}, {20, "50.8"}, {30, "0"},
                       {40, "12.7"}, {0, "ARC"}, {8, "P"}, {6, ""}, {62, "-1"}, {10, "25.4"}, {20, "0"}, {30, "0"},
                       {40, "50.8"}, {50, "90"}, {51, "180"}}));
        // Each builder call adds exactly one model row and one scene item.
        QCOMPARE(built.var_Model_Entities->rowCount(), 2);
        QCOMPARE(int(built.var_Scene->items().size()), 2);
    }

    // Read, write, read gives the same rows; writing again the same bytes.
    void roundTrip_data()
    {
        // One data row per fixture, named after its file.
        QTest::addColumn<QString>("fixture");
        for (const QString& name : roundTripFixtures)
            QTest::newRow(qPrintable(name)) << name;
    }
    void roundTrip()
    {
        QFETCH(QString, fixture);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("again.dxf"));
        KR_DxfR12 first;
        // Loading and saving both go through the file paths, so the save path that tests use for
        // real files is covered too.
        QVERIFY(first.func_LoadDxfFile(KR_DxfTest::func_Fixture(fixture), TQuenlow_NS::METRIC));
        QVERIFY(first.func_SaveDxfFile(path, TQuenlow_NS::METRIC));
        KR_DxfR12 second;
        QVERIFY(second.func_LoadDxfFile(path, TQuenlow_NS::METRIC));
        // Comparing the second load with the first shows the saved file keeps every table and
        // entity cell the reader fills.
        QCOMPARE(dumpModel(second.var_Model_LTypes), dumpModel(first.var_Model_LTypes));
        QCOMPARE(dumpModel(second.var_Model_Layers), dumpModel(first.var_Model_Layers));
        QCOMPARE(dumpModel(second.var_Model_Entities), dumpModel(first.var_Model_Entities));
        // Writing the reloaded drawing gives the same bytes as the saved file, so a second write
        // produces no further change.
        QCOMPARE(writeOf(second, TQuenlow_NS::METRIC), KR_TestFiles::readFile(path));
    }

    // ezdxf reads what we write: the same entities and our layers.
    void readByEzdxf()
    {
        QTemporaryDir folder;
        QStringList paths;
        // The drawings are kept alive until the JSON is checked; `paths` and `drawings` are
        // appended in the same order, so index i pairs a file with its model.
        QList<std::shared_ptr<KR_DxfR12>> drawings;
        for (const QString& name : roundTripFixtures) {
            auto drawing = std::make_shared<KR_DxfR12>();
            QVERIFY(drawing->func_LoadDxfFile(KR_DxfTest::func_Fixture(name), TQuenlow_NS::METRIC));
            paths.append(folder.filePath(name));
            QVERIFY(drawing->func_SaveDxfFile(paths.last(), TQuenlow_NS::METRIC));
            drawings.append(drawing);
        }
        auto strip = std::make_shared<KR_DxfR12_Strip>();
        // The strip is added after the fixtures so files built with the builders are read by ezdxf
        // as well.
        strip->func_AddRectangle(QStringLiteral("EDGE_CUT"), QPointF(10, 20), 3000, 600, TQuenlow_NS::METRIC);
        strip->func_AddCircle(QStringLiteral("CABINETS"), QPointF(100, 100), 12.5, TQuenlow_NS::METRIC);
        strip->func_AddArc(QStringLiteral("DEFAULT"), QPointF(200, 100), 30, 45, 270, TQuenlow_NS::METRIC);
        paths.append(folder.filePath(QStringLiteral("strip.dxf")));
        QVERIFY(strip->func_SaveDxfFile(paths.last(), TQuenlow_NS::METRIC));
        drawings.append(strip);

        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"),
                      QStringList{QStringLiteral(KR_DXF_EZDXF_SCRIPT), QStringLiteral("dump")} + paths);
        // Waits up to 120 seconds for the script; on a nonzero exit its standard error becomes the
        // failure message.
        QVERIFY(process.waitForFinished(120000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        // The script's JSON is keyed by the same path strings passed on its command line.
        const QJsonObject dump = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
        for (int i = 0; i < paths.size(); ++i) {
            const QJsonObject theirs = dump[paths[i]].toObject();
            const KR_DxfR12_Model_Entities* model = drawings[i]->var_Model_Entities;
            const QJsonArray entities = theirs[QStringLiteral("entities")].toArray();
            // Entity counts must match before the rows are compared one by one, in order.
            QCOMPARE(entities.size(), model->rowCount());
            for (int row = 0; row < model->rowCount(); ++row) {
                const QJsonObject entity = entities[row].toObject();
                QCOMPARE(entity[QStringLiteral("type")].toString(), model->index(row, 0).data().toString());
                QCOMPARE(entity[QStringLiteral("layer")].toString(), model->index(row, 1).data(ROLE_VALUE).toString());
                const QModelIndex coords = model->index(row, 4);
                if (entity.contains(QStringLiteral("points"))) {
                    // Only the first point is compared, against the first child row under the
                    // coordinates column (column 4).
                    const QJsonArray first = entity[QStringLiteral("points")].toArray()[0].toArray();
                    QCOMPARE(first[0].toDouble(), model->index(0, 0, coords).data(ROLE_VALUE).toDouble());
                    QCOMPARE(first[1].toDouble(), model->index(0, 1, coords).data(ROLE_VALUE).toDouble());
                }
                if (entity.contains(QStringLiteral("radius")))
                    QCOMPARE(entity[QStringLiteral("radius")].toDouble(), model->index(row, 5).data(ROLE_VALUE).toDouble());
                if (entity.contains(QStringLiteral("vertexes"))) {
                    // The vertex count is compared with the number of child rows under column 10
                    // of the entity.
                    QCOMPARE(entity[QStringLiteral("vertexes")].toArray().size(),
                             model->rowCount(model->index(row, 10)));
                }
            }
            const QJsonArray layers = theirs[QStringLiteral("layers")].toArray();
            // The check runs one way only: each of our layers must appear in ezdxf's list, while
            // extra layers on their side pass.
            for (int row = 0; row < drawings[i]->var_Model_Layers->rowCount(); ++row) {
                const QString name = drawings[i]->var_Model_Layers->index(row, 0).data().toString();
                QVERIFY2(layers.contains(name), qPrintable(paths[i] + QLatin1Char(' ') + name));
            }
        }
    }

    // A save that fails reports "Save DXF" and leaves the target as it was.
    void failedSave()
    {
        QTemporaryDir folder;
        KR_DxfR12_Strip strip;
        // 200 lines make the written text far larger than the 4096-byte limit set below.
        for (int i = 0; i < 200; ++i)
            strip.func_AddLine(QStringLiteral("DEFAULT"), QPointF(i, 0), QPointF(i, 100), TQuenlow_NS::METRIC);

        // A folder where the file should go.
        const QString blocked = folder.filePath(QStringLiteral("blocked.dxf"));
        // A directory sits at the target path and holds a child, so the file cannot take its
        // place.
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/inside")));
        {
            KR_DxfTest::BoxRecorder boxes;
            QVERIFY(!strip.func_SaveDxfFile(blocked, TQuenlow_NS::METRIC));
            // The failure is reported through exactly one box, titled "Save DXF", with a non-empty
            // message.
            QCOMPARE(boxes.var_Boxes.size(), 1);
            QCOMPARE(boxes.var_Boxes.first().first, QStringLiteral("Save DXF"));
            QVERIFY(!boxes.var_Boxes.first().second.isEmpty());
        }
        QVERIFY(QFileInfo(blocked + QStringLiteral("/inside")).isDir());

        // A disk that fills up while writing.
        const QString path = folder.filePath(QStringLiteral("old.dxf"));
        QVERIFY(KR_TestFiles::writeFile(path, "old content\r\n"));
        {
            KR_DxfTest::BoxRecorder boxes;
            // The size limit applies only inside this block; the save after it runs without the
            // limit.
            KR_TestFiles::FileSizeLimit limit(4096);
            QVERIFY(!strip.func_SaveDxfFile(path, TQuenlow_NS::METRIC));
            QCOMPARE(boxes.var_Boxes.size(), 1);
            QCOMPARE(boxes.var_Boxes.first().first, QStringLiteral("Save DXF"));
        }
        QCOMPARE(KR_TestFiles::readFile(path), QByteArray("old content\r\n"));
        // No temporary or partial file is left beside old.dxf after the failed save.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.dxf")});
        // Without the limit the same save replaces it.
        QVERIFY(strip.func_SaveDxfFile(path, TQuenlow_NS::METRIC));
        // A successful save writes the same bytes as writing to a buffer.
        QCOMPARE(KR_TestFiles::readFile(path), writeOf(strip, TQuenlow_NS::METRIC));
    }

    // A full disk: a small drawing is refused with "Save DXF", an existing
    // file keeps its content and no partial file stays.
    void fullDisk_data()
    {
        // Covers both a new target file and one that already exists.
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("over a file") << true;
    }
    void fullDisk()
    {
        QFETCH(bool, existing);
        KR_TestFiles::FullDisk disk;
        KR_REQUIRE_FULL_DISK(disk);
        QVERIFY(QDir().mkpath(disk.filePath(QStringLiteral("parts"))));
        // The target sits in a subfolder so that listTree can show whether any file, partial or
        // not, was left there.
        const QString path = disk.filePath(QStringLiteral("parts/100240.A.dxf"));
        if (existing)
            QVERIFY(KR_TestFiles::writeFile(path, "old content\r\n"));
        // The disk is filled after the old file is written, so that file is in place before the
        // save runs.
        QVERIFY(disk.fill());
        KR_DxfR12_Strip strip;
        strip.func_AddLine(QStringLiteral("DEFAULT"), QPointF(0, 0), QPointF(0, 100), TQuenlow_NS::METRIC);
        KR_DxfTest::BoxRecorder boxes;
        QVERIFY(!strip.func_SaveDxfFile(path, TQuenlow_NS::METRIC));
        QCOMPARE(boxes.var_Boxes.size(), 1);
        QCOMPARE(boxes.var_Boxes.first().first, QStringLiteral("Save DXF"));
        // After the failure the folder holds nothing for a new file, and only the old file when
        // one existed.
        QCOMPARE(KR_TestFiles::listTree(disk.filePath(QStringLiteral("parts"))),
                 existing ? QStringList{QStringLiteral("100240.A.dxf")} : QStringList{});
        if (existing)
            QCOMPARE(KR_TestFiles::readFile(path), QByteArray("old content\r\n"));
    }
};

// Generates main(), which runs every private slot of this class as a test.
QTEST_MAIN(tst_KR_DxfR12_Writer)
#include "tst_KR_DxfR12_Writer.moc"

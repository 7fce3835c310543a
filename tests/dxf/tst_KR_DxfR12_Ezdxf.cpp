/*
 * Compares what this program's DXF R12 reader makes of a set of files with what the ezdxf Python
 * library reads from the same files. initTestCase runs a helper script twice: once to have ezdxf
 * write a drawing, then once to dump that drawing and every fixture as JSON. The dump is kept in
 * var_Ezdxf, so it must run before any slot. Each slot loads one path with KR_DxfR12 and turns the
 * entity model into the same JSON shape with ourEntities. same then compares the two trees with a
 * numeric tolerance and reports the first place they differ.
 */
#include "KR_DxfTest.h"

#include "KR_DxfR12.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Layers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace
{
// Data role under which numbers and the layer name are read from the entity model's cells; a cell
// without it gives 0 or an empty string, which then fails the comparison.
constexpr int ROLE_VALUE = Qt::UserRole + 4;
// Fixed interpreter path; if the script cannot run there, initTestCase fails with a hint about
// python3-ezdxf.
const QString python = QStringLiteral("/usr/bin/python3");

// Each name becomes one data row of fixtures, and all of them go to ezdxf in a single dump run.
const QStringList fixtureFiles = {"part_rectangle.dxf", "part_rectangle_crlf.dxf", "entities_first.dxf",
                              "lowercase_entities.dxf", "order_6_62_before_8.dxf", "polyline_then_line.dxf",
                              "imperial.dxf", "tables.dxf", "thickness.dxf", "utf8_names.dxf", "whitespace.dxf"};

// What ezdxf reads of each file: {path: {"entities": [...], "layers": [...]}}.
QJsonObject ezdxfDump(const QStringList& pPaths, QString& pError)
{
    QProcess process;
    // The script gets the word dump followed by every path, and compare later looks results up by
    // exactly the strings passed here.
    process.start(python, QStringList{QStringLiteral(KR_DXF_EZDXF_SCRIPT), QStringLiteral("dump")} + pPaths);
    // Waits at most 120 s; a timeout or a nonzero exit code returns an empty object and hands back
    // whatever the script wrote to standard error.
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        pError = QString::fromUtf8(process.readAllStandardError());
        return QJsonObject();
    }
    // Output that is not a JSON object gives an empty object, so compare then fails on the missing
    // "entities" key.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// The same shape read from our drawing.
QJsonArray ourEntities(const KR_DxfR12& pDrawing)
{
    QJsonArray entities;
    const KR_DxfR12_Model_Entities* model = pDrawing.var_Model_Entities;
    const auto value = [](const QStandardItem* pCell) { return pCell->data(ROLE_VALUE).toDouble(); };
    for (int row = 0; row < model->rowCount(); ++row) {
        // Column 0 holds the type as text and picks the fields emitted below; any type other than
        // LINE, CIRCLE or ARC is read as a polyline.
        const QString type = model->item(row, 0)->text();
        QJsonObject item{{"type", type}, {"layer", model->item(row, 1)->data(ROLE_VALUE).toString()}};
        // Column 4 keeps one child row per point, x in child column 0 and y in column 1; a LINE
        // uses rows 0 and 1, a circle or arc only row 0.
        const QStandardItem* coords = model->item(row, 4);
        const auto point = [&](int pRow) {
            return QJsonArray{value(coords->child(pRow, 0)), value(coords->child(pRow, 1))};
        };
        if (type == QLatin1String("LINE")) {
            item["points"] = QJsonArray{point(0), point(1)};
        } else if (type == QLatin1String("CIRCLE")) {
            item["points"] = QJsonArray{point(0)};
            // Column 5 is compared with ezdxf's radius, and for arcs columns 6 and 7 with its two
            // angles.
            item["radius"] = value(model->item(row, 5));
        } else if (type == QLatin1String("ARC")) {
            item["points"] = QJsonArray{point(0)};
            item["radius"] = value(model->item(row, 5));
            item["angles"] = QJsonArray{value(model->item(row, 6)), value(model->item(row, 7))};
        } else {
            QJsonArray vertexes;
            // Column 10 holds one child row per vertex; columns 3, 4 and 6 of each give the three
            // numbers compared per vertex.
            const QStandardItem* list = model->item(row, 10);
            for (int vertex = 0; vertex < list->rowCount(); ++vertex) {
                vertexes.append(QJsonArray{value(list->child(vertex, 3)), value(list->child(vertex, 4)),
                                           value(list->child(vertex, 6))});
            }
            item["vertexes"] = vertexes;
        }
        entities.append(item);
    }
    return entities;
}

// Equal JSON values, numbers within a relative 1e-9.
bool same(const QJsonValue& pA, const QJsonValue& pB, QString& pWhere, const QString& pPath = QString())
{
    // Example: b = 1000 allows a difference of 1e-6, while any b below 1 in magnitude allows 1e-9
    // absolute, so values near zero keep a usable tolerance.
    if (pA.isDouble() && pB.isDouble()) {
        const double a = pA.toDouble();
        const double b = pB.toDouble();
        if (std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)))
            return true;
    } else if (pA.isArray() && pB.isArray()) {
        const QJsonArray a = pA.toArray();
        const QJsonArray b = pB.toArray();
        // Arrays must match in length, then element by element; the path grows by "[i]".
        if (a.size() == b.size()) {
            for (int i = 0; i < a.size(); ++i) {
                if (!same(a[i], b[i], pWhere, pPath + QStringLiteral("[%1]").arg(i)))
                    return false;
            }
            return true;
        }
    } else if (pA.isObject() && pB.isObject()) {
        const QJsonObject a = pA.toObject();
        const QJsonObject b = pB.toObject();
        // keys() is sorted, so key order does not matter, but both objects must have the same key
        // set.
        if (a.keys() == b.keys()) {
            for (const QString& key : a.keys()) {
                if (!same(a[key], b[key], pWhere, pPath + QLatin1Char('.') + key))
                    return false;
            }
            return true;
        }
    } else if (pA == pB) {
        return true;
    }
    // Only the first mismatch is kept: the innermost call records it, and the callers unwinding
    // with false leave it alone, e.g. "[2].radius: [5,5.1]".
    if (pWhere.isEmpty()) {
        pWhere = pPath + QStringLiteral(": ")
                 + QString::fromUtf8(QJsonDocument(QJsonArray{pA, pB}).toJson(QJsonDocument::Compact));
    }
    return false;
}
} // namespace

// The drawings read here and by ezdxf, an independent reader, agree.
class tst_KR_DxfR12_Ezdxf : public QObject
{
    Q_OBJECT

private:
    void compare(const QString& pPath)
    {
        const QJsonObject theirs = var_Ezdxf[pPath].toObject();
        QVERIFY2(theirs.contains(QStringLiteral("entities")), qPrintable(pPath));
        KR_DxfR12 drawing;
        QVERIFY(drawing.func_LoadDxfFile(pPath, 0));
        const QJsonArray ours = ourEntities(drawing);
        QString where;
        // Ours is the first argument, so in the failure text the left value is this reader's and
        // the right one ezdxf's.
        QVERIFY2(same(ours, theirs[QStringLiteral("entities")], where), qPrintable(where));
        // ezdxf adds the layers "0" and "Defpoints" when a file lacks them.
        const QJsonArray layers = theirs[QStringLiteral("layers")].toArray();
        // The check runs one way only: every layer this reader keeps must be in ezdxf's list,
        // while ezdxf may list more.
        for (int row = 0; row < drawing.var_Model_Layers->rowCount(); ++row) {
            const QString name = drawing.var_Model_Layers->item(row, 0)->text();
            QVERIFY2(layers.contains(name), qPrintable(name));
        }
    }

    // Lives as long as the test object, so the file ezdxf writes stays on disk for every slot.
    QTemporaryDir var_Folder;
    QString var_Written;
    QJsonObject var_Ezdxf;

private slots:
    // ezdxf writes one drawing, then reads it and every fixture in one run.
    void initTestCase()
    {
        var_Written = var_Folder.filePath(QStringLiteral("ezdxf_r12.dxf"));
        QProcess process;
        process.start(python, {QStringLiteral(KR_DXF_EZDXF_SCRIPT), QStringLiteral("write"), var_Written});
        // Failure here stops the whole run before any slot compares.
        QVERIFY2(process.waitForFinished(120000) && process.exitCode() == 0,
                 "python3-ezdxf is needed for /usr/bin/python3 (scripts/packages.txt)");
        QStringList paths{var_Written};
        for (const QString& file : fixtureFiles)
            paths.append(KR_DxfTest::func_Fixture(file));
        QString error;
        var_Ezdxf = ezdxfDump(paths, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void fixtures_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& file : fixtureFiles)
            QTest::newRow(qPrintable(file)) << file;
    }
    void fixtures()
    {
        QFETCH(QString, file);
        compare(KR_DxfTest::func_Fixture(file));
    }

    // A drawing written by ezdxf itself: full header and tables, handles,
    // thickness, random arcs with negative and large angles, bulges.
    void writtenByEzdxf()
    {
        compare(var_Written);
        KR_DxfR12 drawing;
        // compare's drawing is local to it, so the file is loaded again to reach var_Loops; this
        // load's result is not checked.
        drawing.func_LoadDxfFile(var_Written, 0);
        // The outline of four lines and an arc is one loop; the circles and
        // the polyline one each.
        QCOMPARE(drawing.var_Loops.size(), 22);
    }
};

QTEST_MAIN(tst_KR_DxfR12_Ezdxf)
#include "tst_KR_DxfR12_Ezdxf.moc"

/*
 * Reads the edge finish of each nested part from its printed ZPL label and writes it back into a
 * part model. func_ReadZplLines picks one of two layouts: a file holding the meta marker is read
 * by side tags, and any other file is read by position from the label's side box. func_ReadRows
 * builds the label path of each slab of a row, reads its sides, stores the route and edges, and
 * marks the row's status as read or not. func_CountPartsWithoutSlab counts the rows whose slab
 * flag is 0 or 3.
 */
#include "KR_NestedLabelEdges.h"

#include "KR_DxfR12_Nesting.h"
#include "KR_Nesting_MDPack.h"
#include "TQuenlow_Cutting.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

#include <algorithm>

namespace
{
// Finding this text on any line picks readMetaData over readSideBox.
const QString kMetaMarker = QStringLiteral("[TovikMetaData]");

// Every side line of the meta-data form: "^FX_MetaData ... [SideXX] ...: value".
void readMetaData(const QStringList& pLines, QMap<QString, QString>* pSides)
{
    // Tags line up by index with func_SideKeys: [SideAB] fills AB, [SideBC] fills BC, [SideCD]
    // fills CD and [SideAD] fills AD.
    const QStringList tags{QStringLiteral("[SideAB]"), QStringLiteral("[SideBC]"), QStringLiteral("[SideCD]"),
                           QStringLiteral("[SideAD]")};
    const QStringList& keys = KR_NestedLabelEdges::func_SideKeys();
    for (const QString& line : pLines) {
        if (!line.trimmed().startsWith(QLatin1String("^FX_MetaData")))
            continue;
        for (int side = 0; side < tags.size(); ++side) {
            if (line.contains(tags.at(side))) {
                // The value is whatever follows the last colon, trimmed. Example: "^FX_MetaData
                // Edge [SideBC] Finish: Polished" stores BC as "Polished". A later line for the
                // same side overwrites the earlier one.
                pSides->insert(keys.at(side), line.mid(line.lastIndexOf(QLatin1Char(':')) + 1).trimmed());
                // A line holding several tags fills only the first side it matches, in the order
                // AB, BC, CD, AD.
                break;
            }
        }
    }
}

// The side box of the printed label: after the letter field D, the next four
// data fields are the sides AB, BC, CD and AD.
void readSideBox(const QStringList& pLines, QMap<QString, QString>* pSides)
{
    const QStringList& keys = KR_NestedLabelEdges::func_SideKeys();
    // inBox toggles on ^FX lines: a line holding "Side Info Box" opens the box and the next ^FX
    // line closes it. due is the index into keys of the next side to fill, or -1 while no side is
    // expected.
    bool inBox = false;
    int due = -1;
    for (const QString& line : pLines) {
        if (line.startsWith(QLatin1String("^FX"))) {
            if (inBox)
                inBox = false;
            else if (line.contains(QLatin1String("Side Info Box")))
                inBox = true;
            continue;
        }
        if (!inBox || !line.startsWith(QLatin1String("^FO")))
            continue;
        // The letter fields A, B and C are label captions, not values, so they are skipped.
        if (line.contains(QLatin1String("^FDA^FS")) || line.contains(QLatin1String("^FDB^FS"))
            || line.contains(QLatin1String("^FDC^FS")))
            continue;
        // The letter field D starts the count, so the next four data fields fill AB, BC, CD and
        // AD.
        if (line.contains(QLatin1String("^FDD^FS"))) {
            due = 0;
            continue;
        }
        if (due < 0 || !line.contains(QLatin1String("^FD")))
            continue;
        // Takes the text after the last ^FD, cuts it at ^FS and removes every "\&". Example:
        // "^FO10,20^FDPolished\&^FS" gives "Polished".
        QString value = line.mid(line.lastIndexOf(QLatin1String("^FD")) + 3).trimmed();
        const int end = value.indexOf(QLatin1String("^FS"));
        if (end >= 0)
            value.truncate(end);
        value.remove(QLatin1String("\\&"));
        pSides->insert(keys.at(due), value.trimmed());
        // After AD, due returns to -1, so later fields are ignored until another D field appears.
        due = due + 1 < keys.size() ? due + 1 : -1;
    }
}
} // namespace

const QStringList& KR_NestedLabelEdges::func_SideKeys()
{
    static const QStringList keys{QStringLiteral("AB"), QStringLiteral("BC"), QStringLiteral("CD"),
                                  QStringLiteral("AD")};
    return keys;
}

bool KR_NestedLabelEdges::func_ReadZplMetaData(const QString& pPath, QMap<QString, QString>* pSides)
{
    QFile file(pPath);
    // An unreadable file returns false and leaves pSides untouched.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    file.close();
    func_ReadZplLines(text.split(QLatin1Char('\n')), pSides);
    return true;
}

void KR_NestedLabelEdges::func_ReadZplLines(const QStringList& pLines, QMap<QString, QString>* pSides)
{
    // One pass over all lines decides the layout before any side is read.
    const bool metaData = std::any_of(pLines.cbegin(), pLines.cend(),
                                      [](const QString& pLine) { return pLine.contains(kMetaMarker); });
    if (metaData)
        readMetaData(pLines, pSides);
    else
        readSideBox(pLines, pSides);
}

QString KR_NestedLabelEdges::func_RouteText(const QStringList& pSteps, bool pPolish)
{
    // Works on a copy: POLISH goes first and FINISH last, then the list passes through
    // func_RemoveEmptyAndDuplicates and is joined with commas.
    QStringList steps = pSteps;
    if (pPolish)
        steps.prepend(QStringLiteral("POLISH"));
    steps.append(QStringLiteral("FINISH"));
    TQuenlow_NS::func_RemoveEmptyAndDuplicates(steps);
    return steps.join(QLatin1Char(','));
}

void KR_NestedLabelEdges::func_ReadRows(QAbstractItemModel* pModel, const QList<int>& pRows, const Columns& pColumns,
                                        const QString& pFolder, const std::function<void()>& pStep)
{
    for (int row : pRows) {
        const auto index = [&](int pColumn) { return pModel->index(row, pColumn); };
        const QString owner = index(pColumns.var_Owner).data(Qt::UserRole).toString();
        const QString part = index(pColumns.var_Part).data(Qt::UserRole).toString();
        // The slab ids are the keys of the map in status role UserRole+9, in ascending key order.
        const QStringList slabs = index(pColumns.var_Status).data(Qt::UserRole + 9).toMap().keys();
        const QStringList steps = index(pColumns.var_Path).data(Qt::UserRole + 7).toStringList();
        // A label is read only when this flag is 2.
        const int slabFlag = index(pColumns.var_Status).data(Qt::UserRole + 7).toInt();

        // The drawing is asked for its polish layer once, when a label is read.
        int polish = -1;
        // Computed lazily: -1 means not asked yet, 0 means no polish layer and 1 means a polish
        // layer; a missing drawing counts as 0.
        const auto hasPolish = [&]() {
            if (polish < 0) {
                const Nesting::KR_Nesting_MDPack pack
                    = index(pColumns.var_MetaData).data(Qt::UserRole + 10).value<Nesting::KR_Nesting_MDPack>();
                polish = pack.drawing && pack.drawing->func_HasPolishLayer() ? 1 : 0;
            }
            return polish == 1;
        };

        // A row without slabs starts not done, so its status becomes 1.
        bool done = !slabs.isEmpty();
        for (const QString& slab : slabs) {
            // Example: folder "/labels", slab "S7", owner "O1" and part "P3" give
            // "/labels/S7/O1_P3.zpl".
            const QString path = QStringLiteral("%1/%2/%3_%4.zpl").arg(pFolder, slab, owner, part);
            QMap<QString, QString> sides;
            // All four sides start empty, so a label that lacks a side still yields four edges.
            for (const QString& key : func_SideKeys())
                sides.insert(key, QString());
            // The first slab that fails stops the row, whether its flag is not 2, its file is
            // missing or the file will not open; values written for earlier slabs stay.
            if (slabFlag != 2 || !QFileInfo::exists(path) || !func_ReadZplMetaData(path, &sides)) {
                done = false;
                break;
            }
            // Every slab writes the same route role and metadata role, so the last slab read wins.
            pModel->setData(index(pColumns.var_Path), func_RouteText(steps, hasPolish()), Qt::UserRole + 9);
            QStringList edges;
            for (const QString& key : func_SideKeys())
                edges.append(sides.value(key));
            // The edges are stored in AB, BC, CD, AD order.
            pModel->setData(index(pColumns.var_MetaData), edges, Qt::UserRole + 9);
        }
        // Status role 6 is 2 when every slab's label was read and 1 otherwise; status role 11 is
        // then emptied.
        pModel->setData(index(pColumns.var_Status), done ? 2 : 1, Qt::UserRole + 6);
        pModel->setData(index(pColumns.var_Status), QString(), Qt::UserRole + 11);
        // pStep runs once per row, whatever the outcome, so a caller can count progress.
        if (pStep)
            pStep();
    }
}

int KR_NestedLabelEdges::func_CountPartsWithoutSlab(const QAbstractItemModel* pModel, int pStatusColumn)
{
    int count = 0;
    // A null model gives 0.
    for (int row = 0; pModel && row < pModel->rowCount(); ++row) {
        const int flag = pModel->index(row, pStatusColumn).data(Qt::UserRole + 7).toInt();
        // Only flags 0 and 3 are counted; every other flag value is skipped.
        count += flag == 0 || flag == 3 ? 1 : 0;
    }
    return count;
}

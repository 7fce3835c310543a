/*
 * Writes a drawing as DXF R12 text: every group code and value become one pair of lines, and the
 * table and entity models supply the content. func_SaveDxfFile builds the whole file in memory
 * with func_WriteDrawing and then hands it to KR_FileBase in one piece, showing the error text on
 * failure. func_WriteDrawing writes the fixed section frame: an empty HEADER, LTYPE and LAYER
 * tables, an empty BLOCKS section, then ENTITIES and EOF. func_WriteModelRows fills each table or
 * section from a model's rows and their child cells, and writes only cells marked for writing.
 */
#include "KR_DxfR12_Writer.h"

#include "KR_DxfR12.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Model_Layers.h"
#include "KR_DxfR12_Model_LTypes.h"
#include "KR_Item_DxfR12.h"
#include "TQuenlow_NS.h"
#include "KR_FileBase.h"
#include "KR_MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QBuffer>

namespace
{
// The roles read from each model cell: whether to write it, whether it has child cells, and its
// group code and value.
constexpr int ROLE_WRITE = KR_Item_DxfR12::ROLE_WRITE;
constexpr int ROLE_HASCHILDREN = KR_Item_DxfR12::ROLE_HASCHILDREN;
constexpr int ROLE_CODE = KR_Item_DxfR12::ROLE_CODE;
constexpr int ROLE_VALUE = KR_Item_DxfR12::ROLE_VALUE;

void writePair(QIODevice* pDevice, int pCode, const QString& pValue)
{
    pDevice->write(KR_DxfR12_Writer::func_PairBytes(pCode, pValue));
}
} // namespace

// The shortest text that reads back as the same double, so 0.1 is written as "0.1" and not as
// seventeen digits.
QString KR_DxfR12_Writer::func_NumberText(double pValue)
{
    return QString::number(pValue, 'g', QLocale::FloatingPointShortest);
}

// A bool is written as "1" or "0", and an invalid variant as an empty value.
QString KR_DxfR12_Writer::func_ValueText(const QVariant& pValue)
{
    switch (pValue.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return func_NumberText(pValue.toDouble());
    case QMetaType::Bool: return QString::number(pValue.toBool() ? 1 : 0);
    case QMetaType::UnknownType: return QString();
    default: return pValue.toString();
    }
}

// A pair is the code, led by a space, on one line and the UTF-8 value on the next, both ending in
// CRLF. For example, code 0 with "EOF" gives " 0\r\nEOF\r\n".
QByteArray KR_DxfR12_Writer::func_PairBytes(int pCode, const QString& pValue)
{
    QByteArray bytes;
    bytes.reserve(pValue.size() + 10);
    bytes += ' ';
    bytes += QByteArray::number(pCode);
    bytes += "\r\n";
    bytes += pValue.toUtf8();
    bytes += "\r\n";
    return bytes;
}

void KR_DxfR12_Writer::func_WriteModelRows(QIODevice* pDevice, const QAbstractItemModel* pModel,
                                           const DxfPair& pHeader, int pUnits)
{
    // A negative header code marks the entity model. Its rows get no leading header pair, and only
    // its lengths are turned into inches, by dividing them by func_MMperInch().
    const bool entities = pHeader.var_Code < 0;
    const bool inches = entities && pUnits == TQuenlow_NS::IMPERIAL;
    const double perInch = TQuenlow_NS::func_MMperInch();
    const auto text = [inches, perInch](const QVariant& pValue, bool pLength) {
        return (inches && pLength) ? func_NumberText(pValue.toDouble() / perInch) : func_ValueText(pValue);
    };
    const QString header = QString::fromUtf8(pHeader.var_Value);
    for (int row = 0; row < pModel->rowCount(); ++row) {
        // Each table row opens with its header pair, such as 0 / LAYER.
        if (!entities)
            writePair(pDevice, pHeader.var_Code, header);
        for (int column = 0; column < pModel->columnCount(); ++column) {
            const QModelIndex cell = pModel->index(row, column);
            if (!cell.data(ROLE_WRITE).toBool())
                continue;
            const int code = cell.data(ROLE_CODE).toInt();
            // A cell with a negative code writes no pair of its own, but its child cells are still
            // written below.
            if (code >= 0) {
                writePair(pDevice, code,
                          text(cell.data(ROLE_VALUE), column == KR_DxfR12_Model_Entities::COL_RADIUS));
            }
            if (!cell.data(ROLE_HASCHILDREN).toBool())
                continue;
            for (int childRow = 0; childRow < pModel->rowCount(cell); ++childRow) {
                for (int childColumn = 0; childColumn < pModel->columnCount(cell); ++childColumn) {
                    const QModelIndex child = pModel->index(childRow, childColumn, cell);
                    if (!child.data(ROLE_WRITE).toBool())
                        continue;
                    const int childCode = child.data(ROLE_CODE).toInt();
                    // Every child of the coordinates column is a length, but in the vertex column
                    // only codes 10, 20 and 30 are lengths. Other vertex codes pass unchanged.
                    const bool length = column == KR_DxfR12_Model_Entities::COL_COORDS
                                        || (column == KR_DxfR12_Model_Entities::COL_VERTEXES
                                            && (childCode == 10 || childCode == 20 || childCode == 30));
                    writePair(pDevice, childCode, text(child.data(ROLE_VALUE), length));
                }
            }
        }
    }
}

void KR_DxfR12_Writer::func_WriteDrawing(QIODevice* pDevice, const KR_DxfR12& pDrawing, int pUnits)
{
    const auto pair = [pDevice](int pCode, const char* pValue) { writePair(pDevice, pCode, QLatin1String(pValue)); };
    pair(0, "SECTION");
    pair(2, "HEADER");
    pair(0, "ENDSEC");
    pair(0, "SECTION");
    pair(2, "TABLES");
    pair(0, "TABLE");
    pair(2, "LTYPE");
    func_WriteModelRows(pDevice, pDrawing.var_Model_LTypes, DxfPair{0, "LTYPE"}, pUnits);
    pair(0, "ENDTAB");
    pair(0, "TABLE");
    pair(2, "LAYER");
    func_WriteModelRows(pDevice, pDrawing.var_Model_Layers, DxfPair{0, "LAYER"}, pUnits);
    pair(0, "ENDTAB");
    pair(0, "ENDSEC");
    pair(0, "SECTION");
    pair(2, "BLOCKS");
    pair(0, "ENDSEC");
    pair(0, "SECTION");
    pair(2, "ENTITIES");
    func_WriteModelRows(pDevice, pDrawing.var_Model_Entities, DxfPair{-1, QByteArray()}, pUnits);
    pair(0, "ENDSEC");
    pair(0, "EOF");
}

bool KR_DxfR12_Writer::func_SaveDxfFile(const KR_DxfR12& pDrawing, const QString& pPath, int pUnits)
{
    // The folder of the path is created before the save.
    QDir().mkpath(QFileInfo(pPath).absolutePath());
    QByteArray content;
    QBuffer buffer(&content);
    // The file is first written whole into memory, so it reaches the disk through a single
    // func_SaveWhole call.
    buffer.open(QIODevice::WriteOnly);
    func_WriteDrawing(&buffer, pDrawing, pUnits);
    buffer.close();
    QString error;
    if (!KR_FileBase::func_SaveWhole(error, pPath, content)) {
        KR_MessageBox::func_Information(nullptr, QStringLiteral("Save DXF"), error);
        return false;
    }
    return true;
}

#ifndef KR_DXFR12_WRITER_H
#define KR_DXFR12_WRITER_H

#include "DxfPair.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

class QAbstractItemModel;
class QIODevice;
class KR_DxfR12;

// Writes a drawing as a DXF R12 text from the cells of its line-type, layer
// and entity models. Line ends are CR LF, as the programs that receive the
// drawings expect.
class KR_DxfR12_Writer
{
public:
    // Writes the drawing to pPath through a temporary file that replaces the
    // target only when it is complete; missing folders are created. True
    // when the file was replaced; a failure is shown in a "Save DXF" box
    // and leaves the target as it was.
    static bool func_SaveDxfFile(const KR_DxfR12& pDrawing, const QString& pPath, int pUnits);
    // The whole drawing text.
    static void func_WriteDrawing(QIODevice* pDevice, const KR_DxfR12& pDrawing, int pUnits);
    // The written cells of every top-level row of a model, each row after
    // the header pair when its code is 0 or more. Lengths of the entity
    // model (empty header) are written in inches with IMPERIAL units.
    static void func_WriteModelRows(QIODevice* pDevice, const QAbstractItemModel* pModel, const DxfPair& pHeader,
                                    int pUnits);

    // One pair as written: " <code>", the value, each ended by CR LF.
    static QByteArray func_PairBytes(int pCode, const QString& pValue);
    // A cell value as text: a real in the shortest form that reads back the
    // same, an integer in decimal, a text as it stands.
    static QString func_ValueText(const QVariant& pValue);
    // A real in the shortest form that reads back the same.
    static QString func_NumberText(double pValue);
};

#endif // KR_DXFR12_WRITER_H

#ifndef KR_DXFR12_TOVIK_H
#define KR_DXFR12_TOVIK_H

#include "KR_DxfR12.h"

#include <QList>
#include <QPen>
#include <QSizeF>
#include <QStringList>

class QBrush;
class QModelIndex;
class KR_DxfR12_Model_Objects;
class KR_DxfR12_Model_Tests;

// A customer's part drawing: after every read its closed loops are sorted
// into machining objects by the machining layers, and the drawing answers
// the drawing tests and the queries of the order and nesting screens.
class KR_DxfR12_Tovik : public KR_DxfR12
{
    Q_OBJECT

public:
    KR_DxfR12_Tovik();
    ~KR_DxfR12_Tovik() override;

    void func_Analize() override;

    // Object detection.
    void func_DetectObjects();
    void func_DetectLayerObjects();
    void func_CalculateBoxSize();
    void func_DrawObjects();
    void func_DrawObjectRow(const QModelIndex& pCategory, const QPen& pPen, const QBrush& pBrush, int pZValue);

    // Drawing tests: true when all pass; results and messages go to the
    // tests model.
    bool func_RunTests();
    // The largest slab the part must fit, in millimetres; names it in the
    // Max. Size test.
    void func_SetSlabSize(QSizeF pSize);
    bool func_Test_ExternalBox(QString& pMessage);
    bool func_Test_Polyline(QString& pMessage);
    bool func_Test_UnknownObjects(QString& pMessage);
    bool func_Test_ZeroMultiEntities(QString& pMessage);
    bool func_Test_HiddenLayers(QString& pMessage);
    bool func_Test_NonMachiningLayers(QString& pMessage);
    bool func_Test_MaxSize(QString& pMessage);
    bool func_Test_EntitiesOutOfBox();

    // Queries.
    // Polish flags of the four sides of a drawing of four lines; false when
    // the drawing is no such rectangle.
    bool func_GetPolishedEdges(bool* pAB, bool* pBC, bool* pCD, bool* pAD);
    // Layers of the entities outside the external boxes.
    QStringList func_GetOuterLayers();
    // Layers of the external boxes' entities of the types in the mask
    // (LINE 1, ARC 2, CIRCLE 4, POLYLINE 8).
    QStringList func_GetObjectLayers(int pTypeMask);
    bool func_HasPolishLayer();
    void func_GetMachiningFlags(bool* pCnc, bool* pWater, bool* pBoth);
    QStringList func_GetSinksAndHobs();
    QStringList func_GetZplFeatures();

    KR_DxfR12_Model_Objects* var_Model_Objects = nullptr;
    KR_DxfR12_Model_Tests* var_Model_Tests = nullptr;
    QSizeF var_SlabSize;
    QSizeF var_BoxSize;

public slots:
    void slot_SetVisibleDimentions(bool pValue);

private:
    // Activates only the loop's entities and re-filters the active proxy.
    void func_Isolate(KR_DxfR12_Loop* pLoop);
    void func_DeactivateAll();
    // Appends an object row for a loop under a category.
    void func_AddObject(int pCategory, const QString& pName, KR_DxfR12_Loop* pLoop);
    // The visible entity rows a loop switches, in row order.
    QList<int> func_LoopRows(KR_DxfR12_Loop* pLoop, const QList<int>& pClosedRows, int& pClosedIndex);
};

#endif // KR_DXFR12_TOVIK_H

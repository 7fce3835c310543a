#ifndef KR_DXFR12_ACICOLOURS_H
#define KR_DXFR12_ACICOLOURS_H

#include <QColor>
#include <QMap>

// The 256 colours of the AutoCAD Color Index, filled once per process.
extern QMap<int, QColor> var_AciColours;

// Fills var_AciColours when it is empty.
void func_FillAciColours();
// Colour of an index number; an invalid colour outside 0 to 255.
QColor func_GetAciColour(int pIndex);

#endif // KR_DXFR12_ACICOLOURS_H

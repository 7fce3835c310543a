#ifndef KR_DXFR12_SHELL_H
#define KR_DXFR12_SHELL_H

// Module-wide values the drawings read from the module shell and the shared
// library, held here so the drawings build on their own. Each value has the
// shell's initial value; the shell's settings step writes them.
namespace KR_DxfR12_Shell
{
// Units of the numbers in a drawing file (the module's file units).
enum Units
{
    METRIC = 0,
    IMPERIAL = 1
};

extern double var_MMperInch;                   // UNITS/IMPERIAL/MMperInch, 25.4
extern double var_DxfGraphicsSceneOffset;      // DXF/GraphicsSceneOffset, 5.0
extern double var_DxfHighlightedPenThickeness; // DXF/HighlightedPenThickeness, 4.0
extern double var_DxfPrecision;                // DXF/Units/Precision, 0.001
extern double var_DxfTangencyPrecision;        // DXF/Units/TangencyPrecision, 0.01
extern double var_DxfVertexDiameter;           // DXF/VertexDiameter, 3.0
extern int var_DxfVertexPenThickness;          // DXF/VertexPenThickness, 2

// Guarded reads: a value that is not positive (a missing or unreadable
// setting) falls back to the initial value, so nothing divides by zero and
// point comparisons keep a tolerance.
double func_MMperInch();
double func_DxfPrecision();
double func_DxfTangencyPrecision();

// Quadrant of an angle in degrees: 1 from 0 up to 90 ... 4 from 270 up to
// 360, an angle on an axis in the quadrant that begins there; 0 for NaN.
int func_GetQuadrant(double pAngle);
} // namespace KR_DxfR12_Shell

#endif // KR_DXFR12_SHELL_H

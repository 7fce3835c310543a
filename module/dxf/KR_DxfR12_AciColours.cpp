/*
 * Builds the table of AutoCAD Color Index colours once and answers lookups from it. Numbers 10 to
 * 249 are first worked out from a colour-wheel rule in wheelColour; fixedColours then overwrites
 * the entries that do not follow the rule and adds the rest. func_GetAciColour fills the shared
 * var_AciColours on first use, so callers need not call func_FillAciColours first.
 */
#include "KR_DxfR12_AciColours.h"

QMap<int, QColor> var_AciColours;

namespace
{
struct Rgb
{
    int number;
    int red;
    int green;
    int blue;
};

// Fixed entries and the table's exceptions to the colour-wheel rule.
constexpr Rgb fixedColours[] = {
    {0, 0, 0, 0},        {1, 255, 0, 0},      {2, 255, 255, 0},    {3, 0, 255, 0},      {4, 0, 255, 255},
    {5, 0, 0, 255},      {6, 255, 0, 255},    {7, 0, 0, 0},        {8, 128, 128, 128},  {9, 192, 192, 192},
    {32, 168, 82, 0},    {33, 165, 124, 82},  {42, 165, 124, 0},   {43, 165, 145, 82},  {62, 124, 165, 0},
    {63, 145, 165, 82},  {73, 124, 165, 82},  {113, 82, 165, 124}, {122, 0, 165, 124},  {123, 82, 165, 145},
    {142, 0, 124, 165},  {143, 82, 145, 165}, {153, 82, 124, 165}, {193, 124, 82, 165}, {202, 124, 0, 165},
    {203, 145, 82, 165}, {222, 165, 0, 124},  {223, 165, 82, 145}, {233, 165, 82, 124}, {250, 0, 0, 0},
    {251, 45, 45, 45},   {252, 91, 91, 91},   {253, 137, 137, 137}, {254, 183, 183, 183}, {255, 179, 179, 179},
};

// Hue steps 15 degrees per ten numbers, so numbers 10 to 249 cover hues 0 to 345. The last digit
// picks the brightness level by pairs, and its parity picks full or half saturation. For 21: hue
// 15, value 255, saturation 0.5, minimum 127.5, fraction 0.25, rising 159.375, giving (255, 159,
// 127).
QColor wheelColour(int pNumber)
{
    static constexpr double levels[5] = {255.0, 165.0, 127.0, 76.0, 38.0};
    const int hue = 15 * ((pNumber - 10) / 10);
    const double value = levels[(pNumber % 10) / 2];
    const double saturation = (pNumber % 2 == 0) ? 1.0 : 0.5;
    // Hue is below 360, so sixth runs from 0 to 5, and the default case is only the last sixth.
    const int sixth = hue / 60;
    const double fraction = (hue % 60) / 60.0;
    const double maximum = value;
    const double minimum = value * (1.0 - saturation);
    const double rising = minimum + (maximum - minimum) * fraction;
    const double falling = maximum - (maximum - minimum) * fraction;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    switch (sixth) {
    case 0: red = maximum; green = rising; blue = minimum; break;
    case 1: red = falling; green = maximum; blue = minimum; break;
    case 2: red = minimum; green = maximum; blue = rising; break;
    case 3: red = minimum; green = falling; blue = maximum; break;
    case 4: red = rising; green = minimum; blue = maximum; break;
    default: red = maximum; green = minimum; blue = falling; break;
    }
    return QColor(int(red), int(green), int(blue));
}
} // namespace

void func_FillAciColours()
{
    // A filled table is left alone, so repeated calls do no work.
    if (!var_AciColours.isEmpty())
        return;
    // The table is built in a local map and assigned in one step, so var_AciColours is never seen
    // half filled.
    QMap<int, QColor> colours;
    for (int number = 10; number <= 249; ++number)
        colours.insert(number, wheelColour(number));
    // QMap::insert replaces, so a fixed entry wins over the wheel value for the same number.
    for (const Rgb& entry : fixedColours)
        colours.insert(entry.number, QColor(entry.red, entry.green, entry.blue));
    var_AciColours = colours;
}

QColor func_GetAciColour(int pIndex)
{
    if (var_AciColours.isEmpty())
        func_FillAciColours();
    // Numbers with no entry, such as negative ones, give an invalid QColor.
    return var_AciColours.value(pIndex, QColor());
}

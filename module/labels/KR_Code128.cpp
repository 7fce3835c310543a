/*
 * Encodes a text as Code 128 bar and space widths and paints them as black bars. Single characters
 * use code set B and even runs of digits use code set C, in pairs. func_SetText calls func_Encode,
 * which walks the text with func_DigitRun, collects symbol values with a running weighted
 * checksum, adds the check and stop values, and expands each value through func_Pattern into
 * module widths. func_Paint and func_Width read only var_Widths and the display fields, so
 * changing var_ModuleWidth or var_Height after func_SetText still takes effect.
 */
#include "KR_Code128.h"

#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QRect>

// Built when the library is loaded, destroyed last to first when it unloads.
const QString var_Code128Patterns[108] = {
    QStringLiteral("212222"), QStringLiteral("222122"), QStringLiteral("222221"), QStringLiteral("121223"),
    QStringLiteral("121322"), QStringLiteral("131222"), QStringLiteral("122213"), QStringLiteral("122312"),
    QStringLiteral("132212"), QStringLiteral("221213"), QStringLiteral("221312"), QStringLiteral("231212"),
    QStringLiteral("112232"), QStringLiteral("122132"), QStringLiteral("122231"), QStringLiteral("113222"),
    QStringLiteral("123122"), QStringLiteral("123221"), QStringLiteral("223211"), QStringLiteral("221132"),
    QStringLiteral("221231"), QStringLiteral("213212"), QStringLiteral("223112"), QStringLiteral("312131"),
    QStringLiteral("311222"), QStringLiteral("321122"), QStringLiteral("321221"), QStringLiteral("312212"),
    QStringLiteral("322112"), QStringLiteral("322211"), QStringLiteral("212123"), QStringLiteral("212321"),
    QStringLiteral("232121"), QStringLiteral("111323"), QStringLiteral("131123"), QStringLiteral("131321"),
    QStringLiteral("112313"), QStringLiteral("132113"), QStringLiteral("132311"), QStringLiteral("211313"),
    QStringLiteral("231113"), QStringLiteral("231311"), QStringLiteral("112133"), QStringLiteral("112331"),
    QStringLiteral("132131"), QStringLiteral("113123"), QStringLiteral("113321"), QStringLiteral("133121"),
    QStringLiteral("313121"), QStringLiteral("211331"), QStringLiteral("231131"), QStringLiteral("213113"),
    QStringLiteral("213311"), QStringLiteral("213131"), QStringLiteral("311123"), QStringLiteral("311321"),
    QStringLiteral("331121"), QStringLiteral("312113"), QStringLiteral("312311"), QStringLiteral("332111"),
    QStringLiteral("314111"), QStringLiteral("221411"), QStringLiteral("431111"), QStringLiteral("111224"),
    QStringLiteral("111422"), QStringLiteral("121124"), QStringLiteral("121421"), QStringLiteral("141122"),
    QStringLiteral("141221"), QStringLiteral("112214"), QStringLiteral("112412"), QStringLiteral("122114"),
    QStringLiteral("122411"), QStringLiteral("142112"), QStringLiteral("142211"), QStringLiteral("241211"),
    QStringLiteral("221114"), QStringLiteral("413111"), QStringLiteral("241112"), QStringLiteral("134111"),
    QStringLiteral("111242"), QStringLiteral("121142"), QStringLiteral("121241"), QStringLiteral("114212"),
    QStringLiteral("124112"), QStringLiteral("124211"), QStringLiteral("411212"), QStringLiteral("421112"),
    QStringLiteral("421211"), QStringLiteral("212141"), QStringLiteral("214121"), QStringLiteral("412121"),
    QStringLiteral("111143"), QStringLiteral("111341"), QStringLiteral("131141"), QStringLiteral("114113"),
    QStringLiteral("114311"), QStringLiteral("411113"), QStringLiteral("411311"), QStringLiteral("113141"),
    QStringLiteral("114131"), QStringLiteral("311141"), QStringLiteral("411131"), QStringLiteral("211412"),
    QStringLiteral("211214"), QStringLiteral("211232"), QStringLiteral("2331112"), QString()};

namespace
{
constexpr int var_StartB = 104;
constexpr int var_StartC = 105;
constexpr int var_CodeB = 100;
constexpr int var_CodeC = 99;
constexpr int var_Stop = 106;
// Limits the number of input characters, not the number of symbols made.
constexpr int var_MaxLength = 100;

enum class CodeSet
{
    NONE,
    B,
    C
};
} // namespace

KR_Code128::KR_Code128() = default;

void KR_Code128::func_SetText(const QString& pText)
{
    // The widths are built before the text is stored; both are replaced on every call.
    var_Widths = func_Encode(pText);
    var_Text = pText;
}

int KR_Code128::func_DigitRun(const QString& pText, int pIndex)
{
    // An index outside the text gives 0, which makes func_Encode take the code set B path.
    if (pIndex < 0 || pIndex >= pText.size())
        return 0;
    int run = 0;
    while (pIndex + run < pText.size() && pText.at(pIndex + run).isDigit())
        ++run;
    // Rounds down to an even count so that whole digit pairs can be encoded: "12345" gives 4, and
    // "7A" gives 0.
    return run - run % 2;
}

QString KR_Code128::func_Pattern(int pValue)
{
    // Valid values are 0 to 106. Any other value gets index 107, the empty entry, and adds no
    // widths.
    if (pValue < 0 || pValue > var_Stop)
        return var_Code128Patterns[107];
    return var_Code128Patterns[pValue];
}

QByteArray KR_Code128::func_Encode(const QString& pText)
{
    // An empty result leaves func_Width at 0 and makes func_Paint draw no bars.
    if (pText.isEmpty() || pText.size() > var_MaxLength)
        return QByteArray();
    QList<int> values;
    int sum = 0;
    // Each value's weight is its position, except the start value and the first data value, which
    // both weigh 1.
    const auto append = [&](int pValue) {
        sum += pValue * qMax(1, int(values.size()));
        values.append(pValue);
    };
    CodeSet set = CodeSet::NONE;
    int i = 0;
    while (i < pText.size()) {
        const int run = func_DigitRun(pText, i);
        // Digit runs shorter than four stay in code set B, so "12A" is encoded one character at a
        // time. Switching sets costs one symbol, which two digits would not save.
        if (run < 4) {
            if (set != CodeSet::B) {
                append(set == CodeSet::NONE ? var_StartB : var_CodeB);
                set = CodeSet::B;
            }
            const ushort code = pText.at(i).unicode();
            // Characters outside the printable ASCII range get value 0, the same value a space
            // gets.
            append(code >= 32 && code <= 126 ? code - 32 : 0);
            ++i;
        } else {
            if (set != CodeSet::C) {
                append(set == CodeSet::NONE ? var_StartC : var_CodeC);
                set = CodeSet::C;
            }
            for (int pair = 0; pair < run; pair += 2) {
                bool ok = false;
                // isDigit also accepts non-ASCII digits, which toInt may not convert; such a pair
                // is encoded as 0.
                const int value = pText.mid(i + pair, 2).toInt(&ok);
                append(ok ? value : 0);
            }
            i += run;
        }
    }
    // For "AB": start B 104, 'A' 33 and 'B' 34 give 104×1 + 33×1 + 34×2 = 205, and 205 % 103 = 102
    // becomes the check value.
    values.append(sum % 103);
    values.append(var_Stop);

    QByteArray widths;
    // Each pattern digit becomes one width in modules, so var_Widths lists every bar and space in
    // order.
    for (const int value : std::as_const(values)) {
        for (const QChar digit : func_Pattern(value))
            widths.append(char(digit.digitValue()));
    }
    return widths;
}

int KR_Code128::func_Width() const
{
    int modules = 0;
    for (const char width : var_Widths)
        modules += width;
    // Pixels equal the total modules times the module width, whatever rectangle func_Paint is
    // later given.
    return modules * var_ModuleWidth;
}

void KR_Code128::func_Paint(QPainter* pPainter, const QRect& pRect) const
{
    // The font is measured only to make room for the text, but the height is read even when the
    // text is hidden.
    const int fontHeight = QFontMetrics(pPainter->font()).height();
    int barsTop = pRect.top();
    int barHeight = int(var_Height);
    int textTop = 0;
    if (var_ShowText) {
        // The shown text takes its height from the bars; with text below, it starts one pixel
        // above the bars' bottom edge.
        barHeight = int(var_Height - float(fontHeight));
        if (var_TextAbove) {
            textTop = pRect.top();
            // Bars start one pixel inside the text row, so text and bars overlap by a single
            // pixel.
            barsTop = pRect.top() + fontHeight - 1;
        } else {
            textTop = pRect.top() + barHeight - 1;
        }
    }
    int x = pRect.left();
    for (int i = 0; i < var_Widths.size(); ++i) {
        const int width = int(var_Widths.at(i)) * var_ModuleWidth;
        // Widths alternate bar and space, starting with a bar, so only even positions are filled;
        // spaces just move x on.
        if (i % 2 == 0)
            pPainter->fillRect(QRect(x, barsTop, width, barHeight), QBrush(Qt::black, Qt::SolidPattern));
        x += width;
    }
    if (var_ShowText)
        pPainter->drawText(QRect(pRect.left(), textTop, pRect.width(), fontHeight), Qt::AlignCenter, var_Text);
}

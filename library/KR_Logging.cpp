#include "KR_Logging.h"

Q_LOGGING_CATEGORY(logDebug, "   Debug", QtDebugMsg)
Q_LOGGING_CATEGORY(logInfo, "    Info", QtDebugMsg)
Q_LOGGING_CATEGORY(logWarning, " Warning", QtDebugMsg)
Q_LOGGING_CATEGORY(logCritical, "Critical", QtDebugMsg)

namespace
{
bool func_NeedsEscape(char16_t pChar)
{
    if (pChar == u'\t')
        return false;
    if (pChar < 0x20 || pChar == 0x7F || (pChar >= 0x80 && pChar < 0xA0) || pChar == 0x2028 || pChar == 0x2029)
        return true;
    // The bidirectional marks, embeddings, overrides and isolates and the
    // byte order mark: each changes how the text around it shows, or shows
    // as nothing; so do the soft hyphen, the zero width space, the word
    // joiner and the invisible operators. The zero width joiner and
    // non-joiner stay: letters and emoji show by them.
    return pChar == 0x00AD || pChar == 0x061C || pChar == 0x200B || pChar == 0x200E || pChar == 0x200F
           || (pChar >= 0x202A && pChar <= 0x202E) || (pChar >= 0x2060 && pChar <= 0x2064)
           || (pChar >= 0x2066 && pChar <= 0x2069) || pChar == 0xFEFF;
}

// How many characters the log writes for pChar.
qsizetype func_LogWidth(char16_t pChar)
{
    if (!func_NeedsEscape(pChar))
        return 1;
    if (pChar == u'\r' || pChar == u'\n')
        return 2;
    return pChar < 0x100 ? 4 : 6;
}
} // namespace

QString func_EscapeLogText(const QString& pText)
{
    qsizetype first = 0;
    while (first < pText.size() && !func_NeedsEscape(pText.at(first).unicode()))
        ++first;
    if (first == pText.size())
        return pText;
    QString text = pText.left(first);
    text.reserve(pText.size() + 16);
    for (qsizetype i = first; i < pText.size(); ++i) {
        const char16_t character = pText.at(i).unicode();
        if (!func_NeedsEscape(character))
            text += QChar(character);
        else if (character == u'\r')
            text += QLatin1String("\\r");
        else if (character == u'\n')
            text += QLatin1String("\\n");
        else if (character < 0x100)
            text += QStringLiteral("\\x%1").arg(uint(character), 2, 16, QLatin1Char('0'));
        else
            text += QStringLiteral("\\u%1").arg(uint(character), 4, 16, QLatin1Char('0'));
    }
    return text;
}

QString func_LogValue(const QString& pValue, qsizetype pRoom)
{
    // The start that leaves room for the "…".
    qsizetype start = 0;
    qsizetype width = 0;
    for (qsizetype i = 0; i < pValue.size(); ++i) {
        width += func_LogWidth(pValue.at(i).unicode());
        if (width > pRoom) {
            if (start > 0 && pValue.at(start - 1).isHighSurrogate())
                --start;
            return pValue.left(start) + QChar(0x2026);
        }
        if (width < pRoom)
            start = i + 1;
    }
    return pValue;
}

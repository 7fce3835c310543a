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
    return pChar < 0x20 || pChar == 0x7F || (pChar >= 0x80 && pChar < 0xA0) || pChar == 0x2028 || pChar == 0x2029;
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

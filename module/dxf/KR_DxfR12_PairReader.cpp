/*
 * Reads a drawing's text as alternating code and value lines. Lines cuts the text at line feeds,
 * and func_Simplified trims each line, often without copying it. func_ReadSections sorts the pairs
 * into sections. func_ReadTables then cuts the TABLES list into its LTYPE and LAYER tables, and
 * func_SplitRecords cuts one table into records, so callers use them in that order. A code line
 * that is no number parses as 0.
 */
#include "KR_DxfR12_PairReader.h"

#include "Dxf_R12.h"
#include "KR_DxfR12_Number.h"

#include <algorithm>
#include <cstring>

namespace
{
// The same six characters that isspace accepts in the C locale.
bool isSpace(char pChar)
{
    return pChar == ' ' || pChar == '\t' || pChar == '\n' || pChar == '\v' || pChar == '\f' || pChar == '\r';
}

// A whole, case-sensitive match: "HEADER " with a trailing blank would not match "HEADER".
bool equals(const QByteArray& pValue, const char* pText)
{
    const size_t length = std::strlen(pText);
    return size_t(pValue.size()) == length && std::memcmp(pValue.constData(), pText, length) == 0;
}

// The index of the name in the list func_ReadSections returns; any other name, including an empty
// one, gives -1, and that section's pairs are then dropped.
int sectionOf(const QByteArray& pName)
{
    if (equals(pName, "HEADER"))
        return Dxf_R12::HEADER;
    if (equals(pName, "TABLES"))
        return Dxf_R12::TABLES;
    if (equals(pName, "BLOCKS"))
        return Dxf_R12::BLOCKS;
    if (equals(pName, "ENTITIES"))
        return Dxf_R12::ENTITIES;
    return -1;
}

// Walks the lines of a text split at every line feed.
class Lines
{
public:
    explicit Lines(const QByteArray& pData)
        : var_Next(pData.constData())
        , var_End(pData.constData() + pData.size())
    {
    }

    // False when no line is left; a text ending in a line feed ends with an
    // empty line, as splitting it at every line feed gives.
    bool func_Next(const char*& pBegin, const char*& pEnd)
    {
        // Once the line without a feed has been given, every further call returns false.
        if (var_Done)
            return false;
        // Only the unread bytes are searched; when none are left, nothing is found and an empty
        // last line is returned.
        const char* feed = static_cast<const char*>(std::memchr(var_Next, '\n', size_t(var_End - var_Next)));
        pBegin = var_Next;
        if (feed) {
            pEnd = feed;
            var_Next = feed + 1;
        } else {
            pEnd = var_End;
            var_Done = true;
        }
        return true;
    }

private:
    const char* var_Next;
    const char* var_End;
    bool var_Done = false;
};
} // namespace

QByteArray KR_DxfR12_PairReader::func_Simplified(const char* pBegin, const char* pEnd)
{
    while (pBegin < pEnd && isSpace(*pBegin))
        ++pBegin;
    while (pEnd > pBegin && isSpace(pEnd[-1]))
        --pEnd;
    // An empty line, or one of only white space, ends up here as an empty array.
    bool plain = true;
    for (const char* c = pBegin; c < pEnd; ++c) {
        // A copy is needed only for white space other than a single blank between two other
        // characters; e.g. "A B" stays as it is, while "A  B" and "A\tB" do not. After trimming, a
        // blank is never last, so c[1] stays within the line.
        if (isSpace(*c) && (*c != ' ' || isSpace(c[1]))) {
            plain = false;
            break;
        }
    }
    if (plain)
        return QByteArray::fromRawData(pBegin, pEnd - pBegin); // points into the source text
    QByteArray simplified;
    simplified.reserve(pEnd - pBegin);
    // Each run of white space becomes one blank, written only when the next other character comes;
    // e.g. "A \t B" gives "A B".
    bool blank = false;
    for (const char* c = pBegin; c < pEnd; ++c) {
        if (isSpace(*c)) {
            blank = true;
            continue;
        }
        if (blank)
            simplified.append(' ');
        blank = false;
        simplified.append(*c);
    }
    return simplified;
}

QList<QList<DxfPair>> KR_DxfR12_PairReader::func_ReadSections(const QByteArray& pData)
{
    // Four slots; a section that is missing or never closed by ENDSEC stays empty.
    QList<QList<DxfPair>> sections(4);
    // Every pair of the text goes into one list reserved at once; a section
    // is copied out of it when it ends.
    const qsizetype lines = std::count(pData.cbegin(), pData.cend(), '\n') + 1;
    QList<DxfPair> pairs;
    // Two lines make one pair; e.g. 9 feeds give 10 lines and a reserve of 6 pairs.
    pairs.reserve(lines / 2 + 1);
    Lines text(pData);
    int current = -1;
    const char* codeBegin = nullptr;
    const char* codeEnd = nullptr;
    const char* valueBegin = nullptr;
    const char* valueEnd = nullptr;
    while (text.func_Next(codeBegin, codeEnd)) {
        if (!text.func_Next(valueBegin, valueEnd))
            break; // a last line without a partner
        QByteArray value = func_Simplified(valueBegin, valueEnd);
        // A pair with an empty value is dropped whole, and its code is never parsed; the lines
        // after it still pair up as before.
        if (value.isEmpty())
            continue;
        // A code line that is no number gives 0, so it can still start or end a section.
        const int code = KR_DxfR12_Number::func_ToInt(func_Simplified(codeBegin, codeEnd));
        if (code == 0 && equals(value, "SECTION")) {
            // The next two lines name the section, whatever their code.
            const char* begin = nullptr;
            const char* end = nullptr;
            QByteArray name;
            // If the text ends within these two lines, the name stays empty and the section counts
            // as unknown.
            if (text.func_Next(begin, end) && text.func_Next(begin, end))
                name = func_Simplified(begin, end);
            current = sectionOf(name);
            // Pairs of a section that was left open before this one are dropped.
            pairs.clear();
            continue;
        }
        if (code == 0 && equals(value, "ENDSEC")) {
            // A new list just the size of the section; pairs is cleared right after, ready for the
            // next section.
            if (current >= 0)
                sections[current] = QList<DxfPair>(pairs.cbegin(), pairs.cend());
            current = -1;
            pairs.clear();
            continue;
        }
        // Pairs outside a known section, such as those between ENDSEC and the next SECTION, are
        // not kept.
        if (current >= 0)
            pairs.append(DxfPair{code, std::move(value)});
    }
    return sections;
}

QList<QList<DxfPair>> KR_DxfR12_PairReader::func_ReadTables(const QList<DxfPair>& pTables)
{
    // Two slots, LTYPE then LAYER; a table missing from the list stays empty.
    QList<QList<DxfPair>> tables(2);
    int current = -1;
    QList<DxfPair> collected;
    for (qsizetype i = 0; i < pTables.size(); ++i) {
        const DxfPair& pair = pTables[i];
        if (pair.var_Code == 0 && equals(pair.var_Value, "TABLE")) {
            // A TABLE pair opens a table only when the very next pair is its code-2 name; ++i then
            // skips that name. For any other table, current is not changed.
            if (i + 1 < pTables.size() && pTables[i + 1].var_Code == 2) {
                const QByteArray& name = pTables[i + 1].var_Value;
                const int table = equals(name, "LTYPE") ? Dxf_R12::LTYPE
                                                         : (equals(name, "LAYER") ? Dxf_R12::LAYER : -1);
                if (table >= 0) {
                    current = table;
                    collected.clear();
                    ++i;
                }
            }
            continue;
        }
        if (pair.var_Code == 0 && equals(pair.var_Value, "ENDTAB")) {
            if (current >= 0)
                tables[current] = collected;
            current = -1;
            collected.clear();
            continue;
        }
        if (current >= 0)
            collected.append(pair);
    }
    return tables;
}

QList<QList<DxfPair>> KR_DxfR12_PairReader::func_SplitRecords(const QList<DxfPair>& pTable, const QByteArray& pName)
{
    QList<QList<DxfPair>> records;
    bool inRecord = false;
    for (const DxfPair& pair : pTable) {
        // The whole value must equal pName; each match opens a new record, which may stay empty.
        if (pair.var_Code == 0 && pair.var_Value == pName) {
            records.append(QList<DxfPair>());
            inRecord = true;
            continue;
        }
        if (inRecord)
            records.last().append(pair);
    }
    return records;
}

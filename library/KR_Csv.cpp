#include "KR_Csv.h"

#include "KR_FileBase.h"
#include "KR_Logging.h"

#include <QFile>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace
{
constexpr qint64 kReadChunk = 1 << 20;

// ASCII white space as QString::simplified sees it; other characters,
// non-ASCII spaces included, are kept as they are.
inline bool func_IsSpace(char pByte)
{
    return pByte == ' ' || (pByte >= '\t' && pByte <= '\r');
}

bool func_HasSide(KR_Csv::CsvMode pMode, KR_Csv::CsvMode pSide)
{
    return pMode == pSide || pMode == KR_Csv::CSV_IMPORT_EXPORT;
}

inline bool func_BytesAt(const char* pLine, qsizetype pLength, qsizetype pAt, const QByteArray& pBytes)
{
    return pAt + pBytes.size() <= pLength && memcmp(pLine + pAt, pBytes.constData(), size_t(pBytes.size())) == 0;
}

qsizetype func_IndexOf(const char* pLine, qsizetype pLength, qsizetype pFrom, const QByteArray& pBytes)
{
    for (qsizetype i = pFrom; i + pBytes.size() <= pLength; ++i) {
        if (pLine[i] == pBytes.at(0) && func_BytesAt(pLine, pLength, i, pBytes))
            return i;
    }
    return -1;
}

// The [start, end) bytes of each value of a line split at pSeparator (not
// empty). With a frame, a value that opens with it may hold separators: only
// the first frame after the opening one can close it, and does when it ends
// the line or stands before a separator; the separators inside then belong
// to the value. Otherwise the value is split at every separator, as a line
// without frames is: a frame inside a framed value ("A "B" C; D";E) splits
// it. A frame that stands right before a separator opens nothing: it is a
// value of its own (";y" is the frame alone, then y").
template<typename Bounds>
void func_FieldBounds(const char* pLine, qsizetype pLength, const QByteArray& pSeparator, const QByteArray& pFrame,
                      Bounds& pStarts, Bounds& pEnds)
{
    qsizetype start = 0;
    for (;;) {
        qsizetype end = -1;
        if (!pFrame.isEmpty() && func_BytesAt(pLine, pLength, start, pFrame)
            && !func_BytesAt(pLine, pLength, start + pFrame.size(), pSeparator)) {
            const qsizetype close = func_IndexOf(pLine, pLength, start + pFrame.size(), pFrame);
            if (close >= 0) {
                const qsizetype after = close + pFrame.size();
                if (after == pLength || func_BytesAt(pLine, pLength, after, pSeparator))
                    end = after;
            }
        }
        if (end < 0) {
            end = func_IndexOf(pLine, pLength, start, pSeparator);
            if (end < 0)
                end = pLength;
        }
        pStarts.append(start);
        pEnds.append(end);
        if (end >= pLength)
            return;
        start = end + pSeparator.size();
    }
}

// Takes the frame pFrame (one character; empty: none) off each end of a
// value where it stands.
void func_TakeFrame(QString& pValue, const QString& pFrame)
{
    if (pFrame.isEmpty() || pValue.size() <= 1)
        return;
    if (pValue.startsWith(pFrame))
        pValue.remove(0, 1);
    if (pValue.endsWith(pFrame))
        pValue.chop(1);
}

// A value as whole records read it: white space around it is no part of
// it, nor is its frame (pFrame; empty when values are not framed).
QString func_ValueOff(QString pValue, const QString& pFrame)
{
    pValue = pValue.trimmed();
    func_TakeFrame(pValue, pFrame);
    return pValue.trimmed();
}

// Whether a value is empty once white space and its frame are off: a cell
// of spaces, or a framed "".
bool func_BlankValue(const char* pValue, qsizetype pLength, const QString& pFrame)
{
    bool ascii = true;
    bool blank = true;
    for (qsizetype i = 0; i < pLength; ++i) {
        ascii = ascii && uchar(pValue[i]) < 0x80;
        blank = blank && func_IsSpace(pValue[i]);
    }
    if (blank)
        return true;
    if (ascii && pFrame.isEmpty())
        return false;
    return func_ValueOff(QString::fromUtf8(pValue, pLength), pFrame).isEmpty();
}

// The fields of a line up to its last one that is not blank.
int func_Filled(const char* pLine, const qsizetype* pStarts, const qsizetype* pEnds, int pCount, const QString& pFrame)
{
    while (pCount > 0 && func_BlankValue(pLine + pStarts[pCount - 1], pEnds[pCount - 1] - pStarts[pCount - 1], pFrame))
        --pCount;
    return pCount;
}

// The frame that splitting honours: none when values are not framed, and
// none when frame and separator overlap (no value could be told from them).
QByteArray func_SplitFrame(bool pFramed, const QByteArray& pFrame, const QByteArray& pSeparator)
{
    if (!pFramed || pFrame.isEmpty() || pSeparator.isEmpty() || pFrame.contains(pSeparator)
        || pSeparator.contains(pFrame))
        return QByteArray();
    return pFrame;
}
} // namespace

KR_Csv::KR_Csv(CsvMode pMode) : QObject(nullptr), var_CsvMode(pMode)
{
    if (pMode == CSV_IMPORT || pMode == CSV_IMPORT_EXPORT)
        var_ImportModel = var_OwnImportModel = new KR_CsvModel();
    if (pMode == CSV_EXPORT || pMode == CSV_IMPORT_EXPORT)
        var_ExportModel = var_OwnExportModel = new KR_CsvModel();
}

KR_Csv::~KR_Csv()
{
    delete var_OwnImportModel;
    delete var_OwnExportModel;
}

void KR_Csv::func_SetColumns(const QList<KR_CsvModel::ModelColumn>& pColumns, CsvMode pMode)
{
    if (func_HasSide(pMode, CSV_IMPORT) && var_ImportModel)
        var_ImportModel->var_Columns = pColumns;
    if (func_HasSide(pMode, CSV_EXPORT) && var_ExportModel)
        var_ExportModel->var_Columns = pColumns;
}

void KR_Csv::func_SetFirstRowIsTitles(bool pValue, CsvMode pMode)
{
    if (func_HasSide(pMode, CSV_IMPORT))
        var_ImportFirstRowIsTitles = pValue;
    if (func_HasSide(pMode, CSV_EXPORT))
        var_ExportFirstRowIsTitles = pValue;
}

void KR_Csv::func_SetValueIsFramed(bool pValue, CsvMode pMode)
{
    if (func_HasSide(pMode, CSV_IMPORT))
        var_ImportValueIsFramed = pValue;
    if (func_HasSide(pMode, CSV_EXPORT))
        var_ExportValueIsFramed = pValue;
}

void KR_Csv::func_SetSeparator(QString pSeparator, CsvMode pMode)
{
    if (func_HasSide(pMode, CSV_IMPORT))
        var_ImportSeparator = pSeparator;
    if (func_HasSide(pMode, CSV_EXPORT))
        var_ExportSeparator = pSeparator;
}

void KR_Csv::func_SetValueFrame(QString pFrame, CsvMode pMode)
{
    if (func_HasSide(pMode, CSV_IMPORT))
        var_ImportValueFrame = pFrame;
    if (func_HasSide(pMode, CSV_EXPORT))
        var_ExportValueFrame = pFrame;
}

void KR_Csv::func_SetFiles(const QList<QString>& pFiles, CsvMode pMode)
{
    if (func_HasSide(pMode, CSV_IMPORT))
        var_ImportFiles = pFiles;
    if (func_HasSide(pMode, CSV_EXPORT))
        var_ExportFiles = pFiles;
}

void KR_Csv::func_SetImportRowsToRead(int pRows)
{
    var_ImportRowsToRead = pRows;
}

void KR_Csv::func_SetImportMinimumFields(int pFields)
{
    var_ImportMinimumFields = pFields;
}

void KR_Csv::func_SetImportWholeRecords(bool pWhole)
{
    var_ImportWholeRecords = pWhole;
}

void KR_Csv::func_SetImportRecordKey(int pPosition)
{
    var_ImportRecordKey = pPosition < 0 ? -1 : pPosition;
}

KR_CsvModel* KR_Csv::func_GetCsvModel(CsvMode pMode) const
{
    if (pMode == CSV_IMPORT)
        return var_ImportModel;
    if (pMode == CSV_EXPORT)
        return var_ExportModel;
    return nullptr;
}

void KR_Csv::func_AddData(const QList<QVariant>& pRow, CsvMode pMode)
{
    QList<QVariant> row = pRow;
    switch (pMode) {
    case CSV_IMPORT:
        if (var_ImportModel)
            var_ImportModel->func_AddData(row);
        break;
    case CSV_EXPORT:
        if (var_ExportModel) {
            func_FrameExportRow(row);
            var_ExportModel->func_AddData(row);
        }
        break;
    case CSV_IMPORT_EXPORT:
        if (var_ImportModel)
            var_ImportModel->func_AddData(row);
        if (var_ExportModel) {
            func_FrameExportRow(row);
            var_ExportModel->func_AddData(row);
        }
        break;
    }
}

QString KR_Csv::func_GetLastError()
{
    const QString error = var_LastError.trimmed();
    var_LastError.clear();
    return error;
}

void KR_Csv::func_ToFrameList(QList<QVariant>& pRow)
{
    if (!var_ExportValueIsFramed || pRow.isEmpty())
        return;
    for (QVariant& value : pRow)
        value = QString(var_ExportValueFrame + value.toString() + var_ExportValueFrame).trimmed();
}

QStringList KR_Csv::func_SplitLine(const QByteArray& pLine, const QByteArray& pSeparator, const QByteArray& pFrame)
{
    if (pSeparator.isEmpty())
        return QString::fromUtf8(pLine).split(QString());
    QVarLengthArray<qsizetype, 64> starts;
    QVarLengthArray<qsizetype, 64> ends;
    func_FieldBounds(pLine.constData(), pLine.size(), pSeparator, func_SplitFrame(true, pFrame, pSeparator), starts, ends);
    QStringList values;
    values.reserve(starts.size());
    for (qsizetype i = 0; i < starts.size(); ++i)
        values.append(QString::fromUtf8(pLine.constData() + starts[i], ends[i] - starts[i]));
    return values;
}

bool KR_Csv::func_EmptyLine(const QByteArray& pLine, const QByteArray& pSeparator, const QString& pFrame)
{
    if (pSeparator.isEmpty())
        return pLine.trimmed().isEmpty();
    QVarLengthArray<qsizetype, 64> starts;
    QVarLengthArray<qsizetype, 64> ends;
    func_FieldBounds(pLine.constData(), pLine.size(), pSeparator, func_SplitFrame(true, pFrame.toUtf8(), pSeparator), starts,
                     ends);
    return func_Filled(pLine.constData(), starts.constData(), ends.constData(), int(starts.size()), pFrame) == 0;
}

bool KR_Csv::func_EmptyText(QByteArray pText, const QByteArray& pSeparator, const QString& pFrame)
{
    // A UTF-8 byte order mark belongs to the encoding, not to the text.
    if (pText.startsWith("\xEF\xBB\xBF"))
        pText.remove(0, 3);
    for (const QByteArray& raw : pText.split('\n')) {
        for (const QByteArray& line : raw.split('\r')) {
            if (!func_EmptyLine(line.simplified(), pSeparator, pFrame))
                return false;
        }
    }
    return true;
}

void KR_Csv::func_FrameExportRow(QList<QVariant>& pRow)
{
    if (!var_ExportValueIsFramed || pRow.isEmpty())
        return;
    // A framed number would no longer read as a number, so numeric columns
    // keep their values unframed.
    const QList<KR_CsvModel::ModelColumn>& columns = var_ExportModel->var_Columns;
    for (int i = 0; i < pRow.size(); ++i) {
        if (i < columns.size() && KR_CsvModel::func_IsNumericType(columns.at(i).var_Type))
            continue;
        pRow[i] = QString(var_ExportValueFrame + pRow.at(i).toString() + var_ExportValueFrame).trimmed();
    }
}

bool KR_Csv::func_Work()
{
    switch (var_CsvMode) {
    case CSV_IMPORT:
        return func_Import();
    case CSV_EXPORT:
        return func_Export();
    case CSV_IMPORT_EXPORT:
        return func_Import() && func_ConvertModels() && func_Export();
    }
    return true;
}

bool KR_Csv::func_ConvertModels()
{
    var_ExportModel = var_ImportModel;
    return true;
}

bool KR_Csv::func_Import()
{
    if (!var_ImportModel)
        return true;
    func_BeginImport();
    for (const QString& file : var_ImportFiles) {
        if (!func_ImportFile(file))
            return false;
    }
    if (var_CsvMode == CSV_IMPORT)
        emit signal_CsvModel(var_ImportModel);
    return true;
}

bool KR_Csv::func_ImportData(const QByteArray& pData, const QString& pName)
{
    if (!var_ImportModel)
        return true;
    func_BeginImport();
    func_BeginFile();
    if (var_LinesLeft != 0 && func_NeedsSurvey()) {
        var_Surveying = true;
        func_ImportChunk(pData.constData(), pData.size());
        func_EndSurvey();
    }
    if (var_LinesLeft != 0)
        func_ImportChunk(pData.constData(), pData.size());
    if (!func_EndFile(pName))
        return false;
    if (var_CsvMode == CSV_IMPORT)
        emit signal_CsvModel(var_ImportModel);
    return true;
}

void KR_Csv::func_SetImportRowSink(std::function<void(QList<QVariant>&)> pSink) { var_ImportRowSink = std::move(pSink); }

void KR_Csv::func_BeginImport()
{
    var_SeparatorBytes = var_ImportSeparator.toUtf8();
    var_SplitFrame = func_SplitFrame(var_ImportValueIsFramed, var_ImportValueFrame.toUtf8(), var_SeparatorBytes);
    var_ValueFrame = var_ImportValueIsFramed ? var_ImportValueFrame : QString();
    var_ColumnPositions.clear();
    var_StartPositions.clear();
    int fromStart = 0;
    int fromEnd = 0;
    for (const KR_CsvModel::ModelColumn& column : var_ImportModel->var_Columns) {
        var_ColumnPositions.append(column.var_Column);
        if (column.var_Column >= 0) {
            fromStart = qMax(fromStart, column.var_Column + 1);
            var_StartPositions.append(column.var_Column);
        } else
            fromEnd = qMax(fromEnd, -column.var_Column);
    }
    var_RecordFields = fromStart + fromEnd;
    std::sort(var_StartPositions.begin(), var_StartPositions.end());
}

void KR_Csv::func_BeginFile()
{
    var_LinesLeft = var_ImportRowsToRead;
    var_SkipTitle = var_ImportFirstRowIsTitles;
    var_FirstChunk = true;
    var_Pending.clear();
    var_RowNumber = 0;
    var_ShortRow = 0;
    var_ShortRowFields = 0;
    var_LineEnds = 0;
    var_LineNumber = 0;
    var_EndsWithCR = false;
    var_TitleFields = 0;
    var_TieWidth = 0;
    var_TitleLine = 0;
    var_TitleKey.clear();
    var_ColumnTitles.clear();
    var_Surveying = false;
    var_FilledWidths.clear();
    var_BrokenLine.clear();
    var_NoTitleRow.clear();
}

bool KR_Csv::func_NeedsSurvey() const
{
    return var_ImportWholeRecords && !var_SeparatorBytes.isEmpty() && !var_ImportFirstRowIsTitles;
}

void KR_Csv::func_EndSurvey()
{
    func_EndLines();
    // The width most lines fill (a line narrower than a record fills a
    // record); of two as common, the narrower, so that a line is refused
    // rather than read shifted.
    int width = 0;
    int tie = 0;
    qint64 lines = 0;
    for (auto it = var_FilledWidths.cbegin(); it != var_FilledWidths.cend(); ++it) {
        if (it.value() > lines) {
            lines = it.value();
            width = it.key();
            tie = 0;
        } else if (it.value() == lines && tie == 0) {
            tie = it.key();
        }
    }
    func_BeginFile();
    var_TitleFields = width;
    var_TieWidth = tie;
}

bool KR_Csv::func_ImportFile(const QString& pFile)
{
    QFile file(pFile);
    // Read-only never creates the file.
    if (!file.open(QIODevice::ReadOnly)) {
        var_LastError = QStringLiteral("Impossible to open the file: %1;\nDetails: %2").arg(pFile, file.errorString());
        return false;
    }

    func_BeginFile();
    if (var_LinesLeft == 0)
        return true;

    QByteArray chunk(kReadChunk, Qt::Uninitialized);
    const auto readAll = [&]() {
        for (;;) {
            const qint64 count = file.read(chunk.data(), kReadChunk);
            if (count < 0) {
                var_LastError = QStringLiteral("Impossible to read the file: %1;\nDetails: %2").arg(pFile, file.errorString());
                return false;
            }
            if (count == 0 || !func_ImportChunk(chunk.constData(), count))
                return true;
        }
    };
    if (func_NeedsSurvey()) {
        var_Surveying = true;
        if (!readAll())
            return false;
        if (!file.seek(0)) {
            var_LastError = QStringLiteral("Impossible to read the file: %1;\nDetails: %2").arg(pFile, file.errorString());
            return false;
        }
        func_EndSurvey();
    }
    if (!readAll())
        return false;
    return func_EndFile(pFile);
}

bool KR_Csv::func_ImportChunk(const char* pData, qint64 pCount)
{
    const char* data = pData;
    const char* end = data + pCount;
    if (var_FirstChunk) {
        var_FirstChunk = false;
        // A UTF-8 byte order mark belongs to the encoding, not to the text.
        if (pCount >= 3 && uchar(data[0]) == 0xEF && uchar(data[1]) == 0xBB && uchar(data[2]) == 0xBF)
            data += 3;
    }
    const char* lineStart = data;
    for (const char* p = data; p < end; ++p) {
        if (*p != '\n' && *p != '\r')
            continue;
        var_LineNumber = var_LineEnds + 1;
        // The LF of a CR LF ends no further line.
        if (*p == '\r' || !(p > pData ? p[-1] == '\r' : var_EndsWithCR))
            ++var_LineEnds;
        bool goOn = true;
        if (var_Pending.isEmpty()) {
            goOn = func_ImportLine(lineStart, p);
        } else {
            var_Pending.append(lineStart, p - lineStart);
            goOn = func_ImportLine(var_Pending.constData(), var_Pending.constData() + var_Pending.size());
            var_Pending.clear();
        }
        if (!goOn || var_LinesLeft == 0) {
            var_Pending.clear();
            return false;
        }
        lineStart = p + 1;
    }
    var_Pending.append(lineStart, end - lineStart);
    var_EndsWithCR = pCount > 0 && pData[pCount - 1] == '\r';
    return true;
}

void KR_Csv::func_EndLines()
{
    if (!var_Pending.isEmpty()) {
        var_LineNumber = var_LineEnds + 1;
        func_ImportLine(var_Pending.constData(), var_Pending.constData() + var_Pending.size());
    }
    var_Pending = QByteArray();
}

bool KR_Csv::func_EndFile(const QString& pName)
{
    func_EndLines();
    if (var_ShortRow != 0) {
        var_LastError = QStringLiteral("The file %1 isn't of the expected columns: its row %2 has %3 fields, fewer than %4.")
                            .arg(pName)
                            .arg(var_ShortRow)
                            .arg(var_ShortRowFields)
                            .arg(var_ImportMinimumFields);
        return false;
    }
    if (var_BrokenLine.isEmpty())
        return true;
    var_LastError = QStringLiteral("The csv file {%1} has a line that is no whole record: %2.").arg(pName, var_BrokenLine);
    return false;
}

bool KR_Csv::func_WholeRecord(const char* pLine, qsizetype pLength, const qsizetype* pStarts, const qsizetype* pEnds,
                              bool pTitle, int& pCount)
{
    // A first line that leaves a column read from the start without a title
    // is no title row: the line after it, a title row perhaps, must not be
    // read as a record. A lone first line may be a title row still being
    // written, so the file is refused only once another line follows.
    if (!pTitle && !var_NoTitleRow.isEmpty()) {
        var_BrokenLine = var_NoTitleRow;
        return false;
    }
    if (func_OpenFrame(pLine, pLength, pStarts, pEnds, pCount)) {
        var_BrokenLine = QStringLiteral("its line %1 holds a framed value that does not close on it").arg(var_LineNumber);
        return false;
    }
    // A line that holds the title row's key title where its key stands is
    // the title row again (two files appended, a title row commented out
    // above the real one), never a record.
    if (!pTitle && !var_TitleKey.isEmpty() && var_ImportRecordKey < pCount) {
        const QString key = func_KeyValue(pLine, pStarts, pEnds);
        if (key.compare(var_TitleKey, Qt::CaseInsensitive) == 0) {
            var_BrokenLine = func_RepeatsTitleRow(
                {func_ColumnName(var_ImportModel->func_GetColumnIndex(var_ImportRecordKey), var_ImportRecordKey)}, {key});
            return false;
        }
    }
    const int filled = func_Filled(pLine, pStarts, pEnds, pCount, var_ValueFrame);
    if (pTitle) {
        // A separator that ends the title row is no column, nor is an empty
        // cell at its end; only the columns counted from the end may go
        // without a title.
        var_TitleFields = filled;
        var_TitleLine = var_LineNumber;
        if (var_ImportRecordKey >= 0 && var_ImportRecordKey < pCount)
            var_TitleKey = func_KeyValue(pLine, pStarts, pEnds);
        if (var_ImportRecordKey >= 0) {
            for (const int position : std::as_const(var_ColumnPositions))
                var_ColumnTitles.append(func_ColumnField(filled, position) == var_ImportRecordKey
                                            ? QString()
                                            : func_ColumnValue(pLine, pStarts, pEnds, filled, position));
        }
        for (const int position : std::as_const(var_StartPositions)) {
            if (position >= pCount
                || func_BlankValue(pLine + pStarts[position], pEnds[position] - pStarts[position], var_ValueFrame)) {
                var_NoTitleRow = QStringLiteral("its line %1 stands for the title row but leaves field %2 without a title")
                                     .arg(var_LineNumber)
                                     .arg(position + 1);
                break;
            }
        }
        return true;
    }
    // A record is as wide as the title row and the columns say, whichever
    // is wider: empty fields past that are separators that end the line, so
    // that a position counted from the end counts from the record's last
    // field.
    const int width = qMax(var_TitleFields, var_RecordFields);
    if (width == 0)
        return true;
    if (pCount > width)
        pCount = qMax(filled, width);
    if (filled > width) {
        QString of = QStringLiteral("of a record");
        if (var_ImportFirstRowIsTitles && var_TitleFields >= var_RecordFields)
            of = QStringLiteral("of its title row");
        else if (var_TieWidth > 0)
            of = QStringLiteral("that stand: as many of its lines fill %1 as %2, and the narrower stands").arg(width).arg(var_TieWidth);
        else if (var_TitleFields >= var_RecordFields)
            of = QStringLiteral("most of its lines fill");
        var_BrokenLine = QStringLiteral("its line %1 has %2 fields, more than the %3 %4")
                             .arg(var_LineNumber)
                             .arg(filled)
                             .arg(width)
                             .arg(of);
        return false;
    }
    // A line that holds the title row's titles in the other columns read is
    // the title row again, whatever its key holds: a title row that words
    // the key's title otherwise (two exports appended, an older title row
    // commented out above the real one) is never a record.
    QStringList names;
    QStringList values;
    if (func_RepeatsTitles(pLine, pStarts, pEnds, pCount, &names, &values)) {
        var_BrokenLine = func_RepeatsTitleRow(names, values);
        return false;
    }
    // A line that names no record (a trailer, a short line) is read as it
    // stands, for the caller to ignore.
    if (!var_ImportFirstRowIsTitles || pCount >= var_TitleFields || !func_NamesRecord(pLine, pStarts, pEnds, pCount))
        return true;
    var_BrokenLine = QStringLiteral("its line %1 has %2 fields, fewer than the %3 of its title row")
                         .arg(var_LineNumber)
                         .arg(pCount)
                         .arg(var_TitleFields);
    return false;
}

bool KR_Csv::func_OpenFrame(const char* pLine, qsizetype pLength, const qsizetype* pStarts, const qsizetype* pEnds,
                            int pCount) const
{
    // A value that opens with the frame and holds more than it, with no
    // frame after the opening one on its line, goes on in the next line.
    // One that has a frame after it somewhere is left to the split.
    const QByteArray& frame = var_SplitFrame;
    for (int i = 0; !frame.isEmpty() && i < pCount; ++i) {
        if (pEnds[i] - pStarts[i] > frame.size() && func_BytesAt(pLine, pLength, pStarts[i], frame)
            && func_IndexOf(pLine, pLength, pStarts[i] + frame.size(), frame) < 0)
            return true;
    }
    return false;
}

bool KR_Csv::func_NamesRecord(const char* pLine, const qsizetype* pStarts, const qsizetype* pEnds, int pCount) const
{
    const int key = var_ImportRecordKey;
    if (key < 0)
        return true;
    return key < pCount && !func_BlankValue(pLine + pStarts[key], pEnds[key] - pStarts[key], var_ValueFrame);
}

QString KR_Csv::func_KeyValue(const char* pLine, const qsizetype* pStarts, const qsizetype* pEnds) const
{
    const int key = var_ImportRecordKey;
    return func_ValueOff(QString::fromUtf8(pLine + pStarts[key], pEnds[key] - pStarts[key]), var_ValueFrame);
}

int KR_Csv::func_ColumnField(int pCount, int pPosition) const
{
    // A position from the end reads no field that one from the start reads.
    if (pPosition < 0)
        pPosition += qMax(pCount, var_RecordFields);
    return pPosition >= 0 && pPosition < pCount ? pPosition : -1;
}

QString KR_Csv::func_ColumnValue(const char* pLine, const qsizetype* pStarts, const qsizetype* pEnds, int pCount,
                                 int pPosition) const
{
    const int field = func_ColumnField(pCount, pPosition);
    if (field < 0)
        return QString();
    return func_ValueOff(QString::fromUtf8(pLine + pStarts[field], pEnds[field] - pStarts[field]), var_ValueFrame);
}

QString KR_Csv::func_RepeatsTitleRow(const QStringList& pNames, const QStringList& pValues) const
{
    // "A", "A and B", "A, B and C".
    QString names = pNames.value(pNames.size() - 1);
    if (pNames.size() > 1)
        names = pNames.mid(0, pNames.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names;
    // Each value by its start only, so that a file's cell cannot make the
    // refusal's log line as long as itself (a few columns are compared).
    constexpr qsizetype valueRoom = 200;
    QStringList values;
    for (const QString& value : pValues)
        values.append(func_LogValue(value, valueRoom));
    return QStringLiteral("its line %1 repeats the title row read from its line %2 (%3: %4)")
        .arg(var_LineNumber)
        .arg(var_TitleLine)
        .arg(names, values.join(QStringLiteral("; ")));
}

QString KR_Csv::func_ColumnName(int pColumn, int pPosition) const
{
    if (pColumn >= 0 && !var_ImportModel->var_Columns.at(pColumn).var_Title.isEmpty())
        return var_ImportModel->var_Columns.at(pColumn).var_Title;
    if (pPosition >= 0)
        return QStringLiteral("field %1").arg(pPosition + 1);
    if (pPosition == -1)
        return QStringLiteral("the last field");
    return QStringLiteral("field %1 from the end").arg(-pPosition);
}

bool KR_Csv::func_RepeatsTitles(const char* pLine, const qsizetype* pStarts, const qsizetype* pEnds, int pCount,
                                QStringList* pNames, QStringList* pValues) const
{
    // A column without a title tells nothing: only the titles named count.
    bool named = false;
    for (qsizetype i = 0; i < var_ColumnTitles.size(); ++i) {
        const QString& title = var_ColumnTitles.at(i);
        if (title.isEmpty())
            continue;
        const int position = var_ColumnPositions.at(i);
        if (func_ColumnField(pCount, position) == var_ImportRecordKey)
            return false;
        const QString value = func_ColumnValue(pLine, pStarts, pEnds, pCount, position);
        if (value.compare(title, Qt::CaseInsensitive) != 0)
            return false;
        pNames->append(func_ColumnName(int(i), position));
        pValues->append(value);
        named = true;
    }
    return named;
}

void KR_Csv::func_FrameOff(QString& pValue) const
{
    if (var_ImportValueIsFramed)
        func_TakeFrame(pValue, var_ImportValueFrame);
}

bool KR_Csv::func_ImportLine(const char* pBegin, const char* pEnd)
{
    // Simplify: trim the ends and turn every run of white space into one space.
    while (pBegin < pEnd && func_IsSpace(*pBegin))
        ++pBegin;
    while (pEnd > pBegin && func_IsSpace(pEnd[-1]))
        --pEnd;
    if (pBegin == pEnd)
        return true;
    const bool whole = var_ImportWholeRecords && !var_SeparatorBytes.isEmpty();
    var_LineBuffer.resize(pEnd - pBegin);
    char* out = var_LineBuffer.data();
    bool inSpace = false;
    for (const char* p = pBegin; p < pEnd; ++p) {
        if (func_IsSpace(*p)) {
            if (!inSpace)
                *out++ = ' ';
            inSpace = true;
        } else {
            *out++ = *p;
            inSpace = false;
        }
    }
    const char* line = var_LineBuffer.constData();
    const qsizetype length = out - line;
    // The fields of the line: without a separator every character is a
    // value, with an empty value before the first and after the last.
    QStringList characters;
    QVarLengthArray<qsizetype, 64> starts;
    QVarLengthArray<qsizetype, 64> ends;
    if (whole) {
        func_FieldBounds(line, length, var_SeparatorBytes, var_SplitFrame, starts, ends);
        // A line whose every value is empty (separators, spaces, framed
        // empty values) is an empty line: a sheet's empty row.
        if (func_Filled(line, starts.constData(), ends.constData(), int(starts.size()), var_ValueFrame) == 0)
            return true;
    }

    --var_LinesLeft;
    ++var_RowNumber;
    const int columns = int(var_ColumnPositions.size());
    const bool title = var_SkipTitle;
    var_SkipTitle = false;
    if (var_ImportMinimumFields <= 0 && !whole && (title || columns == 0))
        return true;

    if (var_SeparatorBytes.isEmpty())
        characters = QString::fromUtf8(line, length).split(QString());
    else if (!whole)
        func_FieldBounds(line, length, var_SeparatorBytes, var_SplitFrame, starts, ends);
    int count = var_SeparatorBytes.isEmpty() ? int(characters.size()) : int(starts.size());
    if (var_Surveying) {
        // A line broken inside a value tells no width.
        if (func_NamesRecord(line, starts.constData(), ends.constData(), count)
            && !func_OpenFrame(line, length, starts.constData(), ends.constData(), count))
            ++var_FilledWidths[qMax(func_Filled(line, starts.constData(), ends.constData(), count, var_ValueFrame),
                                    var_RecordFields)];
        return true;
    }
    if (count < var_ImportMinimumFields) {
        var_ShortRow = var_RowNumber;
        var_ShortRowFields = count;
        return false;
    }
    if (whole && !func_WholeRecord(line, length, starts.constData(), ends.constData(), title, count))
        return false;
    if (title || columns == 0)
        return true;

    QList<QVariant> row;
    row.reserve(columns);
    for (int position : std::as_const(var_ColumnPositions)) {
        if (whole) {
            row.append(func_ColumnValue(line, starts.constData(), ends.constData(), count, position));
            continue;
        }
        if (position < 0)
            position += count;
        QString value;
        if (position >= 0 && position < count) {
            value = var_SeparatorBytes.isEmpty()
                        ? characters.at(position)
                        : QString::fromUtf8(line + starts[position], ends[position] - starts[position]);
        }
        func_FrameOff(value);
        row.append(value);
    }
    if (var_ImportRowSink) {
        var_ImportModel->func_ConvertRow(row);
        var_ImportRowSink(row);
    } else {
        var_ImportModel->func_AddData(row);
    }
    return true;
}

bool KR_Csv::func_Export()
{
    if (!var_ExportModel || var_ExportModel->var_Rows.isEmpty())
        return false;

    const QByteArray separator = var_ExportSeparator.toUtf8();
    static const QByteArray lineEnd("\r\n");
    QStringList errors;
    // Every file is built whole in memory and saved at once.
    QString path;
    QByteArray content;
    bool open = false;
    auto save = [&]() {
        QString error;
        if (open && !KR_FileBase::func_SaveWhole(error, path, content))
            errors.append(error);
        open = false;
        content.clear();
    };

    const QList<QList<QVariant>>& rows = var_ExportModel->var_Rows;
    for (int i = 0; i < rows.size(); ++i) {
        if (i < var_ExportFiles.size()) {
            save();
            path = var_ExportFiles.at(i);
            KR_FileBase::func_CreateDirPath(path);
            open = true;
            if (var_ExportFirstRowIsTitles) {
                const QList<QString> titles = var_ExportModel->func_GetColumnList(var_ExportValueFrame);
                content += titles.join(var_ExportSeparator).toUtf8() + lineEnd;
            }
        }
        if (!open)
            continue;
        const QList<QVariant>& row = rows.at(i);
        for (int v = 0; v < row.size(); ++v) {
            if (v > 0)
                content.append(separator);
            content.append(row.at(v).toString().toUtf8());
        }
        content.append(lineEnd);
    }
    save();

    if (errors.isEmpty())
        return true;
    var_LastError = errors.join(QLatin1Char('\n'));
    return false;
}

#ifndef KR_CSV_H
#define KR_CSV_H

#include "KR_CsvModel.h"
#include "KR_Library_global.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// One CSV exchange: reads files into the import model and writes the export
// model's rows into files. Values are bound by position; there is no quoting,
// but a framed value (read with framing set) may hold the separator.
// Text is UTF-8; written lines end with CR LF, read lines with CR, LF or both.
class KR_LIBRARY_EXPORT KR_Csv : public QObject
{
    Q_OBJECT

public:
    enum CsvMode : int
    {
        CSV_IMPORT = 0,
        CSV_EXPORT = 1,
        CSV_IMPORT_EXPORT = 2
    };
    Q_ENUM(CsvMode)

    explicit KR_Csv(CsvMode pMode);
    ~KR_Csv() override;

    void func_SetColumns(const QList<KR_CsvModel::ModelColumn>& pColumns, CsvMode pMode);
    void func_SetFirstRowIsTitles(bool pValue, CsvMode pMode);
    void func_SetValueIsFramed(bool pValue, CsvMode pMode);
    void func_SetSeparator(QString pSeparator, CsvMode pMode);
    void func_SetValueFrame(QString pFrame, CsvMode pMode);
    void func_SetFiles(const QList<QString>& pFiles, CsvMode pMode);
    // -1 reads every line, 0 nothing, N at most N non-empty lines of each file.
    void func_SetImportRowsToRead(int pRows);
    // Every non-empty line read (the title line too) must have at least
    // pFields fields, or the import fails at the first shorter line; 0 (the
    // default) takes lines of any width.
    void func_SetImportMinimumFields(int pFields);
    // Every line read must be one whole record, or the import fails at the
    // first that is not, naming it by its line in the file. A record is at
    // least as wide as the columns reach (the positions from the start, then
    // those counted from the end after them), and as the title row's columns
    // (its fields up to its last non-empty one); a file without a title row
    // takes the width most of its lines fill for them. Past that width, a
    // line's empty fields are no fields (separators that end the line); a
    // line with a non-empty field past it is no whole record. With a title
    // row, neither is a line with fewer fields than the title row has
    // columns, unless it names no record (see func_SetImportRecordKey); with
    // framing set, nor a line holding a framed value that does not close on
    // it. A title row may leave without a title only the columns counted
    // from the end: a first line that leaves a column read from the start
    // empty is no title row, and the line after it is no whole record. A
    // position counted from the end never reads a field that a position
    // from the start reads: a narrower line reads it as empty. Of the widths
    // a file without a title row fills, the narrower wins a tie. Empty is
    // judged on the value: white space around a value, and its frame, are
    // no part of it, so a field of spaces or a framed "" is empty (for the
    // width, the key and the title row), a line of such fields is an empty
    // line, and the values read lose the white space around them. With a
    // title row and a record key, a later line whose key value so judged is
    // the title row's own title of that column, whatever its case, is the
    // title row again and no whole record; a title row whose key title is
    // empty is compared with nothing. A later line whose values in the
    // other columns read, so judged and whatever their case, are the title
    // row's titles of those columns is the title row again too, whatever its
    // key holds; a column the title row leaves without a title is compared
    // with nothing.
    // Off by default.
    void func_SetImportWholeRecords(bool pWhole);
    // With whole records: the position in the line (from 0) of the value
    // that names a record. A line whose value there is empty once white
    // space and its frame are off, or that has no field there, names none: it may be narrower
    // than the title row (a trailer, a short line), and it is read as it
    // stands for the caller to ignore. Negative (the default): every line
    // names a record.
    void func_SetImportRecordKey(int pPosition);
    // Reads pData as the whole text of one file (named pName in errors) into
    // the import model, by the same rules as func_Import reads each file.
    bool func_ImportData(const QByteArray& pData, const QString& pName);
    // Each row read is converted as the import model converts its rows and
    // handed to pSink instead of being kept in the model, so that a large
    // file is never held as rows; an empty function keeps the rows again.
    void func_SetImportRowSink(std::function<void(QList<QVariant>&)> pSink);

    KR_CsvModel* func_GetCsvModel(CsvMode pMode) const;
    // Appends a copy of pRow to the addressed side (both for CSV_IMPORT_EXPORT).
    void func_AddData(const QList<QVariant>& pRow, CsvMode pMode);
    // Trimmed last error; the call clears it.
    QString func_GetLastError();
    // Frames every value of pRow in place when export framing is set.
    void func_ToFrameList(QList<QVariant>& pRow);

    // The values of one simplified line (UTF-8) split as an import splits
    // it, frames still on: at every pSeparator, but when pFrame is not
    // empty a value that opens with it (a frame right before a separator
    // opens nothing) holds the separators up to the first frame after the
    // opening one, when that frame ends the line or stands before a
    // separator; when it does neither, the value is split at every
    // separator. Without a separator every character is a value, with an
    // empty value before the first and after the last.
    static QStringList func_SplitLine(const QByteArray& pLine, const QByteArray& pSeparator, const QByteArray& pFrame);

    // Whether every value of a simplified line split at pSeparator is empty
    // once white space and the frame pFrame (empty: values are not framed)
    // are off: separators, spaces and framed empty values alone, a sheet's
    // empty row, which whole records read as an empty line.
    static bool func_EmptyLine(const QByteArray& pLine, const QByteArray& pSeparator, const QString& pFrame);
    // Whether every line of pText is empty as func_EmptyLine judges it: a
    // file that holds no value.
    static bool func_EmptyText(QByteArray pText, const QByteArray& pSeparator, const QString& pFrame);

public slots:
    virtual bool func_Work();
    virtual bool func_Import();
    virtual bool func_ConvertModels();
    virtual bool func_Export();

signals:
    void signal_CsvModel(KR_CsvModel* pModel);

protected:
    CsvMode var_CsvMode;
    QString var_LastError;

    KR_CsvModel* var_ImportModel = nullptr;
    QList<QString> var_ImportFiles;
    QString var_ImportSeparator;
    QString var_ImportValueFrame;
    int var_ImportRowsToRead = -1;
    int var_ImportMinimumFields = 0;
    bool var_ImportWholeRecords = false;
    int var_ImportRecordKey = -1;
    bool var_ImportFirstRowIsTitles = false;
    bool var_ImportValueIsFramed = false;

    KR_CsvModel* var_ExportModel = nullptr;
    QList<QString> var_ExportFiles;
    QString var_ExportSeparator;
    QString var_ExportValueFrame = QLatin1String("");
    bool var_ExportFirstRowIsTitles = false;
    bool var_ExportValueIsFramed = false;

private:
    // Reads one file into the import model; false with var_LastError set.
    bool func_ImportFile(const QString& pFile);
    // The per-file state set up before the first byte of a file.
    void func_BeginImport();
    void func_BeginFile();
    // Reads the next bytes of the file; false when reading can stop (enough
    // lines, or a line too short).
    bool func_ImportChunk(const char* pData, qint64 pCount);
    // Reads the file's last line, which has no line end.
    void func_EndLines();
    // The file's last line without a line end, and the verdict on the file.
    bool func_EndFile(const QString& pName);
    // Whether the lines of a file are surveyed before they are read: for
    // whole records in a file without a title row.
    bool func_NeedsSurvey() const;
    // Ends a survey with the file's last line: the file is read again from
    // its start, the width most of its lines fill standing for the title
    // row's.
    void func_EndSurvey();
    // False when the line has fewer fields than the minimum, or is no
    // whole record.
    bool func_ImportLine(const char* pBegin, const char* pEnd);
    // Whether the line's fields make one whole record; pCount loses the
    // empty fields past the record's width. Sets var_BrokenLine when not.
    // The title row sets the columns.
    bool func_WholeRecord(const char* pLine, qsizetype pLength, const qsizetype* pStarts, const qsizetype* pEnds,
                          bool pTitle, int& pCount);
    // Whether a value of the line opens with the frame and does not close
    // on the line (it goes on in the next).
    bool func_OpenFrame(const char* pLine, qsizetype pLength, const qsizetype* pStarts, const qsizetype* pEnds,
                        int pCount) const;
    // Whether the line names a record: its key value, frame off, is not
    // empty (every line does without a key).
    bool func_NamesRecord(const char* pLine, const qsizetype* pStarts, const qsizetype* pEnds, int pCount) const;
    // The value of the line at the record key (which it has), as whole
    // records read it.
    QString func_KeyValue(const char* pLine, const qsizetype* pStarts, const qsizetype* pEnds) const;
    // The field of a line of pCount fields (a record's, past-width empty
    // fields off) at the column position pPosition, as whole records read
    // it: a negative position counts from the end of a record at least as
    // wide as the columns reach; -1 where the line has no field there.
    int func_ColumnField(int pCount, int pPosition) const;
    // The value of that field, as whole records read it (empty: none).
    QString func_ColumnValue(const char* pLine, const qsizetype* pStarts, const qsizetype* pEnds, int pCount,
                             int pPosition) const;
    // Whether the line holds the title row's title in every other column
    // read that the title row names (and it names one); pNames and pValues
    // get those columns' names and the line's values in them.
    bool func_RepeatsTitles(const char* pLine, const qsizetype* pStarts, const qsizetype* pEnds, int pCount,
                            QStringList* pNames, QStringList* pValues) const;
    // Why the line being read is refused as the title row again: it names
    // the line read as the title row too, so that a file without one shows
    // that its first line was taken for it, and the columns compared with
    // the values that repeat in them, so that a planner sees what repeats;
    // a long value by its start and "…" (func_LogValue).
    QString func_RepeatsTitleRow(const QStringList& pNames, const QStringList& pValues) const;
    // How a refusal names the import model's column pColumn (-1: none
    // reads there) that reads the line at pPosition: by the title it is
    // declared with, else by its place in the line.
    QString func_ColumnName(int pColumn, int pPosition) const;
    // Takes the frame off a value read, as the import does.
    void func_FrameOff(QString& pValue) const;
    // Frames the values whose export column is not numeric.
    void func_FrameExportRow(QList<QVariant>& pRow);

    // The models this object created; each is deleted once.
    KR_CsvModel* var_OwnImportModel = nullptr;
    KR_CsvModel* var_OwnExportModel = nullptr;
    // Per-file state of an import.
    qint64 var_LinesLeft = -1;
    bool var_SkipTitle = false;
    bool var_FirstChunk = true;
    QByteArray var_Pending;
    // The non-empty lines of the file so far; the first one found too short
    // and its field count.
    qint64 var_RowNumber = 0;
    qint64 var_ShortRow = 0;
    int var_ShortRowFields = 0;
    // The line ends of the file so far (CR LF ends one line), the number in
    // the file of the line being read, and whether the bytes read so far
    // end with a CR.
    qint64 var_LineEnds = 0;
    qint64 var_LineNumber = 0;
    bool var_EndsWithCR = false;
    // The title row's columns: its fields up to its last non-empty one; in
    // a file without one, the width most of its lines fill (0 before).
    int var_TitleFields = 0;
    // In a file without a title row, the next wider width that as many of
    // its lines fill as the one that stands (0: none).
    int var_TieWidth = 0;
    // The line of the file read as its title row (0: none yet).
    qint64 var_TitleLine = 0;
    // The title row's value at the record key, frame off (empty: none).
    QString var_TitleKey;
    // With a record key, the title row's titles of the columns read, frame
    // off, in the order of var_ColumnPositions (empty: none, or the key).
    QStringList var_ColumnTitles;
    // How wide the columns say a record is at least.
    int var_RecordFields = 0;
    // While a file is surveyed: how many of its lines that name a record
    // fill each width.
    bool var_Surveying = false;
    QMap<int, qint64> var_FilledWidths;
    // Why a line is no whole record; empty while every line is one.
    QString var_BrokenLine;
    // Why the first line is no title row; empty while it may be one.
    QString var_NoTitleRow;
    // The frame a value read loses: empty when values are not framed.
    QString var_ValueFrame;
    // The positions counted from the start that the columns read, in order.
    QList<int> var_StartPositions;
    QByteArray var_SeparatorBytes;
    // The frame the fields are split by: empty when values are not framed.
    QByteArray var_SplitFrame;
    QByteArray var_LineBuffer;
    QList<int> var_ColumnPositions;
    std::function<void(QList<QVariant>&)> var_ImportRowSink;
};

#endif // KR_CSV_H

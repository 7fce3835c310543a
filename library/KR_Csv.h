#ifndef KR_CSV_H
#define KR_CSV_H

#include "KR_CsvModel.h"
#include "KR_Library_global.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

// One CSV exchange: reads files into the import model and writes the export
// model's rows into files. Values are bound by position; there is no quoting.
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

    KR_CsvModel* func_GetCsvModel(CsvMode pMode) const;
    // Appends a copy of pRow to the addressed side (both for CSV_IMPORT_EXPORT).
    void func_AddData(const QList<QVariant>& pRow, CsvMode pMode);
    // Trimmed last error; the call clears it.
    QString func_GetLastError();
    // Frames every value of pRow in place when export framing is set.
    void func_ToFrameList(QList<QVariant>& pRow);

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
    void func_ImportLine(const char* pBegin, const char* pEnd);
    // Frames the values whose export column is not numeric.
    void func_FrameExportRow(QList<QVariant>& pRow);

    // The models this object created; each is deleted once.
    KR_CsvModel* var_OwnImportModel = nullptr;
    KR_CsvModel* var_OwnExportModel = nullptr;
    // Per-file state of an import.
    qint64 var_LinesLeft = -1;
    bool var_SkipTitle = false;
    QByteArray var_SeparatorBytes;
    QByteArray var_LineBuffer;
    QList<int> var_ColumnPositions;
};

#endif // KR_CSV_H

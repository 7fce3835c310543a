#ifndef KR_THREAD_STOCK_H
#define KR_THREAD_STOCK_H

#include "TovikQuenlow_global.h"

#include "KR_OutsideFile.h"
#include "KR_ThreadBase.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class KR_Csv;
class KR_CsvModel;
class QSqlDatabase;
class QTimer;

// The server's stock worker ("Stock"): at start and then on its timer it
// reads the stock of storages 1 and 2 from the storage system's stock files
// or from the storage software's view over ODBC, writes it into table slabs,
// reloads the server's slab-stock model and announces the change.
class TQUENLOW_EXPORT KR_Thread_Stock : public KR_ThreadBase
{
    Q_OBJECT

public:
    // Reader settings of func_SetCsvSettings_Stock.
    enum CsvSettingsMode
    {
        STOCK_FILES = 0,
        STOCK_VIEW = 1
    };

    // The stock fields of table slabs as one import selected them, in SKU
    // order; the import edits them here and writes back the changed rows.
    struct StockTable
    {
        struct Row
        {
            QVariant var_Id;
            QString var_Sku;
            double var_Lenght = 0;
            double var_Width = 0;
            double var_Thickness = 0;
            int var_Stock1 = 0;
            int var_Stock2 = 0;
            int var_Stock = 0;
            int var_Reserved = 0;
            bool operator==(const Row& pOther) const;
        };
        QList<Row> var_Rows;
        // As selected, to write only what changed.
        QList<Row> var_Selected;
        // The first row of every SKU.
        QHash<QString, int> var_RowOfSku;
    };

    KR_Thread_Stock();
    ~KR_Thread_Stock() override;

    static const QString var_ConnectionName;
    static const QString var_OdbcConnectionName1;
    static const QString var_OdbcConnectionName2;

    // The storage view's connection string; every value in braces with its
    // "}" doubled, so that any character may stand in it. It has no final
    // ";": ODBC does not need one and the MariaDB driver refuses it.
    static QString func_OdbcConnectionString(const QString& pServer, const QString& pDatabase, const QString& pUser,
                                             const QString& pPassword);

    // Import steps; each gives false with its message in pError.
    void func_SetCsvSettings_Stock(KR_Csv* pCsv, int pMode);
    // The reader settings that must be there before a reader runs: the rows
    // to read (files) and the three factors, each given and positive.
    bool func_CheckCsvSettings(int pMode, QString* pError);
    // Reads one storage's stock file once it has stopped changing; a line
    // that is no stock line is skipped with a warning naming the file and
    // the line, and a file without stock lines (or mostly other lines) is
    // refused whole.
    bool func_ReadStockFile(KR_Csv* pCsv, QString pFileName, QString* pError);
    bool func_ReadStock_SqlServer(KR_Csv* pCsv, QString* pError, QString pConnectionName);
    // Selects table slabs and sets every row's stock figures and reserved to 0 (in memory).
    bool func_SetStockTableModel(QSqlDatabase& pDb, StockTable* pModel, QString* pError);
    // Adds one storage's rows (pStorage 1 or 2) to the selected table (in memory).
    bool func_UpdateStockTable(KR_CsvModel* pRows, int pStorage, StockTable* pModel, QString* pError);
    // Writes the changed rows (staged with bound values, then one UPDATE); the
    // caller holds the transaction.
    bool func_SubmitStockTable(QSqlDatabase& pDb, StockTable* pModel, QString* pError);

    int func_Interval() const;

protected:
    void func_Start() override;
    void func_Stop() override;

signals:
    void signal_StockRefreshed();

public slots:
    bool slot_UpdateStock_FromFiles();
    bool slot_UpdateStock_FromSqlServer();
    void slot_UpdateStockModel();

private:
    // Selects table slabs and writes both storages' rows in one transaction.
    // One import: the reader settings checked when asked, both storages read
    // by pRead into readers of pMode's settings, then written and announced.
    bool func_ImportStock(int pMode, bool pCheckSettings, const std::function<bool(KR_Csv&, KR_Csv&, QString*)>& pRead);
    bool func_WriteStock(QSqlDatabase& pDb, KR_CsvModel* pRows1, KR_CsvModel* pRows2, QString* pError);
    // The stock file of that name as an outside file of the stock folder.
    static KR_OutsideFile func_StockFile(const QString& pFileName);
    // True when each named stock file shows what an earlier look saw, at
    // least the settling time ago; waits that time once when one is new or
    // changed. False with the refusal in pError.
    bool func_WaitSettled(const QStringList& pFileNames, QString* pError);
    // Turns the stock file's text into rows of pCsv, skipping lines that are
    // no stock lines; false when no line or fewer than half of them are, and
    // when the last line is no stock line and has no line end (the file was
    // cut short).
    static bool func_ParseStockLines(KR_Csv* pCsv, const QString& pPath, const QByteArray& pText, QString* pError);

    QTimer* var_Timer;
    QString var_Source;
    // What the last look at each stock file (by path) saw.
    QHash<QString, KR_OutsideFile::Stamp> var_Stamps;
};

#endif // KR_THREAD_STOCK_H

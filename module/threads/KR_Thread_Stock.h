#ifndef KR_THREAD_STOCK_H
#define KR_THREAD_STOCK_H

#include "TovikQuenlow_global.h"

#include "KR_ThreadBase.h"

#include <QString>

class KR_Csv;
class KR_CsvModel;
class QSqlDatabase;
class QSqlTableModel;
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
    bool func_ReadStockFile(KR_Csv* pCsv, QString pFileName, QString* pError);
    bool func_ReadStock_SqlServer(KR_Csv* pCsv, QString* pError, QString pConnectionName);
    bool func_SetStockTableModel(QSqlDatabase& pDb, QSqlTableModel* pModel, QString* pError);
    bool func_UpdateStockTable(KR_CsvModel* pRows, int pStorage, QSqlTableModel* pModel, QString* pError);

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
    bool func_WriteStock(QSqlDatabase& pDb, KR_CsvModel* pRows1, KR_CsvModel* pRows2, QString* pError);

    QTimer* var_Timer;
    QString var_Source;
};

#endif // KR_THREAD_STOCK_H

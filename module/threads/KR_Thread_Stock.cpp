/*
 * Keeps the stock figures of the slabs table in line with outside stock. The Source setting picks
 * where that stock comes from: CSV files in a folder, or SQL Server views reached over ODBC.
 * func_Start resets the stock with a stored procedure, loads the shared slab stock model, tries
 * the ODBC logins, runs a first import and starts the timer. Each import (func_ImportStock) checks
 * the settings, opens its own MySQL connection and fills one KR_Csv per storage through a reader
 * callback; func_WriteStock then zeroes, sums and writes the stock in one transaction. A
 * successful import emits signal_StockRefreshed, which reloads the shared model. var_Stamps
 * outlives each import, so a file's history of changes carries over from one look to the next.
 */
#include "KR_Thread_Stock.h"

#include "KR_Csv.h"
#include "KR_CsvModel.h"
#include "KR_FileRequests.h"
#include "KR_Logging.h"
#include "KR_ModuleSettings.h"
#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_StagedRows.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_Registry.h"

#include <QHash>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

const QString KR_Thread_Stock::var_ConnectionName = QStringLiteral("MySQL_TovikQuenlow_ThreadStock_Server");
const QString KR_Thread_Stock::var_OdbcConnectionName1 = QStringLiteral("ODBC_SQL_TovikQuenlow_ThreadStock_1_Server");
const QString KR_Thread_Stock::var_OdbcConnectionName2 = QStringLiteral("ODBC_SQL_TovikQuenlow_ThreadStock_2_Server");

namespace
{
// These two values of the Source setting choose the import mode. They also name the settings group
// read for that mode's column factors.
const QString var_SourceFiles = QStringLiteral("SCHELLING_STOCK");
const QString var_SourceView = QStringLiteral("WINSTORE_STOCK");
// The import's period when the setting is missing or not positive.
constexpr int var_DefaultInterval = 300000;
// How long a stock file must stay unchanged before it is read.
constexpr int var_SettleMs = 2000;
// Seconds an ODBC login may take: the first import runs before the server listens.
const QString var_OdbcOptions = QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=5;SQL_ATTR_CONNECTION_TIMEOUT=5");

QString setting(const QString& pKey) { return KR_ModuleSettings::func_Setting(pKey); }
bool flag(const QString& pKey) { return KR_ModuleSettings::func_ToFlag(setting(pKey)); }

// Wraps a value in braces and doubles any closing brace, so a ';' or '}' inside it stays part of
// one ODBC attribute. For example, pa}ss;1 becomes {pa}}ss;1}.
QString braced(const QString& pValue)
{
    QString value = pValue;
    value.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + value + QLatin1Char('}');
}

// Opens the connection for one import, a session the database has ended
// (a restart, an idle time-out) replaced; false with the driver's text.
bool openConnection(QSqlDatabase& pDb, QString* pError)
{
    QSqlError error;
    if (KR_Static::func_OpenDatabase(pDb, &error))
        return true;
    *pError = QStringLiteral("UPDATE STOCK - MySQL: %1").arg(error.text());
    return false;
}

// Only closes the connection; it stays registered. database() is called with open set to false, so
// a closed connection is not reopened just to be closed.
void closeConnection(const QString& pName)
{
    if (!QSqlDatabase::contains(pName))
        return;
    QSqlDatabase database = QSqlDatabase::database(pName, false);
    if (database.isOpen())
        database.close();
}
} // namespace

// The timeout slot is chosen once, here, from Source. For any other Source value the timer has no
// import connected. Every refresh signal reloads the shared model in this object's thread.
KR_Thread_Stock::KR_Thread_Stock() : KR_ThreadBase(nullptr, QStringLiteral("Stock")), var_Timer(new QTimer(this))
{
    var_Timer->setInterval(func_Interval());
    // A very coarse timer keeps to whole seconds, which is enough for a period measured in
    // minutes.
    var_Timer->setTimerType(Qt::VeryCoarseTimer);
    var_Timer->setSingleShot(false);
    var_Source = setting(QStringLiteral("SLABSTOCK/SlabStock/Source"));
    if (var_Source == var_SourceFiles)
        connect(var_Timer, &QTimer::timeout, this, &KR_Thread_Stock::slot_UpdateStock_FromFiles);
    else if (var_Source == var_SourceView)
        connect(var_Timer, &QTimer::timeout, this, &KR_Thread_Stock::slot_UpdateStock_FromSqlServer);
    connect(this, &KR_Thread_Stock::signal_StockRefreshed, this, &KR_Thread_Stock::slot_UpdateStockModel);
}

KR_Thread_Stock::~KR_Thread_Stock() = default;

int KR_Thread_Stock::func_Interval() const
{
    const int interval = KR_ModuleSettings::func_ToWhole(setting(QStringLiteral("TIMERS/STOCK_THREAD/SlabStock")));
    // A missing, zero or negative setting gives 300000 ms, that is five minutes.
    return interval > 0 ? interval : var_DefaultInterval;
}

QString KR_Thread_Stock::func_OdbcConnectionString(const QString& pServer, const QString& pDatabase,
                                                    const QString& pUser, const QString& pPassword)
{
    // For example: Driver={SQL Server};SERVER={host};DATABASE={db};UID={user};PWD={pw}, with each
    // value braced as braced() does.
    return QStringLiteral("Driver={SQL Server};") + QStringLiteral("SERVER=") + braced(pServer) + QLatin1Char(';')
           + QStringLiteral("DATABASE=") + braced(pDatabase) + QLatin1Char(';') + QStringLiteral("UID=")
           + braced(pUser) + QLatin1Char(';') + QStringLiteral("PWD=") + braced(pPassword);
}

void KR_Thread_Stock::func_Start()
{
    // A connection left from an earlier start is removed first, so the clone takes the main MySQL
    // connection's current settings.
    if (QSqlDatabase::contains(var_ConnectionName))
        QSqlDatabase::removeDatabase(var_ConnectionName);
    QSqlDatabase::cloneDatabase(QStringLiteral("MySQL_TovikQuenlow_Server"), var_ConnectionName);
    // Source is read again here, so the first import follows the current setting. The timer's slot
    // was chosen in the constructor.
    var_Source = setting(QStringLiteral("SLABSTOCK/SlabStock/Source"));
    {
        QSqlDatabase database = QSqlDatabase::database(var_ConnectionName, false);
        if (!database.open()) {
            qCWarning(logWarning).noquote()
                << QStringLiteral("Stock Reset Failed. Detail: %1").arg(database.lastError().text());
        } else {
            QSqlQuery query(database);
            // A failed reset is only logged; the model is still loaded and the imports still
            // start.
            if (!query.exec(QStringLiteral("CALL %1.proc_Reset_SlabsStock()").arg(TQuenlow_NS::var_DatabaseName)))
                qCWarning(logWarning).noquote()
                    << QStringLiteral("Stock Reset Failed. Detail: %1").arg(query.lastError().text());
        }
        database.close();
    }
    slot_UpdateStockModel();

    // Only active storages get an ODBC connection. func_ReadStock_SqlServer takes a missing
    // connection to mean that storage has nothing to read.
    if (var_Source == var_SourceView) {
        bool opened = false;
        const struct
        {
            int var_Number;
            // The name is held by reference to the class's static string, which outlives this
            // array.
            const QString& var_Connection;
        } storages[] = {{1, var_OdbcConnectionName1}, {2, var_OdbcConnectionName2}};
        for (const auto& storage : storages) {
            const QString group = QStringLiteral("WINSTORE_STOCK/Storage%1/").arg(storage.var_Number);
            if (!flag(group + QStringLiteral("Active")))
                continue;
            if (QSqlDatabase::contains(storage.var_Connection))
                QSqlDatabase::removeDatabase(storage.var_Connection);
            QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), storage.var_Connection);
            database.setConnectOptions(var_OdbcOptions);
            database.setDatabaseName(func_OdbcConnectionString(
                setting(group + QStringLiteral("Server")), setting(group + QStringLiteral("Database")),
                setting(group + QStringLiteral("User")), setting(group + QStringLiteral("Password"))));
            // This is only a login test; each import opens the connection again itself.
            if (database.open()) {
                opened = true;
                database.close();
            } else {
                qCWarning(logWarning).noquote() << QStringLiteral("WinStore Stock %1. Detail: %2")
                                                       .arg(storage.var_Number)
                                                       .arg(database.lastError().text());
            }
        }
        // The first import runs only if at least one storage answered, but the timer starts in any
        // case, so a server that comes up later is picked up on a later timeout.
        if (opened)
            slot_UpdateStock_FromSqlServer();
        var_Timer->start();
    } else {
        // Any Source other than the view imports once from files, but only the files source keeps
        // the timer running.
        slot_UpdateStock_FromFiles();
        // A failed first import does not end the periodic import: the next
        // timeout tries again.
        if (var_Source == var_SourceFiles)
            var_Timer->start();
    }
    qCInfo(logInfo).noquote() << QStringLiteral("\tThread 'Stock' is running.");
}

void KR_Thread_Stock::func_Stop()
{
    var_Timer->stop();
    {
        // The server's slab stock was made in this thread: it goes with it.
        QMutexLocker locker(&TQuenlow_NS::var_Mutex_SqlModels);
        KR_SqlQueryModel* model = TQuenlow_NS::var_SqlModels.value(TQuenlow_NS::MODEL_SLABS_STOCK, nullptr);
        // Only a model that lives in this thread is deleted. A model registered from another
        // thread stays in the registry.
        if (model && model->thread() == thread()) {
            TQuenlow_NS::var_SqlModels.remove(TQuenlow_NS::MODEL_SLABS_STOCK);
            delete model;
        }
    }
    // Every connection is closed before any is removed. closeConnection skips names that were
    // never added.
    for (const QString& name : {var_ConnectionName, var_OdbcConnectionName1, var_OdbcConnectionName2})
        closeConnection(name);
    for (const QString& name : {var_ConnectionName, var_OdbcConnectionName1, var_OdbcConnectionName2})
        QSqlDatabase::removeDatabase(name);
    qCInfo(logInfo).noquote() << QStringLiteral("\tThread 'Stock' has been stopped.");
}

bool KR_Thread_Stock::slot_UpdateStock_FromFiles()
{
    const bool active1 = flag(QStringLiteral("SCHELLING_STOCK/Storage1/Active"));
    const bool active2 = flag(QStringLiteral("SCHELLING_STOCK/Storage2/Active"));
    const QString file1 = setting(QStringLiteral("SCHELLING_STOCK/Storage1/FileName"));
    const QString file2 = setting(QStringLiteral("SCHELLING_STOCK/Storage2/FileName"));
    // Settings are checked only when a storage is active. With neither active, both models stay
    // empty and the write sets every slab's stock to zero.
    return func_ImportStock(STOCK_FILES, active1 || active2, [&](KR_Csv& pCsv1, KR_Csv& pCsv2, QString* pError) {
        // Both files settle over one wait.
        QStringList names;
        if (active1)
            names << file1;
        if (active2)
            names << file2;
        if (!func_WaitSettled(names, pError))
            return false;
        if (active1 && !func_ReadStockFile(&pCsv1, file1, pError))
            return false;
        // An inactive storage leaves its model empty, so its stock column is written as zero.
        return !active2 || func_ReadStockFile(&pCsv2, file2, pError);
    });
}

bool KR_Thread_Stock::slot_UpdateStock_FromSqlServer()
{
    // Stopping the timer here keeps a long import from having timeouts pile up behind it.
    var_Timer->stop();
    // Whatever the outcome, the next import follows a full interval from now.
    struct Restart
    {
        QTimer* var_Timer;
        ~Restart() { var_Timer->start(); }
    } restart{var_Timer};

    // The settings are checked only when some storage has a connection; otherwise both reads
    // return empty models.
    const bool anyStorage =
        QSqlDatabase::contains(var_OdbcConnectionName1) || QSqlDatabase::contains(var_OdbcConnectionName2);
    return func_ImportStock(STOCK_VIEW, anyStorage, [&](KR_Csv& pCsv1, KR_Csv& pCsv2, QString* pError) {
        // An unreadable view refuses the whole import: its storage is not zeroed.
        return func_ReadStock_SqlServer(&pCsv1, pError, var_OdbcConnectionName1)
               && func_ReadStock_SqlServer(&pCsv2, pError, var_OdbcConnectionName2);
    });
}

bool KR_Thread_Stock::func_ImportStock(int pMode, bool pCheckSettings,
                                       const std::function<bool(KR_Csv&, KR_Csv&, QString*)>& pRead)
{
    QString error;
    QSqlDatabase database = QSqlDatabase::database(var_ConnectionName, false);
    // Every failure path logs the collected error and returns false through this lambda.
    const auto fail = [&error, &database] {
        qCWarning(logWarning).noquote() << error;
        // A failed import leaves no connection behind: the next one opens its own.
        if (database.isOpen())
            database.close();
        return false;
    };
    if (pCheckSettings && !func_CheckCsvSettings(pMode, &error))
        return fail();
    if (!openConnection(database, &error))
        return fail();
    KR_Csv csv1(KR_Csv::CSV_IMPORT);
    KR_Csv csv2(KR_Csv::CSV_IMPORT);
    // Both models get the same columns, separator and row limit for the mode.
    func_SetCsvSettings_Stock(&csv1, pMode);
    func_SetCsvSettings_Stock(&csv2, pMode);
    if (!pRead(csv1, csv2, &error))
        return fail();
    // Storage 1's rows go into stock_1 and storage 2's into stock_2.
    if (!func_WriteStock(database, csv1.func_GetCsvModel(KR_Csv::CSV_IMPORT), csv2.func_GetCsvModel(KR_Csv::CSV_IMPORT),
                         &error))
        return fail();
    // Through the constructor's connection, this reloads the shared slab stock model.
    emit signal_StockRefreshed();
    return true;
}

void KR_Thread_Stock::slot_UpdateStockModel()
{
    const QString text = QStringLiteral("SELECT * FROM %1.view_slabs_stock").arg(TQuenlow_NS::var_DatabaseName);
    QSqlDatabase database = QSqlDatabase::database(var_ConnectionName, false);
    QString error;
    if (!openConnection(database, &error)) {
        qCWarning(logWarning).noquote() << QStringLiteral("Slab stock model reload failed. Detail: %1").arg(error);
        return;
    }
    {
        // The whole reload holds the registry: the feeder looks slabs up meanwhile.
        QMutexLocker locker(&TQuenlow_NS::var_Mutex_SqlModels);
        // The model is created once, on the first reload, and registered; after that its query is
        // only reset.
        KR_SqlQueryModel* model = TQuenlow_NS::func_GetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK);
        if (!model) {
            model = new KR_SqlQueryModel_SlabStock();
            TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK, model);
        }
        if (!model->func_SetQuery(database, text))
            qCWarning(logWarning).noquote()
                << QStringLiteral("Slab stock model reload failed. Detail: %1").arg(model->func_GetLastError().text());
    }
    // The connection is closed once the model has its data, so each reload and import opens its
    // own.
    database.close();
}

void KR_Thread_Stock::func_SetCsvSettings_Stock(KR_Csv* pCsv, int pMode)
{
    const QString group = pMode == STOCK_FILES ? var_SourceFiles : var_SourceView;
    const auto factor = [&group](const char* pKey) {
        return KR_ModuleSettings::func_ToReal(setting(group + QLatin1Char('/') + QLatin1String(pKey)));
    };
    // Each column gives a type, a name, a source field index and a factor. Field 3 of a stock line
    // is never read, and only the dimensions take their factors from the group's settings.
    QList<KR_CsvModel::ModelColumn> columns{
        {QMetaType::QString, QStringLiteral("SKU"), 0, 1.0},
        {QMetaType::Int, QStringLiteral("STOCK QTY"), 1, 1.0},
        {QMetaType::Int, QStringLiteral("QTY"), 2, 1.0},
        {QMetaType::Double, QStringLiteral("LENGHT"), 4, factor("Koef_Lenght")},
        {QMetaType::Double, QStringLiteral("WIDTH"), 5, factor("Koef_Width")},
        {QMetaType::Double, QStringLiteral("THICKNESS"), 6, factor("Koef_Thickness")}};
    pCsv->func_SetColumns(columns, KR_Csv::CSV_IMPORT);
    if (pMode == STOCK_FILES) {
        pCsv->func_SetSeparator(setting(QStringLiteral("SCHELLING_STOCK/Separator")), KR_Csv::CSV_IMPORT);
        const int rows = KR_ModuleSettings::func_ToWhole(setting(QStringLiteral("SCHELLING_STOCK/ReadRowCount")));
        // A negative row count becomes -1, meaning unlimited; other counts are kept as they are.
        pCsv->func_SetImportRowsToRead(rows < 0 ? -1 : rows);
    } else {
        pCsv->func_SetSeparator(QString(), KR_Csv::CSV_IMPORT);
        // The view mode takes no separator and a row count of 0, because rows come from the query,
        // not from text.
        pCsv->func_SetImportRowsToRead(0);
    }
}

bool KR_Thread_Stock::func_CheckCsvSettings(int pMode, QString* pError)
{
    const QString group = pMode == STOCK_FILES ? var_SourceFiles : var_SourceView;
    QStringList keys;
    // A row count of 0 is refused for files, because the parser would then read no line at all.
    if (pMode == STOCK_FILES
        && KR_ModuleSettings::func_ToWhole(setting(QStringLiteral("SCHELLING_STOCK/ReadRowCount"))) == 0)
        keys << QStringLiteral("SCHELLING_STOCK/ReadRowCount");
    for (const char* key : {"Koef_Lenght", "Koef_Width", "Koef_Thickness"}) {
        const QString name = group + QLatin1Char('/') + QLatin1String(key);
        // Written as !(x > 0) so that a setting that reads as NaN is refused too.
        if (!(KR_ModuleSettings::func_ToReal(setting(name)) > 0))
            keys << name;
    }
    if (keys.isEmpty())
        return true;
    QStringList lines;
    for (const QString& key : std::as_const(keys))
        lines << QStringLiteral("UPDATE STOCK - SETTING {%1}: missing or not positive, nothing imported").arg(key);
    *pError = lines.join(QLatin1Char('\n'));
    return false;
}

KR_OutsideFile KR_Thread_Stock::func_StockFile(const QString& pFileName)
{
    // Stock files are read from the CSV storage folder, with the size limit taken from the
    // module's max-size setting.
    const QString folder = KR_ModuleSettings::func_IniValue(QStringLiteral("STORAGE/Folder/CSV")).toString().trimmed();
    return KR_OutsideFile(folder, pFileName, KR_OutsideFile::func_MaxBytes(setting(KR_OutsideFile::var_MaxSizeKey)));
}

// Looks at the files at most twice, with a var_SettleMs pause between the looks. var_Stamps is
// kept across imports and keyed by path, so a file that has not changed since an earlier import
// can count as settled at the first look. A file still changing at the second look fails this
// import, and the next timeout tries again.
bool KR_Thread_Stock::func_WaitSettled(const QStringList& pFileNames, QString* pError)
{
    // Looks at every file and lists those that have not settled, keeping
    // what was seen of a changed one; false when a file is refused.
    QStringList changing;
    const auto look = [&]() {
        changing.clear();
        for (const QString& name : pFileNames) {
            const KR_OutsideFile file = func_StockFile(name);
            // A name that is not plain is refused with this default reason; func_Look may replace
            // it.
            QString reason = QStringLiteral("The file doesn't exist");
            KR_OutsideFile::Stamp now;
            if (KR_FileRequests::func_IsPlainName(name) && file.func_Look(&now, &reason)) {
                KR_OutsideFile::Stamp& earlier = var_Stamps[file.func_Path()];
                if (KR_OutsideFile::func_HasSettled(earlier, now, var_SettleMs))
                    continue;
                // The stored stamp changes only when the file differs from it. It thus keeps the
                // moment its present contents were first seen.
                if (!earlier.func_SameFile(now))
                    earlier = now;
                changing << file.func_Path();
                continue;
            }
            // A refused file's stamp is dropped, so when it reappears it must settle from scratch.
            var_Stamps.remove(file.func_Path());
            *pError = QStringLiteral("UPDATE STOCK - FILE {%1}: %2").arg(file.func_Path(), reason);
            return false;
        }
        return true;
    };
    if (!look())
        return false;
    if (changing.isEmpty())
        return true;
    // This pause blocks the thread, so no other event of this worker runs during it.
    QThread::msleep(var_SettleMs);
    if (!look())
        return false;
    if (changing.isEmpty())
        return true;
    *pError = QStringLiteral("UPDATE STOCK - FILE {%1}: The file is still being written; it is read once it has "
                             "stopped changing")
                  .arg(changing.join(QStringLiteral("}, {")));
    return false;
}

// Reads a file the caller has waited for (func_WaitSettled); one that
// changed since is refused.
bool KR_Thread_Stock::func_ReadStockFile(KR_Csv* pCsv, QString pFileName, QString* pError)
{
    const KR_OutsideFile file = func_StockFile(pFileName);
    QByteArray text;
    QString reason;
    KR_OutsideFile::Stamp read;
    if (!file.func_Read(&text, &reason, &read)) {
        *pError = QStringLiteral("UPDATE STOCK - FILE {%1}: %2").arg(file.func_Path(), reason);
        return false;
    }
    // The stamp taken while reading must match the settled one. On a mismatch the new stamp is
    // stored, so the next import waits for the file again.
    KR_OutsideFile::Stamp& settled = var_Stamps[file.func_Path()];
    if (!settled.func_SameFile(read)) {
        settled = read;
        *pError = QStringLiteral("UPDATE STOCK - FILE {%1}: The file changed while it was read; it is read once it has "
                                 "stopped changing")
                      .arg(file.func_Path());
        return false;
    }
    return func_ParseStockLines(pCsv, file.func_Path(), text, pError);
}

// Reads up to ReadRowCount non-empty lines and appends the valid ones to the import model, then
// decides whether to keep them. The file is refused when it has no lines, when no line is valid or
// more lines are refused than accepted, or when its last line is cut off. For example, 60 good and
// 40 bad lines are imported with 10 warnings plus a line for 30 more. 40 good and 60 bad import
// nothing.
bool KR_Thread_Stock::func_ParseStockLines(KR_Csv* pCsv, const QString& pPath, const QByteArray& pText,
                                           QString* pError)
{
    KR_CsvModel* model = pCsv->func_GetCsvModel(KR_Csv::CSV_IMPORT);
    const QString separator = setting(QStringLiteral("SCHELLING_STOCK/Separator"));
    const int rowsSetting = KR_ModuleSettings::func_ToWhole(setting(QStringLiteral("SCHELLING_STOCK/ReadRowCount")));
    // A negative setting gives -1, which the loop only ever decrements further, so it never
    // reaches 0 and the whole file is read.
    qint64 linesLeft = rowsSetting < 0 ? -1 : rowsSetting;

    // Why a simplified line is no stock line (SKU;in stock;quantity;-;length;
    // width;thickness), or empty when it is one.
    const auto refusal = [&separator](const QString& pLine, QStringList* pFields) -> QString {
        *pFields = separator.isEmpty() ? pLine.split(QString()) : pLine.split(separator);
        // More than seven fields are allowed; fields past index 6 are not read.
        if (pFields->size() < 7)
            return QStringLiteral("%1 fields where a stock line has 7").arg(pFields->size());
        const QString& sku = pFields->at(0);
        if (sku.isEmpty())
            return QStringLiteral("no SKU");
        for (const QChar character : sku) {
            // fromUtf8 turns bytes that are not valid UTF-8 into the replacement character, so
            // such an SKU is refused.
            if (character.category() == QChar::Other_Control || character == QChar::ReplacementCharacter)
                return QStringLiteral("the SKU is not text");
        }
        const auto number = [&pFields](int pField, bool pPositive) {
            bool ok = false;
            const double value = pFields->at(pField).toDouble(&ok);
            return ok && std::isfinite(value) && (!pPositive || value > 0);
        };
        if (!number(1, false))
            return QStringLiteral("the quantity in stock is not a number");
        if (!number(4, true) || !number(5, true) || !number(6, true))
            return QStringLiteral("the length, width and thickness are not all positive numbers");
        return QString();
    };

    constexpr int shownSkips = 10;
    QStringList skips;
    QString firstSkip;
    int skipped = 0;
    // Stock lines go straight into the model (as numbers, near the file's
    // size); a refused file takes them out again.
    const qsizetype rowsBefore = model->var_Rows.size();
    qsizetype stockLines = 0;
    int lineNumber = 0;
    QString cut;
    const char* data = pText.constData();
    const char* const end = data + pText.size();
    // A UTF-8 byte order mark belongs to the encoding, not to the text.
    if (pText.startsWith("\xEF\xBB\xBF"))
        data += 3;
    while (data < end && linesLeft != 0) {
        const char* lineEnd = data;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r')
            ++lineEnd;
        ++lineNumber;
        const QString line = QString::fromUtf8(QByteArray::fromRawData(data, lineEnd - data).simplified());
        // The file ends inside this line: no line end follows it.
        const bool lastUnended = lineEnd == end;
        data = lineEnd;
        // CR LF ends one line; a lone CR or LF ends one too.
        if (data < end && *data++ == '\r' && data < end && *data == '\n')
            ++data;
        if (line.isEmpty())
            continue;
        --linesLeft;
        QStringList fields;
        const QString reason = refusal(line, &fields);
        if (!reason.isEmpty()) {
            // Only a bad last line counts as cut; a valid last line without a line end is
            // accepted.
            if (lastUnended) {
                // A writer that died or a transfer cut off: the rest of the
                // stock is missing, so the file is no whole stock.
                cut = QStringLiteral("UPDATE STOCK - FILE {%1}: The file is cut short: its last line %2 stops "
                                     "without a line end (%3); nothing imported")
                          .arg(pPath)
                          .arg(lineNumber)
                          .arg(reason);
                break;
            }
            if (firstSkip.isEmpty())
                firstSkip = QStringLiteral("line %1: %2").arg(lineNumber).arg(reason);
            if (++skipped <= shownSkips)
                skips << QStringLiteral("UPDATE STOCK - FILE {%1}: line %2 skipped: %3").arg(pPath).arg(lineNumber).arg(reason);
            continue;
        }
        QList<QVariant> row;
        row.reserve(model->var_Columns.size());
        for (const KR_CsvModel::ModelColumn& column : std::as_const(model->var_Columns))
            row.append(column.var_Column >= 0 && column.var_Column < fields.size() ? fields.at(column.var_Column)
                                                                                    : QString());
        model->func_AddData(row);
        ++stockLines;
    }
    // Reached when every line was empty, or when the only non-empty line was a cut one.
    if (stockLines == 0 && skipped == 0) {
        *pError = cut.isEmpty()
                      ? QStringLiteral("UPDATE STOCK - FILE {%1}: The file holds no stock lines; nothing imported").arg(pPath)
                      : cut;
        return false;
    }
    // More skipped than accepted refuses the file: 3 good and 4 bad is refused, 4 good and 4 bad
    // is imported.
    if (stockLines == 0 || skipped > stockLines) {
        model->var_Rows.resize(rowsBefore);
        *pError = QStringLiteral("UPDATE STOCK - FILE {%1}: %2 of %3 lines are no stock lines "
                                 "(SKU;in stock;quantity;-;length;width;thickness); nothing imported")
                      .arg(pPath)
                      .arg(skipped)
                      .arg(skipped + stockLines);
        if (!firstSkip.isEmpty())
            *pError += QStringLiteral(" (first: %1)").arg(firstSkip);
        return false;
    }
    // A cut last line refuses the file even after enough good lines.
    if (!cut.isEmpty()) {
        model->var_Rows.resize(rowsBefore);
        *pError = cut;
        return false;
    }
    for (const QString& skip : std::as_const(skips))
        qCWarning(logWarning).noquote() << skip;
    if (skipped > shownSkips)
        qCWarning(logWarning).noquote()
            << QStringLiteral("UPDATE STOCK - FILE {%1}: %2 more lines skipped").arg(pPath).arg(skipped - shownSkips);
    return true;
}

bool KR_Thread_Stock::func_ReadStock_SqlServer(KR_Csv* pCsv, QString* pError, QString pConnectionName)
{
    // A name with no connection is a storage that is inactive or was never set up; it gives an
    // empty model and success.
    if (!QSqlDatabase::contains(pConnectionName))
        return true;
    QSqlDatabase database = QSqlDatabase::database(pConnectionName, false);
    if (!database.open()) {
        *pError = QStringLiteral("WinStore Stock. Detail: ") + database.lastError().text();
        return false;
    }
    bool ok = true;
    {
        QSqlQuery query(database);
        query.setForwardOnly(true);
        if (!query.prepare(QStringLiteral("SELECT code,L,W,T,Stored FROM dbo.vBoardsDropsStatus")) || !query.exec()) {
            *pError = QStringLiteral("WinStore Stock. Detail: %1").arg(query.lastError().text());
            ok = false;
        } else {
            while (query.next()) {
                // Values are in the model's column order: SKU, STOCK QTY from Stored, QTY as 0,
                // then length, width and thickness.
                QList<QVariant> row{query.value(0).toString(), query.value(4).toInt(), 0,
                                    query.value(1).toDouble(), query.value(2).toDouble(), query.value(3).toDouble()};
                pCsv->func_AddData(row, KR_Csv::CSV_IMPORT);
            }
            // An error after the last row shows a fetch that broke partway through, so the rows
            // read so far are not trusted.
            if (query.lastError().isValid()) {
                *pError = QStringLiteral("WinStore Stock. Detail: %1").arg(query.lastError().text());
                ok = false;
            }
        }
    }
    database.close();
    return ok;
}

bool KR_Thread_Stock::StockTable::Row::operator==(const Row& pOther) const
{
    // var_Id is compared as a QVariant, so the id type the driver returned takes part in the
    // comparison.
    return var_Id == pOther.var_Id && var_Sku == pOther.var_Sku && var_Lenght == pOther.var_Lenght
           && var_Width == pOther.var_Width && var_Thickness == pOther.var_Thickness && var_Stock1 == pOther.var_Stock1
           && var_Stock2 == pOther.var_Stock2 && var_Stock == pOther.var_Stock && var_Reserved == pOther.var_Reserved;
}

bool KR_Thread_Stock::func_SetStockTableModel(QSqlDatabase& pDb, StockTable* pModel, QString* pError)
{
    // Clearing both tables first lets a failed load leave no stale rows behind.
    pModel->var_Rows.clear();
    pModel->var_RowOfSku.clear();
    QSqlQuery query(pDb);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, sku, lenght, width, thickness, stock_1, stock_2, stock, reserved "
                                   "FROM %1.slabs ORDER BY sku")
                        .arg(TQuenlow_NS::var_DatabaseName))) {
        *pError = QStringLiteral("UPDATE STOCK - MySQLMODEL: %1").arg(query.lastError().text());
        return false;
    }
    while (query.next()) {
        StockTable::Row row;
        row.var_Id = query.value(0);
        row.var_Sku = query.value(1).toString();
        row.var_Lenght = query.value(2).toDouble();
        row.var_Width = query.value(3).toDouble();
        row.var_Thickness = query.value(4).toDouble();
        row.var_Stock1 = query.value(5).toInt();
        row.var_Stock2 = query.value(6).toInt();
        row.var_Stock = query.value(7).toInt();
        row.var_Reserved = query.value(8).toInt();
        pModel->var_Rows << row;
    }
    if (query.lastError().isValid()) {
        *pError = QStringLiteral("UPDATE STOCK - MySQLMODEL: %1").arg(query.lastError().text());
        return false;
    }
    // var_Selected keeps the rows as read, for func_SubmitStockTable to compare against. The
    // working rows then have every stock field and the reserved count set to zero, so only the
    // imported quantities remain.
    pModel->var_Selected = pModel->var_Rows;
    pModel->var_RowOfSku.reserve(pModel->var_Rows.size());
    for (int index = 0; index < pModel->var_Rows.size(); ++index) {
        StockTable::Row& row = pModel->var_Rows[index];
        row.var_Reserved = row.var_Stock = row.var_Stock1 = row.var_Stock2 = 0;
        // When several slabs share an SKU, only the first one (in sku order) is mapped and
        // updated.
        if (!pModel->var_RowOfSku.contains(row.var_Sku))
            pModel->var_RowOfSku.insert(row.var_Sku, index);
    }
    return true;
}

bool KR_Thread_Stock::func_UpdateStockTable(KR_CsvModel* pRows, int pStorage, StockTable* pModel, QString* pError)
{
    Q_UNUSED(pError)
    const bool imperial = TQuenlow_NS::var_UnitsImportSlabStock == TQuenlow_NS::IMPERIAL;
    double precision = TQuenlow_NS::var_PrecisionSlabStock;
    if (!(precision > 0) || !std::isfinite(precision))
        precision = 0.1;
    // For a power of ten this gives its number of decimals: 0.01 gives log10 -2 and so 2 decimals,
    // and the default 0.1 gives 1.
    const int decimals = static_cast<int>(std::llabs(std::llround(std::log10(precision))));
    const auto units = [&](double pValue) {
        if (imperial)
            return pValue * 25.4;
        // Imperial values are turned from inches into millimetres without rounding. Metric ones
        // are rounded, so 1234.5678 with 2 decimals becomes 1234.57.
        return QString::number(pValue, 'f', decimals).toDouble();
    };

    const int skuField = pRows->func_GetColumnIndex(QStringLiteral("SKU"));
    const int lenghtField = pRows->func_GetColumnIndex(QStringLiteral("LENGHT"));
    const int widthField = pRows->func_GetColumnIndex(QStringLiteral("WIDTH"));
    const int thicknessField = pRows->func_GetColumnIndex(QStringLiteral("THICKNESS"));
    const int quantityField = pRows->func_GetColumnIndex(QStringLiteral("STOCK QTY"));
    const auto field = [](const QList<QVariant>& pRow, int pField) {
        return pField >= 0 && pField < pRow.size() ? pRow.at(pField) : QVariant();
    };
    for (const QList<QVariant>& values : std::as_const(pRows->var_Rows)) {
        const auto found = pModel->var_RowOfSku.constFind(field(values, skuField).toString());
        // Imported rows whose SKU has no slab in the table are left out.
        if (found == pModel->var_RowOfSku.cend())
            continue;
        StockTable::Row& row = pModel->var_Rows[found.value()];
        row.var_Lenght = units(field(values, lenghtField).toDouble());
        row.var_Width = units(field(values, widthField).toDouble());
        row.var_Thickness = units(field(values, thicknessField).toDouble());
        (pStorage == 1 ? row.var_Stock1 : row.var_Stock2) += field(values, quantityField).toInt();
        row.var_Stock = row.var_Stock1 + row.var_Stock2;
    }
    return true;
}

bool KR_Thread_Stock::func_SubmitStockTable(QSqlDatabase& pDb, StockTable* pModel, QString* pError)
{
    // Every failure here is reported with the same prefix, followed by the driver's or stager's
    // text.
    const auto failed = [&](const QString& pText) {
        *pError = QStringLiteral("UPDATE STOCK - SQL UPDATE: %1").arg(pText);
        return false;
    };
    // The changed rows staged, then written by one statement.
    QList<QVariantList> changed;
    for (int index = 0; index < pModel->var_Rows.size(); ++index) {
        const StockTable::Row& row = pModel->var_Rows.at(index);
        // Only rows that differ from the loaded snapshot are written, so an unchanged stock sends
        // no statements at all.
        if (row == pModel->var_Selected.at(index))
            continue;
        changed.append(QVariantList{row.var_Id, row.var_Lenght, row.var_Width, row.var_Thickness, row.var_Stock1,
                                    row.var_Stock2, row.var_Stock, row.var_Reserved});
    }
    if (!changed.isEmpty()) {
        QSqlQuery query(pDb);
        if (!query.exec(QStringLiteral("CALL %1.proc_SlabsStock_ImportBegin()").arg(TQuenlow_NS::var_DatabaseName)))
            return failed(query.lastError().text());
        // The result of the CALL is freed so that the connection can run the staged inserts.
        query.finish();
        QString error;
        if (!KR_StagedRows::func_Insert(pDb, QStringLiteral("%1.tmp_SlabsStock_Import").arg(TQuenlow_NS::var_DatabaseName),
                                        {QStringLiteral("id"), QStringLiteral("lenght"), QStringLiteral("width"),
                                         QStringLiteral("thickness"), QStringLiteral("stock_1"), QStringLiteral("stock_2"),
                                         QStringLiteral("stock"), QStringLiteral("reserved")},
                                        changed, &error))
            return failed(error);
        if (!query.exec(QStringLiteral("CALL %1.proc_SlabsStock_ImportApply()").arg(TQuenlow_NS::var_DatabaseName)))
            return failed(query.lastError().text());
    }
    // The snapshot now matches what was written, so a second submit of the same table finds
    // nothing changed.
    pModel->var_Selected = pModel->var_Rows;
    return true;
}

bool KR_Thread_Stock::func_WriteStock(QSqlDatabase& pDb, KR_CsvModel* pRows1, KR_CsvModel* pRows2, QString* pError)
{
    // All reading, updating and writing happens inside this one transaction; any failing step
    // rolls it all back.
    if (!pDb.transaction()) {
        *pError = QStringLiteral("UPDATE STOCK - SQL UPDATE: %1").arg(pDb.lastError().text());
        return false;
    }
    StockTable table;
    const bool ok = func_SetStockTableModel(pDb, &table, pError) && func_UpdateStockTable(pRows1, 1, &table, pError)
                    && func_UpdateStockTable(pRows2, 2, &table, pError) && func_SubmitStockTable(pDb, &table, pError);
    if (ok && pDb.commit())
        return true;
    if (ok)
        *pError = QStringLiteral("UPDATE STOCK - SQL UPDATE: %1").arg(pDb.lastError().text());
    pDb.rollback();
    return false;
}

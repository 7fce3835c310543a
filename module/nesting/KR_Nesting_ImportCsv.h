#ifndef KR_NESTING_IMPORTCSV_H
#define KR_NESTING_IMPORTCSV_H

#include "KR_CsvModel.h"
#include "TovikQuenlow_global.h"

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

class QAbstractItemModel;
class QWidget;
class KR_Csv;
class KR_Model_ExtraUpstands;
class KR_Model_StockProducts;
class KR_Model_Strips;
class KR_Model_Upstands;
namespace Nesting
{
class KR_Nesting_MDPack;
}

// Writes the session folder the outside nesting program works from: the
// import list, every part's drawing with its one-row order CSV, and the
// strip and extra-upstand rectangles with theirs.
class TQUENLOW_EXPORT KR_Nesting_ImportCsv
{
public:
    struct Settings
    {
        QString var_Separator;
        QString var_Frame;
        bool var_FirstRowTitles = false;
        bool var_ValueIsFramed = false;
        // Only checked: the order CSV writers read their settings themselves.
        QString var_OrderSeparator;
        int var_CsvUnits = 0;
        int var_DxfUnits = 0;
        double var_MMperInch = 25.4;
        QString var_ToolKit;
        int var_UpstandQty = 0;

        // The module's settings and unit statics.
        static Settings func_Read();
    };

    struct Lists
    {
        // Proxy 0 of the nesting model: the production list as shown.
        const QAbstractItemModel* var_Production = nullptr;
        KR_Model_StockProducts* var_Stock = nullptr;
        KR_Model_Upstands* var_Upstands = nullptr;
        KR_Model_Strips* var_Strips = nullptr;
        KR_Model_ExtraUpstands* var_Extra = nullptr;
        bool var_IncludeStd = false;
        bool var_IncludeNonStd = false;
        bool var_IncludeExtra = false;
    };

    KR_Nesting_ImportCsv(const Lists& pLists, const Settings& pSettings);

    // One run into the session folder (empty: no session); every refusal and
    // failure is shown with pParent. True when the import list was written.
    bool func_Run(QWidget* pParent, const QString& pSessionPath, const QTime& pTime = QTime::currentTime());

    // The 19 columns of the import list.
    static QList<KR_CsvModel::ModelColumn> func_ImportColumns();
    // A rectangle of pLenght x (pWidth + 0.5) mm on layer "DEFAULT" saved to pPath.
    static bool func_SaveStripDxf(const QString& pPath, double pLenght, double pWidth, int pDxfUnits);

    // Of the last run: the import list, the items left out ("<name>: <why>")
    // and the drawings and CSV files written.
    QString var_ImportPath;
    QStringList var_Skipped;
    int var_DrawingsSaved = 0;
    int var_CsvFilesWritten = 0;

private:
    using Writer = QSharedPointer<KR_Csv>;

    QList<QVariant> func_ImportLine(const QString& pPath, const QString& pName, int pQty, const QString& pKerf) const;
    void func_AddParts(const Writer& pImport, const Writer& pWriter, QStringList& pFiles, const QString& pSession);
    void func_AddStockParts(const Writer& pImport, const Writer& pWriter, QStringList& pFiles,
                            const QString& pSession);
    // Saves a part's drawing to pFolder/pName.dxf and, when it is saved, adds
    // its metadata to pWriter (file pName.csv) and its line to pImport.
    void func_AddDrawing(const Writer& pImport, const Writer& pWriter, QStringList& pFiles, const QString& pFolder,
                         const QString& pName, const Nesting::KR_Nesting_MDPack& pPack, const QString& pType, int pQty,
                         const QString& pKerf);
    void func_AddStripsToCsv(int pGroupSet, const QString& pSession, const Writer& pImport, const Writer& pStrips,
                             QStringList& pCsvFiles);
    void func_AddExtraUpstandsToCsv(const QString& pSession, const Writer& pImport, const Writer& pStrips,
                                    QStringList& pCsvFiles);
    // Saves a part's drawing; on failure the item is listed and same-named
    // files of an earlier run are removed.
    bool func_CheckSaved(bool pSaved, const QString& pName, const QString& pDxf, const QString& pCsv,
                         const QString& pWhy);
    double func_ToCsvUnits(double pValueMM) const;

    Lists var_Lists;
    Settings var_Settings;
};

#endif // KR_NESTING_IMPORTCSV_H

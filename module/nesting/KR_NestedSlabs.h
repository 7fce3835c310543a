#ifndef KR_NESTEDSLABS_H
#define KR_NESTEDSLABS_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// The slabs the nesting program returns: one folder per slab, named after the
// slab (its SKU before the first "_"), holding the saw program "<id>.pgm" and
// the label list "<id>.csv". The scan reads the slabs the database does not
// know yet into slab records and a label map; the balancing then keeps the
// slabs that received parts. No screen and no database of its own: the
// database check and the stock lookups are given as functions.
class TQUENLOW_EXPORT KR_NestedSlabs
{
public:
    // Positions in a slab record.
    enum SlabKey : int
    {
        SLAB_SKU = 0,
        SLAB_SIZE = 1, // QSizeF(length, width), (-1, -1) until a label list is read
        SLAB_THICKNESS = 2,
        SLAB_AREA_TOTAL = 3,
        SLAB_AREA_USED = 4,
        SLAB_AREA_MACHINING = 5,
        SLAB_AREA_SCRAP = 6,
        SLAB_TIME = 7,
        SLAB_EXTRA_UPSTANDS = 8,
        SLAB_STRIP_LABELS = 9,
        SLAB_STRIP_SETS = 10,
        SLAB_UPSTAND_LABELS = 11,
        SLAB_DATES = 12,
        SLAB_COUNTER = 13,
        SLAB_PROGRAM = 14,
        SLAB_KEYS = 15
    };

    // Answer of the database check for one slab.
    enum CheckAnswer : int
    {
        CHECK_NEW = 0,   // not known yet: may be assigned
        CHECK_KNOWN = 1, // already recorded: left out
        CHECK_FAILED = 2 // the check itself failed; pError gets the reason
    };
    using SlabCheck = std::function<CheckAnswer(const QString& pSlabID, QString* pError)>;
    using SkuValue = std::function<double(const QString& pSKU)>;

    // One label: X, Y, angle, each rounded to three decimals.
    using Label = QList<double>;
    // SKU -> slab ID -> part name -> labels in the list's order.
    using SlabLabels = QMap<QString, QMap<QString, QMap<QString, QList<Label>>>>;

    struct Settings
    {
        double var_KerfLeft = 30.0;
        double var_KerfTop = 30.0;
        double var_KerfRight = 30.0;
        double var_KerfBottom = 30.0;
        double var_SawBlade = 3.5;
        bool var_LabelsInInches = false;
        bool var_ProgramsInInches = false;
        double var_MMperInch = 25.4;
        QString var_Separator = QStringLiteral(";");
    };

    // Settings from the module's values; the stock lookups from the slab stock;
    // no check (every slab counts as new) until one is set.
    KR_NestedSlabs();

    // The sub-folders of pFolder whose names begin with one of pSKUs, case
    // sensitive as SKUs are (all of them when pSKUs is empty), sorted by name
    // ignoring case.
    static QStringList func_ListSlabFolders(const QString& pFolder, const QStringList& pSKUs);

    // Keeps the folders the check answers as new. When the check fails, that
    // folder and every folder not checked yet are dropped and listed as skipped;
    // var_CheckError keeps the reason for the one warning.
    QStringList func_CheckSlabFolders(const QStringList& pFolders);

    // The check over the database connection pConnection (opened when needed):
    // "SELECT <pDatabaseName>.func_CheckSlabID(:slab_id);", the last row's
    // boolean (false without a row) telling a new slab; a connection that does
    // not open or a statement that fails answers CHECK_FAILED with the driver's text.
    static SlabCheck func_DatabaseCheck(const QString& pConnection, const QString& pDatabaseName);

    // Empties the records and the skipped list, then scans the slab folders of
    // pFolder for pSKUs into var_SlabData and pLabels.
    void func_AnalizeSlabs(const QString& pFolder, const QStringList& pSKUs, SlabLabels* pLabels);

    // Balances the areas of the slabs in pKept and removes every other slab,
    // listing the removed ones as skipped.
    void func_Balance(const QStringList& pKept);

    // One text naming every skipped slab with its reason; empty when none.
    QString func_SkippedText() const;

    static bool func_IsExtraUpstand(const QString& pPartName);
    static bool func_IsStrip(const QString& pPartName);

    Settings var_Settings;
    SlabCheck var_Check;
    SkuValue var_UsableLength; // usable length of the SKU's slab, negative when unknown
    SkuValue var_Thickness;

    QMap<QString, QVariantList> var_SlabData;
    // "slab ID: reason", in the order found.
    QStringList var_Skipped;
    QString var_CheckError;

private:
    void func_ReadSlab(const QString& pFolderPath, const QString& pSlabID, SlabLabels* pLabels);
};

#endif // KR_NESTEDSLABS_H

#ifndef DIALOG_MANIFESTINFO_H
#define DIALOG_MANIFESTINFO_H

#include "TovikQuenlow_global.h"

#include "Ui_Dialog_ManifestInfo.h"

#include <QDate>
#include <QDialog>

class QStandardItem;
class QStandardItemModel;

namespace Manifests
{
class KR_DialogWarning;
}

// The statistic of one manifest date as the database computes it: slabs by
// nesting date with a total row added here, and the parts table with the
// database's own "TOTAL" row.
class TQUENLOW_EXPORT Dialog_ManifestInfo : public QDialog, public Ui::Dialog_ManifestInfo
{
    Q_OBJECT

public:
    inline static const QString var_ConnectionName = QStringLiteral("MySQL_TovikQuenlow_ManifestStatistic");

    explicit Dialog_ManifestInfo(QDate pManifest, QWidget* parent = nullptr);
    ~Dialog_ManifestInfo() override;

    QStandardItemModel* var_Model_SlabStatistic = nullptr;
    QStandardItemModel* var_Model_PartsStatistic = nullptr;

    // A cell of a total row: right-aligned, bold, light grey.
    static void func_StyleTotal(QStandardItem* pItem);

private slots:
    void on_var_DateEdit_Manifest_dateChanged(QDate pDate);

private:
    // The refresh's failures, said above the dialog once it is on screen.
    Manifests::KR_DialogWarning* var_LoadWarning = nullptr;
};

#endif // DIALOG_MANIFESTINFO_H

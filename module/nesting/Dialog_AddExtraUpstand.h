#ifndef DIALOG_ADDEXTRAUPSTAND_H
#define DIALOG_ADDEXTRAUPSTAND_H

#include "TovikQuenlow_global.h"
#include "ui_Dialog_AddExtraUpstand.h"

#include <QDialog>
#include <QMap>

class KR_Model_ExtraUpstands;
class QStandardItemModel;

namespace Nesting
{
class KR_CIconDelegate;
}

// Extra upstand strips added by hand: a slab SKU and a width per strip, the
// strip as long as the slab's usable length. The caller reads
// var_ExtraUpstands (SKU -> widths) after the dialog closed, then deletes it.
class TQUENLOW_EXPORT Dialog_AddExtraUpstand : public QDialog, private Ui::Dialog_AddExtraUpstand
{
    Q_OBJECT

public:
    Dialog_AddExtraUpstand(QWidget* parent, QMap<double, QString>* pWidths);
    ~Dialog_AddExtraUpstand() override;

    // Lists the strip once per SKU and width; a listed one is marked added again.
    void func_AddStrip(const QString& pSKU, double pWidth);

    QStandardItemModel* var_Model_Widths;
    KR_Model_ExtraUpstands* var_Model_ExtraUpstands;
    Nesting::KR_CIconDelegate* var_Delegate;
    QMap<QString, QList<double>> var_ExtraUpstands;

private slots:
    void on_var_Button_ADD_clicked();
    void on_var_Button_OK_clicked();
    void slot_UpdateModel_ExtraUpstands(bool pStarted);
};

#endif // DIALOG_ADDEXTRAUPSTAND_H

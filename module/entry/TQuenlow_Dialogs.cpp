/*
 * Opens the slab catalogue editor and the slab information dialog, each modal and held on the
 * stack; each call returns once the dialog closes.
 */
#include "TQuenlow_Dialogs.h"

#include "Dialog_SlabInfo.h"
#include "Dialog_SlabsStock.h"

namespace TQuenlow_NS
{
void func_OpenSlabCatalogue(QWidget* pParent)
{
    SlabStockDialog::Dialog_SlabsStock dialog(pParent);
    dialog.exec();
}

void func_OpenSlabInfo()
{
    Dialog_SlabInfo dialog(nullptr, QStringList());
    dialog.exec();
}
} // namespace TQuenlow_NS

/*
 * Stubs: slab catalogue and slab info report themselves unavailable, and both open calls do
 * nothing.
 */
#include "TQuenlow_Dialogs.h"

namespace TQuenlow_NS
{
bool func_SlabCatalogueAvailable() { return false; }

void func_OpenSlabCatalogue(QWidget* pParent) { Q_UNUSED(pParent) }

bool func_SlabInfoAvailable() { return false; }

void func_OpenSlabInfo() {}
} // namespace TQuenlow_NS

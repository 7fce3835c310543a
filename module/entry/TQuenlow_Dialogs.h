#ifndef TQUENLOW_DIALOGS_H
#define TQUENLOW_DIALOGS_H

#include "TovikQuenlow_global.h"

class QWidget;

// Openers of the dialogs the office client's menus and docks reach.
namespace TQuenlow_NS
{
// The slab catalogue editor, modal, with the parent given.
TQUENLOW_EXPORT void func_OpenSlabCatalogue(QWidget* pParent);
// The slab and program information, modal, without parent, no program list.
TQUENLOW_EXPORT void func_OpenSlabInfo();
} // namespace TQuenlow_NS

#endif // TQUENLOW_DIALOGS_H

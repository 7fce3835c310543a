/*
 * Only sets right alignment when it is built; otherwise it is KR_Item_SlabStock_SizeCLI.
 */
#include "KR_Item_SlabStock_SizeGUI.h"

KR_Item_SlabStock_SizeGUI::KR_Item_SlabStock_SizeGUI() { setTextAlignment(Qt::AlignRight); }

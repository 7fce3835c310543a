/*
 * Only a constructor; the cell behaves as KR_Item_SlabDublicate does.
 */
#include "KR_Item_SlabStock_CLI.h"

KR_Item_SlabStock_CLI::KR_Item_SlabStock_CLI() = default;

/*
 * A sortable proxy of the part groups, with only a constructor here.
 */
#include "Dialog_StockProduction_ProxyPartGroups.h"

namespace Dialog_StockProduction
{
KR_DialogProxy_PartGroups::KR_DialogProxy_PartGroups(QObject* parent) : KR_ProxyModel(parent) {}
} // namespace Dialog_StockProduction

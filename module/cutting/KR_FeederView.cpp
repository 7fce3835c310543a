/*
 * Feeder table view that restyles itself when its reserved property changes.
 */
#include "KR_FeederView.h"

#include <QStyle>

KR_FeederView::KR_FeederView(QWidget* parent)
    : QTableView(parent)
{
}

void KR_FeederView::func_SetReserved(bool pReserved)
{
    setProperty("prp_Reserved", pReserved);
    // A style sheet reads dynamic properties when the widget is polished, so an unpolish and
    // polish pair is needed to apply the new value.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

/*
 * Holds the order table's shared cell icons as namespace-wide globals. func_LoadOrderIcons fills
 * them from the Qt resources, and func_ResetOrderIcons sets them back to null icons. Some icons
 * share one image: the polished edge and the DXF-ok state both use the green circle, and the raw
 * edge and no-DXF state both use the grey one.
 */
#include "KR_OrderIcons.h"

namespace Order
{
QIcon var_IconWarning;
QIcon var_IconEdgePolished;
QIcon var_IconEdgeRaw;
QIcon var_IconDxfNone;
QIcon var_IconDxfOk;
QIcon var_IconDxfWarning;
QIcon var_IconDxfError;

void func_LoadOrderIcons()
{
    var_IconWarning = QIcon(QStringLiteral(":/Orders/Icons/Warning/Warning_16x16.png"));
    var_IconEdgePolished = QIcon(QStringLiteral(":/Icons/Circle/Green_16x16.png"));
    var_IconEdgeRaw = QIcon(QStringLiteral(":/Icons/Circle/Grey_16x16.png"));
    var_IconDxfNone = QIcon(QStringLiteral(":/Icons/Circle/Grey_16x16.png"));
    var_IconDxfOk = QIcon(QStringLiteral(":/Icons/Circle/Green_16x16.png"));
    var_IconDxfWarning = QIcon(QStringLiteral(":/Icons/Circle/Yellow_16x16.png"));
    var_IconDxfError = QIcon(QStringLiteral(":/Icons/Circle/Red_16x16.png"));
}

void func_ResetOrderIcons()
{
    var_IconWarning = QIcon();
    var_IconEdgePolished = QIcon();
    var_IconEdgeRaw = QIcon();
    var_IconDxfNone = QIcon();
    var_IconDxfOk = QIcon();
    var_IconDxfWarning = QIcon();
    var_IconDxfError = QIcon();
}
} // namespace Order

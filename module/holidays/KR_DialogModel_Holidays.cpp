/*
 * A 33-column item model that starts with no rows; it sets header texts for the staff column, the
 * days 1 to 31 and LEFT, and the dialog appends the rows.
 */
#include "KR_DialogModel_Holidays.h"

KR_DialogModel_Holidays::KR_DialogModel_Holidays(QObject* parent)
    : QStandardItemModel(0, 33, parent)
{
    setHeaderData(0, Qt::Horizontal, QStringLiteral("Staff [Payrole, Name, Surname]"), Qt::EditRole);
    for (int day = 1; day <= 31; ++day)
        setHeaderData(day, Qt::Horizontal, QString::number(day), Qt::EditRole);
    setHeaderData(32, Qt::Horizontal, QStringLiteral("LEFT"), Qt::EditRole);
}

KR_DialogModel_Holidays::~KR_DialogModel_Holidays() { clear(); }

#ifndef KR_DIALOGMODEL_HOLIDAYS_H
#define KR_DIALOGMODEL_HOLIDAYS_H

#include "TovikQuenlow_global.h"

#include <QStandardItemModel>

// The holiday planner's table: one row a staff member, the columns the
// person, the days 1 to 31 and the days left ("LEFT").
class TQUENLOW_EXPORT KR_DialogModel_Holidays : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit KR_DialogModel_Holidays(QObject* parent);
    ~KR_DialogModel_Holidays() override;
};

#endif // KR_DIALOGMODEL_HOLIDAYS_H

#ifndef KR_FEEDERVIEW_H
#define KR_FEEDERVIEW_H

#include "TovikQuenlow_global.h"

#include <QTableView>

// The table of feeder programs; prp_Reserved tells the style sheet whether
// this user holds the feeder edit lock.
class TQUENLOW_EXPORT KR_FeederView : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(bool prp_Reserved MEMBER var_Reserved)

public:
    explicit KR_FeederView(QWidget* parent = nullptr);

    // Sets prp_Reserved and applies the style again.
    void func_SetReserved(bool pReserved);

    bool var_Reserved = false;

signals:
    void signal_ReservationChanged(bool pValue);
};

#endif // KR_FEEDERVIEW_H

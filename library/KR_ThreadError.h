#ifndef KR_THREADERROR_H
#define KR_THREADERROR_H

#include "KR_Library_global.h"

#include <QObject>
#include <QString>

// Shows a worker's error in the GUI programs and acknowledges it.
class KR_LIBRARY_EXPORT KR_ThreadError : public QObject
{
    Q_OBJECT

public:
    KR_ThreadError();

public slots:
    void slot_Error(QString pTitle, QString pError);

signals:
    void signal_ErrorFeedback();
};

#endif // KR_THREADERROR_H

#ifndef KR_APPLICATION_H
#define KR_APPLICATION_H

#include <QApplication>

// The application object of both GUI programs.
class KR_Application : public QApplication
{
    Q_OBJECT

public:
    KR_Application(int& argc, char** argv);
};

#endif // KR_APPLICATION_H

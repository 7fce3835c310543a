/*
 * Defines the application object's constructor, which only passes the command line on to
 * QApplication.
 */
#include "KR_Application.h"

// argc is taken by reference because QApplication may remove the arguments it handles, so argc and
// argv must outlive this object.
KR_Application::KR_Application(int& argc, char** argv) : QApplication(argc, argv)
{
}

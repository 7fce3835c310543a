#ifndef KR_GUIMAIN_H
#define KR_GUIMAIN_H

#include <QString>

#include <functional>

class MainWindow;
class QCommandLineParser;
class KR_Application;
class QIcon;

// "KR_Terminal" or "KR_Client": the title of the start-up message boxes.
QString func_ProgramName();

// The program's title: "<instance> [--<user>--] <person> (v<version>)", the
// terminal with "<instance>_<sub-module>"; before the log-in, when the person
// is not known yet, without the person, and "(version unknown)" when the
// registry gives no valid version.
QString func_ProgramTitle(const QString& pInstance, const QString& pSubModule, const QString& pUser,
                          const QString& pPerson);

// The program's window icon (the main window's and its boxes').
QIcon func_ProgramIcon();

void func_SetupCommandLine(QCommandLineParser& pParser, KR_Application& pApplication);
// Returns only when every option is present and non-empty; ends the process
// with the parser's help and exit code 1 otherwise.
void func_CheckCommandLine(QCommandLineParser& pParser);
// The warning for a missing settings file: the file, the folder it was
// looked for in, and where that folder comes from.
QString func_MissingSettingsText(const QString& pPath);
// Opens the program's and the product's settings files, applies the style
// sheet and fills the scanner settings; false when a file is missing.
bool func_LoadSettings();
void func_LogSessionBanner(bool pStart);

// Shows the window as the program does: the terminal as it is, the office
// client maximised. Restored from maximised, the client lies within its
// screen's free area, frame included, grown to its least size (a client
// whose least size is larger than that area keeps it, from the area's left
// and top edges on); moved or resized by the user afterwards, it stays
// where it is put.
void func_ShowMainWindow(MainWindow& pWindow);

// The whole start-up and run of the program; returns the exit code.
// pStarted runs once the window is shown, right before the event loop.
int func_GuiMain(int argc, char** argv, const std::function<void(MainWindow&)>& pStarted = {});

#endif // KR_GUIMAIN_H

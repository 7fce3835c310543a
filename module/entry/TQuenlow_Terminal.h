#ifndef TQUENLOW_TERMINAL_H
#define TQUENLOW_TERMINAL_H

#include "TovikQuenlow_global.h"

class QMainWindow;
class QObject;
class QStackedWidget;

// The steps the four terminal modules share.
namespace TQuenlow_NS
{
// The main window the module is built into; null when pParent is none.
TQUENLOW_EXPORT QMainWindow* func_TerminalWindow(QObject* pParent);
// Defines the module's connection "MySQL_TovikQuenlow" (not opened).
TQUENLOW_EXPORT void func_CloneModuleConnection();
// The central widget with its layout and the (empty) page stack, inside a
// scroll area.
TQUENLOW_EXPORT QStackedWidget* func_BuildTerminalWindow(QMainWindow* pWindow);
// Grows the window (never shrinks it) until its pages show without
// scrolling, as far as the screen's free area allows; done from the event
// loop, once the pages just added are shown.
TQUENLOW_EXPORT void func_FitTerminalWindow(QMainWindow* pWindow);
// Closes and removes the module's connection and empties the registry.
TQUENLOW_EXPORT void func_ReleaseModuleData();
} // namespace TQuenlow_NS

#endif // TQUENLOW_TERMINAL_H

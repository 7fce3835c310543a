#ifndef TOVIKQUENLOW_GLOBAL_H
#define TOVIKQUENLOW_GLOBAL_H

#include <QtCore/qglobal.h>

// CMake defines TovikQuenlow_EXPORTS while it builds the module library.
#if defined(TovikQuenlow_EXPORTS)
#  define TQUENLOW_EXPORT Q_DECL_EXPORT
#else
#  define TQUENLOW_EXPORT Q_DECL_IMPORT
#endif

#endif // TOVIKQUENLOW_GLOBAL_H

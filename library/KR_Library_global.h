/*
 * Marks the library's symbols as exported when building it with KR_LIBRARY_BUILD defined, and as
 * imported for code that uses it.
 */
#ifndef KR_LIBRARY_GLOBAL_H
#define KR_LIBRARY_GLOBAL_H

#include <QtCore/qglobal.h>

#if defined(KR_LIBRARY_BUILD)
#  define KR_LIBRARY_EXPORT Q_DECL_EXPORT
#else
#  define KR_LIBRARY_EXPORT Q_DECL_IMPORT
#endif

#endif // KR_LIBRARY_GLOBAL_H

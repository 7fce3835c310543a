#ifndef TOVIKQUENLOW_ENTRY_H
#define TOVIKQUENLOW_ENTRY_H

#include "TovikQuenlow_global.h"

#include "KR_Static_NS.h"

#include <QObject>
#include <QString>

// The module library's entry: creates the module object for the calling
// program's application type (and, for a terminal, its sub-module). A
// non-empty pDatabase becomes the module's database name first.
extern "C" TQUENLOW_EXPORT QObject* func_GetLibModule(QObject* pParent, KR_Static_NS::AppType pAppType,
                                                      QString pSubModule, QString pDatabase);

#endif // TOVIKQUENLOW_ENTRY_H

#ifndef KR_MANIFESTREPORTS_H
#define KR_MANIFESTREPORTS_H

#include "TovikQuenlow_global.h"

#include <QDate>

namespace Manifests
{
// The manifest reports as their callers open them: without a parent, run
// modally, released (deleteLater) when they close.
TQUENLOW_EXPORT void func_ExecManifestInfo(QDate pManifest);
TQUENLOW_EXPORT void func_ExecSlabAreaStatistic();
TQUENLOW_EXPORT void func_ExecStrips(QDate pManifest);
} // namespace Manifests

#endif // KR_MANIFESTREPORTS_H

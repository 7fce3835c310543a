/*
 * Each entry point builds one report dialog with no parent, blocks in exec() until the user closes
 * it, then passes it to deleteLater so the event loop destroys it after the call returns.
 */
#include "KR_ManifestReports.h"

#include "Dialog_ManifestInfo.h"
#include "Dialog_SlabAreaStatistic.h"
#include "Dialog_Strips.h"

namespace Manifests
{
void func_ExecManifestInfo(QDate pManifest)
{
    auto* dialog = new Dialog_ManifestInfo(pManifest, nullptr);
    dialog->exec();
    dialog->deleteLater();
}

void func_ExecSlabAreaStatistic()
{
    auto* dialog = new Dialog_SlabAreaStatistic(nullptr);
    dialog->exec();
    dialog->deleteLater();
}

void func_ExecStrips(QDate pManifest)
{
    auto* dialog = new Dialog_Strips(pManifest, nullptr);
    dialog->exec();
    dialog->deleteLater();
}
} // namespace Manifests

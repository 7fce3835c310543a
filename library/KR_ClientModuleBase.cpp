/*
 * Base for client modules. Construction registers three bundled fonts from resources, but only
 * when a GUI application runs. The tab-request and reconnect hooks do nothing by default, and
 * func_MayClose always allows the close.
 */
#include "KR_ClientModuleBase.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

// pName, pAppType and pDatabase are passed unchanged to KR_ModuleBase.
KR_ClientModuleBase::KR_ClientModuleBase(QObject* pParent, const QString& pName, KR_Static_NS::AppType pAppType,
                                         const QString& pDatabase)
    : KR_ModuleBase(pParent, pName, pAppType, pDatabase)
{
    // The font database needs a GUI application; the results are not used.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QFontDatabase::addApplicationFont(QStringLiteral(":/Fonts/liberation-sans-narrow_202.ttf"));
        QFontDatabase::addApplicationFont(QStringLiteral(":/Fonts/swisscl.ttf"));
        QFontDatabase::addApplicationFont(QStringLiteral(":/Fonts/swisscli.ttf"));
    }
}

void KR_ClientModuleBase::slot_SetCurrentTab_ByRequest(QWidget* pPage) { Q_UNUSED(pPage) }

void KR_ClientModuleBase::func_ReconnectingServer(bool pConnected) { Q_UNUSED(pConnected) }

// By default the close is allowed without any check.
bool KR_ClientModuleBase::func_MayClose() { return true; }

/*
 * Sends each "qthelp" URL to the help engine's file data and every other resource to QTextBrowser.
 * While no engine is set, or once the QPointer sees it destroyed, every resource goes to the base.
 */
#include "KR_HelpBrowser.h"

#include <QHelpEngine>

KR_HelpBrowser::KR_HelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
}

void KR_HelpBrowser::func_SetHelpEngine(QHelpEngine* pHelpEngine)
{
    var_HelpEngine = pHelpEngine;
}

QVariant KR_HelpBrowser::loadResource(int pType, const QUrl& pName)
{
    if (pName.scheme() == QLatin1String("qthelp") && var_HelpEngine)
        return QVariant(var_HelpEngine->fileData(pName));
    return QTextBrowser::loadResource(pType, pName);
}

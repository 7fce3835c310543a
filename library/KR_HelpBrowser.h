#ifndef KR_HELPBROWSER_H
#define KR_HELPBROWSER_H

#include "KR_Library_global.h"

#include <QPointer>
#include <QTextBrowser>

class QHelpEngine;

// Page view of the help dialog: "qthelp" URLs come from the help engine.
class KR_LIBRARY_EXPORT KR_HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit KR_HelpBrowser(QWidget* parent = nullptr);

    void func_SetHelpEngine(QHelpEngine* pHelpEngine);
    QVariant loadResource(int pType, const QUrl& pName) override;

private:
    QPointer<QHelpEngine> var_HelpEngine;
};

#endif // KR_HELPBROWSER_H

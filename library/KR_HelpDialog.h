#ifndef KR_HELPDIALOG_H
#define KR_HELPDIALOG_H

#include "KR_Library_global.h"

#include <QDialog>
#include <QUrl>

class QHelpEngine;

namespace Ui
{
class KR_HelpDialog;
}

// The product's help: a compiled help collection with its contents and
// index in tabs and the selected page beside them. Deletes itself when closed.
class KR_LIBRARY_EXPORT KR_HelpDialog : public QDialog
{
    Q_OBJECT

public:
    KR_HelpDialog(QWidget* parent, QString pCollectionFile);
    ~KR_HelpDialog() override;

public slots:
    void slot_ContentSelected(QUrl pLink);

private:
    Ui::KR_HelpDialog* var_Ui = nullptr;
    QHelpEngine* var_HelpEngine = nullptr;
};

#endif // KR_HELPDIALOG_H

#include "KR_HelpDialog.h"

#include "ui_KR_HelpDialog.h"

#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>

KR_HelpDialog::KR_HelpDialog(QWidget* parent, QString pCollectionFile)
    : QDialog(parent), var_Ui(new Ui::KR_HelpDialog)
{
    var_HelpEngine = new QHelpEngine(pCollectionFile, this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    var_Ui->setupUi(this);
    var_Ui->var_TextBrowser->func_SetHelpEngine(var_HelpEngine);
    var_HelpEngine->setupData();
    var_Ui->var_TabWidget->addTab(var_HelpEngine->contentWidget(), tr("Contents"));
    var_Ui->var_TabWidget->addTab(var_HelpEngine->indexWidget(), tr("Index"));
    connect(var_HelpEngine->contentWidget(), &QHelpContentWidget::linkActivated, this,
            &KR_HelpDialog::slot_ContentSelected);
}

KR_HelpDialog::~KR_HelpDialog()
{
    delete var_Ui;
}

void KR_HelpDialog::slot_ContentSelected(QUrl pLink)
{
    var_Ui->var_TextBrowser->setSource(pLink);
}

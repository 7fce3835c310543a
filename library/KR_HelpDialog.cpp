/*
 * Builds a help window around a QHelpEngine that the dialog owns as a child. The engine's content
 * and index widgets become tabs, and every way of choosing an entry ends in slot_ContentSelected,
 * which sets the browser's source; the browser then loads "qthelp" pages through the same engine.
 */
#include "KR_HelpDialog.h"

#include "ui_KR_HelpDialog.h"

#include <QHelpContentWidget>
#include <QHelpContentModel>
#include <QHelpLink>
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
    // One click on a contents entry shows its page (activation alone needs a
    // double click); an index entry shows its page when activated or clicked.
    connect(var_HelpEngine->contentWidget(), &QHelpContentWidget::clicked, this, [this](const QModelIndex& pIndex) {
        if (QHelpContentItem* item = var_HelpEngine->contentModel()->contentItemAt(pIndex))
            slot_ContentSelected(item->url());
    });
    QHelpIndexWidget* index = var_HelpEngine->indexWidget();
    // A single click on an index entry activates it, which emits documentActivated or
    // documentsActivated, handled below.
    connect(index, &QHelpIndexWidget::clicked, index, &QHelpIndexWidget::activateCurrentItem);
    connect(index, &QHelpIndexWidget::documentActivated, this,
            [this](const QHelpLink& pDocument) { slot_ContentSelected(pDocument.url); });
    // With several documents for one keyword the first is shown; an empty list shows nothing.
    connect(index, &QHelpIndexWidget::documentsActivated, this, [this](const QList<QHelpLink>& pDocuments) {
        if (!pDocuments.isEmpty())
            slot_ContentSelected(pDocuments.first().url);
    });
}

KR_HelpDialog::~KR_HelpDialog()
{
    // var_Ui is created with new and is not a QObject child, so it is deleted here; the engine is
    // a child of the dialog and is deleted with it.
    delete var_Ui;
}

void KR_HelpDialog::slot_ContentSelected(QUrl pLink)
{
    var_Ui->var_TextBrowser->setSource(pLink);
}

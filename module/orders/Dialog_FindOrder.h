#ifndef DIALOG_FINDORDER_H
#define DIALOG_FINDORDER_H

#include "TovikQuenlow_global.h"

#include <QDialog>
#include <QModelIndex>
#include <QString>
#include <QStringList>

class QStandardItemModel;
namespace Ui
{
class Dialog_FindOrder;
}

// Finds an order's folders by the order's name under the current-orders and
// the backup roots and hands the chosen folder's path on. The search walks
// the date folders in the GUI thread.
class TQUENLOW_EXPORT Dialog_FindOrder : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog_FindOrder(QWidget* pParent = nullptr);
    ~Dialog_FindOrder() override;

    // The order folders named pOrder in the date folders of pRoot, in name order.
    static QStringList func_FindOrderFolders(const QString& pRoot, const QString& pOrder);
    // One result row per path with the location text.
    void func_AddResultRows(const QStringList& pPaths, const QString& pLocation);

    QStandardItemModel* var_Model;
    QString var_SelectedPath;

signals:
    void signal_FileSelected(QString pPath);

public slots:
    void on_var_PushButton_Find_clicked();
    void on_var_PushButton_OK_clicked();
    void slot_RowSelected(QModelIndex pCurrent, QModelIndex pPrevious);

protected:
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void func_ShowPage(QWidget* pPage);

    Ui::Dialog_FindOrder* ui;
};

#endif // DIALOG_FINDORDER_H

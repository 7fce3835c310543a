#ifndef KR_ORDERACTIONS_H
#define KR_ORDERACTIONS_H

#include "TovikQuenlow_global.h"

#include "KR_LabelPrint.h"
#include "KR_OrderSave.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>

class KR_OrderData;
class QItemSelectionModel;
class QStandardItemModel;
class QWidget;
namespace Order
{
class KR_Item_Part_Errors;
class KR_Model_Order;
}

// What the order screen does with the open order as a whole: save it (checks,
// part errors, database, MINIX folder, reload of the manifests, the order
// asked for again), suspend it or lift its suspension, edit its order and part
// error flags, show its statistic and print its part labels. The screen
// passes its table, order data and parent widget, and connects the signals.
class TQUENLOW_EXPORT KR_OrderActions : public QObject
{
    Q_OBJECT

public:
    KR_OrderActions(Order::KR_Model_Order* pModel, KR_OrderData* pOrderData, QWidget* pParent);
    ~KR_OrderActions() override;

    // The save action. pDrawings: each loaded drawing's texts by part name;
    // pSelection: the parts table's selection, for the rows a check refuses;
    // pReference: the order's stored parts as the page read them (see
    // KR_OrderSave::var_Reference), null when unknown. True when the parts
    // were written into the database; when they were not because the stored
    // parts had changed, signal_StoredOrderChanged follows.
    bool func_Save(const QMap<QString, KR_OrderSave::DrawingTexts>& pDrawings, QItemSelectionModel* pSelection,
                   const QStringList* pReference = nullptr);
    // Suspends the order after asking (or lifts its suspension without asking).
    void func_Suspend(const QString& pUserName);
    // The order error flags; saved when the editable dialog is accepted.
    void func_EditOrderErrors(bool pEditable);
    // The part error flags; they stay in the table until the next save.
    void func_EditPartErrors(bool pEditable);
    // Each row's part (column 1) to its errors item; the last row of a name wins.
    QMap<QString, Order::KR_Item_Part_Errors*> func_PartErrorsMap() const;
    // The statistic dialog; when the statistic cannot be read the failure is
    // said and nothing is shown.
    void func_ShowStatistic();
    // Part labels of the parts (in this order) through the label preview.
    void func_PrintLabels(const QStringList& pParts);

    // The order's suspension in the database; pUser and pDetails may be null.
    // pOpened (when given) tells whether the connection opened.
    bool func_SaveSuspension(const QString& pStatus, const QVariant& pUser, const QVariant& pDetails,
                             bool* pOpened = nullptr);
    // The order's error ids in the database (proc_Order_SaveErrors).
    bool func_SaveOrderErrors();
    // Six-column statistic model ("MANIFEST" ... "QTY") and its program names;
    // false, after a warning with the database's text, when the connection
    // does not open or a statement fails (the model then stays empty).
    bool func_LoadStatistic(QStandardItemModel* pModel, QStringList& pPrograms);
    static QStandardItemModel* func_CreateStatisticModel(QObject* pParent);
    // One label row per part that the database holds for the order; the
    // caller owns the cells. When the order's data cannot be read the failure
    // is said, no row is made and *pRead (when given) is false.
    QList<LabelRow> func_CreateLabelRows(const QStringList& pParts, bool* pRead = nullptr);

    // True while a save or an error dialog works on the page's rows and
    // order data: the page must not clear or reload them then.
    bool func_IsHolding() const { return var_Holding > 0; }

    Order::KR_Model_Order* var_Model;
    KR_OrderData* var_OrderData;
    QWidget* var_Parent;

private:
    // Holds the page's rows for its lifetime; the last one to end emits
    // signal_HoldEnded.
    struct Hold
    {
        explicit Hold(KR_OrderActions* pActions);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        KR_OrderActions* var_Actions;
    };
    int var_Holding = 0;

    // Calls the order's procedure pCall (":date" and ":order" bound to the
    // order, then pValues) on the order connection; warns with pTitle and
    // pText (its "%1" the error) and returns false when it fails.
    bool func_CallOrderProcedure(const QString& pTitle, const QString& pText, const QString& pCall,
                                 const QList<QPair<QString, QVariant>>& pValues, bool* pOpened = nullptr);

signals:
    void signal_SendSocketData(int pCommand, QByteArray pData);
    // Disable the page while saving; enable it again.
    void signal_SetEnabled(bool pEnabled);
    // Ask for the order's reservation again (its folder).
    void signal_RequestOrder(QString pOrderFolder);
    // The order's data changed in the database: reload it.
    void signal_ReloadOrder();
    // No save or dialog holds the page's rows any longer.
    void signal_HoldEnded();
    // A save wrote nothing: someone else saved the order since the page read it.
    void signal_StoredOrderChanged();
};

#endif // KR_ORDERACTIONS_H

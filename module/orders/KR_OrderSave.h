#ifndef KR_ORDERSAVE_H
#define KR_ORDERSAVE_H

#include "TovikQuenlow_global.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class KR_OrderData;
class QDate;
class QItemSelectionModel;
class QSqlRecord;
class QWidget;
namespace Order
{
class KR_Item_Part_Errors;
class KR_Model_Order;
}

// Saving an order's parts: the checks of the parts table, then one
// transaction that writes every part and marks the parts the table no longer
// has as removed. Runs on the order screen's connection
// "MySQL_TovikQuenlow_Order"; boxes go to the parent widget.
class TQUENLOW_EXPORT KR_OrderSave : public QObject
{
    Q_OBJECT

public:
    // The effective values of one row of the order table.
    struct PartValues
    {
        QString part;
        QString ifs;
        QVariant lenght;
        QVariant width;
        QVariant thick;
        QString colour;
        QString sku;
        QString type;
        bool ab = false;
        bool bc = false;
        bool cd = false;
        bool ad = false;
        int pathKey = 0;
        Order::KR_Item_Part_Errors* errors = nullptr;
    };

    // What a part's loaded drawing tells the database: its sinks and hobs and
    // its label features, each joined with ",".
    struct DrawingTexts
    {
        QString objects;
        QString zplObjects;
    };

    KR_OrderSave(Order::KR_Model_Order* pModel, KR_OrderData* pOrderData, QWidget* pParent);

    static PartValues func_ReadPart(const Order::KR_Model_Order* pModel, int pRow);

    // The checks; false when the save must not go on (a box has said why).
    // Failing rows are selected in pSelection, a selection of the table's
    // proxy (none: nothing is selected).
    bool func_CheckProject(QItemSelectionModel* pSelection);
    // The transaction; false when it was rolled back or could not start.
    // With var_Reference set, nothing is written when the stored parts are
    // no longer those of the reference (var_StoredChanged then tells so, and
    // no box is shown: the caller reads the order again and says why).
    bool func_SaveOrderToDatabase();

    // The proc_Order_AddPart values of a row, bound in the statement's order.
    QList<QVariant> func_AddPartValues(const PartValues& pPart) const;

    // One stored part as an order save leaves it: the values a save writes of
    // a row of tmpTable_OrderInfoData (part, sizes, type, slab, polished
    // edges, texts, route, error ids), joined in one text. The edge details
    // are left out: the nesting save writes them too.
    static QString func_StoredRowText(const QSqlRecord& pRecord);
    // The order's stored parts as a save leaves them, one text per part in
    // the order of the parts; what tells whether someone saved the order
    // since. False (pError says why) when they cannot be read.
    static bool func_ReadStoredRows(const QDate& pDate, const QString& pOrder, QStringList* pRows,
                                    QString* pError = nullptr);

    Order::KR_Model_Order* var_Model;
    KR_OrderData* var_OrderData;
    QWidget* var_Parent;
    // Part name (exact) to its drawing's texts; parts without an entry have no drawing.
    QMap<QString, DrawingTexts> var_Drawings;
    // The order's stored parts as the page read them (func_StoredRowText of
    // each, sorted); null: the save compares nothing.
    const QStringList* var_Reference = nullptr;
    // The last save wrote nothing because the stored parts had changed.
    bool var_StoredChanged = false;

    static const QString var_Connection;

signals:
    // A part was written inside the open transaction.
    void signal_PartSaved(int pRow);

private:
    bool func_Fail(const QString& pText);
};

#endif // KR_ORDERSAVE_H

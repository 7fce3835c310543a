#ifndef KR_ORDERSAVEFIXTURES_H
#define KR_ORDERSAVEFIXTURES_H

// The pieces the save, MINIX and order-action tests share: table rows from
// plain values, the recorded boxes and the order-screen connection.

#include "KR_BoxRecorder.h"
#include "KR_Item_Part.h"
#include "KR_MessageBox.h"
#include "KR_Model_Order.h"
#include "KR_ProxyModel.h"
#include "KR_SqlQueryModel.h"
#include "KR_SqlQueryModel_SlabStock.h"
#include "KR_TestDb.h"
#include "TQuenlow_Registry.h"

#include <QStandardItemModel>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace KR_OrderSaveFixtures
{
using KR_BoxRecorder::Box;
using KR_BoxRecorder::recordBoxes;

struct Part
{
    QString part;
    QString ifs;
    double lenght;
    double width;
    double thick;
    QString colour;
    QString sku;
    QString type;
    bool ab = false;
    bool bc = false;
    bool cd = false;
    bool ad = false;
    int path = 0;
};

// Appends the part as an imported (CSV) row.
inline void addPart(Order::KR_Model_Order& pModel, const Part& pPart)
{
    pModel.appendRow(Order::func_CreateOrderRow(pPart.part, pPart.ifs));
    const int row = pModel.rowCount() - 1;
    auto set = [&](int pColumn, const QVariant& pValue) {
        pModel.setData(pModel.index(row, pColumn), pValue, Order::ROLE_CSV);
    };
    set(1, pPart.part);
    set(2, pPart.ifs);
    set(3, pPart.lenght);
    set(4, pPart.width);
    set(5, pPart.thick);
    set(6, pPart.colour);
    set(7, pPart.sku);
    set(8, pPart.type);
    set(9, pPart.ab);
    set(10, pPart.bc);
    set(11, pPart.cd);
    set(12, pPart.ad);
    pModel.setData(pModel.index(row, 13), pPart.path, Order::ROLE_NEW);
}

struct Slab
{
    QString sku;
    QString colour;
    double thickness;
    QString code;
};

// The slab stock: the stored values in UserRole + 1 of the twelve columns.
inline void registerStock(const QList<Slab>& pSlabs)
{
    auto* stock = new KR_SqlQueryModel();
    stock->var_ItemModel = new QStandardItemModel(0, 12, stock);
    for (const Slab& slab : pSlabs) {
        QList<QStandardItem*> row;
        for (int column = 0; column < 12; ++column)
            row.append(new QStandardItem());
        row[0]->setData(slab.sku, Qt::DisplayRole);
        row[0]->setData(slab.sku, Qt::UserRole + 1);
        row[1]->setData(QStringLiteral("Quartz"), Qt::UserRole + 1);
        row[2]->setData(slab.colour, Qt::UserRole + 1);
        row[3]->setData(slab.code, Qt::UserRole + 1);
        row[7]->setData(slab.thickness, Qt::UserRole + 1);
        stock->var_ItemModel->appendRow(row);
    }
    // The lookups by SKU walk the proxy sorted by SKU.
    auto* bySku = new KR_ProxyModel(stock);
    bySku->setSourceModel(stock->var_ItemModel);
    bySku->sort(0, Qt::AscendingOrder);
    stock->var_Proxies.insert(KR_SqlQueryModel_SlabStock::PROXY_BY_SKU, bySku);
    TQuenlow_NS::func_SetSqlModel(TQuenlow_NS::MODEL_SLABS_STOCK, stock);
}

inline void removeConnection(const QString& pName)
{
    if (QSqlDatabase::contains(pName)) {
        QSqlDatabase::database(pName, false).close();
        QSqlDatabase::removeDatabase(pName);
    }
}

// The module's main connection to the test database, under the office
// client's account; the screen's own connection is cloned from it when first
// needed.
inline void connectModule()
{
    removeConnection(QStringLiteral("MySQL_TovikQuenlow_Order"));
    KR_TestDb::openAsOffice(QStringLiteral("MySQL_TovikQuenlow")).close();
}

// A main connection that reaches no server.
inline void unreachableModule()
{
    removeConnection(QStringLiteral("MySQL_TovikQuenlow_Order"));
    removeConnection(QStringLiteral("MySQL_TovikQuenlow"));
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("MySQL_TovikQuenlow"));
    database.setHostName(QStringLiteral("127.0.0.1"));
    database.setPort(1);
    database.setConnectOptions(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=5"));
}

// Rows of a query on the named connection, each row's values joined with "|".
inline QStringList rows(const QString& pConnection, const QString& pStatement)
{
    QStringList result;
    QSqlQuery query(QSqlDatabase::database(pConnection));
    if (!query.exec(pStatement)) {
        result.append(QStringLiteral("ERROR ") + query.lastError().text());
        return result;
    }
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values.append(query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
        result.append(values.join(QLatin1Char('|')));
    }
    return result;
}
} // namespace KR_OrderSaveFixtures

#endif // KR_ORDERSAVEFIXTURES_H

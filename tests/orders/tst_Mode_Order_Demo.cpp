#include "KR_DemoNetwork.h"
#include "KR_ManifestKeysCheck.h"
#include "KR_TestDb.h"

#include "Dialog_Errors_Parts.h"
#include "KR_DxfR12_Icons.h"
#include "KR_DxfR12_Model_Tests.h"
#include "KR_DxfR12_Order.h"
#include "KR_Item_Part.h"
#include "KR_MessageBox.h"
#include "KR_ModuleSettings.h"
#include "KR_Model_Order.h"
#include "KR_Static.h"
#include "Mode_Order.h"
#include "TQuenlow_Loaders.h"
#include "TQuenlow_NS.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using Order::KR_Model_Order;

// The demo plant as a person opens it by hand: the network folders of
// scripts/demo-network.sh, the demo database's settings, layers and stock,
// and the order page opening today's demo orders with every drawing passed.
class tst_Mode_Order_Demo : public QObject
{
    Q_OBJECT

    QTemporaryDir var_Dir;
    std::unique_ptr<QSettings> var_Ini;
    QObject var_Models;
    QStringList var_Boxes;
    QDate var_Today;

    // The order's parts as stored, one line a part: its polish flags AB BC
    // CD AD, its edge texts and its objects and label features, which the
    // saw labels print.
    QStringList storedParts(const QString& pOrder) const
    {
        QStringList parts;
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow")));
        query.prepare(QStringLiteral("SELECT CONCAT_WS(' | ', p.part, CONCAT(p.ab_polished, p.bc_polished, p.cd_polished, "
                                     "p.ad_polished), p.ab_details, p.bc_details, p.cd_details, p.ad_details, p.objects, p.zpl_objects) "
                                     "FROM order_parts p JOIN orders o ON o.id = p.order_id "
                                     "WHERE o.`order` = ? AND o.manifest = ? AND p.removed = 0 ORDER BY p.part"));
        query.addBindValue(pOrder);
        query.addBindValue(var_Today);
        if (!query.exec())
            return {query.lastError().text()};
        while (query.next())
            parts << query.value(0).toString();
        return parts;
    }

private slots:
    void initTestCase()
    {
        KR_REQUIRE_DB();
        QVERIFY(var_Dir.isValid());
        QString error;
        QSqlDatabase db = KR_TestDb::open(QStringLiteral("MySQL_TovikQuenlow"), KR_TestDb::schema(), &error);
        QVERIFY2(db.isOpen(), qPrintable(error));
        TQuenlow_NS::var_DatabaseName = KR_TestDb::schema();
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SELECT `KEY`, `VALUE` FROM view_module_settings")));
        while (query.next())
            KR_Static::var_SqlSettings.insert(TQuenlow_NS::func_SettingKey(query.value(0).toString()), query.value(1));
        QVERIFY(query.exec(QStringLiteral("SELECT CURDATE()")) && query.next());
        var_Today = query.value(0).toDate();

        const QString ini = var_Dir.filePath(QStringLiteral("TovikQuenlow.ini"));
        const QString demoFailed = KR_DemoNetwork::write(var_Dir.filePath(QStringLiteral("network")), ini, var_Dir.filePath(QStringLiteral("srv")));
        QVERIFY2(demoFailed.isEmpty(), qPrintable(demoFailed));
        var_Ini = std::make_unique<QSettings>(ini, QSettings::IniFormat);
        KR_Static::var_Settings.insert(QStringLiteral("TovikQuenlow"), var_Ini.get());

        KR_MessageBox::func_SetHandler([this](KR_MessageBox::Kind, const QString& pTitle, const QString& pText,
                                              QMessageBox::StandardButtons) {
            var_Boxes << pTitle + QLatin1Char('|') + pText;
            return QMessageBox::Ok;
        });
        KR_ModuleSettings::func_ReadSettings(KR_ModuleSettings::KIND_OFFICE_CLIENT);
        TQuenlow_NS::func_LoadOfficeClientModels(&var_Models);
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(var_Boxes.join(QLatin1Char('\n'))));
    }

    void cleanupTestCase()
    {
        KR_MessageBox::func_SetHandler({});
        KR_Static::var_Settings.remove(QStringLiteral("TovikQuenlow"));
    }

    void demoOrderPasses_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("cutouts"); // part=sinks and hobs, of the parts that have them
        QTest::newRow("two colours, worktops and upstands")
            << QStringLiteral("100240") << QStringList{"A=Hob", "B=Polished Sink"};
        QTest::newRow("island, splashback and upstand") << QStringLiteral("100241") << QStringList();
    }

    // The orders of today that have a project file: every part has its
    // drawing, every drawing test passes, the outline gives the part's
    // stored size and the cut-outs are found as sinks and hobs.
    void demoOrderPasses()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, cutouts);
        var_Boxes.clear();
        QMap<QString, QSizeF> sizes;
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("MySQL_TovikQuenlow")));
        query.prepare(QStringLiteral("SELECT p.part, p.lenght, p.width FROM order_parts p JOIN orders o ON o.id = p.order_id "
                                     "WHERE o.`order` = ? AND o.manifest = ?"));
        query.addBindValue(order);
        query.addBindValue(var_Today);
        QVERIFY(query.exec());
        while (query.next())
            sizes.insert(query.value(0).toString(), QSizeF(query.value(1).toDouble(), query.value(2).toDouble()));
        QVERIFY(!sizes.isEmpty());

        Mode_Order page(nullptr);
        QByteArray data = QStringLiteral("%1|%2|0|tester").arg(var_Today.toString(Qt::ISODate), order).toUtf8();
        QVERIFY(page.func_ReservationAnswer(data));
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(var_Boxes.join(QLatin1Char('\n'))));
        QCOMPARE(QStringList(page.var_Drawings.keys()), QStringList(sizes.keys()));

        QStringList found;
        for (int row = 0; row < page.var_Model.rowCount(); ++row) {
            const QString part = page.var_Model.index(row, KR_Model_Order::COL_PART).data(Order::ROLE_VALUE).toString();
            KR_DxfR12_Order* drawing = page.var_Drawings.value(part);
            QVERIFY2(drawing, qPrintable(part));
            const QAbstractItemModel* tests = drawing->var_Model_Tests;
            QStringList failed;
            for (int test = 0; test < tests->rowCount(); ++test) {
                const QIcon result = tests->index(test, 0).data(Qt::DecorationRole).value<QIcon>();
                if (result.cacheKey() != KR_DxfR12_Icons::func_Check().cacheKey())
                    failed << tests->index(test, 1).data().toString() + QLatin1Char(' ')
                                  + tests->index(test, 2).data().toString();
            }
            QVERIFY2(tests->rowCount() == 8 && failed.isEmpty(), qPrintable(part + QLatin1String(": ") + failed.join(QLatin1String("; "))));
            QCOMPARE(page.var_Model.index(row, KR_Model_Order::COL_DXF).data(Order::ROLE_DXF).toInt(), 1);
            QCOMPARE(page.var_Model.index(row, KR_Model_Order::COL_LENGHT).data(Order::ROLE_DXF).toDouble(),
                     sizes.value(part).width());
            QCOMPARE(page.var_Model.index(row, KR_Model_Order::COL_WIDTH).data(Order::ROLE_DXF).toDouble(),
                     sizes.value(part).height());
            const QStringList kinds = drawing->func_GetSinksAndHobs();
            if (!kinds.isEmpty())
                found << part + QLatin1Char('=') + kinds.join(QLatin1Char(','));
        }
        found.sort();
        QCOMPARE(found, cutouts);
    }

    void unchangedSaveKeepsLabels_data()
    {
        QTest::addColumn<QString>("order");
        // part | flags AB BC CD AD | edge texts AB, BC, CD, AD | objects | label features
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("worktops with polished sides, upstands with a polished top")
            << QStringLiteral("100240")
            << QStringList{"A | 0000 | Polish | Raw | Raw | Polish | Hob | Hob",
                           "B | 0000 | Polish | Raw | Raw | Raw | Polished Sink | Polished Sink",
                           "U1 | 0100 | Raw 100.0 | Polish 2900.0 | Raw 100.0 | Raw 2900.0 |  | ",
                           "U2 | 0100 | Raw 60.0 | Polish 600.0 | Raw 60.0 | Raw 600.0 |  | "};
        QTest::newRow("island, splashback with three polished sides, upstand")
            << QStringLiteral("100241")
            << QStringList{"A | 0000 | Polish | Polish | Polish | Polish |  | ",
                           "S1 | 1110 | Polish 700.0 | Polish 1500.0 | Polish 700.0 | Raw 1500.0 |  | ",
                           "U1 | 0100 | Raw 100.0 | Polish 1500.0 | Raw 100.0 | Raw 1500.0 |  | "};
    }

    // A nested demo order opened and saved with nothing changed on the page,
    // as the planner does it: the flags the drawings give and the texts the
    // save writes are the stored ones, so the saw labels print the same
    // edges and features afterwards.
    void unchangedSaveKeepsLabels()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, parts);
        const QStringList seeded = storedParts(order);

        var_Boxes.clear();
        Mode_Order page(nullptr);
        page.func_LoadData();
        QByteArray data = QStringLiteral("%1|%2|0|tester").arg(var_Today.toString(Qt::ISODate), order).toUtf8();
        QVERIFY(page.func_ReservationAnswer(data));
        QCOMPARE(page.var_OpenMode, Mode_Order::OPEN_MODE_RESERVED);
        QAction* save = page.func_GetAction(QStringLiteral("save"));
        QVERIFY(save);
        QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), 20000);
        // The part errors come up for review and are closed as they are.
        QTimer review;
        review.setInterval(10);
        bool reviewed = false;
        connect(&review, &QTimer::timeout, this, [&review, &reviewed]() {
            if (auto* dialog = qobject_cast<Dialog_Errors_Parts*>(QApplication::activeModalWidget())) {
                review.stop();
                reviewed = true;
                dialog->close();
            }
        });
        review.start();
        save->trigger();
        QVERIFY(reviewed);
        QCOMPARE(var_Boxes, QStringList{QStringLiteral("Save Order|The Order has been saved successfully")});
        // One text, so that a failure names every part that changed.
        QCOMPARE(storedParts(order).join(QLatin1Char('\n')), seeded.join(QLatin1Char('\n')));
        QCOMPARE(seeded, parts);
    }

    // Today's quartz order with two colours: the page offers quartz and its
    // colours with the order's first colour chosen, and the save's checks
    // find the parts' colours to be the order's.
    void orderMaterialAndColours()
    {
        var_Boxes.clear();
        Mode_Order page(nullptr);
        page.func_LoadData();
        QByteArray data = QStringLiteral("%1|100240|0|tester").arg(var_Today.toString(Qt::ISODate)).toUtf8();
        QVERIFY(page.func_ReservationAnswer(data));
        QCOMPARE(page.var_LineEdit_MinixColours->text(), QStringLiteral("ARCTIC WHITE, CONCRETE GREY"));
        const bool checked = page.func_CheckProject();
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(var_Boxes.join(QLatin1Char('\n'))));
        QVERIFY(checked);
        QCOMPARE(page.var_ComboBox_Material->currentText(), QStringLiteral("QUARTZ"));
        QStringList colours;
        for (int row = 0; row < page.var_ComboBox_Colour->count(); ++row)
            colours << page.var_ComboBox_Colour->itemText(row);
        QCOMPARE(colours, (QStringList{"Arctic White", "Calacatta Gold", "Concrete Grey", "Nero Black"}));
        QCOMPARE(page.var_ComboBox_Colour->currentText(), QStringLiteral("Arctic White"));
    }

    void fieldsShowTheirStart_data()
    {
        // The page's width in the office client's window: the window's less
        // its margins (4), and less the Folders dock as it opens (276).
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cut"); // the Minix field is narrower than the colours
        QTest::newRow("office screen, no docks") << 1916 << false;
        QTest::newRow("office screen, beside the Folders dock") << 1640 << true;
        QTest::newRow("laptop screen, no docks") << 1362 << true;
    }

    // Today's quartz order with two colours opened on the page in the
    // program's look (Fusion, 8 points, its style sheet) at the widths the
    // office client gives it: its Minix colours, wider than their field
    // beside a dock or on a laptop, show from their start, whole in the
    // field's tooltip after what the field is; every other field of the
    // order shows its value from its start too.
    void fieldsShowTheirStart()
    {
        QFETCH(int, width);
        QFETCH(bool, cut);
        const QFont font = QApplication::font();
        const QString style = QApplication::style()->name();
        QFont small = font;
        small.setPointSize(8);
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::setFont(small);
        QFile sheet(qEnvironmentVariable("KR_SOURCE_DIR") + QStringLiteral("/resources/stylesheets/default.qss"));
        QVERIFY(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
        const auto look = qScopeGuard([font, style]() {
            qApp->setStyleSheet(QString());
            QApplication::setFont(font);
            QApplication::setStyle(style);
        });

        var_Boxes.clear();
        Mode_Order page(nullptr);
        page.func_LoadData();
        page.resize(width, 1000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QByteArray data = QStringLiteral("%1|100240|0|tester").arg(var_Today.toString(Qt::ISODate)).toUtf8();
        QVERIFY(page.func_ReservationAnswer(data));
        QVERIFY2(var_Boxes.isEmpty(), qPrintable(var_Boxes.join(QLatin1Char('\n'))));
        QLineEdit* minix = page.var_LineEdit_MinixColours;
        const QString colours = QStringLiteral("ARCTIC WHITE, CONCRETE GREY");
        QCOMPARE(minix->text(), colours);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (cut)
            QVERIFY2(!KR_ManifestKeysCheck::fieldsCut({minix}).isEmpty(), qPrintable(QString::number(minix->width())));
        QStringList shownLater;
        for (QLineEdit* field : {page.var_LineEdit_Manifest, page.var_LineEdit_Order, minix, page.var_Suspend_Status,
                                 page.var_Suspend_User, page.var_Suspend_Details, page.var_Suspend_Time}) {
            field->grab();
            const int from = field->cursorPositionAt(QPoint(0, field->height() / 2));
            if (field->cursorPosition() != 0 || from != 0)
                shownLater << QStringLiteral("%1 \"%2\" from %3, cursor at %4")
                                  .arg(field->objectName(), field->text())
                                  .arg(from)
                                  .arg(field->cursorPosition());
        }
        QCOMPARE(shownLater.join(QStringLiteral("; ")), QString());
        QCOMPARE(minix->toolTip(), QStringLiteral("Minix Colours: ") + colours);
    }
};

QTEST_MAIN(tst_Mode_Order_Demo)
#include "tst_Mode_Order_Demo.moc"

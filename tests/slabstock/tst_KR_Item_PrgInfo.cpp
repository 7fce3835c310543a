/*
 * Tests the program-information model built by func_CreatePrgInfoModel, the cells made by
 * func_CreatePrgInfoRow, and the rework badge drawn by KR_PrgInfoRework_ItemDelegate. initTestCase
 * sets the shared unit and precision globals first, because cells() expects size text formatted
 * with them. Roles are written as raw numbers: 0 is Qt::DisplayRole and 258 is Qt::UserRole + 2.
 * Rows that no model takes are deleted by hand, and rows appended to a model are deleted with that
 * model.
 */
#include "KR_Item_PrgInfo.h"
#include "KR_Item_PrgInfo_Root.h"
#include "KR_PrgInfoRework_ItemDelegate.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_PrgInfo.h"

#include <QDate>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTest>

#include <memory>

using namespace TQuenlow_NS;

// The program-information cells, the model's headers and the rework badge.
class tst_KR_Item_PrgInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Metric millimetres at a precision of 0.1 is why the "length" row expects "2440.0" and
        // not "2440".
        var_UnitsDisplay = METRIC_MM;
        var_PrecisionOrder = 0.1;
    }

    void model()
    {
        // The model has no parent, so the unique_ptr alone owns it and deletes the appended row
        // with it.
        std::unique_ptr<QStandardItemModel> model(func_CreatePrgInfoModel(nullptr));
        QStringList headers;
        for (int column = 0; column < model->columnCount(); ++column)
            headers << model->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headers, QStringList({"", "MANIFESTS", "ORDER", "PART", "TYPE", "LENGHT", "WIDTH", "THICK", "QTY", ""}));
        QCOMPARE(model->rowCount(), 0);
        const QList<QStandardItem*> row = func_CreatePrgInfoRow(1);
        QList<int> alignments;
        for (QStandardItem* item : row)
            alignments << item->data(Qt::TextAlignmentRole).toInt();
        // These are Qt alignment flags: 132 is AlignHCenter | AlignVCenter for the part column,
        // 130 is AlignRight | AlignVCenter for the four numeric columns, and 0 means no alignment
        // was set.
        QCOMPARE(alignments, QList<int>({0, 0, 0, 132, 0, 130, 130, 130, 130, 0}));
        // Appending hands ownership of the row's items to the model.
        model->appendRow(row);
    }

    // Each column's cell: what it shows and returns after a series of sets
    // (role, value), the sets applied in order to a new cell of the row.
    void cells_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariantList>("sets");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");
        const QDate date(2026, 12, 12);
        QTest::newRow("date unset") << 1 << QVariantList{} << 0 << QVariant(QString());
        // The date is set through Qt::UserRole + 2 and shows as text with dashes, while the same
        // role still returns the QDate.
        QTest::newRow("date") << 1 << QVariantList{258, date} << 0 << QVariant("12-12-2026");
        QTest::newRow("date raw") << 1 << QVariantList{258, date} << 258 << QVariant(date);
        QTest::newRow("length unset") << 5 << QVariantList{} << 0 << QVariant(QString());
        QTest::newRow("length") << 5 << QVariantList{258, 2440.0} << 0 << QVariant("2440.0");
        QTest::newRow("plain") << 2 << QVariantList{0, "100231"} << 258 << QVariant("100231");
        // Role 259 adds a part to the list: the repeated "12" and the empty string are dropped,
        // giving "12, 3".
        QTest::newRow("parts appended") << 3 << QVariantList{259, "12", 259, "3", 259, "12", 259, ""} << 0
                                        << QVariant("12, 3");
        // Setting Qt::DisplayRole replaces the whole accumulated list.
        QTest::newRow("parts replaced") << 3 << QVariantList{259, "12", 259, "3", 0, "7"} << 0 << QVariant("7");
        // The root cell shows no text even when display text is set; its data sits only in the
        // roles it stores.
        QTest::newRow("root display ignored") << 0 << QVariantList{0, "x"} << 0 << QVariant(QString());
        QTest::newRow("root raw") << 0 << QVariantList{0, "x", 258, "raw"} << 258 << QVariant("raw");
        // A record role that was never set gives an invalid QVariant, not an empty string.
        QTest::newRow("root record unset") << 0 << QVariantList{} << 259 << QVariant();
        QTest::newRow("root record") << 0 << QVariantList{270, true} << 270 << QVariant(true);
        QTest::newRow("root other role") << 0 << QVariantList{276, "std"} << 276 << QVariant("std");
        // The quantity column returns the qint64 itself as display data, not formatted text.
        QTest::newRow("quantity") << 8 << QVariantList{258, qint64(2)} << 0 << QVariant(qint64(2));
    }
    void cells()
    {
        QFETCH(int, column);
        QFETCH(QVariantList, sets);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        const QList<QStandardItem*> row = func_CreatePrgInfoRow(0);
        // The stop condition i + 1 < size reads the pairs in order and drops a trailing unpaired
        // value.
        for (qsizetype i = 0; i + 1 < sets.size(); i += 2)
            row.at(column)->setData(sets.at(i + 1), sets.at(i).toInt());
        QCOMPARE(row.at(column)->data(role), expected);
        // These items never went into a model, so the test must delete them.
        qDeleteAll(row);
    }

    // The badge: wide enough for "REWORK"; very light red on a rework row,
    // very light grey otherwise, solid red when selected.
    void badge_data()
    {
        QTest::addColumn<bool>("rework");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("rework") << true << false << QColor::fromHsl(0, 255, 242);
        QTest::newRow("plain") << false << false << QColor::fromHsl(-1, 0, 242);
        QTest::newRow("selected") << true << true << QColor(Qt::red);
    }
    void badge()
    {
        QFETCH(bool, rework);
        QFETCH(bool, selected);
        QFETCH(QColor, fill);
        QStandardItemModel model(0, PRGINFO_COLUMNS);
        model.appendRow(func_CreatePrgInfoRow(0));
        const QModelIndex index = model.index(0, 0);
        model.setData(index, rework, KR_Item_PrgInfo_Root::ROLE_REWORK);
        // The delegate needs no parent here; it lives only for the scope of this test.
        KR_PrgInfoRework_ItemDelegate delegate(nullptr);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 20, 24);
        option.state = selected ? QStyle::State_Selected : QStyle::State_None;
        const int textWidth = option.fontMetrics.boundingRect(QStringLiteral("REWORK")).width();
        // A rework badge must fit the word plus 18 pixels; a plain one still needs at least 18
        // pixels.
        if (rework)
            QVERIFY(delegate.sizeHint(option, index).width() >= textWidth + 18);
        else
            QVERIFY(delegate.sizeHint(option, index).width() >= 18);

        // The image is wider than option.rect, so a wider sizeHint could still be painted, and the
        // transparent fill shows any pixel the delegate left unpainted.
        QImage image(120, 24, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            // The inner scope ends the QPainter before the pixels are read.
            QPainter painter(&image);
            delegate.paint(&painter, option, index);
        }
        // Inside the badge, left of its centred text.
        QCOMPARE(image.pixelColor(4, 12).rgb(), fill.rgb());
    }
};

QTEST_MAIN(tst_KR_Item_PrgInfo)
#include "tst_KR_Item_PrgInfo.moc"

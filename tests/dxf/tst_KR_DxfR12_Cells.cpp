/*
 * Tests the DXF R12 table cell classes by writing them with setData and reading them back on Qt
 * roles. The tests cover display and value roles mirroring each other, the used counter, colour
 * backgrounds, number and angle text under the TQuenlow_NS precision globals, and points taken
 * from coordinate child rows. They also check that metadata cells dispose of the loop and switch
 * objects they reference. The remaining tests compare KR_DxfR12_Number parsing with QByteArray
 * conversions, check the ACI colour lookup, and verify the column layout of rows built by
 * KR_DxfR12_Model_Entities. Each test that changes a precision global holds a
 * KR_DxfTest::ShellValues for its whole scope.
 */
#include "KR_DxfTest.h"

#include "KR_DxfR12_AciColours.h"
#include "KR_DxfR12_Active.h"
#include "KR_DxfR12_Icons.h"
#include "KR_DxfR12_Loop.h"
#include "KR_DxfR12_MDPack.h"
#include "KR_DxfR12_Model_Entities.h"
#include "KR_DxfR12_Number.h"
#include "KR_Item_DxfR12.h"
#include "KR_Item_DxfR12_Angle.h"
#include "KR_Item_DxfR12_Colour.h"
#include "KR_Item_DxfR12_Coords.h"
#include "KR_Item_DxfR12_Double.h"
#include "KR_Item_DxfR12_MetaData.h"
#include "KR_Item_DxfR12_OnOff.h"
#include "KR_Item_DxfR12_Result.h"
#include "KR_Item_DxfR12_Used.h"

#include <QBrush>
#include <QGraphicsLineItem>
#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <cmath>
#include <limits>

namespace
{
// The role the tests read as a cell's kept value, separate from its display text.
constexpr int ROLE_VALUE = Qt::UserRole + 4;

// Writes x, y and the angle into the value role of columns 0, 1 and 3 of a coordinate row and
// leaves the other columns as created, so the row must have at least four items.
QList<QStandardItem*> pointRow(double pX, double pY, double pAngle = 0.0)
{
    QList<QStandardItem*> row = KR_DxfR12_Model_Entities::func_CreateRow_Coords(0);
    row[0]->setData(pX, ROLE_VALUE);
    row[1]->setData(pY, ROLE_VALUE);
    row[3]->setData(pAngle, ROLE_VALUE);
    return row;
}
} // namespace

// The table cells of the drawings and the colour index.
class tst_KR_DxfR12_Cells : public QObject
{
    Q_OBJECT

private slots:
    // A fresh cell has both flag roles false, -1 in UserRole + 3, no value and left alignment.
    void baseCell()
    {
        KR_Item_DxfR12 cell;
        QCOMPARE(cell.data(Qt::UserRole + 1).toBool(), false);
        QCOMPARE(cell.data(Qt::UserRole + 2).toBool(), false);
        QCOMPARE(cell.data(Qt::UserRole + 3).toInt(), -1);
        QVERIFY(!cell.data(ROLE_VALUE).isValid());
        QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));

        // Value and display mirror each other both ways: writing either one can be read back
        // through the other.
        cell.setData(QStringLiteral("LINE"), ROLE_VALUE);
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), QStringLiteral("LINE"));
        cell.setData(QStringLiteral("0"), Qt::DisplayRole);
        QCOMPARE(cell.data(ROLE_VALUE).toString(), QStringLiteral("0"));
        cell.setData(true, Qt::UserRole + 1);
        cell.setData(62, Qt::UserRole + 3);
        QCOMPARE(cell.data(Qt::UserRole + 1).toBool(), true);
        QCOMPARE(cell.data(Qt::UserRole + 3).toInt(), 62);
    }

    // Each of the three setData calls must emit exactly one dataChanged, the alignment change
    // included, and the model must then serve the new values.
    void cellsInAModelAnnounceChanges()
    {
        QStandardItemModel model(0, 2);
        auto* text = new KR_Item_DxfR12;
        auto* colour = new KR_Item_DxfR12_Colour;
        model.appendRow({text, colour});
        QSignalSpy changed(&model, &QStandardItemModel::dataChanged);
        text->setData(QStringLiteral("A"), Qt::EditRole);
        colour->setData(3, Qt::EditRole);
        text->setData(int(Qt::AlignRight), Qt::TextAlignmentRole);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("A"));
        QCOMPARE(model.index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
        QCOMPARE(model.index(0, 1).data().toInt(), 3);
    }

    // The used cell counts writes: true, true and then false leave it used (+1 +1 -1 = 1), and a
    // second false brings it to unused. Its display text stays empty, and the icon exists only
    // while the cell is used.
    void usedCellCounts()
    {
        KR_Item_DxfR12_Used cell;
        QVERIFY(!cell.data(ROLE_VALUE).toBool());
        cell.setData(true, Qt::DisplayRole);
        cell.setData(true, Qt::DisplayRole);
        cell.setData(false, Qt::DisplayRole);
        QVERIFY(cell.data(ROLE_VALUE).toBool());
        QVERIFY(cell.data(Qt::DecorationRole).isValid());
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), QString());
        cell.setData(false, Qt::DisplayRole);
        QVERIFY(!cell.data(ROLE_VALUE).toBool());
        QVERIFY(qvariant_cast<QIcon>(cell.data(Qt::DecorationRole)).isNull());
        // A false written at zero, followed by a true written straight into the value role, reads
        // as used. The cell never becomes editable.
        cell.setData(false, Qt::DisplayRole);
        cell.setData(true, ROLE_VALUE);
        QVERIFY(cell.data(ROLE_VALUE).toBool());
        QVERIFY(!cell.isEditable());
    }

    // The shown number is the magnitude of the input, while the kept value keeps the sign. For
    // example, -7 shows 7, keeps -7 and gets a black background. Text such as "160" is read as a
    // number.
    void colourCell_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QColor>("background");
        QTest::newRow("layer off") << QVariant(-7) << 7 << -7 << QColor(0, 0, 0);
        QTest::newRow("red") << QVariant(1) << 1 << 1 << QColor(255, 0, 0);
        QTest::newRow("text") << QVariant(QStringLiteral("160")) << 160 << 160 << QColor(0, 63, 255);
        QTest::newRow("last") << QVariant(-255) << 255 << -255 << QColor(179, 179, 179);
    }
    // A fresh cell has no value and a white foreground brush before any write.
    void colourCell()
    {
        QFETCH(QVariant, value);
        QFETCH(int, shown);
        QFETCH(int, kept);
        QFETCH(QColor, background);
        KR_Item_DxfR12_Colour cell;
        QVERIFY(!cell.data(ROLE_VALUE).isValid());
        QCOMPARE(qvariant_cast<QBrush>(cell.data(Qt::ForegroundRole)).color(), QColor(Qt::white));
        cell.setData(value, Qt::EditRole);
        QCOMPARE(cell.data(Qt::DisplayRole).toInt(), shown);
        QCOMPARE(cell.data(ROLE_VALUE).toInt(), kept);
        QCOMPARE(qvariant_cast<QBrush>(cell.data(Qt::BackgroundRole)).color(), background);
        // Magnitudes above 255 change nothing at all.
        cell.setData(300, Qt::DisplayRole);
        cell.setData(-256, ROLE_VALUE);
        QCOMPARE(cell.data(ROLE_VALUE).toInt(), kept);
        QCOMPARE(qvariant_cast<QBrush>(cell.data(Qt::BackgroundRole)).color(), background);
    }

    // Any edit, even text, sets the value to true and keeps the display text empty. The value role
    // alone can set it back to false.
    void onOffCell()
    {
        KR_Item_DxfR12_OnOff cell;
        cell.setData(QStringLiteral("x"), Qt::EditRole);
        QCOMPARE(cell.data(ROLE_VALUE), QVariant(true));
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), QString());
        cell.setData(false, ROLE_VALUE);
        QCOMPARE(cell.data(ROLE_VALUE), QVariant(false));
    }

    // The tables' icons, read when first painted, show their files.
    void iconsShowTheirFiles()
    {
        // Each shared icon is paired with the resource path it must match, held by reference so
        // the tested icons themselves are compared.
        const struct
        {
            const QIcon& icon;
            const char* file;
        } icons[] = {{KR_DxfR12_Icons::func_SunOn(), ":/Icons/Sun/On.png"},
                     {KR_DxfR12_Icons::func_SunOff(), ":/Icons/Sun/Off.png"},
                     {KR_DxfR12_Icons::func_Check(), ":/Icons/Check/Check_16x16.png"},
                     {KR_DxfR12_Icons::func_Warning(), ":/Icons/Warning_16x16.png"}};
        for (const auto& expected : icons) {
            // An icon of a path nobody registered is not null: the picture must load.
            const QPixmap picture{QString::fromLatin1(expected.file)};
            QVERIFY2(!picture.isNull(), expected.file);
            QVERIFY2(!expected.icon.pixmap(16, 16).isNull(), expected.file);
            const QIcon file{QString::fromLatin1(expected.file)};
            QVERIFY2(!file.isNull(), expected.file);
            QVERIFY(!expected.icon.isNull());
            // The icon must match an icon loaded from the same file in its sizes and in its 16x16
            // normal and disabled images, so it is the file's own picture.
            QCOMPARE(expected.icon.availableSizes(), file.availableSizes());
            QCOMPARE(expected.icon.pixmap(16, 16).toImage(), file.pixmap(16, 16).toImage());
            QCOMPARE(QIcon(expected.icon).pixmap(16, 16, QIcon::Disabled).toImage(),
                     file.pixmap(16, 16, QIcon::Disabled).toImage());
        }
    }

    // A result cell shows an icon instead of text, cannot be edited and is centred.
    void resultCell()
    {
        KR_Item_DxfR12_Result cell;
        cell.setData(true, Qt::DisplayRole);
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), QString());
        QVERIFY(cell.data(Qt::DecorationRole).isValid());
        QVERIFY(!cell.isEditable());
        QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    }

    // Text is right-justified to eight characters, with decimals that follow the precision: 0.001
    // gives three, 0.1 gives one, 1 gives none and 0.005 gives two. Longer values overflow the
    // width, "abc" shows 0.000, a null value shows nothing, and a zero precision keeps three
    // decimals.
    void numberCell_data()
    {
        QTest::addColumn<double>("precision");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0.001") << 0.001 << QVariant(12.3456) << "  12.346";
        QTest::newRow("0.1") << 0.1 << QVariant(12.3456) << "    12.3";
        QTest::newRow("1") << 1.0 << QVariant(12.3456) << "      12";
        QTest::newRow("0.005") << 0.005 << QVariant(12.3456) << "   12.35";
        QTest::newRow("initial") << 0.001 << QVariant(12.5) << "  12.500";
        QTest::newRow("wide") << 0.001 << QVariant(-123456.5) << "-123456.500";
        QTest::newRow("text value") << 0.001 << QVariant(QStringLiteral("90")) << "  90.000";
        QTest::newRow("not a number") << 0.001 << QVariant(QStringLiteral("abc")) << "   0.000";
        QTest::newRow("null") << 0.001 << QVariant() << "";
        QTest::newRow("zero precision keeps three decimals") << 0.0 << QVariant(1.5) << "   1.500";
    }
    void numberCell()
    {
        KR_DxfTest::ShellValues restore;
        QFETCH(double, precision);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        KR_Item_DxfR12_Double cell;
        cell.setData(value, Qt::EditRole);
        // The precision is set after the value is written, so the text is formatted when it is
        // read, using the current global.
        TQuenlow_NS::var_DxfPrecision = precision;
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), shown);
        // The value role returns the variant exactly as written, text and null included.
        QCOMPARE(cell.data(ROLE_VALUE), value);
        QCOMPARE(cell.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    }

    // Angles follow var_DxfTangencyPrecision: the starting setting gives two decimals for 90, and
    // 0.1 gives one.
    void angleCell()
    {
        KR_DxfTest::ShellValues restore;
        KR_Item_DxfR12_Angle cell;
        cell.setData(90, ROLE_VALUE);
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), QStringLiteral("   90.00"));
        TQuenlow_NS::var_DxfTangencyPrecision = 0.1;
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), QStringLiteral("    90.0"));
    }

    // The rounded points are read as the shown text reads: halves of the
    // last decimal, binary fractions and signs included.
    void shownValueReadsAsTheText_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("half up") << 1.0625;
        QTest::newRow("negative half") << -2.0625;
        QTest::newRow("below half") << 0.0004999;
        QTest::newRow("negative zero") << -0.0001;
        QTest::newRow("large") << 123456789.1234567;
        QTest::newRow("tiny") << 1e-300;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    }
    // For three precisions, func_ShownValue must equal the number read back from the trimmed
    // display text, and NaN counts as equal only to NaN.
    void shownValueReadsAsTheText()
    {
        KR_DxfTest::ShellValues restore;
        QFETCH(double, value);
        for (double precision : {0.001, 0.01, 0.5}) {
            TQuenlow_NS::var_DxfPrecision = precision;
            KR_Item_DxfR12_Double cell;
            cell.setData(value, ROLE_VALUE);
            const double text = cell.data(Qt::DisplayRole).toString().trimmed().toDouble();
            const double shown = cell.func_ShownValue();
            QVERIFY2(text == shown || (std::isnan(text) && std::isnan(shown)),
                     qPrintable(QStringLiteral("%1 %2").arg(text).arg(shown)));
        }
    }

    void numbersParseAsQtDoes_data()
    {
        QTest::addColumn<QByteArray>("text");
        for (const char* text : {"0", "-0", "12.5", "+7.25", "1.", ".5", "-.5", "1e5", "1E-3", "2.5e+2", "1e999", "nan",
                                 "inf", "-inf", "NaN", "infinity", "0x10", "1,5", "", "-", "e5", "1e", "12abc", "007",
                                 "123456789012", "99999999999999999999", "0.1000000000000000055511151231257827"})
            QTest::newRow(text) << QByteArray(text);
    }
    // Both the byte and QVariant forms of func_ToDouble must equal Qt's result, except that
    // non-finite results become 0. func_ToInt must equal QByteArray::toInt on every input, empty
    // and malformed ones included.
    void numbersParseAsQtDoes()
    {
        QFETCH(QByteArray, text);
        // Qt's number, except that "nan", "inf" and overflows give 0.
        const double qt = text.toDouble();
        const double expected = std::isfinite(qt) ? qt : 0.0;
        const double parsed = KR_DxfR12_Number::func_ToDouble(text);
        QVERIFY(parsed == expected);
        QVERIFY(KR_DxfR12_Number::func_ToDouble(QVariant(QString::fromLatin1(text))) == expected);
        QCOMPARE(KR_DxfR12_Number::func_ToInt(text), text.toInt());
    }

    // With two rows, roles 5 and 11 give the first point as stored, and role 6 rounds it (1.0004
    // to 1.0). Roles 8 and 9 give the second point, role 7 gives the first angle, role 10 rounds
    // the second angle (190.004 to 190.0), and role 12 stays at the origin.
    void coordsWithTwoRows()
    {
        KR_Item_DxfR12_Coords cell;
        cell.appendRow(pointRow(1.0004, 2.0, 10.0));
        cell.appendRow(pointRow(3, 4, 190.004));
        QCOMPARE(cell.data(Qt::UserRole + 5).toPointF(), QPointF(1.0004, 2.0));
        QCOMPARE(cell.data(Qt::UserRole + 11).toPointF(), QPointF(1.0004, 2.0));
        QCOMPARE(cell.data(Qt::UserRole + 6).toPointF(), QPointF(1.0, 2.0));
        QCOMPARE(cell.data(Qt::UserRole + 8).toPointF(), QPointF(3, 4));
        QCOMPARE(cell.data(Qt::UserRole + 9).toPointF(), QPointF(3, 4));
        QCOMPARE(cell.data(Qt::UserRole + 12).toPointF(), QPointF(0, 0));
        QCOMPARE(cell.data(Qt::UserRole + 7).toDouble(), 10.0);
        QCOMPARE(cell.data(Qt::UserRole + 10).toDouble(), 190.0);
    }

    void coordsWithOneAndThreeRows()
    {
        // With one row, only role 12 carries a point; the other point and angle roles read as
        // zero.
        KR_Item_DxfR12_Coords one;
        one.appendRow(pointRow(5, 6));
        QCOMPARE(one.data(Qt::UserRole + 12).toPointF(), QPointF(5, 6));
        for (int role : {5, 6, 8, 9})
            QCOMPARE(one.data(Qt::UserRole + role).toPointF(), QPointF(0, 0));
        QCOMPARE(one.data(Qt::UserRole + 7).toDouble(), 0.0);
        QCOMPARE(one.data(Qt::UserRole + 10).toDouble(), 0.0);

        // With three rows, role 12 gives the first point, role 6 the second and role 9 the third,
        // while roles 7 and 10 give the angles of the second and third rows.
        KR_Item_DxfR12_Coords three;
        three.appendRow(pointRow(0, 0));
        three.appendRow(pointRow(1, 1, 45));
        three.appendRow(pointRow(2, 2, 135));
        QCOMPARE(three.data(Qt::UserRole + 12).toPointF(), QPointF(0, 0));
        QCOMPARE(three.data(Qt::UserRole + 6).toPointF(), QPointF(1, 1));
        QCOMPARE(three.data(Qt::UserRole + 9).toPointF(), QPointF(2, 2));
        QCOMPARE(three.data(Qt::UserRole + 7).toDouble(), 45.0);
        QCOMPARE(three.data(Qt::UserRole + 10).toDouble(), 135.0);

        // Any other number of rows gives no points.
        three.appendRow(pointRow(3, 3));
        QCOMPARE(three.data(Qt::UserRole + 6).toPointF(), QPointF(0, 0));
        QCOMPARE(three.data(Qt::UserRole + 12).toPointF(), QPointF(0, 0));
    }

    // Cells going with their model give up what they own at once: a
    // switch or loop held by two cells goes once, each other one once too,
    // and the cells leave nothing for later.
    void ownedGoOnce()
    {
        // Each watched object counts its own destroyed signals in the hash, so a second deletion
        // of the same object would show up as a count of 2.
        QList<QObject*> objects;
        QHash<QObject*, int> deletions;
        const auto watch = [&](QObject* pObject) {
            objects << pObject;
            connect(pObject, &QObject::destroyed, this, [&deletions, pObject]() { ++deletions[pObject]; });
            return pObject;
        };
        auto* loopA = static_cast<KR_DxfR12_Loop*>(watch(new KR_DxfR12_Loop));
        auto* loopB = static_cast<KR_DxfR12_Loop*>(watch(new KR_DxfR12_Loop));
        auto* activeA = static_cast<KR_DxfR12_Active*>(watch(new KR_DxfR12_Active(0)));
        auto* activeB = static_cast<KR_DxfR12_Active*>(watch(new KR_DxfR12_Active(0)));
        auto* activeC = static_cast<KR_DxfR12_Active*>(watch(new KR_DxfR12_Active(0)));
        // activeA is joined to both loops, and each loop appears in two packs, so the shared
        // objects have several owners to be deleted through.
        loopA->func_ConnectActive(activeA);
        loopA->func_ConnectActive(activeB);
        loopB->func_ConnectActive(activeA);
        // The null loop and null active entries check that a pack missing either pointer is
        // skipped without failing.
        const QList<QPair<KR_DxfR12_Loop*, KR_DxfR12_Active*>> packs = {
            {loopA, activeA}, {loopA, activeB}, {loopB, activeA}, {nullptr, activeC}, {loopB, nullptr}};
        QList<KR_Item_DxfR12_MetaData*> cells;
        for (const auto& [loop, active] : packs) {
            KR_DxfR12_MDPack pack;
            pack.var_Loop = loop;
            pack.var_Active = active;
            cells << new KR_Item_DxfR12_MetaData;
            cells.last()->setData(QVariant::fromValue(pack), Qt::UserRole + 5);
        }
        // func_DeleteOwned must destroy every object exactly once, right away, before the cells
        // themselves go.
        KR_Item_DxfR12_MetaData::func_DeleteOwned(cells);
        for (QObject* object : std::as_const(objects))
            QCOMPARE(deletions.value(object), 1);
        // Deleting the cells and running deferred deletions afterwards must not destroy anything a
        // second time.
        qDeleteAll(cells);
        KR_DxfTest::func_DeleteDeferred();
        for (QObject* object : std::as_const(objects))
            QCOMPARE(deletions.value(object), 1);
    }

    void metaDataCell()
    {
        QPointer<KR_DxfR12_Loop> loop = new KR_DxfR12_Loop;
        QPointer<KR_DxfR12_Active> active = new KR_DxfR12_Active(0);
        {
            KR_Item_DxfR12_MetaData cell;
            // UserRole + 9 holds the id, and UserRole + 6 returns the whole pack carrying that id.
            cell.setData(5, Qt::UserRole + 9);
            QCOMPARE(cell.data(Qt::UserRole + 9).toInt(), 5);
            // Asked for the item, the cell answers the whole pack.
            QCOMPARE(cell.data(Qt::UserRole + 6).value<KR_DxfR12_MDPack>().var_ID, 5);

            QGraphicsLineItem item;
            KR_DxfR12_MDPack pack;
            pack.var_ID = 2;
            pack.var_Item = &item;
            pack.var_Active = active;
            pack.var_Loop = loop;
            // Writing a pack through UserRole + 5 hands its graphics item to the pack's switch.
            cell.setData(QVariant::fromValue(pack), Qt::UserRole + 5);
            QCOMPARE(active->var_Item, &item);
            QCOMPARE(cell.data(Qt::UserRole + 5).value<KR_DxfR12_MDPack>().var_Loop, loop.data());
            // UserRole + 8 sets the switch's active flag, and the cell reports the same flag back.
            cell.setData(true, Qt::UserRole + 8);
            QVERIFY(active->var_Active);
            QCOMPARE(cell.data(Qt::UserRole + 8).toBool(), true);

            // A value that is no pack clears the fields the role sets.
            cell.setData(QStringLiteral("no pack"), Qt::UserRole + 6);
            QVERIFY(!cell.data(Qt::UserRole + 5).value<KR_DxfR12_MDPack>().var_Item);
            QVERIFY(!active->var_Item);
            // Clearing the pack fields through UserRole + 6 keeps the id that was set earlier.
            QCOMPARE(cell.data(Qt::UserRole + 9).toInt(), 2);
        }
        // The cell disposes of its switch and loop.
        KR_DxfTest::func_DeleteDeferred();
        // The QPointers turn null only if the loop and switch were really destroyed once the cell
        // went out of scope.
        QVERIFY(loop.isNull());
        QVERIFY(active.isNull());
    }

    // Expected colours for chosen indexes, including 0, 7 and 250, which all give black, and two
    // indexes the rows name as exceptions.
    void aciColours_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("0") << 0 << QColor(0, 0, 0);
        QTest::newRow("7 black") << 7 << QColor(0, 0, 0);
        QTest::newRow("8") << 8 << QColor(128, 128, 128);
        QTest::newRow("10") << 10 << QColor(255, 0, 0);
        QTest::newRow("11") << 11 << QColor(255, 127, 127);
        QTest::newRow("12") << 12 << QColor(165, 0, 0);
        QTest::newRow("20") << 20 << QColor(255, 63, 0);
        QTest::newRow("21") << 21 << QColor(255, 159, 127);
        QTest::newRow("29") << 29 << QColor(38, 23, 19);
        QTest::newRow("160") << 160 << QColor(0, 63, 255);
        QTest::newRow("32 exception") << 32 << QColor(168, 82, 0);
        QTest::newRow("233 exception") << 233 << QColor(165, 82, 124);
        QTest::newRow("250") << 250 << QColor(0, 0, 0);
        QTest::newRow("254") << 254 << QColor(183, 183, 183);
        QTest::newRow("255") << 255 << QColor(179, 179, 179);
    }
    void aciColours()
    {
        QFETCH(int, number);
        QFETCH(QColor, colour);
        QCOMPARE(func_GetAciColour(number), colour);
    }

    void aciColoursOutside()
    {
        // Indexes outside 0 to 255 give an invalid colour, and the table holds exactly 256
        // entries.
        QVERIFY(!func_GetAciColour(256).isValid());
        QVERIFY(!func_GetAciColour(-1).isValid());
        QCOMPARE(var_AciColours.size(), 256);
    }

    // Types 0 to 3 are named LINE, ARC, CIRCLE and POLYLINE. An unknown type such as 9 marks the
    // same written columns as LINE.
    void entityRow_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("written");
        QTest::newRow("LINE") << 0 << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("ARC") << 1 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
        QTest::newRow("CIRCLE") << 2 << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("POLYLINE") << 3 << QList<int>{0, 1, 2, 3, 4, 8, 9, 10, 11};
        QTest::newRow("unknown") << 9 << QList<int>{0, 1, 2, 3, 4};
    }
    void entityRow()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, written);
        const QList<QStandardItem*> row = KR_DxfR12_Model_Entities::func_CreateRow(type);
        // Every row has 13 columns, whatever the type.
        QCOMPARE(row.size(), 13);
        // The UserRole + 3 value expected in each column, with -1 where a column has none.
        const int codes[13] = {0, 8, 6, 62, -1, 40, 50, 51, 66, 70, -1, -1, -1};
        for (int column = 0; column < 13; ++column) {
            QCOMPARE(row[column]->data(Qt::UserRole + 1).toBool(), written.contains(column));
            QCOMPARE(row[column]->data(Qt::UserRole + 3).toInt(), codes[column]);
            // UserRole + 2 is true only in columns 4, 10 and 11.
            QCOMPARE(row[column]->data(Qt::UserRole + 2).toBool(), column == 4 || column == 10 || column == 11);
        }
        // The last column must be a metadata cell, so it can carry the pack.
        QVERIFY(dynamic_cast<KR_Item_DxfR12_MetaData*>(row[12]));
        QVERIFY(!row[3]->data(ROLE_VALUE).isValid());
        const bool radius = type == 1 || type == 2;
        // Column 5 shows 0.000 only for types 1 and 2. Only type 3 shows "1" in column 8 and keeps
        // the value 1 in column 9.
        QCOMPARE(row[5]->data(Qt::DisplayRole).toString(), radius ? QStringLiteral("   0.000") : QString());
        QCOMPARE(row[8]->data(Qt::DisplayRole).toString(), type == 3 ? QStringLiteral("1") : QString());
        QCOMPARE(row[9]->data(ROLE_VALUE).toInt(), type == 3 ? 1 : 0);
        QCOMPARE(row[4]->data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
        // The row's items were never put into a model, so the test must delete them itself.
        qDeleteAll(row);
    }
};

QTEST_MAIN(tst_KR_DxfR12_Cells)
#include "tst_KR_DxfR12_Cells.moc"

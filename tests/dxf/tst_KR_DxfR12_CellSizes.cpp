/*
 * Checks that KR_DxfR12_CellSizes reports, for each cell of a QTableView, the same size that the
 * view's delegate gives for that cell. The data-driven test fills a 4x2 model in which the lower
 * two rows carry one extra role value. For every index it collects the delegate's own sizeHint,
 * using the view's options, alongside func_Size, and compares the two lists in order. A second
 * test puts an index-derived delegate on one column to show that func_Size asks that column's
 * delegate instead of the view's default one.
 */
#include "KR_DxfR12_CellSizes.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

namespace
{
// A delegate of its own sizes: its cells are measured by it.
class RowSizes : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The size depends only on the index, so any measurer that asks this delegate must get, for
    // example, 12x21 for row 2, column 1, whatever options or data it passes.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& pIndex) const override
    {
        return QSize(10 + pIndex.row(), 20 + pIndex.column());
    }
};

// The options a view gives its delegates.
struct ViewOptions : QTableView
{
    // initViewItemOption is protected in QTableView, so a pointer to it is taken through this
    // derived struct and called on the unmodified view. This yields the option the view builds for
    // its own delegates.
    static QStyleOptionViewItem of(const QTableView* pView)
    {
        QStyleOptionViewItem option;
        (pView->*(&ViewOptions::initViewItemOption))(&option);
        return option;
    }
};

// A solid pixmap of the given side, so the decoration role carries an icon with real sizes.
QIcon squareIcon(int pSide)
{
    QPixmap pixmap(pSide, pSide);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}
} // namespace

// Cell sizes measured once per look are the sizes the delegates give.
class tst_KR_DxfR12_CellSizes : public QObject
{
    Q_OBJECT

private slots:
    // Each case shows one text plain, then with one thing changed, each
    // twice: the changed cell must not get the plain cell's size, and a
    // repeated one gets the size its delegate gives it.
    void sizesAsTheDelegateGivesThem_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("value");
        QFont bold;
        bold.setBold(true);
        bold.setPointSize(bold.pointSize() + 6);
        QTest::newRow("font") << int(Qt::FontRole) << QVariant(bold);
        QTest::newRow("alignment") << int(Qt::TextAlignmentRole) << QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
        QTest::newRow("icon") << int(Qt::DecorationRole) << QVariant(squareIcon(12));
        QTest::newRow("colour") << int(Qt::DecorationRole) << QVariant(QColor(Qt::blue));
        QTest::newRow("check") << int(Qt::CheckStateRole) << QVariant(int(Qt::Checked));
        QTest::newRow("given size") << int(Qt::SizeHintRole) << QVariant(QSize(333, 44));
        QTest::newRow("text") << int(Qt::DisplayRole) << QVariant(QStringLiteral("12.5 (0.000; 1.000)"));
        QTest::newRow("number") << int(Qt::DisplayRole) << QVariant(1234567.25);
        QTest::newRow("wrapped") << int(Qt::DisplayRole)
                                 << QVariant(QStringLiteral("a text of many words ").repeated(30));
        QTest::newRow("background") << int(Qt::BackgroundRole) << QVariant(QBrush(Qt::yellow));
    }
    void sizesAsTheDelegateGivesThem()
    {
        QFETCH(int, role);
        QFETCH(QVariant, value);
        QStandardItemModel model(4, 2);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 2; ++column) {
                auto* cell = new QStandardItem(QStringLiteral("12.5"));
                // Only rows 2 and 3 get the extra value, so the first cell stays plain and the
                // last cell differs from it by that one role.
                if (row >= 2)
                    cell->setData(value, role);
                model.setItem(row, column, cell);
            }
        }
        QTableView view;
        view.setModel(&model);
        // Icon size, view size and polishing are all fixed before the option is read, so the
        // delegate and the measurer see the same style.
        view.setIconSize(QSize(16, 16));
        view.resize(300, 200);
        view.ensurePolished();
        const QStyleOptionViewItem option = ViewOptions::of(&view);

        // Built after polishing, so it measures the view in the same state the option was taken
        // from.
        KR_DxfR12_CellSizes sizes(&view);
        QList<QSize> given;
        QList<QSize> measured;
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 2; ++column) {
                const QModelIndex index = model.index(row, column);
                given.append(view.itemDelegate()->sizeHint(option, index));
                measured.append(sizes.func_Size(index));
            }
        }
        // Both lists are filled row by row, then column by column, so the comparison pairs each
        // cell with itself.
        QCOMPARE(measured, given);
        // For every role except background and alignment, the plain first cell and the changed
        // last cell must measure differently, which shows the changed value reached the sizes.
        if (role != Qt::BackgroundRole && role != Qt::TextAlignmentRole)
            QVERIFY(given.first() != given.last());
    }

    // Cells of a delegate other than the plain one are measured by it.
    void ownDelegate()
    {
        QStandardItemModel model(3, 2);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column)
                model.setItem(row, column, new QStandardItem(QStringLiteral("same")));
        }
        QTableView view;
        view.setModel(&model);
        // The view is the parent of the delegate, so the delegate is destroyed with the view.
        view.setItemDelegateForColumn(1, new RowSizes(&view));
        view.ensurePolished();
        KR_DxfR12_CellSizes sizes(&view);
        // Column 0 keeps the default delegate and identical text, so two of its rows must measure
        // the same.
        QCOMPARE(sizes.func_Size(model.index(0, 0)), sizes.func_Size(model.index(2, 0)));
        // Column 1 must follow RowSizes exactly: width 10 plus the row, height 20 plus the column,
        // which is 21.
        for (int row = 0; row < 3; ++row)
            QCOMPARE(sizes.func_Size(model.index(row, 1)), QSize(10 + row, 21));
    }
};

QTEST_MAIN(tst_KR_DxfR12_CellSizes)
#include "tst_KR_DxfR12_CellSizes.moc"

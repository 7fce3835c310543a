/*
 * Tests the date and combo-box item delegates against a one-cell QStandardItemModel. The calls
 * follow the order a view uses: createEditor, setEditorData, updateEditorGeometry, then
 * setModelData. LettersDelegate provides the entries A, B and C through its func_FillComboBox
 * override, which createEditor uses, as the count of 3 shows. The last test runs the combo
 * delegate inside a shown QTableView to check focus, closing and committing.
 */
#include "KR_ComboBoxDelegate.h"
#include "KR_DateEditDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

namespace
{
class LettersDelegate : public KR_ComboBoxDelegate
{
public:
    using KR_ComboBoxDelegate::KR_ComboBoxDelegate;
    void func_FillComboBox(QComboBox* pComboBox) const override
    {
        pComboBox->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    }
};
} // namespace

class tst_KR_Delegates : public QObject
{
    Q_OBJECT

private slots:
    void dateEditor_data()
    {
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("ordinary date") << QVariant(QDate(2021, 3, 4)) << QDate(2021, 3, 4);
        // 2019-01-01 is the editor's minimum date, so an earlier date opens on it.
        QTest::newRow("before 2019 opens on the earliest") << QVariant(QDate(2018, 5, 1)) << QDate(2019, 1, 1);
        // A cell value that is not a date also opens on the minimum.
        QTest::newRow("no date opens on the earliest") << QVariant(QStringLiteral("tomorrow")) << QDate(2019, 1, 1);
    }

    void dateEditor()
    {
        QFETCH(QVariant, cell);
        QFETCH(QDate, shown);
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), cell, Qt::EditRole);
        KR_DateEditDelegate delegate;
        QWidget parent;
        QStyleOptionViewItem option;
        // An arbitrary rectangle; updateEditorGeometry must give the editor exactly this geometry.
        option.rect = QRect(3, 4, 120, 22);

        // qobject_cast returns null if createEditor built anything other than a QDateEdit, and
        // QVERIFY then fails.
        auto* editor = qobject_cast<QDateEdit*>(delegate.createEditor(&parent, option, model.index(0, 0)));
        QVERIFY(editor);
        QCOMPARE(editor->parentWidget(), &parent);
        QCOMPARE(editor->displayFormat(), QStringLiteral("dd-MM-yyyy"));
        QVERIFY(editor->calendarPopup());
        QCOMPARE(editor->buttonSymbols(), QAbstractSpinBox::NoButtons);
        QCOMPARE(editor->minimumDate(), QDate(2019, 1, 1));

        delegate.setEditorData(editor, model.index(0, 0));
        QCOMPARE(editor->date(), shown);
        delegate.updateEditorGeometry(editor, option, model.index(0, 0));
        QCOMPARE(editor->geometry(), option.rect);

        // Committing writes back what the editor shows, as a date.
        delegate.setModelData(editor, &model, model.index(0, 0));
        // Compared as a QVariant holding a QDate, so writing the date back as a string would fail.
        QCOMPARE(model.data(model.index(0, 0), Qt::EditRole), QVariant(shown));
    }

    void comboEditorData_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("current");
        QTest::newRow("listed text") << QStringLiteral("B") << QStringLiteral("B");
        // Text not in the list leaves the current entry as the first one, A, at index 0.
        QTest::newRow("unlisted text keeps the entry") << QStringLiteral("Z") << QStringLiteral("A");
    }

    void comboEditorData()
    {
        QFETCH(QString, cell);
        QFETCH(QString, current);
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), cell, Qt::EditRole);
        LettersDelegate delegate;
        QWidget parent;
        auto* editor = qobject_cast<QComboBox*>(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(0, 0)));
        QVERIFY(editor);
        QCOMPARE(editor->count(), 3);
        delegate.setEditorData(editor, model.index(0, 0));
        QCOMPARE(editor->currentText(), current);

        delegate.setModelData(editor, &model, model.index(0, 0));
        // The shown entry is written back, so the unlisted "Z" is replaced by "A".
        QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toString(), current);
    }

    // In a view: the editor opens on the cell's entry and stays open; picking
    // another entry closes it and the pick reaches the model.
    void comboPickClosesAndCommits()
    {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QStringLiteral("B"), Qt::EditRole);
        QTableView view;
        LettersDelegate delegate;
        view.setItemDelegate(&delegate);
        view.setModel(&model);
        view.show();
        // The view must be the active window for the editor's focus check to pass.
        QApplication::setActiveWindow(&view);
        QVERIFY(QTest::qWaitForWindowActive(&view));

        view.edit(model.index(0, 0));
        // The editor is a child of the viewport. The QPointer becomes null if the editor is
        // deleted on closing.
        QPointer<QComboBox> editor = view.viewport()->findChild<QComboBox*>();
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        QCOMPARE(editor->currentText(), QStringLiteral("B"));
        QVERIFY(editor->isVisible());

        // Index 2 is "C". Picking it must close the editor and commit without any further user
        // action.
        editor->setCurrentIndex(2);
        // Once closed, the editor may already be deleted or only hidden, and either satisfies this
        // check.
        QTRY_VERIFY(!editor || !editor->isVisible());
        QTRY_COMPARE(model.data(model.index(0, 0), Qt::EditRole).toString(), QStringLiteral("C"));
    }
};

QTEST_MAIN(tst_KR_Delegates)
#include "tst_KR_Delegates.moc"

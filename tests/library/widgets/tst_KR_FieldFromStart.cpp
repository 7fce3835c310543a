#include "KR_FieldFromStart.h"
#include "KR_FieldMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>

namespace
{
const QString var_Value = QStringLiteral("ARCTIC WHITE, CONCRETE GREY");

// A page with one field, shown: the field half as wide as the value.
struct Page
{
    QWidget var_Window;
    QLineEdit* var_Field = nullptr;

    Page(bool pReadOnly, Qt::Alignment pAlignment, Qt::FocusPolicy pFocus, const QString& pToolTip = QString())
    {
        auto* layout = new QHBoxLayout(&var_Window);
        var_Field = new QLineEdit(&var_Window);
        var_Field->setObjectName(QStringLiteral("field"));
        var_Field->setReadOnly(pReadOnly);
        var_Field->setAlignment(pAlignment);
        var_Field->setFocusPolicy(pFocus);
        var_Field->setToolTip(pToolTip);
        var_Field->setFixedWidth(var_Field->fontMetrics().horizontalAdvance(var_Value) / 2);
        layout->addWidget(var_Field);
        layout->addStretch(1);
        var_Window.resize(400, 60);
    }
};

// The user drags pText from elsewhere over the field and drops it at pX.
void dropText(QLineEdit* pField, const QString& pText, int pX)
{
    QMimeData data;
    data.setText(pText);
    const QPoint at(pX, pField->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pField, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pField, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pField, &drop);
}

// The middle of the x positions at which the field puts its cursor at
// pPosition of its text as shown.
int xOfPosition(QLineEdit* pField, int pPosition)
{
    pField->grab();
    int first = -1;
    int last = -1;
    for (int x = 0; x < pField->width(); ++x) {
        if (pField->cursorPositionAt(QPoint(x, pField->height() / 2)) == pPosition) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return first < 0 ? -1 : (first + last) / 2;
}

// Where the field shows its text from: the position at the left edge of
// the room it shows text in, as drawn (0 when shown from its start).
int shownFrom(QLineEdit* pField)
{
    pField->grab();
    return pField->cursorPositionAt(QPoint(pField->contentsRect().left() + 4, pField->height() / 2));
}
} // namespace

class tst_KR_FieldFromStart : public QObject
{
    Q_OBJECT

private slots:
    void setValueShowsItsStart_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<bool>("takesFocus");  // the field has the focus its window gives it when it comes up
        QTest::addColumn<QString>("ownTip");
        QTest::addColumn<QString>("edited");   // what the user typed in the field before the value came
        QTest::addColumn<int>("times");        // how often the program gives the value
        QTest::addColumn<int>("textChanges");  // the field's text changes the last time it is given
        QTest::addColumn<QString>("tip");
        const int centre = int(Qt::AlignCenter);
        const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
        const QString none;
        QTest::newRow("read-only, no focus") << true << centre << false << none << none << 1 << 1 << var_Value;
        QTest::newRow("read-only, no focus, given again") << true << centre << false << none << none << 2 << 0 << var_Value;
        QTest::newRow("read-only, with its window's focus, given again")
            << true << centre << true << none << none << 2 << 0 << var_Value;
        QTest::newRow("not yet edited") << false << left << true << none << none << 1 << 1 << var_Value;
        QTest::newRow("not yet edited, given again") << false << left << true << none << none << 2 << 0 << var_Value;
        QTest::newRow("edited by the user, then given")
            << false << left << true << none << QStringLiteral("NERO BLACK, CALACATTA GOLD") << 1 << 1 << var_Value;
        QTest::newRow("edited by the user, then given again")
            << false << left << true << none << QStringLiteral("NERO BLACK") << 3 << 0 << var_Value;
        QTest::newRow("a tooltip of its own") << true << centre << false << QStringLiteral("Minix Colours") << none << 2 << 0
                                              << QStringLiteral("Minix Colours: ") + var_Value;
    }

    // A value the program gives a field that is narrower than it is shown
    // from its start, also when the field already holds it, when the field
    // has the focus only because its window came up, and when the user had
    // typed in it before; its tooltip holds it whole.
    void setValueShowsItsStart()
    {
        QFETCH(bool, readOnly);
        QFETCH(int, alignment);
        QFETCH(bool, takesFocus);
        QFETCH(QString, ownTip);
        QFETCH(QString, edited);
        QFETCH(int, times);
        QFETCH(int, textChanges);
        QFETCH(QString, tip);
        Page page(readOnly, Qt::Alignment(alignment), takesFocus ? Qt::StrongFocus : Qt::NoFocus, ownTip);
        QLineEdit* field = page.var_Field;
        KR_FieldFromStart::func_Keep(field);
        page.var_Window.show();
        page.var_Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page.var_Window));
        QTRY_COMPARE_WITH_TIMEOUT(field->hasFocus(), takesFocus, 10000);
        if (!edited.isEmpty()) {
            // The user clicks in the field, types and leaves it.
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClicks(field, edited);
            QVERIFY(field->isModified());
            QCOMPARE(field->text(), edited);
            field->clearFocus();
            QTRY_VERIFY_WITH_TIMEOUT(!field->hasFocus(), 10000);
        }
        QSignalSpy changes(field, &QLineEdit::textChanged);
        for (int time = 0; time < times; ++time) {
            changes.clear();
            field->setText(var_Value);
        }
        QCOMPARE(changes.size(), textChanges);
        QCOMPARE(field->cursorPosition(), 0);
        QCOMPARE(shownFrom(field), 0);
        QCOMPARE(field->toolTip(), tip);
    }

    void userKeepsTheCursor_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<QString>("typed");
        QTest::newRow("typing, then back one") << false << false << QStringLiteral("ARCTIC WHITE, CONCRETE GREY");
        QTest::newRow("moving in the value given") << false << false << QString();
        QTest::newRow("moving in a read-only field") << true << false << QString();
        QTest::newRow("clicking in a field that takes no focus") << true << true << QString();
    }

    // A user in a field, typing or moving its cursor by keys or the mouse,
    // keeps the cursor where they put it; once they have left it, a value
    // the program gives is shown from its start again.
    void userKeepsTheCursor()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, byMouse);
        QFETCH(QString, typed);
        Page page(readOnly, Qt::AlignCenter, byMouse ? Qt::NoFocus : Qt::StrongFocus);
        QLineEdit* field = page.var_Field;
        KR_FieldFromStart::func_Keep(field);
        page.var_Window.show();
        page.var_Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page.var_Window));
        if (typed.isEmpty())
            field->setText(var_Value);
        QCOMPARE(field->cursorPosition(), 0);

        int put = 0;
        if (byMouse) {
            // A click near the field's right end puts the cursor in the value.
            const QPoint at(field->width() - 8, field->height() / 2);
            QTest::mouseMove(field, at);
            QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, at);
            put = field->cursorPosition();
            QVERIFY2(put > 0, qPrintable(QString::number(put)));
        } else {
            // The user clicks in the field and types, or moves its cursor.
            QTest::mouseClick(field, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), 10000);
            if (typed.isEmpty()) {
                QTest::keyClick(field, Qt::Key_End);
                QTest::keyClick(field, Qt::Key_Left);
            } else {
                QTest::keyClicks(field, typed);
                QTest::keyClick(field, Qt::Key_Left);
            }
            put = var_Value.size() - 1;
        }
        QCOMPARE(field->text(), var_Value);
        QCOMPARE(field->cursorPosition(), put);
        QCoreApplication::processEvents();
        QCOMPARE(field->cursorPosition(), put);

        // The user leaves; the program gives the value again.
        field->clearFocus();
        QTRY_VERIFY_WITH_TIMEOUT(!field->hasFocus(), 10000);
        field->setText(var_Value);
        QCOMPARE(field->cursorPosition(), 0);
        QCOMPARE(shownFrom(field), 0);
    }

    void userSelectsAndDrops_data()
    {
        QTest::addColumn<QString>("action"); // "menu", "drop", "keys" or "drag"
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("takesFocus"); // the field has the focus its window gives it when it comes up
        QTest::addColumn<QString>("value");   // the value the program gives
        QTest::addColumn<int>("at");          // where the text is dropped
        QTest::addColumn<QString>("text");    // the field's text after the user's act
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("cursor");
        const QString path = QStringLiteral("C:/PLANT/CNC/PROGRAMS/16-03-2024/777_X_A.TAP");
        const QString letters = QStringLiteral("ABCDEFGHIJ");
        const QString none;
        QTest::newRow("Select All from its menu, read-only, no focus")
            << "menu" << true << false << path << 0 << path << path << path.size();
        QTest::newRow("Select All from its menu, no focus")
            << "menu" << false << false << path << 0 << path << path << path.size();
        QTest::newRow("a drop after E, no focus")
            << "drop" << false << false << letters << 5 << QStringLiteral("ABCDExyzFGHIJ") << none << 8;
        QTest::newRow("a drop after the last letter, no focus")
            << "drop" << false << false << letters << 10 << QStringLiteral("ABCDEFGHIJxyz") << none << 13;
        QTest::newRow("a drop after E, with its window's focus")
            << "drop" << false << true << letters << 5 << QStringLiteral("ABCDExyzFGHIJ") << none << 8;
        QTest::newRow("keys select to the end, read-only, with its window's focus")
            << "keys" << true << true << path << 0 << path << path << path.size();
        QTest::newRow("the mouse selects to the end, read-only, no focus")
            << "drag" << true << false << letters << 0 << letters << letters << letters.size();
    }

    // What the user selects in a field, from its own menu, by keys or by
    // dragging the mouse, stays selected, the whole value with the cursor
    // at its end too, and Copy copies it; a text dropped in a field goes
    // where it is dropped; in a field that takes no focus as well. The
    // program giving its value again shows it from its start.
    void userSelectsAndDrops()
    {
        QFETCH(QString, action);
        QFETCH(bool, readOnly);
        QFETCH(bool, takesFocus);
        QFETCH(QString, value);
        QFETCH(int, at);
        QFETCH(QString, text);
        QFETCH(QString, selected);
        QFETCH(int, cursor);
        Page page(readOnly, Qt::AlignLeft | Qt::AlignVCenter, takesFocus ? Qt::StrongFocus : Qt::NoFocus);
        QLineEdit* field = page.var_Field;
        if (action == QLatin1String("drop") || action == QLatin1String("drag"))
            field->setFixedWidth(field->fontMetrics().horizontalAdvance(value) + 60);
        KR_FieldFromStart::func_Keep(field);
        page.var_Window.show();
        page.var_Window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page.var_Window));
        QTRY_COMPARE_WITH_TIMEOUT(field->hasFocus(), takesFocus, 10000);
        field->setText(value);
        QCOMPARE(field->cursorPosition(), 0);

        if (action == QLatin1String("menu")) {
            QVERIFY(KR_FieldMenu::func_Choose(field, QStringLiteral("Select All")));
        } else if (action == QLatin1String("drop")) {
            const int x = at == value.size() ? field->contentsRect().right() - 10 : xOfPosition(field, at);
            QVERIFY(x >= 0);
            QCOMPARE(field->cursorPositionAt(QPoint(x, field->height() / 2)), at);
            dropText(field, QStringLiteral("xyz"), x);
        } else if (action == QLatin1String("keys")) {
            QTest::keyClick(field, Qt::Key_End, Qt::ShiftModifier);
        } else {
            const int y = field->height() / 2;
            const QPoint from(xOfPosition(field, 0), y);
            const QPoint to(field->contentsRect().right() - 10, y);
            QTest::mouseMove(field, from);
            QTest::mousePress(field, Qt::LeftButton, Qt::NoModifier, from);
            QTest::mouseMove(field, to);
            QTest::mouseRelease(field, Qt::LeftButton, Qt::NoModifier, to);
        }
        QCoreApplication::processEvents();
        QCOMPARE(field->text(), text);
        QCOMPARE(field->selectedText(), selected);
        QCOMPARE(field->cursorPosition(), cursor);
        if (!selected.isEmpty()) {
            QGuiApplication::clipboard()->clear();
            QVERIFY(KR_FieldMenu::func_Choose(field, QStringLiteral("Copy")));
            QCOMPARE(QGuiApplication::clipboard()->text(), selected);
            QCOMPARE(field->selectedText(), selected);
        }

        // The user leaves the field; the program gives its value again.
        if (takesFocus) {
            field->clearFocus();
            QTRY_VERIFY_WITH_TIMEOUT(!field->hasFocus(), 10000);
        }
        field->setText(value);
        QCOMPARE(field->cursorPosition(), 0);
        QVERIFY(!field->hasSelectedText());
    }

    // A page's fields are kept, and not the editors of its spin boxes and
    // combo boxes, whose cursor edits their own value.
    void pageFields()
    {
        QWidget page;
        auto* layout = new QHBoxLayout(&page);
        auto* field = new QLineEdit(&page);
        auto* spin = new QDoubleSpinBox(&page);
        auto* combo = new QComboBox(&page);
        combo->setEditable(true);
        for (QWidget* widget : {static_cast<QWidget*>(field), static_cast<QWidget*>(spin), static_cast<QWidget*>(combo)})
            layout->addWidget(widget);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(var_Value) / 2);
        KR_FieldFromStart::func_KeepFields(&page);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        field->setText(var_Value);
        QCOMPARE(field->cursorPosition(), 0);
        QCOMPARE(field->toolTip(), var_Value);
        spin->setValue(12.5);
        QVERIFY(spin->findChild<QLineEdit*>()->toolTip().isEmpty());
        combo->setEditText(var_Value);
        QCOMPARE(combo->lineEdit()->cursorPosition(), var_Value.size());
        QVERIFY(combo->lineEdit()->toolTip().isEmpty());
    }
};

QTEST_MAIN(tst_KR_FieldFromStart)
#include "tst_KR_FieldFromStart.moc"

#include "KR_FieldFromStart.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>

KR_FieldFromStart::KR_FieldFromStart(QLineEdit* pField)
    : QObject(pField), var_Field(pField), var_OwnToolTip(pField->toolTip())
{
    pField->installEventFilter(this);
    // A new value: a read-only field's comes from the program alone.
    connect(pField, &QLineEdit::textChanged, this, [this]() {
        func_ShowToolTip();
        if (var_Field->isReadOnly() || (!var_Field->isModified() && !func_UserIn()))
            func_ToStart();
    });
    // The same value given again moves the cursor alone, to its end, and
    // drops a selection: no change of the text tells of it. Any other move
    // or selection is the user's (from the field's menu, a drop, a drag or a
    // key) and stays where they put it.
    const auto sameValue = [this]() {
        if (var_Field->cursorPosition() == var_Field->text().size() && !var_Field->hasSelectedText() && !var_UserActs
            && (var_Field->isReadOnly() || !var_Field->isModified()) && !func_UserIn())
            func_ToStart();
    };
    connect(pField, &QLineEdit::cursorPositionChanged, this, sameValue);
    connect(pField, &QLineEdit::selectionChanged, this, sameValue);
}

void KR_FieldFromStart::func_Keep(QLineEdit* pField)
{
    if (!pField || pField->findChild<KR_FieldFromStart*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto* keeper = new KR_FieldFromStart(pField);
    keeper->func_ShowToolTip();
    if (!keeper->func_UserIn())
        keeper->func_ToStart();
}

void KR_FieldFromStart::func_KeepFields(QWidget* pPage)
{
    if (!pPage)
        return;
    const QList<QLineEdit*> fields = pPage->findChildren<QLineEdit*>();
    for (QLineEdit* field : fields) {
        const QWidget* owner = field->parentWidget();
        if (qobject_cast<const QAbstractSpinBox*>(owner) || qobject_cast<const QComboBox*>(owner))
            continue;
        func_Keep(field);
    }
}

bool KR_FieldFromStart::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == var_Field) {
        switch (pEvent->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(pEvent)->reason();
            if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                || reason == Qt::ShortcutFocusReason)
                var_UserCame = true;
            break;
        }
        case QEvent::FocusOut: {
            // A window that loses its activation or opens a popup leaves the
            // user where they were.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(pEvent)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                var_UserCame = false;
            break;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // The field puts its cursor where the text would go, and a dropped
            // text there, while it handles the event.
            func_UserActs();
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::InputMethod: var_UserCame = true; break;
        default: break;
        }
    }
    return QObject::eventFilter(pWatched, pEvent);
}

bool KR_FieldFromStart::func_UserIn() const
{
    return (var_Field->hasFocus() && var_UserCame)
           || (var_Field->underMouse() && QGuiApplication::mouseButtons() != Qt::NoButton);
}

void KR_FieldFromStart::func_UserActs()
{
    var_UserActs = true;
    QTimer::singleShot(0, this, [this]() { var_UserActs = false; });
}

void KR_FieldFromStart::func_ToStart()
{
    if (var_Field->cursorPosition() != 0)
        var_Field->setCursorPosition(0);
}

void KR_FieldFromStart::func_ShowToolTip()
{
    const QString value = var_Field->text();
    if (var_OwnToolTip.isEmpty() || value.isEmpty())
        var_Field->setToolTip(var_OwnToolTip.isEmpty() ? value : var_OwnToolTip);
    else
        var_Field->setToolTip(QStringLiteral("%1: %2").arg(var_OwnToolTip, value));
}

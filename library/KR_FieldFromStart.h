#ifndef KR_FIELDFROMSTART_H
#define KR_FIELDFROMSTART_H

#include "KR_Library_global.h"

#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

// Keeps a field that shows a value showing it from its start whenever the
// value is set. A line edit puts its cursor at the end of the text it is
// given, so a value wider than the field shows its end, cut with nothing to
// say so; the same text given again moves the cursor there too, without a
// change of its text. The field's tooltip holds the whole value, after the
// field's own tooltip when it has one.
//
// A user who is in the field keeps the cursor where they put it: they came
// into it (by a click, a key or a shortcut) or pressed a key or a mouse
// button in it since, or hold a mouse button on it. A field that has the
// focus only because its window came up is no field the user is in. A value
// the program gives a field that the user edited and left shows from its
// start too, and a read-only field shows a new value from its start in any
// case. What the user selects (by the field's menu too), drops or drags in
// a field stays where they put it, in a field that takes no focus as well.
class KR_LIBRARY_EXPORT KR_FieldFromStart : public QObject
{
    Q_OBJECT

public:
    // Keeps pField so from now on; a field kept already stays as it is.
    static void func_Keep(QLineEdit* pField);
    // Keeps every line edit of pPage so, but the editors of its spin boxes
    // and combo boxes, which edit a value of their own.
    static void func_KeepFields(QWidget* pPage);

    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    explicit KR_FieldFromStart(QLineEdit* pField);

    bool func_UserIn() const;
    void func_UserActs();
    void func_ToStart();
    void func_ShowToolTip();

    QLineEdit* var_Field;
    // The field's own tooltip, that the value follows.
    QString var_OwnToolTip;
    // The user came into the field, or pressed a key or a button in it.
    bool var_UserCame = false;
    // The field handles text the user drags over it or drops there, until
    // the events that follow.
    bool var_UserActs = false;
};

#endif // KR_FIELDFROMSTART_H

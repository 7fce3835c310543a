#include "KR_MessageBox.h"

#include <QList>
#include <QMutex>
#include <QPointer>

namespace
{
QMutex& handlerMutex()
{
    static QMutex mutex;
    return mutex;
}

KR_MessageBox::Handler& handler()
{
    static KR_MessageBox::Handler instance;
    return instance;
}

// A box being shown and the object it was shown for (null: none).
struct OpenBox
{
    QPointer<QMessageBox> box;
    const void* owner = nullptr;
};

// The boxes being shown, innermost last (GUI thread only).
QList<OpenBox>& openBoxes()
{
    static QList<OpenBox> boxes;
    return boxes;
}
} // namespace

QMessageBox::StandardButton KR_MessageBox::func_Show(Kind pKind, QWidget* pParent, const QString& pTitle,
                                                     const QString& pText, QMessageBox::StandardButtons pButtons,
                                                     QMessageBox::StandardButton pDefault, const void* pOwner)
{
    Handler current;
    {
        QMutexLocker locker(&handlerMutex());
        current = handler();
    }
    if (current)
        return current(pKind, pTitle, pText, pButtons);

    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning, QMessageBox::Critical,
                                              QMessageBox::Question};
    QMessageBox box(icons[pKind], pTitle, pText, pButtons, pParent);
    if (pDefault != QMessageBox::NoButton)
        box.setDefaultButton(pDefault);
    // A box of its own (no parent) may come while the program's windows are
    // disabled or covered: it stays above them.
    if (!pParent)
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    openBoxes().append({&box, pOwner});
    const int shown = box.exec();
    openBoxes().removeIf([&box](const OpenBox& pOpen) { return pOpen.box == &box || pOpen.box.isNull(); });
    if (shown == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

QMessageBox::StandardButton KR_MessageBox::func_Information(QWidget* pParent, const QString& pTitle,
                                                            const QString& pText)
{
    return func_Show(INFORMATION, pParent, pTitle, pText);
}

QMessageBox::StandardButton KR_MessageBox::func_Warning(QWidget* pParent, const QString& pTitle,
                                                        const QString& pText)
{
    return func_Show(WARNING, pParent, pTitle, pText);
}

QMessageBox::StandardButton KR_MessageBox::func_Critical(QWidget* pParent, const QString& pTitle,
                                                         const QString& pText)
{
    return func_Show(CRITICAL, pParent, pTitle, pText);
}

QMessageBox::StandardButton KR_MessageBox::func_Question(QWidget* pParent, const QString& pTitle,
                                                         const QString& pText, QMessageBox::StandardButtons pButtons,
                                                         QMessageBox::StandardButton pDefault)
{
    return func_Show(QUESTION, pParent, pTitle, pText, pButtons, pDefault);
}

void KR_MessageBox::func_Close(const void* pOwner)
{
    if (!pOwner)
        return;
    // Closing one box returns from nothing here (its exec ends only when this
    // returns), so the list stays as it is while it is walked; a copy all the same.
    const QList<OpenBox> boxes = openBoxes();
    for (const OpenBox& open : boxes) {
        if (open.box && open.owner == pOwner)
            open.box->reject();
    }
}

void KR_MessageBox::func_SetHandler(Handler pHandler)
{
    QMutexLocker locker(&handlerMutex());
    handler() = std::move(pHandler);
}

bool KR_MessageBox::func_HasHandler()
{
    QMutexLocker locker(&handlerMutex());
    return static_cast<bool>(handler());
}

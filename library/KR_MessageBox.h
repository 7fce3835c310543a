#ifndef KR_MESSAGEBOX_H
#define KR_MESSAGEBOX_H

#include "KR_Library_global.h"

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// Every modal message box of the system goes through here, so tests can
// answer them without a user and read their texts.
class KR_LIBRARY_EXPORT KR_MessageBox
{
public:
    enum Kind
    {
        INFORMATION,
        WARNING,
        CRITICAL,
        QUESTION
    };

    // Receives every box instead of showing it; returns the button pressed.
    using Handler = std::function<QMessageBox::StandardButton(Kind pKind, const QString& pTitle,
                                                              const QString& pText,
                                                              QMessageBox::StandardButtons pButtons)>;

    // pOwner (optional) marks the box as that object's, for func_Close.
    static QMessageBox::StandardButton func_Show(Kind pKind, QWidget* pParent, const QString& pTitle,
                                                 const QString& pText,
                                                 QMessageBox::StandardButtons pButtons = QMessageBox::Ok,
                                                 QMessageBox::StandardButton pDefault = QMessageBox::NoButton,
                                                 const void* pOwner = nullptr);

    static QMessageBox::StandardButton func_Information(QWidget* pParent, const QString& pTitle,
                                                        const QString& pText);
    static QMessageBox::StandardButton func_Warning(QWidget* pParent, const QString& pTitle, const QString& pText);
    static QMessageBox::StandardButton func_Critical(QWidget* pParent, const QString& pTitle, const QString& pText);
    static QMessageBox::StandardButton func_Question(QWidget* pParent, const QString& pTitle, const QString& pText,
                                                     QMessageBox::StandardButtons pButtons
                                                     = QMessageBox::Yes | QMessageBox::No,
                                                     QMessageBox::StandardButton pDefault = QMessageBox::NoButton);

    // Closes the boxes shown now for pOwner (and no other box, whatever its
    // parent and title), as their Escape key would: for a box whose reason
    // went while it was open.
    static void func_Close(const void* pOwner);

    // Installs a handler (an empty one restores the real boxes).
    static void func_SetHandler(Handler pHandler);
    static bool func_HasHandler();
};

#endif // KR_MESSAGEBOX_H

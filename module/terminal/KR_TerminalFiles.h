#ifndef KR_TERMINALFILES_H
#define KR_TERMINALFILES_H

#include "TovikQuenlow_global.h"

#include <QByteArray>
#include <QString>

// The terminals' writes into a machine's local folders: a file is replaced
// whole or not at all, and only inside a configured, existing folder.
namespace KR_TerminalFiles
{
// Whether the setting names an existing folder (an empty one never does).
TQUENLOW_EXPORT bool func_IsFolder(const QString& pFolder);
// Writes pData as pFolder/pFileName through a temporary file that replaces
// the target on commit; false with the error text on failure.
TQUENLOW_EXPORT bool func_SaveFile(const QString& pFolder, const QString& pFileName, const QByteArray& pData,
                                   QString* pError = nullptr);
// Removes every file of an existing folder (names with or without a dot,
// hidden ones too); subfolders stay, and a file that cannot be removed stays
// without a word. An empty or missing folder is left alone.
TQUENLOW_EXPORT void func_EmptyFolder(const QString& pFolder);
} // namespace KR_TerminalFiles

#endif // KR_TERMINALFILES_H

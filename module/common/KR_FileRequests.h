#ifndef KR_FILEREQUESTS_H
#define KR_FILEREQUESTS_H

#include "TovikQuenlow_global.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class QSettings;

// The terminals' file requests (drawings, CNC programs, cutting layouts, saw
// programs) and the move of a saw program into its line's backup folder.
// Names that come with a request are checked before they become paths, and
// every path must stay inside the folder the settings name for it.
class TQUENLOW_EXPORT KR_FileRequests
{
public:
    // What goes back to the terminal: an application command (file or error)
    // or the move's answer; var_File is the opened file to hand over.
    struct Answer
    {
        int var_Command = 0;
        QByteArray var_Data;
        QSharedPointer<QFile> var_File;
    };

    // pSettings: the module's ini file; null reads every setting as empty.
    explicit KR_FileRequests(QSettings* pSettings);
    virtual ~KR_FileRequests();

    // Handles one of the commands 1028 to 1032; command 0 for any other.
    Answer func_Execute(int pCommand, const QByteArray& pData);

    // A plain file or folder name: not empty, not "." or "..", without
    // separators, drive colons or wildcards.
    static bool func_IsPlainName(const QString& pName);
    // Whether the existing path lies inside the existing folder, symbolic
    // links resolved.
    static bool func_IsInside(const QString& pPath, const QString& pFolder);

protected:
    // The file-list operations of the backup move (a seam for tests).
    virtual bool func_CopyFiles(QString& pError, QList<QString>& pSources, QString& pTarget);
    virtual bool func_DeleteFiles(QString& pError, QList<QString>& pPaths);

private:
    Answer func_OrderPartDxf(const QByteArray& pData);
    Answer func_OrderPartPrg(const QByteArray& pData);
    Answer func_CuttingLayout(const QByteArray& pData);
    Answer func_LinePgm(const QByteArray& pData);
    Answer func_MoveProgramToBackup(const QByteArray& pData);

    QString func_Text(const QString& pKey) const;
    bool func_Flag(const QString& pKey) const;
    // The line's program folder, or empty when a name is not plain.
    QString func_LineFolder(const QString& pDepartment, const QString& pLine) const;

    // Puts back into pFolder what a failed deletion took of pCopy's original:
    // every file and folder of the copy that is missing there, through
    // func_CopyFiles; false with pError when one cannot be put back.
    bool func_RestoreMissing(const QString& pCopy, const QString& pFolder, QString& pError);

    static Answer func_HandOver(const QString& pPath);
    static Answer func_Error(const QString& pText);

    QSettings* var_Settings;
};

#endif // KR_FILEREQUESTS_H

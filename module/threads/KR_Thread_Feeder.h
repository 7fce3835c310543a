#ifndef KR_THREAD_FEEDER_H
#define KR_THREAD_FEEDER_H

#include "TovikQuenlow_global.h"

#include "KR_ThreadBase.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSettings;
class QSqlDatabase;

// The server's feeder worker ("Feeder"): writes the programs waiting on the
// feeder into a cutting line's folder (program text, label positions, ZPL
// labels, job lists) and records the move, and takes programs back from a
// line folder into the feeder. Every request is answered to its sender with
// texts "process id|..." of the request's own command.
class TQUENLOW_EXPORT KR_Thread_Feeder : public KR_ThreadBase
{
    Q_OBJECT

public:
    struct FeederLabel
    {
        QString var_Name;
        QString var_ZplFile;
        double var_X = 0;
        double var_Y = 0;
        int var_Angle = 0;
        QString var_ProgramId;
        QString var_Date;
        QString var_Order;
        QString var_Part;
        QString var_QrText;
        QString var_Type;
        double var_Lenght = 0;
        double var_Width = 0;
        QStringList var_Machinings;
        QStringList var_ProductionPath;
        QString var_SideAB;
        QString var_SideBC;
        QString var_SideCD;
        QString var_SideAD;
        QString var_Zone;
    };

    struct FeederProgram
    {
        QString var_Sku;
        QString var_ColourCode;
        QString var_Colour;
        double var_SlabLenght = 0;
        double var_SlabWidth = 0;
        double var_SlabThickness = 0;
        bool var_Rework = false;
        QByteArray var_Content;
        QList<FeederLabel> var_Labels;
    };

    struct FeederJob
    {
        QString var_ProcessId;
        int var_Receiver = -1;
        int var_Command = 0;
        QString var_LineId;
        QString var_LineFolder;
        QString var_Error;
        QMap<QString, FeederProgram> var_ProgramMap;
        QStringList var_FoundPrograms;
    };

    // A label entry "x,y,angle" read by position; missing or empty items read 0.
    struct LabelEntry
    {
        double var_X = 0;
        double var_Y = 0;
        double var_Angle = 0;
    };

    // Where the database keeps a program: found (not cancelled), its
    // location (0 standing, 1 feeder, 2 a line) and its line id; a cancelled
    // program is not found, and is told apart from an unknown one.
    struct ProgramPlace
    {
        bool var_Found = false;
        bool var_Cancelled = false;
        int var_Location = -1;
        QString var_LineId;
    };

    // The two ways a program's folder travels. Its files wait under a hidden
    // name in the line folder while the database changes, so that a crash at
    // any instant leaves a state the next start can finish.
    enum MoveDirection { TO_LINE, TO_FEEDER };

    KR_Thread_Feeder();
    ~KR_Thread_Feeder() override;

    static const QString var_ConnectionName;
    // Prefixes of the hidden folders of unfinished moves in a line folder.
    static const QString var_PrefixToLine;
    static const QString var_PrefixToFeeder;
    // Prefix of the hidden file that holds a program's job-list row from
    // before its move is committed until its job list is written.
    static const QString var_PrefixJobList;

    // A name that may stand as one path component: not empty, not "." or
    // "..", no separator, drive colon or wildcard.
    static bool func_IsPlainName(const QString& pName);
    // The folder of a program in the line folder; empty when the name is not
    // plain or the path would leave the line folder or be the line folder.
    static QString func_ProgramFolder(const QString& pLineFolder, const QString& pName);
    // The hidden folder of a program that is moving in pDirection.
    static QString func_StagedFolder(const QString& pLineFolder, const QString& pName, MoveDirection pDirection);
    // Moves the content of pFrom into pTo (renamed whole when pTo does not
    // exist; file by file, replacing, when it does) and removes pFrom.
    static bool func_PlaceFolder(const QString& pFrom, const QString& pTo, QString* pError);
    // The folder of a line id: "MODE_CUTTING/Path/Line_<n>" of the line
    // number n whose "MODE_CUTTING/LineID/Line_<n>" is that id; empty when
    // no configured line has it.
    QString func_LineFolder(const QString& pLineId) const;
    // Brings the unfinished moves of one line folder into agreement with the
    // database, logging each repair; false when one could not be settled.
    bool func_RepairLine(QSqlDatabase& pDb, const QString& pLineId, const QString& pLineFolder);

    // Decimals of a precision step (0.1 gives 1); 0 for a step of 0 or less.
    static int func_CsvDecimals(double pPrecision);
    // The value printed with the decimals and read back.
    static double func_Round(double pValue, int pDecimals);
    // Label entries of a "|"-separated list: trimmed, without empty or
    // repeated entries.
    static QStringList func_LabelEntries(const QString& pText);
    // One entry read by position; false when it holds no item at all.
    static bool func_ReadLabelEntry(const QString& pEntry, LabelEntry* pResult);
    // Lines ending in CR LF (existing CR LF kept, never doubled).
    static QByteArray func_ToCrLf(const QByteArray& pText);
    // CR LF read as LF.
    static QByteArray func_FromCrLf(const QByteArray& pText);
    // A job-list name per second: the first of pTime, pTime + 1 s, ... for
    // which pNames gives paths that are all free.
    static QDateTime func_FreeSecond(const QDateTime& pTime,
                                     const std::function<QStringList(const QDateTime&)>& pNames);

    // A line of the label position file (without the line break).
    QByteArray func_PositionLine(const FeederProgram& pProgram, const FeederLabel& pLabel) const;
    // The label file text from the line's template for the label's angle.
    QByteArray func_LabelText(const FeederJob& pJob, const FeederProgram& pProgram, const FeederLabel& pLabel);

    bool func_FeederToLine(FeederJob& pJob);
    bool func_LineToFeeder(FeederJob& pJob);
    bool func_WriteStorageJobList(FeederJob& pJob);
    bool func_WriteLineJobList(FeederJob& pJob);

    // Settings, for the module tests.
    void func_SetCsvFormat(int pUnits, double pPrecision)
    {
        var_CsvUnits = pUnits;
        var_CsvPrecision = pPrecision;
    }

protected:
    void func_Start() override;
    void func_Stop() override;

signals:
    void signal_RefreshFeeder(int pReceiver);
    void signal_FeederToLines(int pReceiver, QByteArray pData);
    void signal_LinesToFeeder(int pReceiver, QByteArray pData);

public slots:
    void slot_MoveFiles(QString PersonalName, int pSender, QByteArray pData, int pCmd);

private:
    QString func_IniText(const QString& pKey) const;
    static QString func_SqlText(const QString& pKey);
    static QString func_Sql(const QString& pText);
    void func_Send(const FeederJob& pJob, const QString& pText);
    void func_SendProgram(const FeederJob& pJob, const QString& pName, bool pOk, const QString& pMessage);
    bool func_ReadPlace(QSqlDatabase& pDb, const QString& pName, ProgramPlace* pPlace, QString* pError);
    // Finishes (done in the database) or undoes (not done, when pUndo) the
    // hidden folder of one move; *pDone tells which, pPlace where the
    // database has the program.
    bool func_Settle(QSqlDatabase& pDb, MoveDirection pDirection, const QString& pName, const QString& pLineId,
                     const QString& pLineFolder, bool pUndo, bool* pDone, QString* pError, ProgramPlace* pPlace = nullptr);
    // Commits the open transaction of a move whose folder is staged and
    // settles the folder: true when the move is done in the database
    // (*pFinishError tells a folder that could not follow yet); on a refused
    // commit the staged folder is undone; on a commit of unknown outcome the
    // database is read back and the folder follows it.
    bool func_CommitMove(QSqlDatabase& pDb, FeederJob& pJob, MoveDirection pDirection, const QString& pName, QString* pError,
                         QString* pFinishError);
    // The hidden file of a program's job-list row in the line folder.
    static QString func_ListMark(const QString& pLineFolder, const QString& pName);
    static bool func_WriteListMark(const QString& pPath, const FeederProgram& pProgram, QString* pError);
    static bool func_ReadListMark(const QString& pPath, FeederProgram* pProgram);
    // Writes the job list of the programs that moved to the line without
    // one (their marks); false when it could not be written.
    bool func_RepairJobList(QSqlDatabase& pDb, const QString& pLineId, const QString& pLineFolder);
    // The line's unfinished moves at the start of every configured line.
    void func_RepairLines(QSqlDatabase& pDb);
    // One program's database move to the line, with its staged folder.
    bool func_MoveToLine(QSqlDatabase& pDb, FeederJob& pJob, const QString& pName, QString* pError, QString* pFinishError);
    // Takes a program's folder off the line and commits the open transaction.
    bool func_MoveOffLine(QSqlDatabase& pDb, FeederJob& pJob, const QString& pName, QString* pError, QString* pFinishError);
    bool func_ReadProgramInfo(QSqlDatabase& pDb, FeederJob& pJob, const QString& pName, FeederProgram& pProgram);
    bool func_WriteProgram(FeederJob& pJob, const QString& pName, FeederProgram& pProgram, QString* pError);

    QByteArray var_ZplTemplate_Normal;
    QByteArray var_ZplTemplate_Reverse;
    double var_QuartzDensity = 0;
    bool var_ShowWeight = false;
    int var_CsvUnits = 0;
    double var_CsvPrecision = 0;
    bool var_NotSchellingStock = true;
    QMap<QString, QList<int>> var_NormalLabelAngles;
    std::unique_ptr<QSettings> var_Settings;
    QStringList var_TemplateWarnings;
    // The template files, named when a move needs one that was not read.
    QString var_ZplTemplatePath_Normal;
    QString var_ZplTemplatePath_Reverse;
};

#endif // KR_THREAD_FEEDER_H

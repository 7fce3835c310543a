/*
 * Serves requests to move cutting programs between the feeder and the folders of cutting lines,
 * and answers through signals as each step ends. A move to a line writes each program's Pgm, ZPL
 * labels and position CSV into a hidden staged folder, changes its line and location in one
 * transaction, and puts the files in place only after the commit. A move back hides the line's
 * folder before its commit and removes it afterwards. A mark file beside each move keeps its
 * job-list row until a job list is written. Leftover hidden folders and marks are settled from
 * what the database holds.
 */
#include "KR_Thread_Feeder.h"

#include "KR_Csv.h"
#include "KR_CsvModel.h"
#include "KR_FileBase.h"
#include "KR_FrameText.h"
#include "KR_Logging.h"
#include "KR_ModuleSettings.h"
#include "KR_Model_SlabStock.h"
#include "KR_Static.h"
#include "TQuenlow_NS.h"
#include "TQuenlow_SlabStock.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

// This thread's own connection, cloned from the server connection in func_Start, so requests here
// run on a session of their own.
const QString KR_Thread_Feeder::var_ConnectionName = QStringLiteral("MySQL_TovikQuenlow_ThreadFeeder_Server");
// Hidden name prefixes in a line folder: files of a move to the line wait under the first, a
// folder leaving the line under the second, and a program's job-list row under the third.
// func_ProgramFolder refuses names that start with any of them.
const QString KR_Thread_Feeder::var_PrefixToLine = QStringLiteral(".feeder-to-line.");
const QString KR_Thread_Feeder::var_PrefixToFeeder = QStringLiteral(".feeder-to-feeder.");
const QString KR_Thread_Feeder::var_PrefixJobList = QStringLiteral(".feeder-joblist.");

namespace
{
// The registered connection that func_Start clones.
const QString var_ServerConnection = QStringLiteral("MySQL_TovikQuenlow_Server");
const QString var_NoPgm = QStringLiteral("The program doesn't have saved PGM data in database.");
const QString var_BadName = QStringLiteral("The program name is not valid.");
// The room a log line gives a name from a request, and a list of them.
constexpr qsizetype var_NameRoom = 200;
constexpr qsizetype var_ListRoom = 1000;

// The connection of this thread, opened for a request: a session the
// database has ended (a restart, an idle time-out) is replaced. A statement
// that waits on a row lock gives up (and says so) before the connection's
// read time-out would leave its outcome unknown.
bool func_Open(QSqlDatabase& pDb, QString* pError)
{
    pDb = QSqlDatabase::database(KR_Thread_Feeder::var_ConnectionName, false);
    if (!pDb.isValid()) {
        *pError = QStringLiteral("The database connection '%1' doesn't exist.").arg(KR_Thread_Feeder::var_ConnectionName);
        return false;
    }
    QSqlError error;
    // The session's lock wait is one below KR_Static::var_SqlTimeOut and never below 1: a value of
    // 30 gives 29, and 1 gives 1.
    if (KR_Static::func_OpenDatabase(
            pDb, &error,
            {QStringLiteral("SET SESSION innodb_lock_wait_timeout = %1").arg(qMax(1, KR_Static::var_SqlTimeOut - 1))}))
        return true;
    *pError = error.text();
    return false;
}

// An error of the client library (a lost connection, a time-out): the
// server may still carry the statement out.
bool func_IsUnknownOutcome(const QSqlError& pError)
{
    // A native code starting with 20, such as 2006 or 2013, is taken as one of the client
    // library's own errors.
    return pError.nativeErrorCode().startsWith(QLatin1String("20"));
}

// After an error whose outcome is unknown the connection is not used again:
// a fresh one is opened for what follows.
bool func_Reopen(QSqlDatabase& pDb, QString* pError)
{
    // The handle is closed first, so func_Open cannot go on with the session that the unknown
    // statement ran on.
    if (pDb.isOpen())
        pDb.close();
    return func_Open(pDb, pError);
}

// Runs a forward-only query whose "%2" is the list of pNames, each bound
// as a value of its own.
bool func_SelectIn(QSqlQuery& pQuery, const QString& pSql, const QStringList& pNames)
{
    // Each name gets its own placeholder. The list fills %2 and the database name fills %1, so
    // three names give IN (:p0,:p1,:p2).
    QStringList placeholders;
    for (int i = 0; i < pNames.size(); ++i)
        placeholders.append(QStringLiteral(":p%1").arg(i));
    pQuery.setForwardOnly(true);
    pQuery.prepare(pSql.arg(TQuenlow_NS::var_DatabaseName, placeholders.join(QLatin1Char(','))));
    for (int i = 0; i < pNames.size(); ++i)
        pQuery.bindValue(placeholders.at(i), pNames.at(i));
    return pQuery.exec();
}

// Fixed decimals: 150.4 with 0 gives 150, and 2.5 with 2 gives 2.50.
QString func_Fixed(double pValue, int pDecimals) { return QString::number(pValue, 'f', pDecimals); }

// The shortest text that reads back the same: 90.0 gives 90, and 89.6 gives 89.6.
QString func_Shortest(double pValue) { return QString::number(pValue, 'g', QLocale::FloatingPointShortest); }
} // namespace

// Reads once everything a request needs: the normal-angle list of each line, the label and unit
// settings from the database-held settings, and the two ZPL templates. A template that can't be
// read is only noted here, and func_Start logs the note.
KR_Thread_Feeder::KR_Thread_Feeder() : KR_ThreadBase(nullptr, QStringLiteral("Feeder"))
{
    // The module ini is read through settings of this worker's own, from the same file.
    if (QSettings* settings = KR_Static::var_Settings.value(QLatin1String(TQuenlow_NS::var_ModuleName), nullptr))
        var_Settings = std::make_unique<QSettings>(settings->fileName(), QSettings::IniFormat);

    // For each configured line, the angles whose setting is N use the normal template and every
    // other angle uses the reverse one. A line with no N angle gets an empty list, so all its
    // labels use the reverse template.
    const int lines = func_IniText(QStringLiteral("MODE_CUTTING/Line_Qty")).trimmed().toInt();
    static const int angles[] = {0, 90, 180, 270};
    for (int line = 1; line <= lines; ++line) {
        const QString lineId = func_IniText(QStringLiteral("MODE_CUTTING/LineID/Line_%1").arg(line)).trimmed();
        QList<int>& list = var_NormalLabelAngles[lineId];
        for (int angle : angles) {
            // func_SqlText adds the module's prefix.
            const QString key = QStringLiteral("CUTTING/LABEL_ANGLE/Line_%1/%2").arg(lineId).arg(angle);
            if (func_SqlText(key).trimmed().toUpper() == QLatin1String("N"))
                list.append(angle);
        }
    }

    var_QuartzDensity = func_SqlText(QStringLiteral("ZPL/QuartzDensity")).trimmed().toDouble();
    var_ShowWeight = KR_ModuleSettings::func_ToFlag(func_SqlText(QStringLiteral("ZPL/ShowWeight")).trimmed());
    // In imperial units every length in the position CSV is divided by millimetres per inch, and
    // the precision sets its decimals through func_CsvDecimals.
    var_CsvUnits = TQuenlow_NS::func_GetUnitsValue(func_SqlText(QStringLiteral("UNITS/EXPORT/PRG_CSV/Cutting_Mode")).trimmed());
    var_CsvPrecision = func_SqlText(QStringLiteral("UNITS/PRECISION/PRG_CSV/Cutting_Mode")).trimmed().toDouble();
    // Any source other than SCHELLING_STOCK, in any letter case, makes requests write the per-line
    // job lists; that value makes them write the storage job list.
    var_NotSchellingStock =
        func_SqlText(QStringLiteral("SLABSTOCK/SlabStock/Source")).trimmed().toUpper() != QLatin1String("SCHELLING_STOCK");

    const QString normalName = func_SqlText(QStringLiteral("ZPL/ROTATION/Normal"));
    const QString reverseName = func_SqlText(QStringLiteral("ZPL/ROTATION/Reverse"));
    var_ZplTemplatePath_Normal = QStringLiteral("%1/zpl_files/%2").arg(KR_Static::var_Path_App, normalName);
    var_ZplTemplatePath_Reverse = QStringLiteral("%1/zpl_files/%2").arg(KR_Static::var_Path_App, reverseName);
    // A template is kept only when its setting names a file and that file opens. Otherwise its
    // target stays empty, which func_WriteProgram treats as unreadable. Text mode reads line ends
    // as LF.
    auto readTemplate = [this](const QString& pKey, const QString& pName, const QString& pPath, QByteArray* pTarget) {
        QFile file(pPath);
        if (!pName.isEmpty() && QFileInfo(pPath).isFile() && file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            *pTarget = file.readAll();
            return true;
        }
        var_TemplateWarnings.append(QStringLiteral("FEEDER - The ZPL template '%1' (%2) can't be read.").arg(pPath, pKey));
        return false;
    };
    // The reverse template is read only once the normal one has been read. When the normal one
    // fails, only its warning is logged, and the reverse template stays empty as well.
    if (readTemplate(QStringLiteral("ZPL/ROTATION/Normal"), normalName, var_ZplTemplatePath_Normal, &var_ZplTemplate_Normal))
        readTemplate(QStringLiteral("ZPL/ROTATION/Reverse"), reverseName, var_ZplTemplatePath_Reverse, &var_ZplTemplate_Reverse);
}

KR_Thread_Feeder::~KR_Thread_Feeder() = default;

// ------------------------------------------------------------------ settings and helpers

QString KR_Thread_Feeder::func_IniText(const QString& pKey) const
{
    // Without module settings every ini value reads as empty, so Line_Qty, for example, gives 0
    // lines.
    return var_Settings ? var_Settings->value(pKey).toString() : QString();
}

QString KR_Thread_Feeder::func_SqlText(const QString& pKey)
{
    // func_SettingKey puts the module's prefix on pKey, and a key that is not held reads as empty.
    return KR_Static::var_SqlSettings.value(TQuenlow_NS::func_SettingKey(pKey)).toString();
}

// Puts the database name in for %1; any further %n stays for a later arg.
QString KR_Thread_Feeder::func_Sql(const QString& pText) { return pText.arg(TQuenlow_NS::var_DatabaseName); }

// Accepts only a name that can be a single path element: not empty, not . or .., with no slash,
// backslash, colon, wildcard or bracket, and no character below 0x20. P_1024 passes; ../P and A:B
// do not.
bool KR_Thread_Feeder::func_IsPlainName(const QString& pName)
{
    if (pName.isEmpty() || pName == QLatin1String(".") || pName == QLatin1String(".."))
        return false;
    static const QString forbidden = QStringLiteral("/\\:*?[]");
    for (const QChar c : pName) {
        if (forbidden.contains(c) || c.unicode() < 0x20)
            return false;
    }
    return true;
}

QString KR_Thread_Feeder::func_ProgramFolder(const QString& pLineFolder, const QString& pName)
{
    // The hidden names of unfinished moves are never a program's.
    if (!func_IsPlainName(pName) || pLineFolder.isEmpty() || pName.startsWith(var_PrefixToLine)
        || pName.startsWith(var_PrefixToFeeder) || pName.startsWith(var_PrefixJobList))
        return QString();
    // Both paths are cleaned, and the folder must start with the line path plus a slash and be
    // longer than that: line /data/L1 and name P7 give /data/L1/P7.
    const QString line = QDir::cleanPath(pLineFolder);
    const QString folder = QDir::cleanPath(line + QLatin1Char('/') + pName);
    // A line path that cleans to / already ends in a slash and does not get a second one.
    const QString prefix = line.endsWith(QLatin1Char('/')) ? line : line + QLatin1Char('/');
    if (!folder.startsWith(prefix) || folder.size() <= prefix.size())
        return QString();
    return folder;
}

int KR_Thread_Feeder::func_CsvDecimals(double pPrecision)
{
    // A precision that is zero, negative or NaN gives 0 decimals.
    if (!(pPrecision > 0))
        return 0;
    // The decimals come from the power of ten: 0.01 gives 2, 0.001 gives 3, and 0.5 gives 0
    // because log10 (-0.3) rounds to 0. The sign is dropped, so 10 also gives 1.
    return std::abs(static_cast<int>(std::round(std::log10(pPrecision))));
}

double KR_Thread_Feeder::func_Round(double pValue, int pDecimals)
{
    // Rounds by writing the value as fixed text with pDecimals and reading it back.
    return func_Fixed(pValue, pDecimals).toDouble();
}

QStringList KR_Thread_Feeder::func_LabelEntries(const QString& pText)
{
    QStringList entries;
    // Entries are split on |, trimmed and kept in first-seen order, without empties or repeats: "
    // 50,50,0 | |50,50,0|10,20,90" gives 50,50,0 and 10,20,90.
    for (const QString& part : pText.trimmed().split(QLatin1Char('|'))) {
        const QString entry = part.trimmed();
        if (!entry.isEmpty() && !entries.contains(entry))
            entries.append(entry);
    }
    return entries;
}

bool KR_Thread_Feeder::func_ReadLabelEntry(const QString& pEntry, LabelEntry* pResult)
{
    // By position: "50,50,0" is x 50, y 50 and angle 0.
    const QStringList items = pEntry.split(QLatin1Char(','));
    // Only an entry with at least one non-blank item is read, so " , , " is skipped. Missing or
    // unreadable items read as 0, so "10" is x 10, y 0 and angle 0.
    bool any = false;
    for (const QString& item : items)
        any = any || !item.trimmed().isEmpty();
    if (!any)
        return false;
    pResult->var_X = items.value(0).trimmed().toDouble();
    pResult->var_Y = items.value(1).trimmed().toDouble();
    pResult->var_Angle = items.value(2).trimmed().toDouble();
    return true;
}

QByteArray KR_Thread_Feeder::func_FromCrLf(const QByteArray& pText)
{
    QByteArray text = pText;
    text.replace("\r\n", "\n");
    return text;
}

QByteArray KR_Thread_Feeder::func_ToCrLf(const QByteArray& pText)
{
    // Normalising first keeps existing CRLF from doubling: a\r\nb\n becomes a\r\nb\r\n, not
    // a\r\r\nb\r\n.
    QByteArray text = func_FromCrLf(pText);
    text.replace("\n", "\r\n");
    return text;
}

QDateTime KR_Thread_Feeder::func_FreeSecond(const QDateTime& pTime,
                                            const std::function<QStringList(const QDateTime&)>& pNames)
{
    QDateTime time = pTime;
    // Tries pTime and each following second, up to 3600 in all; a second is free when none of the
    // paths pNames gives for it exists. When every one is taken, the loop ends one hour after
    // pTime and returns that second without checking it.
    for (int i = 0; i < 3600; ++i, time = time.addSecs(1)) {
        bool taken = false;
        for (const QString& path : pNames(time))
            taken = taken || QFileInfo::exists(path);
        if (!taken)
            return time;
    }
    return time;
}

QByteArray KR_Thread_Feeder::func_PositionLine(const FeederProgram& pProgram, const FeederLabel& pLabel) const
{
    // One line per label: name, x, y, angle, slab width, slab length. Imperial CSVs divide the
    // lengths by millimetres per inch. With metric units and precision 0.01, label A_90 at 100,200
    // on a 1500 by 3000 slab gives A_90,100.00,200.00,90,1500.00,3000.00.
    const double divisor = var_CsvUnits == TQuenlow_NS::IMPERIAL ? TQuenlow_NS::func_MMperInch() : 1.0;
    const int decimals = func_CsvDecimals(var_CsvPrecision);
    return QStringLiteral("%1,%2,%3,%4,%5,%6")
        .arg(pLabel.var_Name, func_Fixed(pLabel.var_X / divisor, decimals), func_Fixed(pLabel.var_Y / divisor, decimals),
             QString::number(pLabel.var_Angle), func_Fixed(pProgram.var_SlabWidth / divisor, decimals),
             func_Fixed(pProgram.var_SlabLenght / divisor, decimals))
        .toUtf8();
}

QByteArray KR_Thread_Feeder::func_LabelText(const FeederJob& pJob, const FeederProgram& pProgram, const FeederLabel& pLabel)
{
    // A label whose angle is listed as normal for the job's line takes the normal template, and
    // all others take the reverse one. A line that was never configured has an empty list here.
    const QList<int>& normal = var_NormalLabelAngles[pJob.var_LineId];
    QString text = QString::fromUtf8(normal.contains(pLabel.var_Angle) ? var_ZplTemplate_Normal : var_ZplTemplate_Reverse);
    // When weight is shown, it is length × width × slab thickness × density / 1000000 with no
    // decimals: 1000, 600, 20 and 2.5 give "30 kg.". Otherwise the part's zone is shown instead.
    const QString weight = var_ShowWeight
                               ? QStringLiteral("%1 kg.").arg(func_Fixed(pLabel.var_Lenght * pLabel.var_Width *
                                                                             pProgram.var_SlabThickness * var_QuartzDensity /
                                                                             1000000.0,
                                                                         0))
                               : QStringLiteral("Zone: %1").arg(pLabel.var_Zone);
    // Each placeholder is replaced wherever it occurs in the template, in this list's order.
    // Machinings are joined by \& and the production path by " > ".
    const QList<QPair<QString, QString>> values{
        {QStringLiteral("{QR}"), pLabel.var_QrText},
        {QStringLiteral("{COLOUR}"), QStringLiteral("(%1) %2").arg(pProgram.var_Colour, pProgram.var_ColourCode)},
        {QStringLiteral("{WEIGHT}"), weight},
        {QStringLiteral("{THICK}"), TQuenlow_NS::func_NumberToText(pProgram.var_SlabThickness, 1)},
        {QStringLiteral("{ORDER}"), pLabel.var_Order},
        {QStringLiteral("{PART}"), pLabel.var_Part},
        {QStringLiteral("{TYPE}"), pLabel.var_Type},
        {QStringLiteral("{DATE}"), pLabel.var_Date},
        {QStringLiteral("{MACHININGS}"), pLabel.var_Machinings.join(QStringLiteral("\\&"))},
        {QStringLiteral("{SIDE_AB}"), pLabel.var_SideAB},
        {QStringLiteral("{SIDE_BC}"), pLabel.var_SideBC},
        {QStringLiteral("{SIDE_CD}"), pLabel.var_SideCD},
        {QStringLiteral("{SIDE_AD}"), pLabel.var_SideAD},
        {QStringLiteral("{PROGRAM_ID}"), pLabel.var_ProgramId},
        {QStringLiteral("{PRODUCTION_PATH}"), pLabel.var_ProductionPath.join(QStringLiteral(" > "))},
        {QStringLiteral("{DATETIME}"), QDateTime::currentDateTime().toString(QStringLiteral("hh:mm dd/MM/yyyy"))}};
    for (const auto& value : values)
        text.replace(value.first, value.second);
    // The label is saved with CRLF line ends, whatever the template used.
    return func_ToCrLf(text.toUtf8());
}

void KR_Thread_Feeder::func_Send(const FeederJob& pJob, const QString& pText)
{
    // Only the two move commands have a signal to a receiver; any other command sends nothing.
    const QByteArray data = pText.toUtf8();
    if (pJob.var_Command == TQuenlow_NS::FEEDER_FEED_TO_LINE)
        emit signal_FeederToLines(pJob.var_Receiver, data);
    else if (pJob.var_Command == TQuenlow_NS::FEEDER_LINE_TO_FEED)
        emit signal_LinesToFeeder(pJob.var_Receiver, data);
}

void KR_Thread_Feeder::func_SendProgram(const FeederJob& pJob, const QString& pName, bool pOk, const QString& pMessage)
{
    // A refused program or step is in the log too, with its reason: the
    // dialog that asked may be gone.
    if (!pOk)
        qCWarning(logWarning).noquote() << QStringLiteral("FEEDER - %1 %2: %3 failed. %4")
                                               .arg(pJob.var_Command == TQuenlow_NS::FEEDER_FEED_TO_LINE
                                                        ? QStringLiteral("Feeder to line")
                                                        : QStringLiteral("Line to feeder"),
                                                    pJob.var_LineId, func_LogValue(pName, var_NameRoom), pMessage);
    // The answer for a program or a step is process id|name|1 or 0|message, with the name and
    // message passed through KR_FrameText::func_SafeField.
    func_Send(pJob, QStringLiteral("%1|%2|%3|%4")
                        .arg(pJob.var_ProcessId, KR_FrameText::func_SafeField(pName), pOk ? QStringLiteral("1") : QStringLiteral("0"),
                             KR_FrameText::func_SafeField(pMessage)));
}

QString KR_Thread_Feeder::func_StagedFolder(const QString& pLineFolder, const QString& pName, MoveDirection pDirection)
{
    // Empty for any name func_ProgramFolder refuses. Otherwise it is a hidden sibling of the
    // program folder: line /data/L1 and program P7 moving to the line give
    // /data/L1/.feeder-to-line.P7.
    if (func_ProgramFolder(pLineFolder, pName).isEmpty())
        return QString();
    return QDir::cleanPath(pLineFolder) + QLatin1Char('/') + (pDirection == TO_LINE ? var_PrefixToLine : var_PrefixToFeeder)
           + pName;
}

bool KR_Thread_Feeder::func_PlaceFolder(const QString& pFrom, const QString& pTo, QString* pError)
{
    // A missing target takes the whole folder in one rename. An existing one is merged: subfolders
    // recursively, files replacing files of the same name, and a symbolic link moved as a file;
    // then the emptied source is removed. A file that would replace a folder stops the merge, and
    // what had moved so far stays moved.
    if (!QFileInfo::exists(pTo)) {
        if (QDir().rename(pFrom, pTo))
            return true;
        *pError = QStringLiteral("Impossible to rename {%1} to {%2}.").arg(pFrom, pTo);
        return false;
    }
    const QFileInfoList entries =
        QDir(pFrom).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = pTo + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() && !entry.isSymLink()) {
            if (!func_PlaceFolder(entry.filePath(), target, pError))
                return false;
            continue;
        }
        if (QFileInfo(target).isDir() || (QFileInfo::exists(target) && !QFile::remove(target))
            || !QFile::rename(entry.filePath(), target)) {
            *pError = QStringLiteral("Impossible to replace {%1}.").arg(target);
            return false;
        }
    }
    if (!QDir().rmdir(pFrom)) {
        *pError = QStringLiteral("Impossible to remove {%1} folder.").arg(pFrom);
        return false;
    }
    return true;
}

QString KR_Thread_Feeder::func_LineFolder(const QString& pLineId) const
{
    // As the cutting screen finds it: the folder of the line number whose line id this is.
    const int lines = func_IniText(QStringLiteral("MODE_CUTTING/Line_Qty")).trimmed().toInt();
    for (int line = 1; line <= lines; ++line) {
        if (func_IniText(QStringLiteral("MODE_CUTTING/LineID/Line_%1").arg(line)).trimmed() == pLineId)
            return func_IniText(QStringLiteral("MODE_CUTTING/Path/Line_%1").arg(line)).trimmed();
    }
    return QString();
}

bool KR_Thread_Feeder::func_ReadPlace(QSqlDatabase& pDb, const QString& pName, ProgramPlace* pPlace, QString* pError)
{
    QSqlQuery query(pDb);
    query.setForwardOnly(true);
    // Cancelled programs included: their files must never come back to a line.
    query.prepare(func_Sql(
        QStringLiteral("SELECT `location`, `line_id`, `cancelled` FROM %1.`view_nestedslabs_place` WHERE `reference` = :program;")));
    query.bindValue(QStringLiteral(":program"), pName);
    if (!query.exec()) {
        *pError = query.lastError().text();
        return false;
    }
    *pPlace = ProgramPlace();
    // With no row the place stays empty: not found and not cancelled. A cancelled row is reported
    // only as cancelled, never as found, and location and line are read only for a row that is not
    // cancelled. The method returns false only when the query fails.
    if (query.next()) {
        pPlace->var_Cancelled = query.value(2).toInt() != 0;
        pPlace->var_Found = !pPlace->var_Cancelled;
        if (pPlace->var_Found) {
            pPlace->var_Location = query.value(0).toInt();
            pPlace->var_LineId = query.value(1).toString();
        }
    }
    return true;
}

bool KR_Thread_Feeder::func_Settle(QSqlDatabase& pDb, MoveDirection pDirection, const QString& pName, const QString& pLineId,
                                   const QString& pLineFolder, bool pUndo, bool* pDone, QString* pError, ProgramPlace* pPlace)
{
    const QString staged = func_StagedFolder(pLineFolder, pName, pDirection);
    const QString target = func_ProgramFolder(pLineFolder, pName);
    ProgramPlace place;
    // Names that func_StagedFolder refuses fail here, as does a failed read of the place.
    if (staged.isEmpty() || !func_ReadPlace(pDb, pName, &place, pError))
        return false;
    if (pPlace)
        *pPlace = place;
    // Done means the database already holds the end of the move. For a move to the line that is
    // location 2 on this line, as func_MoveToLine writes it; for a move to the feeder it is
    // location 1 on any line. When the move is not done and pUndo is false, the method returns
    // with nothing touched.
    const bool onThisLine = place.var_Found && place.var_Location == 2 && place.var_LineId == pLineId;
    *pDone = pDirection == TO_LINE ? onThisLine : place.var_Found && place.var_Location == 1;
    if (!*pDone && !pUndo)
        return true;
    // On the line: a move to the line that was done, or one from it that was
    // not and left the program on this line (or unknown to the database).
    // A program that has since gone to another line or become standing has
    // its files there or in the database, never twice.
    // A cancelled program's files go, whichever way it was moving.
    const bool back = pDirection == TO_LINE ? *pDone : !*pDone && (onThisLine || (!place.var_Found && !place.var_Cancelled));
    // Traced cases: a move to the feeder whose program is now at location 1 has its staged folder
    // removed. One whose program is still at location 2 on this line is put back. A cancelled
    // program is not found, so its staged folder is removed in either direction.
    if (back)
        return func_PlaceFolder(staged, target, pError);
    if (!QDir(staged).removeRecursively()) {
        *pError = QStringLiteral("Impossible to remove {%1} folder.").arg(staged);
        return false;
    }
    return true;
}

bool KR_Thread_Feeder::func_RepairLine(QSqlDatabase& pDb, const QString& pLineId, const QString& pLineFolder)
{
    // A line with no folder has nothing to repair and counts as repaired.
    if (pLineFolder.isEmpty() || !QFileInfo(pLineFolder).isDir())
        return true;
    bool all = true;
    // Hidden entries are listed because the staged names start with a dot. Each prefixed folder is
    // settled with pUndo, so one that is settled ends up either placed or removed.
    const QStringList entries = QDir(pLineFolder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        const bool toLine = entry.startsWith(var_PrefixToLine);
        if (!toLine && !entry.startsWith(var_PrefixToFeeder))
            continue;
        const QString name = entry.mid((toLine ? var_PrefixToLine : var_PrefixToFeeder).size());
        bool done = false;
        QString error;
        ProgramPlace place;
        if (!func_Settle(pDb, toLine ? TO_LINE : TO_FEEDER, name, pLineId, pLineFolder, true, &done, &error, &place)) {
            all = false;
            qCWarning(logWarning).noquote()
                << QStringLiteral("FEEDER - The unfinished move of the program %1 in '%2' can't be settled. %3")
                       .arg(name, pLineFolder, error);
            continue;
        }
        // The log line follows the same cases as func_Settle's choice and names where the program
        // now is.
        QString text;
        if (place.var_Cancelled)
            text = QStringLiteral("FEEDER - The program %1 was cancelled: its unfinished files are removed from line %2.")
                       .arg(name, pLineId);
        else if (toLine)
            text = (done ? QStringLiteral("FEEDER - The program %1 was moved to line %2: its files are put in place.")
                         : QStringLiteral("FEEDER - The program %1 was not moved to line %2: its unfinished files are removed."))
                       .arg(name, pLineId);
        else if (done)
            text = QStringLiteral("FEEDER - The program %1 was moved from line %2 to the feeder: its files are removed from the line.")
                       .arg(name, pLineId);
        else if (place.var_Found && place.var_Location == 2 && place.var_LineId != pLineId)
            text = QStringLiteral("FEEDER - The program %1 was not moved from line %2 to the feeder, but is now on line %3: "
                                  "its files are removed from line %2.")
                       .arg(name, pLineId, place.var_LineId);
        else if (place.var_Found && place.var_Location != 2)
            text = QStringLiteral("FEEDER - The program %1 was not moved from line %2 to the feeder, but is now a standing "
                                  "program: its files are removed from line %2.")
                       .arg(name, pLineId);
        else
            text = QStringLiteral("FEEDER - The program %1 was not moved from line %2 to the feeder: its files are put back.")
                       .arg(name, pLineId);
        qCWarning(logWarning).noquote() << text;
    }
    // Marks are checked after the folders, because a mark whose staged folder could not be settled
    // is left for later. The result is false when any folder or the job list could not be settled.
    return func_RepairJobList(pDb, pLineId, pLineFolder) && all;
}

QString KR_Thread_Feeder::func_ListMark(const QString& pLineFolder, const QString& pName)
{
    // The mark is a hidden sibling of the program folder, such as /data/L1/.feeder-joblist.P7; the
    // path is empty for a refused name.
    if (func_ProgramFolder(pLineFolder, pName).isEmpty())
        return QString();
    return QDir::cleanPath(pLineFolder) + QLatin1Char('/') + var_PrefixJobList + pName;
}

bool KR_Thread_Feeder::func_WriteListMark(const QString& pPath, const FeederProgram& pProgram, QString* pError)
{
    // Five lines, each ending in a newline: SKU, slab length, width and thickness with 17
    // significant digits so they read back as the same doubles, and 1 or 0 for rework, such as
    // SKU1, 3000, 1400, 20, 0.
    const QStringList fields{pProgram.var_Sku, QString::number(pProgram.var_SlabLenght, 'g', 17),
                             QString::number(pProgram.var_SlabWidth, 'g', 17),
                             QString::number(pProgram.var_SlabThickness, 'g', 17),
                             pProgram.var_Rework ? QStringLiteral("1") : QStringLiteral("0")};
    return KR_FileBase::func_SaveWhole(*pError, pPath, fields.join(QLatin1Char('\n')).toUtf8() + '\n');
}

bool KR_Thread_Feeder::func_ReadListMark(const QString& pPath, FeederProgram* pProgram)
{
    QFile file(pPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // At most 64 KiB are read. A whole mark splits into exactly six fields, the last one empty
    // after the final newline, so a cut-off or longer file is refused, as is any dimension that
    // does not parse.
    const QStringList fields = QString::fromUtf8(file.read(64 * 1024)).split(QLatin1Char('\n'));
    if (fields.size() != 6 || !fields.last().isEmpty())
        return false;
    bool ok[3] = {false, false, false};
    pProgram->var_Sku = fields.at(0);
    pProgram->var_SlabLenght = fields.at(1).toDouble(&ok[0]);
    pProgram->var_SlabWidth = fields.at(2).toDouble(&ok[1]);
    pProgram->var_SlabThickness = fields.at(3).toDouble(&ok[2]);
    pProgram->var_Rework = fields.at(4) == QLatin1String("1");
    return ok[0] && ok[1] && ok[2];
}

bool KR_Thread_Feeder::func_RepairJobList(QSqlDatabase& pDb, const QString& pLineId, const QString& pLineFolder)
{
    const QStringList marks =
        QDir(pLineFolder).entryList({var_PrefixJobList + QLatin1Char('*')}, QDir::Files | QDir::Hidden, QDir::Name);
    FeederJob job;
    job.var_LineId = pLineId;
    job.var_LineFolder = pLineFolder;
    QStringList paths;
    bool all = true;
    for (const QString& mark : marks) {
        const QString name = mark.mid(var_PrefixJobList.size());
        const QString path = func_ListMark(pLineFolder, name);
        // A move whose folder could not be settled keeps its mark with it.
        if (path.isEmpty() || QFileInfo::exists(func_StagedFolder(pLineFolder, name, TO_LINE)))
            continue;
        // A mark whose program is now on this line and whose text reads is kept for one job list.
        // Any other mark is removed with a warning. A program missing from the place view, or
        // cancelled, counts as not on the line.
        ProgramPlace place;
        QString error;
        if (!func_ReadPlace(pDb, name, &place, &error)) {
            all = false;
            qCWarning(logWarning).noquote()
                << QStringLiteral("FEEDER - The job list of the program %1 on line %2 can't be checked. %3").arg(name, pLineId, error);
            continue;
        }
        FeederProgram program;
        const bool onLine = place.var_Found && place.var_Location == 2 && place.var_LineId == pLineId;
        if (onLine && func_ReadListMark(path, &program)) {
            job.var_ProgramMap.insert(name, program);
            job.var_FoundPrograms.append(name);
            paths.append(path);
            continue;
        }
        QFile::remove(path);
        qCWarning(logWarning).noquote()
            << (onLine ? QStringLiteral("FEEDER - The job list of the program %1 on line %2 was not written, and its slab can't be "
                                        "read from '%3': ask the storage for it.")
                             .arg(name, pLineId, path)
                       : QStringLiteral("FEEDER - The program %1 is not on line %2: no job list is written for it.").arg(name, pLineId));
    }
    // All the kept marks go into one job list, written by whichever writer the settings choose.
    // The marks are removed only after it is written, so a failed write leaves them for the next
    // repair.
    if (job.var_ProgramMap.isEmpty())
        return all;
    const QString names = job.var_FoundPrograms.join(QStringLiteral(", "));
    if (!(var_NotSchellingStock ? func_WriteLineJobList(job) : func_WriteStorageJobList(job))) {
        qCWarning(logWarning).noquote()
            << QStringLiteral("FEEDER - The job list of the programs %1 on line %2 was not written, and can't be written now. %3")
                   .arg(names, pLineId, job.var_Error);
        return false;
    }
    for (const QString& path : std::as_const(paths))
        QFile::remove(path);
    qCWarning(logWarning).noquote()
        << QStringLiteral("FEEDER - The job list of the programs %1 on line %2 was not written: it is written now.").arg(names, pLineId);
    return all;
}

void KR_Thread_Feeder::func_RepairLines(QSqlDatabase& pDb)
{
    const int lines = func_IniText(QStringLiteral("MODE_CUTTING/Line_Qty")).trimmed().toInt();
    // Every configured line whose id is a plain name is repaired; each outcome is only logged.
    for (int line = 1; line <= lines; ++line) {
        const QString lineId = func_IniText(QStringLiteral("MODE_CUTTING/LineID/Line_%1").arg(line)).trimmed();
        if (func_IsPlainName(lineId))
            func_RepairLine(pDb, lineId, func_LineFolder(lineId));
    }
}

bool KR_Thread_Feeder::func_CommitMove(QSqlDatabase& pDb, FeederJob& pJob, MoveDirection pDirection, const QString& pName,
                                       QString* pError, QString* pFinishError)
{
    // Once the commit succeeds, any later failure concerns files only, so the move counts as made,
    // and pFinishError holds what was left for func_Settle at the next move or start.
    const QString staged = func_StagedFolder(pJob.var_LineFolder, pName, pDirection);
    const QString target = func_ProgramFolder(pJob.var_LineFolder, pName);
    // Undoes the files after a commit that is known to have failed. A move to the line drops its
    // staged files; a move to the feeder puts the hidden folder back under the program's name, and
    // there is nothing to do if no folder was hidden.
    auto undo = [&]() {
        QString error;
        const bool undone = pDirection == TO_LINE ? QDir(staged).removeRecursively()
                                                  : !QFileInfo::exists(staged) || func_PlaceFolder(staged, target, &error);
        if (!undone)
            qCWarning(logWarning).noquote()
                << QStringLiteral("FEEDER - The program %1 keeps its unfinished move in '%2'. %3").arg(pName, staged, error);
    };
    if (pDb.commit()) {
        // Done in the database: the files follow.
        QString error;
        bool finished = true;
        if (pDirection == TO_LINE) {
            finished = func_PlaceFolder(staged, target, &error);
        } else if (QFileInfo::exists(staged)) {
            QList<QString> paths{staged};
            finished = KR_FileBase::func_DeleteFiles(error, paths);
        }
        if (!finished) {
            *pFinishError = error;
            qCWarning(logWarning).noquote()
                << QStringLiteral("FEEDER - The program %1 (line %2) moved; its files are settled at the next move or start. %3")
                       .arg(pName, pJob.var_LineId, error);
        }
        return true;
    }
    const QSqlError error = pDb.lastError();
    *pError = error.text();
    // A known failure rolls back, undoes the files and returns false with the server's text.
    if (!func_IsUnknownOutcome(error)) {
        pDb.rollback();
        undo();
        return false;
    }
    // Whether the commit reached the database is not known: what it holds decides.
    QString readError;
    bool done = false;
    // After an unknown outcome, a fresh connection reads the place; when the move is done,
    // func_Settle finishes the files and the move counts as made. When it is not done, or the read
    // fails, the staged folder and any mark stay for func_RepairLine, and the method returns
    // false.
    if (func_Reopen(pDb, &readError)
        && func_Settle(pDb, pDirection, pName, pJob.var_LineId, pJob.var_LineFolder, false, &done, &readError) && done)
        return true;
    qCWarning(logWarning).noquote()
        << QStringLiteral("FEEDER - The move of the program %1 (line %2) has an unknown outcome; it is settled at the next move "
                          "or start. %3")
               .arg(pName, pJob.var_LineId, readError.isEmpty() ? *pError : readError);
    return false;
}

// ------------------------------------------------------------------ start, stop, dispatch

void KR_Thread_Feeder::func_Start()
{
    // The template warnings from the constructor are logged here, once per start.
    for (const QString& warning : std::as_const(var_TemplateWarnings))
        qCWarning(logWarning).noquote() << warning;
    // Any earlier registration of this name is dropped, and the server connection is cloned again.
    if (QSqlDatabase::contains(var_ConnectionName))
        QSqlDatabase::removeDatabase(var_ConnectionName);
    QSqlDatabase::cloneDatabase(var_ServerConnection, var_ConnectionName);
    {
        QSqlDatabase database;
        QString error;
        if (func_Open(database, &error)) {
            QSqlQuery query(database);
            // Old programs are removed with today's date passed to the procedure, and then every
            // line's half-done moves are repaired, both before any request is served.
            query.prepare(func_Sql(QStringLiteral("CALL %1.proc_Feeder_RemoveOldPrograms(:date);")));
            query.bindValue(QStringLiteral(":date"), QDate::currentDate());
            if (!query.exec())
                qCWarning(logWarning).noquote() << QStringLiteral("FEEDER - REMOVING OLD PROGRAMS. ") + query.lastError().text();
            // Moves that a crash left half done are finished or undone, as
            // the database holds them.
            func_RepairLines(database);
        } else {
            qCWarning(logWarning).noquote() << QStringLiteral("FEEDER - REMOVING OLD PROGRAMS. ") + error;
        }
        // Each request opens it again.
        database.close();
    }
    qCInfo(logInfo).noquote() << QStringLiteral("\tThread 'Feeder' is running.");
}

void KR_Thread_Feeder::func_Stop()
{
    if (QSqlDatabase::contains(var_ConnectionName)) {
        {
            // The handle lives in its own scope, so no copy of the connection is alive when
            // removeDatabase runs, as Qt requires.
            QSqlDatabase database = QSqlDatabase::database(var_ConnectionName, false);
            if (database.isOpen())
                database.close();
        }
        QSqlDatabase::removeDatabase(var_ConnectionName);
    }
    qCInfo(logInfo).noquote() << QStringLiteral("\tThread 'Feeder' has been stopped.");
}

void KR_Thread_Feeder::slot_MoveFiles(QString PersonalName, int pSender, QByteArray pData, int pCmd)
{
    Q_UNUSED(PersonalName)
    FeederJob job;
    // A random process id names this request in every answer after the start answer.
    job.var_ProcessId = QStringLiteral("Feeder_%1").arg(QRandomGenerator::global()->generate());
    job.var_Receiver = pSender;
    job.var_Command = pCmd;
    // Only the two move commands are served; any other command gets no answer at all.
    if (pCmd != TQuenlow_NS::FEEDER_FEED_TO_LINE && pCmd != TQuenlow_NS::FEEDER_LINE_TO_FEED)
        return;

    // A request reads as request id|line id|program names separated by commas. Missing fields read
    // as empty, and a program named twice becomes a single entry in the map.
    const QList<QByteArray> fields = pData.split('|');
    const QString requestId = QString::fromUtf8(fields.value(0));
    job.var_LineId = QString::fromUtf8(fields.value(1));
    QStringList programs;
    if (fields.size() > 2)
        programs = QString::fromUtf8(fields.at(2)).split(QLatin1Char(','));
    // The request's line and programs as the texts name them: by their
    // start, as a frame may hold megabytes.
    const QString shownLine = func_LogValue(job.var_LineId, var_NameRoom);

    // A request refused or failed as a whole is in the log too, with its
    // reason, as a refused program is: the dialog that asked may be gone.
    auto log = [&](const QString& pMessage) {
        qCWarning(logWarning).noquote() << QStringLiteral("FEEDER - %1 %2: the request for %3 failed. %4")
                                               .arg(pCmd == TQuenlow_NS::FEEDER_FEED_TO_LINE ? QStringLiteral("Feeder to line")
                                                                                             : QStringLiteral("Line to feeder"),
                                                    shownLine,
                                                    func_LogValue(programs.join(QStringLiteral(", ")), var_ListRoom),
                                                    pMessage);
    };
    // After the start answer, a refusal is keyed by the process id: process id|0|message.
    auto refuse = [&](const QString& pMessage) {
        log(pMessage);
        func_Send(job, QStringLiteral("%1|0|%2").arg(job.var_ProcessId, KR_FrameText::func_SafeField(pMessage)));
    };
    // Before the start answer the requester knows the request only by its own id.
    auto refuseEarly = [&](const QString& pMessage) {
        log(pMessage);
        // The refusal is keyed by the requester's id, or by the process id when the request has
        // none.
        const QString key = requestId.isEmpty() ? job.var_ProcessId : KR_FrameText::func_SafeField(requestId);
        func_Send(job, QStringLiteral("%1|0|%2").arg(key, KR_FrameText::func_SafeField(pMessage)));
    };
    if (requestId.isEmpty() || job.var_LineId.isEmpty() || programs.isEmpty()) {
        refuseEarly(QStringLiteral("Invalid Parameter(s) Data: ProcID, or LineID, or Programs is(are) empty."));
        return;
    }
    // The line id names an ini key and a job-list file: a plain name only.
    if (!func_IsPlainName(job.var_LineId) || job.var_LineId.contains(QLatin1Char('"'))) {
        refuseEarly(QStringLiteral("Invalid Parameter(s) Data: LineID is not valid."));
        return;
    }
    // A line id with no configured folder is refused before the start answer.
    job.var_LineFolder = func_LineFolder(job.var_LineId);
    if (job.var_LineFolder.isEmpty()) {
        refuseEarly(QStringLiteral("The line %1 has no folder.").arg(shownLine));
        return;
    }
    for (const QString& program : std::as_const(programs))
        job.var_ProgramMap.insert(program, FeederProgram());

    // The start answer is process id|request id, and every later answer uses the process id.
    func_Send(job, QStringLiteral("%1|%2").arg(job.var_ProcessId, KR_FrameText::func_SafeField(requestId)));
    // A request that runs to its end is answered process id|1| even when single programs were
    // refused, since those were answered one by one. Otherwise job.var_Error carries the refusal.
    const bool done = pCmd == TQuenlow_NS::FEEDER_FEED_TO_LINE ? func_FeederToLine(job) : func_LineToFeeder(job);
    if (done)
        func_Send(job, QStringLiteral("%1|1|").arg(job.var_ProcessId));
    else
        refuse(job.var_Error);
}

// ------------------------------------------------------------------ feeder to line

bool KR_Thread_Feeder::func_ReadProgramInfo(QSqlDatabase& pDb, FeederJob& pJob, const QString& pName, FeederProgram& pProgram)
{
    // The label data come from the two temporary tables the procedure fills for the session: the
    // slab row gives the dimensions and the extra stock label positions, and the summary rows give
    // the parts' labels. Each failure is answered for the program here, so a false result needs no
    // further answer.
    const int decimals = func_CsvDecimals(var_CsvPrecision);
    QSqlQuery call(pDb);
    call.prepare(func_Sql(QStringLiteral("CALL %1.proc_Feeder_ProgramInfo(:program_id);")));
    call.bindValue(QStringLiteral(":program_id"), pName);
    if (!call.exec()) {
        func_SendProgram(pJob, pName, false, call.lastError().text());
        return false;
    }
    QSqlQuery slab(pDb);
    slab.setForwardOnly(true);
    if (!slab.exec(func_Sql(QStringLiteral("SELECT * FROM %1.`tmpTable_SlabsInfo`;")))) {
        func_SendProgram(pJob, pName, false, slab.lastError().text());
        return false;
    }
    if (!slab.next()) {
        func_SendProgram(pJob, pName, false, QStringLiteral("The program doesn't exists in database."));
        return false;
    }
    const QString slabLabels = slab.value(QStringLiteral("labels")).toString().trimmed();
    pProgram.var_SlabLenght = slab.value(QStringLiteral("lenght")).toDouble();
    pProgram.var_SlabWidth = slab.value(QStringLiteral("width")).toDouble();
    pProgram.var_SlabThickness = slab.value(QStringLiteral("thick")).toDouble();
    // The slab query is finished before the summary query runs on the same connection.
    slab.finish();

    for (const QString& entry : slabLabels.split(QLatin1Char('|'))) {
        LabelEntry read;
        if (!func_ReadLabelEntry(entry, &read))
            continue;
        FeederLabel label;
        // Extra stock labels are named Extra_Upstand_ plus the angle, so the entry 10,20,90 gives
        // Extra_Upstand_90; their remaining fields are fixed texts.
        label.var_Name = QStringLiteral("Extra%1_%2").arg(QStringLiteral("_Upstand"), func_Shortest(read.var_Angle));
        label.var_ZplFile = label.var_Name + QStringLiteral(".zpl");
        label.var_X = func_Round(read.var_X, decimals);
        label.var_Y = func_Round(read.var_Y, decimals);
        label.var_Angle = static_cast<int>(std::round(read.var_Angle));
        label.var_ProgramId = QStringLiteral("Extra Stock");
        label.var_Order = QStringLiteral("STOCK");
        label.var_QrText = QStringLiteral("Extra Stock");
        label.var_Type = QStringLiteral("Upstand Standard");
        label.var_ProductionPath = QStringList{QStringLiteral("POLISH"), QStringLiteral("FINISH")};
        label.var_SideAB = QStringLiteral("Raw");
        label.var_SideBC = QStringLiteral("Polish");
        label.var_SideCD = QStringLiteral("Raw");
        label.var_SideAD = QStringLiteral("Raw");
        pProgram.var_Labels.append(label);
    }

    QSqlQuery summary(pDb);
    summary.setForwardOnly(true);
    if (!summary.exec(func_Sql(QStringLiteral("SELECT * FROM %1.`tmp_Table_Summary`;")))) {
        func_SendProgram(pJob, pName, false, summary.lastError().text());
        return false;
    }
    // Only part labels make a program valid; a program with extra stock labels alone is refused
    // below.
    bool partLabels = false;
    while (summary.next()) {
        const QDate manifest = summary.value(QStringLiteral("manifest")).toDate();
        const QString order = summary.value(QStringLiteral("order")).toString();
        const QString part = summary.value(QStringLiteral("part")).toString();
        const QString ifs = summary.value(QStringLiteral("ifs")).toString();
        const bool upstand = summary.value(QStringLiteral("is_upstand")).toBool();
        const int stripSet = summary.value(QStringLiteral("strip_set")).toInt();
        const QString sku = summary.value(QStringLiteral("sku")).toString();
        const double width = summary.value(QStringLiteral("width")).toDouble();
        const QStringList entries = func_LabelEntries(summary.value(QStringLiteral("labels")).toString());
        // A row without label positions adds nothing, not even the program's SKU.
        if (entries.isEmpty())
            continue;
        // Parts are named after order and part, and strip sets after order and width with no
        // decimals: order O12 and part 3 give O12_3, and a strip set of width 150.4 gives
        // O12_150_Ups.
        const QString base = stripSet == -1 ? QStringLiteral("%1_%2").arg(order, part)
                                            : QStringLiteral("%1_%2_Ups").arg(order, func_Fixed(width, 0));
        // The first row with labels sets the SKU, and its colour and code are looked up under the
        // models' mutex.
        if (pProgram.var_Sku.isEmpty()) {
            pProgram.var_Sku = sku;
            QMutexLocker locker(&TQuenlow_NS::var_Mutex_SqlModels);
            pProgram.var_ColourCode = TQuenlow_NS::func_GetSlabValue_BySKU(sku, KR_Model_SlabStock::COL_CODE).toString();
            pProgram.var_Colour = TQuenlow_NS::func_GetSlabValue_BySKU(sku, KR_Model_SlabStock::COL_COLOUR).toString();
        }
        for (const QString& entry : entries) {
            LabelEntry read;
            if (!func_ReadLabelEntry(entry, &read))
                continue;
            FeederLabel label;
            // The name takes the angle as it was written, while the label's angle is rounded: an
            // entry angle of 89.6 gives O12_3_89.6 with an angle of 90.
            label.var_Name = QStringLiteral("%1_%2").arg(base, func_Shortest(read.var_Angle));
            label.var_ZplFile = label.var_Name + QStringLiteral(".zpl");
            label.var_X = func_Round(read.var_X, decimals);
            label.var_Y = func_Round(read.var_Y, decimals);
            label.var_Angle = static_cast<int>(std::round(read.var_Angle));
            // Upstands get fixed program id and QR texts, no part and a length of 0, so their
            // shown weight is 0 kg.
            label.var_ProgramId = upstand ? QStringLiteral("Tovik") : QStringLiteral("%1_%2").arg(order, part);
            label.var_Date = manifest.isValid() ? manifest.toString(QStringLiteral("dd-MM-yyyy")) : QString();
            label.var_Order = order;
            label.var_Part = upstand ? QString() : part;
            label.var_QrText = upstand ? QStringLiteral("Tovik") : ifs;
            label.var_Type = summary.value(QStringLiteral("type")).toString();
            label.var_Lenght = upstand ? 0 : std::round(summary.value(QStringLiteral("lenght")).toDouble());
            label.var_Width = std::round(width);
            label.var_Machinings = summary.value(QStringLiteral("zpl_objects")).toString().split(QLatin1Char(','));
            label.var_ProductionPath = summary.value(QStringLiteral("path_full")).toString().split(QLatin1Char(','));
            label.var_SideAB = summary.value(QStringLiteral("ab_details")).toString();
            label.var_SideBC = summary.value(QStringLiteral("bc_details")).toString();
            label.var_SideCD = summary.value(QStringLiteral("cd_details")).toString();
            label.var_SideAD = summary.value(QStringLiteral("ad_details")).toString();
            label.var_Zone = summary.value(QStringLiteral("zone")).toString();
            pProgram.var_Labels.append(label);
            partLabels = true;
        }
    }
    if (!partLabels) {
        func_SendProgram(pJob, pName, false, QStringLiteral("The program doesn't have saved parts, or label positions in database."));
        return false;
    }
    return true;
}

bool KR_Thread_Feeder::func_WriteProgram(FeederJob& pJob, const QString& pName, FeederProgram& pProgram, QString* pError)
{
    // A refused name stops here, before any file is touched.
    const QString folder = func_ProgramFolder(pJob.var_LineFolder, pName);
    if (folder.isEmpty()) {
        *pError = var_BadName;
        return false;
    }
    // The saw must not get a program whose labels would come out blank: a
    // template that was not read stops the program before anything is written.
    const QList<int>& normal = var_NormalLabelAngles[pJob.var_LineId];
    // Every label's template is checked before anything is written, so a missing template never
    // leaves a half-written program.
    for (const FeederLabel& label : std::as_const(pProgram.var_Labels)) {
        const bool isNormal = normal.contains(label.var_Angle);
        if (!(isNormal ? var_ZplTemplate_Normal : var_ZplTemplate_Reverse).isEmpty())
            continue;
        const QString path = isNormal ? var_ZplTemplatePath_Normal : var_ZplTemplatePath_Reverse;
        *pError = QStringLiteral("The ZPL template '%1' can't be read.").arg(path);
        qCWarning(logWarning).noquote()
            << QStringLiteral("FEEDER - The ZPL template '%1' can't be read. The program %2 stays on the feeder.").arg(path, pName);
        return false;
    }
    // The files wait under a hidden name until the database has the move.
    const QString staged = func_StagedFolder(pJob.var_LineFolder, pName, TO_LINE);
    // A staged folder left by an earlier attempt is removed and made again.
    if (QFileInfo::exists(staged) && !QDir(staged).removeRecursively()) {
        *pError = QStringLiteral("Impossible to remove {%1} folder.").arg(staged);
        return false;
    }
    if (!QDir().mkpath(staged)) {
        *pError = QStringLiteral("Can't create %1 program folder").arg(pName);
        return false;
    }
    const QString pgm = QStringLiteral("%1/%2.Pgm").arg(staged, pName);
    if (!KR_FileBase::func_SaveWhole(*pError, pgm, func_ToCrLf(pProgram.var_Content)))
        return false;

    QByteArray positions;
    for (const FeederLabel& label : std::as_const(pProgram.var_Labels)) {
        // Every label gets a position line, even one whose ZPL file is skipped below.
        positions += func_PositionLine(pProgram, label) + "\r\n";
        if (!func_IsPlainName(label.var_ZplFile)) {
            *pError = QStringLiteral("The label name '%1' is not valid.").arg(label.var_Name);
            return false;
        }
        const QString zpl = QStringLiteral("%1/%2").arg(staged, label.var_ZplFile);
        // A ZPL name already written, either in the staged folder or in the program's folder on
        // the line, is not written again, so two labels with the same order, part and angle share
        // the first file.
        if (QFileInfo::exists(zpl) || QFileInfo::exists(QStringLiteral("%1/%2").arg(folder, label.var_ZplFile)))
            continue; // a label of that name is there already
        if (!KR_FileBase::func_SaveWhole(*pError, zpl, func_LabelText(pJob, pProgram, label)))
            return false;
    }
    const QString csv = QStringLiteral("%1/%2.csv").arg(staged, pName);
    return KR_FileBase::func_SaveWhole(*pError, csv, positions);
}

bool KR_Thread_Feeder::func_MoveToLine(QSqlDatabase& pDb, FeederJob& pJob, const QString& pName, QString* pError,
                                       QString* pFinishError)
{
    const QString staged = func_StagedFolder(pJob.var_LineFolder, pName, TO_LINE);
    // fail leaves nothing behind: the transaction is rolled back, the connection is replaced when
    // the rollback fails or the error leaves the outcome unknown, and the staged files are
    // removed.
    auto fail = [&](const QSqlError& pSqlError) {
        *pError = pSqlError.text();
        // Not committed: whatever the server still does with it is rolled back.
        QString error;
        if (!pDb.rollback() || func_IsUnknownOutcome(pSqlError))
            func_Reopen(pDb, &error);
        QDir(staged).removeRecursively();
        return false;
    };
    if (!pDb.transaction())
        return fail(pDb.lastError());
    // The row names the line its files go to.
    QSqlQuery line(pDb);
    // The line is set first and then location 2 from 1, both in the open transaction. The line id
    // is bound as a number, which func_FeederToLine has already checked.
    line.prepare(func_Sql(QStringLiteral("CALL %1.proc_Feeder_ChangeLine(:program,:new_lineid);")));
    line.bindValue(QStringLiteral(":program"), pName);
    line.bindValue(QStringLiteral(":new_lineid"), pJob.var_LineId.toUInt());
    if (!line.exec())
        return fail(line.lastError());
    QSqlQuery query(pDb);
    query.prepare(func_Sql(QStringLiteral("CALL %1.proc_Feeder_ChangeLocation(:program,:new_location,:old_location);")));
    query.bindValue(QStringLiteral(":program"), pName);
    query.bindValue(QStringLiteral(":new_location"), 2);
    query.bindValue(QStringLiteral(":old_location"), 1);
    if (!query.exec())
        return fail(query.lastError());
    // The commit decides, and the files follow it in func_CommitMove.
    return func_CommitMove(pDb, pJob, TO_LINE, pName, pError, pFinishError);
}

bool KR_Thread_Feeder::func_MoveOffLine(QSqlDatabase& pDb, FeederJob& pJob, const QString& pName, QString* pError,
                                        QString* pFinishError)
{
    // The caller has already made the location change in an open transaction. A folder that exists
    // must become the hidden one before the commit, and an existing hidden folder of the same name
    // refuses the move. A program with no folder on the line commits all the same.
    const QString folder = func_ProgramFolder(pJob.var_LineFolder, pName);
    const QString staged = func_StagedFolder(pJob.var_LineFolder, pName, TO_FEEDER);
    // The folder leaves the line under a hidden name before the commit.
    if (QFileInfo::exists(folder) && (QFileInfo::exists(staged) || !QDir().rename(folder, staged))) {
        *pError = QStringLiteral("Impossible to rename {%1} to {%2}.").arg(folder, staged);
        pDb.rollback();
        return false;
    }
    return func_CommitMove(pDb, pJob, TO_FEEDER, pName, pError, pFinishError);
}

bool KR_Thread_Feeder::func_FeederToLine(FeederJob& pJob)
{
    // The line folder is made if it is missing, before any database work.
    if (!QDir().mkpath(pJob.var_LineFolder)) {
        pJob.var_Error = QStringLiteral("Can't create line folder:\n%1").arg(pJob.var_LineFolder);
        return false;
    }
    // The program rows record the line by its number.
    bool number = false;
    pJob.var_LineId.toUInt(&number);
    if (!number) {
        pJob.var_Error = QStringLiteral("Invalid Parameter(s) Data: LineID is not valid.");
        return false;
    }
    QSqlDatabase db;
    if (!func_Open(db, &pJob.var_Error))
        return false;
    // The line's leftover moves are settled first, so a staged folder from an earlier try is
    // placed or removed before new ones are made; the result is only logged.
    func_RepairLine(db, pJob.var_LineId, pJob.var_LineFolder);

    // Names that cannot be a folder of the line are refused before any work.
    const QStringList requested = pJob.var_ProgramMap.keys();
    for (const QString& name : requested) {
        if (func_ProgramFolder(pJob.var_LineFolder, name).isEmpty()) {
            func_SendProgram(pJob, name, false, var_BadName);
            pJob.var_ProgramMap.remove(name);
        }
    }

    QSet<QString> found;
    if (!pJob.var_ProgramMap.isEmpty()) {
        QSqlQuery query(db);
        // One query covers all the requested names. Rows for other names, and a second row for the
        // same name, are ignored, and empty text refuses the program.
        if (!func_SelectIn(query, QStringLiteral("SELECT * FROM %1.`view_nestedslabs_feeder_pgm` WHERE `reference` IN (%2);"),
                           pJob.var_ProgramMap.keys())) {
            pJob.var_Error = query.lastError().text();
            query.clear();
            db.close();
            return false;
        }
        while (query.next()) {
            const QString reference = query.value(QStringLiteral("reference")).toString();
            const QByteArray content = query.value(QStringLiteral("content")).toByteArray().trimmed();
            if (!pJob.var_ProgramMap.contains(reference) || found.contains(reference))
                continue;
            if (content.isEmpty()) {
                func_SendProgram(pJob, reference, false, var_NoPgm);
                pJob.var_ProgramMap.remove(reference);
                continue;
            }
            FeederProgram& program = pJob.var_ProgramMap[reference];
            program.var_Content = content;
            // A nonzero reworks value puts the program in the rework job list.
            program.var_Rework = query.value(QStringLiteral("reworks")).toInt() != 0;
            pJob.var_FoundPrograms.append(reference);
            found.insert(reference);
        }
    }
    // A saw must never get an empty program: a name without stored text is
    // refused like one with empty text. A program that is on a line already
    // (a second send before the feeder was reloaded) is neither written nor
    // listed again, and the refusal says where it is.
    for (const QString& name : pJob.var_ProgramMap.keys()) {
        if (found.contains(name))
            continue;
        // A name without a row has its place read only to word the refusal: either already on a
        // line, or without PGM data.
        ProgramPlace place;
        QString error;
        if (!func_ReadPlace(db, name, &place, &error))
            func_SendProgram(pJob, name, false, error);
        else if (place.var_Found && place.var_Location == 2)
            func_SendProgram(pJob, name, false, QStringLiteral("The program is already on line %1.").arg(place.var_LineId));
        else
            func_SendProgram(pJob, name, false, var_NoPgm);
        pJob.var_ProgramMap.remove(name);
    }

    // keys() returns a copy, so a failed program can be removed from the map while the loop runs.
    for (const QString& name : pJob.var_ProgramMap.keys()) {
        if (!func_ReadProgramInfo(db, pJob, name, pJob.var_ProgramMap[name]))
            pJob.var_ProgramMap.remove(name);
    }
    // The read step is always reported as done, even when every program was refused.
    func_Send(pJob, QStringLiteral("%1|%2|1|").arg(pJob.var_ProcessId, QStringLiteral("FEEDER_TOLINE_SQL_READ")));
    if (pJob.var_ProgramMap.isEmpty()) {
        pJob.var_Error = QStringLiteral("Empty Program List");
        db.close();
        return false;
    }

    // Files are written for each program before any database change. A program that can't be
    // written loses its staged folder and is refused, and the rest are answered as ready.
    for (const QString& name : pJob.var_ProgramMap.keys()) {
        FeederProgram& program = pJob.var_ProgramMap[name];
        QString error;
        if (!func_WriteProgram(pJob, name, program, &error)) {
            QDir(func_StagedFolder(pJob.var_LineFolder, name, TO_LINE)).removeRecursively();
            func_SendProgram(pJob, name, false, error);
            pJob.var_ProgramMap.remove(name);
            continue;
        }
        func_SendProgram(pJob, name, true, QString());
    }

    // The database first, each program on its own; its files follow the
    // commit. The job list then asks only for the slabs that moved; each
    // program's row of it waits beside the move until the list is written,
    // so that a start after a crash can still write it.
    QStringList notSaved;
    // The mark comes before the move, so a mark that can't be written stops its program before the
    // database. A failed move keeps its mark only while its staged folder remains, which is the
    // unknown-outcome case. A move made in the database whose files were not placed stays listed
    // and gets the file error as its answer.
    for (const QString& name : pJob.var_ProgramMap.keys()) {
        QString error;
        QString finish;
        const QString mark = func_ListMark(pJob.var_LineFolder, name);
        if (!func_WriteListMark(mark, pJob.var_ProgramMap.value(name), &error)) {
            QFile::remove(mark);
            QDir(func_StagedFolder(pJob.var_LineFolder, name, TO_LINE)).removeRecursively();
            func_SendProgram(pJob, name, false, error);
            pJob.var_ProgramMap.remove(name);
        } else if (!func_MoveToLine(db, pJob, name, &error, &finish)) {
            // A move of unknown outcome keeps its folder and mark for the repair.
            if (!QFileInfo::exists(func_StagedFolder(pJob.var_LineFolder, name, TO_LINE)))
                QFile::remove(mark);
            func_SendProgram(pJob, name, false, error);
            pJob.var_ProgramMap.remove(name);
            notSaved << name;
        } else if (!finish.isEmpty()) {
            func_SendProgram(pJob, name, false, finish);
        }
    }

    pJob.var_Error.clear();
    const bool listed = var_NotSchellingStock ? func_WriteLineJobList(pJob) : func_WriteStorageJobList(pJob);
    // Written or refused to the requester: the marks have served.
    for (const QString& name : pJob.var_ProgramMap.keys())
        QFile::remove(func_ListMark(pJob.var_LineFolder, name));
    // The stock-file step answers 1, or 0 with the writer's error.
    if (listed)
        func_Send(pJob, QStringLiteral("%1|%2|1|").arg(pJob.var_ProcessId, QStringLiteral("FEEDER_TOLINE_STOCKFILE")));
    else
        func_SendProgram(pJob, QStringLiteral("FEEDER_TOLINE_STOCKFILE"), false, pJob.var_Error);
    // The save step names every program whose move failed or whose outcome is unknown.
    pJob.var_Error.clear();
    // The save step fails when the database refused a program.
    if (notSaved.isEmpty())
        func_Send(pJob, QStringLiteral("%1|%2|1|").arg(pJob.var_ProcessId, QStringLiteral("FEEDER_TOLINE_SQL_SAVE")));
    else
        func_SendProgram(pJob, QStringLiteral("FEEDER_TOLINE_SQL_SAVE"), false,
                         QStringLiteral("Not saved: %1").arg(notSaved.join(QStringLiteral(", "))));
    db.close();
    // Once this point is reached the request as a whole succeeds.
    return true;
}

// ------------------------------------------------------------------ job lists

namespace
{
// Both job lists need their folder and at least one program.
bool func_CanWriteJobList(KR_Thread_Feeder::FeederJob& pJob, const QString& pFolder)
{
    // An error set here becomes the stock-file answer, or the repair's warning.
    if (pFolder.isEmpty()) {
        pJob.var_Error = QStringLiteral("The SlabStock folder path is not specified.");
        return false;
    }
    if (pJob.var_ProgramMap.isEmpty()) {
        pJob.var_Error = QStringLiteral("Program list is empty.");
        return false;
    }
    return true;
}
} // namespace

bool KR_Thread_Feeder::func_WriteStorageJobList(FeederJob& pJob)
{
    // The folder comes from the ini, and every other setting from the database-held settings. The
    // file name ends with a time stamp down to the millisecond, in the form HHmmsszzz_ddMMyyyy.
    const QString fileName = func_SqlText(QStringLiteral("SCHELLING_JOBLIST/File")).trimmed();
    const QString base = func_SqlText(QStringLiteral("SCHELLING_JOBLIST/LineNameBase")).trimmed();
    const QString separator = func_SqlText(QStringLiteral("SCHELLING_JOBLIST/Separator")).trimmed();
    const int koefLenght = func_SqlText(QStringLiteral("SCHELLING_JOBLIST/Koef_Lenght")).trimmed().toInt();
    const int koefWidth = func_SqlText(QStringLiteral("SCHELLING_JOBLIST/Koef_Width")).trimmed().toInt();
    const int koefThickness = func_SqlText(QStringLiteral("SCHELLING_JOBLIST/Koef_Thickness")).trimmed().toInt();
    const QString storageName = func_SqlText(QStringLiteral("SCHELLING_JOBLIST/%1_%2").arg(base, pJob.var_LineId)).trimmed();
    const QString folder = func_IniText(QStringLiteral("STORAGE/Folder/JobList")).trimmed();
    const QString path = QStringLiteral("%1/%2_%3.csv")
                             .arg(folder, fileName,
                                  QDateTime::currentDateTime().toString(QStringLiteral("HHmmsszzz_ddMMyyyy")));
    if (!func_CanWriteJobList(pJob, folder))
        return false;
    KR_Csv csv(KR_Csv::CSV_EXPORT);
    using Column = KR_CsvModel::ModelColumn;
    // The lenght, width and thickness columns take the Koef_ settings where all the other columns
    // take 1.
    csv.func_SetColumns({Column(3, QStringLiteral("RowNo"), 0, 1), Column(10, QStringLiteral("sku"), 1, 1),
                         Column(2, QStringLiteral("lenght"), 2, koefLenght), Column(2, QStringLiteral("width"), 3, koefWidth),
                         Column(2, QStringLiteral("thickness"), 4, koefThickness), Column(2, QStringLiteral("amount"), 5, 1),
                         Column(10, QStringLiteral("cutting_line"), 6, 1), Column(10, QStringLiteral("order1"), 7, 1),
                         Column(10, QStringLiteral("order2"), 8, 1)},
                        KR_Csv::CSV_EXPORT);
    csv.func_SetSeparator(separator, KR_Csv::CSV_EXPORT);
    csv.func_SetFiles({path}, KR_Csv::CSV_EXPORT);
    uint row = 0;
    // Rows follow var_FoundPrograms' order and are numbered from 1, skipping programs dropped from
    // the map. Each row is one slab with amount 1 and --- for both orders.
    for (const QString& name : std::as_const(pJob.var_FoundPrograms)) {
        if (!pJob.var_ProgramMap.contains(name))
            continue;
        const FeederProgram& program = pJob.var_ProgramMap[name];
        csv.func_AddData({++row, program.var_Sku, program.var_SlabLenght, program.var_SlabWidth, program.var_SlabThickness, 1,
                          storageName, QStringLiteral("---"), QStringLiteral("---")},
                         KR_Csv::CSV_EXPORT);
    }
    if (!csv.func_Work()) {
        pJob.var_Error = csv.func_GetLastError();
        return false;
    }
    return true;
}

bool KR_Thread_Feeder::func_WriteLineJobList(FeederJob& pJob)
{
    const QString folder = func_IniText(QStringLiteral("STORAGE/Folder/JobList")).trimmed();
    auto names = [&](const QDateTime& pTime) {
        const QString date = pTime.toString(QStringLiteral("dd-MM-yyyy"));
        const QString time = pTime.toString(QStringLiteral("HHmmss"));
        return QStringList{QStringLiteral("%1/%2_Line_%4_%3.csv").arg(folder, date, time, pJob.var_LineId),
                           QStringLiteral("%1/%2_Line_%4_%3_Rework.csv").arg(folder, date, time, pJob.var_LineId)};
    };
    if (!func_CanWriteJobList(pJob, folder))
        return false;
    // A list of an earlier request in the same second is not replaced.
    const QStringList files = names(func_FreeSecond(QDateTime::currentDateTime(), names));
    using Column = KR_CsvModel::ModelColumn;
    const QList<Column> columns{Column(10, QStringLiteral("Name"), 0, 1), Column(10, QStringLiteral("Qty"), 1, 1)};
    KR_Csv normal(KR_Csv::CSV_EXPORT);
    KR_Csv rework(KR_Csv::CSV_EXPORT);
    normal.func_SetColumns(columns, KR_Csv::CSV_EXPORT);
    rework.func_SetColumns(columns, KR_Csv::CSV_EXPORT);
    normal.func_SetSeparator(QStringLiteral(","), KR_Csv::CSV_EXPORT);
    rework.func_SetSeparator(QStringLiteral(","), KR_Csv::CSV_EXPORT);
    normal.func_SetFiles({files.at(0)}, KR_Csv::CSV_EXPORT);
    rework.func_SetFiles({files.at(1)}, KR_Csv::CSV_EXPORT);
    int normalRows = 0;
    int reworkRows = 0;
    for (const QString& name : std::as_const(pJob.var_FoundPrograms)) {
        if (!pJob.var_ProgramMap.contains(name))
            continue;
        const FeederProgram& program = pJob.var_ProgramMap[name];
        // Each program adds one row, its SKU with quantity 1, to either the rework list or the
        // normal one.
        KR_Csv& target = program.var_Rework ? rework : normal;
        (program.var_Rework ? reworkRows : normalRows)++;
        target.func_AddData({program.var_Sku, QStringLiteral("1")}, KR_Csv::CSV_EXPORT);
    }
    // A list without rows is not written, so a request with no rework makes no rework file.
    if (normalRows > 0 && !normal.func_Work()) {
        pJob.var_Error = normal.func_GetLastError();
        return false;
    }
    if (reworkRows > 0 && !rework.func_Work()) {
        pJob.var_Error = rework.func_GetLastError();
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ line to feeder

bool KR_Thread_Feeder::func_LineToFeeder(FeederJob& pJob)
{
    // Programs in the backup view are taken back by a location change. All others are read from
    // their Pgm file and get a new feeder row. Each program moves in its own transaction and is
    // answered on its own, and the request succeeds once the connection opens and the backup
    // lookup runs.
    QSqlDatabase db;
    if (!func_Open(db, &pJob.var_Error))
        return false;
    func_RepairLine(db, pJob.var_LineId, pJob.var_LineFolder);
    const QStringList names = pJob.var_ProgramMap.keys();
    QStringList backup;
    {
        QSqlQuery query(db);
        if (!func_SelectIn(query, QStringLiteral("SELECT `reference` FROM %1.`view_nestedslabs_backup` WHERE `reference` IN (%2);"),
                           names)) {
            pJob.var_Error = query.lastError().text();
            query.clear();
            db.close();
            return false;
        }
        // Only requested names count as backup, each one once.
        while (query.next()) {
            const QString reference = query.value(0).toString();
            if (names.contains(reference) && !backup.contains(reference))
                backup.append(reference);
        }
    }
    QStringList others = names;
    for (const QString& name : std::as_const(backup))
        others.removeAll(name);
    pJob.var_Error.clear();

    // The folder leaves the line under a hidden name, the change is
    // committed, then the hidden folder goes.
    auto moveOff = [&](const QString& pName) {
        QString error;
        QString finish;
        if (!func_MoveOffLine(db, pJob, pName, &error, &finish)) {
            func_SendProgram(pJob, pName, false, error);
            return;
        }
        if (!finish.isEmpty())
            func_SendProgram(pJob, pName, false, finish);
        func_SendProgram(pJob, pName, true, QString());
    };
    // fail rolls back only when a transaction was opened. A failed rollback with a client-library
    // error gets a fresh connection for the next program.
    auto fail = [&](const QString& pName, const QString& pMessage, bool pRollback) {
        // After a lost connection the next program gets a fresh one.
        QString error;
        if (pRollback && !db.rollback() && func_IsUnknownOutcome(db.lastError()))
            func_Reopen(db, &error);
        func_SendProgram(pJob, pName, false, pMessage);
    };

    for (const QString& name : std::as_const(backup)) {
        // Only the line that holds the program gives it back.
        ProgramPlace place;
        QString error;
        if (func_ProgramFolder(pJob.var_LineFolder, name).isEmpty()) {
            fail(name, var_BadName, false);
            continue;
        }
        if (!func_ReadPlace(db, name, &place, &error)) {
            fail(name, error, false);
            continue;
        }
        // A backup program goes back only from the line its row names. One that is not found, or
        // is cancelled, has no line and is refused.
        if (place.var_LineId != pJob.var_LineId) {
            fail(name, QStringLiteral("The program is on line %1.").arg(place.var_LineId), false);
            continue;
        }
        if (!db.transaction()) {
            fail(name, db.lastError().text(), false);
            continue;
        }
        QSqlQuery query(db);
        query.prepare(func_Sql(QStringLiteral("CALL %1.proc_Feeder_ChangeLocation(:program,:new_location,:old_location);")));
        query.bindValue(QStringLiteral(":program"), name);
        // Location 1 from 2, the reverse of func_MoveToLine.
        query.bindValue(QStringLiteral(":new_location"), 1);
        query.bindValue(QStringLiteral(":old_location"), 2);
        if (!query.exec()) {
            fail(name, query.lastError().text(), true);
            continue;
        }
        moveOff(name);
    }

    for (const QString& name : std::as_const(others)) {
        const QString folder = func_ProgramFolder(pJob.var_LineFolder, name);
        if (folder.isEmpty()) {
            fail(name, var_BadName, false);
            continue;
        }
        QFile file(QStringLiteral("%1/%2.Pgm").arg(folder, name));
        if (!file.exists()) {
            fail(name, QStringLiteral("The file doesn't exist."), false);
            continue;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            fail(name, file.errorString(), false);
            continue;
        }
        // The text is read from the program's folder on the line with the CRLF line ends of
        // func_WriteProgram turned back into LF.
        const QByteArray content = func_FromCrLf(file.readAll());
        file.close();
        if (content.isEmpty()) {
            fail(name, QStringLiteral("The file is empty"), false);
            continue;
        }
        if (!db.transaction()) {
            fail(name, db.lastError().text(), false);
            continue;
        }
        // On a query error, exists answers the program, rolls back and returns false, so the
        // caller only moves on.
        auto exists = [&](const QString& pSql, bool* pFound) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.prepare(func_Sql(pSql));
            query.bindValue(QStringLiteral(":program_id"), name);
            if (!query.exec()) {
                fail(name, query.lastError().text(), true);
                return false;
            }
            *pFound = query.next();
            return true;
        };
        bool found = false;
        // A program that is already standing or already on the feeder is refused, and its
        // transaction is rolled back.
        if (!exists(QStringLiteral("SELECT `reference` FROM %1.`view_nestedslabs_standing` WHERE `reference` = :program_id;"), &found))
            continue;
        if (found) {
            fail(name, QStringLiteral("The program exist in 'Standing programs'"), true);
            continue;
        }
        if (!exists(QStringLiteral("SELECT * FROM %1.`view_nestedslabs_feeder`   WHERE `reference` = :program_id;"), &found))
            continue;
        if (found) {
            fail(name, QStringLiteral("The program exist in 'Feeder'"), true);
            continue;
        }
        QSqlQuery call(db);
        call.prepare(func_Sql(QStringLiteral("CALL %1.proc_Feeder_ProgramInfo(:program_id);")));
        call.bindValue(QStringLiteral(":program_id"), name);
        if (!call.exec()) {
            fail(name, call.lastError().text(), true);
            continue;
        }
        QSqlQuery summary(db);
        summary.setForwardOnly(true);
        if (!summary.exec(func_Sql(QStringLiteral("SELECT * FROM %1.`tmp_Table_Summary`;")))) {
            fail(name, summary.lastError().text(), true);
            continue;
        }
        QMap<QString, QDate> manifests; // sorted text; "00-00-0000" (no date) first
        QDate latest;
        int priority = 0;
        int reworks = 0;
        uint removed = 0;
        int rows = 0;
        // All summary rows are combined: rework and removed quantities add up, and each manifest
        // date is kept once. priority is overwritten on every row, so the last row's SKU sets it.
        while (summary.next()) {
            ++rows;
            const QDate date = summary.value(QStringLiteral("manifest")).toDate();
            // Dates are keyed as yyyy-MM-dd, so text order is date order, and a missing date is
            // keyed as 00-00-0000, which sorts first. A row with no date and two rows of the same
            // date give 00-00-0000 and that date once.
            manifests.insert(date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("00-00-0000"), date);
            if (date.isValid() && (!latest.isValid() || date > latest))
                latest = date;
            {
                QMutexLocker locker(&TQuenlow_NS::var_Mutex_SqlModels);
                priority = TQuenlow_NS::func_GetSlabValue_BySKU(summary.value(QStringLiteral("sku")).toString(),
                                                                KR_Model_SlabStock::COL_SORTING)
                               .toInt();
            }
            reworks += static_cast<int>(summary.value(QStringLiteral("rework")).toUInt());
            removed += summary.value(QStringLiteral("removed_qty")).toUInt();
        }
        summary.finish();
        // A program with no summary row is unknown to the database and is refused.
        if (rows == 0) {
            fail(name, QStringLiteral("The program not exists in database"), true);
            continue;
        }
        QSqlQuery insert(db);
        // The new row is on the feeder (location 1) and keeps the line it came from. Its manifests
        // are the sorted keys joined by commas, and its latest manifest is NULL when no row had a
        // date.
        insert.prepare(func_Sql(QStringLiteral(
            "INSERT INTO %1.cutting_programs(`reference`,`location`,`line_id`,`priority`,`reworks`,`removed_parts`,`manifests`,"
            "`latest_manifest`,`content`) VALUES (:reference, :location, :line_id, :priority, :reworks, :removed_parts, "
            ":manifests, :l_manifest, :content);")));
        insert.bindValue(QStringLiteral(":reference"), name);
        insert.bindValue(QStringLiteral(":location"), 1);
        insert.bindValue(QStringLiteral(":line_id"), pJob.var_LineId);
        insert.bindValue(QStringLiteral(":priority"), priority);
        insert.bindValue(QStringLiteral(":reworks"), reworks);
        insert.bindValue(QStringLiteral(":removed_parts"), removed);
        insert.bindValue(QStringLiteral(":manifests"), QStringList(manifests.keys()).join(QLatin1Char(',')));
        insert.bindValue(QStringLiteral(":l_manifest"),
                         latest.isValid() ? QVariant(latest) : QVariant(QMetaType::fromType<QDate>()));
        insert.bindValue(QStringLiteral(":content"), content);
        if (!insert.exec()) {
            fail(name, insert.lastError().text(), true);
            continue;
        }
        // The insert is committed together with the folder move, in func_MoveOffLine.
        moveOff(name);
    }
    db.close();
    // Each program's outcome was answered above, so the request itself succeeds.
    return true;
}

/*
 * Item model of the feeder's programs. func_AppendProgram builds one row from four item types
 * (reference, status, manifests, line id) and appends it. func_ParseManifests turns the
 * comma-separated manifests text into the date list the manifests cell shows. The constructor
 * fixes the model at four columns and names their headers from the Columns enum.
 */
#include "KR_Model_Feeder.h"

#include "KR_FeederItem_Manifets.h"
#include "KR_FeederItem_Reference.h"
#include "KR_FeederItem_Status.h"
#include "KR_Item_Base.h"

KR_Model_Feeder::KR_Model_Feeder(QObject* parent)
    : QStandardItemModel(0, 4, parent)
{
    setHeaderData(COLUMN_PROGRAM, Qt::Horizontal, QStringLiteral("PROGRAM"), Qt::EditRole);
    setHeaderData(COLUMN_STATUS, Qt::Horizontal, QStringLiteral("STATUS"), Qt::EditRole);
    setHeaderData(COLUMN_MANIFESTS, Qt::Horizontal, QStringLiteral("MANIFESTS"), Qt::EditRole);
    setHeaderData(COLUMN_LINEID, Qt::Horizontal, QStringLiteral("LINE ID"), Qt::EditRole);
}

KR_Model_Feeder::~KR_Model_Feeder() { clear(); }

QList<QDate> KR_Model_Feeder::func_ParseManifests(const QString& pManifests)
{
    QList<QDate> dates;
    // KeepEmptyParts keeps empty pieces: an empty text gives one empty piece and so one invalid
    // date, which the manifests cell shows as "00-00-0000". "a,,b" gives three pieces.
    const QStringList pieces = pManifests.split(QLatin1Char(','), Qt::KeepEmptyParts);
    dates.reserve(pieces.size());
    for (const QString& piece : pieces)
        dates.append(QDate::fromString(piece, QStringLiteral("yyyy-MM-dd")));
    return dates;
}

void KR_Model_Feeder::func_AppendProgram(const QString& pReference, const QString& pLineId, const QString& pStatus,
                                         int pPriority, bool pReworks, const QString& pManifests)
{
    auto* reference = new Feeder::KR_FeederItem_Reference();
    auto* status = new Feeder::KR_FeederItem_Status();
    auto* manifests = new Feeder::KR_FeederItem_Manifets();
    auto* line = new KR_Item_Base();
    // The reworks flag and the priority go to the reference cell's own roles, which the feeder
    // proxy reads when sorting.
    reference->setData(pReference, Qt::UserRole);
    reference->setData(pReworks, Qt::UserRole + 5);
    reference->setData(pPriority, Qt::UserRole + 7);
    // Only the exact text "RELEASED" stores 0. Any other text, including an empty one or a
    // different letter case, stores BLOCKED.
    status->setData(pStatus == QLatin1String("RELEASED") ? int(RELEASED) : int(BLOCKED), Qt::UserRole);
    line->setData(pLineId, Qt::UserRole);
    QVariantList dates;
    const QList<QDate> parsed = func_ParseManifests(pManifests);
    for (const QDate& date : parsed)
        dates.append(date);
    manifests->setData(dates, Qt::UserRole);
    // The item order must match the Columns enum, because the proxies and Mode_Cutting read
    // columns 0, 1 and 3 by number.
    appendRow({reference, status, manifests, line});
}

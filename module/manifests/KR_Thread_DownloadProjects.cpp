/*
 * Copies order project folders into the network orders folder under a dd-MM-yyyy date folder.
 * func_Start takes the first date of var_Projects and announces the count. For each order it
 * checks the stop flag, tests source and target and copies, emitting one signal_Progress per
 * order. It ends with signal_CopyFinished and slot_Stop.
 */
#include "KR_Thread_DownloadProjects.h"

#include "KR_FileRequests.h"
#include "KR_OrderFolder.h"
#include "KR_Static.h"

#include <QFileInfo>
#include <QSettings>

namespace
{
QString ordersRoot()
{
    QSettings* settings = KR_Static::var_Settings.value(QStringLiteral("TovikQuenlow"), nullptr);
    // No settings object or no value gives an empty root, which func_Start treats as unset.
    return settings ? settings->value(QStringLiteral("NETWORK/Folder/Orders")).toString() : QString();
}
} // namespace

KR_Thread_DownloadProjects::KR_Thread_DownloadProjects(QMap<QDate, QStringList> pProjects, QString pSourceFolder,
                                                       bool pSingleOrder)
    : KR_ThreadBase(nullptr, QStringLiteral("DownloadProjects"))
    , var_SourceFolder(pSourceFolder)
    , var_SingleOrder(pSingleOrder)
    , var_Projects(pProjects)
{
    // Registers CopyStatus by name so that signal_Progress can carry it between threads.
    qRegisterMetaType<KR_Thread_DownloadProjects::CopyStatus>("KR_Thread_DownloadProjects::CopyStatus");
}

KR_Thread_DownloadProjects::~KR_Thread_DownloadProjects() = default;

void KR_Thread_DownloadProjects::func_Start()
{
    const QString root = ordersRoot();
    QDate date;
    QString dateText = QStringLiteral("00-00-0000");
    QStringList orders;
    if (!var_Projects.isEmpty()) {
        // Only the earliest date of the map (QMap keeps its keys sorted) and its orders are
        // handled; further dates are ignored. An invalid date keeps the "00-00-0000" folder text.
        date = var_Projects.firstKey();
        if (date.isValid())
            dateText = date.toString(QStringLiteral("dd-MM-yyyy"));
        orders = var_Projects.first();
    }

    emit signal_CopyStarted(orders.size(), date);
    // Without a network orders folder every target would be built from the
    // empty text ("/<date>/<order>"): nothing is tested or copied.
    const bool rootSet = !root.trimmed().isEmpty();
    for (const QString& order : std::as_const(orders)) {
        // The flag is read before each order, so an order already being copied finishes.
        if (var_StopFlag && var_StopFlag->load())
            break;
        // Stays CS_ERROR for every order when the root is unset.
        CopyStatus status = CS_ERROR;
        if (rootSet) {
            // A refused name counts as missing: it never becomes a path.
            const bool plain = KR_FileRequests::func_IsPlainName(order);
            // With a single order, the chosen folder is the project itself; otherwise each order
            // is a subfolder of it.
            const QString source = var_SingleOrder ? var_SourceFolder
                                                   : QStringLiteral("%1/%2").arg(var_SourceFolder, order);
            const QString target = QStringLiteral("%1/%2/%3").arg(root, dateText, order);
            // An existing target counts as already present and is not copied over.
            if (!plain || !QFileInfo::exists(source))
                status = CS_NOFILES;
            else if (QFileInfo::exists(target))
                status = CS_HAVE;
            else
                status = TQuenlow_NS::func_CopyOrderFolder(source, dateText, order) ? CS_OK : CS_ERROR;
        }
        emit signal_Progress(status, order);
    }
    emit signal_CopyFinished();
    slot_Stop();
}

// Nothing to release.
void KR_Thread_DownloadProjects::func_Stop() {}

/*
 * Checks for and downloads program updates, one channel per update-description URL, through one
 * instance shared by the whole application. Each URL has its own Channel in var_Channels. The
 * setters fill in the installed name, the version and the flags, and checkForUpdates fetches the
 * description. func_CheckFinished stores what it read, compares the versions, emits
 * checkingFinished and then tells or asks the user. If the user accepts, func_StartDownload
 * fetches the file, and func_DownloadFinished checks it against the stored checksum before saving
 * it. The setters must run before checkForUpdates, because the finished handler reads the
 * channel's flags and version only when the reply arrives.
 */
#include "KR_Updater.h"

#include "KR_FileBase.h"
#include "KR_MessageBox.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>

KR_Updater* KR_Updater::getInstance()
{
    // Created on the first call with the application object as parent, so it is destroyed with the
    // application; every later call returns the same pointer.
    static KR_Updater* instance = new KR_Updater(QCoreApplication::instance());
    return instance;
}

KR_Updater::KR_Updater(QObject* parent) : QObject(parent), var_Manager(new QNetworkAccessManager(this))
{
}

void KR_Updater::setModuleName(const QString& pUrl, const QString& pName)
{
    // operator[] creates a default Channel for an unknown URL, so any setter may come first; the
    // getters use value() and return defaults without adding an entry.
    var_Channels[pUrl].moduleName = pName;
}

void KR_Updater::setModuleVersion(const QString& pUrl, const QString& pVersion)
{
    var_Channels[pUrl].moduleVersion = pVersion;
}

void KR_Updater::setNotifyOnFinish(const QString& pUrl, bool pNotify)
{
    var_Channels[pUrl].notifyOnFinish = pNotify;
}

void KR_Updater::setNotifyOnUpdate(const QString& pUrl, bool pNotify)
{
    var_Channels[pUrl].notifyOnUpdate = pNotify;
}

void KR_Updater::setUseCustomAppcast(const QString& pUrl, bool pCustom)
{
    var_Channels[pUrl].customAppcast = pCustom;
}

void KR_Updater::setDownloaderEnabled(const QString& pUrl, bool pEnabled)
{
    var_Channels[pUrl].downloaderEnabled = pEnabled;
}

void KR_Updater::setMandatoryUpdate(const QString& pUrl, bool pMandatory)
{
    var_Channels[pUrl].mandatory = pMandatory;
}

QString KR_Updater::getModuleName(const QString& pUrl) const
{
    return var_Channels.value(pUrl).moduleName;
}

QString KR_Updater::getModuleVersion(const QString& pUrl) const
{
    return var_Channels.value(pUrl).moduleVersion;
}

QString KR_Updater::getLatestVersion(const QString& pUrl) const
{
    return var_Channels.value(pUrl).latestVersion;
}

QString KR_Updater::getChangelog(const QString& pUrl) const
{
    return var_Channels.value(pUrl).changelog;
}

bool KR_Updater::getUpdateAvailable(const QString& pUrl) const
{
    return var_Channels.value(pUrl).updateAvailable;
}

bool KR_Updater::getNotifyOnFinish(const QString& pUrl) const
{
    return var_Channels.value(pUrl).notifyOnFinish;
}

bool KR_Updater::func_IsNewer(const QString& pCandidate, const QString& pInstalled)
{
    // Missing parts count as zero, and a part that is not a number reads as 0, since toULongLong
    // gives 0 on failure. Example: "1.10" against "1.9" compares 1 with 1, then 10 with 9, so it
    // is newer; "1.2" against "1.2.0" ends equal and gives false.
    const QStringList candidate = pCandidate.trimmed().split(QLatin1Char('.'));
    const QStringList installed = pInstalled.trimmed().split(QLatin1Char('.'));
    const int count = std::max(candidate.size(), installed.size());
    for (int i = 0; i < count; ++i) {
        const qulonglong a = i < candidate.size() ? candidate.at(i).toULongLong() : 0;
        const qulonglong b = i < installed.size() ? installed.at(i).toULongLong() : 0;
        if (a != b)
            return a > b;
    }
    return false;
}

bool KR_Updater::func_DownloadAllowed(const QUrl& pUrl, const QString& pSha256)
{
    // Anchored at both ends, so a longer string or one with other characters fails; the host must
    // also be non-empty.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    return pUrl.isValid() && pUrl.scheme() == QLatin1String("https") && !pUrl.host().isEmpty()
           && hex.match(pSha256.trimmed()).hasMatch();
}

bool KR_Updater::func_ChecksumMatches(const QByteArray& pData, const QString& pSha256)
{
    const QByteArray digest = QCryptographicHash::hash(pData, QCryptographicHash::Sha256).toHex();
    // The digest is lowercase hex; comparing without case also accepts a checksum written in
    // capitals, trimmed as in func_DownloadAllowed.
    return QString::fromLatin1(digest).compare(pSha256.trimmed(), Qt::CaseInsensitive) == 0;
}

void KR_Updater::checkForUpdates(const QString& pUrl)
{
    QNetworkRequest request{QUrl(pUrl)};
    // Redirects are followed, except ones that go from HTTPS to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = var_Manager->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, pUrl, reply]() { func_CheckFinished(pUrl, reply); });
}

void KR_Updater::func_CheckFinished(const QString& pUrl, QNetworkReply* pReply)
{
    // deleteLater deletes only once control returns to the event loop, so the reply can still be
    // read below.
    pReply->deleteLater();
    Channel& channel = var_Channels[pUrl];
    // Cleared first, so a failed fetch leaves the channel reporting no update.
    channel.updateAvailable = false;
    if (pReply->error() != QNetworkReply::NoError) {
        if (channel.notifyOnFinish)
            KR_MessageBox::func_Warning(nullptr, tr("Updater"),
                                        tr("The update description could not be read: %1").arg(pReply->errorString()));
        emit checkingFinished(pUrl);
        return;
    }

    // The plant's descriptions are written for its Windows hosts; the entry
    // is read from there on every platform.
    const QJsonObject entry = QJsonDocument::fromJson(pReply->readAll())
                                  .object()
                                  .value(QStringLiteral("updates"))
                                  .toObject()
                                  .value(QStringLiteral("windows"))
                                  .toObject();
    // A document without these keys yields empty objects and empty strings here; an empty latest
    // version reads as 0 and is never newer, so nothing is offered.
    channel.latestVersion = entry.value(QStringLiteral("latest-version")).toString().trimmed();
    channel.downloadUrl = entry.value(QStringLiteral("download-url")).toString().trimmed();
    channel.changelog = entry.value(QStringLiteral("changelog")).toString();
    channel.sha256 = entry.value(QStringLiteral("sha256")).toString().trimmed();
    channel.updateAvailable = func_IsNewer(channel.latestVersion, channel.moduleVersion);
    // Emitted before any box is shown, so listeners read the new version, changelog and flag
    // through the getters first.
    emit checkingFinished(pUrl);

    if (!channel.updateAvailable) {
        if (channel.notifyOnFinish)
            KR_MessageBox::func_Information(nullptr, tr("Updater"),
                                            tr("%1 %2 is the latest version.").arg(channel.moduleName, channel.moduleVersion));
        return;
    }
    if (!channel.notifyOnUpdate)
        return;

    const QString released = tr("Version %1 of %2 is available (installed: %3).")
                                 .arg(channel.latestVersion, channel.moduleName, channel.moduleVersion);
    // Without the downloader, or with an address or checksum that func_DownloadAllowed rejects,
    // the user is only told of the new version.
    if (!channel.downloaderEnabled || !func_DownloadAllowed(QUrl(channel.downloadUrl), channel.sha256)) {
        KR_MessageBox::func_Information(nullptr, tr("Updater"),
                                        released + QLatin1Char('\n')
                                            + tr("Ask the administrator to install it."));
        return;
    }
    if (KR_MessageBox::func_Question(nullptr, tr("Updater"), released + QLatin1Char('\n') + tr("Download it now?"))
        == QMessageBox::Yes)
        func_StartDownload(pUrl);
}

void KR_Updater::func_StartDownload(const QString& pUrl)
{
    // Its URL and checksum were stored by func_CheckFinished and passed func_DownloadAllowed
    // before this is reached.
    const Channel& channel = var_Channels[pUrl];
    QNetworkRequest request{QUrl(channel.downloadUrl)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = var_Manager->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, pUrl, reply]() { func_DownloadFinished(pUrl, reply); });
}

void KR_Updater::func_DownloadFinished(const QString& pUrl, QNetworkReply* pReply)
{
    pReply->deleteLater();
    const Channel& channel = var_Channels[pUrl];
    if (pReply->error() != QNetworkReply::NoError) {
        KR_MessageBox::func_Warning(nullptr, tr("Updater"), tr("The download failed: %1").arg(pReply->errorString()));
        return;
    }
    // The whole file is held in memory, so its checksum is checked before anything is written.
    const QByteArray data = pReply->readAll();
    if (!func_ChecksumMatches(data, channel.sha256)) {
        KR_MessageBox::func_Warning(nullptr, tr("Updater"),
                                    tr("The download does not match its SHA-256 checksum and was discarded."));
        return;
    }

    // Only the last path component is used, without the query. Example: ".../x/setup.exe?x=1"
    // gives "setup.exe". A URL ending in "/" gives an empty name and ".profile" starts with a dot;
    // both become "update.bin".
    QString fileName = QFileInfo(QUrl(channel.downloadUrl).path()).fileName();
    if (fileName.isEmpty() || fileName.startsWith(QLatin1Char('.')))
        fileName = QStringLiteral("update.bin");
    // With no download folder the temporary folder is used. mkpath's result is not checked, so a
    // folder that cannot be made shows up as a save error.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(fileName);
    QString error;
    if (!KR_FileBase::func_SaveWhole(error, path, data)) {
        KR_MessageBox::func_Warning(nullptr, tr("Updater"), tr("The download could not be saved: %1").arg(error));
        return;
    }
    KR_MessageBox::func_Information(nullptr, tr("Updater"),
                                    tr("The update has been saved to %1. It is not started from here.").arg(path));
    // Emitted only after a successful save, with the saved file's path.
    emit downloadFinished(pUrl, path);
}

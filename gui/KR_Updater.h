#ifndef KR_UPDATER_H
#define KR_UPDATER_H

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// The GUI programs' update checker, keyed by the URL of an update
// description (JSON: "updates" -> "windows" -> "latest-version",
// "download-url", "changelog", "sha256"). It compares the description's
// version with the installed one and tells the user. A download is offered
// only over HTTPS with a SHA-256 checksum in the description, kept only when
// the checksum matches, and never run: the user installs it.
class KR_Updater : public QObject
{
    Q_OBJECT

public:
    static KR_Updater* getInstance();

    void setModuleName(const QString& pUrl, const QString& pName);
    void setModuleVersion(const QString& pUrl, const QString& pVersion);
    void setNotifyOnFinish(const QString& pUrl, bool pNotify);
    void setNotifyOnUpdate(const QString& pUrl, bool pNotify);
    void setUseCustomAppcast(const QString& pUrl, bool pCustom);
    void setDownloaderEnabled(const QString& pUrl, bool pEnabled);
    void setMandatoryUpdate(const QString& pUrl, bool pMandatory);
    // Fetches the description and reports through checkingFinished.
    void checkForUpdates(const QString& pUrl);

    QString getModuleName(const QString& pUrl) const;
    QString getModuleVersion(const QString& pUrl) const;
    QString getLatestVersion(const QString& pUrl) const;
    QString getChangelog(const QString& pUrl) const;
    bool getUpdateAvailable(const QString& pUrl) const;
    bool getNotifyOnFinish(const QString& pUrl) const;

    // True when the first version is newer (dot-separated numbers, left to right).
    static bool func_IsNewer(const QString& pCandidate, const QString& pInstalled);
    // True for an HTTPS address with a 64-digit hexadecimal checksum.
    static bool func_DownloadAllowed(const QUrl& pUrl, const QString& pSha256);
    static bool func_ChecksumMatches(const QByteArray& pData, const QString& pSha256);

signals:
    void checkingFinished(const QString& pUrl);
    void downloadFinished(const QString& pUrl, const QString& pFilePath);

private:
    struct Channel
    {
        QString moduleName;
        QString moduleVersion;
        bool notifyOnFinish = false;
        bool notifyOnUpdate = true;
        bool customAppcast = false;
        bool downloaderEnabled = true;
        bool mandatory = false;
        QString latestVersion;
        QString downloadUrl;
        QString changelog;
        QString sha256;
        bool updateAvailable = false;
    };

    explicit KR_Updater(QObject* parent = nullptr);
    void func_CheckFinished(const QString& pUrl, QNetworkReply* pReply);
    void func_StartDownload(const QString& pUrl);
    void func_DownloadFinished(const QString& pUrl, QNetworkReply* pReply);

    QNetworkAccessManager* var_Manager = nullptr;
    QMap<QString, Channel> var_Channels;
};

#endif // KR_UPDATER_H

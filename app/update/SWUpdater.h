#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The software updater: fetches the update description "update.cfg" and
// the installer archive from the update server into the update folder
// (PlatformPaths::updateFolder), reads its entries and compares versions.
//
// A download waits in a nested event loop (the rest of the program runs on)
// and is abandoned after the inactivity time (10000 ms) without data. Only
// http and https addresses are fetched, into a plain file name inside the
// update folder; only a 2xx answer counts as a finished download (a redirect
// is not followed and fails). The update folder must be the user's own (a
// symbolic link, or a folder of someone else, is refused: nothing is
// written through it and every download fails).
//
// Created without parent; one download at a time; GUI thread only.
class SWUpdater : public QObject
{
    Q_OBJECT

public:
    // Results of checkSWVersion.
    enum Result { NewerAvailable = 0, UpToDate = 1, NotFetched = 2 };
    static constexpr int kInactivityMs = 10000;

    // Empties the update folder (when it is the user's own).
    explicit SWUpdater(QObject *parent = nullptr);
    ~SWUpdater() override;

    // The running program's version.
    static QString getCurrentSWVersion();
    // The value of `key` in the file `fileName` of the update folder
    // (UpdateDescription's line rule); "EOF" when there is none.
    QString getVersionString(const QString &fileName, const QString &key) const;
    // getVersionString("update.cfg", "MacVersion").
    QString getRemoteSWVersion() const;
    // Downloads `url` into the update folder under the decoded last part of
    // its path; true for a complete 2xx answer written in full.
    bool downloadFile(const QUrl &url);
    // Fetches "update.cfg": NotFetched (2) when that fails; NewerAvailable
    // (0), with the offered version in *newVersion, when it is newer than the
    // running program; UpToDate (1) otherwise.
    int checkSWVersion(QString *newVersion);
    bool mySWVersionIsOlder() const;
    // Downloads the address of "MacInstallerPath".
    bool downloadSWFile();
    // True when `candidate` is newer than `base` (UpdateDescription::isNewer).
    static bool isNeedShowUpdate(const QString &base, const QString &candidate);
    // The update folder, with a trailing "/".
    static QString updateFolder();

    // Test seam: the inactivity time of later downloads (default 10000 ms).
    void setInactivityTimeout(int ms);
    // How many checks ran (the window's tests count its start-up check).
    int checkCount() const { return checks; }

signals:
    void dataReadProgress(qint64 bytesRead, qint64 totalBytes);

public slots:
    // Aborts the running download, if any, and stops the inactivity timer.
    void abortDownload();

private slots:
    void httpReadyRead();
    void abortDownloading();
    void tempProgress(qint64 bytesRead, qint64 totalBytes);

private:
    static bool isPlainFileName(const QString &name);

    QNetworkAccessManager *manager = nullptr;
    QNetworkReply *reply = nullptr;
    QFile *file = nullptr;
    QTimer *timer = nullptr;
    bool writeFailed = false;
    int checks = 0;
};

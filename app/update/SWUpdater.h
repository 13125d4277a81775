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
// Every download stops at a size cap: kMaxDownloadBytes (1 GiB) for the
// installer archive, kMaxDescriptionBytes (1 MiB) for "update.cfg"; an
// answer that announces more is not read at all. A download that does not
// end complete (cap, failure, inactivity or abortDownload) leaves no file
// behind; lastStop() says why it ended.
//
// Created without parent; one download at a time; GUI thread only.
class SWUpdater : public QObject
{
    Q_OBJECT

public:
    // Results of checkSWVersion.
    enum Result { NewerAvailable = 0, UpToDate = 1, NotFetched = 2 };
    // How the last download ended.
    enum class Stop { None, Complete, TooLarge, Failed, Cancelled };
    static constexpr int kInactivityMs = 10000;
    static constexpr qint64 kMaxDownloadBytes = qint64(1) << 30;
    static constexpr qint64 kMaxDescriptionBytes = qint64(1) << 20;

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
    // its path; true for a complete 2xx answer written in full, within the
    // size cap.
    bool downloadFile(const QUrl &url);
    Stop lastStop() const { return stop; }
    // The cap of installer downloads (kMaxDownloadBytes unless a test set
    // another); "update.cfg" is held to the smaller of it and
    // kMaxDescriptionBytes.
    qint64 sizeCap() const { return cap; }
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

    // Test seams: the inactivity time of later downloads (default 10000 ms)
    // and their size cap (default kMaxDownloadBytes).
    void setInactivityTimeout(int ms);
    void setSizeCap(qint64 bytes) { cap = bytes; }
    // How many checks ran (the window's tests count its start-up check).
    int checkCount() const { return checks; }

signals:
    void dataReadProgress(qint64 bytesRead, qint64 totalBytes);

public slots:
    // Aborts the running download, if any, and stops the inactivity timer.
    void abortDownload();

private slots:
    void httpReadyRead();
    void checkAnnouncedSize();
    void abortDownloading();
    void tempProgress(qint64 bytesRead, qint64 totalBytes);

private:
    static bool isPlainFileName(const QString &name);
    bool fetch(const QUrl &url, qint64 limit);
    // Ends the running download because of `why` (the reply is aborted).
    void stopDownload(Stop why);

    QNetworkAccessManager *manager = nullptr;
    QNetworkReply *reply = nullptr;
    QFile *file = nullptr;
    QTimer *timer = nullptr;
    bool writeFailed = false;
    qint64 written = 0;
    qint64 limit = kMaxDownloadBytes;
    qint64 cap = kMaxDownloadBytes;
    Stop stop = Stop::None;
    int checks = 0;
};

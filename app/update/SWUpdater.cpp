/*
 * Downloads one file at a time into the update folder and reads version entries from the
 * description stored there. fetch() starts the request and waits in a local event loop, while
 * slots driven by the reply and the inactivity timer write the data, count it against `limit` and
 * may end the transfer early. They share `stop`: it is None while a running download is undecided,
 * and the first reason set is kept. downloadSWFile() needs an earlier successful checkSWVersion(),
 * because it takes the installer's address from the file that check fetched.
 */
#include "update/SWUpdater.h"

#include "foundation/AppVersion.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"
#include "platform/PrivateFolder.h"
#include "update/DeleteDir.h"
#include "update/UpdateAddresses.h"
#include "update/UpdateDescription.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

SWUpdater::SWUpdater(QObject *parent)
    : QObject(parent)
    , manager(new QNetworkAccessManager(this))
    , timer(new QTimer(this))
{
    // The interval measures silence, not total time: httpReadyRead() restarts the timer, so a slow
    // but steady download goes on.
    timer->setSingleShot(true);
    timer->setInterval(kInactivityMs);
    connect(timer, &QTimer::timeout, this, &SWUpdater::abortDownloading);
    if (PrivateFolder::ensureUpdateFolder()) {
        deleteDir(QDir::cleanPath(updateFolder()), 1);
        // The first call looked at the folder that deleteDir() has since removed, so it is
        // repeated for the one made anew.
        PrivateFolder::ensureUpdateFolder();
    }
}

SWUpdater::~SWUpdater()
{
    abortDownload();
}

QString SWUpdater::updateFolder()
{
    return PlatformPaths::updateFolder();
}

QString SWUpdater::getCurrentSWVersion()
{
    return AppVersion::text();
}

QString SWUpdater::getVersionString(const QString &fileName, const QString &key) const
{
    // A refused folder gives the same "EOF" as a missing key, so callers have one failure value to
    // handle.
    if (!PrivateFolder::passes(QDir::cleanPath(updateFolder()), false))
        return QStringLiteral("EOF");
    return UpdateDescription::value(updateFolder() + fileName, key);
}

QString SWUpdater::getRemoteSWVersion() const
{
    return getVersionString(QStringLiteral("update.cfg"), QStringLiteral("MacVersion"));
}

bool SWUpdater::isNeedShowUpdate(const QString &base, const QString &candidate)
{
    return UpdateDescription::isNewer(base, candidate);
}

bool SWUpdater::mySWVersionIsOlder() const
{
    return isNeedShowUpdate(getCurrentSWVersion(), getRemoteSWVersion());
}

void SWUpdater::setInactivityTimeout(int ms)
{
    timer->setInterval(ms);
}

bool SWUpdater::isPlainFileName(const QString &name)
{
    // The name is appended to the folder path as it is, so a separator or a dot name would lead to
    // a place outside that folder.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

bool SWUpdater::downloadFile(const QUrl &url)
{
    return fetch(url, cap);
}

bool SWUpdater::fetch(const QUrl &url, qint64 sizeLimit)
{
    // The nested loop below still delivers clicks and timers, so a second call can arrive in
    // mid-download. It leaves before `stop` is touched, which keeps the running download's state
    // intact.
    if (reply)
        return false; // one download at a time
    // Set in advance so that lastStop() reports Failed for each early return below; it becomes
    // None once the output file is open.
    stop = Stop::Failed;
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty())
        return false;
    // The last part of the path as sent, then decoded: "..%2F" stays one part.
    const QString encodedPath = url.path(QUrl::FullyEncoded);
    const QString name = QUrl::fromPercentEncoding(encodedPath.section(QLatin1Char('/'), -1).toUtf8());
    // The name is tested after decoding: a last part "a%2Fb" has become "a/b" by now and is
    // refused.
    if (!isPlainFileName(name) || !PrivateFolder::ensureUpdateFolder())
        return false;

    std::unique_ptr<QFile> output(new QFile(updateFolder() + name));
    // A name already taken must be a plain file of the user (never a link).
    const QFileInfo existing(output->fileName());
    if ((existing.exists() || existing.isSymLink()) && !PrivateFolder::isOwnRegularFile(output->fileName()))
        return false;
    if (!output->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Borrowed by httpReadyRead() for the length of the wait; `output` stays the owner, and the
    // pointer is cleared before `output` is destroyed.
    file = output.get();
    writeFailed = false;
    written = 0;
    limit = sizeLimit;
    stop = Stop::None;

    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "Test");
    request.setRawHeader("Connection", "keep-alive");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    reply = manager->get(request);
    timer->start();
    connect(reply, &QNetworkReply::metaDataChanged, this, &SWUpdater::checkAnnouncedSize);
    connect(reply, &QNetworkReply::readyRead, this, &SWUpdater::httpReadyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &SWUpdater::tempProgress);

    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished does not emit finished() again, so entering the loop then
    // would wait forever.
    if (!reply->isFinished())
        loop.exec();

    timer->stop();
    // Takes what is still buffered in the reply. This can start the timer again, hence the second
    // stop below.
    if (reply->isFinished())
        httpReadyRead();
    timer->stop();
    output->close();
    file = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // With the manual policy a redirect ends without a network error; the status range is what
    // turns it down, as 302 lies outside 200 to 299.
    const bool ok = stop == Stop::None && reply->error() == QNetworkReply::NoError && status >= 200 && status < 300
                    && !writeFailed;
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
    reply = nullptr;
    // A reason set during the transfer stays, so lastStop() can tell a cancel from a failure.
    if (stop == Stop::None)
        stop = ok ? Stop::Complete : Stop::Failed;
    // Only a complete download stays in the update folder.
    if (!ok)
        output->remove();
    return ok;
}

int SWUpdater::checkSWVersion(QString *newVersion)
{
    ++checks;
    // The smaller cap wins: with the default 1 GiB the description is held to 1 MiB, while a cap
    // set to 100 bytes also holds here.
    if (!fetch(QUrl(UpdateAddresses::descriptionAddress(PlatformPaths::settingsFile())),
               qMin(cap, kMaxDescriptionBytes)))
        return NotFetched;
    if (!mySWVersionIsOlder())
        return UpToDate;
    if (newVersion)
        *newVersion = getRemoteSWVersion();
    return NewerAvailable;
}

bool SWUpdater::downloadSWFile()
{
    return downloadFile(QUrl(getVersionString(QStringLiteral("update.cfg"), QStringLiteral("MacInstallerPath")),
                             QUrl::StrictMode));
}

void SWUpdater::checkAnnouncedSize()
{
    // An answer that announces no length passes this check and is held to the limit by the byte
    // count in httpReadyRead().
    if (!reply || stop != Stop::None)
        return;
    bool known = false;
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced > limit)
        stopDownload(Stop::TooLarge);
}

void SWUpdater::httpReadyRead()
{
    if (!reply || !reply->isOpen() || stop != Stop::None)
        return; // ended: nothing more to read
    timer->start();
    qint64 available = 0;
    while (stop == Stop::None && (available = reply->bytesAvailable()) > 0) {
        // One byte beyond the cap is enough to know it was passed.
        const QByteArray data = reply->read(qMin(available, limit - written + 1));
        if (data.isEmpty())
            break;
        // With a limit of 100 and 90 bytes written, at most 11 are read: 10 still fit, while 11
        // would make 101 and end the download before they reach the file.
        if (written + data.size() > limit) {
            stopDownload(Stop::TooLarge);
            return;
        }
        written += data.size();
        // A short write does not end the transfer; the flag makes fetch() return false and remove
        // the file afterwards.
        if (file && file->write(data) != data.size())
            writeFailed = true;
    }
}

void SWUpdater::stopDownload(Stop why)
{
    // The reason has to be in place before abort(), because signals sent during the abort reach
    // slots that return early only when `stop` is no longer None.
    if (stop == Stop::None)
        stop = why;
    if (why == Stop::TooLarge)
        Util::writeLog(QStringLiteral("downloadFile"),
                       QStringLiteral("downloadFile .. stopped: the answer exceeds %1 bytes").arg(limit), false,
                       TraceHub::MAJOR_WARNING);
    if (reply)
        reply->abort();
    timer->stop();
}

void SWUpdater::abortDownloading()
{
    stopDownload(Stop::Failed);
}

void SWUpdater::abortDownload()
{
    // With no download running, `stop` is left alone, so closing after a finished download does
    // not turn Complete into Cancelled.
    if (reply)
        stopDownload(Stop::Cancelled);
    timer->stop();
}

void SWUpdater::tempProgress(qint64 bytesRead, qint64 totalBytes)
{
    // A download ended by the cap, a failure or a cancel reports no more
    // progress (its last report could read as complete).
    if (stop != Stop::None)
        return;
    auto *source = qobject_cast<QNetworkReply *>(sender());
    // After the report that shows every byte the signal is disconnected, so listeners see
    // completion once per download.
    if (bytesRead > 0 && bytesRead == totalBytes && source)
        disconnect(source, &QNetworkReply::downloadProgress, this, &SWUpdater::tempProgress);
    emit dataReadProgress(bytesRead, totalBytes);
}

#include "net/ReplySizeCap.h"

#include "foundation/Util.h"

#include <QNetworkReply>
#include <QVariant>

namespace {

const char *const kCutProperty = "camvoxReplyCut";

void cut(QNetworkReply *reply, const QString &source, qint64 capBytes, qint64 seen)
{
    if (reply->property(kCutProperty).toBool() || !reply->isRunning())
        return;
    reply->setProperty(kCutProperty, true);
    // The address only: never the query (it may carry a password).
    Util::writeLog(QStringLiteral("ReplySizeCap"),
                   QStringLiteral("%1 .. reply from %2 larger than %3 bytes (%4 seen), aborted")
                       .arg(source, reply->url().host())
                       .arg(capBytes)
                       .arg(seen),
                   false, TraceHub::MAJOR_WARNING);
    reply->abort();
}

} // namespace

void ReplySizeCap::watch(QNetworkReply *reply, const QString &source, qint64 capBytes)
{
    if (!reply)
        return;
    // The reply stops reading from the socket once this much has been
    // handed to it unread. Qt's HTTP thread may keep the last socket read
    // back when the limit is near, so the limit leaves room above the cap
    // for the check below to see more than the cap before the flow stops.
    reply->setReadBufferSize(2 * capBytes + 64 * 1024);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, source, capBytes] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        bool ok = false;
        const qint64 announced = length.toLongLong(&ok);
        if (ok && announced > capBytes)
            cut(reply, source, capBytes, announced);
    });
    // Every arriving chunk is checked (downloadProgress is throttled and
    // could miss the moment the buffer fills). The callers read only once
    // the reply has finished, so what is available is all that arrived.
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, source, capBytes] {
        const qint64 held = reply->bytesAvailable();
        if (held > capBytes)
            cut(reply, source, capBytes, held);
    });
}

bool ReplySizeCap::wasCut(const QNetworkReply *reply)
{
    return reply && reply->property(kCutProperty).toBool();
}

/*
 * Answers line-based queries over TCP by searching each line for a quoted key rather than parsing
 * JSON. Received bytes collect per connection until CR LF ends a line; the first matching branch
 * counts the query and builds a reply from the stored values. The setters send nothing by
 * themselves.
 */
#include "FakeSennheiserTcc2.h"

FakeSennheiserTcc2::FakeSennheiserTcc2(QObject *parent)
    : FakeMicServer(Transport::Tcp, parent)
{
}

void FakeSennheiserTcc2::setBeam(const QString &azimuth, const QString &elevation)
{
    azimuthText = azimuth;
    elevationText = elevation;
}

void FakeSennheiserTcc2::handleReceived(int connection, const QByteArray &bytes)
{
    QByteArray &buffer = partial[connection];
    buffer.append(bytes);
    int end = buffer.indexOf("\r\n");
    // One read may hold several lines or end inside one, even between CR and LF; the rest waits
    // for the next read.
    while (end >= 0) {
        const QByteArray line = buffer.left(end);
        buffer.remove(0, end + 2);
        QString reply;
        if (line.contains("\"identity\"")) {
            ++queries[QStringLiteral("identity")];
            reply = QStringLiteral("{\"device\":{\"identity\":{\"product\":\"%1\"}}}").arg(productName);
        } else if (line.contains("\"azimuth\"")) {
            ++queries[QStringLiteral("azimuth")];
            reply = QStringLiteral("{\"m\":{\"beam\":{\"azimuth\":%1}}}").arg(azimuthText);
        } else if (line.contains("\"elevation\"")) {
            ++queries[QStringLiteral("elevation")];
            reply = QStringLiteral("{\"m\":{\"beam\":{\"elevation\":%1}}}").arg(elevationText);
        } else if (line.contains("\"peak\"")) {
            ++queries[QStringLiteral("peak")];
            reply = QStringLiteral("{\"m\":{\"in1\":{\"peak\":%1}}}").arg(peakText);
        } else if (line.contains("\"mute\"")) {
            ++queries[QStringLiteral("mute")];
            reply = QStringLiteral("{\"audio\":{\"mute\":%1}}").arg(isMuted ? "true" : "false");
        }
        // A line with no known key is consumed without a count or a reply.
        if (!reply.isEmpty())
            send(reply.toUtf8() + "\r\n", connection);
        end = buffer.indexOf("\r\n");
    }
    // Only an unfinished line is left here; past 65536 bytes it is dropped to bound the buffer.
    if (buffer.size() > 64 * 1024)
        buffer.clear();
}

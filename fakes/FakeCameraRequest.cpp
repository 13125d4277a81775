/*
 * Cuts HTTP requests out of a receive buffer and looks up values in them. parse leaves the buffer
 * untouched until head and body are both there, so a caller can append more bytes after a 0 and
 * call again. On success it removes just that request, leaving any bytes behind it for the next
 * call.
 */
#include "FakeCameraRequest.h"

namespace {

constexpr int kMaxHead = 64 * 1024;
constexpr int kMaxBody = 1024 * 1024;

} // namespace

QByteArray FakeCameraRequest::header(const QByteArray &name) const
{
    for (const auto &pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return QByteArray();
}

bool FakeCameraRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray FakeCameraRequest::queryValue(const QByteArray &name) const
{
    const QList<QByteArray> items = query.split('&');
    for (const QByteArray &item : items) {
        const int equals = item.indexOf('=');
        const QByteArray key = equals < 0 ? item : item.left(equals);
        if (key == name)
            return equals < 0 ? QByteArray() : QByteArray::fromPercentEncoding(item.mid(equals + 1));
    }
    return QByteArray();
}

bool FakeCameraRequest::keepAlive() const
{
    const QByteArray connection = header("Connection").toLower();
    // HTTP/1.0 closes unless asked to stay open; for other versions it is the reverse.
    if (version == "HTTP/1.0")
        return connection.contains("keep-alive");
    return !connection.contains("close");
}

int FakeCameraRequest::parse(QByteArray *buffer, FakeCameraRequest *request)
{
    const int headEnd = buffer->indexOf("\r\n\r\n");
    // Without the blank line the head is incomplete; only past 64 KiB does waiting turn into a
    // refusal.
    if (headEnd < 0)
        return buffer->size() > kMaxHead ? -1 : 0;
    const QByteArray head = buffer->left(headEnd);
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    if (first.size() != 3 || !first.at(2).startsWith("HTTP/"))
        return -1;

    FakeCameraRequest parsed;
    parsed.method = first.at(0);
    parsed.target = first.at(1);
    parsed.version = first.at(2);
    const int question = parsed.target.indexOf('?');
    parsed.path = question < 0 ? parsed.target : parsed.target.left(question);
    parsed.query = question < 0 ? QByteArray() : parsed.target.mid(question + 1);
    for (int i = 1; i < lines.size(); ++i) {
        // Splitting at LF leaves a CR on the line, which trimmed() drops.
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        parsed.headers.append(qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
    }
    bool ok = true;
    const QByteArray lengthText = parsed.header("Content-Length");
    // A missing length counts as no body; text that is no number clears ok and is refused.
    const int length = lengthText.isEmpty() ? 0 : lengthText.toInt(&ok);
    if (!ok || length < 0 || length > kMaxBody)
        return -1;
    // For "GET / HTTP/1.1" with "Content-Length: 5" as its one header and the body "hello",
    // headEnd is 33 and total is 33 + 4 + 5 = 42.
    const int total = headEnd + 4 + length;
    if (buffer->size() < total)
        return 0;
    parsed.body = buffer->mid(headEnd + 4, length);
    buffer->remove(0, total);
    *request = parsed;
    return 1;
}

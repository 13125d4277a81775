/*
 * Parses one request step by step as its bytes arrive. Each call of readFromSocket() runs the step
 * of the current state once: request line, then headers, then body, with a raw command ending
 * after its single line. The steps share the running byte count, which is checked after each of
 * them, and a failure leaves through abort() with the status to answer. Only when the state
 * becomes Complete are the query, form body and cookies turned into maps, so the getters for these
 * are meaningful only from then on.
 */
#include "remote/HttpRequest.h"

#include "foundation/Util.h"
#include "remote/HttpCookie.h"
#include "remote/LogSafeText.h"
#include "remote/PeerLogLimiter.h"

#include <QDir>
#include <QIODevice>
#include <QTemporaryFile>

#include <limits>

namespace tideweb {

namespace {

// An empty value that is still present (not null), so that a header sent
// with no value can be told from one that was never sent.
QByteArray present(const QByteArray &value)
{
    return value.isNull() ? QByteArray("", 0) : value;
}

// Gives 0 to 15, or -1 for a character that is no hexadecimal digit: 'b' gives 11.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Stricter than toLongLong(), which would also take a sign: "+5" and "-1" fail here, as does empty
// text.
bool allDigits(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

const char *const HttpRequest::kTemporaryPrefix = "camvox-http-";

HttpRequest::HttpRequest() = default;

HttpRequest::~HttpRequest()
{
    // Deleting a QTemporaryFile also removes it from disk, so a file got from getUploadedFile()
    // must not be used after the request is gone.
    qDeleteAll(uploadedFiles);
    uploadedFiles.clear();
    delete multipartFile;
}

// QTemporaryFile replaces the six X with characters that make the name unique.
QString HttpRequest::temporaryFileTemplate()
{
    return QDir::tempPath() + QLatin1Char('/') + QLatin1String(kTemporaryPrefix)
           + QStringLiteral("XXXXXX");
}

// Asking spends budget, so call it once for each line that is really to be written.
bool HttpRequest::admitted() const
{
    return !logLimiter || logLimiter->admit(peer);
}

void HttpRequest::logLine(const char *function, const QString &text) const
{
    if (admitted())
        Util::writeLog(QString::fromLatin1(function), text, false, TraceHub::MAJOR_MSG);
}

void HttpRequest::diagnostic(const QString &text) const
{
    if (!logLimiter || logLimiter->admit(peer))
        qInfo("%s", qPrintable(text));
}

void HttpRequest::warning(const char *text) const
{
    if (!logLimiter || logLimiter->admit(peer))
        qWarning("%s", text);
}

// Only records the outcome and does not leave the caller, which must return by itself. The state
// is final: later reads do nothing.
void HttpRequest::abort(int status, const char *why)
{
    warning(why);
    abortCode = status;
    state = Aborted;
}

// Does one step per call, so the caller repeats it while data waits and the state is not final.
// Calls in a final state return early, which keeps parameters and cookies from being decoded
// twice.
void HttpRequest::readFromSocket(QIODevice *socket, const QString &peerAddress)
{
    peer = peerAddress;
    switch (state) {
    case WaitingForRequest:
        readRequest(socket);
        break;
    case WaitingForHeader:
        readHeader(socket);
        break;
    case WaitingForBody:
        readBody(socket);
        break;
    default:
        return;
    }
    if (state == RawCommand || state == Aborted)
        return;
    // The boundary is known only after the headers, so until then even a multipart request has the
    // smaller limit.
    const qint64 limit = boundary.isEmpty() ? kSizeLimit : kMultipartLimit;
    // Checked before Complete is acted on: a request that finished its last step over the limit is
    // still refused.
    if (bytesCounted > limit) {
        abort(413, "HttpRequest: received too many bytes");
        return;
    }
    if (state == Complete) {
        decodeRequestParams();
        extractCookies();
    }
}

// Returns true only for a whole line, stripped of its ending and outer spaces. A partial line
// stays in lineBuffer for the next call, and its bytes are already counted. With 15990 bytes
// counted the budget is 11, so a longer line brings the count to 16001 and the request ends with
// 413.
bool HttpRequest::readLine(QIODevice *socket, QByteArray &line)
{
    // One byte past the budget, so that a line running over it takes the
    // count over the limit and the size check ends the request.
    const qint64 budget = kSizeLimit - bytesCounted + 1;
    if (budget < 1) {
        bytesCounted = kSizeLimit + 1;
        return false;
    }
    // QIODevice::readLine(n) gives at most n - 1 bytes, and makes room for
    // all of them first: asked for no more than what waits, it allocates a
    // line's size rather than the whole budget for every line.
    const qint64 waiting = qMax<qint64>(1, socket->bytesAvailable());
    const QByteArray piece = socket->readLine(qMin(budget, waiting) + 1);
    bytesCounted += piece.size();
    // Starts one byte back, because "\r" may have ended the last piece and "\n" may begin this
    // one; older bytes need no second search.
    const int from = qMax(0, lineBuffer.size() - 1);
    lineBuffer += piece;
    if (lineBuffer.indexOf("\r\n", from) < 0)
        return false;
    line = lineBuffer.trimmed();
    lineBuffer.clear();
    return true;
}

void HttpRequest::readRequest(QIODevice *socket)
{
    QByteArray line;
    // Empty lines before the request line are skipped, with the state unchanged.
    if (!readLine(socket, line) || line.isEmpty())
        return;
    // Whatever the line is, a raw command's password never shows. The line
    // is made only when the peer's budget admits it.
    if (admitted())
        Util::writeLog(QStringLiteral("readRequest"),
                       QStringLiteral("HttpRequest: from:%1 Data:%2").arg(peer, LogSafeText::of(line)), false,
                       TraceHub::MAJOR_MSG);
    // Split at every single space, so "GET /a HTTP/1.1" gives three parts, while a doubled space
    // adds an empty one and is refused below.
    const QList<QByteArray> tokens = line.split(' ');
    if (tokens.size() == 1 && tokens.first().startsWith("BRENA:")) {
        readRawCommand(tokens.first());
        return;
    }
    if (tokens.size() != 3 || !tokens.at(2).contains("HTTP")) {
        abort(413, "HttpRequest: received broken HTTP request, invalid first line");
        return;
    }
    method = tokens.at(0).trimmed();
    path = tokens.at(1);
    pathWithParam = path;
    version = tokens.at(2);
    state = WaitingForHeader;
}

// The number of fields decides their meaning: "BRENA:c" is a command alone, "BRENA:p:c" has a
// password before it, and "BRENA:u:p:c" a user as well. The values are stored as headers, so a
// handler reads them with getHeader().
void HttpRequest::readRawCommand(const QByteArray &token)
{
    QList<QByteArray> fields = token.split(':');
    fields.removeFirst(); // "BRENA"
    QByteArray command;
    if (fields.size() == 1) {
        command = fields.at(0);
        headers.insert("authorization", present(QByteArray()));
    } else if (fields.size() == 2) {
        headers.insert("authorization", present(fields.at(0)));
        command = fields.at(1);
    } else {
        headers.insert("username", present(fields.at(0)));
        headers.insert("authorization", present(fields.at(1)));
        command = fields.at(2);
    }
    path = command;
    pathWithParam = command;
    headers.insert("brenacommand", present(QByteArray()));
    // Done here because a raw command never reaches Complete, where parameters are otherwise
    // decoded.
    addParameters(command);
    state = RawCommand;
}

// Handles one line per call; the empty line ends the headers.
void HttpRequest::readHeader(QIODevice *socket)
{
    QByteArray line;
    if (!readLine(socket, line))
        return;
    const int colon = line.indexOf(':');
    if (colon >= 1) {
        const QByteArray name = line.left(colon).toLower();
        // Repeated headers are all kept, which lets finishHeaders() notice a second
        // Content-Length.
        headers.insert(name, present(line.mid(colon + 1).trimmed()));
        lastHeaderName = name;
        logHeaderObservations(line);
    } else if (!line.isEmpty()) {
        // A continuation line: the newest entry of the header grows in
        // place, so folded lines never copy the value they extend.
        auto newest = headers.find(lastHeaderName);
        // Nothing is found when no header came before, and the line is then dropped.
        if (newest != headers.end()) {
            newest.value().append(' ');
            newest.value().append(line);
        }
    } else {
        finishHeaders();
    }
}

// Only writes log lines; the parse does not depend on it. It looks at the line as sent, so the
// names match only in this letter case.
void HttpRequest::logHeaderObservations(const QByteArray &line) const
{
    if (line.contains("Cookie:")) {
        const int first = line.indexOf(':');
        const int second = line.indexOf(':', first + 1);
        const QByteArray between
            = (second < 0 ? line.mid(first + 1) : line.mid(first + 1, second - first - 1)).trimmed();
        if (between.contains("url_credentials"))
            logLine("readHeader", QStringLiteral("HttpRequest::readHeader Cookie:url_credentials"));
    }
    const int referer = line.indexOf("Referer:");
    if (referer >= 0) {
        QByteArray rest = line.mid(referer + 8);
        const int further = rest.indexOf("Referer:");
        if (further >= 0)
            rest.truncate(further);
        rest = rest.trimmed();
        // Every trailing slash goes: "a/b//" is logged as "a/b".
        while (rest.endsWith('/'))
            rest.chop(1);
        logLine("readHeader", QStringLiteral("HttpRequest::readHeader requestReferer =  %1").arg(LogSafeText::of(rest)));
    }
    if (line.contains("cgi-bin"))
        logLine("readHeader", QStringLiteral("HttpRequest::readHeader isCgi"));
}

// Decides whether a body follows and how it is read, leaving the state at Complete, WaitingForBody
// or Aborted. The boundary has to be set first, since it selects the limit and the reader.
void HttpRequest::finishHeaders()
{
    const QByteArray contentType = headers.value("content-type");
    const int boundaryAt = contentType.indexOf("boundary=");
    if (contentType.startsWith("multipart/form-data") && boundaryAt >= 0) {
        boundary = contentType.mid(boundaryAt + 9);
        // The quotes are not part of the boundary: "\"xyz\"" becomes xyz, as it appears in the
        // body.
        if (boundary.size() >= 2 && boundary.startsWith('"') && boundary.endsWith('"'))
            boundary = boundary.mid(1, boundary.size() - 2);
    }
    // A body whose end this parser and a peer could read differently is
    // refused: its bytes would otherwise be read as the next request.
    if (headers.contains("transfer-encoding")) {
        abort(411, "HttpRequest: a Transfer-Encoding is not accepted, a Content-Length is required");
        return;
    }
    const QList<QByteArray> lengths = headers.values("content-length");
    if (lengths.size() > 1) {
        abort(400, "HttpRequest: Content-Length given more than once");
        return;
    }
    const QByteArray contentLength = lengths.isEmpty() ? QByteArray() : lengths.first();
    if (!contentLength.isEmpty()) {
        if (!allDigits(contentLength)) {
            abort(400, "HttpRequest: Content-Length is not a number");
            return;
        }
        bool ok = false;
        const qint64 value = contentLength.toLongLong(&ok);
        // Digits past 64 bits declare a body beyond every limit.
        expectedBodySize = ok ? value : std::numeric_limits<qint64>::max();
    }
    // With no length or a length of 0 the request ends here, and no body is read even if a
    // boundary was given.
    if (expectedBodySize == 0) {
        state = Complete;
    } else if (boundary.isEmpty()) {
        // Compared without adding, so that no declared size can overflow.
        if (expectedBodySize > kSizeLimit - bytesCounted)
            abort(413, "HttpRequest: expected body is too large");
        else
            state = WaitingForBody;
    } else if (expectedBodySize > kMultipartLimit) {
        abort(413, "HttpRequest: expected multipart body is too large");
    } else {
        state = WaitingForBody;
    }
}

// Reads no more than the declared length, so bytes after the body stay in the device.
void HttpRequest::readBody(QIODevice *socket)
{
    if (!boundary.isEmpty()) {
        readMultipartBody(socket);
        return;
    }
    const qint64 wanted = expectedBodySize - body.size();
    if (wanted > 0) {
        const QByteArray piece = socket->read(wanted);
        bytesCounted += piece.size();
        body += piece;
    }
    if (body.size() >= expectedBodySize)
        state = Complete;
}

// Spools at most 65536 bytes per call, so a body of 150000 bytes takes at least three calls, the
// last for 18928. The file's size serves as the progress counter, which is why it stays open
// between calls.
void HttpRequest::readMultipartBody(QIODevice *socket)
{
    if (!multipartFile)
        multipartFile = new QTemporaryFile(temporaryFileTemplate());
    if (!multipartFile->isOpen() && !multipartFile->open()) {
        qCritical("HttpRequest: cannot create temp file for multipart body, %s",
                  qPrintable(multipartFile->errorString()));
        // Set directly, so abortStatus() keeps its initial 413.
        state = Aborted;
        return;
    }
    const qint64 wanted = qMin<qint64>(expectedBodySize - multipartFile->size(), 65536);
    if (wanted > 0)
        multipartFile->write(socket->read(wanted));
    const qint64 size = multipartFile->size();
    // Reaching the limit exactly is refused as well.
    if (size >= kMultipartLimit) {
        abort(413, "HttpRequest: received too many multipart bytes");
    } else if (size >= expectedBodySize) {
        if (!multipartFile->flush())
            qCritical("HttpRequest: Error writing temp file for multipart body");
        // Parsed before the close, because it reads through the same open file. It adds the form
        // field bytes to the count, which readFromSocket() checks afterwards.
        parseMultiPartFile();
        multipartFile->close();
        state = Complete;
    }
}

// Joins query and form body into one text: "/a?x=1" with body "y=2" gives path "/a" and "x=1&y=2".
// pathWithParam keeps the query. A body of another content type is left to getBody().
void HttpRequest::decodeRequestParams()
{
    QByteArray raw;
    const int question = path.indexOf('?');
    if (question >= 0) {
        raw = path.mid(question + 1);
        path.truncate(question);
    }
    const QByteArray contentType = headers.value("content-type");
    if (!body.isEmpty()
        && (contentType.isEmpty() || contentType.startsWith("application/x-www-form-urlencoded"))) {
        if (!raw.isEmpty())
            raw += '&';
        raw += body;
    }
    addParameters(raw);
}

// Splits before decoding, so an encoded "%26" or "%3D" stays inside its name or value. "a=1&B"
// gives a = "1" and b = "", and a repeated name keeps all its values.
void HttpRequest::addParameters(const QByteArray &text)
{
    const QList<QByteArray> parts = text.split('&');
    for (const QByteArray &part : parts) {
        const int equals = part.indexOf('=');
        if (equals >= 0) {
            const QByteArray name = urlDecode(part.left(equals).trimmed()).toLower();
            const QByteArray value = urlDecode(part.mid(equals + 1).trimmed());
            parameters.insert(present(name), present(value));
        } else if (!part.isEmpty()) {
            parameters.insert(urlDecode(part).toLower(), present(QByteArray()));
        }
    }
}

void HttpRequest::extractCookies()
{
    // The newest header comes first and a later insert replaces an earlier one, so for a cookie
    // named in two headers the value from the first header sent remains.
    const QList<QByteArray> values = headers.values("cookie");
    for (const QByteArray &value : values) {
        const QList<QByteArray> parts = HttpCookie::splitCSV(value);
        for (const QByteArray &part : parts) {
            const int equals = part.indexOf('=');
            if (equals >= 1)
                cookies.insert(part.left(equals).trimmed(), present(part.mid(equals + 1).trimmed()));
            else
                cookies.insert(part.trimmed(), present(QByteArray()));
        }
    }
    // From here on cookies are found only through getCookie() and getCookieMap().
    headers.remove("cookie");
}

// Decodes in a single pass, so decoded bytes are not decoded again: "a%2Bb+c%" gives "a+b c%", and
// "%2541" gives "%41".
QByteArray HttpRequest::urlDecode(const QByteArray &source)
{
    QByteArray decoded;
    decoded.reserve(source.size());
    const int size = source.size();
    for (int i = 0; i < size; ++i) {
        const char c = source.at(i);
        if (c == '+') {
            decoded.append(' ');
            continue;
        }
        // '+' was turned into a space first, so it never reads as a digit.
        if (c == '%' && i + 2 < size) {
            const int high = hexDigit(source.at(i + 1));
            const int low = hexDigit(source.at(i + 2));
            if (high >= 0 && low >= 0) {
                decoded.append(char(high * 16 + low));
                i += 2;
                continue;
            }
        }
        decoded.append(c);
    }
    return decoded;
}

// The path is stored encoded and decoded only here, so an encoded "%3F" is not taken for the start
// of the query.
QByteArray HttpRequest::getPath() const
{
    return urlDecode(path);
}

QByteArray HttpRequest::getPathWithParam() const
{
    return urlDecode(pathWithParam);
}

QByteArray HttpRequest::getHeader(const QByteArray &name) const
{
    return headers.value(name.toLower());
}

QList<QByteArray> HttpRequest::getHeaders(const QByteArray &name) const
{
    return headers.values(name.toLower());
}

// Names were stored in lower case, hence the conversion; of several values the newest is returned.
QByteArray HttpRequest::getParameter(const QByteArray &name) const
{
    return parameters.value(name.toLower());
}

QList<QByteArray> HttpRequest::getParameters(const QByteArray &name) const
{
    return parameters.values(name.toLower());
}

// Unlike headers and parameters, cookie names must match in letter case.
QByteArray HttpRequest::getCookie(const QByteArray &name) const
{
    return cookies.value(name);
}

QTemporaryFile *HttpRequest::getUploadedFile(const QByteArray &fieldName) const
{
    return uploadedFiles.value(fieldName, nullptr);
}

} // namespace tideweb

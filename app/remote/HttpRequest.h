#pragma once

#include <QByteArray>
#include <QMap>
#include <QMultiMap>
#include <QString>

class QIODevice;
class QTemporaryFile;

namespace tideweb {

class PeerLogLimiter;

// One request, parsed incrementally from the bytes of a connection: the
// request line, the headers, a plain body or a multipart body (spooled to a
// private temporary file), the parameters and the cookies; or the one-line
// raw command "BRENA:[[user:]password:]command".
//
// Thread: used only on the thread of the connection that owns it; no lock.
// Owns its temporary files; they are removed when the request is deleted.
// Bounds: request line, headers and a plain body together stay within
// kSizeLimit bytes (a line is never read past that budget); a multipart body
// stays below kMultipartLimit bytes on disk and is read in pieces of at most
// 64 KiB; a header continuation line extends its entry in place, so the
// headers take memory of the order of the bytes received.
// Framing: a body is read only by its one Content-Length of decimal digits;
// a request with a Transfer-Encoding, with more than one Content-Length or
// with one that is not a number is aborted with the status its answer
// carries (abortStatus(): 411, 400; 413 for every other abort), so no byte
// of its body is ever read as a request.
// Logging: outside text goes through LogSafeText (raw-command passwords
// masked, escapes, cut), and, with a limiter set, every log line and
// diagnostic of the request counts against its peer's budget.
class HttpRequest
{
public:
    enum ParseState {
        WaitingForRequest = 0,
        WaitingForHeader = 1,
        WaitingForBody = 2,
        Complete = 3,
        Aborted = 4,
        RawCommand = 5,
    };

    static constexpr qint64 kSizeLimit = 16000;
    static constexpr qint64 kMultipartLimit = 1000000;

    HttpRequest();
    ~HttpRequest();
    HttpRequest(const HttpRequest &) = delete;
    HttpRequest &operator=(const HttpRequest &) = delete;

    // Consumes data of the current state from the device (one line, or one
    // piece of the body); the caller reads the outcome from getStatus().
    // peerAddress names the peer in log lines and is kept (getPeerAddress).
    void readFromSocket(QIODevice *socket, const QString &peerAddress);

    ParseState getStatus() const { return state; }
    // The status that answers an aborted request: 411 (a Transfer-Encoding),
    // 400 (a Content-Length given twice or not a number), else 413.
    int abortStatus() const { return abortCode; }
    // The peer as the connection handler names it; empty before the first
    // read.
    QString getPeerAddress() const { return peer; }
    // Lines and diagnostics of this request count against the peer's budget
    // (not owned; null: all are written).
    void setLogLimiter(PeerLogLimiter *limiter) { logLimiter = limiter; }
    // Writes a log line (level "MAJOR MSG") or an informational diagnostic
    // for this request's peer, within its budget.
    void logLine(const char *function, const QString &text) const;
    void diagnostic(const QString &text) const;
    // The same, with the text made only once the budget admits it.
    template <typename MakeText>
    void diagnosticOf(MakeText makeText) const
    {
        if (admitted())
            qInfo("%s", qPrintable(makeText()));
    }
    QByteArray getMethod() const { return method; }
    // URL-decoded; without the query once the request is complete.
    QByteArray getPath() const;
    QByteArray getPathWithParam() const;
    QByteArray getVersion() const { return version; }
    // The newest value of the header (name in any letter case); a missing
    // header gives a null array, a present empty one an empty non-null one.
    QByteArray getHeader(const QByteArray &name) const;
    QList<QByteArray> getHeaders(const QByteArray &name) const;
    const QMultiMap<QByteArray, QByteArray> &getHeaderMap() const { return headers; }
    QByteArray getParameter(const QByteArray &name) const;
    QList<QByteArray> getParameters(const QByteArray &name) const;
    const QMultiMap<QByteArray, QByteArray> &getParameterMap() const { return parameters; }
    QByteArray getBody() const { return body; }
    QByteArray getCookie(const QByteArray &name) const;
    const QMap<QByteArray, QByteArray> &getCookieMap() const { return cookies; }
    // The temporary file of an uploaded file field (name as sent), or null;
    // owned by the request.
    QTemporaryFile *getUploadedFile(const QByteArray &fieldName) const;
    int uploadedFileCount() const { return uploadedFiles.size(); }
    // Bytes counted against the limits so far.
    qint64 countedBytes() const { return bytesCounted; }

    // '+' becomes a space, then each '%' followed by two hexadecimal digits
    // becomes that byte; any other '%' stays.
    static QByteArray urlDecode(const QByteArray &source);

    // Where the request's temporary files are made: the system's temporary
    // folder, names beginning with kTemporaryPrefix.
    static const char *const kTemporaryPrefix;
    static QString temporaryFileTemplate();

private:
    bool readLine(QIODevice *socket, QByteArray &line);
    void readRequest(QIODevice *socket);
    void readRawCommand(const QByteArray &token);
    void warning(const char *text) const;
    // True when a line for this request's peer may be written now (counted
    // against its budget): asked before the line is made.
    bool admitted() const;
    void abort(int status, const char *why);
    void readHeader(QIODevice *socket);
    void logHeaderObservations(const QByteArray &line) const;
    void finishHeaders();
    void readBody(QIODevice *socket);
    void readMultipartBody(QIODevice *socket);
    void parseMultiPartFile();
    void decodeRequestParams();
    void addParameters(const QByteArray &text);
    void extractCookies();

    QMultiMap<QByteArray, QByteArray> headers;
    QMultiMap<QByteArray, QByteArray> parameters;
    QMap<QByteArray, QTemporaryFile *> uploadedFiles;
    QMap<QByteArray, QByteArray> cookies;
    QByteArray body;
    QByteArray method;
    QByteArray path;
    QByteArray pathWithParam;
    QByteArray version;
    ParseState state = WaitingForRequest;
    int abortCode = 413;
    QString peer;
    PeerLogLimiter *logLimiter = nullptr;
    qint64 bytesCounted = 0;
    qint64 expectedBodySize = 0;
    QByteArray lastHeaderName;
    QByteArray boundary;
    QTemporaryFile *multipartFile = nullptr;
    QByteArray lineBuffer;
};

} // namespace tideweb

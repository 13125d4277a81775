// Arbitrary bytes of a connection through the request parser, the way a
// connection handler feeds it: the input is cut into reads at byte 0x1e
// (FuzzRecords), and each read is handed to readFromSocket from a buffer
// until the buffer is empty or the state is final (Complete, Aborted,
// RawCommand). Nothing may crash or reach undefined behaviour, and:
// - every call consumes a byte or makes the state final (no spinning);
// - the state is always one of 0..5;
// - no more than 16001 bytes are consumed while the request line and the
//   headers are read, unless the request is then Aborted;
// - the request holds at most four times its input in headers, parameters
//   and cookies (names and values together);
// - framing: a complete request has no Transfer-Encoding and at most one
//   Content-Length, of decimal digits only (anything else is aborted, so no
//   body byte is ever read as a request), and an aborted one is answered
//   with 400, 411 or 413;
// - the log text of any bytes (LogSafeText) is one line: no control
//   character;
// - every line the parser writes to the log or as a diagnostic (both are
//   caught) is one line, and a raw command's password (of the form's
//   letters and digits) shows in none of them;
// - a complete request handed to the static file handler over a web folder
//   never gets a file from outside it: the folder holds a link to a file
//   beside it, and a sibling folder whose name starts with the web folder's
//   holds another; both have sizes no file inside has, and the answer's
//   Content-Length never names either;
// - once the request is deleted, none of its temporary files remains: its
//   folder is empty and no file descriptor is left open.

#include "FuzzApplication.h"
#include "FuzzRecords.h"
#include "FuzzRequire.h"
#include "SysLogger.h"
#include "remote/HttpRequest.h"
#include "remote/HttpResponse.h"
#include "remote/LogSafeText.h"
#include "remote/StaticFileController.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <memory>

using tideweb::HttpRequest;

namespace {

// Every log line and diagnostic of the current input.
QStringList &caughtLines()
{
    static QStringList lines;
    return lines;
}

void catchMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    caughtLines().append(text);
}

// Takes the process's log lines instead of writing them anywhere.
class LineCatch : public SysLogger
{
public:
    void moduleRegistered(QString, int) override {}
    void start() override {}
    void stop() override {}
    void log(int, TraceHub::LogLevel, QString text) override { caughtLines().append(text); }
    void logEx(int, TraceHub::LogLevel, QString, QString text) override { caughtLines().append(text); }
    QString getLogPath() override { return QString(); }
    QString getCrashRecordFile() override { return QString(); }
    QString getLogFileName() override { return QString(); }
};

void catchLogLines()
{
    static LineCatch catcher;
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogger(&catcher);
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    hub->enableAllLog();
    hub->startLog();
}

// The parser's own words in its log lines and diagnostics, and the peer
// address of the input: a password that is part of them shows there anyway.
const char kParserWords[] =
    "HttpRequest: from:127.0.0.1 Data: HttpRequest::readHeader Cookie:url_credentials requestReferer = isCgi "
    "received too many bytes broken HTTP request, invalid first line a Transfer-Encoding is not accepted, a "
    "Content-Length is required given more than once is not a number expected body is too large multipart "
    "format error, unexpected end of file data";

// Sizes of the files outside the web folder; no file inside has either.
constexpr int kLinkedSecretSize = 7771;
constexpr int kSiblingSecretSize = 7772;

bool writeFile(const QString &path, int size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(size, 's')) == size;
}

// A web folder "www" with a page, a folder, a link "leak.html" to the file
// beside the folder, and a sibling "wwwx" holding a file of its own.
tideweb::StaticFileController *staticFiles()
{
    static QTemporaryDir *fixture = new QTemporaryDir();
    static tideweb::StaticFileController *controller = [] {
        const QString base = fixture->path();
        QDir(base).mkpath(QStringLiteral("www/sub"));
        QDir(base).mkpath(QStringLiteral("wwwx"));
        bool made = writeFile(base + QStringLiteral("/www/index.html"), 11)
                    && writeFile(base + QStringLiteral("/www/sub/index.html"), 12)
                    && writeFile(base + QStringLiteral("/secret.html"), kLinkedSecretSize)
                    && writeFile(base + QStringLiteral("/wwwx/secret.html"), kSiblingSecretSize)
                    && QFile::link(base + QStringLiteral("/secret.html"), base + QStringLiteral("/www/leak.html"));
        fuzzRequire(made, "web folder fixture not made", 0);
        QSettings settings(base + QStringLiteral("/web.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("path"), base + QStringLiteral("/www"));
        settings.setValue(QStringLiteral("cacheTime"), 0);
        return new tideweb::StaticFileController(&settings);
    }();
    return controller;
}

bool isFinal(HttpRequest::ParseState state)
{
    return state == HttpRequest::Complete || state == HttpRequest::Aborted
           || state == HttpRequest::RawCommand;
}

template <typename Map>
qint64 heldBytes(const Map &map)
{
    qint64 held = 0;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        held += it.key().size() + it.value().size();
    return held;
}

int openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).size();
}

QTemporaryDir *privateTemporaryFolder()
{
    static QTemporaryDir *folder = [] {
        auto *made = new QTemporaryDir();
        qputenv("TMPDIR", QFile::encodeName(made->path()));
        return made;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready) {
        fuzzApplication("fuzz_http_request");
        qInstallMessageHandler(catchMessage);
        catchLogLines();
        staticFiles();
        privateTemporaryFolder();
        ready = true;
    }
    const QDir folder(privateTemporaryFolder()->path());
    const int descriptorsBefore = openDescriptors();
    caughtLines().clear();

    const QByteArray input = FuzzRecords::bytes(data, size);
    auto request = std::make_unique<HttpRequest>();
    qint64 headerBytes = 0;
    for (QByteArray record : FuzzRecords::split(input)) {
        QBuffer device(&record);
        device.open(QIODevice::ReadOnly);
        while (device.bytesAvailable() > 0 && !isFinal(request->getStatus())) {
            const HttpRequest::ParseState before = request->getStatus();
            const qint64 position = device.pos();
            request->readFromSocket(&device, QStringLiteral("127.0.0.1"));
            const int state = request->getStatus();
            fuzzRequire(state >= 0 && state <= 5, "state out of range", state);
            fuzzRequire(device.pos() > position || isFinal(request->getStatus()), "no progress", state);
            if (before == HttpRequest::WaitingForRequest || before == HttpRequest::WaitingForHeader)
                headerBytes += device.pos() - position;
        }
        if (isFinal(request->getStatus()))
            break;
    }
    fuzzRequire(headerBytes <= HttpRequest::kSizeLimit + 1 || request->getStatus() == HttpRequest::Aborted,
                "header bytes past the budget", headerBytes);
    const qint64 held = heldBytes(request->getHeaderMap()) + heldBytes(request->getParameterMap())
                        + heldBytes(request->getCookieMap());
    fuzzRequire(held <= 4 * qint64(input.size()), "request holds more than four times its input", held);

    if (request->getStatus() == HttpRequest::Complete) {
        fuzzRequire(request->getHeaders("transfer-encoding").isEmpty(), "completed with a transfer coding", 0);
        const QList<QByteArray> lengths = request->getHeaders("content-length");
        fuzzRequire(lengths.size() <= 1, "completed with two lengths", lengths.size());
        for (const char c : lengths.value(0))
            fuzzRequire(c >= '0' && c <= '9', "completed with a length that is not a number", c);
    }
    if (request->getStatus() == HttpRequest::Aborted) {
        const int status = request->abortStatus();
        fuzzRequire(status == 400 || status == 411 || status == 413, "aborted with another status", status);
    }
    const QString logged = tideweb::LogSafeText::of(input.left(4096));
    for (const QChar c : logged)
        fuzzRequire(c.unicode() >= 0x20 && c.unicode() != 0x7f, "control character in a log text", c.unicode());
    for (const QString &line : caughtLines()) {
        for (const QChar c : line)
            fuzzRequire(c.unicode() >= 0x20 && c.unicode() != 0x7f, "control character in a log line", c.unicode());
    }
    if (request->getStatus() == HttpRequest::RawCommand) {
        // A password of letters and digits (what the settings accept), one
        // that is not also the command or the user name, never shows.
        const QByteArray password = request->getHeader("authorization");
        bool plain = password.size() >= 3;
        for (const char c : password)
            plain = plain && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        const QByteArray lowerPassword = password.toLower();
        if (plain && !lowerPassword.contains("request") && !lowerPassword.contains("brena")
            && !QByteArray(kParserWords).toLower().contains(lowerPassword)
            && !request->getPath().contains(password) && !request->getHeader("username").contains(password)
            && input.count(password) == 1) {
            for (const QString &line : caughtLines())
                fuzzRequire(!line.contains(QString::fromLatin1(password)), "password in a log line", password.size());
        }
    }
    if (request->getStatus() == HttpRequest::Complete) {
        QTcpSocket unconnected;
        tideweb::HttpResponse response(&unconnected, false);
        staticFiles()->service(*request, response);
        const QByteArray length = response.getHeaders().value("Content-Length");
        fuzzRequire(length != QByteArray::number(kLinkedSecretSize), "file behind a link served", 0);
        fuzzRequire(length != QByteArray::number(kSiblingSecretSize), "file of a sibling folder served", 0);
    }

    // Named temporary files show in the folder; ask for every name first.
    const auto &parameters = request->getParameterMap();
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        if (QTemporaryFile *file = request->getUploadedFile(it.key()))
            file->fileName();
    }
    request.reset();
    const int left = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).size();
    fuzzRequire(left == 0, "temporary file outlived its request", left);
    fuzzRequire(openDescriptors() == descriptorsBefore, "file descriptor outlived its request",
                openDescriptors() - descriptorsBefore);
    return 0;
}

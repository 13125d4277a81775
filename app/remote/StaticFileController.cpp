/*
 * Answers a request from the cache or from a file below the document root. service() looks the
 * path up under the lock, and on a miss checks the path, turns a folder into its index page, lets
 * insideRoot() judge the resulting name and streams the file, keeping a copy if it is small
 * enough. The lock is not held during file access, so two threads may read the same file at once
 * and the later insert replaces the earlier. Options are set in the constructor and then only
 * read, so they need no lock.
 */
#include "remote/StaticFileController.h"

#include "platform/PlatformPaths.h"
#include "remote/HttpRequest.h"
#include "remote/HttpResponse.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace tideweb {

namespace {
constexpr qint64 kPiece = 65536;

// The whole path as text: QString::fromUtf8(QByteArray) would stop at a
// zero byte and so turn "/index.html%00.txt" into another name.
QString text(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes.constData(), bytes.size());
}
} // namespace

StaticFileController::StaticFileController(const QSettings *settings, QObject *parent)
    : HttpRequestHandler(parent)
{
    maxAge = settings->value(QStringLiteral("maxAge"), QStringLiteral("60000")).toInt();
    encoding = settings->value(QStringLiteral("encoding"), QStringLiteral("UTF-8")).toString();
    docroot = settings->value(QStringLiteral("path"), QStringLiteral("./WebPages")).toString();
    // A relative value is dropped, not joined to the working directory: "site/a" gives
    // webPagesFolder() just as the default does.
    if (!(docroot.startsWith(QLatin1String(":/")) || docroot.startsWith(QLatin1String("qrc://"))
          || QDir::isAbsolutePath(docroot)))
        docroot = PlatformPaths::webPagesFolder();
    maxCachedFileSize = settings->value(QStringLiteral("maxCachedFileSize"), QStringLiteral("65536")).toInt();
    // The cost of an entry is its document's size, so this limit is in bytes of content.
    cache.setMaxCost(settings->value(QStringLiteral("cacheSize"), QStringLiteral("1000000")).toInt());
    cacheTimeout = settings->value(QStringLiteral("cacheTime"), QStringLiteral("60000")).toInt();
}

StaticFileController::~StaticFileController() = default;

void StaticFileController::service(HttpRequest &request, HttpResponse &response)
{
    QByteArray path = request.getPath();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The option is in milliseconds, the header in seconds: 60000 gives "max-age=60".
    const QByteArray cacheControl = "max-age=" + QByteArray::number(maxAge / 1000);

    // Even a lookup needs the lock, because QCache::object() reorders the entries by last use.
    mutex.lock();
    CacheEntry *entry = cache.object(text(path));
    // A cacheTimeout of 0 means entries do not expire. With 60000, an entry is served until it is
    // 59999 ms old, even if the file has changed meanwhile. The path checks below are skipped on a
    // hit; an entry gets in only after a request with the same key has passed them.
    if (entry && (cacheTimeout == 0 || entry->created > now - cacheTimeout)) {
        // Copied before unlocking, since an insert by another thread may delete the entry. The
        // copies share their bytes with it, so this is cheap.
        const QByteArray document = entry->document;
        const QByteArray filename = entry->filename;
        mutex.unlock();
        // The stored name includes an added "/index.html", so a hit on a folder's path still gets
        // the HTML type.
        setContentType(text(filename), response);
        response.setHeader("Cache-Control", cacheControl);
        response.write(document, true);
        return;
    }
    mutex.unlock();

    // This also refuses a name that merely begins with two dots, such as "/..notes.txt".
    if (path.contains("/..")) {
        qWarning("StaticFileController: detected forbidden characters in path %s", path.constData());
        forbidden(response);
        return;
    }
    // No file name holds a zero byte; the system would cut the name there
    // and open another file.
    if (path.contains('\0')) {
        notFound(response);
        return;
    }
    QString fileName = docroot + text(path);
    if (QFileInfo(fileName).isDir()) {
        // Only the local path changes: "/docs" becomes "/docs/index.html" for the file and its
        // type, while the cache key stays the requested "/docs", which is what the next lookup
        // uses.
        path += "/index.html";
        fileName = docroot + text(path);
    }
    // The name must stay inside the root once "." and ".." are resolved (a
    // path without a leading "/" would otherwise name a sibling folder) and
    // once every link is resolved.
    if (!insideRoot(fileName)) {
        qWarning("StaticFileController: path outside the document root %s", path.constData());
        forbidden(response);
        return;
    }
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly)) {
        setContentType(text(path), response);
        response.setHeader("Cache-Control", cacheControl);
        response.setHeader("Content-Length", QByteArray::number(file.size()));
        const bool cacheable = file.size() <= maxCachedFileSize;
        // Null for a file above the limit, which is then streamed without a copy being gathered;
        // one of exactly maxCachedFileSize bytes is still cached.
        auto *fresh = cacheable ? new CacheEntry() : nullptr;
        while (!file.atEnd() && file.error() == QFileDevice::NoError) {
            const QByteArray piece = file.read(kPiece);
            // A read that yields nothing ends the loop, which could otherwise spin without
            // reaching the end.
            if (piece.isEmpty())
                break;
            response.write(piece, false);
            if (fresh)
                fresh->document.append(piece);
        }
        if (fresh) {
            // The age counts from the start of the request, not from the end of the reading.
            fresh->created = now;
            fresh->filename = path;
            QMutexLocker lock(&mutex);
            // The cache takes ownership and may delete the entry at once if it exceeds the total
            // cost, so `fresh` must not be used after this.
            cache.insert(text(request.getPath()), fresh, fresh->document.size());
        }
        file.close();
    } else if (file.exists()) {
        qWarning("StaticFileController: Cannot open existing file %s for reading", qPrintable(file.fileName()));
        forbidden(response);
    } else {
        notFound(response);
    }
}

void StaticFileController::notFound(HttpResponse &response) const
{
    response.setStatus(404, "not found");
    response.write("404 not found", true);
}

bool StaticFileController::insideRoot(const QString &fileName) const
{
    // The separator is part of the comparison: with the root "/srv/web", "/srv/web/a" is within
    // but "/srv/web2/a" is not.
    const auto within = [](const QString &path, const QString &folder) {
        return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    };
    const QString root = QDir::cleanPath(docroot);
    const QString clean = QDir::cleanPath(fileName);
    if (!within(clean, root))
        return false;
    if (docroot.startsWith(QLatin1String(":/")) || docroot.startsWith(QLatin1String("qrc://")))
        return true; // compiled-in resources hold no links
    // A link is followed only as far as the root: the file the system would
    // open, every link resolved, must lie inside the root resolved alike.
    const QFileInfo file(clean);
    if (!file.exists())
        return true; // nothing to open: answered 404
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    // The canonical path of a missing root is empty. Without the first test, within() would
    // compare against "/" and accept every absolute path.
    return !canonicalRoot.isEmpty() && within(file.canonicalFilePath(), canonicalRoot);
}

void StaticFileController::forbidden(HttpResponse &response) const
{
    response.setStatus(403, "forbidden");
    response.write("403 forbidden", true);
}

// Sets the type by the name's ending, matching case: "a.PNG" or an unlisted ending leaves
// Content-Type unset. The text types flagged for it get the configured encoding appended, as in
// "text/html; charset=UTF-8".
void StaticFileController::setContentType(const QString &fileName, HttpResponse &response) const
{
    struct Type
    {
        const char *ending;
        const char *type;
        bool charset;
    };
    static const Type types[] = {
        {".png", "image/png", false},
        {".jpg", "image/jpeg", false},
        {".gif", "image/gif", false},
        {".pdf", "application/pdf", false},
        {".txt", "text/plain; charset=", true},
        {".html", "text/html; charset=", true},
        {".htm", "text/html; charset=", true},
        {".css", "text/css", false},
        {".js", "text/javascript", false},
        {".svg", "image/svg+xml", false},
        {".woff", "font/woff", false},
        {".woff2", "font/woff2", false},
        {".ttf", "application/x-font-ttf", false},
        {".eot", "application/vnd.ms-fontobject", false},
        {".otf", "application/font-otf", false},
        {".json", "application/json", false},
        {".xml", "text/xml", false},
    };
    for (const Type &type : types) {
        if (fileName.endsWith(QLatin1String(type.ending), Qt::CaseSensitive)) {
            QByteArray value = type.type;
            if (type.charset)
                value += encoding.toUtf8();
            response.setHeader("Content-Type", value);
            return;
        }
    }
}

} // namespace tideweb

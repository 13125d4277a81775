#pragma once

#include "remote/HttpRequestHandler.h"

#include <QByteArray>
#include <QCache>
#include <QMutex>
#include <QString>

class QSettings;

namespace tideweb {

// Serves files of a document root, with a small time-limited cache of
// recently served small files.
//
// Options are read once from the settings handed in ("maxAge", "encoding",
// "path", "maxCachedFileSize", "cacheSize", "cacheTime"); a relative "path"
// (the default "./WebPages") means PlatformPaths::webPagesFolder().
// Thread: service() runs on many connection threads at once; the cache is
// guarded by its own lock, held only to look up or insert. Bounds: files up
// to maxCachedFileSize (65536) are cached, within cacheSize (1000000) bytes
// in all; files are streamed in pieces of 65536 bytes. A path with "/..",
// or one whose file lies outside the root once "." and ".." are resolved,
// or once symbolic links are resolved (its canonical path outside the
// root's), is refused with 403; a path holding a zero byte names no file
// (404).
class StaticFileController : public HttpRequestHandler
{
    Q_OBJECT
public:
    StaticFileController(const QSettings *settings, QObject *parent = nullptr);
    ~StaticFileController() override;

    void service(HttpRequest &request, HttpResponse &response) override;
    void setContentType(const QString &fileName, HttpResponse &response) const;

    QString documentRoot() const { return docroot; }

private:
    struct CacheEntry
    {
        QByteArray document;
        qint64 created = 0;
        QByteArray filename;
    };

    bool insideRoot(const QString &fileName) const;
    void forbidden(HttpResponse &response) const;
    void notFound(HttpResponse &response) const;

    QString encoding;
    QString docroot;
    int maxAge = 60000;
    int cacheTimeout = 60000;
    int maxCachedFileSize = 65536;
    QCache<QString, CacheEntry> cache;
    QMutex mutex;
};

} // namespace tideweb

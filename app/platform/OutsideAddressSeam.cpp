/*
 * Reads address overrides from environment variables and accepts a value only in the form the
 * caller asked for. The three public methods take the same course: a blank value silently gives
 * the "nothing set" answer, and an unusable one is logged and gives that same answer, so callers
 * need only one test.
 */
#include "platform/OutsideAddressSeam.h"

#include "foundation/Util.h"

#include <QUrl>

namespace {

QString read(const char *variable)
{
    return QString::fromLocal8Bit(qgetenv(variable)).trimmed();
}

void logIgnored(const char *variable, const QString &what)
{
    Util::writeLog(QStringLiteral("OutsideAddressSeam"),
                   QStringLiteral("%1 ignored: not %2").arg(QLatin1String(variable), what));
}

} // namespace

QString OutsideAddressSeam::host(const char *variable)
{
    const QString value = read(variable);
    if (value.isEmpty())
        return QString();
    const QUrl url(QStringLiteral("http://") + value, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.path().isEmpty() || url.hasQuery()
        || !url.userInfo().isEmpty() || url.hasFragment()) {
        logIgnored(variable, QStringLiteral("a host"));
        return QString();
    }
    return value;
}

QString OutsideAddressSeam::pageAddress(const char *variable)
{
    const QString value = read(variable);
    if (value.isEmpty())
        return QString();
    const QUrl url(value, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    if (!url.isValid() || !web || url.host().isEmpty() || (!url.path().isEmpty() && url.path() != QLatin1String("/"))
        || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty()) {
        logIgnored(variable, QStringLiteral("a web address"));
        return QString();
    }
    return url.toString(QUrl::StripTrailingSlash);
}

int OutsideAddressSeam::port(const char *variable)
{
    const QString value = read(variable);
    if (value.isEmpty())
        return -1;
    bool ok = false;
    const int number = value.toInt(&ok);
    // 0 is a valid answer, which is why -1 stands for no value; 65536 and text too large for an
    // int are both refused.
    if (!ok || number < 0 || number > 65535) {
        logIgnored(variable, QStringLiteral("a port"));
        return -1;
    }
    return number;
}

/*
 * Filters addresses by scheme and host before the desktop gets to open them; open() goes through
 * allowed(), which logs a refusal with at most 32 characters of the scheme.
 */
#include "platform/WebLink.h"

#include "foundation/Util.h"

#include <QDesktopServices>

bool WebLink::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
           && !url.host().isEmpty();
}

bool WebLink::allowed(const QUrl &url, const QString &function)
{
    if (isWebAddress(url))
        return true;
    // The scheme alone: the rest of a refused address may carry anything.
    Util::writeLog(function,
                   QStringLiteral("%1 .. not a web address (scheme \"%2\") .. not opened")
                       .arg(function, url.scheme().left(32)),
                   false, TraceHub::MAJOR_WARNING);
    return false;
}

bool WebLink::open(const QUrl &url, const QString &function)
{
    if (!allowed(url, function))
        return false;
    return QDesktopServices::openUrl(url);
}

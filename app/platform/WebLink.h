#pragma once

#include <QString>
#include <QUrl>

// Addresses the program hands to the desktop to open (the user manual, the
// release note, a camera's own web page). Some come from settings.ini or the
// database, so only web addresses are opened: an http or https address with
// a host. Anything else (a local file, another program's scheme) is logged
// under the caller's function name and ignored. GUI thread.
class WebLink
{
public:
    static bool isWebAddress(const QUrl &url);
    // True when `url` is a web address (else the log line); the caller then
    // opens it.
    static bool allowed(const QUrl &url, const QString &function);
    // allowed(), then the desktop's browser; false when refused or the
    // desktop could not open it.
    static bool open(const QUrl &url, const QString &function);
};

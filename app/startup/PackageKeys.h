#pragma once

#include <QString>

// The settings keys that travel in a settings package, in both directions:
// the user's options of settings.ini (window, panels, options, the
// remote-control port and password, update reminder, received-data log
// switches, usage-data consent and its records). Everything else stays on
// the computer it belongs to and is neither written into a package nor taken
// from one: the configured secrets (group "Secrets"), the console archive
// password, the shared group of the data folder, the update, user-manual and
// analytics addresses, the USB maker id, and any key a later version adds
// until it is listed here.
//
// `group` is the package's group name: "General" (or empty) for a key at the
// top level of settings.ini. Stateless; any thread.
class PackageKeys
{
public:
    static bool travels(const QString &group, const QString &key);
};

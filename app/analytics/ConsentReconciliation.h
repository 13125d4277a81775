#pragma once

#include <QDateTime>
#include <QString>

class QSettings;

// Brings the usage-data consent and the installation time of the settings
// file in line with the installer's prelaunch.ini, writes the running
// program's version, and gives the consent flag. Both reporters run it at
// construction on the group "BigData" of the settings file.
//
// A missing "UserDataCollectAgree" means no consent (the settings dialog
// shows "Disable" for such a file). The installer file is only read; a
// missing or unreadable one counts as a file without keys.
// Not thread-safe; runs on the GUI thread at construction.
class ConsentReconciliation
{
public:
    // The time form of "InstallDateTime" in both files.
    static constexpr const char *kTimeFormat = "MM-dd-yyyy hh:mm:ss";

    // `settings` must be inside the group "BigData"; it stays there.
    // `now` is written as the installation time when neither file has one.
    // Returns the consent flag.
    static bool reconcile(QSettings &settings, const QString &prelaunchFile, const QDateTime &now);
};

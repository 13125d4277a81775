#pragma once

#include <QString>

// Where Camvox keeps its files.
//
// On macOS these are the product's fixed locations ("/Users/Shared/Brena
// Camvox/", the application bundle). Elsewhere the same names live under one
// data root: the folder named by the environment variable CAMVOX_DATA_ROOT,
// or "<generic data folder>/Camvox" when it is not set. The log folder follows
// the home folder on every system.
class PlatformPaths
{
public:
    static constexpr const char *kDataRootVariable = "CAMVOX_DATA_ROOT";

    // The root under which the macOS locations are mapped; empty on macOS.
    static QString dataRoot();
    // "/Users/Shared/" (under the data root elsewhere), with a trailing "/".
    static QString sharedFolder();
    // sharedFolder() + "Brena Camvox/".
    static QString productFolder();
    // productFolder() + "settings.ini".
    static QString settingsFile();
    // productFolder() + "CamvoxDB.db".
    static QString databaseFile();
    // productFolder() + "settings_imported.ini": the settings of a package
    // import that the next start applies.
    static QString importedSettingsFile();
    // The user's generic data folder + "/Brena Camvox/": where older versions
    // kept the user's files (follows the home folder, like the log folder).
    static QString legacyUserDataFolder();
    // productFolder() + "dbManagement/": where a replacement database waits.
    static QString dbManagementFolder();
    // productFolder() + "certificatePins.json": the certificates of devices
    // with self-signed certificates, remembered on first use.
    static QString certificatePinsFile();
    // productFolder() + "known_hosts": the SSH host keys of microphone
    // systems, remembered on first contact.
    static QString sshKnownHostsFile();
    // productFolder() + "handover.token": the secret that session hand-over
    // announcements carry (shared by the user accounts of the computer).
    static QString handOverTokenFile();
    // "/Applications/" (under the data root elsewhere), with a trailing "/".
    static QString applicationsFolder();
    // The folder of the translation files: inside the bundle on macOS,
    // "Language" beside the program elsewhere.
    static QString languageFolder();
    // The web pages of the remote-control server: inside the bundle on
    // macOS, "WebPages" beside the program elsewhere.
    static QString webPagesFolder();
    // home + "/Brena/Log/Brena Camvox/".
    static QString logFolder();
    // The home folder (first entry of the platform's home location).
    static QString homeFolder();
    // The Documents folder + "/Brena/Brena Camvox/prelaunch.ini": the file
    // the installer leaves (usage-data consent, installation time). Read only.
    static QString prelaunchFile();
    // The analytics helper's settings: "$PROGRAMDATA/Brena Camvox/settings.ini";
    // with PROGRAMDATA unset, dataRoot() + "/Brena Camvox/settings.ini" (on
    // macOS the root of the file system, elsewhere under the data root).
    static QString analyticsHelperSettingsFile();
    // "/Library/LaunchAgents" (under the data root elsewhere), without a
    // trailing "/": where the start-at-login item lives.
    static QString launchAgentsFolder();
    // The software updater's folder, with a trailing "/". macOS: the
    // temporary folder + "/SWUpdater/" (the user's own there). Elsewhere the
    // temporary folder is shared by all users, so it lies in the user's
    // private runtime folder ($XDG_RUNTIME_DIR, or "<temp>/camvox-runtime-<uid>"
    // when that is unset): "<runtime>/SWUpdater/". Only names the folder;
    // PrivateFolder checks and creates it.
    static QString updateFolder();
};

#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// The one home of the program's built-in secrets.
//
// Each secret is a setting of the group "Secrets" in the shared settings file
// (PlatformPaths::settingsFile()). When the key is present and holds a usable
// value, that value is used; otherwise the built-in default below. Defaults
// are never written back into the settings file, and no secret is ever
// logged.
//
// Keys of the group "Secrets":
//   DatabasePassphrase       passphrase of the device database
//   CredentialMarker         marker constant of stored credentials
//                            (36 characters, lower-case GUID form)
//   CredentialKey            AES-128 key of stored credentials (32 hex digits)
//   LegacyKey                key character of the older stored form
//                            (one Latin-1 character)
//   DefaultCameraCredential  camera account and password of old groups
//   DefaultBoschPassword     Bosch account password when a group has none
//   DefaultClearOnePassword  ClearOne password when a group has none
// and, in the group "Console", the key ArchivePassword: password of the
// console's zipped archive.
//
// Credentials stored by another build can only be read back when the same
// marker, key and legacy character are configured here.
class ConfiguredSecrets
{
public:
    static constexpr const char *kGroup = "Secrets";

    static QString databasePassphrase();
    static QString credentialMarkerConstant();
    // 16 bytes. The caller wipes its copy after use.
    static QByteArray credentialKey();
    static QChar legacyKey();
    static QString defaultCameraCredential();
    static QString defaultBoschPassword();
    static QString defaultClearOnePassword();
    static QString consoleArchivePassword();

    // Whether a text is a marker constant of the expected form.
    static bool isMarkerForm(const QString &text);

private:
    static QString configuredText(const char *group, const char *key);
};

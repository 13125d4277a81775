/*
 * Supplies the program's passwords and keys, each from the settings file if it holds a usable
 * value and otherwise from a built-in default. Every getter goes through configuredText, which
 * answers an empty text for anything absent, and then applies its own test. A malformed setting is
 * replaced without any report.
 */
#include "foundation/ConfiguredSecrets.h"

#include "platform/PlatformPaths.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {

// Built-in defaults. Nothing else in the program holds these values.
const char kDefaultDatabasePassphrase[] = "kitbronlesq";
const char kDefaultCredentialMarker[] = "3c7a9d42-61fe-4b08-9e5d-c2a08f71b36e";
// credentialKey does not check this fallback again, so it must stay at 32 hex digits.
const char kDefaultCredentialKeyHex[] = "e612b3bd870448beacd2f1ca14764fd5";
const char16_t kDefaultLegacyKey = u'j';
const char kDefaultCameraCredential[] = "raviz";
const char kDefaultBoschPassword[] = "quenlaf";
const char kDefaultClearOnePassword[] = "tambrisk";

constexpr int kCredentialKeyLength = 16;

} // namespace

// Looks the value up anew on each call, so callers keep no stale copy. A missing file, a missing
// key and an empty value look alike to them.
QString ConfiguredSecrets::configuredText(const char *group, const char *key)
{
    const QString file = PlatformPaths::settingsFile();
    if (!QFileInfo::exists(file))
        return QString();
    QSettings settings(file, QSettings::IniFormat);
    settings.beginGroup(QString::fromLatin1(group));
    const QVariant value = settings.value(QString::fromLatin1(key));
    settings.endGroup();
    if (!value.isValid())
        return QString();
    // An unquoted text with commas comes back as a list.
    if (value.type() == QVariant::StringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

QString ConfiguredSecrets::databasePassphrase()
{
    const QString configured = configuredText(kGroup, "DatabasePassphrase");
    return configured.isEmpty() ? QString::fromLatin1(kDefaultDatabasePassphrase) : configured;
}

// Lowercase digits only: an uppercase marker fails and the default is used.
bool ConfiguredSecrets::isMarkerForm(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    return form.match(text).hasMatch();
}

QString ConfiguredSecrets::credentialMarkerConstant()
{
    const QString configured = configuredText(kGroup, "CredentialMarker");
    return isMarkerForm(configured) ? configured : QString::fromLatin1(kDefaultCredentialMarker);
}

QByteArray ConfiguredSecrets::credentialKey()
{
    // Blanks around the digits are tolerated; 32 hex digits make the 16 bytes required.
    const QString configured = configuredText(kGroup, "CredentialKey").trimmed();
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    QByteArray key;
    if (hex.match(configured).hasMatch())
        key = QByteArray::fromHex(configured.toLatin1());
    // Still empty here if the pattern did not match, which selects the default.
    if (key.size() != kCredentialKeyLength)
        key = QByteArray::fromHex(QByteArray(kDefaultCredentialKeyHex));
    return key;
}

QChar ConfiguredSecrets::legacyKey()
{
    const QString configured = configuredText(kGroup, "LegacyKey");
    // Exactly one character up to 0xff is accepted, so the key fits in one byte.
    if (configured.size() == 1 && configured.at(0).unicode() <= 0xff)
        return configured.at(0);
    return QChar(kDefaultLegacyKey);
}

QString ConfiguredSecrets::defaultCameraCredential()
{
    const QString configured = configuredText(kGroup, "DefaultCameraCredential");
    return configured.isEmpty() ? QString::fromLatin1(kDefaultCameraCredential) : configured;
}

QString ConfiguredSecrets::defaultBoschPassword()
{
    const QString configured = configuredText(kGroup, "DefaultBoschPassword");
    return configured.isEmpty() ? QString::fromLatin1(kDefaultBoschPassword) : configured;
}

QString ConfiguredSecrets::defaultClearOnePassword()
{
    const QString configured = configuredText(kGroup, "DefaultClearOnePassword");
    return configured.isEmpty() ? QString::fromLatin1(kDefaultClearOnePassword) : configured;
}

// Falls back to the built-in database passphrase, not the configured one, so changing that
// constant affects both getters.
QString ConfiguredSecrets::consoleArchivePassword()
{
    const QString configured = configuredText("Console", "ArchivePassword");
    return configured.isEmpty() ? QString::fromLatin1(kDefaultDatabasePassphrase) : configured;
}

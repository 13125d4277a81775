/*
 * Prepares settings and an encrypted database for a test, then adds, lists and deletes groups in
 * it. open() has to succeed before the calls that touch the database, and reset() returns the same
 * database to an empty list instead of opening another. Records built by group() go through add(),
 * which hands back the ids the tests use. The settings helpers open the shared INI file anew on
 * each call.
 */
#include "DeviceListFixture.h"

#include "FixtureGroups.h"
#include "analytics/BigDataGA4.h"
#include "database/SqlCipherDriverLoader.h"
#include "platform/PlatformPaths.h"

#include <QSettings>

DeviceListFixture::DeviceListFixture() = default;

bool DeviceListFixture::open(QString *error)
{
    FixtureGroups::writeSettings();
    if (!SqlCipherDriverLoader::ensureAvailable()) {
        if (error)
            *error = QStringLiteral("the encrypted database driver is not available");
        return false;
    }
    if (db.initDB(QString()) != 1) {
        if (error)
            *error = QStringLiteral("the database could not be opened");
        return false;
    }
    // The recorder outlives a reset, so a second open() must not attach it again.
    if (!attached) {
        recorder.attach(BigDataGA4::RequireBigData());
        attached = true;
    }
    return true;
}

bool DeviceListFixture::reset()
{
    bool ok = true;
    // deleteDevice() stands before ok in the expression, so the remaining groups are still tried
    // after one fails.
    for (const PTZDevice &g : stored())
        ok = db.deleteDevice(g.did) && ok;
    QSettings s(PlatformPaths::settingsFile(), QSettings::IniFormat);
    s.remove(QStringLiteral("indexSelected"));
    s.remove(QStringLiteral("KeepMicCommand"));
    s.remove(QStringLiteral("Priority"));
    s.sync();
    recorder.clear();
    return ok;
}

PTZDevice DeviceListFixture::group(const QString &name, const QString &cameraName, const QString &linkState,
                                   const QString &remote, const QString &connectType)
{
    static int next = 0;
    ++next;
    PTZDevice g;
    g.deviceName = name;
    // A null text would be stored as NULL, which the table refuses.
    g.cameraName = cameraName.isNull() ? QLatin1String("") : cameraName;
    g.cameraIP = QStringLiteral("127.0.%1.%2").arg(next / 200 + 1).arg(next % 200 + 1);
    g.MicIP = QStringLiteral("127.1.%1.%2").arg(next / 200 + 1).arg(next % 200 + 1);
    g.linkState = linkState;
    g.remoteControl = remote.isNull() ? QLatin1String("") : remote;
    g.connectType = connectType;
    g.chNum = QStringLiteral("8");
    g.cameraAccount = QStringLiteral("admin");
    g.cameraPassword = QStringLiteral("camera-pw");
    // Two decimal digits fit the last part, so it repeats after 100 calls: calls 5 and 105 both
    // end in 05.
    g.cameraMAC = QStringLiteral("00:1B:2C:00:00:%1").arg(next % 100, 2, 10, QLatin1Char('0'));
    g.channelPickupMicModel = QStringLiteral("Shure");
    if (connectType != QLatin1String("0")) {
        g.uniqueID = QStringLiteral("usb-unique-%1").arg(next);
        g.cameraID = QStringLiteral("usb-camera-%1").arg(next);
    }
    return g;
}

// The list is a copy, so the did read after addDevice() never shows up in the caller's own
// records.
QList<int> DeviceListFixture::add(QList<PTZDevice> groups)
{
    QList<int> ids;
    for (PTZDevice &g : groups)
        ids.append(db.addDevice(g) ? int(g.did) : -1);
    return ids;
}

QList<int> DeviceListFixture::addNumbered(int count)
{
    QList<PTZDevice> list;
    // Zero padding keeps text order equal to number order up to G99; G100 would sort before G11.
    for (int i = 0; i < count; ++i)
        list.append(group(QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0'))));
    return add(list);
}

QList<int> DeviceListFixture::addFixtureGroups()
{
    return add(FixtureGroups::groups());
}

QList<PTZDevice> DeviceListFixture::stored()
{
    QList<PTZDevice> list;
    db.getDevice(list);
    return list;
}

void DeviceListFixture::writeSetting(const QString &key, const QVariant &value)
{
    QSettings s(PlatformPaths::settingsFile(), QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
}

QVariant DeviceListFixture::setting(const QString &key, const QVariant &fallback)
{
    QSettings s(PlatformPaths::settingsFile(), QSettings::IniFormat);
    return s.value(key, fallback);
}

bool DeviceListFixture::hasSetting(const QString &key)
{
    QSettings s(PlatformPaths::settingsFile(), QSettings::IniFormat);
    return s.contains(key);
}

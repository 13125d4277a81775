#pragma once

#include "UsageEventRecorder.h"
#include "database/DBManager.h"
#include "foundation/PTZDevice.h"

#include <QList>
#include <QString>
#include <QVariant>

// The shared fixture of the device list's GUI tests (panel, row actions,
// pop-ups): the settings file at the window's version and the real
// encrypted database in the test's throw-away data root, groups added per
// test through one helper, and one recorder on both usage paths (a screen's
// emitSendUsageData, watched with watch(), and the process's
// BigDataGA4::sendCommand, watched from open() on).
//
// It holds no widget, so tests and tools without widgets may use it. Use it
// only inside a temporary data root (tests/isolated.sh). GUI or main thread.
class DeviceListFixture
{
public:
    DeviceListFixture();

    // Settings file, SQL driver and a fresh database opened on manager();
    // false (with a reason in *error when given) on any failure. Attaches
    // the recorder to BigDataGA4::RequireBigData().
    bool open(QString *error = nullptr);
    DBManager &manager() { return db; }

    // Between tests: every stored group deleted, the panel's settings keys
    // (indexSelected, KeepMicCommand, Priority) removed, the recorder
    // emptied. False when a group could not be deleted.
    bool reset();

    // A group record with loopback addresses (a new pair per call), switched
    // on and not held by remote control unless told otherwise; connectType
    // "0" network camera, "1" USB camera. A null text is stored empty.
    static PTZDevice group(const QString &name, const QString &cameraName = QStringLiteral("VC-A71P"),
                           const QString &linkState = QStringLiteral("true"),
                           const QString &remote = QStringLiteral("false"),
                           const QString &connectType = QStringLiteral("0"));
    // Stores the groups in the order given and returns their dids (-1 for
    // one that could not be stored).
    QList<int> add(QList<PTZDevice> groups);
    // `count` groups named G00, G01, ...
    QList<int> addNumbered(int count);
    // The kit's FixtureGroups records.
    QList<int> addFixtureGroups();
    // The groups as the database lists them (by name).
    QList<PTZDevice> stored();

    // Both usage paths. watch() adds a screen's own emitSendUsageData.
    UsageEventRecorder &usage() { return recorder; }
    template <class Screen>
    void watch(Screen *screen)
    {
        recorder.attachScreen(screen);
    }

    // The shared settings file (PlatformPaths::settingsFile()).
    static void writeSetting(const QString &key, const QVariant &value);
    static QVariant setting(const QString &key, const QVariant &fallback = QVariant());
    static bool hasSetting(const QString &key);

private:
    DBManager db;
    UsageEventRecorder recorder;
    bool attached = false;
};

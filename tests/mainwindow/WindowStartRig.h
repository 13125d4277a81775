#pragma once

#include "ManualFollowUps.h"
#include "foundation/PTZDevice.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class FakeCamera;
class FakeShureDevice;
class MainWindow;
class TestMicSeam;

// What the tests of the started window share: an empty data root per test,
// groups seeded into a real encrypted database beside settings at a chosen
// version, fake Shure arrays reached through the engine seam, one fake
// camera every camera link reaches through the port override, and a window
// built with the test seams and then createMainWindow().
class WindowStartRig : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kRunning = "1.3.1076.0";

protected:
    // Call from init() and cleanup().
    bool setUpRig();
    void tearDownRig();

    // Stores the groups (and BigData/appVersion = version unless empty);
    // their ids, empty on failure.
    QList<quint32> seed(const QList<PTZDevice> &groups, const QString &version = QString::fromLatin1(kRunning));
    // A linked network-camera group on output 1 of a Shure array at micIp.
    PTZDevice group(const QString &name, const QString &micIp) const;
    FakeShureDevice *microphone(const QString &micIp);
    std::unique_ptr<MainWindow> build();

    static QVariant setting(const QString &key);
    static void writeSetting(const QString &key, const QVariant &value);

    std::shared_ptr<TestMicSeam> seam;
    ManualFollowUps startTimers;
    ManualFollowUps createTimers;
    FakeCamera *camera = nullptr;
    QList<FakeShureDevice *> microphones;
    int pollersRun = 0;
};

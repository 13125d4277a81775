#pragma once

#include "ManualFollowUps.h"
#include "foundation/PTZDevice.h"
#include "settings/SettingDialog.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QVariantList>

#include <memory>

class DBManager;
class FakeCamera;
class FakeShureDevice;
class MainWindow;
class TestMicSeam;

// What the group tests share: a fresh encrypted database per test, a window
// built over it with the start-up seams set (engines dial through one test
// seam, pollers poll rarely and are counted, delayed connects wait in
// `timers`), fake Shure arrays per microphone address and one fake camera
// that every camera link reaches through the port override.
class GroupWindowTest : public QObject
{
    Q_OBJECT

public:
    GroupWindowTest();
    ~GroupWindowTest() override;

protected:
    // Call from init() and cleanup().
    bool setUpRig();
    void tearDownRig();

    PTZDevice group(const QString &name, const QString &micIp) const;
    // Stores the groups, builds the window over the database and starts it.
    QList<quint32> start(const QList<PTZDevice> &groups);
    FakeShureDevice *microphone(const QString &micIp);
    int smartShotRequests() const;
    // Starts one linked group and waits until its poller's own camera
    // report has been handled; the camera's request log is then emptied.
    quint32 startIdentified(PTZDevice g);

    std::unique_ptr<DBManager> manager;
    std::unique_ptr<MainWindow> window;
    std::shared_ptr<TestMicSeam> seam;
    ManualFollowUps timers;
    SettingDialog settingDialog;
    FakeCamera *camera = nullptr;
    QList<FakeShureDevice *> microphones;
    int pollersRun = 0;
};

// A new user's first group, through the real window and by mouse and
// keyboard only: the first start with its add form, a network camera and a
// Shure array linked through it, a channel paired to a preset, a talker
// moving the camera after the trigger time and again after a longer one set
// in the trigger-time dialog, the group edited and deleted. The peers are the
// kit's fake camera and fake Shure array on loopback, reached through the
// program's own environment seams. Each stage starts where the last one
// left the window.
#include "FakeCamera.h"
#include "FakeShureDevice.h"
#include "JourneyDriver.h"
#include "JourneyPeers.h"
#include "PresetCommand.h"
#include "TestEnvironment.h"
#include "devicelist/ComboboxItem.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRegion>
#include <QTest>

#include <memory>

namespace {

const QString kCameraAddress = QString::fromLatin1(JourneyPeers::kCameraAddress);
const QString kMicAddress = QString::fromLatin1(JourneyPeers::kMicAddress);
const QString kAccount = QString::fromLatin1(JourneyPeers::kAccount);
const QString kPassword = QString::fromLatin1(JourneyPeers::kPassword);
const QString kNoticeName = QStringLiteral("SuccessfullyPairedDialog");
constexpr int kOnlineMs = 15000;

QString labelText(QWidget *parent, const char *name)
{
    auto *label = parent ? parent->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

} // namespace

class JourneyFirstGroupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstStartLinksAGroup();
    void pairedTalkerMovesTheCamera();
    void editThenDeleteTheGroup();

private:
    // The first preset command at the camera from `after` on, within
    // timeoutMs; -1 when none came.
    int waitForPreset(int fromRequest, int timeoutMs, qint64 *atMs) const;
    // Opens a talker on wireChannel (closing every other) and answers how
    // long the camera took to receive `preset`; -1 when it did not.
    qint64 talkerToPreset(int wireChannel, int preset, int timeoutMs);
    void checkFirstStartState() const;

    std::unique_ptr<JourneyPeers> peers;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<JourneyDriver> drive;
};

void JourneyFirstGroupTest::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    peers = std::make_unique<JourneyPeers>();
    QVERIFY(peers->start());
    peers->apply();
}

void JourneyFirstGroupTest::cleanupTestCase()
{
    drive.reset();
    window.reset();
    peers.reset();
}

void JourneyFirstGroupTest::checkFirstStartState() const
{
    // The network-camera form is open and its first field takes what is
    // typed; nothing offers a way back to a list.
    auto *form = drive->visible("connectDeviceWidgetIp");
    QVERIFY2(form, "the add form is not on screen");
    // The form may still be opening (it unfolds in 200 ms after the last
    // group went).
    QTRY_VERIFY(drive->visible<QLineEdit>(QStringLiteral("CameraIpLineEdit")));
    auto *cameraIp = drive->visible<QLineEdit>(QStringLiteral("CameraIpLineEdit"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(cameraIp));
    for (const char *name : {"ConnectDeviceLabel", "SelectCameraModelComboBox", "CameraAccountLineEdit",
                             "CameraPasswordLineEdit", "MicBrandCombobox", "MicIpLineEdit", "DeviceNameLineEdit",
                             "LinkToolButton"})
        QTRY_VERIFY2(drive->visible(QString::fromLatin1(name)), name);
    // Whole, not cut off by the column or covered by the logo below it.
    for (const char *name : {"CameraIpLineEdit", "LinkToolButton"}) {
        QWidget *widget = drive->visible(QString::fromLatin1(name));
        QVERIFY2(widget, name);
        QTRY_VERIFY2(QRegion(widget->rect()).subtracted(widget->visibleRegion()).isEmpty(), name);
    }
    QVERIFY(!drive->visible("LinkToolButton")->isEnabled());
    for (const char *name : {"listWidget", "btnLinkMore", "CancelButton", "PairPresetWidget"})
        QVERIFY2(!drive->visible(QString::fromLatin1(name)), name);
    QCOMPARE(labelText(window.get(), "ConnectDeviceLabel"), QStringLiteral("Add your device"));
    QVERIFY(drive->visible("NotPairedStringLabel"));
    QCOMPARE(drive->rowCount(), 0);
}

void JourneyFirstGroupTest::firstStartLinksAGroup()
{
    window = JourneyDriver::startWindow();
    QVERIFY(window);
    drive = std::make_unique<JourneyDriver>(*window);
    checkFirstStartState();
    if (QTest::currentTestFailed())
        return;

    // The camera address goes where the cursor already is; the rest by
    // clicking into each field and choosing the brand in its list.
    QTest::keyClicks(QApplication::focusWidget(), kCameraAddress);
    QVERIFY(drive->fillAddForm({QString(), kAccount, kPassword, QStringLiteral("Shure"), kMicAddress,
                                QStringLiteral("Board room")}));
    QCOMPARE(drive->visible<QLineEdit>(QStringLiteral("CameraIpLineEdit"))->text(), kCameraAddress);
    QCOMPARE(drive->visible<QComboBox>(QStringLiteral("MicBrandCombobox"))->currentText(), QStringLiteral("Shure"));
    QCOMPARE(peers->camera().requestCount(), 0);
    QCOMPARE(peers->shure().connectionCount(), 0);

    QVERIFY(drive->linkGroup());
    // The notice that the devices are paired waits for the group.
    QVERIFY(!JourneyDriver::visibleWindow(kNoticeName));
    QVERIFY(JourneyDriver::waitFor([]() { return JourneyDriver::visibleWindow(kNoticeName) != nullptr; }, 5000));
    QCOMPARE(drive->rowCount(), 1);
    QCOMPARE(labelText(drive->row(0), "linkNameLabel"), QStringLiteral("Board room"));

    // Both devices hear from the program at the typed addresses, the camera
    // with the typed account.
    QTRY_VERIFY_WITH_TIMEOUT(peers->camera().requestCount() > 0, kOnlineMs);
    const FakeCameraRequest first = peers->camera().requests().first();
    QVERIFY2(first.header("Authorization").startsWith("Basic "), first.target.constData());
    QVERIFY(peers->shure().waitForConnections(1, kOnlineMs));
    QTRY_VERIFY_WITH_TIMEOUT(!peers->shure().commands().isEmpty(), kOnlineMs);

    // The row shows both online, with the camera's own name.
    QVERIFY(drive->waitForRowOnline(0, kOnlineMs));
    QCOMPARE(labelText(drive->row(0), "camNameLabel"), peers->camera().modelName());
    QVERIFY(drive->closePairingNotice());
    QVERIFY(drive->visible("PairPresetWidget"));
    QVERIFY(!drive->visible("connectDeviceWidgetIp"));
}

int JourneyFirstGroupTest::waitForPreset(int fromRequest, int timeoutMs, qint64 *atMs) const
{
    int preset = -1;
    JourneyDriver::waitFor(
        [&]() {
            const QList<FakeCameraRequest> requests = peers->camera().requests();
            for (int i = fromRequest; i < requests.size(); ++i) {
                const int p = PresetCommand::presetOf(requests.at(i));
                if (p >= 0) {
                    preset = p;
                    if (atMs)
                        *atMs = requests.at(i).arrivalMs;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return preset;
}

qint64 JourneyFirstGroupTest::talkerToPreset(int wireChannel, int preset, int timeoutMs)
{
    const int before = peers->camera().requestCount();
    QElapsedTimer clock;
    clock.start();
    for (int ch = 1; ch <= 8; ++ch) {
        if (ch != wireChannel && peers->shure().isGateOpen(ch))
            peers->shure().setGate(ch, false);
    }
    peers->shure().setGate(wireChannel, true);
    const int got = waitForPreset(before, timeoutMs, nullptr);
    const qint64 took = clock.elapsed();
    if (got != preset) {
        qWarning() << "the camera was sent preset" << got << "instead of" << preset;
        return -1;
    }
    return took;
}

void JourneyFirstGroupTest::pairedTalkerMovesTheCamera()
{
    QVERIFY(window);
    // Channel 1 to preset 3 and channel 2 to preset 5, by the rows' lists.
    QVERIFY(drive->pairChannelRow(1, 3));
    QVERIFY(drive->pairChannelRow(2, 5));
    QCOMPARE(drive->visible<QComboBox>(QStringLiteral("PresetComboBox1"))->currentText(), QStringLiteral("Preset 3"));

    // A new group's trigger time is 1 s. Qt may fire a timer a little
    // early, so the lower bounds allow 5 %.
    const qint64 first = talkerToPreset(1, 3, 6000);
    qInfo("talker to preset with the 1 s trigger time: %lld ms", first);
    QVERIFY2(first >= 950, qPrintable(QString::number(first)));

    QVERIFY(drive->setTriggerTime(QStringLiteral("2 sec")));
    const qint64 second = talkerToPreset(2, 5, 8000);
    qInfo("talker to preset with the 2 s trigger time: %lld ms", second);
    QVERIFY2(second >= 1900, qPrintable(QString::number(second)));
    peers->shure().setGate(2, false);

    // The dialog shows the stored time when opened again.
    QVERIFY(drive->click(QStringLiteral("changeTimePushBtn")));
    QWidget *dialog = nullptr;
    QVERIFY(JourneyDriver::waitFor(
        [&dialog]() { return (dialog = JourneyDriver::visibleWindow(QStringLiteral("SettingTriggerTimeWidget"))); },
        5000));
    QCOMPARE(dialog->findChild<QComboBox *>(QStringLiteral("triggerPresetTimeComboBox"))->currentText(),
             QStringLiteral("2 sec"));
    QVERIFY(JourneyDriver::click(dialog->findChild<QWidget *>(QStringLiteral("CancelButton"))));
    QTRY_VERIFY(!dialog->isVisible());
}

void JourneyFirstGroupTest::editThenDeleteTheGroup()
{
    QVERIFY(window);
    const int linksBefore = peers->shure().connectionCount();
    QVERIFY(drive->editGroup(0, {QString(), QString(), QString(), QString(), QStringLiteral("127.0.0.4"),
                                 QStringLiteral("Hall")}));
    QTRY_COMPARE(labelText(drive->row(0), "linkNameLabel"), QStringLiteral("Hall"));
    QCOMPARE(drive->row(0)->getMicIP(), QStringLiteral("127.0.0.4"));
    // The new microphone address is linked afresh, and comes online again.
    QVERIFY(peers->shure().waitForConnections(linksBefore + 1, kOnlineMs));
    QVERIFY(drive->waitForRowOnline(0, kOnlineMs));
    QTRY_COMPARE(labelText(window.get(), "DeviceName"), QStringLiteral("Hall - JN635"));

    QVERIFY(drive->deleteGroup(0));
    QTRY_COMPARE(drive->rowCount(), 0);
    QTRY_VERIFY(peers->shure().openConnectionCount() == 0);
    QTRY_VERIFY(drive->visible("connectDeviceWidgetIp"));
    checkFirstStartState();
    if (QTest::currentTestFailed())
        return;
    for (const char *name : {"CameraIpLineEdit", "CameraAccountLineEdit", "CameraPasswordLineEdit", "MicIpLineEdit",
                             "DeviceNameLineEdit"})
        QVERIFY2(drive->visible<QLineEdit>(QString::fromLatin1(name))->text().isEmpty(), name);

    // Nothing of the group is left to load: the next start is a first start.
    const int linksAfter = peers->shure().connectionCount();
    drive.reset();
    window.reset();
    window = JourneyDriver::startWindow();
    QVERIFY(window);
    drive = std::make_unique<JourneyDriver>(*window);
    checkFirstStartState();
    QCOMPARE(peers->shure().connectionCount(), linksAfter);
}

QTEST_MAIN(JourneyFirstGroupTest)
#include "tst_journey_first_group.moc"

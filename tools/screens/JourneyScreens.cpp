/*
 * Photographs the window of a first start and the life of one group: added, linked, paired,
 * triggered by a talker, edited and deleted. Each entry point sets up a data root of its own
 * before a window exists and keeps it until the window is gone. Inside the journey every stage
 * continues from the state the one before left in the same window, with the fake camera and the
 * fake Shure array as its other end. A failed action stops the chain, while most failed pictures
 * are only recorded.
 */
#include "JourneyScreens.h"

#include "FakeCamera.h"
#include "FakeShureDevice.h"
#include "JourneyDriver.h"
#include "JourneyPeers.h"
#include "PresetCommand.h"
#include "ScreenShooter.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kOnlineMs = 15000;

// The data root for one window; the one before is put back on destruction.
class OwnDataRoot
{
public:
    // The old value is read first. Without a folder the variable is left as it was, which
    // isValid() lets the caller find out.
    OwnDataRoot()
        : previous(qgetenv("CAMVOX_DATA_ROOT"))
    {
        if (folder.isValid())
            qputenv("CAMVOX_DATA_ROOT", QFile::encodeName(folder.path()));
    }
    ~OwnDataRoot() { qputenv("CAMVOX_DATA_ROOT", previous); }
    bool isValid() const { return folder.isValid(); }

private:
    QTemporaryDir folder;
    QByteArray previous;
};

// True if a request at index from or later carries the preset. Earlier requests are passed over,
// so a preset sent before the moment of interest does not count.
bool presetArrived(const FakeCamera &camera, int from, int preset)
{
    const QList<FakeCameraRequest> requests = camera.requests();
    for (int i = from; i < requests.size(); ++i) {
        if (PresetCommand::presetOf(requests.at(i)) == preset)
            return true;
    }
    return false;
}

// The journey's steps; each failed step is recorded under the name of the
// shot it would have led to, and ends the journey.
class Journey
{
public:
    explicit Journey(ScreenShooter &shooter)
        : shooter(shooter)
    {
    }

    void run()
    {
        if (!peers.start()) {
            shooter.fail(QStringLiteral("journey"), QStringLiteral("the fake devices cannot listen"));
            return;
        }
        peers.apply();
        window = JourneyDriver::startWindow();
        if (!step(window != nullptr, "journey_1_first_start", "the window did not start"))
            return;
        drive = std::make_unique<JourneyDriver>(*window);
        // The result is not looked at: a failed picture lands in the failure list and the journey
        // goes on.
        shooter.shootShown(QStringLiteral("journey_1_first_start"), window.get());
        if (firstGroup() && pairAndTalk())
            editAndDelete();
    }

private:
    bool step(bool ok, const char *shot, const char *what)
    {
        if (!ok)
            shooter.fail(QString::fromLatin1(shot), QString::fromLatin1(what));
        return ok;
    }

    bool firstGroup()
    {
        // Typed at whatever widget has the focus after the start, without looking the field up, so
        // the form has to open with the cursor in the camera address. The entry below leaves its
        // address empty because it is already typed.
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(JourneyPeers::kCameraAddress));
        const JourneyDriver::Entry entry{QString(), QString::fromLatin1(JourneyPeers::kAccount),
                                         QString::fromLatin1(JourneyPeers::kPassword), QStringLiteral("Shure"),
                                         QString::fromLatin1(JourneyPeers::kMicAddress), QStringLiteral("Board room")};
        if (!step(drive->fillAddForm(entry), "journey_1_form_filled", "the add form could not be filled"))
            return false;
        shooter.shootShown(QStringLiteral("journey_1_form_filled"), window.get());
        if (!step(drive->linkGroup(), "journey_1_paired_notice", "Link could not be pressed"))
            return false;
        // Filled by the lambda, whose assignment doubles as its test, so the notice found last is
        // still at hand after the wait. It stays null when five seconds pass without one.
        QWidget *notice = nullptr;
        JourneyDriver::waitFor(
            [&notice]() { return (notice = JourneyDriver::visibleWindow(QStringLiteral("SuccessfullyPairedDialog"))); },
            5000);
        if (!step(notice != nullptr, "journey_1_paired_notice", "no pairing notice"))
            return false;
        // Waited for before the notice is photographed, but judged only afterwards, so there is a
        // picture of the notice even when the group stays offline.
        const bool online = drive->waitForRowOnline(0, kOnlineMs);
        shooter.shootShown(QStringLiteral("journey_1_paired_notice"), notice);
        if (!step(online, "journey_1_linked", "the group did not come online")
            || !step(drive->closePairingNotice(), "journey_1_linked", "the notice did not close"))
            return false;
        // Here the picture counts: if it fails, pairAndTalk() is not started.
        return shooter.shootShown(QStringLiteral("journey_1_linked"), window.get());
    }

    bool pairAndTalk()
    {
        // Two rows with different presets, so that the talker's preset 3 can be told from the
        // other row's 5.
        if (!step(drive->pairChannelRow(1, 3) && drive->pairChannelRow(2, 5), "journey_2_paired",
                  "the presets could not be chosen"))
            return false;
        shooter.shootShown(QStringLiteral("journey_2_paired"), window.get());
        // Taken before the gate opens. With 12 requests so far, presetArrived() starts at index
        // 12, the first one the talker can have caused.
        const int before = peers.camera().requestCount();
        peers.shure().setGate(1, true);
        const bool moved =
            JourneyDriver::waitFor([this, before]() { return presetArrived(peers.camera(), before, 3); }, 6000);
        if (!step(moved, "journey_2_talker", "the camera was not sent preset 3"))
            return false;
        shooter.shootShown(QStringLiteral("journey_2_talker"), window.get());
        // Closed before the trigger time is edited, so that the talker is no longer active in that
        // stage.
        peers.shure().setGate(1, false);
        const bool saved = drive->setTriggerTime(QStringLiteral("2 sec"), [this](QWidget *dialog) {
            shooter.shootShown(QStringLiteral("journey_2_trigger_time"), dialog);
        });
        return step(saved, "journey_2_trigger_time", "the trigger time could not be saved");
    }

    void editAndDelete()
    {
        // Only the last two members are filled, the microphone address and the name; the other
        // four are passed empty.
        const JourneyDriver::Entry changes{QString(), QString(), QString(), QString(), QStringLiteral("127.0.0.4"),
                                           QStringLiteral("Hall")};
        const bool edited = drive->editGroup(0, changes, [this](QWidget *dialog) {
            shooter.shootShown(QStringLiteral("journey_3_edit_dialog"), dialog);
        });
        // The new microphone address makes the group connect again, so it has to come online a
        // second time before the picture.
        if (!step(edited && drive->waitForRowOnline(0, kOnlineMs), "journey_3_edited", "the edit did not come online"))
            return;
        shooter.shootShown(QStringLiteral("journey_3_edited"), window.get());
        const bool deleted = drive->deleteGroup(0, [this](QWidget *question) {
            shooter.shootShown(QStringLiteral("journey_3_delete_question"), question);
        });
        // The form unfolds in 200 ms; the shot waits until its Link button is
        // in view.
        const bool formBack = deleted && JourneyDriver::waitFor([this]() {
            // Both are needed: the row must be gone and the form unfolded far enough to show the
            // button.
            return drive->rowCount() == 0 && drive->visible(QStringLiteral("LinkToolButton"));
        }, 5000);
        if (step(formBack, "journey_3_first_start_again", "the add form did not come back"))
            shooter.shootShown(QStringLiteral("journey_3_first_start_again"), window.get());
    }

    ScreenShooter &shooter;
    // The order of these members matters, as they are destroyed from the last to the first: the
    // driver before the window it refers to, and the window before the peers it talks to.
    JourneyPeers peers;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<JourneyDriver> drive;
};

} // namespace

void JourneyScreens::shootFirstStart(ScreenShooter &shooter)
{
    // Declared before the window, so it is destroyed after it: the window never outlives its data
    // root.
    OwnDataRoot root;
    if (!root.isValid()) {
        shooter.fail(QStringLiteral("mainwindow_first_start"), QStringLiteral("no data root"));
        return;
    }
    std::unique_ptr<MainWindow> window = JourneyDriver::startWindow();
    if (!window) {
        shooter.fail(QStringLiteral("mainwindow_first_start"), QStringLiteral("the window did not start"));
        return;
    }
    shooter.shootShown(QStringLiteral("mainwindow_first_start"), window.get());
}

void JourneyScreens::shootJourney(ScreenShooter &shooter)
{
    OwnDataRoot root;
    // The journey and its window end with this statement, while root is still in place.
    Journey(shooter).run();
}

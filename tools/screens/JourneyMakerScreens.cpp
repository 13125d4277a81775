/*
 * Takes one MainWindow through a chain of stages against fake cameras and microphones and
 * photographs each stage. run() starts the peers and then joins the stages with &&, so the first
 * stage that returns false ends the journey with its failure already recorded. The stages build on
 * one another: importPackage() needs the single file that exportPackage() left in exportFolder and
 * the groups that makers() added. All stages share one window and one driver, which start()
 * replaces whenever the journey moves to another data root or plays a restart.
 */
#include "JourneyMakerScreens.h"

#include "JourneyDriver.h"
#include "MakerPeers.h"
#include "MakerSteps.h"
#include "ScreenShooter.h"
#include "SoakMicPeer.h"
#include "mainwindow/MainWindow.h"
#include "remote/HttpServerConfig.h"
#include "settings/PathPicker.h"
#include "settings/SettingDialog.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTemporaryDir>

#include <memory>

namespace {

// Upper bound for one group, not for the whole list: makers() and importPackage() wait this long
// for each row in turn.
constexpr int kOnlineMs = 20000;
const QString kRemotePassword = QStringLiteral("remote42");

// One group to add: the peer's brand, the maker's name for the add form, and the group name by
// which its row is found again.
struct Maker
{
    SoakBrandTable::Brand brand;
    const char *shown;
    const char *name;
};

// The groups are added in this order. importPackage() waits for exactly 7 rows, so that number has
// to change together with this table.
const Maker kMakers[] = {
    {SoakBrandTable::AudioTechnica, "Audio-Technica", "AT room"},
    {SoakBrandTable::Biamp, "Biamp", "Tesira room"},
    {SoakBrandTable::BoschDicentis, "Bosch", "Dicentis hall"},
    {SoakBrandTable::ClearoneConverge, "ClearOne", "Converge room"},
    {SoakBrandTable::Nureva, "Nureva", "Nureva room"},
    {SoakBrandTable::SennheiserTcc2, "Sennheiser", "TCC2 room"},
    {SoakBrandTable::Yamaha, "Yamaha", "Yamaha room"},
};

// Owns everything the journey changes outside itself: the data root variable, the two path picker
// hooks, the temporary folders and the fake peers.
class Journey
{
public:
    explicit Journey(ScreenShooter &shooter)
        : shooter(shooter)
        , previousRoot(qgetenv("CAMVOX_DATA_ROOT"))
    {
    }
    ~Journey()
    {
        // The driver was built on *window, so it goes first. Both are dropped here and not left to
        // member destruction, so that no window is alive when the picker hooks and the data root
        // change below.
        drive.reset();
        window.reset();
        PathPicker::setFolderAskForTest({});
        PathPicker::setFileAskForTest({});
        qputenv("CAMVOX_DATA_ROOT", previousRoot);
    }

    void run()
    {
        // The fakes are started from the same table that makers() walks, so each group to be added
        // has its peer.
        QList<SoakBrandTable::Brand> brands;
        for (const Maker &maker : kMakers)
            brands << maker.brand;
        QString error;
        // The || stops at the first failure, so the peers are not started when one of the
        // temporary folders is missing.
        if (!step(firstRoot.isValid() && secondRoot.isValid() && exportFolder.isValid(), "journey_4",
                  "no data roots") || !step(peers.start(brands, &error), "journey_4", "the fakes cannot listen"))
            return;
        // Set before start() builds the first window, so that it is in force by the time
        // remoteControl() switches the listener on.
        tideweb::HttpServerConfig loopback;
        loopback.address = QHostAddress(QHostAddress::LocalHost);
        SettingDialog::setListenerConfig(loopback);
        if (start(firstRoot) && makers() && remoteControl() && console() && exportPackage())
            importPackage();
    }

private:
    // Hands ok back unchanged, so a check can stand inside a condition and still leave its failure
    // in the shooter's list.
    bool step(bool ok, const char *shot, const char *what)
    {
        if (!ok)
            shooter.fail(QString::fromLatin1(shot), QString::fromLatin1(what));
        return ok;
    }
    // False when the picture failed. A stage that returns this value ends the journey on a bad
    // shot as well as on a failed action.
    bool shot(const char *name, QWidget *screen) { return shooter.shootShown(QString::fromLatin1(name), screen); }
    // Makes the callback that photographs a dialog while a MakerSteps call has it open. It keeps
    // the pointer and not a copy of the text, so name must outlive the callback; string literals
    // do. The result of the shot is dropped: a failure is recorded but does not stop the step.
    MakerSteps::Look look(const char *name)
    {
        return [this, name](QWidget *dialog) { shot(name, dialog); };
    }

    // Opens the window on the given root, closing the one before. Called with the same root twice
    // it acts as a restart, because the folder keeps its contents between the calls.
    bool start(const QTemporaryDir &root)
    {
        drive.reset();
        window.reset();
        // The variable must name the new root before startWindow() runs, and after the old window
        // is gone, so that neither window sees the other's root.
        qputenv("CAMVOX_DATA_ROOT", QFile::encodeName(root.path()));
        window = JourneyDriver::startWindow();
        if (!step(window != nullptr, "journey_4", "the window did not start"))
            return false;
        drive = std::make_unique<JourneyDriver>(*window);
        return true;
    }

    bool makers()
    {
        // Counts up once per group: Audio-Technica gets preset 11, Biamp 12, and so on up to 17
        // for Yamaha.
        int preset = 11;
        for (const Maker &maker : kMakers) {
            // The row count before adding doubles as the camera's index: 0 for the first group on
            // the empty root, 6 for the last. The microphone address is the same for all groups.
            const JourneyDriver::Entry entry{peers.cameraAddress(drive->rowCount()),
                                             QString::fromLatin1(JourneyPeers::kAccount),
                                             QString::fromLatin1(JourneyPeers::kPassword),
                                             QString::fromLatin1(maker.shown),
                                             QString::fromLatin1(JourneyPeers::kMicAddress),
                                             QString::fromLatin1(maker.name)};
            if (!step(MakerSteps::addGroup(*drive, entry), "journey_4_makers_online", "a group could not be added"))
                return false;
            // Only the Biamp group is expected to ask for a microphone account, and the prompt has
            // to be answered before the wait for the row below.
            if (maker.brand == SoakBrandTable::Biamp
                && !step(MakerSteps::answerMicAccount(*drive, QString::fromLatin1(MakerPeers::kBiampUser),
                                                      QString::fromLatin1(MakerPeers::kBiampPassword),
                                                      look("journey_4_account_prompt")),
                         "journey_4_account_prompt", "no account prompt"))
                return false;
            // Its talker's channel paired to a preset of its own.
            const int channel = peers.peer(maker.brand)->entry().talkChannels.value(0);
            // Channels count from 0 in the peer's entry and from 1 in the pairing rows, so channel
            // 0 is row 1. An entry without talk channels also gives 0. The row is looked up by
            // name, and pairing is tried only once it is online.
            if (!step(drive->waitForRowOnline(MakerSteps::rowOf(*drive, entry.name), kOnlineMs)
                          && drive->pairChannelRow(channel + 1, preset++),
                      "journey_4_makers_online", "a group did not come online"))
                return false;
        }
        return shot("journey_4_makers_online", window.get());
    }

    bool remoteControl()
    {
        // Listening on port 0 lets the system pick a free port. The probe is closed at once,
        // because the program itself has to bind that number next. If listening fails, port stays
        // 0 and the step below reports it.
        QTcpServer probe;
        port = probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
        probe.close();
        if (!step(port != 0 && MakerSteps::openSettingsPage(*drive, QStringLiteral("buttonHttpRequest")),
                  "journey_5_remote_control_on", "the HTTP Request page does not open"))
            return false;
        // Tells the dialogs apart by order: the first call gets the password name, later ones the
        // port name.
        int dialogs = 0;
        const bool on = MakerSteps::enableRemoteControl(*drive, kRemotePassword, port, [this, &dialogs](QWidget *d) {
            shot(dialogs++ == 0 ? "journey_5_password_dialog" : "journey_5_port_dialog", d);
        });
        return step(on, "journey_5_remote_control_on", "remote control could not be switched on")
            && shot("journey_5_remote_control_on", JourneyDriver::visibleWindow(QStringLiteral("SettingDialog")));
    }

    bool console()
    {
        if (!step(MakerSteps::openSettingsPage(*drive, QStringLiteral("buttonHelpCenter"))
                      && drive->click(QStringLiteral("ConsoleButton"))
                      && JourneyDriver::waitFor(
                          [this]() { return drive->visible(QStringLiteral("logView")) != nullptr; }, 5000),
                  "journey_5_console", "the console does not open"))
            return false;
        auto *view = drive->visible<QPlainTextEdit>(QStringLiteral("logView"));
        SoakMicPeer *peer = peers.peer(SoakBrandTable::AudioTechnica);
        // The talker starts only after the log view is open, so its focus line is written while
        // the view is there to be read.
        peer->setTalker(0);
        const bool focused = view && JourneyDriver::waitFor(
                                         [view]() { return view->toPlainText().contains(QLatin1String("is focused.")); },
                                         10000);
        // Put back whichever way the wait ended, before the result is reported, so the later
        // stages run without this talker.
        peer->setTalker(-1);
        return step(focused, "journey_5_console", "no focus line")
            && shot("journey_5_console", JourneyDriver::visibleWindow(QStringLiteral("ConsoleDialog")));
    }

    bool exportPackage()
    {
        const QString folder = exportFolder.path();
        // Answers the folder question without a system dialog. The lambda holds its own copy of
        // the path, and the hook stays in place until the destructor clears it.
        PathPicker::setFolderAskForTest([folder](QWidget *, const QString &, const QString &) { return folder; });
        return step(MakerSteps::openSettingsPage(*drive, QStringLiteral("buttonSystem"))
                        && drive->click(QStringLiteral("ExportButton"))
                        && !MakerSteps::answerPackageResult(look("journey_5_exported")).isEmpty(),
                    "journey_5_exported", "the package was not exported");
    }

    void importPackage()
    {
        const QStringList packages =
            QDir(exportFolder.path()).entryList({QStringLiteral("Brena Camvox-*.cmvx")}, QDir::Files);
        // The package is counted first, so the first window is closed only when there is exactly
        // one file to import.
        if (!step(packages.size() == 1 && start(secondRoot), "journey_5_imported", "no package or no second start"))
            return;
        const QString package = QDir(exportFolder.path()).filePath(packages.first());
        PathPicker::setFileAskForTest(
            [package](QWidget *, const QString &, const QString &, const QString &) { return package; });
        // Both restart actions do nothing; start(secondRoot) below plays the restart instead.
        window->setRestartActions([]() {}, []() {});
        const bool imported = MakerSteps::openSettingsPage(*drive, QStringLiteral("buttonSystem"))
            && drive->click(QStringLiteral("ImportButton"))
            && JourneyDriver::waitFor([]() { return JourneyDriver::visibleWindow(QStringLiteral("ImportConfirmDialog")); },
                                      5000)
            && drive->click(QStringLiteral("ContinueButton"))
            && !MakerSteps::answerPackageResult(look("journey_5_import_restart")).isEmpty();
        // The restart: the next start on the second root adopts the package.
        if (!step(imported && start(secondRoot), "journey_5_imported", "the package was not imported"))
            return;
        // First all rows, then each one online. The loop ends at the first row that stays offline,
        // so one failure does not cost the wait for the rest.
        bool back = JourneyDriver::waitFor([this]() { return drive->rowCount() == 7; }, 5000);
        for (int row = 0; back && row < drive->rowCount(); ++row)
            back = drive->waitForRowOnline(row, kOnlineMs);
        if (step(back, "journey_5_imported", "the groups did not come back"))
            shot("journey_5_imported", window.get());
    }

    ScreenShooter &shooter;
    QByteArray previousRoot;
    QTemporaryDir firstRoot;
    QTemporaryDir secondRoot;
    QTemporaryDir exportFolder;
    MakerPeers peers;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<JourneyDriver> drive;
    quint16 port = 0;
};

} // namespace

void JourneyMakerScreens::shoot(ScreenShooter &shooter)
{
    // The temporary is destroyed at the end of this statement, so the environment and the picker
    // hooks are restored before shoot() returns.
    Journey(shooter).run();
}

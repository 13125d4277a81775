// The update dialog, offscreen, against the update server fixture: its two
// views, the install step with refused and genuine archives (the real unzip
// and sh for the genuine one), Cancel before the install step, the
// do-not-remind storage, the release-note link (web addresses only) and the
// notice of a download stopped at the size cap.
#include "EventLoopWait.h"
#include "TestEnvironment.h"
#include "UpdateServerFixture.h"
#include "foundation/AppVersion.h"
#include "platform/PlatformPaths.h"
#include "update/SWUpdater.h"
#include "update/SwUpgradeDialog.h"
#include "update/UpdateAddresses.h"
#include "update/UpdateCommands.h"
#include "update/UpdateSignature.h"
#include "widgets/ClickableLabel.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Has to compare as newer than AppVersion::text(), or the tests that expect an offer would get the
// up-to-date view. The tests use 1.3.1080.0 as its older counterpart.
const QString kOffered = QStringLiteral("1.3.1100.0");
// Compared with the label's text as a whole, markup included, so a change to the wording or the
// rich text in the dialog has to be made here too.
const QString kUpToDate = QStringLiteral("<html><head/><body><p>Your software is up to date.</p></body></html>");
const QString kUnreachable = QStringLiteral("Could not reach the update server. Please try again later.");
const QString kNotDownloaded = QStringLiteral("The update could not be downloaded. Please try again later.");
const QString kRefused = QStringLiteral("The downloaded update could not be verified. Nothing was installed.");

// A key that was never written gives an invalid QVariant, and toInt() turns that into 0. A test
// comparing a flag with 0 therefore passes both when 0 was stored and when nothing was.
QVariant stored(const QString &key)
{
    QSettings s(PlatformPaths::settingsFile(), QSettings::IniFormat);
    return s.value(QStringLiteral("Update/") + key);
}

// Other QSettings objects on the same file in this process see the value at once, so no sync() is
// needed between this call and a later read.
void store(const QString &key, const QVariant &value)
{
    QSettings s(PlatformPaths::settingsFile(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Update/") + key, value);
}

} // namespace

// Drives the real dialog through its public widgets. A test first stores settings and scripts the
// fixture's answers, then calls setupDialog(), which reads the offered version and picks the view.
// A click on Yes downloads the archive, and a delayed install step then checks it and hands its
// commands to the runner that init() put in place. That order matters: answers or settings put in
// place after setupDialog() come too late for the view. The outcome is read from the visible
// widgets, the recorded commands, the closeSystemApp signal and the stored settings.
class UpdateDialogTest : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the test functions. That matters because init() deletes
    // the settings file, which must not happen outside the isolated environment.
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        QVERIFY(QDir().mkpath(PlatformPaths::productFolder()));
    }
    // Runs before each test function and again before each data row, so no row sees the settings
    // or the recorded commands of the row before it.
    void init()
    {
        commands.clear();
        forward = false;
        // Records a command as one flat list: the program, its arguments, then the folder it is to
        // run in. With forward false nothing is started, so an install step can be followed to its
        // end without unzip or sh touching the disk.
        UpdateCommands::setRunner([this](const QString &program, const QStringList &args, const QString &folder) {
            commands << (QStringList{program} + args + QStringList{folder});
            if (forward)
                UpdateCommands::runProcess(program, args, folder);
        });
        QFile::remove(PlatformPaths::settingsFile());
    }
    // Runs after a failed test as well, so the lambda that captures this object does not stay in
    // place beyond its test.
    void cleanup() { UpdateCommands::setRunner(nullptr); }

    void views_data();
    void views();
    void refusedArchive_data();
    void refusedArchive();
    void unsafeArchiveNameEndsTheWait();
    void genuineArchiveInstalls();
    void cancelBeforeInstallStillInstalls();
    void cancelAbortsRunningDownload();
    void remindBox_data();
    void remindBox();
    void storedRemindTicksAndStores();
    void releaseNoteAndTitle();
    void releaseNoteOnlyWebAddresses_data();
    void releaseNoteOnlyWebAddresses();
    void sizeCapStopsDownloadWithNotice();

private:
    std::unique_ptr<SwUpgradeDialog> openOffer();

    QList<QStringList> commands;
    // Lets the runner start the command after recording it. It is read when a command arrives, so
    // a test can set it at any time before the install step; init() puts it back to false.
    bool forward = false;
};

// The caller must have served the description and stored any settings first, because setupDialog()
// works from them. The short delay keeps the tests quick; a test that needs another one sets it on
// the returned dialog before clicking Yes. With a version that is not newer, the dialog comes back
// showing the up-to-date view.
std::unique_ptr<SwUpgradeDialog> UpdateDialogTest::openOffer()
{
    auto dialog = std::make_unique<SwUpgradeDialog>();
    dialog->setInstallDelay(50);
    dialog->setupDialog();
    dialog->show();
    return dialog;
}

void UpdateDialogTest::views_data()
{
    QTest::addColumn<QString>("serve");
    QTest::addColumn<bool>("offer");
    QTest::addColumn<QString>("says"); // without an offer
    QTest::newRow("newer version") << "newer" << true << "";
    QTest::newRow("same version") << "same" << false << kUpToDate;
    QTest::newRow("no server") << "none" << false << kUnreachable;
    // This row has no branch in views(): the fixture runs but is given no description, so the
    // request for it finds nothing.
    QTest::newRow("404") << "404" << false << kUnreachable;
    QTest::newRow("redirect") << "redirect" << false << kUnreachable;
    QTest::newRow("stall") << "stall" << false << kUnreachable;
}

void UpdateDialogTest::views()
{
    QFETCH(QString, serve);
    QFETCH(bool, offer);
    QFETCH(QString, says);
    std::unique_ptr<UpdateServerFixture> server;
    if (serve != QLatin1String("none"))
        server = std::make_unique<UpdateServerFixture>();
    // No server: the address the test run gives every outside host, a closed
    // port of 127.0.0.1.
    const QString path = QLatin1String(UpdateServerFixture::kDescriptionPath);
    // An empty signature is enough for an offer. The view depends on the version alone, and the
    // signature counts only once an archive is to be installed.
    if (serve == QLatin1String("newer"))
        server->serveDescription(server->description(kOffered, QString()));
    else if (serve == QLatin1String("same"))
        server->serveDescription(server->description(AppVersion::text(), QString()));
    else if (serve == QLatin1String("redirect")) {
        // The redirect's own body offers a newer version, so a dialog that read the body without
        // looking at the status would show an offer and fail this row.
        server->server().setReply(path, 301, server->description(kOffered, QString()).toUtf8(), "text/plain");
        server->server().setReplyHeader(path, "Location", (server->base() + QStringLiteral("/elsewhere")).toUtf8());
    } else if (serve == QLatin1String("stall"))
        server->server().setHung(path, true);

    SwUpgradeDialog dialog;
    // Has to be set before setupDialog(), which does the waiting. It lets the stall row give up
    // quickly.
    dialog.updater()->setInactivityTimeout(300);
    QCOMPARE(dialog.pages()->currentIndex(), 0);
    // The label's text before any check. It differs from kOffered, so the later comparison proves
    // that the text came from the served description.
    QCOMPARE(dialog.newVersionLabel()->text(), QStringLiteral("1.0.0000.2"));
    dialog.setupDialog();
    dialog.show();
    QCOMPARE(dialog.setupCount(), 1);
    QCOMPARE(dialog.upToDateLabel()->isVisible(), !offer);
    QCOMPARE(dialog.yesButton()->isVisible(), offer);
    QCOMPARE(dialog.noButton()->isVisible(), offer);
    QCOMPARE(dialog.releaseNoteLabel()->isVisible(), offer);
    QCOMPARE(dialog.newVersionLabel()->isVisible(), offer);
    // Nothing to remember when nothing could be read.
    QCOMPARE(dialog.remindBox()->isVisible(), says != kUnreachable);
    if (offer) {
        QCOMPARE(dialog.newVersionLabel()->text(), kOffered);
        QCOMPARE(dialog.currentVersionLabel()->text(), AppVersion::text());
    } else {
        QCOMPARE(dialog.upToDateLabel()->text(), says);
    }
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Brena Camvox"));
    QCOMPARE(dialog.size(), QSize(420, 265));
    QVERIFY(dialog.isModal());
    // Without an offer, OK closes the dialog.
    QCOMPARE(dialog.okButton()->isVisible(), !offer);
    if (!offer) {
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QVERIFY(dialog.isHidden());
    }
}

// The notice depends on how far the update got. An archive that arrives with status 200 but fails
// a check gives kRefused, while an answer of 404 or 500 never becomes a download and gives
// kNotDownloaded.
void UpdateDialogTest::refusedArchive_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("notice");
    QTest::newRow("unsigned") << "unsigned" << kRefused;
    QTest::newRow("tampered") << "tampered" << kRefused;
    QTest::newRow("wrongly signed") << "wrong key" << kRefused;
    QTest::newRow("signed version not newer") << "not newer" << kRefused;
    QTest::newRow("older genuine under a newer MacVersion") << "older" << kRefused;
    QTest::newRow("error page in its place") << "error page" << kNotDownloaded;
    QTest::newRow("saved under another name") << "other name" << kRefused;
    QTest::newRow("no archive") << "404" << kNotDownloaded;
}

void UpdateDialogTest::refusedArchive()
{
    QFETCH(QString, kind);
    UpdateServerFixture fixture;
    const QByteArray archive = UpdateServerFixture::makeArchive();
    const QString archivePath = QLatin1String(UpdateServerFixture::kArchivePath);
    // The starting values describe an offer that would install: a newer version, and a signature
    // over that version and these bytes. Each branch below spoils one thing, so a refusal can be
    // traced to that one cause.
    QString version = kOffered;
    QString signature = fixture.signatureLine(kOffered, archive);
    QString installer;
    QByteArray served = archive;
    int status = 200;
    if (kind == QLatin1String("unsigned")) {
        signature.clear();
    } else if (kind == QLatin1String("tampered")) {
        // Flips a single bit near the end. The length stays the same and the signature still
        // belongs to the unchanged bytes, so only a check over the content can notice.
        served[served.size() - 10] = char(served.at(served.size() - 10) ^ 0x20);
    } else if (kind == QLatin1String("wrong key")) {
        // The signature is well formed and covers the right version and bytes, but a freshly
        // generated key made it.
        signature = fixture.signatureLine(kOffered, archive, UpdateSignature::generatePrivateKeyPem());
    } else if (kind == QLatin1String("not newer")) {
        // Version and signature agree here and the archive is genuine. What is left to refuse is
        // that the version equals the running one.
        version = AppVersion::text();
        signature = fixture.signatureLine(version, archive);
    } else if (kind == QLatin1String("older")) {
        // The description announces 1.3.1100.0 while the signature was made for 1.3.1080.0. This
        // is how an old but genuine archive would look if it were offered as a new one, so the
        // signed version has to match the announced one.
        signature = fixture.signatureLine(QStringLiteral("1.3.1080.0"), archive);
    } else if (kind == QLatin1String("error page")) {
        served = "<html><body>Internal error</body></html>";
        status = 500;
    } else if (kind == QLatin1String("other name")) {
        // Bytes, version and signature are all genuine, and the download itself succeeds. The
        // refusal comes from the file name alone.
        installer = fixture.base() + QStringLiteral("/files/Other.zip");
        fixture.server().setReply(QStringLiteral("/files/Other.zip"), 200, archive, "application/zip");
    } else if (kind == QLatin1String("404")) {
        served = "Not found";
        status = 404;
    }
    fixture.server().setReply(archivePath, status, served, "application/zip");
    fixture.serveDescription(fixture.description(version, signature, installer));
    QFETCH(QString, notice);

    auto dialog = openOffer();
    QSignalSpy closing(dialog.get(), &SwUpgradeDialog::closeSystemApp);
    // Yes also works on the up-to-date view's hidden button ("not newer").
    dialog->yesButton()->click();
    QCOMPARE(dialog->pages()->currentIndex(), 1);
    // The wait ends with a notice in place of "Downloading... please wait".
    QLabel *said = dialog->downloadNoticeLabel();
    QVERIFY(EventLoopWait::until([&]() { return said->isVisible() && said->text() == notice; }, 10000));
    QVERIFY(!dialog->progress()->isVisible());
    // A scheduled install step runs and changes nothing of it.
    QVERIFY(EventLoopWait::until([&]() { return !dialog->isInstallScheduled(); }, 10000));
    QVERIFY(dialog->isVisible());
    QCOMPARE(said->text(), notice);
    // These checks mean something only after the wait above. Made earlier, they would pass simply
    // because the install step had not run yet.
    QVERIFY(commands.isEmpty());
    QCOMPARE(closing.count(), 0);
    QVERIFY(!QFileInfo::exists(PlatformPaths::updateFolder() + QStringLiteral("install.sh")));
    // Cancel goes back to the offer; No closes.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QCOMPARE(dialog->pages()->currentIndex(), 0);
    // The "not newer" row shows the up-to-date view, which has OK in place of No.
    if (dialog->noButton()->isVisible())
        QTest::mouseClick(dialog->noButton(), Qt::LeftButton);
    else
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(stored(QStringLiteral("UpdateNotRemindChecked")).toInt(), 0);
}

// An installer address whose file name would leave the update folder is
// refused before anything is sent; the dialog says so at once.
void UpdateDialogTest::unsafeArchiveNameEndsTheWait()
{
    UpdateServerFixture fixture;
    const QByteArray archive = UpdateServerFixture::makeArchive();
    fixture.server().setReply(QLatin1String(UpdateServerFixture::kArchivePath), 200, archive, "application/zip");
    // The last part of the address decodes to ../MacUpdater.zip. Version and signature are
    // genuine, so nothing but the name can cause the refusal.
    fixture.serveDescription(fixture.description(kOffered, fixture.signatureLine(kOffered, archive),
                                                 fixture.base() + QStringLiteral("/files/..%2FMacUpdater.zip")));
    auto dialog = openOffer();
    QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
    QCOMPARE(dialog->pages()->currentIndex(), 1);
    QVERIFY(dialog->downloadNoticeLabel()->isVisible());
    QCOMPARE(dialog->downloadNoticeLabel()->text(), kNotDownloaded);
    QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("label_12"))->isVisible());
    QCOMPARE(fixture.server().count(QStringLiteral("/files/..%2FMacUpdater.zip")), 0);
    QVERIFY(!dialog->isInstallScheduled());
}

void UpdateDialogTest::genuineArchiveInstalls()
{
    UpdateServerFixture fixture;
    fixture.serveSignedOffer(kOffered, UpdateServerFixture::makeArchive());
    forward = true; // the real unzip and sh
    auto dialog = openOffer();
    // Created before the click so that no emission can be missed; the count of exactly 1 below
    // depends on it.
    QSignalSpy closing(dialog.get(), &SwUpgradeDialog::closeSystemApp);
    dialog->yesButton()->click();
    QVERIFY(EventLoopWait::until([&]() { return closing.count() > 0; }, 30000));
    QCOMPARE(closing.count(), 1);
    // updateFolder() ends with a slash, as the file names appended to it elsewhere show, but the
    // commands are given the folder without one. cleanPath() removes it so that the lists compare
    // equal.
    const QString folder = QDir::cleanPath(PlatformPaths::updateFolder());
    QCOMPARE(commands.size(), 2);
    QCOMPARE(commands.at(0), (QStringList{QStringLiteral("unzip"), QStringLiteral("-o"),
                                          QStringLiteral("MacUpdater.zip"), folder}));
    // The order is part of the check: install.sh exists only after unzip has unpacked the archive.
    QCOMPARE(commands.at(1), (QStringList{QStringLiteral("sh"), QStringLiteral("./install.sh"), folder}));
    // The recorded commands show only what was asked for. The marker shows that the unpacked
    // script really ran in the update folder.
    QFile marker(folder + QStringLiteral("/installed.marker"));
    QVERIFY(marker.open(QIODevice::ReadOnly));
    QCOMPARE(marker.readAll().trimmed(), QByteArray("installed"));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->progress()->value(), dialog->progress()->maximum());
}

void UpdateDialogTest::cancelBeforeInstallStillInstalls()
{
    UpdateServerFixture fixture;
    fixture.serveSignedOffer(kOffered, UpdateServerFixture::makeArchive());
    auto dialog = openOffer();
    // Replaces the short delay from openOffer(). It must be long enough for Cancel to be clicked
    // between the end of the download and the install step.
    dialog->setInstallDelay(1500);
    QSignalSpy closing(dialog.get(), &SwUpgradeDialog::closeSystemApp);
    dialog->yesButton()->click(); // returns when the download has ended
    QVERIFY(dialog->isInstallScheduled());
    QVERIFY(commands.isEmpty()); // the install step has not run yet
    // Once the download is complete, Cancel only switches the page back. The scheduled step stays
    // scheduled, still runs both commands and closes the dialog.
    dialog->cancelButton()->click();
    QCOMPARE(dialog->pages()->currentIndex(), 0);
    QVERIFY(EventLoopWait::until([&]() { return closing.count() > 0; }, 15000));
    // forward is false, so neither command was really started. The dialog still goes on from the
    // first to the second and then asks for the application to close.
    QCOMPARE(commands.size(), 2);
    QVERIFY(!dialog->isVisible());
}

void UpdateDialogTest::cancelAbortsRunningDownload()
{
    UpdateServerFixture fixture;
    fixture.serveDescription(fixture.description(kOffered, QString()));
    // The archive request is accepted but never answered, so the download can end only through
    // Cancel or the inactivity time.
    fixture.server().setHung(QLatin1String(UpdateServerFixture::kArchivePath), true);
    auto dialog = openOffer();
    dialog->setInstallDelay(0);
    QSignalSpy closing(dialog.get(), &SwUpgradeDialog::closeSystemApp);
    // Cancel is pressed while Yes waits on the download.
    SwUpgradeDialog *raw = dialog.get();
    // The click on Yes does not return while the download runs, so Cancel cannot simply be clicked
    // on the next line. It is clicked from a signal that arrives during that wait, at the moment
    // the fixture has received the archive request.
    QObject::connect(&fixture.server(), &FakeHttpServer::requestReceived, raw, [raw](const QString &path) {
        if (path == QLatin1String(UpdateServerFixture::kArchivePath))
            raw->cancelButton()->click();
    });
    dialog->yesButton()->click(); // returns once the download was abandoned
    QCOMPARE(fixture.server().count(QLatin1String(UpdateServerFixture::kArchivePath)), 1);
    QCOMPARE(dialog->pages()->currentIndex(), 0);
    QVERIFY(dialog->isVisible());
    // No progress showed every byte: no install step is scheduled.
    QVERIFY(!dialog->isInstallScheduled());
    QVERIFY(commands.isEmpty());
    QCOMPARE(closing.count(), 0);
}

void UpdateDialogTest::remindBox_data()
{
    QTest::addColumn<bool>("tick");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("version");
    QTest::newRow("ticked: 1 and the remote version") << true << 1 << kOffered;
    // Unticking clears only the flag. The version stays 1.3.1080.0 and is not replaced by the
    // offered one.
    QTest::newRow("unticked: 0, earlier version kept") << false << 0 << "1.3.1080.0";
}

void UpdateDialogTest::remindBox()
{
    QFETCH(bool, tick);
    QFETCH(int, flag);
    QFETCH(QString, version);
    // Seeds the opposite of the expected flag, so a dialog that stored nothing would fail. The
    // unticked row starts at 1 and must end at 0 although the box was never touched, which shows
    // that closing the dialog writes the flag.
    store(QStringLiteral("UpdateNotRemindChecked"), tick ? 0 : 1);
    store(QStringLiteral("UpdateRemindVersion"), QStringLiteral("1.3.1080.0"));
    UpdateServerFixture fixture;
    fixture.serveDescription(fixture.description(kOffered, QString()));
    auto dialog = openOffer();
    // The box starts unticked; ticking stores at once.
    if (tick) {
        dialog->remindBox()->setChecked(true);
        QCOMPARE(stored(QStringLiteral("UpdateNotRemindChecked")).toInt(), 1);
        QCOMPARE(stored(QStringLiteral("UpdateRemindVersion")).toString(), kOffered);
    }
    dialog->noButton()->click();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(stored(QStringLiteral("UpdateNotRemindChecked")).toInt(), flag);
    QCOMPARE(stored(QStringLiteral("UpdateRemindVersion")).toString(), version);
    // The close control stores the same.
    dialog->show();
    dialog->close();
    QCOMPARE(stored(QStringLiteral("UpdateNotRemindChecked")).toInt(), flag);
    QCOMPARE(stored(QStringLiteral("UpdateRemindVersion")).toString(), version);
}

void UpdateDialogTest::storedRemindTicksAndStores()
{
    store(QStringLiteral("UpdateNotRemindChecked"), 1);
    store(QStringLiteral("UpdateRemindVersion"), QStringLiteral("1.3.1080.0"));
    UpdateServerFixture fixture;
    fixture.serveDescription(fixture.description(kOffered, QString()));
    // As the settings dialog's Check for Update opens it.
    auto dialog = std::make_unique<SwUpgradeDialog>();
    dialog->setupDialog();
    // Ticking the box from code stores just as a user's click does, so the remembered version
    // moves from 1.3.1080.0 to the offered 1.3.1100.0. It has to follow setupDialog(), since the
    // offered version is not known before that.
    dialog->updateCheckedBox(stored(QStringLiteral("UpdateNotRemindChecked")).toInt() != 0);
    dialog->show();
    QVERIFY(dialog->isBoxChecked());
    QCOMPARE(stored(QStringLiteral("UpdateRemindVersion")).toString(), kOffered);
    QCOMPARE(stored(QStringLiteral("UpdateNotRemindChecked")).toInt(), 1);
}

void UpdateDialogTest::releaseNoteAndTitle()
{
    UpdateServerFixture fixture;
    fixture.serveDescription(fixture.description(kOffered, QString()));
    auto dialog = openOffer();
    QList<QUrl> opened;
    // Takes the place of the real opener, so no browser starts and the address can be compared.
    dialog->setLinkOpener([&opened](const QUrl &url) { opened << url; });
    QTest::mouseClick(dialog->releaseNoteLabel(), Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.at(0), QUrl(QString::fromLatin1(UpdateAddresses::kDefaultReleaseNote)));
    QCOMPARE(opened.at(0).scheme(), QStringLiteral("https"));
    QCOMPARE(opened.at(0).path(), QStringLiteral("/DownloadFile.aspx"));
    // Setting the texts again must keep the version read from the server and not bring back the
    // label's initial text.
    dialog->updateString();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Brena Camvox"));
    QCOMPARE(dialog->newVersionLabel()->text(), kOffered);
}

void UpdateDialogTest::releaseNoteOnlyWebAddresses_data()
{
    // A configured address that is no web address counts as none: the
    // maker's release note opens instead, never the configured text.
    const QString maker = QString::fromLatin1(UpdateAddresses::kDefaultReleaseNote);
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");
    QTest::newRow("https") << "https://127.0.0.1/DownloadFile.aspx?n=1&t=ServiceDownload"
                           << "https://127.0.0.1/DownloadFile.aspx?n=1&t=ServiceDownload";
    QTest::newRow("http") << "http://127.0.0.1/notes" << "http://127.0.0.1/notes";
    QTest::newRow("local file") << "file:///etc/passwd" << maker;
    QTest::newRow("bare path") << "/etc/passwd" << maker;
    QTest::newRow("script") << "javascript:alert(1)" << maker;
    QTest::newRow("another program's scheme") << "smb://127.0.0.1/share" << maker;
    // QUrl reads this as scheme https with an empty host, so a test of the scheme alone would let
    // it through.
    QTest::newRow("web scheme without host") << "https:relative" << maker;
}

void UpdateDialogTest::releaseNoteOnlyWebAddresses()
{
    QFETCH(QString, address);
    QFETCH(QString, opened);
    store(QStringLiteral("ReleaseNoteAddress"), address);
    UpdateServerFixture fixture;
    fixture.serveDescription(fixture.description(kOffered, QString()));
    auto dialog = openOffer();
    QList<QUrl> seen;
    dialog->setLinkOpener([&seen](const QUrl &url) { seen << url; });
    QTest::mouseClick(dialog->releaseNoteLabel(), Qt::LeftButton);
    // Comparing the whole list also proves that one click opens exactly one address.
    QCOMPARE(seen, QList<QUrl>{QUrl(opened)});
    QVERIFY(dialog->isVisible());
}

void UpdateDialogTest::sizeCapStopsDownloadWithNotice()
{
    UpdateServerFixture fixture;
    const QString endless = QStringLiteral("/files/endless/MacUpdater.zip");
    fixture.server().setReply(endless, 200, QByteArray(4096, 'z'), "application/zip");
    fixture.server().setEndless(endless, 1);
    // The signature covers other bytes than those served. That makes no difference here, because
    // the download stops before there is an archive to check.
    fixture.serveDescription(fixture.description(kOffered, fixture.signatureLine(kOffered, "whatever"),
                                                 fixture.base() + endless));
    auto dialog = openOffer();
    // 256 * 1024 is 262144 bytes, which the notice below gives as 256 KiB. A different cap here
    // changes the expected text.
    dialog->updater()->setSizeCap(256 * 1024);
    QVERIFY(dialog->downloadNoticeLabel()->isHidden());
    // The click returns once the download has ended.
    QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
    QCOMPARE(dialog->pages()->currentIndex(), 1);
    QVERIFY(dialog->downloadNoticeLabel()->isVisible());
    QCOMPARE(dialog->downloadNoticeLabel()->text(),
             QStringLiteral("The download was stopped: the update is larger than 256 KiB. Nothing was installed."));
    // A loose bound of 16 MiB. The fixture may have sent more than the updater read before the
    // connection closed, so the test asks only that sending stopped, not that it stopped exactly
    // at the cap.
    QVERIFY(fixture.server().sentEndless() < 64 * 256 * 1024);
    QCOMPARE(QDir(PlatformPaths::updateFolder()).entryList({QStringLiteral("*.zip")}, QDir::Files), QStringList());
    QVERIFY(!dialog->isInstallScheduled());
    QVERIFY(commands.isEmpty());
    // Cancel takes the user back to the offer.
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QCOMPARE(dialog->pages()->currentIndex(), 0);
    QVERIFY(dialog->isVisible());
}

// Widgets need a QApplication, which this macro creates. The moc output is included below because
// the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(UpdateDialogTest)
#include "tst_update_dialog.moc"

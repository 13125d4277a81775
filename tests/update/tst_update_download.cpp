// The updater's downloads against the kit's HTTP fixture on 127.0.0.1: the
// check's three results, failures that must not count as a download, the
// inactivity rule, refused addresses, the request's headers, the
// completion progress, the size caps and no file left by a download that did
// not end complete.
#include "EventLoopWait.h"
#include "TestEnvironment.h"
#include "UpdateServerFixture.h"
#include "foundation/AppVersion.h"
#include "platform/PlatformPaths.h"
#include "update/SWUpdater.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Runs the updater without any dialog, against answers scripted path by path on the fixture.
// checkSWVersion() and the download calls return only when the transfer has ended, so a test can
// compare the result on the next line. downloadSWFile() takes its address from the description, so
// a successful check has to come first, while downloadFile() is given its address directly. The
// tests share one update folder, and its listing shows what a transfer left behind.
class UpdateDownloadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(TestEnvironment::isIsolated()); }

    void check_data();
    void check();
    void closedPortIsNotFetched();
    void requestHeaders();
    void trickleKeepsDownloadAlive();
    void refusedAddresses_data();
    void refusedAddresses();
    void completionReportedOnce();
    void installerSavedUnderItsName();
    void unfinishedDownloadLeavesNoFile_data();
    void unfinishedDownloadLeavesNoFile();
    void sizeCap_data();
    void sizeCap();
    void descriptionHasItsOwnCap();
};

void UpdateDownloadTest::check_data()
{
    QTest::addColumn<QString>("serve");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("offered");
    QTest::newRow("newer") << "newer" << int(SWUpdater::NewerAvailable) << "1.3.1100.0";
    QTest::newRow("same version") << "same" << int(SWUpdater::UpToDate) << "";
    // A description that was fetched but names no version counts as up to date. NotFetched is kept
    // for transfers that failed.
    QTest::newRow("no version entry") << "no version" << int(SWUpdater::UpToDate) << "";
    QTest::newRow("404") << "404" << int(SWUpdater::NotFetched) << "";
    // The body offers a newer version, so only the status can lead to NotFetched.
    QTest::newRow("500 with a newer body") << "500" << int(SWUpdater::NotFetched) << "";
    QTest::newRow("redirect to a newer description") << "redirect" << int(SWUpdater::NotFetched) << "";
    QTest::newRow("stall") << "stall" << int(SWUpdater::NotFetched) << "";
}

void UpdateDownloadTest::check()
{
    QFETCH(QString, serve);
    QFETCH(int, result);
    QFETCH(QString, offered);
    UpdateServerFixture fixture;
    QVERIFY(fixture.isListening());
    const QString path = QLatin1String(UpdateServerFixture::kDescriptionPath);
    const QByteArray newer = fixture.description(QStringLiteral("1.3.1100.0"), QString()).toUtf8();
    if (serve == QLatin1String("newer"))
        fixture.serveDescription(QString::fromUtf8(newer));
    else if (serve == QLatin1String("same"))
        fixture.serveDescription(fixture.description(AppVersion::text(), QString()));
    else if (serve == QLatin1String("no version"))
        fixture.serveDescription(QStringLiteral("MacInstallerPath = \"x\"\n"));
    else if (serve == QLatin1String("500"))
        fixture.server().setReply(path, 500, newer, "text/plain");
    else if (serve == QLatin1String("redirect")) {
        // Both the redirect's own body and the page it points to offer a newer version. Reading
        // either one would give NewerAvailable and fail the row.
        fixture.server().setReply(path, 302, newer, "text/plain");
        fixture.server().setReplyHeader(path, "Location", (fixture.base() + QStringLiteral("/moved.cfg")).toUtf8());
        fixture.server().setReply(QStringLiteral("/moved.cfg"), 200, newer, "text/plain");
    } else if (serve == QLatin1String("stall"))
        fixture.server().setHung(path, true);

    SWUpdater updater;
    updater.setInactivityTimeout(300);
    // A marker value that shows whether the argument was written. It must survive unless a newer
    // version is found.
    QString version = QStringLiteral("unchanged");
    QCOMPARE(updater.checkSWVersion(&version), result);
    QCOMPARE(updater.checkCount(), 1);
    QCOMPARE(version, offered.isEmpty() ? QStringLiteral("unchanged") : offered);
    // One request in each row also means that a failed check is not tried again.
    QCOMPARE(fixture.server().count(path), 1);
    QCOMPARE(fixture.server().count(QStringLiteral("/moved.cfg")), 0); // a redirect is not followed
}

void UpdateDownloadTest::closedPortIsNotFetched()
{
    // tests/isolated.sh points the update server at a closed port.
    QCOMPARE(qgetenv("CAMVOX_UPDATE_SERVER"), QByteArray("http://127.0.0.1:1"));
    SWUpdater updater;
    QCOMPARE(updater.checkSWVersion(nullptr), int(SWUpdater::NotFetched));
}

void UpdateDownloadTest::requestHeaders()
{
    UpdateServerFixture fixture;
    fixture.serveDescription(fixture.description(QStringLiteral("1.3.1100.0"), QString()));
    SWUpdater updater;
    // The version argument may be null even when a newer version is found; the result is still
    // returned.
    QCOMPARE(updater.checkSWVersion(nullptr), int(SWUpdater::NewerAvailable));
    // value(0) gives an empty Request if none arrived, so the comparisons below fail cleanly where
    // an index would run out of range.
    const FakeHttpServer::Request request =
        fixture.server().requestsTo(QLatin1String(UpdateServerFixture::kDescriptionPath)).value(0);
    QCOMPARE(request.method, QStringLiteral("GET"));
    QCOMPARE(request.headers.value("user-agent"), QByteArray("Test"));
    QCOMPARE(request.headers.value("connection").toLower(), QByteArray("keep-alive"));
}

void UpdateDownloadTest::trickleKeepsDownloadAlive()
{
    UpdateServerFixture fixture;
    const QByteArray body(4000, 'z');
    fixture.server().setReply(QStringLiteral("/files/slow.zip"), 200, body, "application/zip");
    // 20 parts, one every 100 ms: about 2 s in all, far beyond the inactivity time.
    fixture.server().setTrickle(QStringLiteral("/files/slow.zip"), 200, 100);
    SWUpdater updater;
    // The limit applies to the gap between parts, not to the whole transfer. Gaps of 100 ms stay
    // far below 1500 ms, while the total of about 2 s goes beyond it.
    updater.setInactivityTimeout(1500);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(updater.downloadFile(QUrl(fixture.base() + QStringLiteral("/files/slow.zip"))));
    // Guards the test itself: had the body arrived faster than the limit, success would prove
    // nothing about the rule.
    QVERIFY(clock.elapsed() >= 1500); // it outlived the inactivity time
    QFile saved(PlatformPaths::updateFolder() + QStringLiteral("slow.zip"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), body);
}

void UpdateDownloadTest::refusedAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("file address") << "file:///etc/hostname";
    // The names are judged after decoding: ..%2F becomes ../ and %2E%2E becomes two dots, both of
    // which lead out of the update folder.
    QTest::newRow("encoded ../") << "/files/..%2F";
    QTest::newRow("encoded ../ and a name") << "/files/..%2Fescaped.zip";
    QTest::newRow("encoded ..") << "/files/%2E%2E";
    QTest::newRow("empty last part") << "/files/";
    QTest::newRow("NUL in the name") << "/files/a%00b.zip";
    QTest::newRow("ftp") << "ftp://127.0.0.1/MacUpdater.zip";
    QTest::newRow("EOF (no installer entry)") << "EOF";
}

void UpdateDownloadTest::refusedAddresses()
{
    QFETCH(QString, address);
    UpdateServerFixture fixture;
    const QString url = address.startsWith(QLatin1Char('/')) ? fixture.base() + address : address;
    fixture.serveDescription(fixture.description(QStringLiteral("1.3.1100.0"), QString(), url));
    // These paths would be answered with 200, so a download that is wrongly attempted would
    // succeed and show up below, where a 404 would hide it.
    fixture.server().setReply(QStringLiteral("/files/..%2F"), 200, "x");
    fixture.server().setReply(QStringLiteral("/files/..%2Fescaped.zip"), 200, "x");
    SWUpdater updater;
    QCOMPARE(updater.checkSWVersion(nullptr), int(SWUpdater::NewerAvailable));
    QTemporaryDir outside;
    QVERIFY(!updater.downloadSWFile());
    QVERIFY(!updater.downloadFile(QUrl(url)));
    // Nothing was asked for, nothing landed outside the folder.
    QCOMPARE(fixture.server().requests.size(), 1);
    // cleanPath() has to remove the trailing slash first. With it, QFileInfo::path() would return
    // the update folder itself and not its parent.
    const QString parent = QFileInfo(QDir::cleanPath(PlatformPaths::updateFolder())).path();
    QCOMPARE(QDir(parent).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("SWUpdater")});
    QCOMPARE(QDir(PlatformPaths::updateFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QStringLiteral("update.cfg")});
}

void UpdateDownloadTest::completionReportedOnce()
{
    UpdateServerFixture fixture;
    const QByteArray body(300000, 'q');
    fixture.server().setReply(QStringLiteral("/files/big.zip"), 200, body, "application/zip");
    SWUpdater updater;
    QSignalSpy progress(&updater, &SWUpdater::dataReadProgress);
    QVERIFY(updater.downloadFile(QUrl(fixture.base() + QStringLiteral("/files/big.zip"))));
    int complete = 0;
    for (const QList<QVariant> &report : progress) {
        // No report may run past the real size. Exactly one may read 300000 of 300000, so a
        // listener can take that report as the end of the download.
        QVERIFY(report.at(0).toLongLong() <= body.size());
        if (report.at(0).toLongLong() == body.size() && report.at(1).toLongLong() == body.size())
            ++complete;
    }
    QCOMPARE(complete, 1);
}

void UpdateDownloadTest::installerSavedUnderItsName()
{
    UpdateServerFixture fixture;
    fixture.serveDescription(fixture.description(QStringLiteral("1.3.1100.0"), QString(),
                                                 fixture.base() + QStringLiteral("/files/Other%20Name.zip")));
    fixture.server().setReply(QStringLiteral("/files/Other%20Name.zip"), 200, "archive", "application/zip");
    SWUpdater updater;
    QCOMPARE(updater.checkSWVersion(nullptr), int(SWUpdater::NewerAvailable));
    QVERIFY(updater.downloadSWFile());
    // The name on disk is the decoded last part of the address, with %20 turned into a space,
    // while the request keeps the encoded form.
    QVERIFY(QFileInfo(PlatformPaths::updateFolder() + QStringLiteral("Other Name.zip")).isFile());
    QVERIFY(!QFileInfo::exists(PlatformPaths::updateFolder() + QStringLiteral("MacUpdater.zip")));
}

void UpdateDownloadTest::unfinishedDownloadLeavesNoFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("error answer") << "error";
    QTest::newRow("no data within the inactivity time") << "stall";
    QTest::newRow("cancelled halfway") << "cancel";
}

void UpdateDownloadTest::unfinishedDownloadLeavesNoFile()
{
    QFETCH(QString, kind);
    UpdateServerFixture fixture;
    const QString path = QStringLiteral("/files/MacUpdater.zip");
    const QByteArray body(8000, 'u');
    if (kind == QLatin1String("error")) {
        fixture.server().setReply(path, 500, body, "application/zip");
    } else if (kind == QLatin1String("stall")) {
        fixture.server().setReply(path, 200, body, "application/zip");
        // The first 1000 bytes do arrive, so there is partial content to clean up when the 500 ms
        // limit ends the transfer.
        fixture.server().setTrickle(path, 1000, 60000); // the first part, then nothing for a minute
    } else {
        fixture.server().setReply(path, 200, body, "application/zip");
        // Parts arrive every 50 ms, well inside the limit of 500 ms, so only the abort can end
        // this transfer early.
        fixture.server().setTrickle(path, 1000, 50);
    }
    SWUpdater updater;
    updater.setInactivityTimeout(500);
    if (kind == QLatin1String("cancel")) {
        // The abort comes from inside the progress signal while downloadFile() is still waiting.
        // At 3000 of 8000 bytes, part of the body has been received and the rest is still to come.
        QObject::connect(&updater, &SWUpdater::dataReadProgress, &updater, [&updater](qint64 bytesRead, qint64) {
            if (bytesRead >= 3000)
                updater.abortDownload();
        });
    }
    QVERIFY(!updater.downloadFile(QUrl(fixture.base() + path)));
    // Lists every kind of entry, so a partial file under a temporary name would be noticed too.
    QCOMPARE(QDir(PlatformPaths::updateFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void UpdateDownloadTest::sizeCap_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("complete");
    QTest::newRow("announced beyond the cap") << "announced" << false;
    QTest::newRow("endless answer") << "endless" << false;
    QTest::newRow("exactly the cap") << "exact" << true;
}

void UpdateDownloadTest::sizeCap()
{
    QFETCH(QString, kind);
    QFETCH(bool, complete);
    constexpr qint64 cap = 64 * 1024;
    UpdateServerFixture fixture;
    const QString path = QStringLiteral("/files/MacUpdater.zip");
    if (kind == QLatin1String("announced")) {
        // One byte over the cap, 65537 against 65536. Together with the row of exactly 65536
        // bytes, which must succeed, this shows that the cap itself is still allowed.
        fixture.server().setReply(path, 200, QByteArray(cap + 1, 'a'), "application/zip");
    } else if (kind == QLatin1String("endless")) {
        fixture.server().setReply(path, 200, QByteArray(4096, 'e'), "application/zip");
        fixture.server().setEndless(path, 1);
    } else {
        fixture.server().setReply(path, 200, QByteArray(cap, 'x'), "application/zip");
    }
    SWUpdater updater;
    // Read before setSizeCap() changes it, so this checks the default of a new updater: 1 << 30
    // bytes, which is 1 GiB.
    QCOMPARE(updater.sizeCap(), SWUpdater::kMaxDownloadBytes);
    QCOMPARE(SWUpdater::kMaxDownloadBytes, qint64(1) << 30);
    updater.setSizeCap(cap);
    QCOMPARE(updater.downloadFile(QUrl(fixture.base() + path)), complete);
    // downloadFile() returns only true or false; lastStop() tells a size stop apart from other
    // failures.
    QCOMPARE(updater.lastStop(), complete ? SWUpdater::Stop::Complete : SWUpdater::Stop::TooLarge);
    const QString saved = PlatformPaths::updateFolder() + QStringLiteral("MacUpdater.zip");
    QCOMPARE(QFileInfo::exists(saved), complete);
    if (complete)
        QCOMPARE(QFileInfo(saved).size(), cap);
    // An endless answer was left after little more than the cap.
    QVERIFY2(fixture.server().sentEndless() < 64 * cap, qPrintable(QString::number(fixture.server().sentEndless())));
}

void UpdateDownloadTest::descriptionHasItsOwnCap()
{
    UpdateServerFixture fixture;
    QByteArray description = fixture.description(QStringLiteral("1.3.1100.0"), QString()).toUtf8();
    // The padding alone is as long as the cap, so the version entry in front of it pushes the
    // total over. Since that entry comes first, an updater that cut the text at the cap and read
    // the rest would wrongly report a newer version.
    description += QByteArray(SWUpdater::kMaxDescriptionBytes, '#');
    fixture.server().setReply(QLatin1String(UpdateServerFixture::kDescriptionPath), 200, description, "text/plain");
    SWUpdater updater;
    QString version;
    QCOMPARE(updater.checkSWVersion(&version), int(SWUpdater::NotFetched));
    QVERIFY(version.isEmpty());
    QVERIFY(!QFileInfo::exists(PlatformPaths::updateFolder() + QStringLiteral("update.cfg")));
}

// No widgets are used, so a QCoreApplication is enough to provide the event loop that the network
// code needs.
QTEST_GUILESS_MAIN(UpdateDownloadTest)
#include "tst_update_download.moc"

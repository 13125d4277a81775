// The updater's rules without a network: version order, the update.cfg line
// rule, emptying folders, the private update folder, the addresses, the
// archive verification and the signing tool.
#include "TestEnvironment.h"
#include "UpdateServerFixture.h"
#include "foundation/AppVersion.h"
#include "platform/OutsideAddressSeam.h"
#include "platform/PlatformPaths.h"
#include "platform/PrivateFolder.h"
#include "update/DeleteDir.h"
#include "update/SWUpdater.h"
#include "update/UpdateAddresses.h"
#include "update/UpdateInstaller.h"
#include "update/UpdateSignature.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Succeeds only if the file opens and the write accepts as many bytes as were given. Truncate
// replaces earlier content, so a row can write update.cfg again, but the parent folder must
// already exist because QFile creates none.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Callers append file names straight to this path, so they count on a separator at its end. Where
// the folder itself is meant, as a link or for remove(), they first strip that separator with
// cleanPath().
QString folder()
{
    return PlatformPaths::updateFolder();
}

} // namespace

// The cases share two things that outlive a single row: the one update folder on disk and the
// verifying key held for the whole process. cleanup() resets both after each row. Constructing an
// SWUpdater empties the update folder, so a case has to create it before writing the files it
// wants read.
class UpdateRulesTest : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the remaining cases, which matters because they delete
    // folders and rewrite files at the paths the environment supplies.
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        QCOMPARE(SWUpdater::getCurrentSWVersion(), AppVersion::text());
    }
    void cleanup()
    {
        // The key is process-wide, so one installed by an UpdateServerFixture would otherwise stay
        // in force for the next case.
        UpdateSignature::setVerifyingKeyForTest(QByteArray());
        // Leave a usable update folder for the next case.
        QFile::remove(QDir::cleanPath(folder()));
        // The remove() above takes away a symbolic link left by refusedUpdateFolder(), even a
        // dangling one, and not what it points to. On a real folder it fails and changes nothing,
        // so its result is ignored and only this call decides.
        QVERIFY(PrivateFolder::ensureUpdateFolder());
    }

    void versionOrder_data();
    void versionOrder();
    void descriptionLine_data();
    void descriptionLine();
    void deleteDirKeepsLinkTargets();
    void deleteDirRecreates();
    void updateFolderIsPrivate();
    void refusedUpdateFolder_data();
    void refusedUpdateFolder();
    void addresses_data();
    void addresses();
    void verification_data();
    void verification();
    void signingTool();
};

// Fields are compared as numbers from the left, and the first difference decides: 1.4 against
// 1.3.1076.0 is settled by 4 > 3, without a third or fourth field. Equal versions are not newer.
void UpdateRulesTest::versionOrder_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("newer");
    QTest::newRow("later build") << "1.3.1076.0" << "1.3.1100.0" << true;
    QTest::newRow("same") << "1.3.1076.0" << "1.3.1076.0" << false;
    QTest::newRow("two fields") << "1.3.1076.0" << "1.4" << true;
    // "EOF" is what getVersionString() returns when it finds no value, so a failed lookup must not
    // look like an offer.
    QTest::newRow("EOF") << "1.3.1076.0" << "EOF" << false;
    QTest::newRow("fifth field ignored") << "1.3.1076.0" << "1.3.1076.0.5" << false;
    QTest::newRow("remind default") << "1.0.0.1" << "1.3.1076.0" << true;
    // Compared as text, "10" would sort before "2" and the update would be missed.
    QTest::newRow("numbers, not text") << "2.0.0.0" << "10.0.0.0" << true;
    // 999 < 1076 decides in the third field, so the larger fourth field, 9 against 0, no longer
    // counts.
    QTest::newRow("older") << "1.3.1076.0" << "1.3.999.9" << false;
    // The fields read as 1, 3, 1077 and 0 despite the blanks and the plus sign, and 1077 > 1076
    // makes it newer.
    QTest::newRow("blanks and sign") << "1.3.1076.0" << " 1. +3 .1077 .0" << true;
    QTest::newRow("beyond 32 bits is 0") << "1.3.1076.0" << "1.3.99999999999.0" << false;
    // -1 is below 0 in the third field and ends the comparison there. Dropping the minus sign, or
    // going on to the 5, would wrongly give true.
    QTest::newRow("negative field") << "1.3.0.0" << "1.3.-1.5" << false;
    QTest::newRow("empty base") << "" << "0.0.0.1" << true;
}

void UpdateRulesTest::versionOrder()
{
    QFETCH(QString, base);
    QFETCH(QString, candidate);
    QFETCH(bool, newer);
    QCOMPARE(SWUpdater::isNeedShowUpdate(base, candidate), newer);
}

// A value is taken from the first line that begins with the key, and only a line with exactly two
// quotes yields the text between them. "EOF" is the answer when no line qualifies.
void UpdateRulesTest::descriptionLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("quoted") << QByteArray("MacVersion = \"1.3.1100.0\"\n") << "1.3.1100.0";
    QTest::newRow("no quotes: the whole line") << QByteArray("MacVersion = 1.3.1100.0\n") << "MacVersion = 1.3.1100.0";
    QTest::newRow("one quote: the whole line") << QByteArray("MacVersion \"1.3\n") << "MacVersion \"1.3";
    // The expected value is empty, not the 1.3.1100.0 between the first pair of quotes.
    QTest::newRow("four quotes: empty") << QByteArray("MacVersion = \"1.3.1100.0\" \"x\"\n") << "";
    QTest::newRow("leading blanks do not count") << QByteArray("  MacVersion = \"1.3.1100.0\"\n") << "EOF";
    QTest::newRow("first of two") << QByteArray("MacVersion=\"1.3.1100.0\"\nMacVersion=\"9.9.9.9\"\n") << "1.3.1100.0";
    QTest::newRow("case-sensitive") << QByteArray("macversion = \"1.3.1100.0\"\n") << "EOF";
    // The lines end in CR LF here, and the carriage return must not end up in the value.
    QTest::newRow("other keys ignored") << QByteArray("Win = \"x\"\r\nMacVersion = \"1.5\"\r\n") << "1.5";
    // The bytes c3 a9 are one character in UTF-8; reading them one byte at a time would give two.
    QTest::newRow("UTF-8") << QByteArray("MacVersion = \"1.5 \xc3\xa9\"\n") << QString::fromUtf8("1.5 \xc3\xa9");
    QTest::newRow("no such key") << QByteArray("MacInstallerPath = \"x\"\n") << "EOF";
    QTest::newRow("empty file") << QByteArray() << "EOF";
}

void UpdateRulesTest::descriptionLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, value);
    // Must come before writeFile(), since the constructor empties the folder and would delete the
    // update.cfg under test.
    SWUpdater updater;
    QVERIFY(writeFile(folder() + QStringLiteral("update.cfg"), text));
    QCOMPARE(updater.getVersionString(QStringLiteral("update.cfg"), QStringLiteral("MacVersion")), value);
    // The remote version has to come from the same file and key as the direct lookup above.
    QCOMPARE(updater.getRemoteSWVersion(), value);
    // A file that does not exist gives the same answer as a key that is not in the file.
    QCOMPARE(updater.getVersionString(QStringLiteral("missing.cfg"), QStringLiteral("MacVersion")),
             QStringLiteral("EOF"));
    // A version that is the whole line reads as 0 in its first field.
    if (!value.startsWith(QLatin1Char('1')))
        QVERIFY(!updater.mySWVersionIsOlder());
}

// Builds a tree with hidden entries and three kinds of link, deletes it, and then checks that the
// folder the links lead to is unchanged.
void UpdateRulesTest::deleteDirKeepsLinkTargets()
{
    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    QVERIFY(writeFile(outside.filePath(QStringLiteral("keep.txt")), "keep"));
    QTemporaryDir work;
    const QString target = work.filePath(QStringLiteral("emptied"));
    // Hidden entries need their own filter flag in a Qt listing. One that was overlooked would
    // keep its folder from being empty, and so from being removed.
    QVERIFY(QDir().mkpath(target + QStringLiteral("/sub/.hidden")));
    QVERIFY(writeFile(target + QStringLiteral("/sub/.hidden/.file"), "x"));
    QVERIFY(writeFile(target + QStringLiteral("/.dot"), "x"));
    QVERIFY(QFile::link(outside.path(), target + QStringLiteral("/linkToFolder")));
    QVERIFY(QFile::link(outside.filePath(QStringLiteral("keep.txt")), target + QStringLiteral("/sub/linkToFile")));
    // The target does not exist, and QFileInfo::exists() answers false for such a link, so
    // deletion guarded by that test would leave it behind.
    QVERIFY(QFile::link(work.filePath(QStringLiteral("nothing")), target + QStringLiteral("/dangling")));

    // With 0 the folder itself goes too; with 1, as in deleteDirRecreates(), an empty folder
    // remains.
    QVERIFY(deleteDir(target, 0));
    QVERIFY(!QFileInfo::exists(target));
    QVERIFY(QFileInfo(outside.filePath(QStringLiteral("keep.txt"))).isFile());
    // The one entry is keep.txt, so nothing was added to or taken from the linked folder.
    QCOMPARE(QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
}

void UpdateRulesTest::deleteDirRecreates()
{
    QTemporaryDir work;
    const QString target = work.filePath(QStringLiteral("a/b"));
    QVERIFY(deleteDir(target, 1)); // missing: created with its parents
    QVERIFY(QFileInfo(target).isDir());
    QVERIFY(writeFile(target + QStringLiteral("/f"), "x"));
    QVERIFY(deleteDir(target, 1));
    QVERIFY(QFileInfo(target).isDir());
    // Hidden and System widen the listing to dot files and dangling links, so a leftover of either
    // kind would show.
    QVERIFY(QDir(target).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    // A folder that is already missing counts as success with 0, and it is not created on the way.
    QVERIFY(deleteDir(work.filePath(QStringLiteral("none")), 0));
    QVERIFY(!QFileInfo::exists(work.filePath(QStringLiteral("none"))));
}

void UpdateRulesTest::updateFolderIsPrivate()
{
    const QString path = QDir::cleanPath(folder());
    QVERIFY(path.startsWith(QDir::cleanPath(QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")))));
    // Written before the updater exists, so that its constructor has something to remove.
    QVERIFY(writeFile(folder() + QStringLiteral("old.zip"), "old"));
    SWUpdater updater; // empties it
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(!QFileInfo::exists(folder() + QStringLiteral("old.zip")));
    // Whoever may write to the parent can rename or replace the folder inside it, so both levels
    // are checked: the parent with true, the folder itself with false.
    QVERIFY(PrivateFolder::passes(QFileInfo(path).path(), true));
    QVERIFY(PrivateFolder::passes(path, false));
}

void UpdateRulesTest::refusedUpdateFolder_data()
{
    QTest::addColumn<bool>("link");
    QTest::newRow("symbolic link") << true;
    QTest::newRow("owned by someone else") << false;
}

void UpdateRulesTest::refusedUpdateFolder()
{
    QFETCH(bool, link);
    const QString path = QDir::cleanPath(folder());
    // The place has to be free first: QFile::link() does not overwrite, and mkdir() fails on an
    // existing folder.
    QVERIFY(deleteDir(path, 0));
    QTemporaryDir outside;
    QVERIFY(writeFile(outside.filePath(QStringLiteral("update.cfg")), "MacVersion = \"9.0.0.0\"\n"));
    if (link) {
        QVERIFY(QFile::link(outside.path(), path));
    } else {
        if (::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");
        QVERIFY(QDir().mkdir(path));
        QVERIFY(writeFile(path + QStringLiteral("/update.cfg"), "MacVersion = \"9.0.0.0\"\n"));
        // Root can still read and write this folder after the chown, so a refusal has to come from
        // checking the owner and not from a permission error.
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    const QString seen = link ? outside.path() : path;
    {
        SWUpdater updater; // would empty it
        QVERIFY(!PrivateFolder::ensureUpdateFolder());
        QCOMPARE(updater.getRemoteSWVersion(), QStringLiteral("EOF"));
        QVERIFY(!updater.downloadFile(QUrl(QStringLiteral("http://127.0.0.1:1/new.zip"))));
        QCOMPARE(updater.checkSWVersion(nullptr), int(SWUpdater::NotFetched));
        QVERIFY(!UpdateInstaller::install(folder(), AppVersion::text()));
    }
    // Exactly the original file is left: the constructor emptied nothing and the download added
    // nothing.
    QCOMPARE(QDir(seen).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{QStringLiteral("update.cfg")});
    // cleanup() could not do this, since its QFile::remove() does not delete a folder and
    // ensureUpdateFolder() would go on refusing this one.
    if (!link)
        QVERIFY(QDir(path).removeRecursively());
}

// For the server, the environment variable goes before the setting and the setting before the
// default. The server comes back with a slash at its end, while the release note address is
// returned as it was set.
void UpdateRulesTest::addresses_data()
{
    QTest::addColumn<QByteArray>("seam");
    QTest::addColumn<QString>("serverSetting");
    QTest::addColumn<QString>("noteSetting");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("note");
    const QString defaultNote = QLatin1String(UpdateAddresses::kDefaultReleaseNote);
    QTest::newRow("defaults") << QByteArray() << "" << "" << QString::fromLatin1(UpdateAddresses::kDefaultServer)
                              << defaultNote;
    QTest::newRow("settings") << QByteArray() << "https://updates.example.test/base" << "https://notes.example.test/n"
                              << "https://updates.example.test/base/" << "https://notes.example.test/n";
    // Addresses with the file and ftp schemes are passed over, and the defaults apply as if
    // nothing had been set.
    QTest::newRow("not web addresses") << QByteArray() << "file:///etc/" << "ftp://x/y"
                                       << QString::fromLatin1(UpdateAddresses::kDefaultServer) << defaultNote;
    QTest::newRow("seam first") << QByteArray("http://127.0.0.1:4711") << "https://updates.example.test/"
                                << "" << "http://127.0.0.1:4711/" << defaultNote;
}

void UpdateRulesTest::addresses()
{
    QFETCH(QByteArray, seam);
    QFETCH(QString, serverSetting);
    QFETCH(QString, noteSetting);
    QFETCH(QString, server);
    QFETCH(QString, note);
    const QByteArray saved = qgetenv(OutsideAddressSeam::kUpdateServerVariable);
    QCOMPARE(saved, QByteArray("http://127.0.0.1:1")); // tests/isolated.sh: a closed port
    if (seam.isEmpty())
        qunsetenv(OutsideAddressSeam::kUpdateServerVariable);
    else
        qputenv(OutsideAddressSeam::kUpdateServerVariable, seam);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    {
        // The inner block ends the QSettings object, whose destructor writes the file, before
        // UpdateAddresses reads it.
        QSettings s(file, QSettings::IniFormat);
        s.setValue(QStringLiteral("Update/ServerAddress"), serverSetting);
        s.setValue(QStringLiteral("Update/ReleaseNoteAddress"), noteSetting);
    }
    // The results are collected first and compared after the variable is restored. A failing
    // QCOMPARE returns at once and would leave the changed variable to later cases.
    const QString gotServer = UpdateAddresses::server(file);
    const QString gotNote = UpdateAddresses::releaseNote(file);
    const QString description = UpdateAddresses::descriptionAddress(file);
    qputenv(OutsideAddressSeam::kUpdateServerVariable, saved);
    QCOMPARE(gotServer, server);
    QCOMPARE(gotNote, note);
    // The path is appended directly to the server, so a setting ending in /base gives
    // /base/Camvox/check4Update/update.cfg.
    QCOMPARE(description, server + QStringLiteral("Camvox/check4Update/update.cfg"));
}

// Only the genuine row passes. The others each spoil one thing, so a refusal points to the rule
// that caused it.
void UpdateRulesTest::verification_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("passes");
    QTest::newRow("genuine") << "genuine" << true;
    QTest::newRow("unsigned") << "unsigned" << false;
    QTest::newRow("tampered") << "tampered" << false;
    QTest::newRow("wrongly signed") << "wrong key" << false;
    QTest::newRow("signed version not newer") << "not newer" << false;
    // The signature covers the version together with the archive, so one made for 1.3.1080.0 does
    // not fit a description that says 1.3.1100.0.
    QTest::newRow("older genuine under a newer MacVersion") << "older" << false;
    QTest::newRow("error page in its place") << "error page" << false;
    QTest::newRow("no archive") << "missing" << false;
    QTest::newRow("signature not base64") << "garbled" << false;
    QTest::newRow("archive is a link") << "link" << false;
}

void UpdateRulesTest::verification()
{
    QFETCH(QString, kind);
    QFETCH(bool, passes);
    UpdateServerFixture fixture; // its key becomes the verifying key
    // Empties the update folder, so no archive from an earlier row can stand in for the missing
    // one.
    SWUpdater updater;
    const QByteArray archive = UpdateServerFixture::makeArchive();
    QVERIFY(!archive.isEmpty());
    const QString offered = QStringLiteral("1.3.1100.0");
    QString version = offered;
    QString signature = fixture.signatureLine(offered, archive);
    // `saved` is what reaches the disk, while `archive` remains what was signed. The tampered row
    // flips the lowest bit of one middle byte, which leaves the size unchanged.
    QByteArray saved = archive;
    if (kind == QLatin1String("unsigned"))
        signature.clear();
    else if (kind == QLatin1String("tampered"))
        saved[saved.size() / 2] = char(saved.at(saved.size() / 2) ^ 0x01);
    else if (kind == QLatin1String("wrong key"))
        signature = fixture.signatureLine(offered, archive, UpdateSignature::generatePrivateKeyPem());
    else if (kind == QLatin1String("not newer")) {
        // Description and signature agree on the running version, so only the rule that an update
        // must be newer can refuse this row.
        version = AppVersion::text();
        signature = fixture.signatureLine(version, archive);
    }
    else if (kind == QLatin1String("older"))
        signature = fixture.signatureLine(QStringLiteral("1.3.1080.0"), archive);
    else if (kind == QLatin1String("error page"))
        saved = "<html><body>404 Not Found</body></html>";
    else if (kind == QLatin1String("garbled"))
        signature = QStringLiteral("MacSignature = \"not*base64\"");
    QVERIFY(writeFile(folder() + QStringLiteral("update.cfg"), fixture.description(version, signature).toUtf8()));
    if (kind == QLatin1String("link")) {
        // The folder lives only until the end of this block, so verify() is called inside it.
        // Later the link would dangle and be refused for a different reason.
        QTemporaryDir outside;
        QVERIFY(writeFile(outside.filePath(QStringLiteral("a.zip")), archive));
        QVERIFY(QFile::link(outside.filePath(QStringLiteral("a.zip")), folder() + QStringLiteral("MacUpdater.zip")));
        QCOMPARE(UpdateInstaller::verify(folder(), AppVersion::text()), passes);
        return;
    }
    if (kind != QLatin1String("missing"))
        QVERIFY(writeFile(folder() + QStringLiteral("MacUpdater.zip"), saved));
    QCOMPARE(UpdateInstaller::verify(folder(), AppVersion::text()), passes);
}

// Runs the signing program as a separate process and feeds its output to the verification, so the
// two must agree on the format and on what is signed.
void UpdateRulesTest::signingTool()
{
    UpdateServerFixture fixture;
    SWUpdater updater; // an empty update folder
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("release-key.pem"));
    const QString archivePath = dir.filePath(QStringLiteral("MacUpdater.zip"));
    const QByteArray archive = UpdateServerFixture::makeArchive();
    QVERIFY(writeFile(key, fixture.privateKeyPem));
    QVERIFY(writeFile(archivePath, archive));
    QProcess tool;
    tool.start(TestEnvironment::binaryFolder() + QStringLiteral("/camvox-updatesign"),
               {key, QStringLiteral("1.3.1100.0"), archivePath});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    // trimmed() drops the line end, so the text can go into the description like a line made by
    // the fixture.
    const QString line = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    QVERIFY(line.startsWith(QStringLiteral("MacSignature = \"")));
    QVERIFY(!line.contains(QStringLiteral("PRIVATE")));
    // The tool's line makes the archive pass.
    QVERIFY(writeFile(folder() + QStringLiteral("update.cfg"), fixture.description(QStringLiteral("1.3.1100.0"), line).toUtf8()));
    QVERIFY(writeFile(folder() + QStringLiteral("MacUpdater.zip"), archive));
    QVERIFY(UpdateInstaller::verify(folder(), AppVersion::text()));
    // A key file without a private key is refused.
    QProcess refused;
    // The archive takes the place of the key file; the other arguments match the run that
    // succeeded, so only the key can be the cause.
    refused.start(TestEnvironment::binaryFolder() + QStringLiteral("/camvox-updatesign"),
                  {archivePath, QStringLiteral("1.3.1100.0"), archivePath});
    QVERIFY(refused.waitForFinished(30000));
    QVERIFY(refused.exitCode() != 0);
    // Nothing on standard output means a caller that captures it cannot take a partial line for a
    // signature.
    QVERIFY(refused.readAllStandardOutput().isEmpty());
}

// The guiless main creates no GUI application, so these cases need no display.
QTEST_GUILESS_MAIN(UpdateRulesTest)
#include "tst_update_rules.moc"

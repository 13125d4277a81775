// The start-up's rules without a window: the version comparison, the
// administrator answer, the data folder table (what is kept, set aside,
// removed and copied) and the access rights of the data folder.
#include "TestEnvironment.h"
#include "platform/PlatformPaths.h"
#include "startup/DataFolderSetup.h"
#include "startup/FilePermissions.h"
#include "startup/PermissionAnswer.h"
#include "startup/VersionCompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <sys/stat.h>

namespace {

// Puts files into the throw-away data root, makes one call to the start-up code and compares what
// is on disk afterwards; the version and administrator rules are plain tables without files. The
// small helpers turn a failure into a value that no test expects, "<missing>" for the contents or
// -1 for the mode, so a comparison fails and shows why. Before and after each data row the shared
// and the legacy folder are deleted, so no case sees the files of another.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too, so a test does not go on with half a file.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

int modeOf(const QString &path)
{
    struct stat st;
    // lstat reports on a link itself and not on its target. The mask keeps the set-group-id bit,
    // which QFile::permissions does not report.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

QStringList backups()
{
    return QDir(PlatformPaths::productFolder())
        .entryList({QStringLiteral("CamvoxDB.db.bak-*")}, QDir::Files, QDir::Name);
}

} // namespace

class StartupRulesTest : public QObject
{
    Q_OBJECT

private slots:
    // Has to pass before anything else, because clean() deletes whole folders: outside the
    // throw-away root that would be a user's data. When it fails, Qt Test runs none of the tests.
    void initTestCase() { QVERIFY(TestEnvironment::isIsolated()); }
    void init() { clean(); }
    void cleanup() { clean(); }
    void compareVersions_data();
    void compareVersions();
    void administratorAnswer_data();
    void administratorAnswer();
    void dataFolder_data();
    void dataFolder();
    void firstStartCreatesTheFolder();
    void stagedDatabaseIsPutInPlace();
    void accessRights();

private:
    // The product folder lies inside the shared folder, so it goes along with it, as do the files
    // that accessRights puts next to it.
    static void clean()
    {
        QDir(PlatformPaths::sharedFolder()).removeRecursively();
        QDir(PlatformPaths::legacyUserDataFolder()).removeRecursively();
    }
};

void StartupRulesTest::compareVersions_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("result");
    // 1 means that the second version is newer, -1 that the first is, and 0 that they are equal.
    // The parts compare as numbers: 999 is below 1076, though as text "999" would sort after it.
    QTest::newRow("999 below 1076") << "1.3.999.0" << "1.3.1076.0" << 1;
    QTest::newRow("padded to four parts") << "1.3" << "1.3.0.0" << 0;
    // The fifth part, 7, is ignored.
    QTest::newRow("cut to four parts") << "1.3.1076.0.7" << "1.3.1076.0" << 0;
    QTest::newRow("no version yet") << "0.0.0000.0" << "1.3.1076.0" << 1;
    QTest::newRow("10 above 3") << "1.10.0.0" << "1.3.1076.0" << -1;
    QTest::newRow("equal") << "1.3.1076.0" << "1.3.1076.0" << 0;
    // The call that decides about old data, in numbers: 1038 is above 999, so the stored version
    // is older than the threshold.
    QTest::newRow("kept threshold, stored older") << "1.3.1038.0" << "1.3.999.0" << -1;
    QTest::newRow("not a number counts 0") << "1.x.0.0" << "1.0.0.0" << 0;
    // The missing parts count as 0, so 1 against 0 settles it in the first part.
    QTest::newRow("empty second reads as one part 0") << "1.3.1076.0" << "" << -1;
}

void StartupRulesTest::compareVersions()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, result);
    QCOMPARE(VersionCompare::compare(first, second), result);
}

void StartupRulesTest::administratorAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("admin");
    QTest::newRow("member") << "u is admin : 1" << true;
    QTest::newRow("not a member") << "u is admin : 0" << false;
    QTest::newRow("no user, no group") << ": 0" << false;
    QTest::newRow("no current user") << "Failed to get current user" << false;
    QTest::newRow("no admin group") << "Failed to get admin group" << false;
    // Blanks in the name must not shift the place where the number is read.
    QTest::newRow("blank in the user name") << "A B is admin : 1" << true;
    QTest::newRow("empty") << "" << false;
    // Text where the number should be counts as no, like an answer that holds no number at all.
    QTest::newRow("not a number") << "u is admin : yes" << false;
}

void StartupRulesTest::administratorAnswer()
{
    QFETCH(QString, answer);
    QFETCH(bool, admin);
    QCOMPARE(PermissionAnswer::isAdmin(answer), admin);
}

// A data folder with settings (or none), a database and a file of its own;
// the legacy folder with a file of the same name and a new one.
void StartupRulesTest::dataFolder_data()
{
    QTest::addColumn<QString>("settings"); // "none": no file; "": no appVersion
    // True when the stored data is too old to keep: the settings go, the database is renamed and
    // the legacy files are copied in.
    QTest::addColumn<bool>("setAside");
    QTest::newRow("at the kept threshold") << "1.3.1038.0" << false;
    QTest::newRow("current") << "1.3.1076.0" << false;
    QTest::newRow("newer than running") << "1.4.0.0" << false;
    QTest::newRow("no settings file") << "none" << true;
    QTest::newRow("no version recorded") << "" << true;
    QTest::newRow("older, 999 below 1038") << "1.3.999.0" << true;
}

void StartupRulesTest::dataFolder()
{
    QFETCH(QString, settings);
    QFETCH(bool, setAside);
    const QString folder = PlatformPaths::productFolder();
    const QString legacy = PlatformPaths::legacyUserDataFolder();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(legacy + QStringLiteral("sub")));
    if (settings != QLatin1String("none")) {
        // The object's destructor writes the file at the end of this block, before the set-up
        // reads it. "Other/keep" shows later whether the settings survived.
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        file.setValue(QStringLiteral("Other/keep"), 1);
        if (!settings.isEmpty())
            file.setValue(QStringLiteral("BigData/appVersion"), settings);
    }
    QVERIFY(writeFile(PlatformPaths::databaseFile(), "groups"));
    QVERIFY(writeFile(folder + QStringLiteral("notes.txt"), "mine"));
    // The same name exists in both folders with different contents, which shows whose copy wins.
    QVERIFY(writeFile(legacy + QStringLiteral("notes.txt"), "legacy notes"));
    QVERIFY(writeFile(legacy + QStringLiteral("old.txt"), "old"));
    QVERIFY(writeFile(legacy + QStringLiteral("sub/deep.txt"), "deep"));

    DataFolderSetup::confirmUserDataLocation();

    // True for both outcomes: a file already in the product folder is not overwritten, and
    // subfolders of the legacy folder are not copied.
    QCOMPARE(readAll(folder + QStringLiteral("notes.txt")), QByteArray("mine"));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("sub")));
    QCOMPARE(readAll(legacy + QStringLiteral("old.txt")), QByteArray("old")); // legacy files stay
    if (setAside) {
        QVERIFY(!QFileInfo::exists(PlatformPaths::settingsFile()));
        QVERIFY(!QFileInfo::exists(PlatformPaths::databaseFile()));
        const QStringList saved = backups();
        QCOMPARE(saved.size(), 1);
        // The backup's name ends in date and time, for example "CamvoxDB.db.bak-20310305-090702".
        QVERIFY2(QRegularExpression(QStringLiteral("^CamvoxDB\\.db\\.bak-\\d{8}-\\d{6}$")).match(saved.first()).hasMatch(),
                 qPrintable(saved.first()));
        // The old database is kept whole under the new name; the settings file has no such copy.
        QCOMPARE(readAll(folder + saved.first()), QByteArray("groups"));
        QCOMPARE(readAll(folder + QStringLiteral("old.txt")), QByteArray("old"));
    } else {
        QCOMPARE(readAll(PlatformPaths::databaseFile()), QByteArray("groups"));
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("Other/keep")).toInt(), 1);
        QVERIFY(backups().isEmpty());
        // Data that is kept takes nothing from the legacy folder, not even a file it lacks.
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("old.txt")));
    }
}

void StartupRulesTest::firstStartCreatesTheFolder()
{
    const QString legacy = PlatformPaths::legacyUserDataFolder();
    QVERIFY(QDir().mkpath(legacy));
    // With no product folder yet, the legacy settings arrive byte for byte. There is no database
    // to set aside, hence no backup.
    QVERIFY(writeFile(legacy + QStringLiteral("settings.ini"), "[Other]\nkeep=2\n"));
    DataFolderSetup::confirmUserDataLocation();
    QVERIFY(QFileInfo(PlatformPaths::productFolder()).isDir());
    QCOMPARE(readAll(PlatformPaths::settingsFile()), QByteArray("[Other]\nkeep=2\n"));
    QVERIFY(backups().isEmpty());
}

void StartupRulesTest::stagedDatabaseIsPutInPlace()
{
    const QString staged = PlatformPaths::dbManagementFolder();
    QVERIFY(QDir().mkpath(staged));
    QVERIFY(writeFile(staged + QStringLiteral("CamvoxDB.db"), "staged"));
    {
        // The inner block ends the QSettings object, so the version is on disk before the set-up
        // runs. 1.3.1076.0 is above the threshold, which keeps the set-aside step out of this
        // test.
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        file.setValue(QStringLiteral("BigData/appVersion"), QStringLiteral("1.3.1076.0"));
    }
    DataFolderSetup::confirmUserDataLocation();
    QCOMPARE(readAll(PlatformPaths::databaseFile()), QByteArray("staged"));
    // The staging folder is gone afterwards, so the same database is not put in place again at the
    // next start.
    QVERIFY(!QFileInfo::exists(staged));
}

void StartupRulesTest::accessRights()
{
    const QString folder = PlatformPaths::productFolder();
    QVERIFY(QDir().mkpath(folder + QStringLiteral("logs")));
    QVERIFY(writeFile(PlatformPaths::settingsFile(), "[x]\n"));
    QVERIFY(writeFile(folder + QStringLiteral("logs/a.log"), "a"));
    // Lies next to the product folder, not in it. Its mode, 0644, differs from the 0660 given to
    // files inside, so a change through the link would show.
    const QString outside = PlatformPaths::sharedFolder() + QStringLiteral("outside.txt");
    QVERIFY(writeFile(outside, "target"));
    QVERIFY(QFile::setPermissions(outside, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                               | QFileDevice::ReadOther));
    QVERIFY(QFile::link(outside, folder + QStringLiteral("planted")));
    const QString outsideFolder = PlatformPaths::sharedFolder() + QStringLiteral("elsewhere");
    QVERIFY(QDir().mkpath(outsideFolder));
    // Gives 0705, a mode that apply() would not leave on a folder it had handled.
    QVERIFY(QFile::setPermissions(outsideFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                     | QFileDevice::ExeOther));
    // chmod follows links, and a walk that entered this one would leave the product folder; both
    // links must therefore be skipped.
    QVERIFY(QFile::link(outsideFolder, folder + QStringLiteral("plantedFolder")));

    FilePermissions::apply(folder, true);

    // 02000 is the set-group-id bit: files made in the folder later take its group, which lets the
    // group's members share them. Others get no rights.
    QCOMPARE(modeOf(folder), 02770);
    QCOMPARE(modeOf(folder + QStringLiteral("logs")), 02770);
    QCOMPARE(modeOf(PlatformPaths::settingsFile()), 0660);
    QCOMPARE(modeOf(folder + QStringLiteral("logs/a.log")), 0660);
    QCOMPARE(modeOf(outside), 0644);
    QCOMPARE(modeOf(outsideFolder), 0705);
    QVERIFY(QFileInfo(folder + QStringLiteral("planted")).isSymLink());

    // Without recursion only the folder and its own files change.
    QVERIFY(QFile::setPermissions(folder + QStringLiteral("logs"),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // logs was just set to 0700. A recursive call would bring it back to 02770, so the mode shows
    // how deep this one went.
    FilePermissions::apply(folder, false);
    QCOMPARE(modeOf(folder + QStringLiteral("logs")), 0700);
}

QTEST_GUILESS_MAIN(StartupRulesTest)
#include "tst_startup_rules.moc"

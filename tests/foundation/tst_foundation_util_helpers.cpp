// General helpers of Util: address texts, centre picker, settings groups, id
// bases, fixed answers, ImportUtil and the clean-up of old log files.
#include "foundation/ImportUtil.h"
#include "platform/PlatformPaths.h"
#include "Isolation.h"
#include "foundation/Util.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <utime.h>

// Pins exact results of the Util helpers and of ImportUtil, largely through tables: a _data slot
// fills rows, and Qt Test runs the slot of the same name once per row, which fetches the columns
// by name. The log tests work on real files below the home folder, so the isolation check in
// initTestCase() comes first and guards them. Both clean-up tests use the same log folder, and
// each prepares the state it needs itself.
class TestUtilHelpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void removeIPLeadingZero_data();
    void removeIPLeadingZero();
    void isValidIpAddress_data();
    void isValidIpAddress();
    void centerCharacterPoint_data();
    void centerCharacterPoint();
    void beginGroup();
    void idBasesAndFixedAnswers();
    void prefixAlignment();
    void importUtilMessage_data();
    void importUtilMessage();
    void logNames();
    void cleanLogFiles();
    void cleanLogFilesCreatesFolder();
};

// A failed check here makes Qt Test skip the test slots, so the clean-up tests can't delete logs
// in a real home folder.
void TestUtilHelpers::initTestCase()
{
    QVERIFY2(runsIsolated(), "run through tests/isolated.sh");
}

// An empty result means the text was refused. Empty parts go before the parts are counted, so
// "1..2.3.4" passes with four. Each part is then read as a number: "001" becomes 1, "-1" stays,
// and one part with a letter fails the whole address.
void TestUtilHelpers::removeIPLeadingZero_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("zeros") << "192.168.001.010" << "192.168.1.10";
    QTest::newRow("leading part") << "010.0.0.1" << "10.0.0.1";
    QTest::newRow("empty part dropped") << "1..2.3.4" << "1.2.3.4";
    QTest::newRow("no range check") << "300.1.1.1" << "300.1.1.1";
    QTest::newRow("minus kept") << "-1.2.3.4" << "-1.2.3.4";
    QTest::newRow("three parts") << "1.2.3" << "";
    QTest::newRow("letters") << "a.b.c.d" << "";
    QTest::newRow("one letter part") << "1.2.3.x" << "";
    QTest::newRow("five parts") << "1.2.3.4.5" << "";
    QTest::newRow("empty") << "" << "";
}

void TestUtilHelpers::removeIPLeadingZero()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(Util::removeIPLeadingZero(in), out);
}

// Stricter than removeIPLeadingZero(): four parts, each 0 to 255, without sign, space or extra
// zero. Empty parts count here: "1..2.3" has four parts and still fails for its empty second one.
void TestUtilHelpers::isValidIpAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "192.168.1.1" << true;
    QTest::newRow("zeros") << "0.0.0.0" << true;
    QTest::newRow("255") << "255.255.255.255" << true;
    QTest::newRow("three parts") << "192.168.1" << false;
    QTest::newRow("five parts") << "1.2.3.4.5" << false;
    QTest::newRow("leading zero") << "192.168.1.01" << false;
    QTest::newRow("double zero") << "00.1.1.1" << false;
    QTest::newRow("256") << "256.1.1.1" << false;
    QTest::newRow("999 last") << "1.2.3.999" << false;
    QTest::newRow("999 first") << "999.2.3.4" << false;
    QTest::newRow("sign") << "+1.2.3.4" << false;
    QTest::newRow("empty part") << "1..2.3" << false;
    QTest::newRow("trailing dot") << "1.2.3.4." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("space") << "1.2.3. 4" << false;
    QTest::newRow("non-ASCII digit") << QStringLiteral("1.2.3.\u0664") << false;
}

void TestUtilHelpers::isValidIpAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QCOMPARE(Util::isValidIpAddress(address), valid);
}

// The expected point is x + width / 2 and y + height / 5 * 2 in integer steps, a little above the
// middle. For QRect(0, 0, 100, 50) that gives 50 and 50 / 5 * 2 = 20. The rectangle nearest to
// (960, 540) wins.
void TestUtilHelpers::centerCharacterPoint_data()
{
    QTest::addColumn<QList<QRect>>("rects");
    QTest::addColumn<QPoint>("point");
    QTest::newRow("none") << QList<QRect>() << QPoint(0, 0);
    QTest::newRow("one") << QList<QRect>{QRect(0, 0, 100, 50)} << QPoint(50, 20);
    // The division comes first: 13 / 5 = 2, doubled 4, so y is 10 + 4 = 14. Multiplying first
    // would give 26 / 5 = 5 and a y of 15.
    QTest::newRow("height 13 offset 4") << QList<QRect>{QRect(10, 10, 21, 13)} << QPoint(20, 14);
    // Both centres lie 100 px from (960, 540): the first wins.
    QTest::newRow("tie keeps first") << QList<QRect>{QRect(850, 530, 21, 21), QRect(1050, 530, 21, 21)}
                                     << QPoint(860, 538);
    QTest::newRow("nearer later wins") << QList<QRect>{QRect(0, 0, 100, 100), QRect(900, 500, 100, 100)}
                                       << QPoint(950, 540);
    // Distances 100.4 and 100.0 both truncate to 100: still the first.
    QTest::newRow("truncated tie") << QList<QRect>{QRect(1050, 539, 21, 21), QRect(850, 530, 21, 21)}
                                   << QPoint(1060, 547);
}

void TestUtilHelpers::centerCharacterPoint()
{
    QFETCH(QList<QRect>, rects);
    QFETCH(QPoint, point);
    QCOMPARE(Util::getCenterCharacterPoint(rects), point);
}

// QSettings::beginGroup() nests by itself. The helper has to leave the open group first, so that a
// second call replaces "First" and a single endGroup() is back at the root. A null settings
// pointer is ignored.
void TestUtilHelpers::beginGroup()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    Util::beginGroup(nullptr, QStringLiteral("Ignored"));
    Util::beginGroup(&settings, QStringLiteral("First"));
    QCOMPARE(settings.group(), QStringLiteral("First"));
    Util::beginGroup(&settings, QStringLiteral("Second"));
    QCOMPARE(settings.group(), QStringLiteral("Second"));
    settings.setValue(QStringLiteral("k"), 1);
    settings.endGroup();
    QCOMPARE(settings.group(), QString());
    QVERIFY(settings.contains(QStringLiteral("Second/k")));
    QVERIFY(!settings.contains(QStringLiteral("First/Second/k")));
}

// Numbers start at 1 and take 1000 ids each: 200000000 + (10 - 1) * 1000 = 200009000. Zero isn't
// rejected and lands one block below the base, at 100000000 - 1000 = 99999000.
void TestUtilHelpers::idBasesAndFixedAnswers()
{
    QCOMPARE(Util::getManualSourceTbStartIdx(1), 100000000);
    QCOMPARE(Util::getLiveSourceTbStartIdx(1), 200000000);
    QCOMPARE(Util::getManualSourceTbStartIdx(0), 99999000);
    QCOMPARE(Util::getLiveSourceTbStartIdx(10), 200009000);
    QVERIFY(!Util::doesSupportTwoOutput());
    QVERIFY(!Util::doesSupportAudioSettings());
    QVERIFY(Util::isAutoModeAvailable());
    QVERIFY(!Util::checkAppRunningStatus(QStringLiteral("BrenaCameraSettingTool")));
    QVERIFY(!Util::checkAppRunningStatus(QString()));
}

// The helper pads with spaces on the right and changes its argument as well as returning the text.
// Text longer than the width stays whole.
void TestUtilHelpers::prefixAlignment()
{
    QString text = QStringLiteral("ab");
    QCOMPARE(Util::prefixAlignment(text, 5), QStringLiteral("ab   "));
    QCOMPARE(text, QStringLiteral("ab   "));
    QString longer = QStringLiteral("abcdef");
    QCOMPARE(Util::prefixAlignment(longer, 3), QStringLiteral("abcdef"));
}

// The numbers are labels that importUtilMessage() maps to flags. When several flags are raised,
// one message wins: 8 over 5, 10 over 9, and 11 over all the others in the last row.
void TestUtilHelpers::importUtilMessage_data()
{
    QTest::addColumn<QList<int>>("raised");
    QTest::addColumn<QString>("message");
    QTest::newRow("none") << QList<int>() << QString();
    QTest::newRow("3") << QList<int>{3} << "Fetch database error.";
    QTest::newRow("4") << QList<int>{4} << "Fetch database error.";
    QTest::newRow("5") << QList<int>{5} << "Data formate Error";
    QTest::newRow("7") << QList<int>{7} << "IPAddress format Error.";
    QTest::newRow("5 and 8") << QList<int>{5, 8} << "This device's IP is already existing.";
    QTest::newRow("9") << QList<int>{9} << "This device's MAC is already existing.";
    QTest::newRow("9 and 10") << QList<int>{9, 10} << "Fetch database error.";
    QTest::newRow("all") << QList<int>{3, 4, 5, 7, 8, 9, 10, 11}
                         << "The number of devices exceeds the maximum number supported";
}

void TestUtilHelpers::importUtilMessage()
{
    QFETCH(QList<int>, raised);
    QFETCH(QString, message);
    ImportUtil u;
    QCOMPARE(u.importCount, 0);
    QCOMPARE(u.deviceCount, 0);
    QVERIFY(u.importText.isEmpty());
    for (int flag : raised) {
        switch (flag) {
        case 3: u.isOpenDbError = true; break;
        case 4: u.isReadDbError = true; break;
        case 5: u.isDataFormatError = true; break;
        case 7: u.isIpFormatError = true; break;
        case 8: u.isIpExisting = true; break;
        case 9: u.isMacExisting = true; break;
        case 10: u.isDbAccessError = true; break;
        case 11: u.isOverMaxDevices = true; break;
        default: QFAIL("unknown flag");
        }
    }
    QCOMPARE(u.showErrorMsg(), message);
    u.importCount = 3;
    u.importText = QStringLiteral("x");
    // init() has to lower the flags too: in a row that raised one, the empty message below is the
    // proof.
    u.init();
    QCOMPARE(u.importCount, 0);
    QVERIFY(u.importText.isEmpty());
    QCOMPARE(u.showErrorMsg(), QString());
}

void TestUtilHelpers::logNames()
{
    QCOMPARE(Util::logFolder(), PlatformPaths::homeFolder() + QStringLiteral("/Brena/Log/Brena Camvox/"));
    QCOMPARE(Util::logFileTemplate(), Util::logFolder() + QStringLiteral("Brena Camvox-YYMMDD-999.log"));
}

namespace {

bool touch(const QString &path, int daysAgo)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("x");
    // Writes the buffered byte now. If it reached the disk only on close, it would reset the
    // modification time to the present.
    f.flush();
    const QDateTime when(QDate::currentDate().addDays(-daysAgo), QTime(12, 0));
    return f.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

void TestUtilHelpers::cleanLogFiles()
{
    const QString folder = Util::logFolder();
    QVERIFY(folder.startsWith(QDir::homePath()));
    QVERIFY(QDir().mkpath(folder));
    struct Entry {
        const char *name;
        int daysAgo;
        bool kept;
    };
    // Age is taken from the modification time, not from the date in the name: 30 days stay, 31 go.
    // The name has to contain "Brena Camvox-" in this exact case and with the dash, but text
    // before it or another extension doesn't save the file.
    const Entry entries[] = {
        {"Brena Camvox-240101-001.log", 30, true},
        {"Brena Camvox-240101-002.log", 31, false},
        {"Brena Camvox-240101-003.log", 400, false},
        {"Brena Camvox-240101-004.log", 0, true},
        {"old Brena Camvox-x.txt", 31, false},
        {"brena camvox-240101-001.log", 90, true},
        {"Brena Camvox.log", 90, true},
        {"other.log", 365, true},
        {"crash", 60, true},
    };
    for (const Entry &e : entries)
        QVERIFY2(touch(folder + QLatin1String(e.name), e.daysAgo), e.name);
    // Named like an old log, so that only being a folder can save it.
    const QString sub = folder + QStringLiteral("Brena Camvox-sub");
    QVERIFY(QDir().mkpath(sub));
    QVERIFY(touch(sub + QStringLiteral("/Brena Camvox-240101-001.log"), 90));
    // The folder is aged after the file is put in it, because adding an entry renews a folder's
    // modification time. ::utime does it, since QFile can't open a folder to set its time.
    const time_t old = time_t(QDateTime::currentDateTime().addDays(-90).toSecsSinceEpoch());
    const struct utimbuf times = {old, old};
    QCOMPARE(::utime(QFile::encodeName(sub).constData(), &times), 0);
    // Without this check the folder might be kept merely for being new.
    QVERIFY(QFileInfo(sub).lastModified().daysTo(QDateTime::currentDateTime()) >= 89);

    Util::cleanLogFiles();

    for (const Entry &e : entries)
        QVERIFY2(QFile::exists(folder + QLatin1String(e.name)) == e.kept, e.name);
    QVERIFY(QFileInfo(sub).isDir());
    QVERIFY(QFile::exists(sub + QStringLiteral("/Brena Camvox-240101-001.log")));
}

void TestUtilHelpers::cleanLogFilesCreatesFolder()
{
    const QString base = PlatformPaths::homeFolder() + QStringLiteral("/Brena");
    QVERIFY(base.startsWith(QDir::homePath()));
    // Takes away the whole tree, including files left by cleanLogFiles(), so the clean-up meets a
    // missing folder and has to create it.
    QDir(base).removeRecursively();
    QVERIFY(!QFileInfo::exists(Util::logFolder()));
    Util::cleanLogFiles();
    QVERIFY(QFileInfo(Util::logFolder()).isDir());
}

QTEST_GUILESS_MAIN(TestUtilHelpers)
#include "tst_foundation_util_helpers.moc"

// The program's own SSH known-hosts file: trust on first use, refusal of a
// changed key, fingerprints, forgetting, concurrent use.

#include "platform/PlatformPaths.h"
#include "TestEnvironment.h"
#include "net/SshKnownHosts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A key made with ssh-keygen, and the fingerprint ssh-keygen shows for it.
const QString kKeyA = QStringLiteral("AAAAC3NzaC1lZDI1NTE5AAAAINkBM8WzxsoYFrK4yabuYsZV0JNk1FXy1rBw5xAQZNvK");
// The comparison is on the whole text, so the "SHA256:" prefix and the missing base64 padding at
// the end are part of what is expected.
const QString kKeyAFingerprint = QStringLiteral("SHA256:GZyfNiAzwZSGNhvDm4n6hjupZZkIMDeRixKBbLwWGgk");
const QString kKeyB = QStringLiteral("AAAAC3NzaC1lZDI1NTE5AAAAIBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB");
const QString kEd25519 = QStringLiteral("ssh-ed25519");

// A file that cannot be opened reads as empty text, so a missing file and an empty one look the
// same here. Tests that care about the difference ask QFile::exists().
QString fileText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

// Most tests share one file path inside a temporary folder, so they remove the file first and then
// start from a first contact. Results are checked both through verify() and lookup() and through
// the raw text of the file, because the line format itself is part of what is tested.
class TestSshKnownHosts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultFileIsInTheProductFolder();
    void firstContactIsRememberedThenKnown();
    void changedKeyIsRefusedWithTheRememberedKey_data();
    void changedKeyIsRefusedWithTheRememberedKey();
    void hostPattern_data();
    void hostPattern();
    void fingerprintMatchesOpenSsh();
    void invalidInputIsRefusedAndNotStored_data();
    void invalidInputIsRefusedAndNotStored();
    void unreadableLinesAreKeptAndIgnored();
    void forgetRemovesOnlyThatHost();
    void concurrentFirstContactStoresOneLine();

private:
    QTemporaryDir dir;
    // Nothing in the setup creates the "hosts" subfolder, so the first verify() that stores a key
    // here has to create it along with the file.
    QString path() const { return dir.filePath(QStringLiteral("hosts/known_hosts")); }
};

void TestSshKnownHosts::initTestCase()
{
    // The next test writes to the default location, so the run must not go on against a real data
    // folder. A failure here makes QtTest skip the remaining tests.
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY(dir.isValid());
}

void TestSshKnownHosts::defaultFileIsInTheProductFolder()
{
    SshKnownHosts hosts;
    // The name is appended without a separator, so productFolder() has to end with one for the
    // file to lie inside that folder.
    QCOMPARE(hosts.filePath(), PlatformPaths::productFolder() + QStringLiteral("known_hosts"));
    QVERIFY(hosts.filePath().startsWith(PlatformPaths::dataRoot()));
    // Added, and not Known, also requires that the default file holds no entry for this address
    // when the run starts.
    QCOMPARE(hosts.verify(QStringLiteral("127.0.0.1"), 22, kEd25519, kKeyA), SshKnownHosts::Result::Added);
    QVERIFY(QFile::exists(hosts.filePath()));
}

void TestSshKnownHosts::firstContactIsRememberedThenKnown()
{
    QFile::remove(path());
    SshKnownHosts hosts(path());
    QCOMPARE(hosts.verify(QStringLiteral("10.0.0.5"), 22, kEd25519, kKeyA), SshKnownHosts::Result::Added);
    // An entry is host, key type and key, parted by single blanks and closed by a line break. Port
    // 22 is left out of the host part.
    QCOMPARE(fileText(path()), QStringLiteral("10.0.0.5 ssh-ed25519 %1\n").arg(kKeyA));
    QCOMPARE(hosts.verify(QStringLiteral("10.0.0.5"), 22, kEd25519, kKeyA), SshKnownHosts::Result::Known);
    // Another port of the same address is another host.
    QCOMPARE(hosts.verify(QStringLiteral("10.0.0.5"), 2222, kEd25519, kKeyB), SshKnownHosts::Result::Added);
    QString type;
    QString key;
    // A fresh object does the lookup, so the entry has to come from the file and not from the
    // memory of the object that stored it.
    QVERIFY(SshKnownHosts(path()).lookup(QStringLiteral("10.0.0.5"), 2222, &type, &key));
    QCOMPARE(type, kEd25519);
    QCOMPARE(key, kKeyB);
}

void TestSshKnownHosts::changedKeyIsRefusedWithTheRememberedKey_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("key");
    QTest::newRow("other key") << kEd25519 << kKeyB;
    // The type counts as part of the key: the same blob under another type is a change, not a
    // match.
    QTest::newRow("other type, same blob") << QStringLiteral("ssh-rsa") << kKeyA;
}

void TestSshKnownHosts::changedKeyIsRefusedWithTheRememberedKey()
{
    QFETCH(QString, type);
    QFETCH(QString, key);
    QFile::remove(path());
    SshKnownHosts hosts(path());
    QCOMPARE(hosts.verify(QStringLiteral("mic.local"), 22, kEd25519, kKeyA), SshKnownHosts::Result::Added);
    QString knownType;
    QString knownKey;
    // The host is written in other letter case on purpose. It must be recognised as the remembered
    // one, since otherwise the result would be Added. The two output values carry the remembered
    // type and key, not those just offered.
    QCOMPARE(hosts.verify(QStringLiteral("MIC.local"), 22, type, key, &knownType, &knownKey),
             SshKnownHosts::Result::Changed);
    QCOMPARE(knownType, kEd25519);
    QCOMPARE(knownKey, kKeyA);
    // The remembered key stays.
    QCOMPARE(hosts.verify(QStringLiteral("mic.local"), 22, kEd25519, kKeyA), SshKnownHosts::Result::Known);
}

void TestSshKnownHosts::hostPattern_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("port 22") << QStringLiteral("192.168.1.20") << 22 << QStringLiteral("192.168.1.20");
    QTest::newRow("other port") << QStringLiteral("127.0.0.1") << 40022 << QStringLiteral("[127.0.0.1]:40022");
    // Blanks around the name are trimmed and letters are lowered. A blank inside a name is another
    // matter and is refused, as the invalid-input rows show.
    QTest::newRow("name, case folded") << QStringLiteral(" Tesira.Local ") << 22 << QStringLiteral("tesira.local");
}

void TestSshKnownHosts::hostPattern()
{
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, pattern);
    QCOMPARE(SshKnownHosts::hostPattern(host, port), pattern);
}

void TestSshKnownHosts::fingerprintMatchesOpenSsh()
{
    QCOMPARE(SshKnownHosts::fingerprint(kKeyA), kKeyAFingerprint);
    // Empty input gives empty text and not the hash of zero bytes.
    QCOMPARE(SshKnownHosts::fingerprint(QString()), QString());
}

void TestSshKnownHosts::invalidInputIsRefusedAndNotStored_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("key");
    QTest::newRow("empty host") << QString() << kEd25519 << kKeyA;
    // Blanks part the fields of a line, so one inside a host or key would shift the fields after
    // it when the file is read again.
    QTest::newRow("blank in host") << QStringLiteral("a b") << kEd25519 << kKeyA;
    QTest::newRow("line break in host") << QStringLiteral("a\nb") << kEd25519 << kKeyA;
    QTest::newRow("empty key") << QStringLiteral("h") << kEd25519 << QString();
    QTest::newRow("blank in key") << QStringLiteral("h") << kEd25519 << QStringLiteral("AAAA BBBB");
    // A line break in a field would split one entry into two lines.
    QTest::newRow("line break in type") << QStringLiteral("h") << QStringLiteral("ssh\nrsa") << kKeyA;
}

void TestSshKnownHosts::invalidInputIsRefusedAndNotStored()
{
    QFETCH(QString, host);
    QFETCH(QString, type);
    QFETCH(QString, key);
    QFile::remove(path());
    SshKnownHosts hosts(path());
    QCOMPARE(hosts.verify(host, 22, type, key), SshKnownHosts::Result::Invalid);
    // Refused input must not even leave an empty file behind.
    QVERIFY(!QFile::exists(path()));
}

void TestSshKnownHosts::unreadableLinesAreKeptAndIgnored()
{
    QFile::remove(path());
    // QFile::open() creates a file but not its folder, and this test may run before any other has
    // made it.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# comment\nbroken\n\n");
    }
    SshKnownHosts hosts(path());
    QCOMPARE(hosts.verify(QStringLiteral("h"), 22, kEd25519, kKeyA), SshKnownHosts::Result::Added);
    // The comment and the one-word line stay in place and in order, and the new entry goes after
    // them. The empty line is not carried over.
    QCOMPARE(fileText(path()), QStringLiteral("# comment\nbroken\nh ssh-ed25519 %1\n").arg(kKeyA));
}

void TestSshKnownHosts::forgetRemovesOnlyThatHost()
{
    QFile::remove(path());
    SshKnownHosts hosts(path());
    hosts.verify(QStringLiteral("a"), 22, kEd25519, kKeyA);
    hosts.verify(QStringLiteral("b"), 22, kEd25519, kKeyB);
    QVERIFY(hosts.forget(QStringLiteral("a"), 22));
    // The return value tells whether an entry was removed, so forgetting the same host twice gives
    // true and then false.
    QVERIFY(!hosts.forget(QStringLiteral("a"), 22));
    // Both output pointers may be null when the caller only asks whether the host is remembered.
    QVERIFY(!hosts.lookup(QStringLiteral("a"), 22, nullptr, nullptr));
    QVERIFY(hosts.lookup(QStringLiteral("b"), 22, nullptr, nullptr));
    // After forgetting, another key is a first contact again.
    QCOMPARE(hosts.verify(QStringLiteral("a"), 22, kEd25519, kKeyB), SshKnownHosts::Result::Added);
}

void TestSshKnownHosts::concurrentFirstContactStoresOneLine()
{
    QFile::remove(path());
    // The threads only count their results, and the comparisons wait until after the join. A
    // QCOMPARE inside the lambda would return from the lambda and not from the test.
    std::atomic<int> added{0};
    std::atomic<int> known{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        threads.emplace_back([&] {
            // Each thread uses its own object on the same path, so a lock kept as a plain member
            // of one object could not keep them apart.
            const auto result = SshKnownHosts(path()).verify(QStringLiteral("10.1.1.1"), 22, kEd25519, kKeyA);
            if (result == SshKnownHosts::Result::Added)
                ++added;
            else if (result == SshKnownHosts::Result::Known)
                ++known;
        });
    }
    // The lambdas hold references to the local counters, so the threads have to be joined before
    // the counters are read or go out of scope.
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(added.load(), 1);
    // 1 added and 7 known make up all 8 threads, which leaves no room for a Changed or Invalid
    // result.
    QCOMPARE(known.load(), 7);
    QCOMPARE(fileText(path()).count(QLatin1Char('\n')), 1);
}

QTEST_GUILESS_MAIN(TestSshKnownHosts)
#include "tst_net_ssh_known_hosts.moc"

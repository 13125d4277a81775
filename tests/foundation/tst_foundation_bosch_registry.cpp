// The Bosch log-in registry: one record per account, lookups by group or
// account, hand-over between groups, and concurrent registration.
#include "foundation/ConfiguredSecrets.h"
#include "foundation/Util.h"

#include <QAtomicInt>
#include <QThread>
#include <QtTest>

namespace {

const QString kIp = QStringLiteral("10.0.0.5");
const QString kUser = QStringLiteral("admin");
const QString kPass = QStringLiteral("pw");

// A lookup that matches nothing returns a default record, so passing this check means "no such
// record": group 0, no session, no address. A failed check returns only from this helper; the
// calling test is marked as failed but runs on.
void verifyDefault(const BoschLoginRecord &r)
{
    QCOMPARE(r.deviceId, 0);
    QVERIFY(r.sid.isEmpty());
    QVERIFY(r.ip.isEmpty());
    QCOMPARE(r.user, QStringLiteral("camvox"));
    QCOMPARE(r.password, ConfiguredSecrets::defaultBoschPassword());
}

} // namespace

class TestBoschRegistry : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and every data row. It is needed because the
    // registry behind Util is shared between the tests; a record left over would match lookups in
    // the next one.
    void cleanup();
    void emptyRegistry();
    void sameAccountTwiceKeepsFirst();
    void loginUnderWayUntilSid();
    void accountKeysAreCaseSensitive_data();
    void accountKeysAreCaseSensitive();
    void getPrefersEarlierRecord();
    void removeTakesEveryMatch();
    void setDeviceIdHandsOver();
    void setSidTouchesFirstOfGroupOnly();
    void concurrentAddsLeaveOneRecord();
};

// Removal matches by group or by account, so the empty account leaves only the group to match. The
// highest id in use is 699 (500 + 199 in concurrentAddsLeaveOneRecord); a test with ids of 1000 or
// more would need a higher bound.
void TestBoschRegistry::cleanup()
{
    // Every test uses device ids below 1000 and no record with an empty
    // account, so this empties the registry.
    for (int id = 0; id < 1000; ++id)
        Util::removeBoschLogging(id, QString(), QString(), QString());
}

void TestBoschRegistry::emptyRegistry()
{
    QVERIFY(!Util::checkBoschLogging(kIp, kUser, kPass));
    verifyDefault(Util::getBoschLogging(1, kIp, kUser, kPass));
    // The setters and the removal must do nothing when no record matches; the checks after them
    // show that none of them created one.
    Util::setBoschSid(1, QStringLiteral("s"));
    Util::setBoschDeviceId(1, kIp, kUser, kPass);
    Util::removeBoschLogging(1, kIp, kUser, kPass);
    verifyDefault(Util::getBoschLogging(1, kIp, kUser, kPass));
    QVERIFY(!Util::checkBoschLogging(kIp, kUser, kPass));
}

void TestBoschRegistry::sameAccountTwiceKeepsFirst()
{
    Util::addBoschLogging(1, kIp, kUser, kPass);
    Util::addBoschLogging(2, kIp, kUser, kPass);
    // No record has group 0, so this lookup can match by account only. With empty account fields,
    // as in the last check, it can match by group only.
    const BoschLoginRecord r = Util::getBoschLogging(0, kIp, kUser, kPass);
    QCOMPARE(r.deviceId, 1);
    QCOMPARE(r.ip, kIp);
    QCOMPARE(r.user, kUser);
    QCOMPARE(r.password, kPass);
    // Nothing was stored for group 2.
    verifyDefault(Util::getBoschLogging(2, QString(), QString(), QString()));
}

void TestBoschRegistry::loginUnderWayUntilSid()
{
    Util::addBoschLogging(3, kIp, kUser, kPass);
    QVERIFY(Util::checkBoschLogging(kIp, kUser, kPass));
    Util::setBoschSid(3, QStringLiteral("session-1"));
    QVERIFY(!Util::checkBoschLogging(kIp, kUser, kPass));
    QCOMPARE(Util::getBoschLogging(3, QString(), QString(), QString()).sid, QStringLiteral("session-1"));
}

// Each row differs from the stored account (host.example, admin, pw) in the case of one field
// only, so a single case-blind comparison is enough to fail its row.
void TestBoschRegistry::accountKeysAreCaseSensitive_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("address") << QStringLiteral("host.EXAMPLE") << kUser << kPass;
    QTest::newRow("user") << QStringLiteral("host.example") << QStringLiteral("ADMIN") << kPass;
    QTest::newRow("password") << QStringLiteral("host.example") << kUser << QStringLiteral("PW");
}

void TestBoschRegistry::accountKeysAreCaseSensitive()
{
    QFETCH(QString, ip);
    QFETCH(QString, user);
    QFETCH(QString, password);
    Util::addBoschLogging(1, QStringLiteral("host.example"), kUser, kPass);
    Util::addBoschLogging(2, ip, user, password);
    // Only group 1 gets a session. If the two accounts were taken as one, the second add would be
    // dropped, and the check for it would find the finished record and return false.
    Util::setBoschSid(1, QStringLiteral("s"));
    QVERIFY(!Util::checkBoschLogging(QStringLiteral("host.example"), kUser, kPass));
    QVERIFY(Util::checkBoschLogging(ip, user, password));
    // Both records exist: each group finds its own.
    QCOMPARE(Util::getBoschLogging(2, QString(), QString(), QString()).deviceId, 2);
    QCOMPARE(Util::getBoschLogging(0, ip, user, password).deviceId, 2);
    QCOMPARE(Util::getBoschLogging(0, QStringLiteral("host.example"), kUser, kPass).deviceId, 1);
}

void TestBoschRegistry::getPrefersEarlierRecord()
{
    Util::addBoschLogging(1, QStringLiteral("a"), kUser, kPass);
    Util::addBoschLogging(2, QStringLiteral("b"), kUser, kPass);
    // Group 2 matches the second record, the account matches the first.
    const BoschLoginRecord r = Util::getBoschLogging(2, QStringLiteral("a"), kUser, kPass);
    QCOMPARE(r.deviceId, 1);
    QCOMPARE(r.ip, QStringLiteral("a"));
}

void TestBoschRegistry::removeTakesEveryMatch()
{
    Util::addBoschLogging(1, QStringLiteral("a"), kUser, kPass);
    Util::addBoschLogging(2, QStringLiteral("b"), kUser, kPass);
    Util::addBoschLogging(3, QStringLiteral("c"), kUser, kPass);
    // Group 1 matches the first record and account b the second, so one call removes both. The
    // third shares user and password but not the address, so it stays.
    Util::removeBoschLogging(1, QStringLiteral("b"), kUser, kPass);
    verifyDefault(Util::getBoschLogging(1, QString(), QString(), QString()));
    verifyDefault(Util::getBoschLogging(2, QString(), QString(), QString()));
    QCOMPARE(Util::getBoschLogging(3, QString(), QString(), QString()).ip, QStringLiteral("c"));
}

void TestBoschRegistry::setDeviceIdHandsOver()
{
    Util::addBoschLogging(1, kIp, kUser, kPass);
    Util::setBoschSid(1, QStringLiteral("s1"));
    // The record is found by its account and moved from group 1 to 7. The session id must move
    // with it, and nothing may stay under group 1.
    Util::setBoschDeviceId(7, kIp, kUser, kPass);
    verifyDefault(Util::getBoschLogging(1, QString(), QString(), QString()));
    const BoschLoginRecord r = Util::getBoschLogging(7, QString(), QString(), QString());
    QCOMPARE(r.deviceId, 7);
    QCOMPARE(r.sid, QStringLiteral("s1"));
}

void TestBoschRegistry::setSidTouchesFirstOfGroupOnly()
{
    Util::addBoschLogging(1, QStringLiteral("a"), kUser, kPass);
    Util::addBoschLogging(2, QStringLiteral("b"), kUser, kPass);
    // Group 2 now owns both records; the first of them gets the session.
    Util::setBoschDeviceId(2, QStringLiteral("a"), kUser, kPass);
    // The record for a was added before the one for b, so a alone gets the session and b still
    // counts as under way.
    Util::setBoschSid(2, QStringLiteral("s"));
    QCOMPARE(Util::getBoschLogging(0, QStringLiteral("a"), kUser, kPass).sid, QStringLiteral("s"));
    QVERIFY(Util::checkBoschLogging(QStringLiteral("b"), kUser, kPass));
}

void TestBoschRegistry::concurrentAddsLeaveOneRecord()
{
    for (int round = 0; round < 200; ++round) {
        const QString ip = QStringLiteral("10.1.%1.%2").arg(round / 250).arg(round % 250);
        QAtomicInt ready(0);
        // Start gate: each thread counts itself in and spins until both are there, so the two adds
        // run as close together as possible. ready and ip are captured by reference, so both
        // threads must have ended before the round does.
        auto adder = [&](int id) {
            ready.fetchAndAddOrdered(1);
            while (ready.loadAcquire() < 2) {
            }
            Util::addBoschLogging(id, ip, kUser, kPass);
        };
        // The two ids lie 400 apart: round 57 uses 157 and 557. The losing group can thus be
        // worked out below from the winning one: 157 + 400 = 557, or 557 - 400 = 157.
        QThread *a = QThread::create(adder, 100 + round % 400);
        QThread *b = QThread::create(adder, 500 + round % 400);
        a->start();
        b->start();
        QVERIFY(a->wait(10000));
        QVERIFY(b->wait(10000));
        delete a;
        delete b;

        const BoschLoginRecord first = Util::getBoschLogging(0, ip, kUser, kPass);
        QVERIFY(first.deviceId == 100 + round % 400 || first.deviceId == 500 + round % 400);
        const int other = first.deviceId < 500 ? first.deviceId + 400 : first.deviceId - 400;
        // A second record would belong to the other group.
        verifyDefault(Util::getBoschLogging(other, QString(), QString(), QString()));
        // A second record with the same account would still be "under way".
        Util::setBoschSid(first.deviceId, QStringLiteral("s"));
        QVERIFY(!Util::checkBoschLogging(ip, kUser, kPass));
        Util::removeBoschLogging(first.deviceId, ip, kUser, kPass);
    }
}

QTEST_GUILESS_MAIN(TestBoschRegistry)
#include "tst_foundation_bosch_registry.moc"

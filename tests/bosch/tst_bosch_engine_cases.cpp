// The Bosch targets through the engine and the main window's stand-in: a
// DICENTIS link that gets no connection within its 2000 ms moves on to the
// next target, a shared REST log-in is taken over by the online peer when
// the owner stops, which keeps polling with the same session, and a system
// that restarts (and so forgets its sessions) is logged in to again.

#include "MicTestSupport.h"
#include "BlackHoleListener.h"
#include "FakeBoschRest.h"
#include "MainWindowStandIn.h"
#include "foundation/Util.h"
#include "mic/handlers/BoschHandler.h"

#include <QtTest>

using namespace MicTest;

namespace {

// The fake stores its replies and counts its requests by path, so replies are set and requests
// counted through the same constants.
const QString kProbe = QStringLiteral("/api/ptztest");
const QString kLogin = QStringLiteral("/api/login");
const QString kInfo = QStringLiteral("/api/system-info");
const QString kSpeakers = QStringLiteral("/api/speakers");
const QString kHost = QStringLiteral("127.0.0.1");
const QString kUser = QStringLiteral("operator");
const QString kPassword = QStringLiteral("pass word");

// The 401 on the probe does not end an attempt: the handler goes on to the log-in, and the sid
// from that answer is what the later polls have to carry.
void answerLikeSystem(FakeBoschRest &fake)
{
    fake.setReply(kProbe, 401, QByteArray());
    fake.setReply(kLogin, 200, "{\"sid\":\"session-one\"}");
    fake.setReply(kInfo, 200, "{\"Device Type\":\"DCNm-SERVER\"}");
    fake.setReply(kSpeakers, 200, "[]");
}

// The groups built here get the same account on purpose. A log-in record is looked up by host,
// user and password, so two such groups on one host share a single session.
PTZDevice boschGroup(quint32 did, const QString &brandText)
{
    PTZDevice d = device(did, brandText);
    d.micUsername = kUser;
    d.micPassword = kPassword;
    return d;
}

// Returns the position in the whole list, not the distance from the start index, or -1 when
// nothing matches. With attempts of variants 6 and 3 in that order, searching for 3 from index 0
// gives 1. The start index must not be negative, which is why the test first waits until variant 6
// has been found.
int indexOfTarget(const QList<MicBrandInfo> &targets, int variant, int from = 0)
{
    for (int i = from; i < targets.size(); ++i) {
        if (targets.at(i).micBrandName == QLatin1String("Bosch") && targets.at(i).variant == variant)
            return i;
    }
    return -1;
}

} // namespace

class TestBoschEngineCases : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void dicentisWithoutConnectionMovesOn();
    void ownerStopIsTakenOverByOnlinePeer();
    void restartedSystemIsLoggedInAgain_data();
    void restartedSystemIsLoggedInAgain();
};

void TestBoschEngineCases::cleanup()
{
    // The log-in records live outside the handlers and would leak into the next test. Qt Test runs
    // this after each test function and data row, so a test that uses a new group id has to add
    // the id here.
    for (int id : {41, 51, 52, 61, 62})
        Util::removeBoschLogging(id, kHost, kUser, kPassword);
    QVERIFY(!Util::checkBoschLogging(kHost, kUser, kPassword));
}

void TestBoschEngineCases::dicentisWithoutConnectionMovesOn()
{
    // This listener must keep the attempt waiting without refusing it. A refusal would let the
    // engine move on at once, and the elapsed-time check at the end would fail.
    BlackHoleListener hole;
    QVERIFY(hole.isReady());
    FakeBoschRest rest;
    QVERIFY(rest.listen());
    answerLikeSystem(rest);

    auto seam = std::make_shared<TestMicSeam>();
    seam->setTimes(100, 300, 5000);
    // Both variants point at the same host and differ only in the port: variant 6 runs into the
    // silent listener, variant 3 reaches the fake REST system.
    seam->setEndpoint(QStringLiteral("Bosch"), 6, kHost, hole.port());
    seam->setEndpoint(QStringLiteral("Bosch"), 3, kHost, rest.port());

    MainWindowStandIn window;
    window.setDevices({boschGroup(41, QStringLiteral("Bosch DICENTIS"))});
    auto *engine = new SocketTcpConnect;
    engine->setConnectionSeam(seam);
    window.initDeviceSocket(41, engine);
    window.connectGroup(41);

    // The first attempt is the DICENTIS link into the black hole.
    QTRY_VERIFY_WITH_TIMEOUT(indexOfTarget(seam->attemptedTargets(), 6) >= 0, 2000);
    // Without a connection the 2000 ms wait runs out and the REST target follows.
    QTRY_VERIFY_WITH_TIMEOUT(indexOfTarget(seam->attemptedTargets(), 3,
                                           indexOfTarget(seam->attemptedTargets(), 6))
                                 > 0,
                             6000);
    // An attempted target only shows that the engine chose it. The probe arriving at the fake
    // shows that the REST handler was really started.
    QTRY_VERIFY_WITH_TIMEOUT(rest.count(kProbe) >= 1, 5000);
    QVERIFY(qobject_cast<BoschHandler *>(engine->getCurrentHandler()));

    // The lookups carry times, which the attempted targets are not asked for here. The limit of
    // 1900 ms below leaves 100 ms of slack under the 2000 ms wait, while a refused connection
    // would give a gap near zero.
    const QList<TestMicSeam::Lookup> lookups = seam->lookups();
    int dicentis = -1;
    int next = -1;
    // Picks the first DICENTIS lookup and whatever lookup follows it directly. The second branch
    // does not filter by type, so a repeated DICENTIS lookup would become the next one and fail
    // the REST check below.
    for (int i = 0; i < lookups.size(); ++i) {
        if (dicentis < 0 && lookups.at(i).target.isBoschDicentis())
            dicentis = i;
        else if (dicentis >= 0 && next < 0)
            next = i;
    }
    // Both indexes are used with at() below, so they have to be valid before that.
    QVERIFY(dicentis >= 0 && next > dicentis);
    QVERIFY2(lookups.at(next).target.isBoschHttp(), qPrintable(lookups.at(next).target.describe()));
    // The DICENTIS attempt was given up by its own wait, not by a refusal.
    QVERIFY2(lookups.at(next).atMs - lookups.at(dicentis).atMs >= 1900,
             qPrintable(QString::number(lookups.at(next).atMs - lookups.at(dicentis).atMs)));
    window.deleteGroup(41);
}

void TestBoschEngineCases::ownerStopIsTakenOverByOnlinePeer()
{
    FakeBoschRest rest;
    QVERIFY(rest.listen());
    answerLikeSystem(rest);

    auto seam = std::make_shared<TestMicSeam>();
    seam->setTimes(100, 300, 5000);
    seam->setEndpoint(QStringLiteral("Bosch"), 3, kHost, rest.port());

    MainWindowStandIn window;
    window.setDevices({boschGroup(51, QStringLiteral("Bosch CCS")),
                       boschGroup(52, QStringLiteral("Bosch CCS"))});
    auto *owner = new SocketTcpConnect;
    owner->setConnectionSeam(seam);
    window.initDeviceSocket(51, owner);
    window.connectGroup(51);
    // The owner has to be online before the peer starts: a group that starts while the log-in is
    // still unanswered is reported as not found instead of sharing it.
    QTRY_VERIFY_WITH_TIMEOUT(window.isMicOnline(51), 5000);
    QCOMPARE(Util::getBoschLogging(51, kHost, kUser, kPassword).deviceId, 51);

    auto *peer = new SocketTcpConnect;
    peer->setConnectionSeam(seam);
    window.initDeviceSocket(52, peer);
    window.connectGroup(52);
    QTRY_VERIFY_WITH_TIMEOUT(window.isMicOnline(52), 5000);
    // Two groups are online after one log-in, so the peer took the session from the record.
    QCOMPARE(rest.count(kLogin), 1);

    window.linkGroup(51, false);
    QVERIFY(window.waitFor(QStringLiteral("findTakeOverBosch"), 1, 5000, 51));
    // A lookup by a group that only shares the session returns the id of the owner, so 52 would
    // have read 51 before the take-over. Reading 52 proves that the record changed hands.
    QTRY_COMPARE_WITH_TIMEOUT(Util::getBoschLogging(52, kHost, kUser, kPassword).deviceId, 52, 2000);
    const BoschLoginRecord taken = Util::getBoschLogging(52, kHost, kUser, kPassword);
    QCOMPARE(taken.sid, QStringLiteral("session-one"));

    // The peer keeps polling with the same session; nobody logs in again.
    const int before = rest.count(kSpeakers);
    // Two further polls are awaited because a single one could still belong to the time around the
    // hand-over.
    QTRY_VERIFY_WITH_TIMEOUT(rest.count(kSpeakers) >= before + 2, 5000);
    const QList<FakeBoschRest::Request> polls = rest.requestsTo(kSpeakers);
    // The list also holds the polls from before, so the check starts at the old count: with 7
    // earlier polls it looks at index 7 and later.
    for (int i = before; i < polls.size(); ++i)
        QCOMPARE(polls.at(i).headers.value("bosch-sid"), QByteArray("session-one"));
    QCOMPARE(rest.count(kLogin), 1);
    QVERIFY(window.isMicOnline(52));
    // This is false although the record exists and holds a sid: the check tells of a log-in still
    // waiting for its answer, not of a finished one.
    QVERIFY(!Util::checkBoschLogging(kHost, kUser, kPassword));

    window.deleteGroup(51);
    window.deleteGroup(52);
}

void TestBoschEngineCases::restartedSystemIsLoggedInAgain_data()
{
    QTest::addColumn<int>("groups");
    QTest::newRow("one group") << 1;
    QTest::newRow("two groups sharing the session") << 2;
}

void TestBoschEngineCases::restartedSystemIsLoggedInAgain()
{
    QFETCH(int, groups);
    FakeBoschRest rest;
    QVERIFY(rest.listen());
    // From here the fake hands out and checks its own sessions instead of sending fixed replies,
    // which is what lets a restart make a session invalid.
    rest.useSessions(kUser, kPassword);

    auto seam = std::make_shared<TestMicSeam>();
    seam->setTimes(100, 300, 5000);
    seam->setEndpoint(QStringLiteral("Bosch"), 3, kHost, rest.port());

    const QList<int> ids = groups == 1 ? QList<int>{61} : QList<int>{61, 62};
    MainWindowStandIn window;
    QList<PTZDevice> records;
    for (int id : ids)
        records.append(boschGroup(quint32(id), QStringLiteral("Bosch CCS")));
    window.setDevices(records);
    // The groups go online one after the other, so the second finds a finished log-in to share.
    for (int id : ids) {
        auto *engine = new SocketTcpConnect;
        engine->setConnectionSeam(seam);
        window.initDeviceSocket(id, engine);
        window.connectGroup(id);
        QTRY_VERIFY_WITH_TIMEOUT(window.isMicOnline(id), 5000);
    }
    QCOMPARE(rest.sessionsOpened(), 1);
    const int pollsBefore = rest.count(kSpeakers);
    // Polling has to be running before the restart, so that the lost session is noticed by a poll
    // and not by a start.
    QTRY_VERIFY_WITH_TIMEOUT(rest.count(kSpeakers) >= pollsBefore + 2, 5000);

    // The system reboots: every session it gave out is gone.
    rest.restart();
    // Set only after the restart, so the focus on channel 2 (seat 3, counted from zero) has to
    // come from a poll with the new session.
    rest.setSpeakers({QStringLiteral("Seat 3")});

    // Logged in again at once, without an edit, once for all groups.
    QTRY_COMPARE_WITH_TIMEOUT(rest.sessionsOpened(), 2, 5000);
    for (int id : ids) {
        QTRY_VERIFY_WITH_TIMEOUT(window.count(QStringLiteral("configChannelLabelFocus"), id) >= 1, 5000);
        const QList<MainWindowStandIn::Record> focus = window.recordsNamed(QStringLiteral("configChannelLabelFocus"), id);
        QCOMPARE(focus.first().args.value(0).toInt(), 2);
        // A session lost through a restart must not be shown as a wrong account, and the group has
        // to stay online.
        QCOMPARE(window.count(QStringLiteral("micAccountNg"), id), 0);
        QVERIFY(window.isMicOnline(id));
    }
    const QList<FakeBoschRest::Request> polls = rest.requestsTo(kSpeakers);
    QCOMPARE(polls.last().headers.value("bosch-sid"), QByteArray("session-2"));
    QCOMPARE(rest.loginsRefused(), 0);
    for (int id : ids)
        window.deleteGroup(id);
}

// The test class is defined in this source file, so its generated meta-object code has to be
// included here, after the class.
QTEST_MAIN(TestBoschEngineCases)
#include "tst_bosch_engine_cases.moc"

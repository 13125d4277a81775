// The Bosch REST handler: seat names, speaker-list transitions, and the
// request sequence against a fake REST API (probe, log-in body, system info,
// speakers poll with the session header, the shared log-in, the log-in
// time-out, one speakers request in flight, a stop dropping the requests
// under way, refused sessions).

#include "FakeBoschRest.h"
#include "MicLogCapture.h"
#include "MicSignalTape.h"
#include "foundation/Util.h"
#include "mic/handlers/BoschHandler.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QString kProbe = QStringLiteral("/api/ptztest");
const QString kLogin = QStringLiteral("/api/login");
const QString kInfo = QStringLiteral("/api/system-info");
const QString kSpeakers = QStringLiteral("/api/speakers");
const QString kHost = QStringLiteral("127.0.0.1");
const QString kUser = QStringLiteral("operator");
// The quote and the backslash are deliberate: the log-in body only matches if both are escaped in
// the JSON.
const QString kPassword = QStringLiteral("s\"e\\cret");

// Has to run before startMicSignal(). Tests that need another account or interval set it again
// after this call, and the later value counts. The 30 ms interval lets several polls happen well
// within the default time of the QTRY macros.
void aim(BoschHandler *handler, const FakeBoschRest &fake, int deviceId)
{
    handler->setMicIP(kHost);
    handler->setEndpointPort(fake.port());
    handler->setDeviceId(deviceId);
    handler->setMicAccount(kUser, kPassword);
    handler->setPollInterval(30);
}

// The slot is called by name, so a changed name or signature only shows at run time, as a false
// result. The direct connection makes the call synchronous: its signals are already on the tape
// when this returns. A failed check leaves only this helper, and the calling test goes on although
// it is marked as failed.
void feed(BoschHandler *handler, const QString &cmd, const QString &body)
{
    QVERIFY(QMetaObject::invokeMethod(handler, "parserMicReplyData", Qt::DirectConnection,
                                      Q_ARG(QString, cmd), Q_ARG(QString, body)));
}

// Names are put into the JSON unescaped, so they must not contain quotes or backslashes. The names
// "Seat 1" and "4" give [{"seatName":"Seat 1"},{"seatName":"4"}], and an empty list gives [].
QString seats(const QStringList &names)
{
    QStringList parts;
    for (const QString &n : names)
        parts << QStringLiteral("{\"seatName\":\"%1\"}").arg(n);
    return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace

class TestBoschHandler : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void seatNameChannel_data();
    void seatNameChannel();
    void loginBodyIsIndentedJson();
    void speakerTransitions_data();
    void speakerTransitions();
    void firstGroupLogsInAndPolls();
    void defaultAccountInLoginBody();
    void secondGroupSharesLogin();
    void groupStartedDuringLoginIsNotFound();
    void loginTimeoutRemovesRecord();
    void oneSpeakersRequestInFlight();
    void stopDropsPendingRequests();
    void forbiddenDuringPoll_data();
    void forbiddenDuringPoll();
    void ownerStopHandsRecordOver();
    void loginReplyShapes_data();
    void loginReplyShapes();
};

// The records outlive the handlers, so the ids and accounts used by the tests are cleared after
// each test and data row. The empty account belongs to the test that starts without one.
void TestBoschHandler::cleanup()
{
    Util::removeBoschLogging(1, kHost, kUser, kPassword);
    Util::removeBoschLogging(2, kHost, kUser, kPassword);
    Util::removeBoschLogging(1, kHost, QString(), QString());
    QVERIFY(!Util::checkBoschLogging(kHost, kUser, kPassword));
}

// Seats count from one and channels from zero, so 1 to 128 become 0 to 127. Names outside that
// range or without a usable number give -1, which the speaker handling skips.
void TestBoschHandler::seatNameChannel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channel");
    QTest::newRow("Seat 7") << "Seat 7" << 6;
    QTest::newRow("bare 7") << "7" << 6;
    QTest::newRow("trailing blank") << "Seat 7 " << 6;
    QTest::newRow("several blanks") << "  Seat   12" << 11;
    QTest::newRow("first") << "Seat 1" << 0;
    QTest::newRow("last") << "Seat 128" << 127;
    QTest::newRow("Chairman") << "Chairman" << -1;
    QTest::newRow("Seat 0") << "Seat 0" << -1;
    QTest::newRow("Seat 129") << "Seat 129" << -1;
    QTest::newRow("negative") << "Seat -3" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("blanks only") << "   " << -1;
    // Only decimal numbers count. A conversion that detects the base would read 16 here and give
    // channel 15.
    QTest::newRow("hex") << "Seat 0x10" << -1;
}

void TestBoschHandler::seatNameChannel()
{
    QFETCH(QString, name);
    QFETCH(int, channel);
    QCOMPARE(BoschHandler::channelForSeatName(name), channel);
}

void TestBoschHandler::loginBodyIsIndentedJson()
{
    // The comparison is byte for byte, so it fixes the order of the keys, the indent of four
    // blanks and the final line break. The line break inside the password must come out as the two
    // characters \n.
    QCOMPARE(BoschHandler::loginBody(QStringLiteral("a\"b"), QStringLiteral("p\\w\n")),
             QByteArray("{\n    \"override\": true,\n    \"password\": \"p\\\\w\\n\",\n"
                        "    \"username\": \"a\\\"b\"\n}\n"));
}

// On the tape, "sig 1 on" is the speaking signal of channel 1, "state 0 1" takes the focus from
// channel 0, and "state 1 2" gives it to channel 1.
void TestBoschHandler::speakerTransitions_data()
{
    QTest::addColumn<int>("focused");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("expected"); // tape of the second reply

    // Channel 0 is missing from the second list, so it is reported off and loses the focus.
    // Channel 1 still speaks, is reported on again, and gets the focus as the first one left.
    QTest::newRow("A stops, A focused") << 0 << false << QStringList{"Seat 1", "Seat 2"}
                                        << QStringList{"Seat 2"}
                                        << QStringList{"sig 0 off", "sig 1 on", "state 0 1", "state 1 2"};
    // With -1 there is no channel to release, so the "state 0 1" of the row above is missing.
    QTest::newRow("A stops, nothing focused")
        << -1 << false << QStringList{"Seat 1", "Seat 2"} << QStringList{"Seat 2"}
        << QStringList{"sig 0 off", "sig 1 on", "state 1 2"};
    // Channel 0 is focused and still speaks, so the new speaker on channel 2 is reported but does
    // not take the focus.
    QTest::newRow("same focus keeps state") << 0 << false << QStringList{"Seat 1"} << QStringList{"Seat 1", "Seat 3"}
                                            << QStringList{"sig 0 on", "sig 2 on"};
    // Both names lead to channel 3. The signal is sent for each entry of the list, the focus
    // change only once.
    QTest::newRow("duplicates reported twice") << -1 << false << QStringList{} << QStringList{"Seat 4", "4"}
                                               << QStringList{"sig 3 on", "sig 3 on", "state 3 2"};
    // Channel 5 was not speaking before, so no off signal is due, yet its focus is released
    // because nobody speaks.
    QTest::newRow("empty while focused") << 5 << false << QStringList{} << QStringList{}
                                         << QStringList{"state 5 1"};
    QTest::newRow("all stop") << 0 << false << QStringList{"Seat 1", "Seat 2"} << QStringList{}
                              << QStringList{"sig 0 off", "sig 1 off", "state 0 1"};
    QTest::newRow("muted: new seats not reported")
        << -1 << true << QStringList{} << QStringList{"Seat 2"} << QStringList{};
    // The first two names give -1 and are passed over, so the focus goes to channel 8, the first
    // name with a valid number.
    QTest::newRow("names without number ignored")
        << -1 << false << QStringList{} << QStringList{"Chairman", "Seat 129", "Seat 9"}
        << QStringList{"sig 8 on", "state 8 2"};
}

void TestBoschHandler::speakerTransitions()
{
    QFETCH(int, focused);
    QFETCH(bool, muted);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, expected);
    BoschHandler handler;
    MicSignalTape tape(&handler);
    // The first reply only builds up the previous speakers. Focus and mute are set after it, so
    // that nothing it does to them matters, and the tape is cleared so that it holds the second
    // reply alone.
    feed(&handler, kSpeakers, seats(first));
    handler.setFocusedChannel(focused);
    handler.setAllMuted(muted);
    tape.clear();
    feed(&handler, kSpeakers, seats(second));
    QCOMPARE(tape.entries, expected);
}

void TestBoschHandler::firstGroupLogsInAndPolls()
{
    MicLogCapture logs;
    FakeBoschRest fake;
    QVERIFY(fake.listen());
    fake.setReply(kProbe, 401, QByteArray());
    fake.setReply(kLogin, 200, "{\"sid\":\"SID-4711-secret\"}");
    fake.setReply(kInfo, 200, "{\"Device Type\":\"DICENTIS\"}");
    fake.setReply(kSpeakers, 200, "[{\"seatName\":\"Seat 3\"}]");
    BoschHandler handler;
    aim(&handler, fake, 1);
    handler.setKeepCommandSwitches(false, false, false, false, false, false, false, false, true);
    // The spies have to exist before the start, or early signals would be missed.
    QSignalSpy model(&handler, &BoschHandler::emitMicModelReady);
    QSignalSpy focus(&handler, &BoschHandler::setChannelStateSignal);
    handler.startMicSignal();
    // A second request shows that the poll repeats and is not a single request after the log-in.
    QTRY_VERIFY(fake.count(kSpeakers) >= 2);
    QTRY_COMPARE(model.count(), 1);
    QCOMPARE(handler.getModelName(), QStringLiteral("DICENTIS"));
    QTRY_VERIFY(!focus.isEmpty());
    // "Seat 3" is channel 2, and the second argument 2 is the state of a channel that gets the
    // focus.
    QCOMPARE(focus.first().at(0).toInt(), 2);
    QCOMPARE(focus.first().at(1).toInt(), 2);

    QCOMPARE(fake.requests.first().path, kProbe);
    // No session exists yet, so the first probe goes out without one. A missing header reads as an
    // empty value.
    QCOMPARE(fake.requests.first().headers.value("bosch-sid"), QByteArray());
    const QList<FakeBoschRest::Request> logins = fake.requestsTo(kLogin);
    QCOMPARE(logins.size(), 1);
    QCOMPARE(logins.first().method, QStringLiteral("POST"));
    QCOMPARE(logins.first().headers.value("content-type"), QByteArray("application/json"));
    QCOMPARE(logins.first().body, BoschHandler::loginBody(kUser, kPassword));
    // The session has to be sent with the system info request as well as with the polls, exactly
    // as the log-in answer gave it.
    for (const QString &path : {kInfo, kSpeakers}) {
        const FakeBoschRest::Request r = fake.requestsTo(path).first();
        QCOMPARE(r.method, QStringLiteral("GET"));
        QCOMPARE(r.headers.value("bosch-sid"), QByteArray("SID-4711-secret"));
        QCOMPARE(r.headers.value("user-agent"), QByteArray("Brena Camvox 1.3.1076.0"));
    }
    QCOMPARE(Util::getBoschLogging(1, kHost, kUser, kPassword).sid, QStringLiteral("SID-4711-secret"));
    // The first count proves that the log was captured at all. Without it, the zero below would
    // also hold for an empty log. The session id must never appear in the log.
    QVERIFY(logs.count(QStringLiteral("after login")) >= 1);
    QCOMPARE(logs.count(QStringLiteral("SID-4711")), 0);
    handler.stopMicSignal();
}

void TestBoschHandler::defaultAccountInLoginBody()
{
    FakeBoschRest fake;
    QVERIFY(fake.listen());
    fake.setReply(kLogin, 200, "{\"sid\":\"\"}");
    BoschHandler handler;
    aim(&handler, fake, 1);
    // Replaces the account set by aim(). With both parts empty, the handler logs in with its
    // built-in pair.
    handler.setMicAccount(QString(), QString());
    handler.startMicSignal();
    QTRY_COMPARE(fake.count(kLogin), 1);
    QCOMPARE(fake.requestsTo(kLogin).first().body,
             BoschHandler::loginBody(QStringLiteral("camvox"), QStringLiteral("quenlaf")));
    // An empty "sid": no model request, no poll.
    QTest::qWait(100);
    QCOMPARE(fake.count(kInfo), 0);
    QVERIFY(!handler.isPolling());
    // This record is kept under the built-in account, which cleanup() does not clear.
    Util::removeBoschLogging(1, kHost, QStringLiteral("camvox"), QStringLiteral("quenlaf"));
}

void TestBoschHandler::secondGroupSharesLogin()
{
    FakeBoschRest fake;
    QVERIFY(fake.listen());
    fake.setReply(kProbe, 401, QByteArray());
    fake.setReply(kLogin, 200, "{\"sid\":\"shared-sid\"}");
    fake.setReply(kInfo, 200, "{\"Device Type\":\"DCNm\"}");
    fake.setReply(kSpeakers, 200, "[]");
    BoschHandler owner;
    aim(&owner, fake, 1);
    owner.startMicSignal();
    // A polling owner has its answer to the log-in, so the record holds a sid that the second
    // group can use.
    QTRY_VERIFY(owner.isPolling());
    BoschHandler second;
    aim(&second, fake, 2);
    QSignalSpy model(&second, &BoschHandler::emitMicModelReady);
    const int before = fake.requests.size();
    second.startMicSignal();
    QTRY_COMPARE(model.count(), 1);
    QTRY_VERIFY(second.isPolling());
    QCOMPARE(fake.count(kLogin), 1);
    QVERIFY(fake.requests.size() > before);
    // The owner polls meanwhile: the second group's probe is the second one.
    const QList<FakeBoschRest::Request> probes = fake.requestsTo(kProbe);
    QCOMPARE(probes.size(), 2);
    // Unlike the probe of a first group, this one already carries a session, taken from the shared
    // record.
    QCOMPARE(probes.at(1).headers.value("bosch-sid"), QByteArray("shared-sid"));
    // The lookup by group 2 returns the record of group 1: sharing a session does not change its
    // owner.
    QCOMPARE(Util::getBoschLogging(2, kHost, kUser, kPassword).deviceId, 1);
    // The handler that shares keeps no sid of its own. It reads the session from the record, so a
    // change there reaches it without a new start.
    QVERIFY(second.getSid().isEmpty());
    owner.stopMicSignal();
    second.stopMicSignal();
}

void TestBoschHandler::groupStartedDuringLoginIsNotFound()
{
    FakeBoschRest fake;
    QVERIFY(fake.listen());
    // A hung path takes the request but never answers, which keeps the record in the state of a
    // log-in under way.
    fake.setHung(kLogin, true);
    BoschHandler owner;
    aim(&owner, fake, 1);
    owner.startMicSignal();
    QTRY_COMPARE(fake.count(kLogin), 1);
    BoschHandler second;
    aim(&second, fake, 2);
    QSignalSpy notFound(&second, &BoschHandler::emitMicNotFound);
    const int before = fake.requests.size();
    second.startMicSignal();
    // Compared without waiting: the signal is sent from within startMicSignal().
    QCOMPARE(notFound.count(), 1);
    QTest::qWait(50);
    // The owner is stuck in its log-in and sends nothing in the meantime, so any additional
    // request would have come from the second group.
    QCOMPARE(fake.requests.size(), before);
    owner.stopMicSignal();
}

void TestBoschHandler::loginTimeoutRemovesRecord()
{
    FakeBoschRest fake;
    QVERIFY(fake.listen());
    fake.setHung(kLogin, true);
    BoschHandler owner;
    aim(&owner, fake, 1);
    owner.setLoginTimeout(100);
    QSignalSpy notFound(&owner, &BoschHandler::emitMicNotFound);
    owner.startMicSignal();
    // The record is there as soon as startMicSignal() returns, before any answer. This is what
    // keeps other groups from starting a log-in of their own.
    QVERIFY(Util::checkBoschLogging(kHost, kUser, kPassword));
    QTRY_COMPARE(notFound.count(), 1);
    QVERIFY(!Util::checkBoschLogging(kHost, kUser, kPassword));
    // A lookup that finds no record returns the device id 0.
    QCOMPARE(Util::getBoschLogging(1, kHost, kUser, kPassword).deviceId, 0);
}

void TestBoschHandler::oneSpeakersRequestInFlight()
{
    FakeBoschRest fake;
    QVERIFY(fake.listen());
    fake.setReply(kLogin, 200, "{\"sid\":\"x1\"}");
    fake.setHung(kSpeakers, true);
    BoschHandler owner;
    aim(&owner, fake, 1);
    // Overrides the 30 ms from aim(), so that many ticks fall into the 200 ms wait below. A tick
    // that finds a request still unanswered must not send another.
    owner.setPollInterval(10);
    owner.startMicSignal();
    QTRY_COMPARE(fake.count(kSpeakers), 1);
    QVERIFY(owner.isSpeakersPending());
    QTest::qWait(200); // about twenty ticks
    QCOMPARE(fake.count(kSpeakers), 1);
    owner.stopMicSignal();
}

void TestBoschHandler::stopDropsPendingRequests()
{
    // A stop drops the requests still under way (they never reach the reply
    // handling); a later start works as the first one did.
    FakeBoschRest fake;
    QVERIFY(fake.listen());
    fake.setReply(kLogin, 200, "{\"sid\":\"d1\"}");
    fake.setReply(kInfo, 200, "{}");
    fake.setHung(kSpeakers, true);
    BoschHandler owner;
    aim(&owner, fake, 1);
    owner.setPollInterval(10);
    QSignalSpy notFound(&owner, &BoschHandler::emitMicNotFound);
    owner.startMicSignal();
    QTRY_COMPARE(fake.count(kSpeakers), 1);
    // The info request is awaited too, so that the stop comes when only the hung speakers request
    // is left to drop.
    QTRY_COMPARE(fake.count(kInfo), 1);
    owner.stopMicSignal();
    // The pending flag has to be cleared by the stop itself, or the polls of a later start would
    // wait for an answer that never comes.
    QVERIFY(!owner.isSpeakersPending());
    // The reply objects may be deleted only once the event loop runs, hence the retry.
    QTRY_VERIFY(owner.findChildren<QNetworkReply *>().isEmpty());
    // An aborted request finishes with an error in Qt. If that reached the reply handling, the
    // stop could look like a system that was not found.
    QCOMPARE(notFound.count(), 0);

    // Started again once its record is gone: probe, log-in and polls anew.
    Util::removeBoschLogging(1, kHost, kUser, kPassword);
    fake.setHung(kSpeakers, false);
    fake.setReply(kSpeakers, 200, "[]");
    owner.startMicSignal();
    // One probe for each of the two starts.
    QTRY_COMPARE(fake.count(kProbe), 2);
    // The count still includes the hung request from before the stop, so 3 means at least two new
    // polls.
    QTRY_VERIFY(fake.count(kSpeakers) >= 3);
    QCOMPARE(notFound.count(), 0);
    owner.stopMicSignal();
}

// A refused poll ends differently for the two roles: the owner removes the record and reports the
// account, while a sharing group reports not found and leaves the record alone.
void TestBoschHandler::forbiddenDuringPoll_data()
{
    QTest::addColumn<bool>("owned");
    QTest::newRow("owner") << true;
    QTest::newRow("sharing group") << false;
}

void TestBoschHandler::forbiddenDuringPoll()
{
    QFETCH(bool, owned);
    FakeBoschRest fake;
    QVERIFY(fake.listen());
    fake.setReply(kProbe, 401, QByteArray());
    fake.setReply(kLogin, 200, "{\"sid\":\"p1\"}");
    fake.setReply(kInfo, 200, "{}");
    fake.setReply(kSpeakers, 403, QByteArray());
    BoschHandler owner;
    aim(&owner, fake, 1);
    QSignalSpy ownerNg(&owner, &BoschHandler::emitMicAccountNg);
    QSignalSpy ownerTake(&owner, &BoschHandler::emitFindTakeOverBosch);
    if (!owned) {
        // The owner logged in and does not poll; the sharing group polls.
        fake.setReply(kSpeakers, 200, "[]");
        // The fake answers polls with 200 until the owner has logged in and stopped, and with 403
        // only afterwards, so the refusal hits the second group alone.
        owner.startMicSignal();
        QTRY_VERIFY(owner.isPolling());
        owner.stopMicSignal();
        fake.setReply(kSpeakers, 403, QByteArray());
        BoschHandler second;
        aim(&second, fake, 2);
        QSignalSpy ng(&second, &BoschHandler::emitMicAccountNg);
        QSignalSpy notFound(&second, &BoschHandler::emitMicNotFound);
        second.startMicSignal();
        QTRY_VERIFY(notFound.count() >= 1);
        QCOMPARE(ng.count(), 0);
        // Nobody took the record over, so it still names group 1 although that group has stopped.
        QCOMPARE(Util::getBoschLogging(2, kHost, kUser, kPassword).deviceId, 1);
        second.stopMicSignal();
        return;
    }
    owner.startMicSignal();
    QTRY_COMPARE(ownerNg.count(), 1);
    QVERIFY(!owner.isPolling());
    QCOMPARE(ownerTake.count(), 0); // the record was removed before the stop
    QCOMPARE(Util::getBoschLogging(1, kHost, kUser, kPassword).deviceId, 0);
}

void TestBoschHandler::ownerStopHandsRecordOver()
{
    FakeBoschRest fake;
    QVERIFY(fake.listen());
    fake.setReply(kProbe, 401, QByteArray());
    fake.setReply(kLogin, 200, "{\"sid\":\"t1\"}");
    fake.setReply(kInfo, 200, "{}");
    fake.setReply(kSpeakers, 200, "[]");
    BoschHandler owner;
    aim(&owner, fake, 1);
    BoschHandler second;
    aim(&second, fake, 2);
    owner.startMicSignal();
    QTRY_VERIFY(owner.isPolling());
    second.startMicSignal();
    QTRY_VERIFY(second.isPolling());
    QSignalSpy take(&owner, &BoschHandler::emitFindTakeOverBosch);
    QSignalSpy secondTake(&second, &BoschHandler::emitFindTakeOverBosch);
    owner.stopMicSignal();
    // The stop sends the signal before it returns, and only once. It does not choose a new owner:
    // that is left to the receiver.
    QCOMPARE(take.count(), 1);
    // What the main window's take-over does for an online peer.
    Util::setBoschDeviceId(2, kHost, kUser, kPassword);
    // The count is taken after the hand-over, so the poll awaited next belongs to the new owner.
    const int before = fake.count(kSpeakers);
    QTRY_VERIFY(fake.count(kSpeakers) > before);
    QCOMPARE(fake.requestsTo(kSpeakers).last().headers.value("bosch-sid"), QByteArray("t1"));
    second.stopMicSignal();
    // Group 2 owns the record by now, so its stop offers the session in turn, just as the first
    // owner did.
    QCOMPARE(secondTake.count(), 1);
    QCOMPARE(fake.count(kLogin), 1);
}

// Answers that are not a JSON object count as a system that was not found. An object without a sid
// is taken quietly: no signal, but no poll either.
void TestBoschHandler::loginReplyShapes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("notFound");
    QTest::newRow("array") << QByteArray("[]") << 1;
    QTest::newRow("not JSON") << QByteArray("<html>") << 1;
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("object without sid") << QByteArray("{\"x\":1}") << 0;
}

void TestBoschHandler::loginReplyShapes()
{
    QFETCH(QByteArray, body);
    QFETCH(int, notFound);
    FakeBoschRest fake;
    QVERIFY(fake.listen());
    fake.setReply(kLogin, 200, body);
    // Even a 404 on the probe is followed by the log-in, so the log-in answer alone decides the
    // outcome here.
    fake.setReply(kProbe, 404, QByteArray());
    BoschHandler owner;
    aim(&owner, fake, 1);
    QSignalSpy spy(&owner, &BoschHandler::emitMicNotFound);
    owner.startMicSignal();
    QTRY_COMPARE(fake.count(kLogin), 1);
    // Gives a late or repeated signal time to arrive. Otherwise the expected 0 or 1 could be read
    // too early.
    QTest::qWait(100);
    QCOMPARE(spy.count(), notFound);
    QVERIFY(!owner.isPolling());
    owner.stopMicSignal();
}

QTEST_MAIN(TestBoschHandler)
#include "tst_bosch_handler.moc"

// The Sennheiser TCCM handler against a fake TCCM over HTTPS (certificate
// made at test time, trusted on first use): headers, paths, one request in
// flight per path, the replies of one poll in every order, the identity
// time-out, refused accounts and missing devices, a changed certificate,
// and the evaluation tables driven directly.

#include "FakeTccm.h"
#include "MicSignalTape.h"
#include "mic/handlers/SennheiserTCCMHandler.h"

#include <QtTest>

#include <algorithm>

namespace {

// The handler's calls take paths as QString while the fake server works with QByteArray, so the
// handler's path constants are converted once here. Tests use these names towards the handler and
// the FakeTccm names towards the server.
const QString kDirection = QString::fromLatin1(SennheiserTCCMHandler::kDirectionPath);
const QString kLevel = QString::fromLatin1(SennheiserTCCMHandler::kLevelPath);
const QString kMute = QString::fromLatin1(SennheiserTCCMHandler::kMutePath);
const QString kIdentity = QString::fromLatin1(SennheiserTCCMHandler::kIdentityPath);

// Call this after fake.listen(), as the tests do, because it copies the port the fake has at that
// moment.
void aimAt(SennheiserTCCMHandler *handler, const FakeTccm &fake)
{
    handler->setMicIP(QStringLiteral("127.0.0.1"));
    handler->setEndpointPort(fake.port());
}

} // namespace

// Two kinds of test live here. Those with a FakeTccm need the event loop and wait with the QTRY
// macros; those that call parserMicReplyData() directly have no server and can compare the log at
// once.
class TestTccmHandler : public QObject
{
    Q_OBJECT

private slots:
    void constructionValues();
    void headersAndIdentity();
    void emptyAccountSendsColon();
    void oneRequestInFlightPerPath();
    void pollRepliesInAnyOrder_data();
    void pollRepliesInAnyOrder();
    void identityTimeout();
    void secondStartRestartsIdentityTimeout();
    void identityProduct_data();
    void identityProduct();
    void replyStatus_data();
    void replyStatus();
    void refusedConnectionIsNotFound();
    void changedCertificateIsNotFound();
    void farEndAndAzimuth_data();
    void farEndAndAzimuth();
    void peakRule_data();
    void peakRule();
    void directionReplyValues();
    void muteReply();
};

void TestTccmHandler::constructionValues()
{
    SennheiserTCCMHandler handler;
    QCOMPARE(handler.getBrandName(), QStringLiteral("Sennheiser TCCM"));
    // 443 is the standard HTTPS port; aimAt() replaces it with the fake's port.
    QCOMPARE(handler.getEndpointPort(), 443);
    QCOMPARE(handler.getAgentName(), QStringLiteral("Brena Camvox 1.3.1076.0"));
    QVERIFY(!handler.isPolling());
}

void TestTccmHandler::headersAndIdentity()
{
    FakeTccm fake;
    QVERIFY(fake.listen());
    fake.setAccount(QStringLiteral("user"), QStringLiteral("pass"));
    SennheiserTCCMHandler handler;
    aimAt(&handler, fake);
    handler.setMicAccount(QStringLiteral("user"), QStringLiteral("pass"));
    // A short interval, so that several ticks fall well inside the waiting times below.
    handler.setPollInterval(50);
    MicSignalTape log(&handler);
    handler.startMicSignal();
    // The request is marked as pending before startMicSignal() returns, without the event loop
    // having run.
    QVERIFY(handler.isPending(kIdentity));
    QTRY_VERIFY_WITH_TIMEOUT(log.entries.contains(QStringLiteral("model")), 5000);
    QVERIFY(handler.isPolling());
    // An accepted identity is reported with "model" although the model name itself stays empty.
    QVERIFY(handler.getModelName().isEmpty());
    const FakeCameraRequest first = fake.requests().first();
    QCOMPARE(first.method, QByteArray("GET"));
    QCOMPARE(first.path, FakeTccm::kIdentityPath);
    QVERIFY(first.https);
    // HTTP Basic authentication sends the user name, a colon and the password, encoded as Base64.
    QCOMPARE(first.header("Authorization"), QByteArray("Basic ") + QByteArray("user:pass").toBase64());
    QCOMPARE(first.header("User-Agent"), QByteArray("Brena Camvox 1.3.1076.0"));
    // The value is compared in lower case, as HTTP treats connection options without regard to
    // case.
    QCOMPARE(first.header("Connection").toLower(), QByteArray("keep-alive"));
    // Polling asks the three paths in order.
    QTRY_VERIFY_WITH_TIMEOUT(fake.requestCount(FakeTccm::kMutePath) >= 1, 5000);
    QList<QByteArray> paths;
    for (const FakeCameraRequest &request : fake.requests())
        paths.append(request.path);
    // (The three go out in this order; parallel connections may deliver
    // them in another, and on a slow machine a second tick's request may
    // arrive before the first tick's last one.) After the identity, only
    // the three poll paths are asked, each of them.
    QList<QByteArray> polled = paths.mid(1);
    // std::unique removes equal neighbours and nothing else, so the list has to be sorted first.
    // The result is the set of paths asked, whatever their order or number.
    std::sort(polled.begin(), polled.end());
    polled.erase(std::unique(polled.begin(), polled.end()), polled.end());
    QList<QByteArray> expected{FakeTccm::kDirectionPath, FakeTccm::kLevelPath, FakeTccm::kMutePath};
    // Sorted in the same way, so the two lists can be compared element by element.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(polled, expected);
    // The fake's direction 90 gives channel 2 of 8; peak -20 is talking.
    QTRY_VERIFY_WITH_TIMEOUT(log.entries.contains(QStringLiteral("state 2 2")), 5000);
    handler.stopMicSignal();
    QVERIFY(!handler.isPolling());
}

void TestTccmHandler::emptyAccountSendsColon()
{
    FakeTccm fake;
    QVERIFY(fake.listen());
    SennheiserTCCMHandler handler;
    aimAt(&handler, fake);
    handler.startMicSignal();
    QTRY_COMPARE_WITH_TIMEOUT(fake.requests().size(), 1, 5000);
    // The text is a lone colon in Base64: its byte 00111010 splits into 001110 (14, "O") and 10
    // padded to 100000 (32, "g"), followed by two padding signs. The header is thus sent even when
    // no account is set.
    QCOMPARE(fake.requests().first().header("Authorization"), QByteArray("Basic Og=="));
}

void TestTccmHandler::oneRequestInFlightPerPath()
{
    FakeTccm fake;
    QVERIFY(fake.listen());
    // The direction request gets no answer and stays in flight for the whole test.
    fake.setHang(FakeTccm::kDirectionPath, true);
    SennheiserTCCMHandler handler;
    aimAt(&handler, fake);
    handler.setPollInterval(40);
    MicSignalTape log(&handler);
    handler.startMicSignal();
    // Four level requests prove that the polling went through at least four ticks despite the
    // hanging path.
    QTRY_VERIFY_WITH_TIMEOUT(fake.requestCount(FakeTccm::kLevelPath) >= 4, 8000);
    QVERIFY(handler.isPending(kDirection));
    // The later ticks must skip the direction path while its first request is still open.
    QCOMPARE(fake.requestCount(FakeTccm::kDirectionPath), 1);
    // One less than for the level path, because the mute request of the latest tick may not have
    // arrived yet.
    QVERIFY(fake.requestCount(FakeTccm::kMutePath) >= 3);
    handler.stopMicSignal();
}

void TestTccmHandler::pollRepliesInAnyOrder_data()
{
    QTest::addColumn<QList<QByteArray>>("order");
    QList<QByteArray> paths{FakeTccm::kDirectionPath, FakeTccm::kLevelPath, FakeTccm::kMutePath};
    // std::next_permutation stops after the highest order, so it visits every order just when it
    // starts from the sorted one. Three paths give six rows.
    std::sort(paths.begin(), paths.end());
    do {
        QStringList names;
        for (const QByteArray &path : paths)
            names.append(QString::fromLatin1(path.mid(path.lastIndexOf('/') + 1)));
        // The row is named after the last part of each path, so a failing order can be read from
        // the test output.
        QTest::newRow(qPrintable(names.join(QLatin1String(", ")))) << paths;
    } while (std::next_permutation(paths.begin(), paths.end()));
}

void TestTccmHandler::pollRepliesInAnyOrder()
{
    QFETCH(QList<QByteArray>, order);
    FakeTccm fake;
    QVERIFY(fake.listen());
    SennheiserTCCMHandler handler;
    aimAt(&handler, fake);
    // Ticks come from the test, one at a time.
    handler.setPollInterval(3600 * 1000);
    MicSignalTape log(&handler);
    handler.startMicSignal();
    QTRY_VERIFY_WITH_TIMEOUT(log.entries.contains(QStringLiteral("model")), 5000);

    // A quiet room with the beam towards channel 1 (azimuth 45 of 8).
    fake.setDirection(45, 10);
    fake.setPeak(-60);
    // A first quiet tick leaves a known azimuth, 45, in the handler. That is the stale value the
    // second tick must not use.
    handler.sendCheckDeviceAzimuth();
    // Waiting until no path is pending makes sure no late reply of this tick writes to the log
    // after it is cleared.
    QTRY_VERIFY_WITH_TIMEOUT(!handler.isPending(kDirection) && !handler.isPending(kLevel)
                                 && !handler.isPending(kMute),
                             5000);
    QCOMPARE(handler.getAzimuthValue(), 45);
    log.clear();

    // Someone at channel 4 (azimuth 180) speaks; the tick's three replies
    // come back in the row's order.
    fake.setDirection(180, 10);
    fake.setPeak(-10);
    // The fake now keeps its poll replies until release() is called for their path.
    fake.setHoldPolls(true);
    handler.sendCheckDeviceAzimuth();
    // All three requests must have arrived before the first release, otherwise the network and not
    // the row would decide the order.
    QTRY_COMPARE_WITH_TIMEOUT(fake.heldCount(), 3, 5000);
    // The next reply is let go after the handler has finished with the one before, which makes the
    // order certain.
    for (const QByteArray &path : order) {
        QVERIFY(fake.release(path));
        QTRY_VERIFY_WITH_TIMEOUT(!handler.isPending(QString::fromLatin1(path)), 5000);
    }
    // Every order must give channel 4: (180 + 22.5) / 45 = 4.5. If the level reply comes first and
    // is evaluated with the old azimuth 45, "sig 1 on" appears instead and the row fails.
    QCOMPARE(log.entries, (QStringList{"far off", "same 0", "sig 4 on", "state 4 2"}));
    handler.stopMicSignal();
}

void TestTccmHandler::identityTimeout()
{
    FakeTccm fake;
    QVERIFY(fake.listen());
    // The connection itself works but the identity reply does not come, so the handler's own
    // time-out has to end the wait.
    fake.setHang(FakeTccm::kIdentityPath, true);
    SennheiserTCCMHandler handler;
    aimAt(&handler, fake);
    handler.setIdentityTimeout(200);
    MicSignalTape log(&handler);
    handler.startMicSignal();
    QTRY_COMPARE_WITH_TIMEOUT(log.entries, QStringList{"notFound"}, 5000);
    // The time-out must also clear the open request and leave polling off, not just report the
    // missing device.
    QVERIFY(!handler.isPending(kIdentity));
    QVERIFY(!handler.isPolling());
}

void TestTccmHandler::secondStartRestartsIdentityTimeout()
{
    FakeTccm fake;
    QVERIFY(fake.listen());
    fake.setHang(FakeTccm::kIdentityPath, true);
    SennheiserTCCMHandler handler;
    aimAt(&handler, fake);
    handler.setIdentityTimeout(400);
    MicSignalTape log(&handler);
    handler.startMicSignal();
    // 250 ms is inside the first 400 ms time-out. If that timer survived the second start, it
    // would fire about 150 ms after it.
    QTest::qWait(250);
    QVERIFY(log.entries.isEmpty());
    QElapsedTimer sinceSecondStart;
    sinceSecondStart.start();
    handler.startMicSignal();
    // The first start's time-out does not cut the second start short.
    QTRY_COMPARE_WITH_TIMEOUT(log.entries, QStringList{"notFound"}, 5000);
    // The limit is 360 ms, not 400, since Qt's default coarse timers may fire up to 5 percent
    // early. It is still far above the 150 ms a leftover first timer would give.
    QVERIFY(sinceSecondStart.elapsed() >= 400 * 9 / 10);
}

void TestTccmHandler::identityProduct_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("polling");
    QTest::newRow("TCCM") << "{\"product\":\"TCCM\"}" << true;
    // The product is recognised without regard to case and with other words around it, but the
    // following row shows that its letters must stand together.
    QTest::newRow("lower case") << "{\"product\":\"sennheiser tccm\"}" << true;
    QTest::newRow("split") << "{\"product\":\"TCC M\"}" << false;
    // The right text under another key is not accepted, and neither is an array in place of an
    // object.
    QTest::newRow("no product") << "{\"model\":\"TCCM\"}" << false;
    QTest::newRow("array") << "[\"TCCM\"]" << false;
}

void TestTccmHandler::identityProduct()
{
    QFETCH(QString, body);
    QFETCH(bool, polling);
    SennheiserTCCMHandler handler;
    MicSignalTape log(&handler);
    // The body goes straight to the parser, so the rows test the recognition alone, without a
    // server or an identity request.
    handler.parserMicReplyData(kIdentity, body);
    QCOMPARE(handler.isPolling(), polling);
    QCOMPARE(log.entries, polling ? QStringList{"model"} : QStringList{});
    // The accepted rows have switched polling on; it is ended here before the handler goes away.
    handler.stopMicSignal();
}

void TestTccmHandler::replyStatus_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    // An empty text means that neither "accountNg" nor "notFound" may appear.
    QTest::addColumn<QString>("expected");
    QTest::newRow("401 identity") << FakeTccm::kIdentityPath << 401 << "accountNg";
    QTest::newRow("403 identity") << FakeTccm::kIdentityPath << 403 << "accountNg";
    // A refused account counts on a poll path too, not just on the identity.
    QTest::newRow("403 level") << FakeTccm::kLevelPath << 403 << "accountNg";
    QTest::newRow("404 identity") << FakeTccm::kIdentityPath << 404 << "notFound";
    // A server error says nothing about the account or the address, so it is reported as neither.
    QTest::newRow("500 identity") << FakeTccm::kIdentityPath << 500 << "";
    QTest::newRow("500 level") << FakeTccm::kLevelPath << 500 << "";
}

void TestTccmHandler::replyStatus()
{
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(QString, expected);
    FakeTccm fake;
    QVERIFY(fake.listen());
    fake.setStatus(path, status);
    SennheiserTCCMHandler handler;
    aimAt(&handler, fake);
    handler.setPollInterval(30);
    MicSignalTape log(&handler);
    handler.startMicSignal();
    // The level path is asked after the identity has been accepted, so its first request has to be
    // awaited separately.
    if (path != FakeTccm::kIdentityPath)
        QTRY_VERIFY_WITH_TIMEOUT(fake.requestCount(path) >= 1, 5000);
    // A path that was not yet asked is not pending either. The request count is what shows that
    // the answer has really been handled.
    QTRY_VERIFY_WITH_TIMEOUT(!handler.isPending(QString::fromLatin1(path)) && fake.requestCount(path) >= 1, 5000);
    // With a 30 ms interval this leaves time for a further tick, so a second report of the same
    // refusal would be seen by the count below.
    QTest::qWait(50);
    if (expected.isEmpty()) {
        QVERIFY(!log.entries.contains(QStringLiteral("accountNg")));
        QVERIFY(!log.entries.contains(QStringLiteral("notFound")));
    } else {
        QCOMPARE(log.count(expected), 1);
    }
    // After a refused account the handler must stop asking.
    if (expected == QLatin1String("accountNg"))
        QVERIFY(!handler.isPolling());
    handler.stopMicSignal();
}

void TestTccmHandler::refusedConnectionIsNotFound()
{
    FakeTccm fake;
    QVERIFY(fake.listen());
    // The port is saved while the fake is still listening. aimAt() is not used because it would
    // ask the fake for the port after refuse().
    const quint16 port = fake.port();
    fake.refuse();
    SennheiserTCCMHandler handler;
    handler.setMicIP(QStringLiteral("127.0.0.1"));
    handler.setEndpointPort(port);
    MicSignalTape log(&handler);
    handler.startMicSignal();
    QTRY_COMPARE_WITH_TIMEOUT(log.entries, QStringList{"notFound"}, 5000);
}

void TestTccmHandler::changedCertificateIsNotFound()
{
    FakeTccm fake;
    QVERIFY(fake.listen());
    {
        // The first handler meets the certificate and is then destroyed. What it learned must
        // therefore be kept outside the handler object, or the second one would accept the new
        // certificate as a first meeting.
        SennheiserTCCMHandler first;
        aimAt(&first, fake);
        MicSignalTape log(&first);
        first.startMicSignal();
        QTRY_VERIFY_WITH_TIMEOUT(log.entries.contains(QStringLiteral("model")), 5000);
        first.stopMicSignal();
    }
    // Taken before the certificate changes, to compare with the count after the failed handshake.
    const int served = fake.requests().size();
    fake.changeCertificate();
    SennheiserTCCMHandler second;
    aimAt(&second, fake);
    // An account is set so that there is a credential that could be sent too early.
    second.setMicAccount(QStringLiteral("user"), QStringLiteral("secret"));
    MicSignalTape log(&second);
    second.startMicSignal();
    QTRY_COMPARE_WITH_TIMEOUT(log.entries, QStringList{"notFound"}, 5000);
    // The handshake failed before any request (and any credential) was sent.
    QCOMPARE(fake.requests().size(), served);
}

void TestTccmHandler::farEndAndAzimuth_data()
{
    QTest::addColumn<int>("azimuth");
    QTest::addColumn<int>("elevation");
    QTest::addColumn<QStringList>("expected");
    // The far end is one exact direction, 0/90. The next row is one degree lower and is treated as
    // an ordinary talker on channel 0.
    QTest::newRow("0/90 far end") << 0 << 90 << QStringList{"same 0", "far on"};
    QTest::newRow("0/89 channel 0") << 0 << 89 << QStringList{"far off", "same 0", "sig 0 on", "state 0 2"};
    // Whole degrees on both sides of the edge at 22.5: (22 + 22.5) / 45 = 0.99 gives channel 0 and
    // (23 + 22.5) / 45 = 1.01 gives channel 1.
    QTest::newRow("22 -> 0") << 22 << 0 << QStringList{"far off", "same 0", "sig 0 on", "state 0 2"};
    QTest::newRow("23 -> 1") << 23 << 0 << QStringList{"far off", "same 0", "sig 1 on", "state 1 2"};
    // (338 + 22.5) / 45 = 8.01 goes past channel 7 and back to 0, while 337 gives 7.99 and stays
    // on 7.
    QTest::newRow("338 -> 0") << 338 << 0 << QStringList{"far off", "same 0", "sig 0 on", "state 0 2"};
    QTest::newRow("337 -> 7") << 337 << 0 << QStringList{"far off", "same 0", "sig 7 on", "state 7 2"};
}

void TestTccmHandler::farEndAndAzimuth()
{
    QFETCH(int, azimuth);
    QFETCH(int, elevation);
    QFETCH(QStringList, expected);
    SennheiserTCCMHandler handler;
    MicSignalTape log(&handler);
    handler.parserMicReplyData(kDirection, QStringLiteral("{\"azimuth\":%1,\"elevation\":%2}").arg(azimuth).arg(elevation));
    // A direction reply is stored and reports nothing; the level reply is what evaluates it.
    QVERIFY(log.entries.isEmpty());
    handler.parserMicReplyData(kLevel, QStringLiteral("{\"peak\":-10}"));
    QCOMPARE(log.entries, expected);
    QCOMPARE(handler.getReplyStage(), 0);
}

void TestTccmHandler::peakRule_data()
{
    QTest::addColumn<QString>("peak");
    QTest::addColumn<QStringList>("expected");
    const QStringList talking{"far off", "same 0", "sig 2 on", "state 2 2"};
    QTest::newRow("-45 silence") << "-45" << QStringList{"far off", "same 0"};
    QTest::newRow("-44 talking") << "-44" << talking;
    // The fraction must not be cut off, since -44 would count as talking.
    QTest::newRow("-44.5 silence") << "-44.5" << QStringList{"far off", "same 0"};
    // A peak that is not a number gives an empty log, without even "far off".
    QTest::newRow("text not evaluated") << "\"loud\"" << QStringList{};
    QTest::newRow("null not evaluated") << "null" << QStringList{};
}

void TestTccmHandler::peakRule()
{
    QFETCH(QString, peak);
    QFETCH(QStringList, expected);
    SennheiserTCCMHandler handler;
    MicSignalTape log(&handler);
    // Azimuth 90 puts the talker on channel 2, as (90 + 22.5) / 45 = 2.5.
    handler.parserMicReplyData(kDirection, QStringLiteral("{\"azimuth\":90,\"elevation\":10}"));
    handler.parserMicReplyData(kLevel, QStringLiteral("{\"peak\":%1}").arg(peak));
    QCOMPARE(log.entries, expected);
}

void TestTccmHandler::directionReplyValues()
{
    SennheiserTCCMHandler handler;
    handler.parserMicReplyData(kDirection, QStringLiteral("{\"azimuth\":45,\"elevation\":20}"));
    // A reply without an azimuth is ignored as a whole: the elevation stays 20 and is not changed
    // to 70.
    handler.parserMicReplyData(kDirection, QStringLiteral("{\"elevation\":70}"));
    QCOMPARE(handler.getAzimuthValue(), 45);
    QCOMPARE(handler.getElevationValue(), 20);
    // The azimuth key is present, so this reply is taken. 12.5 is not a whole number and the
    // elevation is missing, and both become 0 instead of keeping their old values.
    handler.parserMicReplyData(kDirection, QStringLiteral("{\"azimuth\":12.5}"));
    QCOMPARE(handler.getAzimuthValue(), 0);
    QCOMPARE(handler.getElevationValue(), 0);
    // The stored direction still waits for a level reply.
    QCOMPARE(handler.getReplyStage(), 1);
}

void TestTccmHandler::muteReply()
{
    SennheiserTCCMHandler handler;
    MicSignalTape log(&handler);
    handler.parserMicReplyData(kMute, QStringLiteral("{\"enabled\":true}"));
    handler.parserMicReplyData(kMute, QStringLiteral("{\"enabled\":true}"));
    // The repeated reply adds no second entry, as the state did not change.
    QCOMPARE(log.take(), QStringList{"mute on"});
    handler.parserMicReplyData(kDirection, QStringLiteral("{\"azimuth\":90,\"elevation\":10}"));
    handler.parserMicReplyData(kLevel, QStringLiteral("{\"peak\":-10}"));
    // The peak of -10 would be a talker on channel 2; while muted, the log looks the same as for
    // silence.
    QCOMPARE(log.take(), (QStringList{"far off", "same 0"}));
    handler.parserMicReplyData(kMute, QStringLiteral("{\"enabled\":false}"));
    QCOMPARE(log.take(), QStringList{"mute off"});
}

// Network replies and timers need an event loop but no window, so a core application is used.
QTEST_GUILESS_MAIN(TestTccmHandler)
#include "tst_sennheiser_tccm_handler.moc"

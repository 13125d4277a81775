// The Nureva handler driven directly: the request texts of one cycle, the
// azimuth sectors, the power threshold, the status codes, the coverage mode
// and its relays.

#include "FakeMicServer.h"
#include "MicSignalTape.h"
#include "mic/handlers/NurevaHandler.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QWebSocket>
#include <QtTest>

namespace {

// Hands over a text and has it parsed at once by direct calls, so the tests can read the signal
// tape right afterwards without running an event loop.
void feed(NurevaHandler *handler, const QString &text)
{
    handler->triggerToParserMicReplyData(text);
    handler->parserMicReplyData();
}

// The extra part is placed directly after the power value, so it has to bring its own leading
// comma, as the coordinate rows do.
QString audioLocation(int azimuth, double power, const QString &extra = QString())
{
    return QStringLiteral("{\"request\":\"v1/devices/audioLocation\",\"body\":{\"azimuth\":%1,\"powerLevel\":%2%3}}")
        .arg(azimuth)
        .arg(power)
        .arg(extra);
}

QString status(int code)
{
    return QStringLiteral("{\"errors\":[{\"statusCode\":%1}]}").arg(code);
}

// The text messages a fake received, one per entry.
QList<QJsonObject> requestsOf(const FakeMicServer &fake)
{
    // A message that is not a JSON object becomes an empty object. It keeps its place in the list
    // and then fails on its values instead of going unnoticed.
    QList<QJsonObject> list;
    for (const FakeMicServer::Chunk &chunk : fake.received())
        list.append(QJsonDocument::fromJson(chunk.bytes).object());
    return list;
}

} // namespace

// Most tests need no network: they feed one text to a handler and compare the signals written to a
// MicSignalTape, including their order. take() is used where a test goes through several steps, so
// that each comparison covers its own step. requestCycle() is the one test with a real socket.
class TestNurevaHandler : public QObject
{
    Q_OBJECT

private slots:
    void constructionValues();
    void requestText();
    void requestCycle();
    void azimuthToChannel_data();
    void azimuthToChannel();
    void powerThreshold_data();
    void powerThreshold();
    void talkingThenSilence();
    void mutedStatusReadyOnce();
    void offlineBeforeReadyRetries();
    void offlineWhenReadyReported();
    void mutedStatusWinsOverBody();
    void modelFromInfoAnswer();
    void coverageCoordinates_data();
    void coverageCoordinates();
    void coverageRelays();
    void ignoredTexts_data();
    void ignoredTexts();
    void consoleLine();
};

void TestNurevaHandler::constructionValues()
{
    NurevaHandler handler;
    QCOMPARE(handler.getBrandName(), QStringLiteral("Nureva"));
    QCOMPARE(handler.getEndpointPort(), 8931);
    QCOMPARE(handler.getRetryInterval(), 15000);
    // -1 stands for "no channel", which is why it also turns up in the expected signals of a first
    // talker.
    QCOMPARE(handler.getCurrentChannel(), -1);
    QCOMPARE(handler.getLastChannel(), -1);
    QVERIFY(!handler.getIsStartMicSignal());
}

void TestNurevaHandler::requestText()
{
    NurevaHandler handler;
    handler.setDeviceId(42);
    // The whole text is compared, with a blank after each colon and none after the commas. The
    // device id ends the client id.
    QCOMPARE(handler.requestText(QStringLiteral("v1/devices/info"), QStringLiteral("abc")),
             QStringLiteral("{\"request\": \"v1/devices/info\",\"requestId\": \"abc\",\"clientId\": \"BrenaCMVX_42\"}"));
}

void TestNurevaHandler::requestCycle()
{
    FakeMicServer fake(FakeMicServer::Transport::WebSocket);
    QVERIFY(fake.listen());
    // The socket is declared before the handler that uses it, so it is destroyed after it.
    QWebSocket client;
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(fake.port())));
    // The link has to stand before startMicSignal(), which sends the first requests over it.
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QAbstractSocket::ConnectedState, 5000);

    NurevaHandler handler;
    handler.setDeviceId(7);
    handler.setWebSocket(&client);
    handler.startMicSignal();
    QTRY_COMPARE_WITH_TIMEOUT(fake.received().size(), 2, 5000);
    QList<QJsonObject> sent = requestsOf(fake);
    QCOMPARE(sent.at(0).value(QStringLiteral("request")).toString(), QStringLiteral("v1/devices/info"));
    QCOMPARE(sent.at(1).value(QStringLiteral("request")).toString(), QStringLiteral("v1/devices/audioLocation"));
    const QString id = sent.at(0).value(QStringLiteral("requestId")).toString();
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                .match(id)
                .hasMatch());
    // The two requests of one cycle share one id.
    QCOMPARE(sent.at(1).value(QStringLiteral("requestId")).toString(), id);
    QCOMPARE(sent.at(0).value(QStringLiteral("clientId")).toString(), QStringLiteral("BrenaCMVX_7"));
    // The raw bytes are checked as well, because parsing the message as JSON hides the blanks
    // after the colons.
    QVERIFY(fake.received().at(0).bytes.startsWith("{\"request\": \"v1/devices/info\",\"requestId\": \""));

    // Once the model is known a cycle asks for the audio location only, with
    // a new id.
    feed(&handler, QStringLiteral("{\"request\":\"v1/devices/info\",\"body\":{\"model\":\"HDL300\"}}"));
    fake.clearRecords();
    // The interval has to be shortened before the status arrives. With the default of 15000 ms the
    // retry would come after the 5000 ms limit of the wait below.
    handler.setRetryInterval(20);
    // No audio location has been fed yet, so the handler is not ready and this code arms the
    // retry, which starts the next cycle.
    feed(&handler, status(11003));
    QTRY_COMPARE_WITH_TIMEOUT(fake.received().size(), 1, 5000);
    sent = requestsOf(fake);
    QCOMPARE(sent.at(0).value(QStringLiteral("request")).toString(), QStringLiteral("v1/devices/audioLocation"));
    QVERIFY(sent.at(0).value(QStringLiteral("requestId")).toString() != id);
    // The retry fires once and does not arm itself again.
    QVERIFY(!handler.isRetryArmed());
}

void TestNurevaHandler::azimuthToChannel_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<float>("azimuth");
    QTest::addColumn<int>("channel");
    // A sector is (2 * azimuth + 180) / (360 / count), cut to a whole number. With 8 channels a
    // sector is 45 wide: 0 gives 180 / 45 = 4, and 89 gives 358 / 45 = 7.96, so 7.
    QTest::newRow("0 -> 4") << 8 << 0.0f << 4;
    QTest::newRow("-90 -> 0") << 8 << -90.0f << 0;
    QTest::newRow("89 -> 7") << 8 << 89.0f << 7;
    // 90 would give 360 / 45 = 8, one past the last channel 7. Such values return 0, which is the
    // same number a valid -90 gives.
    QTest::newRow("90 out of range") << 8 << 90.0f << 0;
    QTest::newRow("-91 out of range") << 8 << -91.0f << 0;
    // With no channels there is no sector width to divide by, so the answer is 0.
    QTest::newRow("count 0") << 0 << 10.0f << 0;
    // With 12 channels a sector is 30 wide: (88 + 180) / 30 = 8.93, so 8.
    QTest::newRow("12 channels, 44") << 12 << 44.0f << 8;
}

void TestNurevaHandler::azimuthToChannel()
{
    QFETCH(int, count);
    QFETCH(float, azimuth);
    QFETCH(int, channel);
    NurevaHandler handler;
    handler.setChannelCount(count);
    QCOMPARE(handler.convertAzimuthToChannel(azimuth), channel);
}

void TestNurevaHandler::powerThreshold_data()
{
    QTest::addColumn<QString>("power");
    QTest::addColumn<bool>("talking");
    // The limit itself still counts as silence. Only a value above 60 is talking.
    QTest::newRow("60 silence") << "60" << false;
    QTest::newRow("60.01 talking") << "60.01" << true;
    QTest::newRow("missing silence") << "" << false;
    QTest::newRow("text silence") << "\"loud\"" << false;
}

void TestNurevaHandler::powerThreshold()
{
    QFETCH(QString, power);
    QFETCH(bool, talking);
    NurevaHandler handler;
    MicSignalTape log(&handler);
    // An empty power column leaves the key out of the body altogether, which differs from sending
    // an empty value.
    const QString body = power.isEmpty() ? QStringLiteral("\"azimuth\":0")
                                         : QStringLiteral("\"azimuth\":0,\"powerLevel\":%1").arg(power);
    feed(&handler, QStringLiteral("{\"request\":\"v1/devices/audioLocation\",\"body\":{%1}}").arg(body));
    if (talking)
        QCOMPARE(log.entries, (QStringList{"ready", "same 0", "sig -1 off", "state -1 1", "init", "sig 4 on",
                                           "state 4 2"}));
    else
        QCOMPARE(log.entries, (QStringList{"ready", "same 0", "sig 4 off", "state -1 1", "state 4 1", "init"}));
}

void TestNurevaHandler::talkingThenSilence()
{
    NurevaHandler handler;
    MicSignalTape log(&handler);
    // The first report falls on this focused channel and gives "same 1". The later ones on channel
    // 4 give "same 0".
    handler.setFocusedChannel(2);
    feed(&handler, audioLocation(-40, 70)); // (-80 + 180) / 45 = 2.2 -> 2
    QCOMPARE(log.take(), (QStringList{"ready", "same 1", "sig -1 off", "state -1 1", "init", "sig 2 on",
                                      "state 2 2"}));
    feed(&handler, audioLocation(0, 80));
    QCOMPARE(log.take(), (QStringList{"same 0", "sig 2 off", "state 2 1", "init", "sig 4 on", "state 4 2"}));
    QCOMPARE(handler.getLastChannel(), 4);
    feed(&handler, audioLocation(0, 10));
    // In silence the state is written for the last channel and then for the reported one. Both are
    // 4 here, so the entry appears twice. In powerThreshold() there was no last channel, and the
    // pair reads -1 and 4.
    QCOMPARE(log.take(), (QStringList{"same 0", "sig 4 off", "state 4 1", "state 4 1", "init"}));
    QCOMPARE(handler.getLastChannel(), -1);
}

void TestNurevaHandler::mutedStatusReadyOnce()
{
    NurevaHandler handler;
    MicSignalTape log(&handler);
    feed(&handler, status(11004));
    feed(&handler, status(11004));
    // The second muted status adds nothing: the mute and the ready signal are reported once.
    QCOMPARE(log.take(), (QStringList{"mute on", "ready"}));
    QVERIFY(handler.getAllMuted());
    // The next audio-location report lifts the mute.
    feed(&handler, audioLocation(0, 10));
    // Only the first entry matters here, as the mute has to be lifted before the report is
    // handled. mid() also copes with an empty tape, where first() would not.
    QCOMPARE(log.entries.mid(0, 1), QStringList{"mute off"});
    QVERIFY(!handler.getAllMuted());
}

void TestNurevaHandler::offlineBeforeReadyRetries()
{
    NurevaHandler handler;
    MicSignalTape log(&handler);
    feed(&handler, status(11003));
    // Before the handler is ready an offline code is not reported. It only arms the retry, and a
    // second code leaves it armed.
    QVERIFY(log.entries.isEmpty());
    QVERIFY(handler.isRetryArmed());
    QCOMPARE(handler.getRetryInterval(), 15000);
    feed(&handler, status(11001));
    QVERIFY(log.entries.isEmpty());
    QVERIFY(handler.isRetryArmed());
    handler.stopMicSignal();
    QVERIFY(!handler.isRetryArmed());
}

void TestNurevaHandler::offlineWhenReadyReported()
{
    NurevaHandler handler;
    MicSignalTape log(&handler);
    // Even a quiet report makes the handler ready, which is what turns the following codes into
    // offline signals.
    feed(&handler, audioLocation(0, 10));
    log.take();
    feed(&handler, status(11001));
    QCOMPARE(log.take(), QStringList{"offline"});
    // Unknown codes are skipped; the offline code after them counts.
    feed(&handler, QStringLiteral("{\"errors\":[{\"statusCode\":500},{\"statusCode\":11003}]}"));
    // Offline is reported again although it was the last thing reported, unlike the muted status,
    // which is not repeated.
    QCOMPARE(log.take(), QStringList{"offline"});
}

void TestNurevaHandler::mutedStatusWinsOverBody()
{
    NurevaHandler handler;
    MicSignalTape log(&handler);
    // Taken alone, the body would be a talker at 90, above the limit of 60, and would lift the
    // mute. The muted status ends the handling before the body is looked at.
    feed(&handler, QStringLiteral("{\"errors\":[{\"statusCode\":11004}],\"request\":\"v1/devices/audioLocation\","
                                  "\"body\":{\"azimuth\":0,\"powerLevel\":90}}"));
    QCOMPARE(log.entries, (QStringList{"mute on", "ready"}));
}

void TestNurevaHandler::modelFromInfoAnswer()
{
    NurevaHandler handler;
    MicSignalTape log(&handler);
    feed(&handler, QStringLiteral("{\"request\":\"v1/devices/info\",\"body\":{\"model\":\"HDL410\"}}"));
    // An info answer does not make the handler ready. That takes an audio location or a muted
    // status.
    QCOMPARE(log.entries, QStringList{"model"});
    QCOMPARE(handler.getModelName(), QStringLiteral("HDL410"));
}

void TestNurevaHandler::coverageCoordinates_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<int>("power");
    QTest::addColumn<QString>("expected");
    QTest::newRow("divided by 10") << ",\"coordinates\":{\"x\":125,\"y\":-40}" << 70 << "xy 12.5 -4 on";
    // A quiet report still carries its position. Only the on/off part follows the power limit.
    QTest::newRow("quiet") << ",\"coordinates\":{\"x\":125,\"y\":-40}" << 60 << "xy 12.5 -4 off";
    QTest::newRow("no coordinates") << "" << 70 << "xy 0 0 on";
    // Coordinates are read as whole numbers, as QJsonValue::toInt() does, so 1.5 becomes 0 and not
    // 0.15, while 30 becomes 3.
    QTest::newRow("fractional x reads 0") << ",\"coordinates\":{\"x\":1.5,\"y\":30}" << 70 << "xy 0 3 on";
}

void TestNurevaHandler::coverageCoordinates()
{
    QFETCH(QString, extra);
    QFETCH(int, power);
    QFETCH(QString, expected);
    NurevaHandler handler;
    handler.setChannelPickup(1);
    MicSignalTape log(&handler);
    feed(&handler, audioLocation(80, power, extra));
    QCOMPARE(log.entries, (QStringList{"ready", expected}));
    // By its azimuth of 80 this report would belong to channel 7 ((160 + 180) / 45 = 7.56), but in
    // coverage mode the azimuth selects no channel.
    QCOMPARE(handler.getCurrentChannel(), -1);
}

void TestNurevaHandler::coverageRelays()
{
    NurevaHandler handler;
    handler.setChannelPickup(1);
    MicSignalTape log(&handler);
    handler.micChannelOn(3);
    QCOMPARE(log.take(), (QStringList{"same 0", "sig -1 off", "state -1 1", "init", "sig 3 on", "state 3 2"}));
    // Channel 3 is the last channel and still on, so its "done" is swallowed.
    handler.voiceTrackingDone(3);
    QVERIFY(log.entries.isEmpty());
    handler.voiceTrackingDone(5);
    // For another channel the off signal names channel 5, while the state is written for the last
    // channel 3, which stays the last one.
    QCOMPARE(log.take(), (QStringList{"same 0", "sig 5 off", "state 3 1"}));
    QCOMPARE(handler.getLastChannel(), 3);
    handler.micChannelOff(3);
    QCOMPARE(log.take(), (QStringList{"same 0", "sig 3 off", "state 3 1", "state 3 1", "init"}));
    // After channel 3 has gone off, a late "done" for it has no effect either.
    handler.voiceTrackingDone(3);
    QVERIFY(log.entries.isEmpty());
}

void TestNurevaHandler::ignoredTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("not json") << "hello";
    // This is valid JSON, but only an object is taken as an answer.
    QTest::newRow("array") << "[1,2]";
    QTest::newRow("empty object") << "{}";
    QTest::newRow("other request") << "{\"request\":\"v1/devices/other\",\"body\":{}}";
    // The request name is compared with its letter case.
    QTest::newRow("request in other case") << "{\"request\":\"V1/devices/audioLocation\",\"body\":{}}";
}

void TestNurevaHandler::ignoredTexts()
{
    QFETCH(QString, text);
    NurevaHandler handler;
    MicSignalTape log(&handler);
    feed(&handler, text);
    QVERIFY(log.entries.isEmpty());
}

void TestNurevaHandler::consoleLine()
{
    NurevaHandler handler;
    handler.setConsoleLogEnabled(true);
    MicSignalTape log(&handler);
    feed(&handler, QStringLiteral("{}"));
    // The line shows the raw text, even though this text is ignored by the rest of the handling
    // and gives no other signal.
    QCOMPARE(log.entries, QStringList{"console Received mic data = {}"});
}

QTEST_GUILESS_MAIN(TestNurevaHandler)
#include "tst_nureva_handler.moc"

// The EW-DX side of SennheiserTCC2Handler over a real UDP socket on
// 127.0.0.1: identity, subscriptions and re-subscription, and the
// transmitter/receiver mute rules.

#include "MicSignalTape.h"
#include "mic/handlers/SennheiserTCC2Handler.h"

#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QtTest>

namespace {

// Hands over the text and runs the parser in the same call. The handler's reaction is complete on
// return, so the tests can read the log at once without an event loop.
void feed(SennheiserTCC2Handler *handler, const QString &text)
{
    handler->triggerToParserMicReplyData(text);
    handler->parserMicReplyData();
}

// Transmitters sit under "mates", while receivers, in rxMute(), stand at the top level. Both count
// from 1: tx3 and rx3 are the handler's channel 2.
QString txMute(int number, bool mute)
{
    return QStringLiteral("{\"mates\":{\"tx%1\":{\"mute\":%2}}}\r\n").arg(number).arg(mute ? "true" : "false");
}

QString rxMute(int number, bool mute)
{
    return QStringLiteral("{\"rx%1\":{\"mute\":%2}}\r\n").arg(number).arg(mute ? "true" : "false");
}

// Declaration order matters: the log is built on the handler, and the handler is given a pointer
// to the local socket. Destruction runs in reverse, so each goes before what it depends on.
struct Fixture
{
    QUdpSocket local;
    QUdpSocket device;
    SennheiserTCC2Handler handler;
    MicSignalTape log{&handler};

    Fixture()
    {
        local.bind(QHostAddress(QHostAddress::LocalHost), 0);
        // Bound before its port is read for setEndpointPort() below; an unbound socket would
        // report port 0.
        device.bind(QHostAddress(QHostAddress::LocalHost), 0);
        handler.setMicIP(QStringLiteral("127.0.0.1"));
        handler.setEndpointPort(device.localPort());
        handler.setUdpSocket(&local);
        handler.setChannelCount(8);
    }
    // Brings the handler to the state after a known model. The "model" entry is taken out of the
    // log so that tests see just their own entries, and with an EWDX product the subscriptions are
    // still due.
    void identify(const QString &product = QStringLiteral("EWDX EM 4"))
    {
        handler.startMicSignal();
        feed(&handler, QStringLiteral("{\"device\":{\"identity\":{\"product\":\"%1\"}}}\r\n").arg(product));
        log.take();
    }
    // The datagrams the device received within a short while.
    QStringList received(int expected, int timeoutMs = 3000)
    {
        QStringList texts;
        QElapsedTimer timer;
        timer.start();
        // Ends at the expected count or at the timeout, so a short timeout can show that nothing
        // was sent. The inner loop empties the socket, so surplus datagrams already waiting are
        // returned too and make the comparison fail.
        while (texts.size() < expected && timer.elapsed() < timeoutMs) {
            device.waitForReadyRead(50);
            while (device.hasPendingDatagrams())
                texts.append(QString::fromUtf8(device.receiveDatagram().data()));
        }
        return texts;
    }
};

} // namespace

class TestEwdxHandler : public QObject
{
    Q_OBJECT

private slots:
    void identityThenSubscriptions();
    void modelFamily_data();
    void modelFamily();
    void resubscription_data();
    void resubscription();
    void transmitterAndReceiverMutes();
    void receiverUnmuteAsksTransmitter();
    void focusedChannelOffHandsOver();
    void activeListDropsChannels();
    void channelOutsideCountIgnored();
    void mutedSystemReportsNoTalker();
};

// One call, sendCheckDeviceAzimuth(), does three different things depending on the state: it asks
// for the identity while the model is unknown, sends the three subscriptions once they are due,
// and then sends nothing.
void TestEwdxHandler::identityThenSubscriptions()
{
    Fixture f;
    f.handler.startMicSignal();
    f.handler.sendCheckDeviceAzimuth();
    QCOMPARE(f.received(1), QStringList{f.handler.identityQuery()});
    feed(&f.handler, QStringLiteral("{\"device\":{\"identity\":{\"product\":\"EWDX EM 4\"}}}\r\n"));
    QCOMPARE(f.log.take(), QStringList{"model"});
    QVERIFY(f.handler.isEWDXSystem());
    QVERIFY(f.handler.getNeedSubscribe());
    f.handler.sendCheckDeviceAzimuth();
    QCOMPARE(f.received(3), (QStringList{SennheiserTCC2Handler::rxMuteSubscription(),
                                         SennheiserTCC2Handler::matesActiveSubscription(),
                                         SennheiserTCC2Handler::txMuteSubscription()}));
    QVERIFY(f.handler.getNeedSubscribe() == false);
    f.handler.sendCheckDeviceAzimuth();
    // 200 ms of silence stand for "nothing sent"; the default of 3000 ms would only slow the test
    // down.
    QVERIFY(f.received(1, 200).isEmpty());
}

// The match ignores case but not the hyphen: "ewdx em 4" counts as the family and "EW-DX EM 2"
// does not. Subscriptions become due for the family alone.
void TestEwdxHandler::modelFamily_data()
{
    QTest::addColumn<QString>("product");
    QTest::addColumn<bool>("ewdx");
    QTest::newRow("EWDX") << "EWDX EM 2" << true;
    QTest::newRow("lower case") << "ewdx em 4" << true;
    QTest::newRow("hyphen") << "EW-DX EM 2" << false;
    QTest::newRow("tcc2") << "TCC2" << false;
}

void TestEwdxHandler::modelFamily()
{
    QFETCH(QString, product);
    QFETCH(bool, ewdx);
    Fixture f;
    f.identify(product);
    QCOMPARE(f.handler.isEWDXSystem(), ewdx);
    QCOMPARE(f.handler.getNeedSubscribe(), ewdx);
}

// Error 310 calls for a new subscription if it comes with the path it concerns; the bare number
// does not. A state message does so if it reports a close.
void TestEwdxHandler::resubscription_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("again");
    QTest::newRow("310 active") << "{\"osc\":{\"error\":[[\"mates\",\"active\"],310]}}" << true;
    QTest::newRow("310 rx") << "{\"osc\":{\"error\":[[\"rx1\"],310]}}" << true;
    QTest::newRow("310 alone") << "{\"osc\":{\"error\":[310]}}" << false;
    QTest::newRow("state close") << "{\"osc\":{\"state\":{\"close\":true}}}" << true;
    QTest::newRow("other osc") << "{\"osc\":{\"state\":{\"subscribe\":[]}}}" << false;
}

void TestEwdxHandler::resubscription()
{
    QFETCH(QString, text);
    QFETCH(bool, again);
    Fixture f;
    f.identify();
    // Uses up the first round, so that getNeedSubscribe() is false before the text is fed. Without
    // this the flag would still be set from identify(), and the rows expecting false would fail.
    f.handler.sendCheckDeviceAzimuth();
    f.received(3);
    feed(&f.handler, text + QStringLiteral("\r\n"));
    QCOMPARE(f.handler.getNeedSubscribe(), again);
    QVERIFY(f.log.entries.isEmpty());
}

void TestEwdxHandler::transmitterAndReceiverMutes()
{
    Fixture f;
    f.identify();
    // The first receiver report only records the receiver's state.
    feed(&f.handler, rxMute(3, false));
    QVERIFY(f.log.entries.isEmpty());
    QCOMPARE(f.handler.getRxMuteMap().value(2), false);
    feed(&f.handler, txMute(3, false));
    // An unmute gives two entries, the signal and then state 2 for the channel. The receiver's
    // mute below gives just the signal going off.
    QCOMPARE(f.log.take(), (QStringList{"sig 2 on", "state 2 2"}));
    QCOMPARE(f.handler.getActiveTxChannels(), QList<int>{2});
    feed(&f.handler, rxMute(3, true));
    QCOMPARE(f.log.take(), QStringList{"sig 2 off"});
    QVERIFY(f.handler.getActiveTxChannels().isEmpty());
    // A transmitter unmute while its receiver is muted is ignored.
    feed(&f.handler, txMute(3, false));
    QVERIFY(f.log.entries.isEmpty());
}

// A receiver that comes back does not prove that its transmitter is open, so the handler asks: a
// null value is the query. The first report sets the muted state, which makes the second one a
// change.
void TestEwdxHandler::receiverUnmuteAsksTransmitter()
{
    Fixture f;
    f.identify();
    feed(&f.handler, rxMute(3, true));
    feed(&f.handler, rxMute(3, false));
    QCOMPARE(f.received(1), QStringList{QStringLiteral("{\"mates\":{\"tx3\":{\"mute\":null}}}\r\n")});
}

void TestEwdxHandler::focusedChannelOffHandsOver()
{
    Fixture f;
    // One entry for each channel, from 0. "0#0" means no preset, so channels 1 and 3 have one
    // while 0 and 2 have none.
    f.handler.setChList({"0#0", "2#0", "0#0", "5#0"});
    f.identify();
    feed(&f.handler, txMute(1, false));
    // Nothing in the fixture moves the focus, so the test sets it. It stays at 0 for both unmutes
    // that follow, which is why "state 0 1" appears twice: each newcomer takes state 2 and the
    // focused channel drops to 1.
    f.handler.setFocusedChannel(0);
    feed(&f.handler, txMute(3, false)); // channel 2, focused 0 has no preset: switch
    feed(&f.handler, txMute(4, false)); // channel 3
    QCOMPARE(f.log.take(), (QStringList{"sig 0 on", "state 0 2", "sig 2 on", "state 0 1", "state 2 2",
                                        "sig 3 on", "state 0 1", "state 3 2"}));
    f.handler.setFocusedChannel(2);
    // Focused channel 2 off: channel 3 (first with a preset) takes over.
    feed(&f.handler, txMute(3, true));
    // Channels 0 and 3 are still active. Channel 0 comes first but is passed over because it has
    // no preset.
    QCOMPARE(f.log.take(), (QStringList{"sig 2 off", "state 2 1", "state 3 2"}));
}

// The list of active transmitters is the full set: tx2 keeps channel 1, and channel 0, which is
// not in it, is switched off as if it had been muted.
void TestEwdxHandler::activeListDropsChannels()
{
    Fixture f;
    f.identify();
    feed(&f.handler, txMute(1, false));
    feed(&f.handler, txMute(2, false));
    f.log.take();
    feed(&f.handler, QStringLiteral("{\"mates\":{\"active\":[\"mates/tx2\"]}}\r\n"));
    QCOMPARE(f.log.take(), QStringList{"sig 0 off"});
    QCOMPARE(f.handler.getActiveTxChannels(), QList<int>{1});
    // The same list again changes nothing.
    feed(&f.handler, QStringLiteral("{\"mates\":{\"active\":[\"mates/tx2\"]}}\r\n"));
    QVERIFY(f.log.entries.isEmpty());
}

// With a count of 4 the valid channels are 0 to 3. tx5 gives 4 and tx0 gives -1, both outside; the
// largest int checks the far end of the range. tx4 gives 3, the last one accepted.
void TestEwdxHandler::channelOutsideCountIgnored()
{
    Fixture f;
    // Replaces the count of 8 from the fixture.
    f.handler.setChannelCount(4);
    f.identify();
    feed(&f.handler, txMute(5, false));
    feed(&f.handler, txMute(0, false));
    feed(&f.handler, txMute(2147483647, false));
    QVERIFY(f.log.entries.isEmpty());
    feed(&f.handler, txMute(4, false));
    QCOMPARE(f.log.take(), (QStringList{"sig 3 on", "state 3 2"}));
}

// With everything muted, an unmuted transmitter leaves neither a signal nor a state in the log.
void TestEwdxHandler::mutedSystemReportsNoTalker()
{
    Fixture f;
    f.identify();
    f.handler.setAllMuted(true);
    feed(&f.handler, txMute(1, false));
    QVERIFY(f.log.entries.isEmpty());
}

QTEST_GUILESS_MAIN(TestEwdxHandler)
#include "tst_sennheiser_ewdx_handler.moc"

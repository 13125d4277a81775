// The Bosch DICENTIS handler: the messages it sends over a WebSocket link
// (against a plain ws fake on loopback), the Login answers, the model check,
// the change event and the discussion list turned into channels and focus.

#include "FakeMicServer.h"
#include "MicSignalTape.h"
#include "mic/handlers/BoschWSSHandler.h"

#include <QSignalSpy>
#include <QWebSocket>
#include <QtTest>

namespace {

// Handing over the text and parsing it are two steps in the handler. Calling both here makes the
// result available on return, without an event loop.
void receive(BoschWSSHandler *handler, const QString &text)
{
    handler->triggerToParserMicReplyData(text);
    handler->parserMicReplyData();
}

// The values are inserted unescaped, so they must not contain quotes or backslashes. Both go into
// one arg() call, which replaces them in a single pass, so a percent sign in the first is not
// taken for a placeholder.
QString discussion(const QList<QPair<QString, QString>> &seats)
{
    QStringList parts;
    for (const auto &seat : seats)
        parts << QStringLiteral("{\"screenLine\":\"%1\",\"microphoneState\":\"%2\"}").arg(seat.first, seat.second);
    return QStringLiteral("{\"operation\":\"GetDiscussionList\",\"parameters\":{\"discussionList\":[%1]}}")
        .arg(parts.join(QLatin1Char(',')));
}

// Takes seat numbers, which count from one: seats 1 and 2 show up on the tape as channels 0 and 1.
QString on(const QList<int> &seats)
{
    QList<QPair<QString, QString>> list;
    for (int s : seats)
        list << qMakePair(QStringLiteral("Seat %1").arg(s), QStringLiteral("on"));
    return discussion(list);
}

} // namespace

class TestBoschWssHandler : public QObject
{
    Q_OBJECT

private slots:
    void loginMessageIsEscaped();
    void messagesOnTheLink();
    void loginAnswers_data();
    void loginAnswers();
    void discussionEntries_data();
    void discussionEntries();
    void focusRules_data();
    void focusRules();
    void eventAsksForListOnce_data();
    void eventAsksForListOnce();
};

void TestBoschWssHandler::loginMessageIsEscaped()
{
    // The user contains %2 on purpose. If user and password were filled in one after the other,
    // the password would end up inside the user name.
    QCOMPARE(BoschWSSHandler::loginMessage(QStringLiteral("a\"b%2"), QStringLiteral("p\\w")),
             QStringLiteral("{\"messageId\": 1,\"operation\": \"Login\",\"parameters\": "
                            "{\"user\":\"a\\\"b%2\",\"password\":\"p\\\\w\"}}"));
}

void TestBoschWssHandler::messagesOnTheLink()
{
    FakeMicServer fake(FakeMicServer::Transport::WebSocket);
    QVERIFY(fake.listen());
    fake.addReply("\"Login\"", "{\"operation\":\"Login\",\"parameters\":{\"loggedIn\":true}}");
    // Declared before the handler, so the socket is destroyed after it and the pointer the handler
    // holds stays valid for the handler's whole life.
    QWebSocket client;
    BoschWSSHandler handler;
    // The test passes the incoming texts on to the handler itself. With the handler as context
    // object, the connection ends when the handler is destroyed.
    connect(&client, &QWebSocket::textMessageReceived, &handler,
            [&handler](const QString &text) { receive(&handler, text); });
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/Dicentis/API").arg(fake.port())));
    QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);
    handler.setWebSocket(&client);
    // An empty user selects the built-in pair as a whole, so the password given here must not be
    // sent.
    handler.setMicAccount(QString(), QStringLiteral("ignored"));
    QSignalSpy model(&handler, &BoschWSSHandler::emitMicModelReady);
    handler.startMicSignal();
    // The model check runs from the start until the Login answer settles it.
    QVERIFY(handler.isModelCheckActive());
    QTRY_COMPARE(model.count(), 1);
    QVERIFY(!handler.isModelCheckActive());
    QCOMPARE(handler.getModelName(), QStringLiteral("DICENTIS Conference System"));
    QVERIFY(fake.waitForReceived("GetDiscussionList"));
    const QByteArray all = fake.receivedBytes();
    const QByteArray login = BoschWSSHandler::loginMessage(QStringLiteral("camvox"), QStringLiteral("quenlaf")).toUtf8();
    const QByteArray reg = BoschWSSHandler::registerEventsMessage().toUtf8();
    const QByteArray list = BoschWSSHandler::discussionListMessage().toUtf8();
    // indexOf() gives -1 for a missing message. As the log-in is known to be at 0 or later, the
    // two comparisons below prove both presence and order: log-in, registration for events, list.
    QVERIFY(all.indexOf(login) >= 0);
    QVERIFY(all.indexOf(reg) > all.indexOf(login));
    QVERIFY(all.indexOf(list) > all.indexOf(reg));
}

// Only a real JSON boolean decides between ready and refused. The last three rows hold no usable
// answer, so the model check runs out and reports not found.
void TestBoschWssHandler::loginAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("ready");
    QTest::addColumn<int>("refused");
    QTest::addColumn<int>("notFound");
    QTest::newRow("true") << "{\"operation\":\"Login\",\"parameters\":{\"loggedIn\":true}}" << 1 << 0 << 0;
    QTest::newRow("false") << "{\"operation\":\"Login\",\"parameters\":{\"loggedIn\":false}}" << 0 << 1 << 0;
    QTest::newRow("string") << "{\"operation\":\"Login\",\"parameters\":{\"loggedIn\":\"true\"}}" << 0 << 0 << 1;
    QTest::newRow("lower-case operation") << "{\"operation\":\"login\",\"parameters\":{\"loggedIn\":true}}" << 0 << 0
                                          << 1;
    QTest::newRow("not JSON") << "loggedIn" << 0 << 0 << 1;
}

void TestBoschWssHandler::loginAnswers()
{
    QFETCH(QString, answer);
    QFETCH(int, ready);
    QFETCH(int, refused);
    QFETCH(int, notFound);
    FakeMicServer fake(FakeMicServer::Transport::WebSocket);
    QVERIFY(fake.listen());
    QWebSocket client;
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(fake.port())));
    QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);
    BoschWSSHandler handler;
    handler.setWebSocket(&client);
    // The check of 100 ms ends well within the 250 ms wait below. The zeros for not found in the
    // first two rows therefore show that an answer stopped it.
    handler.setModelCheckInterval(100);
    QSignalSpy readySpy(&handler, &BoschWSSHandler::emitMicModelReady);
    QSignalSpy refusedSpy(&handler, &BoschWSSHandler::emitMicAccountNg);
    QSignalSpy notFoundSpy(&handler, &BoschWSSHandler::emitMicNotFound);
    handler.startMicSignal();
    // The fake has no reply set up here, so this is the only answer the handler gets.
    receive(&handler, answer);
    QTest::qWait(250);
    QCOMPARE(readySpy.count(), ready);
    QCOMPARE(refusedSpy.count(), refused);
    QCOMPARE(notFoundSpy.count(), notFound);
}

// An entry counts only if its state is exactly "on", its name holds a number and its seat lies
// within the channel count.
void TestBoschWssHandler::discussionEntries_data()
{
    QTest::addColumn<QString>("screenLine");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("seat 12 on") << "Seat 12" << "on" << QStringList{"sig 11 on", "state 11 2"};
    QTest::newRow("capitalised state") << "Seat 12" << "On" << QStringList{};
    QTest::newRow("off") << "Seat 12" << "off" << QStringList{};
    QTest::newRow("beyond channel count") << "Seat 9" << "on" << QStringList{};
    // With 8 channels, seat 8 is channel 7 and still fits, while seat 9 in the row above would be
    // channel 8.
    QTest::newRow("seat 8 is the last") << "Seat 8" << "on" << QStringList{"sig 7 on", "state 7 2"};
    QTest::newRow("no number") << "Chairman" << "on" << QStringList{};
}

void TestBoschWssHandler::discussionEntries()
{
    QFETCH(QString, screenLine);
    QFETCH(QString, state);
    QFETCH(QStringList, expected);
    BoschWSSHandler handler;
    // Seat 12 gets 16 channels so that it is in range: its rows with "On" and "off" stay empty
    // because of the state alone.
    handler.setChannelCount(screenLine == QLatin1String("Seat 12") ? 16 : 8);
    MicSignalTape tape(&handler);
    receive(&handler, discussion({qMakePair(screenLine, state)}));
    QCOMPARE(tape.entries, expected);
}

void TestBoschWssHandler::focusRules_data()
{
    QTest::addColumn<QStringList>("chList");
    QTest::addColumn<int>("focused");
    QTest::addColumn<QList<int>>("first");
    QTest::addColumn<QList<int>>("second");
    QTest::addColumn<QStringList>("expected");
    // One entry per channel, in channel order. In these rows "0#" marks a channel without a preset
    // and "2#" one with a preset.
    const QStringList noPresets{"0#", "0#", "0#", "0#", "0#", "0#", "0#", "0#"};
    const QStringList presetOn1{"2#", "0#", "0#", "0#", "0#", "0#", "0#", "0#"};
    const QStringList presetOn3{"0#", "0#", "2#", "0#", "0#", "0#", "0#", "0#"};
    // Channel 0 has a preset and still speaks, so it keeps the focus. Its signal is not repeated
    // either: only changes are reported here, unlike in the REST handler.
    QTest::newRow("focused holds a preset") << presetOn1 << 0 << QList<int>{1} << QList<int>{1, 2}
                                            << QStringList{"sig 1 on"};
    // Without a preset the focused channel gives way to the newcomer: channel 0 is released, then
    // channel 1 gets the focus.
    QTest::newRow("focused without preset") << noPresets << 0 << QList<int>{1} << QList<int>{1, 2}
                                            << QStringList{"sig 1 on", "state 0 1", "state 1 2"};
    // Channels 1 and 2 are left. Channel 1 comes first but has no preset, so the focus skips it
    // and goes to channel 2.
    QTest::newRow("focus stops, B has preset") << presetOn3 << 0 << QList<int>{1, 2, 3} << QList<int>{2, 3}
                                               << QStringList{"sig 0 off", "state 0 1", "state 2 2"};
    // With no preset among the remaining speakers, the first of them gets the focus, here channel
    // 1.
    QTest::newRow("focus stops, no presets") << noPresets << 0 << QList<int>{1, 2, 3} << QList<int>{2, 3}
                                             << QStringList{"sig 0 off", "state 0 1", "state 1 2"};
}

void TestBoschWssHandler::focusRules()
{
    QFETCH(QStringList, chList);
    QFETCH(int, focused);
    QFETCH(QList<int>, first);
    QFETCH(QList<int>, second);
    QFETCH(QStringList, expected);
    BoschWSSHandler handler;
    handler.setChList(chList);
    handler.setFocusedChannel(focused);
    receive(&handler, on(first));
    // The tape is attached only after the first list, so it holds nothing but the changes made by
    // the second.
    MicSignalTape tape(&handler);
    receive(&handler, on(second));
    QCOMPARE(tape.entries, expected);
}

void TestBoschWssHandler::eventAsksForListOnce_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("requests");
    // Several change events in one message must lead to a single request, as one list covers them
    // together.
    QTest::newRow("changed twice") << "[\"DiscussionListChanged\",\"DiscussionListChanged\"]" << 1;
    QTest::newRow("other events") << "[\"VotingChanged\"]" << 0;
    QTest::newRow("not an array") << "\"DiscussionListChanged\"" << 0;
}

void TestBoschWssHandler::eventAsksForListOnce()
{
    QFETCH(QString, events);
    QFETCH(int, requests);
    FakeMicServer fake(FakeMicServer::Transport::WebSocket);
    QVERIFY(fake.listen());
    QWebSocket client;
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(fake.port())));
    QTRY_COMPARE(client.state(), QAbstractSocket::ConnectedState);
    BoschWSSHandler handler;
    handler.setWebSocket(&client);
    receive(&handler, QStringLiteral("{\"operation\":\"event\",\"parameters\":{\"events\":%1}}").arg(events));
    // Serves as an end mark. Messages on one link arrive in order, so once this one is there, any
    // list request sent before it has arrived too. Without it, a count of 0 could simply be read
    // too early.
    client.sendTextMessage(QStringLiteral("end"));
    QVERIFY(fake.waitForReceived("end"));
    QCOMPARE(fake.receivedBytes().count("GetDiscussionList"), requests);
}

// Provides the application object whose event loop the sockets, timers and QTRY macros of these
// tests depend on.
QTEST_MAIN(TestBoschWssHandler)
#include "tst_bosch_wss_handler.moc"

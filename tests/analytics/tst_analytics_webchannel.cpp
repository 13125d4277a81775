// The local web channel: the "Client ID:" rule, several pages at once,
// malformed frames, clients of a foreign Origin, and a port already taken.
#include "analytics/BigDataGA4.h"
#include "analytics/Core.h"
#include "analytics/GoogleAnalyticsGA4.h"
#include "analytics/WebSocketClientWrapper.h"
#include "platform/OutsideAddressSeam.h"
#include "platform/PlatformPaths.h"

#include "EventLoopWait.h"
#include "MicLogCapture.h"
#include "TestEnvironment.h"
#include "WebChannelTestClient.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTcpServer>
#include <QtTest>

#include <memory>

namespace {

// The origin that accepted pages present in these tests. The refused rows in foreignOrigin_data
// are built around it, for example port 2 instead of 1 and https instead of http, so a change here
// needs a matching change there.
const QString kPageOrigin = QStringLiteral("http://127.0.0.1:1");

// Wipes the settings file and writes the two BigData values before the reporter is built, so
// nothing from an earlier test carries over. Because of the wipe it must run only against isolated
// settings, which initTestCase checks first.
std::unique_ptr<BigDataGA4> consentingReporter()
{
    QDir().mkpath(QFileInfo(PlatformPaths::settingsFile()).absolutePath());
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    settings.clear();
    settings.setValue(QStringLiteral("BigData/InstallDateTime"), QStringLiteral("01-15-2024 09:30:00"));
    settings.setValue(QStringLiteral("BigData/UserDataCollectAgree"), QStringLiteral("1"));
    // Pushes the values to disk now, so that they are in the file by the time the constructor
    // below runs.
    settings.sync();
    return std::make_unique<BigDataGA4>();
}

// Raises the signal from outside the object, as the application would, with -1 for all six
// numbers. The tests then look for the event's name in the texts that the pages receive.
void about(BigDataGA4 &r)
{
    emit r.sendCommand(BigDataGA4::Event_About, -1, -1, -1, -1, -1, -1);
}

// Counts over the whole life of the client, not since the last call. A test that has already seen
// two events must therefore ask for 3 to notice the next one.
bool hasAbout(const WebChannelTestClient &c, int n)
{
    return c.texts.filter(QStringLiteral("Event_About")).size() >= n;
}

} // namespace

// Channel tests build their own reporter and let pages connect to the port it reports. Frames
// travel through the event loop, so results are polled with a time limit instead of being read
// straight after a send.
class TestWebChannel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void clientIdRule_data();
    void clientIdRule();
    void clientIdThroughTheChannel();
    void twoPages();
    void malformedFramesAreDropped();
    void foreignOrigin_data();
    void foreignOrigin();
    void sameOriginRule_data();
    void sameOriginRule();
    void portTaken();
};

// A failure here stops the whole run, which keeps consentingReporter from clearing a real user's
// settings file.
void TestWebChannel::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    MicLogCapture::instance();
}

// The rows pin down a fixed cut: a text that starts with the 10-character prefix loses its first
// 11 characters, whatever the eleventh is. "Client ID: abc" gives "abc", while "Client ID:abc"
// gives "bc".
void TestWebChannel::clientIdRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("prefix, space, abc") << "Client ID: abc" << "abc";
    QTest::newRow("prefix directly followed by abc") << "Client ID:abc" << "bc";
    QTest::newRow("prefix alone") << "Client ID:" << "";
    QTest::newRow("lower-case prefix") << "client id: abc" << "before";
    QTest::newRow("other text") << "hello" << "before";
    // The limit applies to the whole text, not to the ID: 11 + 245 = 256 characters pass, and one
    // more x makes 257, which leaves the old ID in place.
    QTest::newRow("256 characters kept") << QStringLiteral("Client ID: ") + QString(245, QLatin1Char('x')) << QString(245, QLatin1Char('x'));
    QTest::newRow("257 characters ignored") << QStringLiteral("Client ID: ") + QString(246, QLatin1Char('x')) << "before";
}

// The ID starts as "before", so an ignored text can be told from one that stored an empty ID. Core
// is driven without a socket, and the builder is declared first because Core holds a pointer to
// it.
void TestWebChannel::clientIdRule()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    GoogleAnalyticsGA4 builder;
    builder.setClientID(QStringLiteral("before"));
    Core core(&builder);
    core.receiveText(text);
    QCOMPARE(builder.getClientID(), stored);
}

void TestWebChannel::clientIdThroughTheChannel()
{
    auto r = consentingReporter();
    WebChannelTestClient page(kPageOrigin);
    QVERIFY(page.open(r->webChannelPort()));
    page.receiveText(QStringLiteral("Client ID: page-123"));
    // The event must wait until the ID has arrived, or it could be built with the previous one.
    QVERIFY(EventLoopWait::until([&] { return r->analytics()->getClientID() == QLatin1String("page-123"); }, 5000));
    about(*r);
    QVERIFY(EventLoopWait::until([&] { return hasAbout(page, 1); }, 5000));
    QVERIFY(page.texts.filter(QStringLiteral("Event_About")).first().startsWith(QLatin1String(R"({"client_id":"page-123")")));
}

// The reporter has a single client ID for all pages: the last one sent wins, and both pages
// receive the same events carrying it.
void TestWebChannel::twoPages()
{
    auto r = consentingReporter();
    WebChannelTestClient first(kPageOrigin);
    WebChannelTestClient second(kPageOrigin);
    QVERIFY(first.open(r->webChannelPort()));
    QVERIFY(second.open(r->webChannelPort()));
    first.receiveText(QStringLiteral("Client ID: first"));
    // Two connections have no order between them. Waiting here makes sure "second" is the later
    // ID.
    QVERIFY(EventLoopWait::until([&] { return r->analytics()->getClientID() == QLatin1String("first"); }, 5000));
    second.receiveText(QStringLiteral("Client ID: second"));
    QVERIFY(EventLoopWait::until([&] { return r->analytics()->getClientID() == QLatin1String("second"); }, 5000));
    about(*r);
    about(*r);
    QVERIFY(EventLoopWait::until([&] { return hasAbout(first, 2) && hasAbout(second, 2); }, 5000));
    QCOMPARE(first.texts.filter(QStringLiteral("Event_About")), second.texts.filter(QStringLiteral("Event_About")));
    QVERIFY(first.texts.filter(QStringLiteral("Event_About")).first().contains(QLatin1String(R"("client_id":"second")")));
    // A page that leaves does not disturb the other.
    first.socket.close();
    QVERIFY(EventLoopWait::until([&] { return first.socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    about(*r);
    // Two events from before plus this one make three for the page that stayed.
    QVERIFY(EventLoopWait::until([&] { return hasAbout(second, 3); }, 5000));
}

// One frame is valid JSON but an array, the other cannot be parsed. The good frame follows them on
// the same connection, so its arrival shows that neither bad frame ended the link.
void TestWebChannel::malformedFramesAreDropped()
{
    auto r = consentingReporter();
    WebChannelTestClient page(kPageOrigin);
    QVERIFY(page.open(r->webChannelPort()));
    // Expected warnings have to be registered before the frames are sent. Qt Test also fails the
    // test if one of them never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Received JSON message that is not an object: ")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Failed to parse text message as JSON object: .*Error is: ")));
    page.sendRaw(QStringLiteral(R"([{"type":6}])"));
    page.sendRaw(QStringLiteral("{"));
    // The connection stays and still works.
    page.receiveText(QStringLiteral("Client ID: still-here"));
    QVERIFY(EventLoopWait::until([&] { return r->analytics()->getClientID() == QLatin1String("still-here"); }, 5000));
    QVERIFY(page.isConnected());
}

void TestWebChannel::foreignOrigin_data()
{
    QTest::addColumn<QString>("origin");
    QTest::newRow("another site") << "http://evil.example.test";
    QTest::newRow("no origin") << "";
    QTest::newRow("same host, other port") << "http://127.0.0.1:2";
    QTest::newRow("other scheme") << "https://127.0.0.1:1";
    QTest::newRow("a local file") << "file://";
    QTest::newRow("null") << "null";
}

// The good page is the control: once it has the event, a count of zero frames at the stranger
// means refusal and not an event that was never sent.
void TestWebChannel::foreignOrigin()
{
    QFETCH(QString, origin);
    auto r = consentingReporter();
    WebChannelTestClient good(kPageOrigin);
    QVERIFY(good.open(r->webChannelPort()));
    WebChannelTestClient stranger(origin);
    stranger.connectOnly(r->webChannelPort(), 2000);
    QVERIFY(EventLoopWait::until([&] { return stranger.socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    stranger.receiveText(QStringLiteral("Client ID: stolen"));
    about(*r);
    QVERIFY(EventLoopWait::until([&] { return hasAbout(good, 1); }, 5000));
    QCOMPARE(stranger.framesReceived, 0);
    QVERIFY(r->analytics()->getClientID() != QLatin1String("stolen"));
}

// Origins are compared by meaning, not as plain text: port 443 equals no port for https, and host
// case is ignored. A closing slash on the page address is accepted, but an origin with a path is
// refused.
void TestWebChannel::sameOriginRule_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("same");
    QTest::newRow("exact") << "https://analytics.example.test" << "https://analytics.example.test" << true;
    QTest::newRow("default port written") << "https://analytics.example.test:443" << "https://analytics.example.test" << true;
    QTest::newRow("host case") << "http://Page.Example.test:8080" << "http://page.example.test:8080/" << true;
    QTest::newRow("with a path") << "http://127.0.0.1:1/x" << "http://127.0.0.1:1" << false;
    QTest::newRow("other host") << "http://127.0.0.2:1" << "http://127.0.0.1:1" << false;
    QTest::newRow("empty") << "" << "http://127.0.0.1:1" << false;
}

void TestWebChannel::sameOriginRule()
{
    QFETCH(QString, origin);
    QFETCH(QString, page);
    // QTEST fetches the "same" column itself, which is why it has no QFETCH here.
    QTEST(WebSocketClientWrapper::sameOrigin(origin, page), "same");
}

// The holder keeps listening on a port chosen by the system, and the environment variable sends
// the reporter to that same port, so its own attempt to listen must fail.
void TestWebChannel::portTaken()
{
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const QByteArray saved = qgetenv(OutsideAddressSeam::kWebChannelPortVariable);
    qputenv(OutsideAddressSeam::kWebChannelPortVariable, QByteArray::number(holder.serverPort()));
    // Cleared right before the reporter is built, so the count of 1 belongs to this attempt alone.
    MicLogCapture::instance().clear();
    auto r = consentingReporter();
    QCOMPARE(MicLogCapture::instance().count(QStringLiteral("Failed to open web socket server.")), 1);
    QCOMPARE(r->webChannelPort(), quint16(0));
    // Nothing is compared after these two calls. They only have to return normally while no
    // channel is open.
    about(*r);
    r->analytics()->setClientID(QStringLiteral("x"));
    qputenv(OutsideAddressSeam::kWebChannelPortVariable, saved);
}

QTEST_GUILESS_MAIN(TestWebChannel)
#include "tst_analytics_webchannel.moc"

// The measurement-protocol reporter against a capture server on 127.0.0.1:
// which codes become hits, the exact form-encoded bodies, the start page
// view and the page of later events, and nothing at all without consent.
#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "analytics/DeviceInfo.h"
#include "analytics/GoogleAnalytic.h"
#include "platform/OutsideAddressSeam.h"
#include "platform/PlatformPaths.h"

#include "EventLoopWait.h"
#include "FakeHttpServer.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// Drives fresh BigData reporters through receiveCommand and compares the hits they send, byte for
// byte, with bodies assembled here. A test writes the consent value to the settings file, builds a
// reporter, attaches a spy to its hitSent signal, then issues commands. The spy shows at once what
// was sent, while arrival at the shared capture server has to be awaited in the event loop. That
// server keeps its request list across tests, so tests note the count beforehand and look for the
// increase. The environment variable naming the server must be set before the first reporter is
// built.
const QByteArray kUa = "Opera%2F9.80%20%28unknown%29%20Presto%2F2.12.388%20Version%2F12.14";

// Has to run before the reporter under test is built, because the tests expect the stored consent
// to be in force right after construction. Clearing first removes what an earlier test or data row
// left behind.
void storeConsent(const QString &agree)
{
    QDir().mkpath(QFileInfo(PlatformPaths::settingsFile()).absolutePath());
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    settings.clear();
    settings.setValue(QStringLiteral("BigData/InstallDateTime"), QStringLiteral("01-15-2024 09:30:00"));
    settings.setValue(QStringLiteral("BigData/UserDataCollectAgree"), agree);
    // Writes the values to disk now, so a reporter that opens the file afterwards finds them.
    settings.sync();
}

// Encodes the UTF-8 bytes of the text and leaves just letters, digits and "-._~" as they are. A
// space therefore becomes %20, not "+", and "ü" becomes %C3%BC.
QByteArray enc(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

// The body of an event hit: the fixed fields around `middle` ("ec=..&ea=..&el..").
QByteArray eventBody(const BigData &reporter, const QByteArray &middle, const QByteArray &dp)
{
    const GoogleAnalytic *c = reporter.analytic();
    return "v=1&tid=" + enc(c->trackingId()) + "&cid=" + enc(c->clientId()) + "&t=event&" + middle
           + "&ev=0&dh=" + enc(c->documentHost()) + "&" + dp + "&ul=" + enc(reporter.deviceInfo()->getLanguage())
           + "&ua=" + kUa;
}

} // namespace

// Qt Test runs initTestCase first and then the other slots in declaration order. If initTestCase
// fails, the rest are skipped, so they can rely on a listening server.
class TestHits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eventBodies_data();
    void eventBodies();
    void startPageViewAndLaterPage();
    void consentOffSendsNothing();
    void consentSwitchedOnLaterHasNoPage();
    void userIdFile();

private:
    std::unique_ptr<BigData> makeReporter();
    // One server for the whole run. Its request count grows from test to test, which is why
    // absolute counts are not used.
    FakeHttpServer capture;
};

// The order matters: the server must listen before its host and port can be put into the
// environment variable, and both must happen before a reporter is created. The isolation check
// comes first because later tests rewrite the settings file and a file in the home directory.
void TestHits::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY(capture.listen());
    capture.setReply(QStringLiteral("/collect"), 200, QByteArray());
    qputenv(OutsideAddressSeam::kCollectionHostVariable, capture.hostAndPort().toLatin1());
}

// Gives each test its own reporter instead of the process-wide one from RequireBigData, so that
// current page, consent and client id start afresh.
std::unique_ptr<BigData> TestHits::makeReporter()
{
    auto reporter = std::make_unique<BigData>();
    return reporter;
}

// The row name's prefix tells how the reporter turns the two values into "ea" and "el". The value
// -1 stands for "not given", but its effect depends on the kind of event: no hit, a bare "el", or
// a literal "-1".
void TestHits::eventBodies_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QVariant>("data1");
    QTest::addColumn<QVariant>("data2");
    QTest::addColumn<QByteArray>("middle"); // empty: no hit
    const QVariant none(-1);
    // For this kind the key name fills both "ec" and "ea", and the first value becomes "el".
    QTest::newRow("label: version text") << int(BigData::Event_ProgramStart) << QVariant(QStringLiteral("1.3.1076.0")) << none
                                         << QByteArray("ec=Event_ProgramStart&ea=Event_ProgramStart&el=1.3.1076.0");
    QTest::newRow("label: number") << int(BigData::Event_LinkMore) << QVariant(3) << none
                                   << QByteArray("ec=Event_LinkMore&ea=Event_LinkMore&el=3");
    // The first value alone decides here: it is -1, so nothing goes out although the second value
    // is 4.
    QTest::newRow("label: -1 sends nothing") << int(BigData::Event_SetPreset) << none << QVariant(4) << QByteArray();
    QTest::newRow("label: encoded") << int(BigData::Event_Search) << QVariant(QStringLiteral("a&b=c d \u00fc")) << none
                                    << QByteArray("ec=Event_Search&ea=Event_Search&el=a%26b%3Dc%20d%20%C3%BC");
    // Empty text is not the same as -1: the hit is sent and ends in "el=" with the equals sign,
    // unlike the plain events below, which end in a bare "el".
    QTest::newRow("label: empty text") << int(BigData::Event_Search) << QVariant(QString()) << none
                                       << QByteArray("ec=Event_Search&ea=Event_Search&el=");
    QTest::newRow("plain: all -1") << int(BigData::Event_ProgramExit) << none << none
                                   << QByteArray("ec=Event_ProgramExit&ea=Event_ProgramExit&el");
    QTest::newRow("plain: values ignored") << int(BigData::Event_About) << QVariant(7) << QVariant(8)
                                           << QByteArray("ec=Event_About&ea=Event_About&el");
    // The GA4 number of this key is 0x1100002A, which the older enumeration assigns to
    // Event_ImportSetting. The older reporter goes by number, so a GA4 number passed to it is
    // reported under the wrong-looking but expected key.
    QTest::newRow("GA4 number of ExportSetting names ImportSetting") << int(BigDataGA4::Event_ExportSetting) << none << none
                                                                     << QByteArray("ec=Event_ImportSetting&ea=Event_ImportSetting&el");
    QTest::newRow("switch: language 1") << int(BigData::Event_Language) << QVariant(1) << none
                                        << QByteArray("ec=Event_Language&ea=Event_Language&el=zh-TW");
    // A number outside the known choices still produces a hit, with the word "Unknown"; just -1
    // suppresses it, as the next row shows.
    QTest::newRow("switch: language 2 unknown") << int(BigData::Event_Language) << QVariant(2) << none
                                                << QByteArray("ec=Event_Language&ea=Event_Language&el=Unknown");
    QTest::newRow("switch: language -1 nothing") << int(BigData::Event_Language) << none << none << QByteArray();
    QTest::newRow("switch: play") << int(BigData::Event_ScreenWidgetClick) << QVariant(true) << none
                                  << QByteArray("ec=Event_ScreenWidgetClick&ea=Event_ScreenWidgetClick&el=Play");
    // The words do not follow one common polarity: 0 means "On" here, whereas for
    // Event_VirtualCamAutoCenterSpeaker below it is 1 that means "On".
    QTest::newRow("switch: remarks 0 is On") << int(BigData::Event_VirtualCamRemarks) << QVariant(0) << none
                                             << QByteArray("ec=Event_VirtualCamRemarks&ea=Event_VirtualCamRemarks&el=On");
    QTest::newRow("switch: usage data 1") << int(BigData::Event_UsageData) << QVariant(1) << none
                                          << QByteArray("ec=Event_UsageData&ea=Event_UsageData&el=Disable");
    QTest::newRow("switch: auto center 1") << int(BigData::Event_VirtualCamAutoCenterSpeaker) << QVariant(1) << none
                                           << QByteArray("ec=Event_VirtualCamAutoCenterSpeaker&ea=Event_VirtualCamAutoCenterSpeaker&el=On");
    // In this kind the second value goes into "ea" and the first into "el". A missing second value
    // does not suppress the hit but is sent as the text "-1".
    QTest::newRow("label and value: -1 value") << int(BigData::Event_SetChannel) << QVariant(5) << none
                                               << QByteArray("ec=Event_SetChannel&ea=-1&el=5");
    QTest::newRow("label and value: text") << int(BigData::Event_SetRemarks) << QVariant(2) << QVariant(QStringLiteral("front row"))
                                           << QByteArray("ec=Event_SetRemarks&ea=front%20row&el=2");
    // The label is read as an integer, so the text "x", which is no number, comes out as 0.
    QTest::newRow("label and value: text label gives 0") << int(BigData::Event_SetChannel) << QVariant(QStringLiteral("x")) << QVariant(1)
                                                         << QByteArray("ec=Event_SetChannel&ea=1&el=0");
    // The second value picks the word for "ea", 0 giving "Off" and 2 giving "Zone", while the
    // first is passed through as "el".
    QTest::newRow("tracking mode: off") << int(BigData::Event_SetHumanTracking) << QVariant(3) << QVariant(0)
                                        << QByteArray("ec=Event_SetHumanTracking&ea=Off&el=3");
    QTest::newRow("tracking mode: zone") << int(BigData::Event_SetHumanTracking) << QVariant(1) << QVariant(2)
                                         << QByteArray("ec=Event_SetHumanTracking&ea=Zone&el=1");
    QTest::newRow("never: mode settings") << int(BigData::Event_ModeSettings) << QVariant(1) << QVariant(1) << QByteArray();
    QTest::newRow("never: save debug files") << int(BigData::Event_SaveDebugFiles) << QVariant(1) << none << QByteArray();
    // 0x11000007 falls in the gap between Event_Language (0x11000006) and Event_About
    // (0x11000008), so there is no key name to send.
    QTest::newRow("number without key") << 0x11000007 << QVariant(1) << none << QByteArray();
    // The top byte is 0x12, neither the 0x10 of pages nor the 0x11 of events.
    QTest::newRow("unknown kind") << 0x12000001 << QVariant(1) << none << QByteArray();
}

void TestHits::eventBodies()
{
    QFETCH(int, command);
    QFETCH(QVariant, data1);
    QFETCH(QVariant, data2);
    QFETCH(QByteArray, middle);
    storeConsent(QStringLiteral("1"));
    auto reporter = makeReporter();
    QVERIFY(reporter->analytic()->isEnableGA());
    // The spy must be attached before the command, since hitSent is emitted during the
    // receiveCommand call.
    QSignalSpy sent(reporter->analytic(), &GoogleAnalytic::hitSent);
    const int before = capture.count(QStringLiteral("/collect"));

    reporter->receiveCommand(command, data1, data2, -1, -1, -1, -1);
    // No event loop runs between the command and this check, so the absence of a hit is judged by
    // the signal and needs no waiting time.
    if (middle.isEmpty()) {
        QCOMPARE(sent.count(), 0);
        return;
    }
    QCOMPARE(sent.count(), 1);
    // A new reporter has had no page view yet, hence the bare "dp".
    const QByteArray expected = eventBody(*reporter, middle, "dp");
    QCOMPARE(sent.at(0).at(0).toByteArray(), expected);
    // The request travels asynchronously, so the loop has to run until the server has counted it,
    // for at most five seconds. After that the last request is the one just sent.
    QVERIFY(EventLoopWait::until([&] { return capture.count(QStringLiteral("/collect")) == before + 1; }, 5000));
    const FakeHttpServer::Request request = capture.requestsTo(QStringLiteral("/collect")).last();
    QCOMPARE(request.method, QStringLiteral("POST"));
    QCOMPARE(request.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.body, expected);
}

void TestHits::startPageViewAndLaterPage()
{
    storeConsent(QStringLiteral("1"));
    auto reporter = makeReporter();
    QSignalSpy sent(reporter->analytic(), &GoogleAnalytic::hitSent);
    const int before = capture.count(QStringLiteral("/collect"));
    const DeviceInfo *d = reporter->deviceInfo();
    const GoogleAnalytic *c = reporter->analytic();

    // Sent before the page view on purpose: its hit must carry a bare "dp", while the same kind of
    // event after Program_Start must carry the page name.
    reporter->receiveCommand(BigData::Event_FirstStart, QStringLiteral("1.3.1076.0"));
    QCOMPARE(reporter->currentPage(), 0);
    reporter->receiveCommand(BigData::Program_Start, QStringLiteral("1.3.1076.0"));
    QCOMPARE(reporter->currentPage(), int(BigData::Program_Start));
    reporter->receiveCommand(BigData::Event_ProgramStart, QStringLiteral("1.3.1076.0"));
    QCOMPARE(sent.count(), 3);

    QCOMPARE(sent.at(0).at(0).toByteArray(),
             eventBody(*reporter, "ec=Event_FirstStart&ea=Event_FirstStart&el=1.3.1076.0", "dp"));
    // The single arg() call with seven strings replaces all markers in one pass, so a percent sign
    // inside a device value cannot be taken for a later marker.
    const QString path = QStringLiteral("Program_Start?Country=%1&Language=%2&OS=%3&CPUType=%4&Cores=%5&RAM=%6&ScreenResolution=%7")
                             .arg(d->getCountry(), d->getLanguage(), d->getOS(), d->getCPUType(), d->getCores(),
                                  d->getRAM(), d->getScreenResolution());
    // The path is encoded as a whole, so its own "?", "=" and "&" do not split the form body.
    const QByteArray pageView = "v=1&tid=" + enc(c->trackingId()) + "&cid=" + enc(c->clientId()) + "&t=pageview&dh="
                                + enc(c->documentHost()) + "&dp=" + enc(path) + "&dt=Program_Start&ul="
                                + enc(d->getLanguage()) + "&cd1=" + enc(d->getUserAgent()) + "&ua=" + kUa;
    QCOMPARE(sent.at(1).at(0).toByteArray(), pageView);
    // Checks the encoding against a literal, since the comparison above uses the same encoding
    // helper for its expected value.
    QVERIFY(pageView.contains("dp=Program_Start%3FCountry%3D"));
    QCOMPARE(sent.at(2).at(0).toByteArray(),
             eventBody(*reporter, "ec=Event_ProgramStart&ea=Event_ProgramStart&el=1.3.1076.0", "dp=Program_Start"));
    QVERIFY(EventLoopWait::until([&] { return capture.count(QStringLiteral("/collect")) == before + 3; }, 5000));
    // Searches by content rather than position, because three separate requests need not arrive in
    // the order they were sent.
    bool found = false;
    for (const auto &r : capture.requestsTo(QStringLiteral("/collect")))
        found = found || r.body == pageView;
    QVERIFY(found);
}

void TestHits::consentOffSendsNothing()
{
    storeConsent(QStringLiteral("0"));
    auto reporter = makeReporter();
    QVERIFY(!reporter->analytic()->isEnableGA());
    QSignalSpy sent(reporter->analytic(), &GoogleAnalytic::hitSent);
    const int before = capture.count(QStringLiteral("/collect"));
    // Walks the enumeration through the meta-object, so an event added later is covered without
    // changing this test.
    const QMetaEnum events = BigData::staticMetaObject.enumerator(BigData::staticMetaObject.indexOfEnumerator("EVENT"));
    reporter->receiveCommand(BigData::Program_Start, QStringLiteral("1.3.1076.0"));
    for (int i = 0; i < events.keyCount(); ++i)
        reporter->receiveCommand(events.value(i), 1, 1, 1, 1, 1, 1);
    QCOMPARE(sent.count(), 0);
    // A page view refused for lack of consent must not be remembered as the current page either.
    QCOMPARE(reporter->currentPage(), 0);
    // One marker hit once consent is on: it is the only one to arrive.
    reporter->enableGoogleAnalytic(true);
    reporter->receiveCommand(BigData::Event_About);
    QCOMPARE(sent.count(), 1);
    QVERIFY(EventLoopWait::until([&] { return capture.count(QStringLiteral("/collect")) == before + 1; }, 5000));
    QVERIFY(capture.requestsTo(QStringLiteral("/collect")).last().body.contains("ec=Event_About"));
}

// The page command given while consent is off is neither queued nor remembered. Switching consent
// on afterwards yields one hit for Event_Maximize, with a bare "dp".
void TestHits::consentSwitchedOnLaterHasNoPage()
{
    storeConsent(QStringLiteral("0"));
    auto reporter = makeReporter();
    QSignalSpy sent(reporter->analytic(), &GoogleAnalytic::hitSent);
    reporter->receiveCommand(BigData::Program_Start, QStringLiteral("1.3.1076.0"));
    reporter->enableGoogleAnalytic(true);
    reporter->receiveCommand(BigData::Event_Maximize);
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.at(0).at(0).toByteArray(), eventBody(*reporter, "ec=Event_Maximize&ea=Event_Maximize&el", "dp"));
}

void TestHits::userIdFile()
{
    const QString file = QDir::homePath() + QStringLiteral("/.config/UserInfo.ini");
    // With the file gone, the first construction has to create it and store a new id.
    QFile::remove(file);
    storeConsent(QStringLiteral("1"));
    QString first;
    {
        auto reporter = makeReporter();
        QVERIFY(QFileInfo::exists(file));
        first = QSettings(file, QSettings::IniFormat).value(QStringLiteral("userID")).toString();
        QCOMPARE(first.size(), 38);
        QCOMPARE(reporter->analytic()->clientId(), first);
    }
    {
        // The first reporter has been destroyed by now, so an equal id can have come just from the
        // file.
        auto reporter = makeReporter();
        QCOMPARE(reporter->analytic()->clientId(), first);
    }
    // A file without "userID": a new id at each construction, none stored.
    {
        QSettings settings(file, QSettings::IniFormat);
        settings.clear();
        settings.setValue(QStringLiteral("other"), 1);
        settings.sync();
    }
    // Two reporters are needed: one shows that the old id is not reused, the pair shows that the
    // replacement is not shared.
    auto a = makeReporter();
    auto b = makeReporter();
    QCOMPARE(a->analytic()->clientId().size(), 38);
    QVERIFY(a->analytic()->clientId() != first);
    QVERIFY(a->analytic()->clientId() != b->analytic()->clientId());
    QVERIFY(!QSettings(file, QSettings::IniFormat).contains(QStringLiteral("userID")));
}

QTEST_GUILESS_MAIN(TestHits)
#include "tst_analytics_hits.moc"

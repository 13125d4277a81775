// The GA4 reporter as the analytics page sees it: a web channel client on
// 127.0.0.1 with the page's Origin receives the exact compact JSON payloads
// of every form, nothing without consent, the page and client id rules,
// and the one user-property payload per run.
#include "analytics/BigDataGA4.h"
#include "analytics/Core.h"
#include "analytics/DeviceInfo.h"
#include "analytics/GoogleAnalyticsGA4.h"
#include "platform/PlatformPaths.h"

#include "EventLoopWait.h"
#include "TestEnvironment.h"
#include "WebChannelTestClient.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The origin of the analytics page as tests/isolated.sh configures it.
const QString kPageOrigin = QStringLiteral("http://127.0.0.1:1");

// Writes the settings that a reporter finds when it is built. The installation time belongs to the
// consent: with no time stored and none from the installer, reconciliation would set the consent
// to "0" and a stored "1" would be lost.
void storeConsent(const QString &agree)
{
    QDir().mkpath(QFileInfo(PlatformPaths::settingsFile()).absolutePath());
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    settings.clear();
    settings.setValue(QStringLiteral("BigData/InstallDateTime"), QStringLiteral("01-15-2024 09:30:00"));
    settings.setValue(QStringLiteral("BigData/UserDataCollectAgree"), agree);
    settings.sync();
}

// Comparing parsed objects ignores the order of members. Text that is no JSON object gives an
// empty object.
QJsonObject parse(const QString &text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// Parses the text and writes it again in compact form; only an identical result passes. As Qt
// writes object members sorted by key, the text must have that order too, not just be free of
// spaces. Text that does not parse is written back as empty and fails.
bool isCompact(const QString &text)
{
    return QString::fromUtf8(QJsonDocument::fromJson(text.toUtf8()).toJson(QJsonDocument::Compact)) == text;
}

// Emits the reporter's own signal, filling missing values with -1, the mark for "no value". A list
// holding only 2 is sent as 2, -1, -1, -1, -1, -1.
void emitCommand(BigDataGA4 &reporter, int command, const QVariantList &v)
{
    emit reporter.sendCommand(command, v.value(0, -1), v.value(1, -1), v.value(2, -1), v.value(3, -1), v.value(4, -1),
                              v.value(5, -1));
}

// The payload of one event, with the reporter's country.
QString eventPayload(const QString &clientId, const QString &key, const QString &page, const QString &country,
                     const QString &extra)
{
    // The key is used twice, as name and as category. The extra text brings its own leading comma,
    // or is empty. Passing all texts in one arg() call replaces the markers in a single pass, so a
    // "%1" inside a value would stay untouched.
    return QStringLiteral(R"({"client_id":"%1","events":[{"name":"%2","params":{"event_category":"%2","page":"%3","country":"%4"%5}}]})")
        .arg(clientId, key, page, country, extra);
}

} // namespace

// The tests watch the payloads at three points: where the builder emits them, at the channel
// object, and in a connected page. The first two can be checked without a page, the last shows
// what really arrives.
class TestGa4 : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void payloads_data();
    void payloads();
    void consentOffSendsNothing();
    void pageBeforeAndAfterProgramStart();
    void programStartWhileOffLeavesPageEmpty();
    void userPropertiesOncePerRun();
    void userPropertiesNotSentWhenConsentComesLater();

private:
    std::unique_ptr<BigDataGA4> reporter(const QString &agree);
};

void TestGa4::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
}

// The consent must be stored before the reporter is built, because that is when it is read. The
// caller owns the reporter, so each test starts with a new one.
std::unique_ptr<BigDataGA4> TestGa4::reporter(const QString &agree)
{
    storeConsent(agree);
    return std::make_unique<BigDataGA4>();
}

// Each row gives a command, its values and the text expected after the country. An empty key means
// that the command must send nothing.
void TestGa4::payloads_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QString>("clientId");
    QTest::addColumn<QString>("key"); // empty: nothing is sent
    QTest::addColumn<QString>("extra");
    const QVariant none(-1);
    QTest::newRow("plain, all -1") << int(BigDataGA4::Event_ProgramExit) << QVariantList{} << "" << "Event_ProgramExit" << "";
    QTest::newRow("plain, values ignored") << int(BigDataGA4::Event_SyncDateTimeWithPC) << QVariantList{1, 2} << "" << "Event_SyncDateTimeWithPC" << "";
    QTest::newRow("label, number") << int(BigDataGA4::Event_SetPreset) << QVariantList{2} << "" << "Event_SetPreset" << R"(,"event_label":"2")";
    QTest::newRow("label, text") << int(BigDataGA4::Event_ProgramStart) << QVariantList{QStringLiteral("1.3.1076.0")} << "" << "Event_ProgramStart" << R"(,"event_label":"1.3.1076.0")";
    QTest::newRow("label, GA4-only key") << int(BigDataGA4::Event_SetInensityThreshold) << QVariantList{30} << "" << "Event_SetInensityThreshold" << R"(,"event_label":"30")";
    // A first value of -1 stops a labelled event, even though a second value is present.
    QTest::newRow("label, -1 sends nothing") << int(BigDataGA4::Event_SetPreset) << QVariantList{none, 3} << "" << "" << "";
    // A switch event turns its value into a word, and a number it does not know, such as 2 here,
    // still gives a payload.
    QTest::newRow("switch, language 2") << int(BigDataGA4::Event_Language) << QVariantList{2} << "" << "Event_Language" << R"(,"event_label":"Unknown")";
    QTest::newRow("switch, play") << int(BigDataGA4::Event_ScreenWidgetClick) << QVariantList{true} << "" << "Event_ScreenWidgetClick" << R"(,"event_label":"Play")";
    // The words are not simply on for 1 and off for 0: here 1 stands for "Off", and in the next
    // row 0 stands for "Enable".
    QTest::newRow("switch, mirror 1") << int(BigDataGA4::Event_VirtualCamMirror) << QVariantList{1} << "" << "Event_VirtualCamMirror" << R"(,"event_label":"Off")";
    QTest::newRow("switch, startup 0") << int(BigDataGA4::Event_Startup) << QVariantList{0} << "" << "Event_Startup" << R"(,"event_label":"Enable")";
    QTest::newRow("switch, -1 nothing") << int(BigDataGA4::Event_UsageData) << QVariantList{} << "" << "" << "";
    // Only the first value can stop the event; a missing second value is sent as the text "-1".
    QTest::newRow("label and value, -1 value") << int(BigDataGA4::Event_SetChannel) << QVariantList{5} << "" << "Event_SetChannel" << R"(,"event_label":"5","value":"-1")";
    // Quotation marks must arrive escaped, while "&" and "ü" stay as they are.
    QTest::newRow("label and value, text") << int(BigDataGA4::Event_SetRemarks) << QVariantList{2, QStringLiteral("front \"row\" & ü")} << "" << "Event_SetRemarks" << R"(,"event_label":"2","value":"front \"row\" & ü")";
    QTest::newRow("tracking mode, segment") << int(BigDataGA4::Event_SetHumanTracking) << QVariantList{3, 4} << "" << "Event_SetHumanTracking" << R"(,"event_label":"3","mode":"Segment")";
    // 9 is not a known mode, so it is reported as "Off" and the event is still sent.
    QTest::newRow("tracking mode, other is Off") << int(BigDataGA4::Event_SetHumanTracking) << QVariantList{1, 9} << "" << "Event_SetHumanTracking" << R"(,"event_label":"1","mode":"Off")";
    // Six values go in but only five appear; the 99 at the end is dropped.
    QTest::newRow("start-up info") << int(BigDataGA4::Event_StartupInfo) << QVariantList{QStringLiteral("a"), 2, QStringLiteral("c"), QStringLiteral("cam"), QStringLiteral("uac"), 99}
                                   << "" << "Event_StartupInfo" << R"(,"event_label":"a","mode":"2","value":"c","event_device":"cam","event_uac_device":"uac")";
    // The values move by one place: 42 becomes the client id, "macOS" fills both the label and the
    // login system, and 7 becomes the value.
    QTest::newRow("login device: data1 is the client id") << int(BigDataGA4::Event_LoginDevicePlatform) << QVariantList{42, QStringLiteral("macOS"), 7}
                                                          << "42" << "Event_LoginDevicePlatform" << R"(,"event_label":"macOS","event_login_os":"macOS","value":"7")";
    QTest::newRow("login device, -1 nothing") << int(BigDataGA4::Event_LoginDeviceUsedTime) << QVariantList{none, QStringLiteral("x"), 1} << "" << "" << "";
    QTest::newRow("never: apply software") << int(BigDataGA4::Event_ApplySoftware) << QVariantList{1} << "" << "" << "";
    QTest::newRow("never: mode settings") << int(BigDataGA4::Event_ModeSettings) << QVariantList{1} << "" << "" << "";
    // This number and the next have no payload of their own, so they must be ignored without
    // disturbing the event that follows.
    QTest::newRow("past the event range") << 0x11000075 << QVariantList{1} << "" << "" << "";
    QTest::newRow("gap without key") << 0x11000007 << QVariantList{1} << "" << "" << "";
    // A page code only changes the current page; it is not an event.
    QTest::newRow("page code") << int(BigDataGA4::Program_Start) << QVariantList{QStringLiteral("1.3.1076.0")} << "" << "" << "";
}

// Sends the row's command and then an event that is always reported, and compares what the page
// received in between.
void TestGa4::payloads()
{
    QFETCH(int, command);
    QFETCH(QVariantList, values);
    QFETCH(QString, clientId);
    QFETCH(QString, key);
    QFETCH(QString, extra);
    auto r = reporter(QStringLiteral("1"));
    WebChannelTestClient page(kPageOrigin);
    // The page must be connected before the command goes out, otherwise it would miss the payload.
    QVERIFY(page.open(r->webChannelPort()));
    // The run's user-property payload goes out when the lookup ends; let it
    // end first so it cannot come between the row's payloads.
    QVERIFY(EventLoopWait::until([&] { return !r->analytics()->userProperties().isEmpty(); }, 5000));
    emitCommand(*r, command, values);
    // Serves as an end mark. Payloads arrive in order, so once this one is there the row's own
    // payload has either arrived or will not come. That proves "nothing sent" without waiting for
    // a fixed time.
    emitCommand(*r, BigDataGA4::Event_About, {});
    QVERIFY(EventLoopWait::until([&] { return !page.texts.filter(QStringLiteral("\"Event_About\"")).isEmpty(); }, 5000));
    // Read after the lookup has ended, so it is the same country that the payload carries.
    const QString country = r->deviceInfo()->getCountry();
    // The user-property payload of the run may come first; it is not this row's.
    QStringList texts;
    for (const QString &t : page.texts) {
        if (!t.contains(QLatin1String("\"user_properties\"")))
            texts << t;
    }
    if (key.isEmpty()) {
        // Only the end mark arrived.
        QCOMPARE(texts.size(), 1);
        return;
    }
    QCOMPARE(texts.size(), 2);
    const QString text = texts.first();
    QVERIFY2(isCompact(text), qPrintable(text));
    // The expected text is not in Qt's member order, so contents are compared as objects; the
    // exact form was checked just above.
    QCOMPARE(parse(text), parse(eventPayload(clientId, key, QString(), country, extra)));
}

// With consent off no payload may even be built, and nothing may be held back and sent once
// consent is given.
void TestGa4::consentOffSendsNothing()
{
    auto r = reporter(QStringLiteral("0"));
    QVERIFY(!r->analytics()->isEnableGA());
    // Watches the builder itself, so a payload that was made but not delivered would be noticed
    // too.
    QSignalSpy built(r->analytics(), &GoogleAnalyticsGA4::sendText);
    WebChannelTestClient page(kPageOrigin);
    QVERIFY(page.open(r->webChannelPort()));
    // Takes the events from the enum's meta data, so an event added later is covered without
    // changing this test.
    const QMetaEnum events = BigDataGA4::staticMetaObject.enumerator(BigDataGA4::staticMetaObject.indexOfEnumerator("EVENT"));
    for (int i = 0; i < events.keyCount(); ++i)
        emitCommand(*r, events.value(i), {1, 1, 1, 1, 1, 1});
    // The lookup ends while consent is off: its user properties are dropped.
    QVERIFY(EventLoopWait::until([&] { return !r->analytics()->userProperties().isEmpty(); }, 5000));
    QCOMPARE(built.count(), 0);
    QCOMPARE(r->currentPage(), 0);
    r->enableGoogleAnalytics(true);
    emitCommand(*r, BigDataGA4::Event_About, {});
    QVERIFY(EventLoopWait::until([&] { return !page.texts.isEmpty(); }, 5000));
    // The event sent after switching on is the only text, so none of the earlier events was
    // queued.
    QCOMPARE(page.texts.size(), 1);
    QVERIFY2(page.texts.first().contains(QLatin1String("Event_About")), qPrintable(page.texts.join('\n')));
}

// An event carries the page that is current when it is sent. The first start comes before any page
// code and has an empty page; the program start comes after it and names the page.
void TestGa4::pageBeforeAndAfterProgramStart()
{
    auto r = reporter(QStringLiteral("1"));
    QSignalSpy built(r->analytics(), &GoogleAnalyticsGA4::sendText);
    emitCommand(*r, BigDataGA4::Event_FirstStart, {QStringLiteral("1.3.1076.0")});
    emitCommand(*r, BigDataGA4::Program_Start, {QStringLiteral("1.3.1076.0")});
    emitCommand(*r, BigDataGA4::Event_ProgramStart, {QStringLiteral("1.3.1076.0")});
    QCOMPARE(r->currentPage(), int(BigDataGA4::Program_Start));
    QStringList pages;
    // No waiting is needed, because the payload is built while the command's signal is being
    // emitted.
    for (const auto &args : built) {
        const QJsonObject payload = parse(args.at(0).toString());
        if (payload.contains(QStringLiteral("user_properties")))
            continue;
        pages << payload[QStringLiteral("events")].toArray().at(0).toObject()[QStringLiteral("params")].toObject()[QStringLiteral("page")].toString();
    }
    // Three commands, but two payloads: the page code in the middle only set the page.
    QCOMPARE(pages, (QStringList{QString(), QStringLiteral("Program_Start")}));
}

// A page code that arrives while consent is off is not remembered, so the first event after
// switching on still has an empty page.
void TestGa4::programStartWhileOffLeavesPageEmpty()
{
    auto r = reporter(QStringLiteral("0"));
    QSignalSpy built(r->analytics(), &GoogleAnalyticsGA4::sendText);
    emitCommand(*r, BigDataGA4::Program_Start, {QStringLiteral("1.3.1076.0")});
    r->enableGoogleAnalytics(true);
    emitCommand(*r, BigDataGA4::Event_Maximize, {});
    QCOMPARE(built.count(), 1);
    QCOMPARE(parse(built.at(0).at(0).toString()),
             parse(eventPayload(QString(), QStringLiteral("Event_Maximize"), QString(), r->deviceInfo()->getCountry(), QString())));
}

void TestGa4::userPropertiesOncePerRun()
{
    auto r = reporter(QStringLiteral("1"));
    // Set before the event loop runs, so the lookup cannot have ended and the payload must carry
    // this id.
    r->analytics()->setClientID(QStringLiteral("cid-7"));
    QSignalSpy channel(r->channelObject(), &Core::sendText);
    QSignalSpy updated(r->deviceInfo(), &DeviceInfo::updateUserProperties);
    QVERIFY(updated.wait(5000));
    // The payload follows directly from the lookup's signal, so it is already there when the wait
    // returns.
    QCOMPARE(channel.count(), 1);
    const QString text = channel.at(0).at(0).toString();
    QVERIFY(isCompact(text));
    const DeviceInfo *d = r->deviceInfo();
    QJsonObject properties;
    // The expected texts come from the reporter's own device information, so the test holds on any
    // machine and with any lookup result.
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("country"), d->getCountry()}, {QStringLiteral("language"), d->getLanguage()},
        {QStringLiteral("pcOS"), d->getOS()}, {QStringLiteral("pcOSVersion"), d->getOSVersion()},
        {QStringLiteral("pcCPUType"), d->getCPUType()}, {QStringLiteral("pcCores"), d->getCores()},
        {QStringLiteral("pcRAM"), d->getRAM()}, {QStringLiteral("screenResolution"), d->getScreenResolution()},
        {QStringLiteral("userAgent"), d->getUserAgent()}, {QStringLiteral("swVersion"), QStringLiteral("1.3.1076.0")}};
    for (const auto &p : expected)
        properties.insert(p.first, QJsonObject{{QStringLiteral("value"), p.second}});
    const QJsonObject payload{
        {QStringLiteral("client_id"), QStringLiteral("cid-7")},
        {QStringLiteral("user_properties"), properties},
        {QStringLiteral("events"),
         QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("UserProperty")},
                                {QStringLiteral("params"), QJsonObject{{QStringLiteral("session_id"), QStringLiteral("123")},
                                                                       {QStringLiteral("engagement_time_msec"), QStringLiteral("100")}}}}}}};
    QCOMPARE(parse(text), payload);
    // insert() replaces a member of the same name, so a count of 10 shows that no name in the list
    // is used twice.
    QCOMPARE(properties.size(), 10);
    QCoreApplication::processEvents();
    // Still one after further events have been handled: the properties go out a single time.
    QCOMPARE(channel.count(), 1);
}

// The properties are sent only at the moment the lookup ends. If consent is off then, giving it
// later does not make up for it.
void TestGa4::userPropertiesNotSentWhenConsentComesLater()
{
    auto r = reporter(QStringLiteral("0"));
    QSignalSpy built(r->analytics(), &GoogleAnalyticsGA4::sendText);
    QSignalSpy updated(r->deviceInfo(), &DeviceInfo::updateUserProperties);
    QVERIFY(updated.wait(5000));
    r->enableGoogleAnalytics(true);
    QCoreApplication::processEvents();
    QCOMPARE(built.count(), 0);
    // They were collected all the same; consent only governs the sending.
    QCOMPARE(r->analytics()->userProperties().size(), 10);
}

QTEST_GUILESS_MAIN(TestGa4)
#include "tst_analytics_ga4.moc"

// The outside addresses of the usage reports: with the seam as
// tests/isolated.sh sets it every reporter talks to 127.0.0.1 only; without
// it the settings file, then the defaults hold; unusable seam values are
// ignored with one log line.
#include "analytics/AnalyticsAddresses.h"
#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "analytics/DeviceInfo.h"
#include "analytics/GoogleAnalytic.h"
#include "platform/OutsideAddressSeam.h"
#include "platform/PlatformPaths.h"

#include "MicLogCapture.h"
#include "UsageEventRecorder.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

// Checks which addresses the usage reporters use, in order of precedence: environment variable,
// settings file, built-in default. The four variables are saved once at the start; tests that
// unset or replace them put the saved values back, because later tests again use the process-wide
// reporters. The isolation test reads those saved values as its precondition. The last test
// attaches a recorder to both shared reporters and compares what each one receives.
class TestSeam : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void isolatedReportersStayOnLoopback();
    void settingsThenDefaults();
    void unusableSeamValues_data();
    void unusableSeamValues();
    void noScreenGivesAnAnswer();
    void recorderSeesWhatEachReporterReceives();

private:
    // Holds the starting values at the same indexes as kVariables, so one index serves for both
    // saving and restoring.
    QByteArray saved[4];
};

namespace {

// The order is part of the tests: index 0 is the collection host, 1 the geolocation host, 2 the
// page and 3 the port. The data rows and the switch below use these numbers.
const char *const kVariables[4] = {OutsideAddressSeam::kCollectionHostVariable,
                                   OutsideAddressSeam::kGeolocationHostVariable,
                                   OutsideAddressSeam::kAnalyticsPageVariable,
                                   OutsideAddressSeam::kWebChannelPortVariable};

} // namespace

void TestSeam::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    MicLogCapture::instance();
    for (int i = 0; i < 4; ++i)
        saved[i] = qgetenv(kVariables[i]);
}

void TestSeam::isolatedReportersStayOnLoopback()
{
    QCOMPARE(saved[0], QByteArray("127.0.0.1:1"));
    QCOMPARE(saved[1], QByteArray("127.0.0.1:1"));
    QCOMPARE(saved[2], QByteArray("http://127.0.0.1:1"));
    QCOMPARE(saved[3], QByteArray("0"));
    // The process's reporters, as the main window obtains them.
    BigData *older = BigData::RequireBigData();
    BigDataGA4 *ga4 = BigDataGA4::RequireBigData();
    // A second request must return the same object, since the address checks below would otherwise
    // say nothing about the reporter used elsewhere in the process.
    QCOMPARE(BigData::RequireBigData(), older);
    QCOMPARE(BigDataGA4::RequireBigData(), ga4);
    for (DeviceInfo *info : {older->deviceInfo(), ga4->deviceInfo()}) {
        QCOMPARE(info->lookupAddress().host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(info->lookupAddress().port(), 1);
    }
    // The seam value is just host and port; the scheme and the "/collect" path are added to it.
    QCOMPARE(older->analytic()->collectAddress(), QStringLiteral("http://127.0.0.1:1/collect"));
    QCOMPARE(AnalyticsAddresses::analyticsPage(PlatformPaths::settingsFile()), QStringLiteral("http://127.0.0.1:1"));
    QCOMPARE(AnalyticsAddresses::webChannelPort(), quint16(0));
}

void TestSeam::settingsThenDefaults()
{
    // The variables take precedence over the file, so they must be absent for the next two levels
    // to show.
    for (const char *variable : kVariables)
        qunsetenv(variable);
    const QString file = QDir::tempPath() + QStringLiteral("/addresses-test.ini");
    // Without the file, the reads below must yield the defaults.
    QFile::remove(file);
    QCOMPARE(AnalyticsAddresses::collectionHost(file), QStringLiteral("www.google-analytics.com"));
    QCOMPARE(AnalyticsAddresses::geolocationHost(file), QStringLiteral("ipapi.co"));
    QCOMPARE(AnalyticsAddresses::analyticsPage(file), QString::fromLatin1(AnalyticsAddresses::kDefaultAnalyticsPage));
    QCOMPARE(AnalyticsAddresses::webChannelPort(), quint16(15241));
    {
        // The inner scope matters: destroying the QSettings object writes the values to the file
        // before they are read back.
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("BigData/CollectionHost"), QStringLiteral("collect.example.test"));
        settings.setValue(QStringLiteral("BigData/GeolocationHost"), QStringLiteral("geo.example.test"));
        settings.setValue(QStringLiteral("BigData/GA4PageAddress"), QStringLiteral("https://page.example.test/"));
    }
    QCOMPARE(AnalyticsAddresses::collectionHost(file), QStringLiteral("collect.example.test"));
    QCOMPARE(AnalyticsAddresses::geolocationHost(file), QStringLiteral("geo.example.test"));
    // The trailing slash of the stored address is dropped in the result.
    QCOMPARE(AnalyticsAddresses::analyticsPage(file), QStringLiteral("https://page.example.test"));
    QFile::remove(file);
    for (int i = 0; i < 4; ++i)
        qputenv(kVariables[i], saved[i]);
}

void TestSeam::unusableSeamValues_data()
{
    // An index into kVariables, which also selects the function to call.
    QTest::addColumn<int>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("host: a folder") << 0 << QByteArray("/tmp/some folder");
    QTest::newRow("host: with path") << 1 << QByteArray("127.0.0.1:5/json");
    QTest::newRow("page: no scheme") << 2 << QByteArray("127.0.0.1:5");
    // Having a scheme is not enough: a file address is refused too.
    QTest::newRow("page: a file address") << 2 << QByteArray("file:///tmp/page.html");
    QTest::newRow("port: text") << 3 << QByteArray("abc");
    // 70000 is above 65535, the largest port. Cut down to 16 bits it would pass as 4464, so the
    // range has to be checked before the conversion.
    QTest::newRow("port: too big") << 3 << QByteArray("70000");
}

void TestSeam::unusableSeamValues()
{
    QFETCH(int, variable);
    QFETCH(QByteArray, value);
    qputenv(kVariables[variable], value);
    // Empties the log, so that the count below covers just the single call made in the switch.
    MicLogCapture::instance().clear();
    // Names a file that is not there, so a refused variable leads straight to the default.
    const QString file = QDir::tempPath() + QStringLiteral("/no-such-settings.ini");
    switch (variable) {
    case 0:
        QCOMPARE(AnalyticsAddresses::collectionHost(file), QStringLiteral("www.google-analytics.com"));
        break;
    case 1:
        QCOMPARE(AnalyticsAddresses::geolocationHost(file), QStringLiteral("ipapi.co"));
        break;
    case 2:
        QCOMPARE(AnalyticsAddresses::analyticsPage(file), QString::fromLatin1(AnalyticsAddresses::kDefaultAnalyticsPage));
        break;
    default:
        QCOMPARE(AnalyticsAddresses::webChannelPort(), quint16(15241));
    }
    // Exactly one message must name the variable: silence would hide the bad setting, and more
    // than one would mean repeated logging within a single call.
    QCOMPARE(MicLogCapture::instance().count(QLatin1String(kVariables[variable])), 1);
    qputenv(kVariables[variable], saved[variable]);
}

// The test runs without a GUI application, so no screen can be queried, and the answer must still
// be a well-formed size.
void TestSeam::noScreenGivesAnAnswer()
{
    DeviceInfo info;
    QCOMPARE(info.getScreenResolution(), QStringLiteral("0x0"));
}

void TestSeam::recorderSeesWhatEachReporterReceives()
{
    UsageEventRecorder recorder;
    recorder.attach(BigData::RequireBigData());
    recorder.attach(BigDataGA4::RequireBigData());
    // The GA4 reporter is reached by emitting its signal, the older one by a direct call; the
    // recorder must notice both ways.
    emit BigDataGA4::RequireBigData()->sendCommand(BigDataGA4::Event_ExportSetting, -1, -1, -1, -1, -1, -1);
    BigData::RequireBigData()->receiveCommand(BigData::Event_ExportSetting);
    BigData::RequireBigData()->receiveCommand(BigData::Event_Language, 1);
    // The two enumerations number Event_ExportSetting differently, 0x1100002A here and 0x11000029
    // in the older one, yet both must be recorded under the same key.
    QCOMPARE(recorder.keys(UsageEventRecorder::Reporter::Ga4), QStringList{QStringLiteral("Event_ExportSetting")});
    QCOMPARE(recorder.keys(UsageEventRecorder::Reporter::MeasurementProtocol),
             (QStringList{QStringLiteral("Event_ExportSetting"), QStringLiteral("Event_Language")}));
    QCOMPARE(recorder.events.last().command, int(BigData::Event_Language));
    QCOMPARE(recorder.events.last().values.value(0).toInt(), 1);
    // Index 5 is the last of the six values. The call gave just one, so the rest hold the default
    // -1; an entry absent from the list would read as 0 instead.
    QCOMPARE(recorder.events.last().values.value(5).toInt(), -1);
}

QTEST_GUILESS_MAIN(TestSeam)
#include "tst_analytics_seam.moc"

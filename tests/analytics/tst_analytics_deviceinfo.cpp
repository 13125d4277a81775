// Device information: the texts made from the probe's answers, and the
// one country lookup per object against an HTTPS geolocation fixture on
// 127.0.0.1 whose certificate only this test trusts.
#include "analytics/DeviceInfo.h"
#include "analytics/DeviceProbe.h"
#include "platform/OutsideAddressSeam.h"

#include "EventLoopWait.h"
#include "FakeHttpServer.h"
#include "TestCertificate.h"
#include "TestEnvironment.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QtTest>

#include <memory>

namespace {

// Answers each question from a public field, so a test can change the machine it describes before
// handing the probe to a DeviceInfo. The defaults suit tests that do not look at these values.
class FixedProbe : public DeviceProbe
{
public:
    QString word = QStringLiteral("MAC");
    QString prefix = QStringLiteral("Macintosh; Intel Mac OS X ");
    int parts[3] = {14, 2, 1};
    QString kernel = QStringLiteral("23.2.0");
    QString brand = QStringLiteral("Apple M2");
    long available = 8;
    long all = 8;
    // 16 × 1024 × 1024 × 1024 bytes, which the tests expect as "16384MB".
    quint64 memory = 17179869184ULL;
    QSize screen = QSize(1920, 1080);

    QString osWord() const override { return word; }
    QString userAgentPrefix() const override { return prefix; }
    // Parts are numbered from 1, so part 2 reads parts[1]. Any number outside 1 to 3 gives 0
    // instead of reading past the array.
    int productVersionPart(int part) const override { return part >= 1 && part <= 3 ? parts[part - 1] : 0; }
    QString kernelVersion() const override { return kernel; }
    QString cpuBrand() const override { return brand; }
    long availableProcessors() const override { return available; }
    long allProcessors() const override { return all; }
    quint64 memoryBytes() const override { return memory; }
    QSize primaryScreenSize() const override { return screen; }
};

// The country expected before an answer has come and after every kind of failed lookup. It is
// taken from the system, so the tests do not depend on the locale of the machine.
QString localeCountry()
{
    return QLocale::countryToString(QLocale::system().country());
}

} // namespace

// The texts are tested first, then the lookup. Building a DeviceInfo is enough to start its
// lookup, so server address, trust and reply must be in place before the object is made.
class TestDeviceInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void probeTexts_data();
    void probeTexts();
    void systemProbe();
    void lookup_data();
    void lookup();
    void refusedConnection();
    void untrustedCertificateIsAFailure();
    void twoObjectsTwoLookups();

private:
    // One server for all tests. Its request counts keep growing, so tests compare against a count
    // taken just before they build their object.
    FakeHttpServer geolocation;
    // Kept for the whole run because tests add it to the default trusted certificates and one
    // takes it out again.
    TestCertificate certificate;
};

void TestDeviceInfo::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    // Issued for the very address the lookup connects to, since TLS also checks that the
    // certificate matches the host.
    certificate = TestCertificate::create(QStringLiteral("127.0.0.1"));
    QVERIFY(certificate.isValid());
    QVERIFY(geolocation.listenTls(certificate.serverConfiguration()));
    // Points the lookup at the fixture, whose port is known only once it listens.
    qputenv(OutsideAddressSeam::kGeolocationHostVariable, geolocation.hostAndPort().toLatin1());
}

void TestDeviceInfo::probeTexts_data()
{
    QTest::addColumn<QVector<int>>("parts");
    QTest::addColumn<long>("available");
    QTest::addColumn<long>("all");
    QTest::addColumn<quint64>("memory");
    QTest::addColumn<QString>("os");
    QTest::addColumn<QString>("userAgent");
    QTest::addColumn<QString>("cores");
    QTest::addColumn<QString>("ram");
    // 17179869184 / 1048576 = 16384, hence "16384MB". The version parts are joined with dots in
    // the OS text and with underscores in the user agent.
    QTest::newRow("14.2.1, 8 cores, 16 GiB") << QVector<int>{14, 2, 1} << 8L << 8L << 17179869184ULL
                                             << "MAC 14.2.1" << "Macintosh; Intel Mac OS X 14_2_1" << "8" << "16384MB";
    QTest::newRow("14.0: third part 0") << QVector<int>{14, 0, 0} << 4L << 8L << 1048576ULL << "MAC 14.0.0"
                                        << "Macintosh; Intel Mac OS X 14_0_0" << "4" << "1MB";
    // Two rules in one row: 0 available processors falls back to all 6, and one byte less than 3
    // MiB is rounded down to "2MB".
    QTest::newRow("no available processors: all") << QVector<int>{13, 6, 3} << 0L << 6L << (1048576ULL * 3 - 1)
                                                  << "MAC 13.6.3" << "Macintosh; Intel Mac OS X 13_6_3" << "6" << "2MB";
    // With both processor counts at 0 the text is still "1", and memory just below 1 MiB gives
    // "0MB".
    QTest::newRow("no processors at all: 1") << QVector<int>{0, 0, 0} << 0L << 0L << 1048575ULL << "MAC 0.0.0"
                                             << "Macintosh; Intel Mac OS X 0_0_0" << "1" << "0MB";
}

// Sets up the probe from the row, then reads each text back through DeviceInfo. The values outside
// the table are the same for every row and are compared directly.
void TestDeviceInfo::probeTexts()
{
    QFETCH(QVector<int>, parts);
    QFETCH(long, available);
    QFETCH(long, all);
    QFETCH(quint64, memory);
    auto probe = std::make_shared<FixedProbe>();
    for (int i = 0; i < 3; ++i)
        probe->parts[i] = parts.at(i);
    probe->available = available;
    probe->all = all;
    probe->memory = memory;
    // Longer than the limit on purpose: of these 150 characters only the first 99 may come back
    // from getCPUType().
    probe->brand = QString(150, QLatin1Char('x'));
    DeviceInfo info(probe);
    QTEST(info.getOS(), "os");
    QTEST(info.getUserAgent(), "userAgent");
    QTEST(info.getCores(), "cores");
    QTEST(info.getRAM(), "ram");
    QCOMPARE(info.getOSVersion(), QStringLiteral("23.2.0"));
    QCOMPARE(info.getCPUType(), QString(99, QLatin1Char('x')));
    QCOMPARE(info.getScreenResolution(), QStringLiteral("1920x1080"));
    QCOMPARE(DeviceInfo::getAgentName(), QStringLiteral("Brena Camvox 1.3.1076.0"));
    QCOMPARE(info.getLanguage(), QLocale::system().name());
}

// Uses the real probe, whose answers differ between machines. Therefore only the shape and lower
// limits of the texts are checked, apart from the screen size, which can be compared with what Qt
// reports.
void TestDeviceInfo::systemProbe()
{
    DeviceInfo info;
    QVERIFY(QRegularExpression(QStringLiteral("^\\S+ \\d+\\.\\d+\\.\\d+$")).match(info.getOS()).hasMatch());
    QVERIFY(info.getCores().toInt() >= 1);
    QVERIFY(info.getRAM().endsWith(QStringLiteral("MB")));
    // Cuts off the two letters "MB" so that the rest can be read as a number.
    QVERIFY(info.getRAM().chopped(2).toLongLong() > 0);
    const QRect geometry = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(info.getScreenResolution(), QStringLiteral("%1x%2").arg(geometry.width()).arg(geometry.height()));
    QVERIFY(info.getCPUType().size() <= 99);
}

// Only a successful reply holding a JSON object with a text in "country_name" supplies the
// country. The other rows each break one of these conditions and expect the locale's country,
// written as a null text.
void TestDeviceInfo::lookup_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("country"); // null: the locale's country
    QTest::newRow("country text") << 200 << QByteArray(R"({"ip":"127.0.0.1","country_name":"Taiwan"})") << "Taiwan";
    QTest::newRow("country null") << 200 << QByteArray(R"({"country_name":null})") << QString();
    QTest::newRow("country number") << 200 << QByteArray(R"({"country_name":42})") << QString();
    QTest::newRow("no member") << 200 << QByteArray(R"({"country":"Taiwan"})") << QString();
    QTest::newRow("array") << 200 << QByteArray(R"([{"country_name":"Taiwan"}])") << QString();
    QTest::newRow("not json") << 200 << QByteArray("Taiwan") << QString();
    // The body alone would be accepted, so this row shows that the status decides.
    QTest::newRow("error status") << 500 << QByteArray(R"({"country_name":"Taiwan"})") << QString();
}

// Runs one lookup from start to end: the country before the answer, the request as the server saw
// it, and the country and signal count afterwards.
void TestDeviceInfo::lookup()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, country);
    // The default configuration applies to the whole process and must be changed before the object
    // below starts its lookup. Each row adds the certificate again, so the list can hold it
    // several times.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.setCaCertificates(trusting.caCertificates() << certificate.certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    geolocation.setReply(QStringLiteral("/json/"), status, body);
    const int before = geolocation.count(QStringLiteral("/json/"));

    DeviceInfo info(std::make_shared<FixedProbe>());
    // Attaching the spy after construction loses nothing, because the reply can only be handled
    // once the event loop runs, and that first happens in wait().
    QSignalSpy updated(&info, &DeviceInfo::updateUserProperties);
    // No answer can have arrived yet, so this is the country used in the meantime.
    QCOMPARE(info.getCountry(), localeCountry());
    QVERIFY(updated.wait(5000));
    QCOMPARE(geolocation.count(QStringLiteral("/json/")), before + 1);
    const FakeHttpServer::Request request = geolocation.requestsTo(QStringLiteral("/json/")).last();
    QCOMPARE(request.method, QStringLiteral("GET"));
    QCOMPARE(request.target, QStringLiteral("/json/"));
    QCOMPARE(request.headers.value("user-agent"), QByteArray("Brena Camvox 1.3.1076.0"));
    QCOMPARE(request.headers.value("connection").toLower(), QByteArray("keep-alive"));
    QCOMPARE(info.getCountry(), country.isNull() ? localeCountry() : country);
    // Gives a second signal the chance to arrive before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(updated.count(), 1);
    QCOMPARE(info.lookupAddress(), QUrl(QStringLiteral("https://%1/json/").arg(geolocation.hostAndPort())));
}

// A lookup that cannot connect must still end with exactly one signal and leave the locale's
// country in place.
void TestDeviceInfo::refusedConnection()
{
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Closing the socket again leaves a port number on
    // which nobody listens, so the connection is refused.
    QVERIFY(closed.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
    const quint16 port = closed.serverPort();
    closed.close();
    qputenv(OutsideAddressSeam::kGeolocationHostVariable, QByteArray("127.0.0.1:") + QByteArray::number(port));
    DeviceInfo info(std::make_shared<FixedProbe>());
    QSignalSpy updated(&info, &DeviceInfo::updateUserProperties);
    QVERIFY(updated.wait(5000));
    QCOMPARE(info.getCountry(), localeCountry());
    QCoreApplication::processEvents();
    QCOMPARE(updated.count(), 1);
    // Later tests need the fixture's address again.
    qputenv(OutsideAddressSeam::kGeolocationHostVariable, geolocation.hostAndPort().toLatin1());
}

void TestDeviceInfo::untrustedCertificateIsAFailure()
{
    // Without the test's trust the fixture's certificate is refused.
    QSslConfiguration plain = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> cas = plain.caCertificates();
    // removeAll() is needed because lookup() appends the certificate once per row; a single copy
    // left behind would keep it trusted.
    cas.removeAll(certificate.certificate);
    plain.setCaCertificates(cas);
    QSslConfiguration::setDefaultConfiguration(plain);
    // A usable answer is ready, so falling back to the locale's country can only come from the
    // refused connection.
    geolocation.setReply(QStringLiteral("/json/"), 200, R"({"country_name":"Taiwan"})");
    const int before = geolocation.count(QStringLiteral("/json/"));
    DeviceInfo info(std::make_shared<FixedProbe>());
    QSignalSpy updated(&info, &DeviceInfo::updateUserProperties);
    QVERIFY(updated.wait(5000));
    QCOMPARE(info.getCountry(), localeCountry());
    // The handshake fails before any HTTP request is sent, so the server's count does not move.
    QCOMPARE(geolocation.count(QStringLiteral("/json/")), before);
}

// Each object asks for itself and keeps its own answer: the second lookup neither reuses nor
// changes the first one's country.
void TestDeviceInfo::twoObjectsTwoLookups()
{
    // The test before this one removed the certificate from the trusted list, so it is put back.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.setCaCertificates(trusting.caCertificates() << certificate.certificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    const int before = geolocation.count(QStringLiteral("/json/"));
    geolocation.setReply(QStringLiteral("/json/"), 200, R"({"country_name":"Taiwan"})");
    DeviceInfo first(std::make_shared<FixedProbe>());
    QSignalSpy firstDone(&first, &DeviceInfo::updateUserProperties);
    QVERIFY(firstDone.wait(5000));
    // Changed only after the first object has its answer, so the two replies cannot be mixed up.
    geolocation.setReply(QStringLiteral("/json/"), 200, R"({"country_name":"Ukraine"})");
    DeviceInfo second(std::make_shared<FixedProbe>());
    QSignalSpy secondDone(&second, &DeviceInfo::updateUserProperties);
    QVERIFY(secondDone.wait(5000));
    QCOMPARE(geolocation.count(QStringLiteral("/json/")), before + 2);
    // Skips the requests made by earlier tests and looks at the two new ones.
    for (const auto &request : geolocation.requestsTo(QStringLiteral("/json/")).mid(before))
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Brena Camvox 1.3.1076.0"));
    QCOMPARE(first.getCountry(), QStringLiteral("Taiwan"));
    QCOMPARE(second.getCountry(), QStringLiteral("Ukraine"));
    QCOMPARE(firstDone.count(), 1);
}

// This variant creates a GUI application, which systemProbe() needs for the primary screen.
QTEST_MAIN(TestDeviceInfo)
#include "tst_analytics_deviceinfo.moc"

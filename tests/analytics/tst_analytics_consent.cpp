// Consent reconciliation of both reporters with the installer's
// prelaunch.ini: the stored installation time, consent and program version,
// and the consent flag each reporter ends with.
#include "analytics/ConsentReconciliation.h"
#include "analytics/GoogleAnalytic.h"
#include "analytics/GoogleAnalyticsGA4.h"
#include "platform/PlatformPaths.h"

#include "MicLogCapture.h"
#include "TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

namespace {

// Stands in an expected-time column for "the moment of the run". It is no date text, so
// reconcile() compares against it first and then checks a time range instead of an exact text.
const QString kNow = QStringLiteral("<now>");

// Writes the given keys (a null text leaves a key out) into the group
// "BigData" of an INI file, replacing what it held.
void writeIni(const QString &file, const QString &time, const QString &agree, const QString &version = QString())
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings settings(file, QSettings::IniFormat);
    // The rows share the same two files, so without this a key left out by one row would still
    // hold the text of the row before.
    settings.clear();
    settings.beginGroup(QStringLiteral("BigData"));
    // Tests for null and not for empty: QString() leaves the key out, while an empty but non-null
    // text would be written as a value.
    if (!time.isNull())
        settings.setValue(QStringLiteral("InstallDateTime"), time);
    if (!agree.isNull())
        settings.setValue(QStringLiteral("UserDataCollectAgree"), agree);
    if (!version.isNull())
        settings.setValue(QStringLiteral("appVersion"), version);
    settings.endGroup();
    // Puts the keys on disk before the caller builds a reporter that opens the same file.
    settings.sync();
}

// Opens the settings file anew on each call, so it sees what a reporter has just written. A
// missing key comes back as an invalid QVariant, which lets callers tell "absent" from "empty".
QVariant stored(const QString &key)
{
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    return settings.value(QStringLiteral("BigData/") + key);
}

} // namespace

// Table-driven test of the reconciliation, followed by one test of the consent switch. The slots
// share no fields; what they have in common is the two INI files, and each test rewrites both
// before it builds a reporter.
class TestConsent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void reconcile_data();
    void reconcile();
    void enableStoresConsent();
};

void TestConsent::initTestCase()
{
    // A failed check in initTestCase() makes Qt Test skip the test functions, so writeIni() never
    // clears the settings outside the isolated environment.
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY(PlatformPaths::prelaunchFile().startsWith(PlatformPaths::homeFolder() + QStringLiteral("/")));
    QVERIFY(PlatformPaths::prelaunchFile().endsWith(QStringLiteral("/Documents/Brena/Brena Camvox/prelaunch.ini")));
    // First use of the shared log capture, made before any reporter exists whose log line
    // reconcile() will look for.
    MicLogCapture::instance();
}

// Fills the table with 15 cases, each run for both reporters, which makes 30 rows. A null text in
// an input column means the key is left out of the file; a null expectedAgree means the key must
// still be absent afterwards.
void TestConsent::reconcile_data()
{
    QTest::addColumn<bool>("ga4");
    QTest::addColumn<QString>("installerTime");
    QTest::addColumn<QString>("installerAgree");
    QTest::addColumn<QString>("storedTime");
    QTest::addColumn<QString>("storedAgree");
    QTest::addColumn<QString>("expectedTime");
    QTest::addColumn<QString>("expectedAgree");
    QTest::addColumn<bool>("expectedConsent");

    const QString none;
    // Month first, then day: 15 January and 1 March 2024. The garbage text below has another order
    // and other separators, so it does not parse.
    const QString early = QStringLiteral("01-15-2024 09:30:00");
    const QString late = QStringLiteral("03-01-2024 10:00:00");
    const QString garbage = QStringLiteral("2024/03/01 10:00");
    struct Row
    {
        const char *name;
        QString iTime, iAgree, sTime, sAgree, eTime, eAgree;
        bool consent;
    };
    // The installer's pair wins only when its time is strictly later: late against early stores
    // late and turns "true" into "1", while equal times keep the stored pair. A text that does not
    // parse counts as later on whichever side it stands. The installer's consent must be exactly
    // "true", so "True" gives "0". A stored "true" is left as it is and still counts as consent.
    const QList<Row> rows = {
        {"no time anywhere: now, no consent", none, none, none, none, kNow, QStringLiteral("0"), false},
        {"no time anywhere, installer says true", none, QStringLiteral("true"), none, none, kNow, QStringLiteral("0"), false},
        {"installer time, none stored, true", late, QStringLiteral("true"), none, none, late, QStringLiteral("1"), true},
        {"installer True with capital T", late, QStringLiteral("True"), none, none, late, QStringLiteral("0"), false},
        {"installer consent missing", late, none, none, none, late, QStringLiteral("0"), false},
        {"installer later: its time and consent replace", late, QStringLiteral("true"), early, QStringLiteral("0"), late, QStringLiteral("1"), true},
        {"installer later and false: consent withdrawn", late, QStringLiteral("false"), early, QStringLiteral("1"), late, QStringLiteral("0"), false},
        {"installer earlier: stored kept", early, QStringLiteral("true"), late, QStringLiteral("0"), late, QStringLiteral("0"), false},
        {"same time: stored kept", late, QStringLiteral("true"), late, QStringLiteral("0"), late, QStringLiteral("0"), false},
        {"stored unparsable counts later", late, QStringLiteral("false"), garbage, QStringLiteral("1"), garbage, QStringLiteral("1"), true},
        {"installer unparsable counts later", garbage, QStringLiteral("true"), early, QStringLiteral("0"), garbage, QStringLiteral("1"), true},
        {"installer earlier, no stored consent: installer's written", early, QStringLiteral("true"), late, none, late, QStringLiteral("1"), true},
        {"stored time, no consent, no installer time: no consent", none, none, late, none, late, none, false},
        {"stored consent 1, no installer file keys", none, none, early, QStringLiteral("1"), early, QStringLiteral("1"), true},
        {"stored consent text true", none, none, early, QStringLiteral("true"), early, QStringLiteral("true"), true},
    };
    for (bool ga4 : {false, true}) {
        for (const Row &r : rows) {
            // The reporter's name in front keeps the row names unique, as each case is added
            // twice. The values must follow the order and types of the columns above.
            QTest::addRow("%s: %s", ga4 ? "GA4" : "older", r.name)
                << ga4 << r.iTime << r.iAgree << r.sTime << r.sAgree << r.eTime << r.eAgree << r.consent;
        }
    }
}

void TestConsent::reconcile()
{
    QFETCH(bool, ga4);
    QFETCH(QString, installerTime);
    QFETCH(QString, installerAgree);
    QFETCH(QString, storedTime);
    QFETCH(QString, storedAgree);
    QFETCH(QString, expectedTime);
    QFETCH(QString, expectedAgree);
    QFETCH(bool, expectedConsent);

    writeIni(PlatformPaths::prelaunchFile(), installerTime, installerAgree);
    // An older version is stored on purpose, so the version check near the end passes only if the
    // reporter has replaced it.
    writeIni(PlatformPaths::settingsFile(), storedTime, storedAgree, QStringLiteral("1.2.1000.0"));
    // Drops the lines of earlier rows, which could otherwise satisfy or break the log checks
    // below.
    MicLogCapture::instance().clear();
    // The stored text has whole seconds only, so it can lie just before the true start. Started at
    // 10:00:00.700, a reporter stores 10:00:00, which is still after the 09:59:59.700 kept here.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

    bool consent = false;
    // Building the reporter and asking for its flag is all that is done here; no separate call
    // starts the reconciliation. Each object lives only inside its branch, and the files are
    // checked after it is gone.
    if (ga4) {
        GoogleAnalyticsGA4 builder;
        consent = builder.isEnableGA();
        QCOMPARE(MicLogCapture::instance().count(QStringLiteral("defineGoogleAnalytic")), 0);
    } else {
        GoogleAnalytic client;
        consent = client.isEnableGA();
        // The log line must show the consent after reconciliation, so it is built from the
        // expected value as 1 or 0.
        const QString line = QStringLiteral("defineGoogleAnalytic .. trackingID=UA-000000000-1, enableGA=%1")
                                 .arg(expectedConsent ? 1 : 0);
        QVERIFY2(MicLogCapture::instance().contains(line), qPrintable(MicLogCapture::instance().dump()));
        QCOMPARE(client.clientId().size(), 38);
    }
    QCOMPARE(consent, expectedConsent);
    if (expectedTime == kNow) {
        const QDateTime written = QDateTime::fromString(stored(QStringLiteral("InstallDateTime")).toString(),
                                                        QLatin1String(ConsentReconciliation::kTimeFormat));
        QVERIFY(written.isValid());
        QVERIFY(written >= before && written <= QDateTime::currentDateTime().addSecs(1));
    } else {
        QCOMPARE(stored(QStringLiteral("InstallDateTime")).toString(), expectedTime);
    }
    // Absence has to be tested with isValid(): an invalid value turns into an empty text, and
    // QString treats empty and null as equal, so a plain comparison could not tell a missing key
    // from an empty one.
    if (expectedAgree.isNull())
        QVERIFY(!stored(QStringLiteral("UserDataCollectAgree")).isValid());
    else
        QCOMPARE(stored(QStringLiteral("UserDataCollectAgree")).toString(), expectedAgree);
    QCOMPARE(stored(QStringLiteral("appVersion")).toString(), QStringLiteral("1.3.1076.0"));
    // The installer's file is only read.
    QSettings prelaunch(PlatformPaths::prelaunchFile(), QSettings::IniFormat);
    QCOMPARE(prelaunch.value(QStringLiteral("BigData/InstallDateTime")).toString(), installerTime);
    QVERIFY(!prelaunch.contains(QStringLiteral("BigData/appVersion")));
}

// Follows the consent flag through both reporters. With no keys in either file consent starts off;
// the older client's switch then stores "1" and "0". The last stored value, "0", is the background
// against which the GA4 builder is switched on, so an unwanted write would show up.
void TestConsent::enableStoresConsent()
{
    writeIni(PlatformPaths::prelaunchFile(), QString(), QString());
    writeIni(PlatformPaths::settingsFile(), QString(), QString());
    GoogleAnalytic client;
    QVERIFY(!client.isEnableGA());
    client.enableGoogleAnalytic(true);
    QVERIFY(client.isEnableGA());
    QCOMPARE(stored(QStringLiteral("UserDataCollectAgree")).toString(), QStringLiteral("1"));
    client.enableGoogleAnalytic(false);
    QCOMPARE(stored(QStringLiteral("UserDataCollectAgree")).toString(), QStringLiteral("0"));
    // The GA4 builder's switch writes nothing.
    GoogleAnalyticsGA4 builder;
    builder.enableGoogleAnalytic(true);
    QVERIFY(builder.isEnableGA());
    QCOMPARE(stored(QStringLiteral("UserDataCollectAgree")).toString(), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestConsent)
#include "tst_analytics_consent.moc"

// Configured secrets: defaults when nothing is configured, configured values
// when present, defaults never written back, and no secret in any log file.
#include "AutoSerialFileLogger.h"
#include "foundation/ConfiguredSecrets.h"
#include "platform/PlatformPaths.h"
#include "Isolation.h"
#include "foundation/Util.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>

namespace {

// Sentinel secrets: none of them may ever show up in a log file.
const QString kPassphrase = QStringLiteral("SentinelPassphrase7Q");
const QString kMarker = QStringLiteral("5e471e10-4b1d-4c0f-9a7e-0d15ea5eb0b7");
const QString kKeyHex = QStringLiteral("53656e74696e656c4b65793132333435"); // "SentinelKey12345"
const QString kLegacyKey = QStringLiteral("Q");
const QString kCamera = QStringLiteral("SentinelCamera7Q");
const QString kBosch = QStringLiteral("SentinelBosch7Q");
const QString kClearOne = QStringLiteral("SentinelClearOne7Q");
const QString kArchive = QStringLiteral("SentinelArchive7Q");

// Replaces the whole Secrets group, so values from an earlier call do not linger. Keys outside it
// stay in the file, such as Console/ArchivePassword from writeSentinels. sync() writes the file
// out before the getters read it.
void writeSecrets(const QMap<QString, QString> &values)
{
    QDir().mkpath(QFileInfo(PlatformPaths::settingsFile()).absolutePath());
    QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
    settings.remove(QStringLiteral("Secrets"));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
}

void writeSentinels()
{
    writeSecrets({{"Secrets/DatabasePassphrase", kPassphrase},
                  {"Secrets/CredentialMarker", kMarker},
                  {"Secrets/CredentialKey", kKeyHex},
                  {"Secrets/LegacyKey", kLegacyKey},
                  {"Secrets/DefaultCameraCredential", kCamera},
                  {"Secrets/DefaultBoschPassword", kBosch},
                  {"Secrets/DefaultClearOnePassword", kClearOne},
                  {"Console/ArchivePassword", kArchive}});
}

// Independent AES-128-ECB reference for the stored form. The input must be whole 16-byte blocks
// and the key 16 bytes. With padding off, Update already returns everything, so no Final call is
// needed.
QByteArray ecb128(const QByteArray &in, const QByteArray &key)
{
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray out(in.size() + 16, '\0');
    int len = 0;
    EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr,
                       reinterpret_cast<const unsigned char *>(key.constData()), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &len,
                      reinterpret_cast<const unsigned char *>(in.constData()), in.size());
    out.truncate(len);
    return out;
}

QByteArray sha256(const QByteArray &data)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()), digest);
    return QByteArray(reinterpret_cast<const char *>(digest), SHA256_DIGEST_LENGTH);
}

// A snapshot of what eight getters return. readAll fills it by position, and six of the fields are
// QString, so a changed order here must be changed there as well; the compiler would accept two
// swapped strings.
struct Defaults {
    QString passphrase;
    QString marker;
    QByteArray key;
    QChar legacy;
    QString camera;
    QString bosch;
    QString clearOne;
    QString archive;
};

Defaults readAll()
{
    return Defaults{ConfiguredSecrets::databasePassphrase(),      ConfiguredSecrets::credentialMarkerConstant(),
                    ConfiguredSecrets::credentialKey(),           ConfiguredSecrets::legacyKey(),
                    ConfiguredSecrets::defaultCameraCredential(), ConfiguredSecrets::defaultBoschPassword(),
                    ConfiguredSecrets::defaultClearOnePassword(), ConfiguredSecrets::consoleArchivePassword()};
}

} // namespace

class TestConfiguredSecrets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in this order, and the order matters: defaultsWithoutSettingsFile
    // fills defaults while no settings file exists, and later slots write that file and compare
    // against the snapshot.
    void initTestCase();
    void defaultsWithoutSettingsFile();
    void defaultsAreNeverWrittenBack();
    void configuredValuesWin();
    void unusableValuesFallBack_data();
    void unusableValuesFallBack();
    void noSecretReachesTheLog();

private:
    Defaults defaults;
};

void TestConfiguredSecrets::initTestCase()
{
    // A failure here makes Qt Test skip the other slots, so they do not overwrite the settings
    // file in a real home directory. The second check makes sure that the next slot sees built-in
    // defaults and not leftovers.
    QVERIFY2(runsIsolated(), "run through tests/isolated.sh");
    QVERIFY(!QFileInfo::exists(PlatformPaths::settingsFile()));
}

void TestConfiguredSecrets::defaultsWithoutSettingsFile()
{
    defaults = readAll();
    QVERIFY(!defaults.passphrase.isEmpty());
    QVERIFY(ConfiguredSecrets::isMarkerForm(defaults.marker));
    QCOMPARE(defaults.key.size(), 16);
    QVERIFY(defaults.legacy.unicode() <= 0xff);
    QVERIFY(!defaults.camera.isEmpty());
    QVERIFY(!defaults.bosch.isEmpty());
    QVERIFY(!defaults.clearOne.isEmpty());
    // Without a value of its own, the archive password follows the database passphrase.
    QCOMPARE(defaults.archive, defaults.passphrase);
    QCOMPARE(BoschLoginRecord().password, defaults.bosch);
    // Reading the defaults creates no settings file.
    QVERIFY(!QFileInfo::exists(PlatformPaths::settingsFile()));
}

void TestConfiguredSecrets::defaultsAreNeverWrittenBack()
{
    // An unrelated key gives the file some content, so that the getters and the encrypt and
    // decrypt round trip have an existing file they could add to.
    writeSecrets({{"General/other", "1"}});
    readAll();
    Util::brenaDecrypt(Util::brenaEncrypt(QStringLiteral("x")));
    QFile file(PlatformPaths::settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(!content.contains("Secrets"));
    QVERIFY(!content.contains("ArchivePassword"));
    for (const QString &value : {defaults.passphrase, defaults.camera, defaults.bosch, defaults.clearOne})
        QVERIFY(!content.contains(value.toUtf8()));
    QVERIFY(!content.toLower().contains(defaults.key.toHex()));
}

void TestConfiguredSecrets::configuredValuesWin()
{
    writeSentinels();
    QCOMPARE(ConfiguredSecrets::databasePassphrase(), kPassphrase);
    QCOMPARE(ConfiguredSecrets::credentialMarkerConstant(), kMarker);
    QCOMPARE(ConfiguredSecrets::credentialKey(), QByteArray("SentinelKey12345"));
    QCOMPARE(ConfiguredSecrets::legacyKey(), QChar('Q'));
    QCOMPARE(ConfiguredSecrets::defaultCameraCredential(), kCamera);
    QCOMPARE(ConfiguredSecrets::defaultBoschPassword(), kBosch);
    QCOMPARE(ConfiguredSecrets::defaultClearOnePassword(), kClearOne);
    QCOMPARE(ConfiguredSecrets::consoleArchivePassword(), kArchive);
    QCOMPARE(BoschLoginRecord().password, kBosch);

    // The stored form follows the configured marker and key.
    const QByteArray stored = Util::brenaEncrypt(QStringLiteral("abc")).toByteArray();
    // The stored form is the 32-byte SHA-256 of the marker, then the AES-128-ECB ciphertext. The
    // text is padded with one 0x80 byte and zeros: abc is 61 62 63, then 80, then twelve zero
    // bytes, which makes one block of 16.
    QCOMPARE(stored.left(32), sha256(kMarker.toUtf8()));
    QCOMPARE(stored.mid(32), ecb128(QByteArray::fromHex("61626380000000000000000000000000"),
                                    QByteArray("SentinelKey12345")));
    // The older form follows the configured legacy key.
    const QString legacy = Util::toXOREncryptUncrypt(QStringLiteral("cGluNDI="), QChar('Q'));
    QCOMPARE(Util::brenaDecrypt(QVariant(legacy)), QStringLiteral("pin42"));

    // A commas-containing value written by hand still reads whole.
    writeSecrets({{"Secrets/DefaultBoschPassword", "a,b"}});
    QSettings raw(PlatformPaths::settingsFile(), QSettings::IniFormat);
    // QSettings stores a string list as unquoted comma-separated text, and a hand-typed c,d reads
    // back the same way, as a list and not a string. The getter has to join the parts again. The
    // a,b above is written as one string and gets quoted.
    raw.setValue(QStringLiteral("Secrets/DefaultClearOnePassword"), QStringList{"c", "d"});
    raw.sync();
    QCOMPARE(ConfiguredSecrets::defaultBoschPassword(), QStringLiteral("a,b"));
    QCOMPARE(ConfiguredSecrets::defaultClearOnePassword(), QStringLiteral("c,d"));
}

void TestConfiguredSecrets::unusableValuesFallBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The key must be 16 bytes: 0011 is 2 bytes, and the long value has 34 digits, 17 bytes. The
    // value with zz has the right 32 characters but only 30 hex digits, so a length check on the
    // text alone would accept it.
    QTest::newRow("key too short") << "CredentialKey" << "0011";
    QTest::newRow("key not hex") << "CredentialKey" << "zz85a0cad5bf80685c7db58d7de4004e";
    QTest::newRow("key too long") << "CredentialKey" << "00112233445566778899aabbccddeeff00";
    QTest::newRow("marker not GUID") << "CredentialMarker" << "not-a-guid";
    QTest::newRow("marker upper case") << "CredentialMarker" << "5E471E10-4B1D-4C0F-9A7E-0D15EA5EB0B7";
    QTest::newRow("legacy two chars") << "LegacyKey" << "ab";
    // A single character, but U+6703 lies above 0xff, the limit for the legacy key.
    QTest::newRow("legacy non-Latin") << "LegacyKey" << QStringLiteral("\u6703");
    QTest::newRow("passphrase empty") << "DatabasePassphrase" << "";
    QTest::newRow("bosch empty") << "DefaultBoschPassword" << "";
}

void TestConfiguredSecrets::unusableValuesFallBack()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    // The one bad value is all the Secrets group holds, so the other secrets compared here have to
    // be defaults too. archive is not compared, since the Console value from configuredValuesWin
    // is still in the file.
    writeSecrets({{QStringLiteral("Secrets/") + key, value}});
    const Defaults now = readAll();
    QCOMPARE(now.key, defaults.key);
    QCOMPARE(now.marker, defaults.marker);
    QCOMPARE(now.legacy, defaults.legacy);
    QCOMPARE(now.passphrase, defaults.passphrase);
    QCOMPARE(now.bosch, defaults.bosch);
}

void TestConfiguredSecrets::noSecretReachesTheLog()
{
    writeSentinels();

    // The start-up order of the program: folder, clean-up, logger, level.
    const QString folder = Util::logFolder();
    QVERIFY(folder.startsWith(QDir::homePath()));
    QVERIFY(QDir().mkpath(folder));
    Util::cleanLogFiles();
    TraceHub *hub = TraceHub::getSysTraceHub();
    QVERIFY(hub);
    // Lives on the stack while the hub is told to use it, which is why the end of the test stops
    // the log and then sets the logger to null, in that order.
    AutoSerialFileLogger logger(Util::logFileTemplate());
    hub->setLogLevel(TraceHub::MAJOR_MSG);
    hub->setLogger(&logger);
    hub->startLog();

    Util::writeLog(QStringLiteral("noSecretReachesTheLog"), QStringLiteral("start"));
    // Each value passes through encrypt and decrypt with logging on, so that a log call printing
    // its argument would leave a trace. The last one is no secret; it checks text outside Latin-1.
    for (const QString &secret : {kCamera, kBosch, kClearOne, kArchive, QStringLiteral("\u00C0 \u6703")}) {
        const QVariant stored = Util::brenaEncrypt(secret);
        QCOMPARE(Util::brenaDecrypt(stored), secret);
    }
    // A malformed marked value: empty text and one ERROR line.
    const QByteArray malformed = Util::credentialMarker() + kBosch.toUtf8().left(13) + QByteArray(7, 'x');
    QCOMPARE(Util::brenaDecrypt(QVariant(malformed)), QString());
    QCOMPARE(Util::brenaDecrypt(QVariant(Util::toXOREncryptUncrypt(QString::fromLatin1(kCamera.toUtf8().toBase64()),
                                                                   ConfiguredSecrets::legacyKey()))),
             kCamera);
    Util::addBoschLogging(1, QStringLiteral("127.0.0.1"), BoschLoginRecord::defaultUser(),
                          ConfiguredSecrets::defaultBoschPassword());
    Util::setBoschSid(1, QStringLiteral("sid"));
    QCOMPARE(Util::getBoschLogging(1, QString(), QString(), QString()).password, kBosch);
    Util::writeLog(QStringLiteral("noSecretReachesTheLog"), QStringLiteral("end"));

    hub->stopLog();
    hub->setLogger(nullptr);

    // Exactly one log file of today, serial 001.
    const QString expectedName =
        QStringLiteral("Brena Camvox-") + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + "-001.log";
    // Comparing the whole list, not just looking for the name, also fails if the logger opened a
    // second file.
    const QStringList logs = QDir(folder).entryList({QStringLiteral("Brena Camvox-*")}, QDir::Files);
    QCOMPARE(logs, QStringList{expectedName});

    // The name is appended directly, so logFolder() has to end with a slash.
    QFile file(folder + expectedName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    bool sawMalformed = false;
    int records = 0;
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        ++records;
        // The five keys must come in this order on one line. Message may hold quotation marks, the
        // other values may not. fromLatin1 turns each byte into one character, so UTF-8 text
        // cannot upset the match.
        static const QRegularExpression form(QStringLiteral(
            "^\\{\"Level\":\"[^\"]*\",\"Time\":\"[^\"]*\",\"UserName\":\"[^\"]*\",\"Function\":\"[^\"]*\","
            "\"Message\":\".*\"\\}$"));
        QVERIFY2(form.match(QString::fromLatin1(line)).hasMatch(), line.constData());
        if (line.contains("\"Level\":\"ERROR\"") && line.contains("\"Function\":\"Util::aesDecrypt128\""))
            sawMalformed = true;
    }
    // At least the start line, the ERROR line and the end line.
    QVERIFY(records >= 3);
    QVERIFY(sawMalformed);

    // No sentinel in any file under the log folder, in any common spelling.
    QList<QByteArray> needles;
    // Three spellings per secret: plain, base64 and lower-case hex. kLegacyKey is left out of the
    // list; a single Q can turn up in ordinary text.
    for (const QString &s : {kPassphrase, kMarker, kKeyHex, kCamera, kBosch, kClearOne, kArchive})
        needles << s.toUtf8() << s.toUtf8().toBase64() << s.toUtf8().toHex();
    needles << QByteArray("SentinelKey12345") << sha256(kMarker.toUtf8()).toHex();
    int scanned = 0;
    QDirIterator it(PlatformPaths::homeFolder() + QStringLiteral("/Brena/Log"), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray content = f.readAll();
        ++scanned;
        for (const QByteArray &needle : needles)
            QVERIFY2(!content.contains(needle), qPrintable(f.fileName()));
    }
    // Keeps the scan from passing because the iterator found no file at all.
    QVERIFY(scanned >= 1);
}

QTEST_MAIN(TestConfiguredSecrets)
#include "tst_foundation_configured_secrets.moc"

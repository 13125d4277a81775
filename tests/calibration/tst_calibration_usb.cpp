// Calibration: USB camera families by product id and the maker's vendor id
// from the settings file.

#include "CalibrationTestSupport.h"
#include "TestEnvironment.h"
#include "calibration/Calibration.h"
#include "calibration/UsbVendorIdSetting.h"
#include "platform/PlatformPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

namespace {

// Checks how Calibration recognises a USB camera: the vendor id must equal the one in the settings
// file, then the product id selects camera type, units per 90 degrees and zoom limits. The tests
// share that one file, so each writes or removes it through writeSettings before Calibration looks
// at it. A refused device must leave the starting values in place, and reading the setting must
// never write it.
const QString kConfiguredVendor = QStringLiteral("4660");

// Writes the settings file with the given vendor id line; an empty text
// removes the file.
void writeSettings(const QByteArray &vendorLine)
{
    // The old file is removed first, so no row sees the vendor id of the one before. The folder
    // may not exist yet in a new test environment and is created as needed.
    const QString path = PlatformPaths::settingsFile();
    QFile::remove(path);
    if (vendorLine.isEmpty())
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[KeepMicCommand]\nShure=1\n\n[UsbCamera]\n" + vendorLine + "\n");
}

// Bundles the values a product id selects, so a data row can carry them as one column.
struct Family
{
    int type;
    double pan;
    double tilt;
    int minZoom;
    int maxZoom;
};

Family familyOf(const Calibration &calibration)
{
    return {calibration.cameraType, calibration.panUnitsPer90, calibration.tiltUnitsPer90, calibration.minZoom,
            calibration.maxZoom};
}

} // namespace

// Lets Family travel through the rows of Qt Test, which keep their values as meta types. It stands
// outside the unnamed namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Family)

class CalibrationUsbTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void knownProducts_data();
    void knownProducts();
    void otherDevicesChangeNothing_data();
    void otherDevicesChangeNothing();
    void vendorIdSetting_data();
    void vendorIdSetting();
    void settingIsOnlyRead();
};

// writeSettings deletes the settings file, so outside the isolated environment it would destroy
// the user's own. A failure here keeps Qt Test from running the other tests.
void CalibrationUsbTest::initTestCase()
{
    QVERIFY2(TestEnvironment::isIsolated(), "runs only inside tests/isolated.sh");
}

void CalibrationUsbTest::knownProducts_data()
{
    QTest::addColumn<QString>("productId");
    QTest::addColumn<QString>("word");
    QTest::addColumn<Family>("family");
    QTest::newRow("1296") << "1296" << "isHX410" << Family{1, -90, 90, 0, 28448};
    QTest::newRow("1312") << "1312" << "isHX430" << Family{2, -90, 90, 320, 21652};
    // These are also the values a new Calibration starts with, so for this product only the log
    // line tells recognition from refusal.
    QTest::newRow("1328") << "1328" << "isJNSeries" << Family{3, 14338, 13780, 100, 1200};
    // Three product ids share one family and one word.
    QTest::newRow("1360") << "1360" << "isGWSeries" << Family{0, 12466, 90, 100, 2400};
    QTest::newRow("1361") << "1361" << "isGWSeries" << Family{0, 12466, 90, 100, 2400};
    QTest::newRow("1364") << "1364" << "isGWSeries" << Family{0, 12466, 90, 100, 2400};
    QTest::newRow("1362") << "1362" << "isQVSeries" << Family{4, -90, 90, 320, 21728};
    QTest::newRow("1367") << "1367" << "isX17V" << Family{5, 14275, 13872, 100, 1200};
    QTest::newRow("1387") << "1387" << "isJN635" << Family{6, 5653, 5854, 100, 3000};
    QTest::newRow("1388") << "1388" << "isJN715" << Family{7, 5920, 5973, 100, 3000};
}

void CalibrationUsbTest::knownProducts()
{
    QFETCH(QString, productId);
    QFETCH(QString, word);
    QFETCH(Family, family);
    writeSettings("MakerVendorId=" + kConfiguredVendor.toLatin1());
    Calibration calibration;
    // Created after Calibration, so lines from its construction are not counted.
    InfoLineCapture info;
    calibration.mappingUSBCameraDevice(productId, kConfiguredVendor);
    const Family actual = familyOf(calibration);
    // Family has no comparison operator; checking field by field also names the one that differs.
    QCOMPARE(actual.type, family.type);
    QCOMPARE(actual.pan, family.pan);
    QCOMPARE(actual.tilt, family.tilt);
    QCOMPARE(actual.minZoom, family.minZoom);
    QCOMPARE(actual.maxZoom, family.maxZoom);
    QCOMPARE(info.texts(), (QStringList{QStringLiteral("Calibration::mappingUSBCameraDevice() %1, %2")
                                            .arg(productId, kConfiguredVendor),
                                        QStringLiteral("pid = %1 %2").arg(productId, word)}));
}

void CalibrationUsbTest::otherDevicesChangeNothing_data()
{
    QTest::addColumn<QString>("productId");
    QTest::addColumn<QString>("vendorId");
    QTest::newRow("another vendor id") << "1296" << "1";
    // 65535 is 0xffff, the placeholder, which counts only while no id is configured.
    QTest::newRow("the placeholder while one is configured") << "1296" << "65535";
    // 0x1234 is 4660, the configured id, yet the text must be decimal to match.
    QTest::newRow("vendor id in hexadecimal") << "1296" << "0x1234";
    QTest::newRow("unknown product") << "1297" << kConfiguredVendor;
    QTest::newRow("product id not a number") << "HX410" << kConfiguredVendor;
    QTest::newRow("both empty") << "" << "";
}

// The five values are those of a new Calibration, compared after the call to show that nothing was
// touched.
void CalibrationUsbTest::otherDevicesChangeNothing()
{
    QFETCH(QString, productId);
    QFETCH(QString, vendorId);
    writeSettings("MakerVendorId=" + kConfiguredVendor.toLatin1());
    Calibration calibration;
    InfoLineCapture info;
    calibration.mappingUSBCameraDevice(productId, vendorId);
    const Family actual = familyOf(calibration);
    QCOMPARE(actual.type, 3);
    QCOMPARE(actual.pan, 14338.0);
    QCOMPARE(actual.tilt, 13780.0);
    QCOMPARE(actual.minZoom, 100);
    QCOMPARE(actual.maxZoom, 1200);
    QCOMPARE(info.texts(), (QStringList{QStringLiteral("Calibration::mappingUSBCameraDevice() %1, %2")
                                            .arg(productId, vendorId),
                                        QStringLiteral("not recognized device")}));
}

void CalibrationUsbTest::vendorIdSetting_data()
{
    QTest::addColumn<QByteArray>("line"); // empty: no settings file
    QTest::addColumn<int>("vendorId");
    QTest::newRow("no settings file: placeholder") << QByteArray() << 0xffff;
    QTest::newRow("key missing: placeholder") << QByteArray("Other=1") << 0xffff;
    QTest::newRow("not a number: placeholder") << QByteArray("MakerVendorId=maker") << 0xffff;
    QTest::newRow("configured") << QByteArray("MakerVendorId=4660") << 4660;
    // A configured 0 is a valid id and must not be taken for a missing one.
    QTest::newRow("configured 0") << QByteArray("MakerVendorId=0") << 0;
}

void CalibrationUsbTest::vendorIdSetting()
{
    QFETCH(QByteArray, line);
    QFETCH(int, vendorId);
    writeSettings(line);
    QCOMPARE(UsbVendorIdSetting::load(), vendorId);
    QCOMPARE(UsbVendorIdSetting::kDefaultVendorId, 0xffff);

    // The id read is the one a camera must carry.
    Calibration recognised;
    recognised.mappingUSBCameraDevice(QStringLiteral("1296"), QString::number(vendorId));
    QCOMPARE(recognised.cameraType, 1);
    Calibration other;
    // One above the configured id is already refused, so the type stays at its starting value 3.
    other.mappingUSBCameraDevice(QStringLiteral("1296"), QString::number(vendorId + 1));
    QCOMPARE(other.cameraType, 3);
}

// First without a file: loading and mapping must not create one. Then with a file: its bytes must
// be the same before and after loading.
void CalibrationUsbTest::settingIsOnlyRead()
{
    writeSettings(QByteArray());
    QCOMPARE(UsbVendorIdSetting::load(), 0xffff);
    Calibration calibration;
    calibration.mappingUSBCameraDevice(QStringLiteral("1296"), QStringLiteral("65535"));
    QVERIFY(!QFile::exists(PlatformPaths::settingsFile()));

    writeSettings("MakerVendorId=4660");
    QFile file(PlatformPaths::settingsFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // Closed and opened again, so the second read starts at the beginning and sees what is on disk
    // after the load.
    file.close();
    QCOMPARE(UsbVendorIdSetting::load(), 4660);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

QTEST_GUILESS_MAIN(CalibrationUsbTest)
#include "tst_calibration_usb.moc"

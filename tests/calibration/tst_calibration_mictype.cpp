// The microphone kind a stored model text gives the calibration.
#include "calibration/CalibrationMicType.h"

#include <QtTest>

// Checks, row by row, that checkCalibrationMicType turns a model text into 1 or 2 for a round
// microphone and 0 for anything else.
class TestCalibrationMicType : public QObject
{
    Q_OBJECT

private slots:
    void kind_data();
    void kind();
};

void TestCalibrationMicType::kind_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("kind");
    QTest::newRow("MXA920-R") << "MXA920-R" << 1;
    QTest::newRow("MXA901-R") << "MXA901-R" << 2;
    // The model name may stand anywhere before the ending.
    QTest::newRow("MXA920 after other words, ending -R") << "Shure MXA920 ceiling -R" << 1;
    QTest::newRow("MXA920-S") << "MXA920-S" << 0;
    // Upper and lower case count as different.
    QTest::newRow("lower case") << "mxa920-r" << 0;
    QTest::newRow("MXA910") << "MXA910" << 0;
    // The ending alone is not enough; the name must match too.
    QTest::newRow("-R without a round array") << "MXA910-R" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestCalibrationMicType::kind()
{
    QFETCH(QString, model);
    QFETCH(int, kind);
    QCOMPARE(checkCalibrationMicType(model), kind);
}

QTEST_GUILESS_MAIN(TestCalibrationMicType)
#include "tst_calibration_mictype.moc"

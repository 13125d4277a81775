// Calibration: initial state, reading and angle conversions, microphone
// type, talker position to the camera frame, the six stored values and the
// table interpolation.

#include "CalibrationTestSupport.h"
#include "MicLogCapture.h"
#include "calibration/Calibration.h"
#include "calibration/CorrectZoomRatio.h"
#include "calibration/Linear.h"

#include <QtTest>

#include <limits>

namespace {

// Both special values serve only as inputs to the getParameter rows; the expected texts there are
// ordinary numbers.
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". A test that needs a Calibration builds its own, so no state passes from one to the
// next and their order does not matter.
class CalibrationValuesTest : public QObject
{
    Q_OBJECT

private slots:
    void initialState();
    void initRestoresInitialState();
    void conversions_data();
    void conversions();
    void micType_data();
    void micType();
    void ceilingMounted();
    void focusToDistance_data();
    void focusToDistance();
    void setParameter_data();
    void setParameter();
    void setParameterShortListKeepsValues();
    void getParameter_data();
    void getParameter();
    void linearInterpolation_data();
    void linearInterpolation();
};

// These defaults are also the ground the other tests stand on: conversions() never sets the tilt
// scale and so works with 13780, and focusToDistance() counts on the three stored distances being
// 0.
void CalibrationValuesTest::initialState()
{
    const Calibration calibration;
    // QCOMPARE allows doubles a relative difference, which shrinks to nothing at 0, so the
    // comparisons with 0.0 accept only a real zero.
    QCOMPARE(calibration.panCenter, 0.0);
    QCOMPARE(calibration.tiltCenter, 0.0);
    QCOMPARE(calibration.panUnitsPer90, 14338.0);
    QCOMPARE(calibration.tiltUnitsPer90, 13780.0);
    QCOMPARE(calibration.distanceVerticalCenter, 0.0);
    QCOMPARE(calibration.distanceHorizontalCenter, 0.0);
    QCOMPARE(calibration.distanceHeightCenter, 0.0);
    QCOMPARE(calibration.panReferenceAngle, 0.0);
    QCOMPARE(calibration.micRotationAngle, 0.0);
    QCOMPARE(calibration.cameraCeilingMounted, false);
    QCOMPARE(calibration.minZoom, 100);
    QCOMPARE(calibration.maxZoom, 1200);
    QCOMPARE(calibration.cameraType, 3);
    QCOMPARE(calibration.micType, 0);
    QCOMPARE(calibration.micSize, 60);
    // 501 keys from 100 to 600 in steps of 1, plus 240 keys from 610 to 3000 in steps of 10, make
    // 741.
    QCOMPARE(calibration.zoomRatioMap.size(), 741);
    for (const ZoomRatioRow &row : correct_zoom_ratio) {
        // value() returns a default row for a key that is absent, so the ratioKey comparison comes
        // first: it shows that the row exists and is filed under its own key.
        const ZoomRatioRow copy = calibration.zoomRatioMap.value(row.ratioKey);
        QCOMPARE(copy.ratioKey, row.ratioKey);
        QCOMPARE(copy.zoomColumn1, row.zoomColumn1);
        QCOMPARE(copy.zoomColumn2, row.zoomColumn2);
        QCOMPARE(copy.zoomColumn3, row.zoomColumn3);
    }
}

// Moves the fields away from their defaults first, so that each check after init() can only pass
// if init() wrote the field again.
void CalibrationValuesTest::initRestoresInitialState()
{
    Calibration calibration;
    calibration.setMicType(2);
    // The microphone type has to be set before this call. With the square type 0 the rotation text
    // "0.5" would be stored as 0, which is already the default, and the rotation check below would
    // prove nothing.
    calibration.setParameter({"1", "2", "3", "4", "0.5", "1"});
    calibration.cameraType = 104;
    calibration.minZoom = 5;
    calibration.maxZoom = 6;
    calibration.panUnitsPer90 = -90;
    // One row is removed and another altered. The size and key 100 show that init() puts missing
    // rows back; key 3000, whose column 3 must return to 21696, shows that it also replaces rows
    // that are still present.
    calibration.zoomRatioMap.remove(100);
    calibration.zoomRatioMap[3000].zoomColumn3 = 1;

    calibration.init();
    QCOMPARE(calibration.micType, 0);
    QCOMPARE(calibration.micSize, 60);
    QCOMPARE(calibration.distanceVerticalCenter, 0.0);
    QCOMPARE(calibration.panReferenceAngle, 0.0);
    QCOMPARE(calibration.micRotationAngle, 0.0);
    QCOMPARE(calibration.cameraCeilingMounted, false);
    QCOMPARE(calibration.cameraType, 3);
    QCOMPARE(calibration.minZoom, 100);
    QCOMPARE(calibration.maxZoom, 1200);
    QCOMPARE(calibration.panUnitsPer90, 14338.0);
    QCOMPARE(calibration.zoomRatioMap.size(), 741);
    QVERIFY(calibration.zoomRatioMap.contains(100));
    QCOMPARE(calibration.zoomRatioMap.value(3000).zoomColumn3, 21696);
}

// Units become degrees by units * 90 / unitsPer90, rounded to three decimals; the way back is
// degrees * unitsPer90 / 90 without rounding. The panUnitsPer90 column matters to the pan rows
// only, so the tilt and radian rows just repeat the default.
void CalibrationValuesTest::conversions_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<double>("panUnitsPer90");
    QTest::addColumn<double>("input");
    QTest::addColumn<double>("expected");
    QTest::newRow("pan 14338 is 90 degrees") << "panToAngle" << 14338.0 << 14338.0 << 90.0;
    // 1000 * 90 / 14338 = 6.27703, which rounds to 6.277. The next row shows that the sign
    // survives the rounding.
    QTest::newRow("pan 1000 rounded to 6.277") << "panToAngle" << 14338.0 << 1000.0 << 6.277;
    QTest::newRow("pan -1000 rounded to -6.277") << "panToAngle" << 14338.0 << -1000.0 << -6.277;
    // 90 / 14338 = 0.00628 becomes 0.006. Rounding makes the round trip lossy: 0.006 degrees
    // converts back to about 0.956 units, not 1.
    QTest::newRow("pan 1 rounded to 0.006") << "panToAngle" << 14338.0 << 1.0 << 0.006;
    // A negative scale turns the direction round: 45 * 90 / -90 = -45.
    QTest::newRow("pan 45 on a reversed scale") << "panToAngle" << -90.0 << 45.0 << -45.0;
    // 1000 * 90 / 13780 = 6.5312. The pan scale would give 6.277 for the same input, so this row
    // tells the two scales apart.
    QTest::newRow("tilt 1000 rounded to 6.531") << "tiltToAngle" << 14338.0 << 1000.0 << 6.531;
    QTest::newRow("tilt 13780 is 90 degrees") << "tiltToAngle" << 14338.0 << 13780.0 << 90.0;
    QTest::newRow("45 degrees is pan 7169") << "angleToPan" << 14338.0 << 45.0 << 7169.0;
    // 14338 / 90 is about 159.311; a result cut to three decimals or to a whole unit would not
    // match.
    QTest::newRow("angle to pan not rounded") << "angleToPan" << 14338.0 << 1.0 << 14338.0 / 90;
    QTest::newRow("45 degrees is tilt 6890") << "angleToTilt" << 14338.0 << 45.0 << 6890.0;
    QTest::newRow("180 degrees in radians") << "radians" << 14338.0 << 180.0 << 3.141592653589793;
}

void CalibrationValuesTest::conversions()
{
    QFETCH(QString, operation);
    QFETCH(double, panUnitsPer90);
    QFETCH(double, input);
    QFETCH(double, expected);
    Calibration calibration;
    calibration.panUnitsPer90 = panUnitsPer90;
    double actual = 0;
    // A name that matches none of the four branches ends in the radians branch, so a mistyped
    // operation in a new row shows up as a wrong number and not as an unknown operation.
    if (operation == QLatin1String("panToAngle"))
        actual = calibration.convertPanToAngle(input);
    else if (operation == QLatin1String("tiltToAngle"))
        actual = calibration.convertTiltToAngle(input);
    else if (operation == QLatin1String("angleToPan"))
        actual = calibration.convertAngleToPan(input);
    else if (operation == QLatin1String("angleToTilt"))
        actual = calibration.convertAngleToTilt(input);
    else
        actual = calibration.convertAngleToRadians(input);
    // Exact: the three-decimal results are the decimal texts read back.
    QCOMPARE(actual, expected);
}

// Types 1 and 2 have sizes of their own and the other values share 60. Row 7 also shows that an
// unlisted type is stored as given and not replaced by 0.
void CalibrationValuesTest::micType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::newRow("round model 1") << 1 << 30;
    QTest::newRow("round model 2") << 2 << 15;
    QTest::newRow("any other value 7") << 7 << 60;
    QTest::newRow("square microphone") << 0 << 60;
}

void CalibrationValuesTest::micType()
{
    QFETCH(int, type);
    QFETCH(int, size);
    // The capture has to exist before setMicType() is called, or the line it writes would be
    // missed.
    MicLogCapture logs;
    Calibration calibration;
    calibration.setMicType(type);
    QCOMPARE(calibration.micType, type);
    QCOMPARE(calibration.micSize, size);
    // Only lines matching this text are counted, so the check means that setMicType() reported the
    // type once, whatever else was captured.
    const QList<MicLogCapture::Line> lines = logs.matching(QStringLiteral("micType: %1").arg(type));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].function, QStringLiteral("setMicType"));
    QCOMPARE(lines[0].text, QStringLiteral("micType: %1").arg(type));
    QCOMPARE(lines[0].level, 4);
}

// Switches the flag on and off again, so a setter that only ever sets it would fail. The public
// field is read as well because other tests look at it directly.
void CalibrationValuesTest::ceilingMounted()
{
    Calibration calibration;
    QVERIFY(!calibration.getCameraCeilingMounted());
    calibration.setCameraCeilingMounted(true);
    QVERIFY(calibration.getCameraCeilingMounted());
    QVERIFY(calibration.cameraCeilingMounted);
    calibration.setCameraCeilingMounted(false);
    QVERIFY(!calibration.getCameraCeilingMounted());
}

// The rotation is in degrees for the square type 0 and in radians for the round types 1 and 2. The
// third value depends on the mounting alone: 50 on the ceiling, -50 otherwise. For the quarter
// turns a square rotation of a degrees gives the same result as a round turn of 180 - a: square 90
// equals the round quarter turn, square 180 equals no turn.
void CalibrationValuesTest::focusToDistance_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<bool>("ceiling");
    QTest::addColumn<QList<double>>("expected");
    // Talker at (10, 20, 30) in every row.
    QTest::newRow("square 90 ceiling") << 0 << 90.0 << true << QList<double>{20, 10, 50};
    QTest::newRow("square 90") << 0 << 90.0 << false << QList<double>{20, -10, -50};
    // 45 is not one of the four quarter turns. Here x and y pass through unchanged with either
    // mounting, while in the other pairs of rows the ceiling flips the sign of the second value.
    QTest::newRow("square 45 ceiling") << 0 << 45.0 << true << QList<double>{10, 20, 50};
    QTest::newRow("square 45") << 0 << 45.0 << false << QList<double>{10, 20, -50};
    QTest::newRow("square 0 ceiling") << 0 << 0.0 << true << QList<double>{-10, 20, 50};
    QTest::newRow("square 0") << 0 << 0.0 << false << QList<double>{-10, -20, -50};
    QTest::newRow("square 180 ceiling") << 0 << 180.0 << true << QList<double>{10, -20, 50};
    QTest::newRow("square 180") << 0 << 180.0 << false << QList<double>{10, 20, -50};
    QTest::newRow("square 270 ceiling") << 0 << 270.0 << true << QList<double>{-20, -10, 50};
    QTest::newRow("square 270") << 0 << 270.0 << false << QList<double>{-20, 10, -50};
    // Without a turn the floor position keeps (10, 20); ceiling mounting negates the second value
    // after the turn, giving (10, -20).
    QTest::newRow("round no turn ceiling") << 1 << 0.0 << true << QList<double>{10, -20, 50};
    QTest::newRow("round no turn") << 1 << 0.0 << false << QList<double>{10, 20, -50};
    // A quarter turn in radians: x' = y, y' = -x.
    QTest::newRow("round quarter turn ceiling") << 2 << M_PI / 2 << true << QList<double>{20, 10, 50};
    QTest::newRow("round quarter turn") << 2 << M_PI / 2 << false << QList<double>{20, -10, -50};
}

void CalibrationValuesTest::focusToDistance()
{
    QFETCH(int, type);
    QFETCH(double, rotation);
    QFETCH(bool, ceiling);
    QFETCH(QList<double>, expected);
    Calibration calibration;
    calibration.setMicType(type);
    // Written straight to the field and not through setParameter(), so the angle arrives exactly
    // as the row states it.
    calibration.micRotationAngle = rotation;
    calibration.setCameraCeilingMounted(ceiling);
    const QList<double> actual = calibration.getFocusToDistance(10, 20, 30);
    // A failed QCOMPARE leaves the test function, so the loop never indexes a list shorter than
    // three.
    QCOMPARE(actual.size(), 3);
    // M_PI / 2 is not exactly a quarter turn, and its cosine comes out near 6e-17 instead of 0.
    // The rotated values can therefore miss 20 and -10 by a tiny amount, which the tolerance
    // absorbs.
    for (int i = 0; i < 3; ++i)
        CALIBRATION_NEAR(actual[i], expected[i], 1e-12);
}

// The six texts stand in a fixed order: vertical, horizontal and height distance, reference angle,
// rotation, ceiling flag. The flag is compared apart from the five numbers.
void CalibrationValuesTest::setParameter_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QList<double>>("expected"); // three distances, reference, rotation
    QTest::addColumn<bool>("ceiling");
    QTest::newRow("square, whole rotation")
        << 0 << QStringList{"300.134", "80.0418", "150.068", "9.001", "270", "1"}
        << QList<double>{300.134, 80.0418, 150.068, 9.001, 270} << true;
    // For the square microphone the rotation must read as a whole number; "90.5" does not, and the
    // result is 0 rather than 90 or 91. The other four numbers are not affected.
    QTest::newRow("square rotation 90.5 is no integer")
        << 0 << QStringList{"1", "2", "3", "4", "90.5", "0"} << QList<double>{1, 2, 3, 4, 0} << false;
    // Of the texts tried here only "1" switches ceiling mounting on; "0", "2", "true" and "yes"
    // leave it off.
    QTest::newRow("sixth value 2 is not ceiling-mounted")
        << 0 << QStringList{"1", "2", "3", "4", "90", "2"} << QList<double>{1, 2, 3, 4, 90} << false;
    QTest::newRow("sixth value true is not ceiling-mounted")
        << 0 << QStringList{"1", "2", "3", "4", "180", "true"} << QList<double>{1, 2, 3, 4, 180} << false;
    QTest::newRow("round rotation in radians")
        << 1 << QStringList{"250.006", "0", "199.992", "-12.554", "0.785398", "1"}
        << QList<double>{250.006, 0, 199.992, -12.554, 0.785398} << true;
    // "1,5" has a decimal comma, which does not parse, so the height is 0 and not 1 or 1.5.
    QTest::newRow("text that is no number reads as 0")
        << 2 << QStringList{"abc", "", "1,5", "x", "rot", "yes"} << QList<double>{0, 0, 0, 0, 0} << false;
}

void CalibrationValuesTest::setParameter()
{
    QFETCH(int, type);
    QFETCH(QStringList, values);
    QFETCH(QList<double>, expected);
    QFETCH(bool, ceiling);
    Calibration calibration;
    calibration.setMicType(type);
    // The initial angle is already 0, so without this 7 a rotation that failed to parse and was
    // simply skipped would look the same as one stored as 0.
    calibration.micRotationAngle = 7; // overwritten
    // Created after setMicType(), so the single line expected below belongs to setParameter()
    // alone.
    InfoLineCapture info;
    calibration.setParameter(values);
    QCOMPARE(calibration.distanceVerticalCenter, expected[0]);
    QCOMPARE(calibration.distanceHorizontalCenter, expected[1]);
    QCOMPARE(calibration.distanceHeightCenter, expected[2]);
    QCOMPARE(calibration.panReferenceAngle, expected[3]);
    QCOMPARE(calibration.micRotationAngle, expected[4]);
    QCOMPARE(calibration.getCameraCeilingMounted(), ceiling);
    QCOMPARE(info.texts().size(), 1);
    QVERIFY2(info.texts()[0].startsWith(QLatin1String("Calibration::setParameter()")), qPrintable(info.texts()[0]));
    // The line has to carry the text as received: in the last row it must contain "abc" although
    // the stored distance is 0.
    QVERIFY2(info.texts()[0].contains(values[0]), qPrintable(info.texts()[0]));
}

// A list of five is refused as a whole. None of its values is stored, not even those whose
// position is known, and the rejection is logged once.
void CalibrationValuesTest::setParameterShortListKeepsValues()
{
    Calibration calibration;
    calibration.setMicType(1);
    // The starting values differ from the defaults and from 9, so both a reset and a partial
    // update would be seen. The round type 1 is needed for 0.5 to be kept as a rotation.
    calibration.setParameter({"1", "2", "3", "4", "0.5", "1"});
    MicLogCapture logs;
    calibration.setParameter({"9", "9", "9", "9", "9"});
    QCOMPARE(calibration.distanceVerticalCenter, 1.0);
    QCOMPARE(calibration.distanceHorizontalCenter, 2.0);
    QCOMPARE(calibration.distanceHeightCenter, 3.0);
    QCOMPARE(calibration.panReferenceAngle, 4.0);
    QCOMPARE(calibration.micRotationAngle, 0.5);
    QVERIFY(calibration.getCameraCeilingMounted());
    const QList<MicLogCapture::Line> lines = logs.lines();
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].level, 2);
    QCOMPARE(lines[0].function, QStringLiteral("setParameter"));
}

// Covers how the stored numbers become text: the rounding of a square rotation, the six digits of
// the other values and the handling of infinite distances.
void CalibrationValuesTest::getParameter_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<double>>("values"); // three distances, reference, rotation
    QTest::addColumn<bool>("ceiling");
    QTest::addColumn<QStringList>("expected");
    // One infinite distance clears all three, so the finite 5 and 6 come out as "0" too. The
    // reference angle and the rotation are kept.
    QTest::newRow("infinite distance")
        << 0 << QList<double>{kInf, 5, 6, 7, 90} << false << QStringList{"0", "0", "0", "7", "90", "0"};
    QTest::newRow("negative infinite height")
        << 1 << QList<double>{4, 5, -kInf, 7, 0.5} << true << QStringList{"0", "0", "0", "7", "0.5", "1"};
    QTest::newRow("square rotation 89.6 rendered 90")
        << 0 << QList<double>{1, 2, 3, 4, 89.6} << false << QStringList{"1", "2", "3", "4", "90", "0"};
    QTest::newRow("square rotation 2.5 rounds up")
        << 0 << QList<double>{1, 2, 3, 4, 2.5} << false << QStringList{"1", "2", "3", "4", "3", "0"};
    // Halves go up, as floor(x + 0.5) does: 2.5 gives 3 and -2.5 gives -2. Rounding away from zero
    // would give -3 here.
    QTest::newRow("square rotation -2.5 rounds towards +infinity")
        << 0 << QList<double>{1, 2, 3, 4, -2.5} << false << QStringList{"1", "2", "3", "4", "-2", "0"};
    QTest::newRow("square rotation not a number rendered 0")
        << 0 << QList<double>{1, 2, 3, 4, kNaN} << false << QStringList{"1", "2", "3", "4", "0", "0"};
    // 1234567 needs more than six digits and switches to exponent form, while 0.0001 still prints
    // plainly. A round rotation is not rounded to a whole number.
    QTest::newRow("six significant digits")
        << 1 << QList<double>{300.13436717477293, 1234567.0, 0.0001, -12.554, 0.7853981633974483} << true
        << QStringList{"300.134", "1.23457e+06", "0.0001", "-12.554", "0.785398", "1"};
}

void CalibrationValuesTest::getParameter()
{
    QFETCH(int, type);
    QFETCH(QList<double>, values);
    QFETCH(bool, ceiling);
    QFETCH(QStringList, expected);
    Calibration calibration;
    calibration.setMicType(type);
    // The fields are filled directly because setParameter() would not let 89.6 through for a
    // square microphone; it would store 0.
    calibration.distanceVerticalCenter = values[0];
    calibration.distanceHorizontalCenter = values[1];
    calibration.distanceHeightCenter = values[2];
    calibration.panReferenceAngle = values[3];
    calibration.micRotationAngle = values[4];
    calibration.setCameraCeilingMounted(ceiling);
    QCOMPARE(calibration.getParameter(), expected);
    // A first text of "0" stands for the infinite rows. A new row with a real vertical distance of
    // 0 would enter this branch too and fail unless its other two distances were 0 as well.
    if (expected[0] == QLatin1String("0")) {
        // The object itself no longer holds the infinite distances.
        QCOMPARE(calibration.distanceVerticalCenter, 0.0);
        QCOMPARE(calibration.distanceHorizontalCenter, 0.0);
        QCOMPARE(calibration.distanceHeightCenter, 0.0);
    }
}

void CalibrationValuesTest::linearInterpolation_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("expected");
    QTest::newRow("first entry") << 0.0f << 0.0f;
    QTest::newRow("halfway") << 1.5f << 20.0f;
    QTest::newRow("a quarter on") << 2.25f << 47.5f;
    QTest::newRow("last entry") << 3.0f << 100.0f;
}

void CalibrationValuesTest::linearInterpolation()
{
    QFETCH(float, x);
    QFETCH(float, expected);
    // The steps of 10, 20 and 70 are all different, so blending in the wrong interval cannot give
    // the right result.
    const int values[] = {0, 10, 30, 100};
    QCOMPARE(linear(values, x), expected);
}

// Runs the tests without a GUI application. The moc output is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(CalibrationValuesTest)
#include "tst_calibration_values.moc"

// Calibration: triangulation, the square and round calibration runs and the
// camera position for a talker.
//
// Each fixture's readings aim at a known placement of the microphone. The
// expected values were worked out by hand from the geometry rules
// (fixture_values.py beside this file prints them); they are compared with a
// tolerance of 1e-9 for lengths and angles (the same formulas in double
// precision, only the order of a few operations may differ) and exactly for
// the whole-number pan, tilt and zoom results (none lies near a rounding
// boundary). Against the placement itself the distances agree within 0.5,
// the error of whole-number readings and of angles kept to three decimals.

#include "CalibrationTestSupport.h"
#include "MicLogCapture.h"
#include "calibration/Calibration.h"

#include <QtTest>

#include <limits>

namespace {

// Feeds made-up camera readings to Calibration and checks the distances, rotation, log lines and
// camera positions that come out. The path runs from single triangulations through whole
// calibration runs, which turn readings into the microphone's place, to getTrackingVoicePos, which
// turns a stored place and a talker's coordinates into pan, tilt and zoom. Data slots hold the
// rows and the slots of the same name check them. The microphone kind is set before
// startCalculation, since it chooses the square or the round rules. Each test starts from its own
// Calibration, so no row depends on another.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTolerance = 1e-9;
// One pan unit is 90 / 14338, about 0.0063 degree, but a distance comes from a small difference of
// tangents, which enlarges the rounding error: the square fixture gives 300.134 for a placed 300.
constexpr double kPlacementTolerance = 0.5;

// Compares a pan, tilt and zoom triple. The size check comes first so that a refused run, which
// returns an empty list, fails here instead of being indexed. A failed check returns from this
// helper only, so the calling test still runs its later lines.
void compareResult(const QList<double> &actual, const QList<double> &expected)
{
    QCOMPARE(actual.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // NaN is unequal even to itself, so an expected NaN is tested by kind and not by value.
        if (std::isnan(expected[i]))
            QVERIFY2(std::isnan(actual[i]), qPrintable(QStringLiteral("entry %1: %2").arg(i).arg(actual[i])));
        else
            QCOMPARE(actual[i], expected[i]);
    }
}

} // namespace

// Qt Test runs the private slots as tests and fills the rows of a test from the slot with the same
// name plus _data, so the two names must be changed together.
class CalibrationGeometryTest : public QObject
{
    Q_OBJECT

private slots:
    void triangulation_data();
    void triangulation();
    void roundDistance_data();
    void roundDistance();
    void squareCalibration_data();
    void squareCalibration();
    void squareCalibrationLogLine();
    void roundCalibration_data();
    void roundCalibration();
    void roundCalibrationLogLines();
    void startCalculationFollowsMicType();
    void trackingVoicePos_data();
    void trackingVoicePos();
    void degenerateInputs_data();
    void degenerateInputs();
    void tooFewReadingsChangeNothing_data();
    void tooFewReadingsChangeNothing();
};

// The first two angles are the pans to two points 60 apart, the fourth is the tilt; in these rows
// the third repeats the first pan. The result is the distance ahead, the distance across and the
// height.
void CalibrationGeometryTest::triangulation_data()
{
    QTest::addColumn<QList<double>>("angles"); // angle1 to angle4, mode
    QTest::addColumn<QList<double>>("expected");
    QTest::addColumn<bool>("guardLine");
    // 60 / (tan 20 - tan 10) = 319.756 ahead, times tan 10 = 56.382 across; the straight floor
    // distance 319.756 / cos 10 times tan 30 gives the height 187.459.
    QTest::newRow("same side, mode 1")
        << QList<double>{10, 20, 10, 30, 1}
        << QList<double>{319.7557005775225, 56.38155724715451, 187.45896266422005} << false;
    // 100 degrees folds to -80, whose tangent is -5.671: 60 / (0.364 + 5.671) = 9.942, which then
    // takes the negative sign.
    QTest::newRow("first angle folded, opposite signs, x takes the sign of tan(100)")
        << QList<double>{100, 20, 100, 30, 2}
        << QList<double>{-9.941589757032231, 56.38155724715455, 33.05407289332281} << false;
    // With the pans on both sides of zero the tangents add up: 60 / (0.364 + 0.176) = 111.05. The
    // mode changes the signs of the first two values but not their size, and the height is the
    // same in both modes.
    QTest::newRow("opposite signs, mode 2 negative")
        << QList<double>{-10, 20, -10, 30, 2}
        << QList<double>{-111.0499894077988, 19.58110933998418, 65.10381450794989} << false;
    QTest::newRow("opposite signs, mode 1 keeps x positive")
        << QList<double>{-10, 20, -10, 30, 1}
        << QList<double>{111.0499894077988, -19.58110933998418, 65.10381450794989} << false;
    QTest::newRow("guard: 0.05 degree apart") << QList<double>{10, 10.05, 10, 30, 1} << QList<double>{0, 0, 0}
                                              << true;
    // The angles differ by 180 as given and by 0 once folded, so this row fails if the guard
    // compares them before folding.
    QTest::newRow("guard: 100 folds onto -80") << QList<double>{100, -80, 100, 30, 1} << QList<double>{0, 0, 0}
                                               << true;
    QTest::newRow("guard: equal angles") << QList<double>{0, 0, 0, 0, 2} << QList<double>{0, 0, 0} << true;
}

// Checks the three values and whether the guard spoke. Zeros alone would not tell a guarded call
// from a computed one, so the log line is counted too.
void CalibrationGeometryTest::triangulation()
{
    QFETCH(QList<double>, angles);
    QFETCH(QList<double>, expected);
    QFETCH(bool, guardLine);
    MicLogCapture logs;
    // Being const, it also shows that a triangulation changes nothing in the object.
    const Calibration calibration; // square microphone, size 60
    const QList<double> actual = calibration.calculateDistance(angles[0], angles[1], angles[2], angles[3], angles[4]);
    QCOMPARE(actual.size(), 3);
    for (int i = 0; i < 3; ++i)
        CALIBRATION_NEAR(actual[i], expected[i], kTolerance);
    const QList<MicLogCapture::Line> lines = logs.matching(QStringLiteral("!!! abs(panAngle1 - panAngle2) < 0.1"));
    QCOMPARE(lines.size(), guardLine ? 1 : 0);
    // The size was compared just before, so the first line exists when it is read here.
    if (guardLine) {
        QCOMPARE(lines[0].function, QStringLiteral("calculateDistance"));
        QCOMPARE(lines[0].text, QStringLiteral("!!! abs(panAngle1 - panAngle2) < 0.1"));
    }
}

// The distance follows from two tilts towards points 30 apart in depth: tan 38.658 is about
// 0.79995 and tan 35.536 about 0.71424, so 30 * 0.71424 / 0.08571 is about 250, and 250.006 *
// 0.79995 gives the height 199.992.
void CalibrationGeometryTest::roundDistance_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("tilt1");
    QTest::addColumn<double>("tilt2");
    QTest::addColumn<QList<double>>("expected");
    // 38.658 and 35.536 degrees aim at a point 250 ahead and 200 up and at
    // one 30 further on (round microphone of size 30).
    QTest::newRow("round model 1") << 1 << 38.658 << 35.536
                                   << QList<double>{250.00649895112872, 0, 199.99225955631277};
    // The round rule applies to round kinds only; the same tilts give zeros for kind 0.
    QTest::newRow("square microphone") << 0 << 38.658 << 35.536 << QList<double>{0, 0, 0};
    // Tilts this close would divide by a tangent difference near zero, so zeros are expected
    // instead of a huge distance.
    QTest::newRow("tilts 0.05 apart") << 1 << 38.658 << 38.608 << QList<double>{0, 0, 0};
}

// Runs the two-tilt rule alone, without a calibration run around it.
void CalibrationGeometryTest::roundDistance()
{
    QFETCH(int, type);
    QFETCH(double, tilt1);
    QFETCH(double, tilt2);
    QFETCH(QList<double>, expected);
    MicLogCapture logs;
    Calibration calibration;
    calibration.setMicType(type);
    // Drops whatever was logged up to here, so that the last check counts the lines of
    // calculateDistanceRound alone.
    logs.clear();
    const QList<double> actual = calibration.calculateDistanceRound(tilt1, tilt2);
    QCOMPARE(actual.size(), 3);
    for (int i = 0; i < 3; ++i)
        CALIBRATION_NEAR(actual[i], expected[i], kTolerance);
    // Unlike calculateDistance, the round rule returns its zeros without a log line.
    QCOMPARE(logs.lines().size(), 0);
}

// Readings are five pairs of pan and tilt: the reference direction, then corners 1 to 4. Pan
// readings are divided by 14338 and tilt readings by 13780 per 90 degrees: corner 1 at 3105 is
// 19.490 degrees, less the reference 9.001 leaves 10.489, the direction of (270, 50).
void CalibrationGeometryTest::squareCalibration_data()
{
    QTest::addColumn<QList<double>>("readings");
    QTest::addColumn<QList<double>>("distances"); // vertical, horizontal, height
    QTest::addColumn<QList<double>>("placement"); // the same, as placed
    QTest::addColumn<double>("reference");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<QList<double>>("result");
    // True where corners 2 and 3 share one pan, so that the distance across comes from half the
    // side, 30 or -30, with the sign of corner 1's side. In the first such row the centre (370,
    // 30) lies atan(30 / 370) = 4.636 degrees from the reference, about 738 units, so pan is -2000
    // + 738 = -1262.
    QTest::addColumn<bool>("fallback");

    // Square of 60 with its centre 300 ahead of the reference direction
    // (pan reading 1434), 80 across and 150 up: corner 1 at (270, 50),
    // corner 2 at (270, 110), corner 3 at (330, 110). Corner 4's readings
    // choose the rotation.
    const QList<double> square = {1434, 0, 3105, 4386, 4965, 4169, 4371, 3572};
    const QList<double> distances = {300.13436717477293, 80.04184673441631, 150.06845023109122};
    const QList<double> placement = {300, 80, 150};
    // Pan, tilt and zoom that aim at the centre: atan(80 / 300) is 14.93 degrees, plus 9.001 is
    // 23.93, which is about 3813 pan units.
    const QList<double> result = {3813, 3948, 229};
    // In these four rows only the last pair changes, while distances and result stay the same:
    // corner 4 decides the rotation and nothing else. Its 4500 and 3000 lie clearly on either side
    // of the centre's 3813 and 3948.
    QTest::newRow("corner 4 right and above: 90")
        << (square + QList<double>{4500, 4500}) << distances << placement << 9.001 << 90.0 << result << false;
    QTest::newRow("corner 4 right and below: 180")
        << (square + QList<double>{4500, 3000}) << distances << placement << 9.001 << 180.0 << result << false;
    QTest::newRow("corner 4 left and below: 270")
        << (square + QList<double>{3000, 3000}) << distances << placement << 9.001 << 270.0 << result << false;
    QTest::newRow("corner 4 left and above: 0")
        << (square + QList<double>{3000, 4500}) << distances << placement << 9.001 << 0.0 << result << false;

    // Fallback: corners 2 and 3 straight ahead of the reference direction
    // (pan reading -2000), so the second triangulation gives nothing.
    // Corner 1 at (400, 60), corner 2 at (400, 0), corner 3 at (340, 0),
    // 120 up: centre (370, 30, 120).
    QTest::newRow("fallback, corner 1 to the right")
        << QList<double>{-2000, 0, -641, 2530, -2000, 2557, -2000, 2976, 0, 0}
        << QList<double>{370.0364380958871, 30.0, 119.99927780953257} << QList<double>{370, 30, 120} << -12.554
        << 180.0 << QList<double>{-1262, 2743, 260} << true;
    // Mirrored: corner 1 at (400, -60), corner 3 at (460, 0): centre
    // (430, -30, 120).
    QTest::newRow("fallback, corner 1 to the left")
        << QList<double>{-2000, 0, -3359, 2530, -2000, 2557, -2000, 2239, 0, 0}
        << QList<double>{429.9888458431428, -30.0, 120.00365328376877} << QList<double>{430, -30, 120} << -12.554
        << 180.0 << QList<double>{-2636, 2382, 298} << true;
}

// Runs a whole square calibration and then reads the public fields it leaves behind, which is why
// the run must come before the field checks.
void CalibrationGeometryTest::squareCalibration()
{
    QFETCH(QList<double>, readings);
    QFETCH(QList<double>, distances);
    QFETCH(QList<double>, placement);
    QFETCH(double, reference);
    QFETCH(double, rotation);
    QFETCH(QList<double>, result);
    QFETCH(bool, fallback);
    MicLogCapture logs;
    Calibration calibration;
    calibration.setMicType(0);
    const QList<double> actual = calibration.startCalculation(readings);
    compareResult(actual, result);
    CALIBRATION_NEAR(calibration.distanceVerticalCenter, distances[0], kTolerance);
    CALIBRATION_NEAR(calibration.distanceHorizontalCenter, distances[1], kTolerance);
    CALIBRATION_NEAR(calibration.distanceHeightCenter, distances[2], kTolerance);
    // The second round compares with the true placement, so an error shared by the formula and its
    // precomputed values would still show.
    CALIBRATION_NEAR(calibration.distanceVerticalCenter, placement[0], kPlacementTolerance);
    CALIBRATION_NEAR(calibration.distanceHorizontalCenter, placement[1], kPlacementTolerance);
    CALIBRATION_NEAR(calibration.distanceHeightCenter, placement[2], kPlacementTolerance);
    // The reference is kept in degrees with three decimals: 1434 * 90 / 14338 = 9.00126 becomes
    // 9.001.
    QCOMPARE(calibration.panReferenceAngle, reference);
    QCOMPARE(calibration.micRotationAngle, rotation);
    // The guard line shows that the second triangulation gave nothing.
    QCOMPARE(logs.count(QStringLiteral("!!! abs(panAngle1 - panAngle2) < 0.1")), fallback ? 1 : 0);
}

// Checks the one summary line of a square run, including the name of the function that logs it.
void CalibrationGeometryTest::squareCalibrationLogLine()
{
    MicLogCapture logs;
    Calibration calibration;
    // Calls the square run directly and sets no kind, so it relies on a new Calibration being set
    // up for a square microphone.
    calibration.startCalculationSquare({1434, 0, 3105, 4386, 4965, 4169, 4371, 3572, 4500, 4500});
    const QList<MicLogCapture::Line> lines = logs.matching(QStringLiteral("centerPan"));
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].function, QStringLiteral("startCalculationSquare"));
    // centerPan 3812.8707719345084 and centerTilt 3948.134927737234,
    // unrounded (printed with six significant digits).
    QCOMPARE(lines[0].text, QStringLiteral("cameraType = 3, centerPan = 3812.87, centerTilt = 3948.13, zoomValue = 229"));
}

void CalibrationGeometryTest::roundCalibration_data()
{
    QTest::addColumn<bool>("ceiling");
    QTest::addColumn<QList<double>>("readings");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("rotation");
    // Position 1 already aims at the centre, so its own pan and tilt come back, and the zoom
    // reading is passed through.
    QTest::addColumn<QList<double>>("result");

    // Round microphone of size 30 (model 1) with its centre 250 ahead and
    // 200 up (200 down for the camera hanging from the ceiling, whose tilt
    // readings are mirrored); position 1 aims at the centre (pan reading
    // -2000), position 2 at a point 30 further on. The image is 1920 x 1080;
    // the ring's right edge at 0.6 gives a radius of 192 pixels, its lower
    // edge at 0.58 a vertical radius of 86.
    const QList<double> up = {5000, -2000, 5919, -2000, 5441};
    // Only the tilts change sign; the image ratios stay as they are.
    const QList<double> down = {5000, -2000, -5919, -2000, -5441};
    const QList<double> size = {1920, 1080};
    QTest::newRow("LED on the ring's right edge: 45 degrees")
        << false << (up + QList<double>{0.6, 0.58, 0.6, 0.5} + size) << 199.99225955631277 << 0.7853981633974483
        << QList<double>{-2000, 5919, 5000};
    // A quarter turn from the right edge: 0.785 rad less pi / 2 is -0.785 rad.
    QTest::newRow("LED on the ring's lower edge")
        << false << (up + QList<double>{0.6, 0.58, 0.5, 0.58} + size) << 199.99225955631277 << -0.7853981633974483
        << QList<double>{-2000, 5919, 5000};
    QTest::newRow("LED right and above")
        << false << (up + QList<double>{0.6, 0.58, 0.55, 0.45} + size) << 199.99225955631277 << 1.6823379079225882
        << QList<double>{-2000, 5919, 5000};
    // 0.4 and 0.42 are as far from the image's middle as 0.6 and 0.58, so the radii are again 192
    // and 86 pixels. The side on which the ring was measured must not turn the result.
    QTest::newRow("LED left and below, ring measured on the other side")
        << false << (up + QList<double>{0.4, 0.42, 0.45, 0.56} + size) << 199.99225955631277 << -1.3725641515590863
        << QList<double>{-2000, 5919, 5000};
    // Each ceiling row expects the same rotation as the row with the same LED position above; only
    // the height and the tilt are negative.
    QTest::newRow("ceiling: LED on the right edge")
        << true << (down + QList<double>{0.6, 0.58, 0.6, 0.5} + size) << -199.99225955631277 << 0.7853981633974483
        << QList<double>{-2000, -5919, 5000};
    QTest::newRow("ceiling: LED on the lower edge")
        << true << (down + QList<double>{0.6, 0.58, 0.5, 0.58} + size) << -199.99225955631277 << -0.7853981633974483
        << QList<double>{-2000, -5919, 5000};
    QTest::newRow("ceiling: LED right and above")
        << true << (down + QList<double>{0.6, 0.58, 0.55, 0.45} + size) << -199.99225955631277 << 1.6823379079225882
        << QList<double>{-2000, -5919, 5000};
    QTest::newRow("ceiling: LED left and below")
        << true << (down + QList<double>{0.4, 0.42, 0.45, 0.56} + size) << -199.99225955631277
        << -1.3725641515590863 << QList<double>{-2000, -5919, 5000};
}

// Runs a whole round calibration and checks the result and the fields it sets. The rotation is in
// radians here, while a square run keeps it in degrees.
void CalibrationGeometryTest::roundCalibration()
{
    QFETCH(bool, ceiling);
    QFETCH(QList<double>, readings);
    QFETCH(double, height);
    QFETCH(double, rotation);
    QFETCH(QList<double>, result);
    Calibration calibration;
    calibration.setMicType(1);
    // Set before the run, because the mounting takes part in the calculation.
    calibration.setCameraCeilingMounted(ceiling);
    const QList<double> actual = calibration.startCalculation(readings);
    compareResult(actual, result);
    CALIBRATION_NEAR(calibration.distanceVerticalCenter, 250.00649895112872, kTolerance);
    // A comparison with 0.0 has no slack in QCOMPARE, so the distance across must be exactly zero.
    QCOMPARE(calibration.distanceHorizontalCenter, 0.0);
    CALIBRATION_NEAR(calibration.distanceHeightCenter, height, kTolerance);
    CALIBRATION_NEAR(calibration.distanceVerticalCenter, 250, kPlacementTolerance);
    // The sign is dropped because a ceiling-mounted camera gives a negative height.
    CALIBRATION_NEAR(std::fabs(calibration.distanceHeightCenter), 200, kPlacementTolerance);
    QCOMPARE(calibration.panReferenceAngle, -12.554);
    CALIBRATION_NEAR(calibration.micRotationAngle, rotation, kTolerance);
}

// Checks the text and order of the three lines a round run logs, once for a standing camera and
// once for one on the ceiling. In the image line the label micRotationAngle carries the view angle
// 51.342, not the rotation, which follows in the next line.
void CalibrationGeometryTest::roundCalibrationLogLines()
{
    MicLogCapture logs;
    Calibration calibration;
    calibration.setMicType(1);
    calibration.startCalculation({5000, -2000, 5919, -2000, 5441, 0.6, 0.58, 0.6, 0.5, 1920, 1080});
    // The same object is used again, so the second set of lines also shows that nothing of the
    // first run leaks into it.
    calibration.setCameraCeilingMounted(true);
    calibration.startCalculation({5000, -2000, -5919, -2000, -5441, 0.6, 0.58, 0.55, 0.45, 1920, 1080});
    QStringList texts;
    // Setters may log as well, so only lines of the round run are kept.
    for (const MicLogCapture::Line &line : logs.lines()) {
        if (line.function == QLatin1String("startCalculationRound"))
            texts << line.text;
    }
    // view 90 - 38.658 = 51.342 degrees; unitRatio 30 / 192 = 0.15625;
    // unitRatioVertical 30 * cos(51.342 degrees) / 86 = 0.217908.
    const QString image = QStringLiteral(
        "micRotationAngle: 51.342, radiusPx: 192, unitRatio: 0.15625, radiusPxVertical: 86, "
        "unitRatioVertical: 0.217908, pointHorizonXRatio: 0.6, pointVerticalYRatio: 0.58, "
        "ledPosXRatio: %1, ledPosYRatio: %2, viewWidth: 1920, viewHeight: 1080");
    const QStringList expected = {
        QStringLiteral("distanceVerticalCenter: 250.006, distanceHorizontalCenter: 0, distanceHeightCenter: 199.992"),
        image.arg(QStringLiteral("0.6"), QStringLiteral("0.5")),
        QStringLiteral("coordinateDiffRadian: 0.785398, angle: 45"),
        QStringLiteral("distanceVerticalCenter: 250.006, distanceHorizontalCenter: 0, distanceHeightCenter: -199.992"),
        image.arg(QStringLiteral("0.55"), QStringLiteral("0.45")),
        // Rotation 1.6823379079225882 rad (96.391 degrees), logged negated.
        QStringLiteral("(view from camera z+ to z-) coordinateDiffRadian: -1.68234, angle: -96.3909"),
    };
    QCOMPARE(texts, expected);
}

// Shows that startCalculation picks the rules by kind: a square run needs ten values, a round one
// eleven. An empty list is the answer to a refused run.
void CalibrationGeometryTest::startCalculationFollowsMicType()
{
    const QList<double> squareReadings = {1434, 0, 3105, 4386, 4965, 4169, 4371, 3572, 4500, 4500};
    Calibration square;
    square.setMicType(0);
    QCOMPARE(square.startCalculation(squareReadings), (QList<double>{3813, 3948, 229}));
    // The same ten readings on a round microphone are too few.
    Calibration round;
    round.setMicType(2);
    QVERIFY(round.startCalculation(squareReadings).isEmpty());
}

// The stored texts are distance ahead, distance across, height, reference angle, rotation and the
// ceiling flag, in the order getParameter returns them.
void CalibrationGeometryTest::trackingVoicePos_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QList<double>>("talker");
    QTest::addColumn<QList<double>>("result");
    // The square calibration above, stored; talker at (40, -25, 100).
    QTest::newRow("square, rotation 90")
        << 0 << QStringList{"300", "80", "150", "9.001", "90", "0"} << QList<double>{40, -25, 100}
        << QList<double>{3337, 986, 178};
    // Differs from the row before in the sign of the height and in the flag, which belong together
    // for a camera on the ceiling.
    QTest::newRow("square, rotation 90, ceiling-mounted")
        << 0 << QStringList{"300", "80", "-150", "9.001", "90", "1"} << QList<double>{40, -25, 100}
        << QList<double>{2898, -762, 230};
    // Square rotations are multiples of 90, so this row fixes what a value in between gives.
    QTest::newRow("square, rotation 45 is no quarter turn")
        << 0 << QStringList{"300", "80", "150", "9.001", "45", "0"} << QList<double>{40, -25, 100}
        << QList<double>{5190, 874, 201};
    // The round calibration above, rotation 0.5 rad; talker at (12, 34, 110).
    QTest::newRow("round") << 1 << QStringList{"250", "0", "200", "-12.554", "0.5", "0"}
                           << QList<double>{12, 34, 110} << QList<double>{-1109, 2184, 189};
    QTest::newRow("round, ceiling-mounted")
        << 1 << QStringList{"250", "0", "-200", "-12.554", "0.5", "1"} << QList<double>{12, 34, 110}
        << QList<double>{-921, -2619, 158};
    // NaN passes through to pan and tilt, while zoom falls to 100, the lower zoom limit of the
    // camera assumed by default.
    QTest::newRow("talker not a number") << 0 << QStringList{"300", "80", "150", "9.001", "90", "0"}
                                         << QList<double>{kNaN, 0, 0} << QList<double>{kNaN, kNaN, 100};
}

// No calibration run takes place: the stored texts alone must be enough to aim the camera.
void CalibrationGeometryTest::trackingVoicePos()
{
    QFETCH(int, type);
    QFETCH(QStringList, stored);
    QFETCH(QList<double>, talker);
    QFETCH(QList<double>, result);
    Calibration calibration;
    calibration.setMicType(type);
    calibration.setParameter(stored);
    compareResult(calibration.getTrackingVoicePos(talker[0], talker[1], talker[2]), result);
}

// Pins the results of readings that lead to division by zero, NaN or values out of range, so that
// a change in the order of checks or roundings shows up.
void CalibrationGeometryTest::degenerateInputs_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<double>>("readings");
    QTest::addColumn<QList<double>>("result");
    // May be shorter than the six parameters; the entries after its end are not checked, as with
    // the rotation in the round rows.
    QTest::addColumn<QStringList>("stored"); // getParameter afterwards; empty: not checked
    const QList<double> size = {1920, 1080};
    // Every pan reading on the reference: both triangulations give nothing
    // and the fallback divides by tan(0): infinite distances.
    QTest::newRow("square, all pans equal: infinite distances")
        << 0 << QList<double>{0, 0, 0, 2000, 0, 2000, 0, 2000, 0, 2000} << QList<double>{0, kNaN, 100}
        << QStringList{"0", "0", "0", "0", "0", "0"};
    // The infinite distances are handed out as "0", so the stored texts hold ordinary numbers.
    QTest::newRow("square, all readings 0")
        << 0 << QList<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0} << QList<double>{0, kNaN, 100}
        << QStringList{"0", "0", "0", "0", "0", "0"};
    QTest::newRow("square, not-a-number readings")
        << 0 << QList<double>{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}
        << QList<double>{kNaN, kNaN, 100} << QStringList();
    // Equal tilts: zero distances, tilt 0 / 0.
    QTest::newRow("round, equal tilts")
        << 1 << (QList<double>{5000, -2000, 5919, -2000, 5919, 0.6, 0.58, 0.6, 0.5} + size)
        << QList<double>{-2000, kNaN, 5000} << QStringList{"0", "0", "0", "-12.554"};
    // The ring's edge at 0.5 is the middle: (0.5 - 0.5) * 1920 = 0 pixels. The distances do not
    // depend on the ring and stay at 250.006 and 199.992.
    QTest::newRow("round, zero radius")
        << 1 << (QList<double>{5000, -2000, 5919, -2000, 5441, 0.5, 0.58, 0.6, 0.5} + size)
        << QList<double>{-2000, 5919, 5000} << QStringList{"250.006", "0", "199.992", "-12.554"};
    // Here the vertical radius is zero. Kind 2 also halves the distances of kind 1 for the same
    // tilts: 125.003 instead of 250.006.
    QTest::newRow("round, k = 0")
        << 2 << (QList<double>{5000, -2000, 5919, -2000, 5441, 0.6, 0.5, 0.6, 0.55} + size)
        << QList<double>{-2000, 5919, 5000} << QStringList{"125.003", "0", "99.9961", "-12.554"};
    QTest::newRow("round, not-a-number readings")
        << 1 << QList<double>{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}
        << QList<double>{kNaN, kNaN, kNaN} << QStringList();
    // 1e12 is above the int limit of about 2.1e9, and NaN is expected in its place; pan and tilt
    // are unaffected.
    QTest::newRow("round, zoom reading beyond int")
        << 1 << (QList<double>{1e12, -2000, 5919, -2000, 5441, 0.6, 0.58, 0.6, 0.5} + size)
        << QList<double>{-2000, 5919, kNaN} << QStringList();
}

// Checks the returned triple first and then the parameters that would be stored afterwards.
void CalibrationGeometryTest::degenerateInputs()
{
    QFETCH(int, type);
    QFETCH(QList<double>, readings);
    QFETCH(QList<double>, result);
    QFETCH(QStringList, stored);
    Calibration calibration;
    calibration.setMicType(type);
    compareResult(calibration.startCalculation(readings), result);
    const QStringList parameters = calibration.getParameter();
    QCOMPARE(parameters.size(), 6);
    for (int i = 0; i < stored.size(); ++i)
        QCOMPARE(parameters[i], stored[i]);
}

// The counts lie one below what each kind needs, 9 of 10 and 10 of 11, plus an empty list.
void CalibrationGeometryTest::tooFewReadingsChangeNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("count");
    QTest::newRow("square, 9 readings") << 0 << 9;
    QTest::newRow("round, 10 readings") << 1 << 10;
    QTest::newRow("round, none") << 2 << 0;
}

// A refused run must return an empty list, leave the earlier calibration as it was and log exactly
// one line.
void CalibrationGeometryTest::tooFewReadingsChangeNothing()
{
    QFETCH(int, type);
    QFETCH(int, count);
    Calibration calibration;
    calibration.setMicType(type);
    // Values that differ from one another and from the defaults make any overwritten or swapped
    // parameter visible.
    calibration.setParameter({"1", "2", "3", "4", "90", "0"});
    // Created after the setup, so that only the refused run is counted.
    MicLogCapture logs;
    QVERIFY(calibration.startCalculation(QList<double>(QVector<double>(count, 1000.0).toList())).isEmpty());
    QCOMPARE(calibration.getParameter(), (QStringList{"1", "2", "3", "4", "90", "0"}));
    QCOMPARE(logs.lines().size(), 1);
    QCOMPARE(logs.lines()[0].level, 2);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(CalibrationGeometryTest)
#include "tst_calibration_geometry.moc"

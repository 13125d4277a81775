// Calibration: triangulation and the square and round calibration runs.

#include "calibration/Calibration.h"

#include "calibration/CalibrationMath.h"
#include "foundation/Util.h"

#include <cmath>

using namespace CalibrationMath;

namespace {

constexpr int kSquareReadings = 10;
constexpr int kRoundReadings = 11;
// Pan or tilt angles closer than this cannot be triangulated.
constexpr double kMinimumAngleGap = 0.1;

// An angle above 90 degrees is taken as the same line seen the other way.
double fold(double angle)
{
    // The tangent repeats every 180 degrees, so 135 becomes -45 without changing the result;
    // exactly 90 and angles below -90 stay as they are.
    return angle > 90 ? angle - 180 : angle;
}

bool tooFewReadings(const char *function, const QList<double> &readings, int needed)
{
    // Both runs make this check before they write a field, so a short list leaves the previous
    // calibration in place. Surplus readings are accepted.
    if (readings.size() >= needed)
        return false;
    Util::writeLog(QString::fromLatin1(function),
                   QStringLiteral("%1 readings, %2 needed: nothing changed").arg(readings.size()).arg(needed),
                   false, TraceHub::ERROR);
    return true;
}

} // namespace

// Solves triangles that share the distance x: the two points lie x * t1 and x * t2 off the axis,
// so micSize = x * |t1 - t2|. With micSize 60, angles 45 and 0 give x = 60, while 45 and -45 give
// 30. angle3 then yields the sideways offset and angle4 the height.
QList<double> Calibration::calculateDistance(double angle1, double angle2, double angle3, double angle4,
                                             double mode) const
{
    angle1 = fold(angle1);
    angle2 = fold(angle2);
    // Nearly equal angles would bring the divisor close to 0 and blow x up. startCalculationSquare
    // recognises the zero result and takes its other branch.
    if (std::fabs(angle1 - angle2) < kMinimumAngleGap) {
        Util::writeLog(QStringLiteral("calculateDistance"), QStringLiteral("!!! abs(panAngle1 - panAngle2) < 0.1"));
        return {0, 0, 0};
    }
    const double t1 = std::tan(convertAngleToRadians(angle1));
    const double t2 = std::tan(convertAngleToRadians(angle2));
    const double t3 = std::tan(convertAngleToRadians(angle3));
    const double t4 = std::tan(convertAngleToRadians(angle4));
    double x = 0;
    // Tangents on opposite sides of the axis add up; on the same side the smaller is taken from
    // the larger. Either way x starts out positive.
    if ((t1 < 0 && t2 > 0) || (t1 > 0 && t2 < 0))
        x = micSize / (std::fabs(t1) + std::fabs(t2));
    else if (t1 > t2)
        x = micSize / (t1 - t2);
    else if (t1 < t2)
        x = micSize / (t2 - t1);
    // In mode 1 x stays positive and y takes the sign of t3. Otherwise the sign moves to x and y
    // comes out positive, as startCalculationSquare needs for its second call, where x runs across
    // the reference direction and y along it.
    if (mode != 1 && t3 < 0)
        x = -x;
    const double y = x * t3;
    // The tilt's tangent is height over ground distance, so z takes the sign of the tilt.
    const double z = t4 * std::sqrt(x * x + y * y);
    return {x, y, z};
}

// Both tilts see the same height h, at the ground distances d and d + micSize: h = d * t1 = (d +
// micSize) * t2, solved for d. With micSize 30, t1 = 1 and t2 = 0.5, d is 30 and h is 30. The
// absolute value covers the second point being the nearer one. The sideways offset is 0 because
// the caller makes the first position's pan the reference direction.
QList<double> Calibration::calculateDistanceRound(double tilt1, double tilt2) const
{
    if (micType == 0 || std::fabs(tilt1 - tilt2) < kMinimumAngleGap)
        return {0, 0, 0};
    const double t1 = std::tan(convertAngleToRadians(tilt1));
    const double t2 = std::tan(convertAngleToRadians(tilt2));
    const double d = std::fabs(micSize * t2 / (t1 - t2));
    return {d, 0, d * t1};
}

QList<double> Calibration::startCalculation(QList<double> readings)
{
    if (micType != 0)
        return startCalculationRound(readings);
    return startCalculationSquare(readings);
}

QList<double> Calibration::startCalculationSquare(QList<double> readings)
{
    if (tooFewReadings("startCalculationSquare", readings, kSquareReadings))
        return {};
    const double ref = convertPanToAngle(readings[0]);
    panReferenceAngle = ref;
    const double p1 = convertPanToAngle(readings[2]);
    const double t1 = convertTiltToAngle(readings[3]);
    const double p2 = convertPanToAngle(readings[4]);
    const double p3 = convertPanToAngle(readings[6]);
    const double t3 = convertTiltToAngle(readings[7]);
    // Corner 4 takes no part in the distances; it decides micRotationAngle further down.
    const double p4 = convertPanToAngle(readings[8]);
    const double t4 = convertTiltToAngle(readings[9]);

    // Corners 1 and 2 lie micSize apart across the reference direction,
    // corners 2 and 3 micSize apart along it; 1 and 3 are opposite corners.
    const QList<double> first = calculateDistance(p1 - ref, p2 - ref, p1 - ref, t1, 1);
    // The added 90 measures the angles from the axis across the reference direction, so second
    // holds [across, along, height], with the first two swapped against first. A corner 30 degrees
    // to the negative side gives 120, folded to -60, and mode 2 returns a negative across value.
    const QList<double> second = calculateDistance(ref - p3 + 90, ref - p2 + 90, ref - p3 + 90, t3, 2);
    if (second[0] != 0 || second[1] != 0) {
        // The mean of two opposite corners is the centre of the square; the indexes cross because
        // of the swapped axes.
        distanceVerticalCenter = (first[0] + second[1]) / 2;
        distanceHorizontalCenter = (first[1] + second[0]) / 2;
        distanceHeightCenter = (first[2] + second[2]) / 2;
    } else {
        // Corners 2 and 3 lie on the reference line: the square's side
        // there is straight ahead of the camera.
        const double m = micSize;
        const double p = p1 - ref;
        const double tp = std::tan(convertAngleToRadians(p));
        // a is the distance along the reference direction to corner 1, and b equals a - m, the
        // distance to the side nearer the camera. With m 60 and tp 0.5, a is 120, b is 60 and the
        // centre lies at 90.
        const double a = m / tp;
        const double b = m * (1 - tp) / tp;
        distanceVerticalCenter = (std::fabs(a) + std::fabs(b)) / 2;
        distanceHorizontalCenter = p >= 0 ? m / 2 : -m / 2;
        // Corner 3 is straight ahead at ground distance |b|, corner 1 at the end of the diagonal
        // over m and a. Each distance times its tilt tangent is a height, and the two are
        // averaged.
        distanceHeightCenter = (std::fabs(b) * std::tan(convertAngleToRadians(t3))
                                + std::tan(convertAngleToRadians(t1)) * std::sqrt(m * m + a * a))
                               / 2;
    }

    const double dV = distanceVerticalCenter;
    const double dH = distanceHorizontalCenter;
    const double dHt = distanceHeightCenter;
    // atan2 measures from the reference direction, so ref is added to get back to the camera's own
    // pan angle.
    const double panAngle = std::atan2(dH, dV) * kDegreesPerRadian + ref;
    const double tiltAngle = std::atan(dHt / std::sqrt(dH * dH + dV * dV)) * kDegreesPerRadian;
    // The zoom follows the straight line to the microphone, height included, not the ground
    // distance.
    const int zoom = getZoomValue(std::sqrt(dH * dH + dV * dV + dHt * dHt));

    // The quadrant in which corner 4 lies around the centre gives the rotation. Angles are
    // compared, not raw readings, so a camera with a negative scale gets the same answer. Equal
    // values fall through to 0.
    if (p4 > panAngle && t4 > tiltAngle)
        micRotationAngle = 90;
    else if (p4 > panAngle && t4 < tiltAngle)
        micRotationAngle = 180;
    else if (p4 < panAngle && t4 < tiltAngle)
        micRotationAngle = 270;
    else
        micRotationAngle = 0;

    const double centerPan = convertAngleToPan(panAngle);
    const double centerTilt = convertAngleToTilt(tiltAngle);
    Util::writeLog(QStringLiteral("startCalculationSquare"),
                   QStringLiteral("cameraType = %1, centerPan = %2, centerTilt = %3, zoomValue = %4")
                       .arg(cameraType)
                       .arg(centerPan)
                       .arg(centerTilt)
                       .arg(zoom));
    return {wholeOrNaN(roundHalfUp(centerPan)), wholeOrNaN(roundHalfUp(centerTilt)), double(zoom)};
}

QList<double> Calibration::startCalculationRound(QList<double> readings)
{
    if (tooFewReadings("startCalculationRound", readings, kRoundReadings))
        return {};
    const double pan1 = convertPanToAngle(readings[1]);
    const double tilt1 = convertTiltToAngle(readings[2]);
    const double tilt2 = convertTiltToAngle(readings[4]);
    // Position 1 is the aim at the centre: its pan becomes the reference and its tilt sets the
    // viewing angle below.
    panReferenceAngle = pan1;

    const QList<double> distances = calculateDistanceRound(tilt1, tilt2);
    distanceVerticalCenter = distances[0];
    distanceHorizontalCenter = distances[1];
    distanceHeightCenter = distances[2];
    Util::writeLog(QStringLiteral("startCalculationRound"),
                   QStringLiteral("distanceVerticalCenter: %1, distanceHorizontalCenter: %2, distanceHeightCenter: %3")
                       .arg(distanceVerticalCenter)
                       .arg(distanceHorizontalCenter)
                       .arg(distanceHeightCenter));

    // The microphone's ring in the camera image: its horizontal radius
    // shows the true size, its vertical radius is foreshortened by the
    // viewing angle.
    const double pointHorizonXRatio = readings[5];
    const double pointVerticalYRatio = readings[6];
    const double ledPosXRatio = readings[7];
    const double ledPosYRatio = readings[8];
    const double viewWidth = readings[9];
    const double viewHeight = readings[10];
    // The angle between the line of sight and the vertical: a tilt of 30 gives 60, and cos(60) =
    // 0.5 is the factor by which the ring looks flattened.
    const double view = 90 - std::fabs(tilt1);
    const double w = convertAngleToRadians(view);
    // The ring's edge point is measured from the image centre: 0.4 in a width of 1920 gives 192
    // pixels, so with micSize 30 one pixel is 0.15625 units.
    const double radiusPx = roundHalfUp(std::fabs(0.5 - pointHorizonXRatio) * viewWidth);
    const double k = std::fabs(0.5 - pointVerticalYRatio);
    const double radiusPxVertical = roundHalfUp(k * viewHeight);
    const double unitRatio = micSize / radiusPx;
    const double unitRatioVertical = micSize * std::cos(w) / radiusPxVertical;
    Util::writeLog(QStringLiteral("startCalculationRound"),
                   QStringLiteral("micRotationAngle: %1, radiusPx: %2, unitRatio: %3, radiusPxVertical: %4, "
                                  "unitRatioVertical: %5, pointHorizonXRatio: %6, pointVerticalYRatio: %7, "
                                  "ledPosXRatio: %8, ledPosYRatio: %9, viewWidth: %10, viewHeight: %11")
                       .arg(view)
                       .arg(radiusPx)
                       .arg(unitRatio)
                       .arg(radiusPxVertical)
                       .arg(unitRatioVertical)
                       .arg(pointHorizonXRatio)
                       .arg(pointVerticalYRatio)
                       .arg(ledPosXRatio)
                       .arg(ledPosYRatio)
                       .arg(viewWidth)
                       .arg(viewHeight));

    // The LED's offset from the ring's centre in microphone units.
    const double x = (ledPosXRatio - 0.5) * viewWidth * unitRatio;
    const double y = (ledPosYRatio - 0.5) * viewHeight * unitRatioVertical;
    // The LED's share of the vertical radius, |ledPosYRatio - 0.5| / k, scales the ring's depth
    // along the line of sight, micSize * sin(w).
    double z = std::fabs(ledPosYRatio - 0.5) * micSize * std::sin(w) / k;
    const bool above = ledPosYRatio < 0.5;
    const bool below = ledPosYRatio > 0.5;
    if (cameraCeilingMounted)
        z = above ? z : (below ? -z : 0);
    else
        z = below ? z : (above ? -z : 0);
    // The signs of s and z both depend on the mounting and must change together; their product
    // then adds to the first term in either case.
    const double s = cameraCeilingMounted ? std::sin(w) : -std::sin(w);
    // Turns the offset by the viewing angle back into the ring's plane. The cos and sin parts add
    // up to the LED's share of the vertical radius times micSize, which undoes the flattening; u
    // needs no such step.
    const double v = std::cos(w) * y - s * z;
    const double u = x;
    if (cameraCeilingMounted) {
        // Image y grows downwards, so v is negated to count the angle upwards from the right.
        micRotationAngle = kEighthTurn + std::atan2(-v, u);
        Util::writeLog(QStringLiteral("startCalculationRound"),
                       QStringLiteral("(view from camera z+ to z-) coordinateDiffRadian: %1, angle: %2")
                           .arg(-micRotationAngle)
                           .arg(-micRotationAngle * kDegreesPerRadian));
    } else {
        // An LED straight to the right gives 45 degrees, one straight above gives 135, stored in
        // radians. The sum is not brought into one turn and can run from -135 to 225 degrees.
        micRotationAngle = kEighthTurn - std::atan2(v, u);
        Util::writeLog(QStringLiteral("startCalculationRound"),
                       QStringLiteral("coordinateDiffRadian: %1, angle: %2")
                           .arg(micRotationAngle)
                           .arg(micRotationAngle * kDegreesPerRadian));
    }

    const double dV = distanceVerticalCenter;
    const double dH = distanceHorizontalCenter;
    const double dHt = distanceHeightCenter;
    const double panAngle = std::atan2(dH, dV) * kDegreesPerRadian + panReferenceAngle;
    // Tilts too close to triangulate leave all three distances at 0; 0 / 0 is NaN here, so the
    // tilt comes back as NaN while the pan still points along the reference.
    const double tiltAngle = std::atan(dHt / std::sqrt(dH * dH + dV * dV)) * kDegreesPerRadian;
    // The zoom is the reading the operation started with, cut to a whole number, and not a
    // getZoomValue result.
    return {wholeOrNaN(roundHalfUp(convertAngleToPan(panAngle))),
            wholeOrNaN(roundHalfUp(convertAngleToTilt(tiltAngle))), wholeOrNaN(std::trunc(readings[0]))};
}

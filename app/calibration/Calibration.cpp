/*
 * Turns a talker position measured by the microphone into pan, tilt and zoom values for the
 * camera. getTrackingVoicePos is the main path: getFocusToDistance turns the axes, the stored
 * offsets are added, the angles become camera units, and getZoomValue picks the zoom from the
 * distance. The settings come from setMicType, setParameter and mappingUSBCameraDevice, and init
 * resets them all. Call setMicType before setParameter, because the microphone type decides how
 * the rotation text is parsed and which unit the angle has.
 */
#include "calibration/Calibration.h"

#include "calibration/CalibrationMath.h"
#include "calibration/CorrectZoomRatio.h"
#include "calibration/Linear.h"
#include "calibration/UsbCameraFamily.h"
#include "calibration/UsbVendorIdSetting.h"
#include "foundation/Util.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

using namespace CalibrationMath;

namespace {

constexpr double kInitialPanUnitsPer90 = 14338;
constexpr double kInitialTiltUnitsPer90 = 13780;
constexpr int kInitialMinZoom = 100;
constexpr int kInitialMaxZoom = 1200;
constexpr int kInitialCameraType = 3;
constexpr int kSquareMicSize = 60;
constexpr int kRoundMicSize = 30;
constexpr int kSmallRoundMicSize = 15;
constexpr int kStoredValues = 6;
// A talker distance of this many units is zoom ratio 1.
constexpr double kDistancePerRatio = 150;

// Zoom values at the ratios 0, 0.25, ... 5.75 (talker distance 37.5 * k).
constexpr int kZoomTableSize = 24;
constexpr int kZoomTableA[kZoomTableSize] = {0,     0,     0,     0,     1150,  6450,  9350,  12000,
                                             13150, 14200, 15930, 17000, 17800, 18500, 19400, 20100,
                                             21000, 21250, 21850, 22200, 22750, 23000, 23500, 23800};
constexpr int kZoomTableB[kZoomTableSize] = {260,   260,   260,   260,   1000,  3300,  5000,  6150,
                                             7575,  8500,  9190,  10000, 10600, 11000, 11600, 12000,
                                             12500, 13000, 13150, 13600, 14000, 14200, 14700, 14800};

// Rounds by way of decimal text, so 12.34567 becomes 12.346. Values that are not finite are passed
// through.
double roundToThreeDecimals(double value)
{
    if (!std::isfinite(value))
        return value;
    return QString::number(value, 'f', 3).toDouble();
}

// The highest correction-map key of a camera type (types 100 to 107).
int correctionKeyCap(int cameraType)
{
    switch (cameraType) {
    case 100:
    case 105:
        return 1200;
    case 101:
        return 2100;
    case 106:
        return 2400;
    default:
        return 3000;
    }
}

// "%g" keeps six significant digits, so 1.5707963 is written as "1.5708" and a stored value can
// come back slightly changed.
QString percentG(double value)
{
    return QString::asprintf("%g", value);
}

} // namespace

Calibration::Calibration()
{
    init();
}

void Calibration::init()
{
    panCenter = 0;
    tiltCenter = 0;
    // Both units-per-90 values are divisors in the conversions to angles, so they must never be 0.
    panUnitsPer90 = kInitialPanUnitsPer90;
    tiltUnitsPer90 = kInitialTiltUnitsPer90;
    distanceVerticalCenter = 0;
    distanceHorizontalCenter = 0;
    distanceHeightCenter = 0;
    panReferenceAngle = 0;
    micRotationAngle = 0;
    cameraCeilingMounted = false;
    minZoom = kInitialMinZoom;
    maxZoom = kInitialMaxZoom;
    cameraType = kInitialCameraType;
    // Cleared first, so that a repeated init leaves only rows of the built-in table.
    // correctionZoom looks them up by ratioKey.
    zoomRatioMap.clear();
    for (const ZoomRatioRow &row : correct_zoom_ratio)
        zoomRatioMap.insert(row.ratioKey, row);
    micType = 0;
    micSize = kSquareMicSize;
}

double Calibration::convertAngleToRadians(double degrees) const
{
    return degrees * kRadiansPerDegree;
}

double Calibration::convertPanToAngle(double pan) const
{
    // With the initial settings, pan 7169 is 7169 * 90 / 14338 = 45 degrees.
    return roundToThreeDecimals((pan - panCenter) * 90 / panUnitsPer90);
}

double Calibration::convertAngleToPan(double angle) const
{
    // The inverse of convertPanToAngle, but without rounding; getTrackingVoicePos rounds the
    // result itself.
    return angle * panUnitsPer90 / 90 + panCenter;
}

double Calibration::convertTiltToAngle(double tilt) const
{
    return roundToThreeDecimals((tilt - tiltCenter) * 90 / tiltUnitsPer90);
}

double Calibration::convertAngleToTilt(double angle) const
{
    return angle * tiltUnitsPer90 / 90 + tiltCenter;
}

QList<double> Calibration::getFocusToDistance(double x, double y, double z) const
{
    // The 20 is added before the sign is chosen, so it lengthens the vertical part for both
    // mountings.
    const double zc = z + 20;
    if (micType != 0) {
        // For a non-zero micType the rotation is in radians and may have any value. The square
        // microphone below uses whole degrees.
        const double r = micRotationAngle;
        const double turnedX = x * std::cos(r) + y * std::sin(r);
        const double turnedY = y * std::cos(r) - x * std::sin(r);
        // Ceiling mounting flips the signs of the second and third parts against the line below
        // and leaves the first as it is.
        if (cameraCeilingMounted)
            return {turnedX, -turnedY, zc};
        return {turnedX, turnedY, -zc};
    }
    const bool ceiling = cameraCeilingMounted;
    // Comparing a double exactly works here because setParameter stores a whole number for micType
    // 0. At 90 degrees without ceiling mounting, the position (1, 2, 10) gives {2, -1, -30}.
    if (micRotationAngle == 0)
        return ceiling ? QList<double>{-x, y, zc} : QList<double>{-x, -y, -zc};
    if (micRotationAngle == 90)
        return ceiling ? QList<double>{y, x, zc} : QList<double>{y, -x, -zc};
    if (micRotationAngle == 180)
        return ceiling ? QList<double>{x, -y, zc} : QList<double>{x, y, -zc};
    if (micRotationAngle == 270)
        return ceiling ? QList<double>{-y, -x, zc} : QList<double>{-y, x, -zc};
    // Any other angle, such as 45, leaves x and y unturned.
    return ceiling ? QList<double>{x, y, zc} : QList<double>{x, y, -zc};
}

QList<double> Calibration::getTrackingVoicePos(double x, double y, double z) const
{
    const QList<double> focus = getFocusToDistance(x, y, z);
    const double a = focus[0] + distanceHorizontalCenter;
    const double b = focus[1] + distanceVerticalCenter;
    const double c = focus[2] + distanceHeightCenter;
    // The zoom depends on the full distance in space, taken after the offsets, so it is measured
    // from the shifted point and not from the microphone.
    const int zoom = getZoomValue(std::sqrt(a * a + b * b + c * c));
    // a comes first in atan2, so 0 degrees lies along positive b and the angle grows towards
    // positive a: equal positive values give 45 degrees.
    const double panAngle = std::atan2(a, b) * kDegreesPerRadian + panReferenceAngle;
    // When a and b are both 0, the division gives an infinity for a non-zero c, and atan turns it
    // into 90 or -90 degrees.
    const double tiltAngle = std::atan(c / std::sqrt(a * a + b * b)) * kDegreesPerRadian;
    return {wholeOrNaN(roundHalfUp(convertAngleToPan(panAngle))),
            wholeOrNaN(roundHalfUp(convertAngleToTilt(tiltAngle))), double(zoom)};
}

int Calibration::getZoomValue(double distance) const
{
    // A distance that is not finite reads as 0: the zoom becomes minZoom.
    const double ratio = (std::isfinite(distance) ? distance : 0.0) / kDistancePerRatio;
    // Types 1, 2 and 4 interpolate in a table and types 100 to 107 look up a row. The others,
    // including the initial type 3, scale minZoom: with 100, a distance of 300 is ratio 2 and
    // gives 200.
    double value;
    if (cameraType == 1)
        value = tableZoom(kZoomTableA, ratio);
    else if (cameraType == 2 || cameraType == 4)
        value = tableZoom(kZoomTableB, ratio);
    else if (cameraType >= 100 && cameraType <= 107)
        value = correctionZoom(ratio);
    else
        value = std::trunc(minZoom * ratio);
    // Clamped while still floating point: the conversion below only ever
    // sees a value between the two limits.
    if (!(value >= minZoom))
        value = minZoom;
    // The upper limit is applied last, so maxZoom wins if the two limits ever cross.
    if (value > maxZoom)
        value = maxZoom;
    const int zoom = static_cast<int>(value);
    Util::writeLog(QStringLiteral("getZoomValue"),
                   QStringLiteral("cameraType = %1, distance = %2, zoomRatio = %3, zoomValue = %4")
                       .arg(cameraType)
                       .arg(distance)
                       .arg(ratio)
                       .arg(zoom));
    return zoom;
}

// Interpolation in a 24-entry zoom table at index 4 * ratio, in single
// precision. A negative ratio reads the first entry; from index 23 on the
// last entry is the value (capping at 24 keeps the conversion to float in
// range).
double Calibration::tableZoom(const int *table, double ratio) const
{
    // Entries are a quarter ratio apart. Ratio 1.125 gives index 4.5, halfway between 1150 and
    // 6450 in kZoomTableA, so 3800.
    double index = 4 * ratio;
    if (!(index >= 0))
        index = 0;
    if (index > kZoomTableSize)
        index = kZoomTableSize;
    const float x = static_cast<float>(index);
    // Capped at 22, so that the entry after i still lies inside the table.
    const int i = std::min(static_cast<int>(x), kZoomTableSize - 2);
    // With i capped, the fraction reaches 1 at index 23 and 2 at index 24. Both return the last
    // entry, so linear is only called with an index below 23.
    const float fraction = x - static_cast<float>(i);
    if (fraction >= 1.0f)
        return table[kZoomTableSize - 1];
    return std::trunc(linear(table, x));
}

// The correction-map look-up of camera types 100 to 107. The key is clamped
// before its conversion; every cap lies below 100000, so the result is the
// same as without the clamp.
double Calibration::correctionZoom(double ratio) const
{
    double scaled = 100 * ratio;
    if (!(scaled >= 0))
        scaled = 0;
    if (scaled > 100000)
        scaled = 100000;
    // Up to 600 each whole key is used, above it only full tens: ratio 7.25 gives 725 and then
    // 720.
    int key = static_cast<int>(scaled);
    if (key > 600)
        key = key / 10 * 10;
    if (key < 101)
        key = 100;
    // Each type has its own top key, so for type 101 a ratio of 30 gives 3000 and then 2100.
    key = std::min(key, correctionKeyCap(cameraType));
    // A key without a row falls back to kZoomTableA with the unchanged ratio, not with the capped
    // key.
    const auto row = zoomRatioMap.constFind(key);
    if (row == zoomRatioMap.constEnd())
        return tableZoom(kZoomTableA, ratio);
    // Types 100 and 105 read one column, 101 to 104, 106 and 107 the other. getZoomValue still
    // clamps the result to minZoom and maxZoom.
    if (cameraType == 100 || cameraType == 105)
        return row->zoomColumn2;
    return row->zoomColumn3;
}

void Calibration::setMicType(int type)
{
    Util::writeLog(QStringLiteral("setMicType"), QStringLiteral("micType: %1").arg(type));
    // The stored rotation is not converted here. After a change between 0 and another type,
    // setParameter has to run again, or the old angle is read in the wrong unit.
    micType = type;
    if (type == 1)
        micSize = kRoundMicSize;
    else if (type == 2)
        micSize = kSmallRoundMicSize;
    else
        micSize = kSquareMicSize;
}

void Calibration::setCameraCeilingMounted(bool mounted)
{
    cameraCeilingMounted = mounted;
}

bool Calibration::getCameraCeilingMounted() const
{
    return cameraCeilingMounted;
}

void Calibration::setParameter(QStringList values)
{
    qInfo() << "Calibration::setParameter()" << values;
    // Checked before the first assignment, so a short list changes nothing. Entries after the
    // sixth are ignored, and one that is no number reads as 0.
    if (values.size() < kStoredValues) {
        Util::writeLog(QStringLiteral("setParameter"),
                       QStringLiteral("setParameter() needs %1 values, got %2: nothing changed")
                           .arg(kStoredValues)
                           .arg(values.size()),
                       false, TraceHub::ERROR);
        return;
    }
    distanceVerticalCenter = values[0].toDouble();
    distanceHorizontalCenter = values[1].toDouble();
    distanceHeightCenter = values[2].toDouble();
    panReferenceAngle = values[3].toDouble();
    // Type 0 needs a whole number of degrees: toInt rejects "90.5" and gives 0. The other types
    // keep their fraction.
    micRotationAngle = micType != 0 ? values[4].toDouble() : values[4].toInt(nullptr, 10);
    // Only the number 1 means ceiling mounting; any other text, "true" included, means it is off.
    cameraCeilingMounted = values[5].toInt(nullptr, 10) == 1;
}

QStringList Calibration::getParameter()
{
    // One infinite offset resets all three, in the object as well as in the returned list, which
    // is why this method is not const.
    if (std::isinf(distanceVerticalCenter) || std::isinf(distanceHorizontalCenter)
        || std::isinf(distanceHeightCenter)) {
        distanceVerticalCenter = 0;
        distanceHorizontalCenter = 0;
        distanceHeightCenter = 0;
    }
    QString rotation;
    // Type 0 is written as a plain whole number, because setParameter reads it with toInt, which
    // would reject a form such as "9e+01".
    if (micType != 0)
        rotation = percentG(micRotationAngle);
    else if (std::isfinite(micRotationAngle))
        rotation = QString::number(roundHalfUp(micRotationAngle), 'f', 0);
    else
        rotation = QStringLiteral("0");
    // The order is the one setParameter reads, so the list can be stored and given back unchanged.
    return {percentG(distanceVerticalCenter),
            percentG(distanceHorizontalCenter),
            percentG(distanceHeightCenter),
            percentG(panReferenceAngle),
            rotation,
            cameraCeilingMounted ? QStringLiteral("1") : QStringLiteral("0")};
}

void Calibration::mappingUSBCameraDevice(QString productId, QString vendorId)
{
    qInfo().noquote() << QStringLiteral("Calibration::mappingUSBCameraDevice() ") + productId
                             + QStringLiteral(", ") + vendorId;
    // Both ids are read as decimal texts. A hexadecimal form such as "0x1a" fails and gives 0.
    const int product = productId.toInt(nullptr, 10);
    const int vendor = vendorId.toInt(nullptr, 10);
    const UsbCameraFamily *family = UsbCameraFamily::find(product);
    // Vendor and product must both match before anything is assigned, so an unknown camera leaves
    // the earlier settings in force.
    if (vendor != UsbVendorIdSetting::load() || !family) {
        qInfo("not recognized device");
        return;
    }
    // These five values belong together: the type picks the zoom rule, the units scale the angles,
    // and the limits clamp the zoom. The pan and tilt centers stay as they are.
    cameraType = family->cameraType;
    panUnitsPer90 = family->panUnitsPer90;
    tiltUnitsPer90 = family->tiltUnitsPer90;
    minZoom = family->minZoom;
    maxZoom = family->maxZoom;
    qInfo() << "pid =" << product << family->familyWord;
}

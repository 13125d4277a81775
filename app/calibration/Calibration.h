#pragma once

#include "calibration/ZoomRatioRow.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The geometry that ties one group's camera to its ceiling microphone array.
//
// It converts between the camera's pan and tilt readings and angles in
// degrees, works out where the microphone's centre lies relative to the
// camera from readings taken while the camera aims at the microphone (square
// microphone: four corners; round microphones: two tilts and the camera
// image), turns a talker position reported by the microphone (x, y, z in the
// microphone's own frame) into a camera pan, tilt and zoom, and picks a zoom
// value for a talker distance from the camera family's rule. It also maps a
// USB camera's product id to its family and renders and parses the six
// calibration values a group stores.
//
// Lengths share the unit of the talker coordinates; angles are degrees
// unless stated. Log lines go through Util::writeLog at level 4, the
// information lines of setParameter and mappingUSBCameraDevice to qInfo.
//
// Thread: GUI thread only. No signals, timers or database. A plain value:
// copyable, owns its zoomRatioMap (its own copy of correct_zoom_ratio). Each
// group slot owns one through a pointer.
//
// Bounds: no operation fails. A value that is not finite never reaches an
// integer conversion or a table index: getZoomValue reads such a distance as
// 0 and always returns a value clamped to minZoom..maxZoom (maxZoom wins when
// they cross); pan and tilt results, and the zoom reading a round calibration
// hands back, come back as NaN when they are not finite or do not fit an int.
//
// Calling order: setMicType before setParameter and startCalculation (both
// read micType); mappingUSBCameraDevice before any zoom look-up of a USB
// camera.
class Calibration
{
public:
    // Runs init().
    Calibration();

    // Sets every field to its initial value and refills zoomRatioMap from
    // correct_zoom_ratio.
    void init();

    // ---- Readings and angles ------------------------------------------------
    double convertAngleToRadians(double degrees) const;
    // (pan - panCenter) * 90 / panUnitsPer90, rounded to three decimals.
    double convertPanToAngle(double pan) const;
    // angle * panUnitsPer90 / 90 + panCenter, not rounded.
    double convertAngleToPan(double angle) const;
    // (tilt - tiltCenter) * 90 / tiltUnitsPer90, rounded to three decimals.
    double convertTiltToAngle(double tilt) const;
    // angle * tiltUnitsPer90 / 90 + tiltCenter, not rounded.
    double convertAngleToTilt(double angle) const;

    // ---- Geometry ----------------------------------------------------------
    // Triangulation of a point from two pan angles micSize apart: [x, y, z].
    // Pan angles closer than 0.1 degree (after folding) give [0, 0, 0].
    QList<double> calculateDistance(double angle1, double angle2, double angle3, double angle4,
                                    double mode) const;
    // Distance and height from two tilt angles micSize apart: [d, 0, h];
    // [0, 0, 0] for the square microphone or tilts closer than 0.1 degree.
    QList<double> calculateDistanceRound(double tilt1, double tilt2) const;
    // A talker position turned into the camera-aligned frame: [x', y', z'].
    QList<double> getFocusToDistance(double x, double y, double z) const;
    // The camera position that frames a talker: [pan, tilt, zoom] readings.
    QList<double> getTrackingVoicePos(double x, double y, double z) const;
    // The zoom value for a talker distance, within minZoom..maxZoom.
    int getZoomValue(double distance) const;

    // ---- Calibration runs --------------------------------------------------
    // startCalculationRound when micType is not 0, else startCalculationSquare.
    QList<double> startCalculation(QList<double> readings);
    // Ten readings: reference pan and tilt, then pan and tilt of four corners.
    // Sets the three distances, panReferenceAngle and micRotationAngle
    // (degrees); returns [pan, tilt, zoom] of the centre. Fewer readings:
    // nothing changes, an empty list comes back (one level-2 log line).
    QList<double> startCalculationSquare(QList<double> readings);
    // Eleven values: zoom reading, pan and tilt at two positions, then four
    // image positions (fractions of the image size) and the image width and
    // height in pixels. Sets the three distances, panReferenceAngle and
    // micRotationAngle (radians); returns [pan, tilt, zoom]. Fewer values:
    // as above.
    QList<double> startCalculationRound(QList<double> readings);

    // ---- Settings ----------------------------------------------------------
    // Stores micType; micSize 30 for 1, 15 for 2, 60 for any other value.
    void setMicType(int type);
    void setCameraCeilingMounted(bool mounted);
    bool getCameraCeilingMounted() const;
    // Loads the six stored values (three distances, reference angle,
    // rotation, "1" for a ceiling-mounted camera). Text that is no number
    // reads as 0. Fewer than six: nothing changes, one level-2 log line.
    void setParameter(QStringList values);
    // Renders the six values; infinite distances are set to 0 first.
    QStringList getParameter();
    // Takes the camera type, pan and tilt scales and zoom limits of a known
    // USB camera of the maker (vendor id from UsbVendorIdSetting); anything
    // else changes nothing.
    void mappingUSBCameraDevice(QString productId, QString vendorId);

    // ---- State (initial values: init()) -------------------------------------
    // Pan and tilt readings of angle 0; 0 in every instance.
    double panCenter;
    double tiltCenter;
    // Reading units per 90 degrees (negative: readings run opposite).
    double panUnitsPer90;
    double tiltUnitsPer90;
    // The microphone centre relative to the camera: along the reference
    // direction, across it, and vertical.
    double distanceVerticalCenter;
    double distanceHorizontalCenter;
    double distanceHeightCenter;
    // Pan angle of the reference direction, added to every computed pan.
    double panReferenceAngle;
    // Degrees (0, 90, 180, 270) for the square microphone, radians otherwise.
    double micRotationAngle;
    bool cameraCeilingMounted;
    // Zoom limits; minZoom is also the zoom per unit ratio of the
    // proportional rule.
    int minZoom;
    int maxZoom;
    // Camera family: 1 table A, 2 and 4 table B, 100 to 107 the correction
    // map, any other value the proportional rule.
    int cameraType;
    // This instance's copy of correct_zoom_ratio, keyed by ratioKey.
    QMap<int, ZoomRatioRow> zoomRatioMap;
    // 0 square microphone, 1 and 2 the round models; micSize follows it.
    int micType;
    int micSize;

private:
    double tableZoom(const int *table, double ratio) const;
    double correctionZoom(double ratio) const;
};

// Arbitrary readings, stored values and talker positions through a
// Calibration. Nothing may crash or reach undefined behaviour (a NaN or an
// overflowing value converted to an integer, an index outside a zoom table);
// every zoom chosen for a distance lies between minZoom and maxZoom; every
// pan and tilt result and the zoom a round calibration reports back is NaN
// or a whole number an int can hold; infinite distances are never rendered
// for storage; micSize follows micType.
//
// Input: text, numbers separated by white space. Number 0 is the microphone
// type; number 1 the options: bit 0 a ceiling-mounted camera, the rest
// (value >> 1, modulo 19) the camera: 0 the initial type 3, 1 to 10 the USB
// products 1296, 1312, 1328, 1360, 1361, 1364, 1362, 1367, 1387, 1388 with
// the vendor id of the settings (the placeholder in the fuzz run), 11 to 18
// the correction-map types 100 to 107. Then, each read as a double ("nan",
// "inf" included; missing or not a number: 0 or, for the readings, absent):
// the readings of a calibration run (10 for the square microphone, 11
// otherwise; fewer when the input ends), a talker x, y and z, a distance,
// the five arguments of the triangulation and the two tilts of the round
// distance. The words that follow the readings are also handed to
// setParameter as stored values.

#include "FuzzApplication.h"
#include "FuzzRequire.h"
#include "calibration/Calibration.h"
#include "calibration/UsbVendorIdSetting.h"

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <climits>
#include <cmath>

namespace {

const int kProducts[] = {1296, 1312, 1328, 1360, 1361, 1364, 1362, 1367, 1387, 1388};
constexpr int kCameraChoices = 19;

void quietMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

bool wholeInt(double value)
{
    return std::isfinite(value) && std::trunc(value) == value && value >= double(INT_MIN)
           && value <= double(INT_MAX);
}

void requireZoom(const Calibration &calibration, double zoom, const char *what)
{
    fuzzRequire(zoom >= calibration.minZoom && zoom <= calibration.maxZoom, what,
                wholeInt(zoom) ? static_cast<long long>(zoom) : LLONG_MIN);
}

void requirePanTilt(const QList<double> &result, const char *what)
{
    fuzzRequire(result.size() == 3, what, result.size());
    fuzzRequire(std::isnan(result[0]) || wholeInt(result[0]), what, 0);
    fuzzRequire(std::isnan(result[1]) || wholeInt(result[1]), what, 1);
}

void requireStored(const QStringList &stored, const char *what)
{
    fuzzRequire(stored.size() == 6, what, stored.size());
    for (int i = 0; i < 3; ++i)
        fuzzRequire(!stored[i].contains(QLatin1String("inf")), what, i);
}

class Numbers
{
public:
    explicit Numbers(const QStringList &words) : words(words) {}
    bool atEnd() const { return next >= words.size(); }
    QString word() { return atEnd() ? QString() : words[next++]; }
    double value() { return word().toDouble(); }
    QStringList rest() const { return words.mid(next); }

private:
    QStringList words;
    int next = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzApplication("fuzz_calibration");
    static const bool quiet = [] {
        qInstallMessageHandler(&quietMessages);
        return true;
    }();
    Q_UNUSED(quiet)

    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(data), int(size));
    Numbers numbers(text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts));
    const int micType = numbers.word().toInt();
    const int options = numbers.word().toInt();

    // Copies of one fresh instance (the correction map is shared until
    // written, which the calibration never does): the initial state without
    // building the map for every input.
    static const Calibration fresh;
    Calibration calibration = fresh;
    calibration.setMicType(micType);
    fuzzRequire(calibration.micSize == (micType == 1 ? 30 : micType == 2 ? 15 : 60), "micSize", micType);
    calibration.setCameraCeilingMounted(options & 1);
    const int camera = int((unsigned(options) >> 1) % kCameraChoices);
    if (camera >= 1 && camera <= 10) {
        calibration.mappingUSBCameraDevice(QString::number(kProducts[camera - 1]),
                                           QString::number(UsbVendorIdSetting::load()));
    } else if (camera > 10) {
        calibration.cameraType = 100 + camera - 11;
    }

    // A calibration run on the readings.
    QList<double> readings;
    const int wanted = micType != 0 ? 11 : 10;
    while (readings.size() < wanted && !numbers.atEnd())
        readings << numbers.value();
    const QList<double> result = calibration.startCalculation(readings);
    if (readings.size() < wanted) {
        fuzzRequire(result.isEmpty(), "result from too few readings", result.size());
    } else {
        requirePanTilt(result, "calibration pan or tilt");
        if (micType != 0)
            fuzzRequire(std::isnan(result[2]) || wholeInt(result[2]), "round zoom", 0);
        else
            requireZoom(calibration, result[2], "square zoom outside minZoom..maxZoom");
    }
    const QStringList stored = calibration.getParameter();
    requireStored(stored, "stored calibration");
    const QStringList words = numbers.rest();

    // A talker, a distance, the triangulations.
    const double x = numbers.value();
    const double y = numbers.value();
    const double z = numbers.value();
    const QList<double> talker = calibration.getTrackingVoicePos(x, y, z);
    requirePanTilt(talker, "talker pan or tilt");
    requireZoom(calibration, talker[2], "talker zoom outside minZoom..maxZoom");
    requireZoom(calibration, calibration.getZoomValue(numbers.value()), "zoom outside minZoom..maxZoom");
    const double a1 = numbers.value();
    const double a2 = numbers.value();
    const double a3 = numbers.value();
    const double a4 = numbers.value();
    const double mode = numbers.value();
    fuzzRequire(calibration.calculateDistance(a1, a2, a3, a4, mode).size() == 3, "triangulation", 0);
    const double t1 = numbers.value();
    const double t2 = numbers.value();
    fuzzRequire(calibration.calculateDistanceRound(t1, t2).size() == 3, "round distance", 0);

    // The stored values loaded into another instance, then the words after
    // the readings as stored values.
    Calibration loaded = fresh;
    loaded.setMicType(micType);
    loaded.setParameter(stored);
    requireStored(loaded.getParameter(), "reloaded calibration");
    loaded.setParameter(words);
    const QList<double> again = loaded.getTrackingVoicePos(x, y, z);
    requirePanTilt(again, "talker pan or tilt after loading words");
    requireZoom(loaded, again[2], "talker zoom after loading words");
    requireStored(loaded.getParameter(), "stored words");
    return 0;
}

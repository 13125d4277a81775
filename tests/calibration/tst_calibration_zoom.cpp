// Calibration: zoom value for a talker distance (zoom tables A and B, the
// correction map of types 100 to 107, the proportional rule, the clamp) and
// the zoom correction table itself.

#include "MicLogCapture.h"
#include "calibration/Calibration.h"
#include "calibration/CorrectZoomRatio.h"

#include <QtTest>

#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Searches the shared table and not the map of a Calibration, so expected values taken from it do
// not depend on what a test does to its own object. Returns null for a key that is not listed;
// tests that get the key from a row check for that before reading.
const ZoomRatioRow *tableRow(int key)
{
    for (const ZoomRatioRow &row : correct_zoom_ratio) {
        if (row.ratioKey == key)
            return &row;
    }
    return nullptr;
}

} // namespace

// The getZoomValue() tests set camera type and zoom limits directly on a fresh Calibration, while
// the correctionTable tests read the shared table without one.
class CalibrationZoomTest : public QObject
{
    Q_OBJECT

private slots:
    void zoomValue_data();
    void zoomValue();
    void correctionKeyCaps_data();
    void correctionKeyCaps();
    void zoomValueLogLine();
    void correctionTableKeys();
    void correctionTableListedRows_data();
    void correctionTableListedRows();
    void correctionTableRisesWithinBounds();
    void eachInstanceOwnsItsCopy();
    void missingCorrectionKeyFallsBackToTableA();
};

// The result depends on the ratio distance / 150, on the rule chosen by the camera type and on the
// clamp to the limits, which comes last.
void CalibrationZoomTest::zoomValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("minZoom");
    QTest::addColumn<int>("maxZoom");
    QTest::addColumn<double>("distance");
    QTest::addColumn<int>("expected");

    // Proportional rule: truncate(minZoom * distance / 150), then the clamp.
    QTest::newRow("type 3, 300") << 3 << 100 << 1200 << 300.0 << 200;
    QTest::newRow("type 3, 100 gives 66, raised to 100") << 3 << 100 << 1200 << 100.0 << 100;
    QTest::newRow("type 3, 3000 gives 2000, lowered to 1200") << 3 << 100 << 1200 << 3000.0 << 1200;
    QTest::newRow("type 0, 3000") << 0 << 100 << 2400 << 3000.0 << 2000;
    // 100 * 4000 / 150 = 2666.67; the fraction is dropped, where rounding would give 2667.
    QTest::newRow("type 6, 4000 truncated") << 6 << 100 << 3000 << 4000.0 << 2666;
    // The computed zoom lies far outside the range of int, where a plain conversion is undefined
    // in C++. The row expects the upper limit.
    QTest::newRow("type 7, 1e300 lowered") << 7 << 100 << 3000 << 1e300 << 3000;
    // 500 * 300 / 150 = 1000. Raising to minZoom first and lowering to maxZoom afterwards gives
    // 200; the opposite order would give 500.
    QTest::newRow("maxZoom wins when the limits cross") << 3 << 500 << 200 << 300.0 << 200;

    // Table A (type 1, zoom 0 to 28448).
    QTest::newRow("type 1, 150") << 1 << 0 << 28448 << 150.0 << 1150;
    // Table A has one entry per quarter of the ratio. 168.75 / 150 = 1.125 falls halfway between
    // the entries for 1 and 1.25, 1150 and 6450, which gives 3800.
    QTest::newRow("type 1, 168.75") << 1 << 0 << 28448 << 168.75 << 3800;
    // The ratio 1.333 lies a third of the way from 6450 to 9350: 7416.67, truncated to 7416.
    QTest::newRow("type 1, 200") << 1 << 0 << 28448 << 200.0 << 7416;
    QTest::newRow("type 1, 225") << 1 << 0 << 28448 << 225.0 << 9350;
    QTest::newRow("type 1, 800") << 1 << 0 << 28448 << 800.0 << 23166;
    // 862.5 / 150 = 5.75 reaches the last entry. Larger finite distances stay on it and are not
    // extrapolated.
    QTest::newRow("type 1, 862.5 last entry") << 1 << 0 << 28448 << 862.5 << 23800;
    QTest::newRow("type 1, 5000 last entry") << 1 << 0 << 28448 << 5000.0 << 23800;
    QTest::newRow("type 1, 1e300 last entry") << 1 << 0 << 28448 << 1e300 << 23800;

    // Table B (types 2 and 4).
    QTest::newRow("type 2, 100 gives 260, raised to 320") << 2 << 320 << 21652 << 100.0 << 320;
    QTest::newRow("type 2, 450") << 2 << 320 << 21652 << 450.0 << 10600;
    QTest::newRow("type 2, 900") << 2 << 320 << 21652 << 900.0 << 14800;
    QTest::newRow("type 4, 450") << 4 << 320 << 21728 << 450.0 << 10600;

    // Correction map (zoom limits opened so the map's values show).
    QTest::newRow("type 100, key 200, column 2") << 100 << 0 << 40000 << 300.0 << 11776;
    QTest::newRow("type 105, key 800, column 2") << 105 << 0 << 40000 << 1200.0 << 25712;
    QTest::newRow("type 100, key 3000 capped at 1200") << 100 << 0 << 40000 << 4500.0 << 28448;
    // 151 / 150 * 100 = 100.67 is truncated to key 100, whose column 2 is 0.
    QTest::newRow("type 100, key 100") << 100 << 0 << 40000 << 151.0 << 0;
    QTest::newRow("type 101, key 1600, column 3") << 101 << 0 << 40000 << 2400.0 << 19832;
    QTest::newRow("type 102, key 3000") << 102 << 0 << 40000 << 4500.0 << 21696;
    // Above 600 the table has only multiples of 10, so key 805 has no row of its own and 800 is
    // read.
    QTest::newRow("type 102, key 805 rounded down to 800") << 102 << 0 << 40000 << 1207.5 << 16288;
    QTest::newRow("type 103, key 6666 capped at 3000") << 103 << 0 << 40000 << 10000.0 << 21696;
    QTest::newRow("type 104, key 110") << 104 << 0 << 40000 << 165.0 << 960;
    QTest::newRow("type 106, key 400") << 106 << 0 << 40000 << 600.0 << 11808;
    // 90 / 150 gives key 60, below the first row, so key 100 is used.
    QTest::newRow("type 107, key 60 becomes 100") << 107 << 0 << 40000 << 90.0 << 320;
    // The map gives 11776 for key 200; the ordinary limits apply to map values as well and bring
    // it down to 1200.
    QTest::newRow("type 100 clamped by the default limits") << 100 << 100 << 1200 << 300.0 << 1200;

    // Distances that are not finite read as 0; negative ones as well.
    QTest::newRow("type 3, not a number") << 3 << 100 << 1200 << kNaN << 100;
    QTest::newRow("type 3, infinite") << 3 << 100 << 1200 << kInf << 100;
    // Infinity is not treated as very far away: it reads as distance 0 and gives 0, while the
    // finite 1e300 above gives the last entry, 23800.
    QTest::newRow("type 1, infinite") << 1 << 0 << 28448 << kInf << 0;
    QTest::newRow("type 2, minus infinite") << 2 << 320 << 21652 << -kInf << 320;
    QTest::newRow("type 1, negative") << 1 << 0 << 28448 << -500.0 << 0;
    QTest::newRow("type 3, negative") << 3 << 100 << 1200 << -500.0 << 100;
    // Distance 0 leads to key 0, which is raised to 100, and column 3 of that row is 320.
    QTest::newRow("type 102, not a number") << 102 << 0 << 40000 << kNaN << 320;
}

void CalibrationZoomTest::zoomValue()
{
    QFETCH(int, type);
    QFETCH(int, minZoom);
    QFETCH(int, maxZoom);
    QFETCH(double, distance);
    QFETCH(int, expected);
    Calibration calibration;
    calibration.cameraType = type;
    calibration.minZoom = minZoom;
    calibration.maxZoom = maxZoom;
    QCOMPARE(calibration.getZoomValue(distance), expected);
}

// Each correction type pairs a highest key with a column: types 100 and 105 stop at 1200 and read
// column 2, the others read column 3 with caps between 2100 and 3000.
void CalibrationZoomTest::correctionKeyCaps_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("capKey");
    QTest::addColumn<int>("column");
    QTest::newRow("100") << 100 << 1200 << 2;
    QTest::newRow("101") << 101 << 2100 << 3;
    QTest::newRow("102") << 102 << 3000 << 3;
    QTest::newRow("103") << 103 << 3000 << 3;
    QTest::newRow("104") << 104 << 3000 << 3;
    QTest::newRow("105") << 105 << 1200 << 2;
    QTest::newRow("106") << 106 << 2400 << 3;
    QTest::newRow("107") << 107 << 3000 << 3;
}

void CalibrationZoomTest::correctionKeyCaps()
{
    QFETCH(int, type);
    QFETCH(int, capKey);
    QFETCH(int, column);
    const ZoomRatioRow *row = tableRow(capKey);
    QVERIFY(row);
    Calibration calibration;
    calibration.cameraType = type;
    calibration.minZoom = 0;
    // 40000 is above the largest value in the table, so the clamp cannot hide which row was read.
    calibration.maxZoom = 40000;
    // Any distance beyond the cap's ratio reads the cap row.
    QCOMPARE(calibration.getZoomValue(150.0 * 1000), column == 2 ? row->zoomColumn2 : row->zoomColumn3);
    // 1.5 * capKey is the distance whose key is exactly the cap, for example 1.5 * 2100 = 3150 and
    // 3150 / 150 * 100 = 2100. A cap set too low would already fail here.
    QCOMPARE(calibration.getZoomValue(1.5 * capKey), column == 2 ? row->zoomColumn2 : row->zoomColumn3);
}

void CalibrationZoomTest::zoomValueLogLine()
{
    // Started before the Calibration exists, so the total of two lines also means that
    // constructing it logs nothing.
    MicLogCapture logs;
    Calibration calibration;
    QCOMPARE(calibration.getZoomValue(300), 200);
    // The rule gives 2000 here. The second line must report 1200, so the log shows the zoom after
    // the clamp, next to the ratio before it.
    calibration.getZoomValue(3000);
    const QList<MicLogCapture::Line> lines = logs.lines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].function, QStringLiteral("getZoomValue"));
    QCOMPARE(lines[0].level, 4);
    QCOMPARE(lines[0].text, QStringLiteral("cameraType = 3, distance = 300, zoomRatio = 2, zoomValue = 200"));
    QCOMPARE(lines[1].text, QStringLiteral("cameraType = 3, distance = 3000, zoomRatio = 20, zoomValue = 1200"));
}

void CalibrationZoomTest::correctionTableKeys()
{
    // Checked first because the loops below index the table by position and would run past the end
    // of a shorter one.
    QCOMPARE(int(correct_zoom_ratio.size()), 741);
    // Moves through the table across both loops, so the keys must be in this order with no gaps or
    // duplicates. Ending at 741 shows that no row is left over.
    int index = 0;
    for (int key = 100; key <= 600; ++key)
        QCOMPARE(correct_zoom_ratio[index++].ratioKey, key);
    for (int key = 610; key <= 3000; key += 10)
        QCOMPARE(correct_zoom_ratio[index++].ratioKey, key);
    QCOMPARE(index, 741);
}

// Spot values for the three columns. Several of these rows, such as 200, 800 and 1600, supply the
// numbers expected in zoomValue_data().
void CalibrationZoomTest::correctionTableListedRows_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("column1");
    QTest::addColumn<int>("column2");
    QTest::addColumn<int>("column3");
    QTest::newRow("100") << 100 << 240 << 0 << 320;
    QTest::newRow("101") << 101 << 408 << 192 << 384;
    QTest::newRow("110") << 110 << 1888 << 1872 << 960;
    QTest::newRow("150") << 150 << 6984 << 7392 << 3520;
    QTest::newRow("200") << 200 << 11312 << 11776 << 5920;
    QTest::newRow("300") << 300 << 16768 << 16896 << 9504;
    QTest::newRow("400") << 400 << 20192 << 19936 << 11808;
    QTest::newRow("600") << 600 << 24440 << 23520 << 14624;
    QTest::newRow("800") << 800 << 27072 << 25712 << 16288;
    QTest::newRow("1600") << 1600 << 32160 << 28448 << 19832;
    QTest::newRow("3000") << 3000 << 35704 << 28448 << 21696;
}

void CalibrationZoomTest::correctionTableListedRows()
{
    QFETCH(int, key);
    QFETCH(int, column1);
    QFETCH(int, column2);
    QFETCH(int, column3);
    const ZoomRatioRow *row = tableRow(key);
    QVERIFY(row);
    QCOMPARE(row->zoomColumn1, column1);
    QCOMPARE(row->zoomColumn2, column2);
    QCOMPARE(row->zoomColumn3, column3);
}

void CalibrationZoomTest::correctionTableRisesWithinBounds()
{
    // Starts at the second row because each row is compared with the one before it. The key is
    // printed on failure to show where the order breaks.
    for (std::size_t i = 1; i < correct_zoom_ratio.size(); ++i) {
        const ZoomRatioRow &previous = correct_zoom_ratio[i - 1];
        const ZoomRatioRow &row = correct_zoom_ratio[i];
        QVERIFY2(row.zoomColumn1 > previous.zoomColumn1, qPrintable(QString::number(row.ratioKey)));
        QVERIFY2(row.zoomColumn3 > previous.zoomColumn3, qPrintable(QString::number(row.ratioKey)));
        // Column 2 rises up to key 1200, where it reaches 28448 and stays.
        if (row.ratioKey <= 1200)
            QVERIFY2(row.zoomColumn2 > previous.zoomColumn2, qPrintable(QString::number(row.ratioKey)));
        else
            QCOMPARE(row.zoomColumn2, 28448);
    }
    // Together with key 1190 this fixes the exact row where column 2 levels off.
    QCOMPARE(tableRow(1200)->zoomColumn2, 28448);
    QVERIFY(tableRow(1190)->zoomColumn2 < 28448);
    // With the strict rise checked above, the first and last rows bound the whole of columns 1 and
    // 3.
    QCOMPARE(correct_zoom_ratio.front().zoomColumn1, 240);
    QCOMPARE(correct_zoom_ratio.back().zoomColumn1, 35704);
    QCOMPARE(correct_zoom_ratio.front().zoomColumn2, 0);
    QCOMPARE(correct_zoom_ratio.back().zoomColumn2, 28448);
    QCOMPARE(correct_zoom_ratio.front().zoomColumn3, 320);
    QCOMPARE(correct_zoom_ratio.back().zoomColumn3, 21696);
}

// Edits to the map of one object must reach neither another object, nor a copy, nor the shared
// table.
void CalibrationZoomTest::eachInstanceOwnsItsCopy()
{
    Calibration first;
    Calibration second;
    first.zoomRatioMap[200].zoomColumn2 = 1;
    first.zoomRatioMap.remove(300);
    QCOMPARE(second.zoomRatioMap.value(200).zoomColumn2, 11776);
    QVERIFY(second.zoomRatioMap.contains(300));
    QCOMPARE(tableRow(200)->zoomColumn2, 11776);

    // Qt containers share their data between copies until one of them is written to, so the write
    // through the copy is what has to separate the two maps.
    Calibration copy = second;
    copy.zoomRatioMap[400].zoomColumn3 = 2;
    QCOMPARE(second.zoomRatioMap.value(400).zoomColumn3, 11808);

    // init() repairs an object whose map was edited: the changed row and the removed row both
    // return.
    first.init();
    QCOMPARE(first.zoomRatioMap.value(200).zoomColumn2, 11776);
    QVERIFY(first.zoomRatioMap.contains(300));
}

void CalibrationZoomTest::missingCorrectionKeyFallsBackToTableA()
{
    Calibration calibration;
    calibration.cameraType = 100;
    calibration.minZoom = 0;
    calibration.maxZoom = 40000;
    // Only key 200 is taken out. The fallback is decided for each lookup, so other keys go on
    // using the map.
    calibration.zoomRatioMap.remove(200);
    // Ratio 2 is entry 8 of table A.
    QCOMPARE(calibration.getZoomValue(300), 13150);
    // 450 / 150 = 3 gives key 300, whose column 2 is 16896.
    QCOMPARE(calibration.getZoomValue(450), 16896); // key 300 is still there
}

QTEST_GUILESS_MAIN(CalibrationZoomTest)
#include "tst_calibration_zoom.moc"

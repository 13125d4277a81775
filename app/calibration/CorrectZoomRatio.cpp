/*
 * Expands a few anchor rows into the full zoom correction table while compiling. buildTable walks
 * the keys in ascending order, rowAt fills one row per key, and valueAt interpolates each column
 * between its anchors. The assertions then check the layout and the last row before the result is
 * copied into the exported array.
 */
#include "calibration/CorrectZoomRatio.h"

namespace {

struct Anchor
{
    int key;
    int value;
};

// The measured rows, one list per column. Column 2 reaches its top at key
// 1200 and stays there.
constexpr Anchor kColumn1[] = {{100, 240},    {101, 408},    {110, 1888},   {150, 6984},
                               {200, 11312},  {300, 16768},  {400, 20192},  {600, 24440},
                               {800, 27072},  {1600, 32160}, {3000, 35704}};
constexpr Anchor kColumn2[] = {{100, 0},      {101, 192},    {110, 1872},   {150, 7392},
                               {200, 11776},  {300, 16896},  {400, 19936},  {600, 23520},
                               {800, 25712},  {1200, 28448}, {3000, 28448}};
constexpr Anchor kColumn3[] = {{100, 320},    {101, 384},    {110, 960},    {150, 3520},
                               {200, 5920},   {300, 9504},   {400, 11808},  {600, 14624},
                               {800, 16288},  {1600, 19832}, {3000, 21696}};

// Finds the first anchor at or above the key and interpolates from the one before it. Key 105 in
// column 1 lies between 101 and 110: 408 + 1480 * 4 / 9 = 1065. Multiplying before dividing keeps
// the integer result from losing more than its fraction. Anchors must ascend, and keys start at
// the first one.
template <std::size_t N>
constexpr int valueAt(const Anchor (&anchors)[N], int key)
{
    for (std::size_t i = 1; i < N; ++i) {
        if (key <= anchors[i].key) {
            const Anchor &low = anchors[i - 1];
            const Anchor &high = anchors[i];
            return low.value + (high.value - low.value) * (key - low.key) / (high.key - low.key);
        }
    }
    return anchors[N - 1].value;
}

constexpr ZoomRatioRow rowAt(int key)
{
    ZoomRatioRow row;
    row.ratioKey = key;
    row.zoomColumn1 = valueAt(kColumn1, key);
    row.zoomColumn2 = valueAt(kColumn2, key);
    row.zoomColumn3 = valueAt(kColumn3, key);
    return row;
}

constexpr std::array<ZoomRatioRow, kCorrectZoomRatioRows> buildTable()
{
    // The loops fill 501 and 240 rows, exactly kCorrectZoomRatioRows; changing a range means
    // changing that constant too.
    std::array<ZoomRatioRow, kCorrectZoomRatioRows> rows{};
    std::size_t n = 0;
    for (int key = 100; key <= 600; ++key)
        rows[n++] = rowAt(key);
    for (int key = 610; key <= 3000; key += 10)
        rows[n++] = rowAt(key);
    return rows;
}

constexpr std::array<ZoomRatioRow, kCorrectZoomRatioRows> kTable = buildTable();

// Key 600 must sit at index 500 and 610 right after it, where the step changes.
static_assert(kTable[0].ratioKey == 100 && kTable[500].ratioKey == 600, "keys 100 to 600 by 1");
static_assert(kTable[501].ratioKey == 610 && kTable[740].ratioKey == 3000, "keys 610 to 3000 by 10");
static_assert(kTable[740].zoomColumn1 == 35704 && kTable[740].zoomColumn2 == 28448
                  && kTable[740].zoomColumn3 == 21696,
              "last row");

} // namespace

const std::array<ZoomRatioRow, kCorrectZoomRatioRows> correct_zoom_ratio = kTable;

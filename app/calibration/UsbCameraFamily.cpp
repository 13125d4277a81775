/*
 * Finds a camera family by scanning a constant table for the product id. The pointer handed out
 * refers to that table, so it stays valid for the whole run and must not be deleted.
 */
#include "calibration/UsbCameraFamily.h"

namespace {

constexpr UsbCameraFamily kFamilies[] = {
    {1296, "isHX410", 1, -90, 90, 0, 28448},
    {1312, "isHX430", 2, -90, 90, 320, 21652},
    {1328, "isJNSeries", 3, 14338, 13780, 100, 1200},
    {1360, "isGWSeries", 0, 12466, 90, 100, 2400},
    {1361, "isGWSeries", 0, 12466, 90, 100, 2400},
    {1364, "isGWSeries", 0, 12466, 90, 100, 2400},
    {1362, "isQVSeries", 4, -90, 90, 320, 21728},
    {1367, "isX17V", 5, 14275, 13872, 100, 1200},
    {1387, "isJN635", 6, 5653, 5854, 100, 3000},
    {1388, "isJN715", 7, 5920, 5973, 100, 3000},
};

} // namespace

const UsbCameraFamily *UsbCameraFamily::find(int productId)
{
    // Product ids are unique in the table, so row order does not matter.
    for (const UsbCameraFamily &family : kFamilies) {
        if (family.productId == productId)
            return &family;
    }
    return nullptr;
}

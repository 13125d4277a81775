/*
 * The suffix is tested before the model number, so a text without "-R" gives 0 whatever else it
 * contains.
 */
#include "calibration/CalibrationMicType.h"

int checkCalibrationMicType(const QString &model)
{
    if (!model.endsWith(QLatin1String("-R")))
        return 0;
    if (model.contains(QLatin1String("MXA920")))
        return 1;
    if (model.contains(QLatin1String("MXA901")))
        return 2;
    return 0;
}

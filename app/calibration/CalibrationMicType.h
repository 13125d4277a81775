#pragma once

#include <QString>

// The kind of ceiling microphone array a stored model text names, as the
// calibration geometry knows it (Calibration::setMicType): 1 for a text that
// contains "MXA920" and ends with "-R", 2 for "MXA901" ending with "-R", 0
// (the square array) for anything else. Both tests are case-sensitive.
int checkCalibrationMicType(const QString &model);

/*
 * Answers each question from the process environment at the time of the call and keeps no state.
 */
#include "TestEnvironment.h"

#include <QDir>

namespace TestEnvironment {

bool isIsolated()
{
    const QString home = QDir::homePath();
    const QString root = qEnvironmentVariable("CAMVOX_DATA_ROOT");
    return home.contains(QStringLiteral("camvox-test.")) && root.contains(QStringLiteral("camvox-test."));
}

QString binaryFolder()
{
    return qEnvironmentVariable("CAMVOX_BIN_DIR");
}

int waitMs(int ms)
{
    bool valid = false;
    const int scale = qEnvironmentVariableIntValue("CAMVOX_TEST_WAIT_SCALE", &valid);
    // With a scale of 4, 200 ms becomes 800; an unset, non-numeric or smaller-than-2 scale leaves
    // ms unchanged.
    return valid && scale > 1 ? ms * scale : ms;
}

} // namespace TestEnvironment

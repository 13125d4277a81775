#pragma once

#include <QDir>
#include <QtGlobal>

// True when the test runs in the throw-away home and data root that
// tests/isolated.sh prepares; tests that write files check it first.
inline bool runsIsolated()
{
    const QString home = QDir::homePath();
    const QString root = qEnvironmentVariable("CAMVOX_DATA_ROOT");
    return home.contains(QLatin1String("/camvox-test.")) && root.contains(QLatin1String("/camvox-test."));
}

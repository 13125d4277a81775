#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

// The set-up a program needs before it runs a rig's window outside the test
// runner (the road and soak benchmarks, the road tool): call both before the
// QApplication is made.
class RigProcess
{
public:
    // A throw-away home and data root, unless CAMVOX_DATA_ROOT already names
    // one: the rig replaces the database there. Null when the caller's root
    // stays or no folder could be made (RigWindow then refuses to run).
    static std::unique_ptr<QTemporaryDir> isolate(const QString &name);
    // No display needed: the window draws offscreen unless QT_QPA_PLATFORM
    // says otherwise.
    static void offscreenUnlessSet();
};

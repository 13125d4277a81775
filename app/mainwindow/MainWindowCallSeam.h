#pragma once

#include <QString>
#include <QVariantList>

// Sees the main window's calls into steps that are not built yet (virtual
// camera, USB cameras through the camera setting tool, group start-up):
// each such method reports its name and arguments here and does nothing
// else. Null in the program; tests install a recorder. GUI thread only.
class MainWindowCallSeam
{
public:
    virtual ~MainWindowCallSeam() = default;
    virtual void called(const QString &name, const QVariantList &args) = 0;
};

#pragma once

#include <QString>

// The notice the main window shows for a remote-control action (enable,
// id): id -1 pauses or resumes voice tracking of all groups, id -2 enables
// or disables all groups, any other id one group. Texts go through the
// translation context "MainWindow". Stateless; any thread.
class RemoteControlNotice
{
public:
    static QString text(bool enable, int id);
};

#pragma once

#include <QString>

// Stand-ins of the macOS helpers the window's start-up calls, for the
// systems without them. Any thread; no state.

// "<user> is <group> : 1" when the current user belongs to the
// administrators' group, ": 0" at the end when not; "Failed to get current
// user" or "Failed to get admin group" on failure. The group is the setting
// Permission/AdminGroup of the settings file, by default "admin" on macOS
// and "sudo" elsewhere.
QString checkPermissionMac();

// macOS makes the process a background application (no Dock icon); nothing
// elsewhere.
void handleDockNumber();

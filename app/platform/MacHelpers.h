#pragma once

#include <QString>

#include <functional>

class QWidget;

// The program's direct uses of macOS services: the login item, the
// administrator check, root ownership of the LaunchAgents folder, the
// visibility of a widget's native window and the switch to a program
// without Dock icon. Free functions without state of their own; GUI thread.
// The script functions block that thread while the system's authorisation
// prompt is shown and the command runs.
//
// Messages go to the system log on macOS and to the diagnostic output
// (stderr) elsewhere, never to the program's log files.
//
// On other systems these are stand-ins: the login item goes into
// PlatformPaths::launchAgentsFolder() and the administrator commands run
// through /bin/sh without elevation (tests replace the runner); the
// administrator check reads the user and group databases for the group
// Permission/AdminGroup of settings.ini ("sudo" by default, "admin" on
// macOS), uid 0 counting as a member; handleDockNumber does nothing.

// The main bundle's identifier; empty when it has none (always elsewhere).
QString getBundleIdentifier();
// Writes the login item into the user's Library/LaunchAgents and moves it,
// as root, into the system LaunchAgents folder. True when the script ran.
bool installDaemon();
// Removes the login item from the system LaunchAgents folder as root. True
// when the script ran (false when there was no file).
bool uninstallDaemon();
// Makes root the owner of the system LaunchAgents folder. True when the
// script ran.
bool grantAdminPermissionMac();
// Whether the native window of the widget is visible. Widgets library
// (platform/MacHelpersWidgets.cpp).
bool isVisibleMac(QWidget *widget);
// "<user> is <group> : 1" for a member of the administrators' group,
// ": 0" at the end otherwise; "Failed to get current user" or
// "Failed to get admin group" when one of them cannot be found.
QString checkPermissionMac();
// macOS: the process becomes a UI-element application (no Dock icon, no
// menu bar of its own). Nothing elsewhere.
void handleDockNumber();

namespace MacHelpersSeam {

// How an administrator command ended.
enum class ScriptOutcome { Success, Failed, Cancelled };
// Runs one composed shell command; the stand-in's default runs it with
// /bin/sh -c. Tests install a fake that answers without running anything.
using ScriptRunner = std::function<ScriptOutcome(const QString &shellCommand)>;
// Replaces the runner (an empty function restores the default). Not used on
// macOS, where the script goes to the system.
void setScriptRunner(ScriptRunner runner);

} // namespace MacHelpersSeam

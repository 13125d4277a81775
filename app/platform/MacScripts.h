#pragma once

#include <QByteArray>
#include <QString>

// The texts behind the macOS helpers, composed without any system call so
// that every system builds and tests them: the login item's property list,
// the administrator scripts and the administrator-check text.
//
// Every path is quoted twice: first as one word for the POSIX shell that
// runs the command as root, then as the content of the AppleScript string
// that carries the command. A home folder holding a blank, a quote or "$("
// stays one word and is never run. Pure functions, any thread.
namespace MacScripts {

// The identifier used when the bundle has none; the settings dialog's
// start-at-login check looks for this file name as well.
inline constexpr const char *kFallbackBundleIdentifier = "Brena.Brena-Camvox";
// The system folder the login item is moved into.
inline constexpr const char *kLaunchAgentsFolder = "/Library/LaunchAgents";

// identifier, or kFallbackBundleIdentifier when it is empty.
QString effectiveIdentifier(const QString &bundleIdentifier);
// effectiveIdentifier(bundleIdentifier) + ".plist".
QString loginItemFileName(const QString &bundleIdentifier);

// One word for a POSIX shell: the text inside single quotes, each single
// quote written as '\''. The empty text gives ''.
QString shellQuote(const QString &word);
// The content of an AppleScript string literal: backslash and double quote
// escaped with a backslash; everything else unchanged.
QString appleScriptEscape(const QString &text);

// "chown root 'P' && /bin/mv 'P' 'folder'": the move runs only after the
// owner was changed.
QString installCommand(const QString &stagedFile, const QString &launchAgentsFolder);
// "rm 'file'".
QString uninstallCommand(const QString &installedFile);
// "chown root 'folder'".
QString grantCommand(const QString &launchAgentsFolder);
// do shell script "<command, escaped>" with administrator privileges
QString administratorScript(const QString &shellCommand);

// The login item: an XML property list with exactly the keys Label (the
// identifier), ProgramArguments (executable, "-runMode", "autoLaunched")
// and RunAtLoad (true). Texts are XML-escaped.
QByteArray loginItemPropertyList(const QString &bundleIdentifier, const QString &executablePath);

// "<user> is <group> : <0|1>".
QString administratorCheckText(const QString &user, const QString &group, bool member);
// The answer of an administrator check: exactly five parts at single blanks,
// the fifth a number; non-zero means administrator. Any other text (the
// failure texts among them) is no answer.
struct AdministratorAnswer
{
    bool answered = false;
    bool administrator = false;
};
AdministratorAnswer parseAdministratorCheck(const QString &text);

} // namespace MacScripts

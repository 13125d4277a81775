#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Runs the install step's programs ("unzip", "sh") as a program with an
// argument list in a working folder and waits until each ends; no command
// line is ever composed for a shell. The default runs the real program
// (QProcess, blocking the calling thread); tests put a recorder in its
// place. The exit status is not reported: the install step does not use it.
// GUI thread (the seam is set on the test's thread before use).
namespace UpdateCommands {

using Runner = std::function<void(const QString &program, const QStringList &arguments,
                                  const QString &workingFolder)>;

// Runs through the installed runner, or the real program.
void run(const QString &program, const QStringList &arguments, const QString &workingFolder);
// The real program, waiting without limit until it ends.
void runProcess(const QString &program, const QStringList &arguments, const QString &workingFolder);
// Replaces the runner; an empty function restores the real one.
void setRunner(Runner runner);

} // namespace UpdateCommands

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Helpers for tests that check no secret leaves the program: read what a
// folder holds, and send standard error into a file while a scope lives.
namespace SecretScan {

// The bytes of every file directly inside the folder, one after another.
QByteArray readFolder(const QString &path);

// Sends the standard error stream (and Qt's default message output, which
// writes there) into a file while it lives.
class StderrCapture
{
public:
    explicit StderrCapture(const QString &path);
    ~StderrCapture();
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

private:
    int saved = -1;
    QtMessageHandler previous = nullptr;
};

} // namespace SecretScan

#pragma once

#include <QByteArray>
#include <QString>

// The secret that makes a session hand-over announcement count: 64
// lower-case hex digits (32 random bytes from the system generator) kept in
// one file of the shared data folder, readable and writable by the owner and
// the shared group only (0660). Every instance of every user account on the
// computer reads the same file; the first that finds none makes it.
//
// Stateless; any thread.
class HandOverToken
{
public:
    // The token in `path`; makes the file first when it is missing. Empty
    // when the file cannot be read or made, or holds anything but a token
    // (then the hand-over is off for this run: nothing is announced with a
    // token and no announcement is accepted).
    static QByteArray load(const QString &path);
    // True for exactly 64 lower-case hex digits.
    static bool isToken(const QByteArray &text);
    // A fresh token.
    static QByteArray generate();

private:
    static QByteArray read(const QString &path);
};

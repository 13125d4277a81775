#pragma once

#include <QString>
#include <QStringList>

// Account texts of the ClearOne telnet log-in.
//
// The user name and the password are outside input (typed by the user or
// read from an imported settings package): before they go on the telnet
// line, CR, LF and NUL are removed, so an account text can never end the
// line early and add a command of its own. In log and console lines the
// account texts stand masked.
class ClearoneAccountText
{
public:
    // What stands for a user name or a password in log and console lines.
    static QString mask();
    // The text without CR, LF and NUL.
    static QString lineSafe(const QString &text);
    // The text with every occurrence of each non-empty secret replaced by
    // the mask (longer secrets first, so no part of one is left visible).
    static QString masked(const QString &text, QStringList secrets);
};

#pragma once

#include <QString>

// The conference cameras answer in the cgi-bin dialect like the JN series;
// only the listed models of the ROK and WEL series are driven. A name that
// holds neither series word is accepted. All tests are case-sensitive.
class ConferenceCameraNameFilter
{
public:
    // True when a camera of this name may be driven.
    static bool accepts(const QString &name);
    // The name a reply reports: the text after the first "sys_name=", up to
    // the first "&" or the next "sys_name=" after it, or to the end; empty
    // when the text has no "sys_name=".
    static QString nameInReply(const QString &text);
};

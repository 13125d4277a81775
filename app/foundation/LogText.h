#pragma once

#include <QString>

// Outside text (what a device or a peer sent) in a log line: at most
// kMaxBytes of its UTF-8, cut at a character boundary, followed by the
// count of the bytes left out, so that a device's oversized message can
// never make one log line, or the log, grow without bound.
class LogText
{
public:
    static constexpr int kMaxBytes = 4096;

    // The text itself when its UTF-8 fits in maxBytes; otherwise its first
    // maxBytes at most, then " ... (N more bytes)".
    static QString cut(const QString &text, int maxBytes = kMaxBytes);
};

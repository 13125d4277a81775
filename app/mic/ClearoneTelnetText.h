#pragma once

#include <QString>
#include <QStringList>

// The texts the ClearOne telnet handler parses from one read of the telnet
// client (NUL bytes already removed, decoded).
//
// A read is handed over as one text without its line ends and without the
// "=> " prompts. A beam report carries the beams' bit fields as its last
// words, so when a read also holds another line (the echo of the beam poll
// command, a level label, a second report) joining the lines would glue that
// line onto the report's last field and lose the report. Such a read is
// handed over line by line, each line without its prompt.
namespace ClearoneTelnetText {

// Every "\n" and every "=> " removed.
QString joined(const QString &chunk);

// The texts to parse, in the order received: the joined chunk, or its
// non-empty lines when more than one of them is left and one is a beam
// report.
QStringList texts(const QString &chunk);

} // namespace ClearoneTelnetText

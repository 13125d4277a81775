#pragma once

#include <QHostAddress>
#include <QString>

class QTextStream;

// camvox-fakemic --maker: one maker's fake microphone system (the ones the
// soak peers run) at the port the program dials for that maker, with a
// talker set by hand from standard input ("talk <n>", "quiet", "quit").
// It prints when the program connects and the first thing it sends on each
// connection (or the first request of each path).
namespace MakerFake {

// The fakes --maker takes, one a line: name, the brand to choose in the
// add-device form, port and transport (for --help).
QString table();

// Runs the named fake on the address (and the port, when set) until "quit"
// or the end of the process; the exit code. Names match without regard to
// case, spaces and dashes. Messages for an unknown name or a port that
// cannot be bound go to err.
int run(const QString &name, const QHostAddress &address, bool portSet, quint16 port, const QString &password,
        QTextStream &out, QTextStream &err);

} // namespace MakerFake

// The log console at its line limit (10001 buffered lines):
// - lines appended per second (each append drops the oldest line, from the
//   view as well when it was shown);
// - the time to rebuild the view for a keyword typed by the user.
// Run offscreen: QT_QPA_PLATFORM=offscreen bench_console [--rounds N]
#include "console/ConsoleDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextStream>

namespace {

QString line(int n)
{
    // One line in four is the microphone's raw data, hidden from the view.
    if (n % 4 == 3)
        return QStringLiteral("[2024.01.02 03:04:05.006] [Group Room %1 VC-A50+Shure] Received mic data < REP 1 "
                              "AUTOMIX_GATE_OUT_EXT_SIG ON >")
            .arg(n % 25);
    return QStringLiteral("[2024.01.02 03:04:05.006] [Group Room %1 VC-A50+Shure] call preset %2 for channel %3")
        .arg(n % 25)
        .arg(n % 16)
        .arg(n % 8);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int rounds = 20000;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--rounds"));
    if (at >= 0 && at + 1 < args.size())
        rounds = qMax(1, args.at(at + 1).toInt());

    ConsoleDialog console;
    for (int n = 0; n <= ConsoleDialog::kLineLimit; ++n)
        console.appendToConsole(line(n));

    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < rounds; ++n)
        console.appendToConsole(line(ConsoleDialog::kLineLimit + 1 + n));
    const double appendSeconds = timer.nsecsElapsed() / 1e9;

    const QStringList keywords = {QStringLiteral("preset 7"), QStringLiteral("ROOM 1"), QStringLiteral("channel 3"),
                                  QString()};
    double rebuildMs = 0;
    for (const QString &keyword : keywords) {
        timer.restart();
        emit console.searchField()->textEdited(keyword);
        rebuildMs += timer.nsecsElapsed() / 1e6;
    }

    QTextStream out(stdout);
    out << "console: buffered lines " << console.bufferLines().size() << "\n";
    out << "console: appended lines per second at the limit: " << qRound(rounds / appendSeconds) << " (" << rounds
        << " lines)\n";
    out << "console: view rebuild for a keyword over " << console.bufferLines().size()
        << " lines: " << QString::number(rebuildMs / keywords.size(), 'f', 2) << " ms (mean of " << keywords.size()
        << ")\n";
    return 0;
}

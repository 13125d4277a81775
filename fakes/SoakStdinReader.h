#pragma once

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// Reads lines from a file descriptor (standard input by default) without
// blocking the event loop: a socket notifier tells when bytes are there.
// Each complete line (without its line end, CR LF or LF) is handed on;
// end of file hands on a last unterminated line, then ends. A line longer
// than the cap is dropped whole.
class SoakStdinReader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxLine = 64 * 1024;

    explicit SoakStdinReader(int descriptor = 0, QObject *parent = nullptr);
    ~SoakStdinReader() override;

    bool isAtEnd() const { return ended; }

signals:
    void lineRead(const QByteArray &line);
    void endOfInput();

private:
    void readAvailable();
    void finish();

    int fd;
    QSocketNotifier *notifier = nullptr;
    QByteArray buffer;
    bool dropping = false;
    bool ended = false;
};

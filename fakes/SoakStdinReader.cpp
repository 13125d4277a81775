/*
 * Cuts the bytes of a descriptor into lines as the event loop reports them. Each activation reads
 * one chunk into the buffer; end of file, a read error or a closed descriptor leads to finish,
 * which emits endOfInput once, after the last line.
 */
#include "SoakStdinReader.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

SoakStdinReader::SoakStdinReader(int descriptor, QObject *parent)
    : QObject(parent)
    , fd(descriptor)
{
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this]() { readAvailable(); });
    // A closed descriptor is an input that has already ended.
    if (::fcntl(fd, F_GETFD) == -1) {
        notifier->setEnabled(false);
        // Deferred to the next turn, so the creator can connect to endOfInput first.
        QTimer::singleShot(0, this, [this]() { finish(); });
    }
}

SoakStdinReader::~SoakStdinReader() = default;

void SoakStdinReader::readAvailable()
{
    if (ended)
        return;
    char chunk[4096];
    // One read per activation: a second could block on an empty descriptor, and the notifier fires
    // again while bytes remain.
    const ssize_t n = ::read(fd, chunk, sizeof(chunk));
    if (n < 0) {
        if (errno == EINTR || errno == EAGAIN)
            return;
        finish();
        return;
    }
    if (n == 0) {
        finish();
        return;
    }
    buffer.append(chunk, int(n));
    int end;
    while ((end = buffer.indexOf('\n')) >= 0) {
        QByteArray line = buffer.left(end);
        buffer.remove(0, end + 1);
        // This is the tail of an overlong line whose start was cleared; normal reading resumes
        // after it.
        if (dropping) {
            dropping = false;
            continue;
        }
        if (line.endsWith('\r'))
            line.chop(1);
        emit lineRead(line);
        if (ended)
            return;
    }
    if (buffer.size() > kMaxLine) {
        buffer.clear();
        dropping = true;
    }
}

void SoakStdinReader::finish()
{
    if (ended)
        return;
    notifier->setEnabled(false);
    if (!buffer.isEmpty() && !dropping) {
        QByteArray line = buffer;
        buffer.clear();
        if (line.endsWith('\r'))
            line.chop(1);
        emit lineRead(line);
    }
    buffer.clear();
    ended = true;
    emit endOfInput();
}

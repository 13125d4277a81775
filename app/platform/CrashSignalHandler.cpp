#include "platform/CrashSignalHandler.h"

#include "TraceHub.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QtDebug>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

namespace {

const int kCrashSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS};

// The executable's path in the system's encoding, prepared before any crash
// so that the handler neither converts nor allocates.
constexpr std::size_t kPathCapacity = 4096;
char executablePath[kPathCapacity];
bool executablePathReady = false;

// The two log lines of the handler, in the log file's record form. What
// does not change (level, user, function, message texts) is composed by
// install(); the handler fills in the time and the signal number and writes
// each line with one write() to the log file, opened for appending.
constexpr std::size_t kLineCapacity = 1024;
char logFilePath[kPathCapacity];
bool logFileReady = false;
char linePrefix[16] = "{\"Level\":\"";
char lineAfterLevelTime[kLineCapacity]; // MAJOR MSG","Time":"
char lineAfterTime[kLineCapacity];      // ","UserName":"..","Function":"handler","Message":"
long utcOffsetSeconds = 0;
const char kCaughtText[] = "Caught Exception: ";
// The line feed of the message is written as a space, as the logger writes
// every control character, so the record stays one line.
const char kCaughtEnd[] = " \"}\n";
const char kRestartText[] = "!!!!!!!!!!!!!!!!traceHub->macHandleCrash()\"}\n";

// Appends `text` at `at` without passing `end`; returns the new end.
char *put(char *at, const char *end, const char *text)
{
    while (*text && at < end)
        *at++ = *text++;
    return at;
}

char *putNumber(char *at, const char *end, long value, int width)
{
    char digits[24];
    int count = 0;
    const bool negative = value < 0;
    unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude && count < 23);
    while (count < width && count < 23)
        digits[count++] = '0';
    if (negative && at < end)
        *at++ = '-';
    while (count > 0 && at < end)
        *at++ = digits[--count];
    return at;
}

// "yyyy-MM-dd hh:mm:ss.zzz" of the local time, from the clock and the
// offset taken at install (days to a civil date by plain arithmetic).
char *putLocalTime(char *at, const char *end)
{
    struct timespec now;
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
        now.tv_sec = 0;
        now.tv_nsec = 0;
    }
    const long long local = static_cast<long long>(now.tv_sec) + utcOffsetSeconds;
    long long days = local / 86400;
    long long second = local % 86400;
    if (second < 0) {
        second += 86400;
        --days;
    }
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    const long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    at = putNumber(at, end, long(year), 4);
    at = put(at, end, "-");
    at = putNumber(at, end, long(month), 2);
    at = put(at, end, "-");
    at = putNumber(at, end, long(day), 2);
    at = put(at, end, " ");
    at = putNumber(at, end, long(second / 3600), 2);
    at = put(at, end, ":");
    at = putNumber(at, end, long(second / 60 % 60), 2);
    at = put(at, end, ":");
    at = putNumber(at, end, long(second % 60), 2);
    at = put(at, end, ".");
    return putNumber(at, end, long(now.tv_nsec / 1000000), 3);
}

// Writes one record line whose message is `text` (and the signal number
// when `signalNumber` is not negative), with a single write().
void writeLogLine(const char *text, int signalNumber, const char *tail)
{
    if (!logFileReady)
        return;
    char line[kLineCapacity * 2 + 128];
    const char *end = line + sizeof line;
    char *at = put(line, end, linePrefix);
    at = put(at, end, lineAfterLevelTime);
    at = putLocalTime(at, end);
    at = put(at, end, lineAfterTime);
    at = put(at, end, text);
    if (signalNumber >= 0)
        at = putNumber(at, end, signalNumber, 1);
    at = put(at, end, tail);
    const int fd = ::open(logFilePath, O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return;
    const ssize_t written = ::write(fd, line, std::size_t(at - line));
    (void)written;
    ::close(fd);
}

// Latin-1 text with control characters as spaces, as the logger writes it.
QByteArray loggedText(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x0001 && u <= 0x001F) || u == 0x007F)
            out.append(' ');
        else
            out.append(u <= 0xFF ? char(u) : '?');
    }
    return out;
}

void prepareLogLines()
{
    logFileReady = false;
    const QByteArray path = QFile::encodeName(TraceHub::getSysTraceHub()->getLogFileName());
    if (path.isEmpty() || std::size_t(path.size()) >= kPathCapacity)
        return;
    std::memcpy(logFilePath, path.constData(), std::size_t(path.size()) + 1);

    QString user = QString::fromUtf8(qgetenv("USER").constData());
    if (user.isEmpty())
        user = QString::fromUtf8(qgetenv("USERNAME").constData());
    const QByteArray levelTime = QByteArray("MAJOR MSG\",\"Time\":\"");
    const QByteArray afterTime = QByteArray("\",\"UserName\":\"") + loggedText(user)
        + QByteArray("\",\"Function\":\"handler\",\"Message\":\"");
    if (std::size_t(afterTime.size()) >= kLineCapacity)
        return;
    std::memcpy(lineAfterLevelTime, levelTime.constData(), std::size_t(levelTime.size()) + 1);
    std::memcpy(lineAfterTime, afterTime.constData(), std::size_t(afterTime.size()) + 1);
    utcOffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();
    logFileReady = true;
}

// A stack of its own for the handler, so a stack overflow of the main
// thread can still be handled.
char *alternateStack = nullptr;

pid_t forkInHandler()
{
#if defined(__GLIBC__) && defined(__GLIBC_PREREQ)
#if __GLIBC_PREREQ(2, 34)
    // Unlike fork(), _Fork() runs no at-fork handlers (malloc's among
    // them), so it cannot deadlock on a lock the crashed thread held.
    return _Fork();
#else
    return fork();
#endif
#else
    return fork();
#endif
}

void captureExecutablePath()
{
    QString path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        path = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty() || std::size_t(native.size()) >= kPathCapacity) {
        qWarning() << "Crash restart disabled: no usable executable path" << path;
        executablePathReady = false;
        return;
    }
    std::memcpy(executablePath, native.constData(), std::size_t(native.size()) + 1);
    executablePathReady = true;
}

void installAlternateStack()
{
    if (alternateStack)
        return;
    const std::size_t size = std::size_t(SIGSTKSZ) < 65536 ? 65536 : std::size_t(SIGSTKSZ);
    alternateStack = static_cast<char *>(std::malloc(size));
    if (!alternateStack)
        return;
    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = alternateStack;
    stack.ss_size = size;
    stack.ss_flags = 0;
    if (sigaltstack(&stack, nullptr) != 0) {
        std::free(alternateStack);
        alternateStack = nullptr;
    }
}

} // namespace

void CrashSignalHandler::install()
{
    captureExecutablePath();
    prepareLogLines();
    installAlternateStack();

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = &CrashSignalHandler::handle;
    sigemptyset(&action.sa_mask);
    for (int number : kCrashSignals)
        sigaddset(&action.sa_mask, number);
    // A fault inside the handler itself then ends the process the default way.
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (int number : kCrashSignals)
        sigaction(number, &action, nullptr);

    struct sigaction ignore;
    std::memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

void CrashSignalHandler::handle(int signalNumber)
{
    const int savedErrno = errno;
    writeLogLine(kCaughtText, signalNumber, kCaughtEnd);
    if (TraceHub::handlerCrash() && executablePathReady) {
        const pid_t child = forkInHandler();
        if (child == 0) {
            // The new program starts with no signal blocked and the default
            // action for every signal this program changed.
            struct sigaction byDefault;
            std::memset(&byDefault, 0, sizeof byDefault);
            byDefault.sa_handler = SIG_DFL;
            sigemptyset(&byDefault.sa_mask);
            for (int number : kCrashSignals)
                sigaction(number, &byDefault, nullptr);
            sigaction(SIGPIPE, &byDefault, nullptr);
            sigset_t none;
            sigemptyset(&none);
            sigprocmask(SIG_SETMASK, &none, nullptr);

            char *const arguments[] = {executablePath, nullptr};
            execv(executablePath, arguments);
            _exit(127);
        }
        if (child > 0)
            writeLogLine(kRestartText, -1, "");
    }
    errno = savedErrno;
    _exit(0);
}

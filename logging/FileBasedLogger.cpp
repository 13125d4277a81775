#include "FileBasedLogger.h"

#include "LogClock.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const logLevelStrArray[8] = {
    "FATAL",
    "CRITICAL",
    "ERROR",
    "MAJOR WARNING",
    "MAJOR MSG",
    "MINOR WARNING",
    "MINOR MSG",
    "DETAIL MSG",
};

// The level names of the plain line, left-justified to 13 columns.
const char *const paddedLevelArray[8] = {
    "FATAL        ",
    "CRITICAL     ",
    "ERROR        ",
    "MAJOR WARNING",
    "MAJOR MSG    ",
    "MINOR WARNING",
    "MINOR MSG    ",
    "DETAIL MSG   ",
};

const char *levelText(TraceHub::LogLevel level, bool padded)
{
    const int index = static_cast<int>(level);
    if (index < 0 || index > 7)
        return padded ? "             " : "";
    return padded ? paddedLevelArray[index] : logLevelStrArray[index];
}

enum class Controls { Keep, AsSpaces };

// Appends the Latin-1 bytes of `text` in one pass: every character Latin-1
// cannot hold (a surrogate pair counts as one) becomes "?", and with
// Controls::AsSpaces every control character U+0001-U+001F and U+007F becomes
// a space (control characters would start a line of their own or garble it).
void appendLatin1(QByteArray &line, const QString &text, Controls controls)
{
    const int size = text.size();
    const int start = line.size();
    line.resize(start + size);
    char *out = line.data() + start;
    const ushort *in = text.utf16();
    const bool spaces = controls == Controls::AsSpaces;
    for (int i = 0; i < size; ++i) {
        const ushort c = in[i];
        if (c < 0x80) {
            *out++ = (spaces && ((c >= 0x01 && c <= 0x1F) || c == 0x7F)) ? ' ' : static_cast<char>(c);
        } else if (c <= 0xFF) {
            *out++ = static_cast<char>(c);
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(in[i + 1]))
                ++i;
            *out++ = '?';
        }
    }
    line.resize(int(out - line.constData()));
}

QString environmentText(const char *name)
{
    const QByteArray value = qgetenv(name);
    // Read as UTF-8 up to the first zero byte.
    return QString::fromUtf8(value.constData());
}

QString userName()
{
    QString user = environmentText("USER");
    if (user.isEmpty())
        user = environmentText("USERNAME");
    return user;
}

void appendDigits(char *out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// The text "yyyy-MM-dd hh:mm:ss" of one local second, kept per thread and
// logger: every line of the same second reuses it.
struct SecondText {
    quint64 logger = 0;
    qint64 second = std::numeric_limits<qint64>::min();
    char text[19];
};
thread_local SecondText secondText;

// Writes "yyyy-MM-dd hh:mm:ss" for `local` seconds since 1970-01-01 local
// time; false for a year outside 1000..9999 (the caller formats such a time
// through QDateTime).
bool formatLocalSecond(qint64 local, char *out)
{
    qint64 days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    const int inDay = int(local - days * 86400);
    // Civil date from a day count (proleptic Gregorian calendar).
    days += 719468;
    const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = int(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    if (year < 1000 || year > 9999)
        return false;
    appendDigits(out, int(year), 4);
    out[4] = '-';
    appendDigits(out + 5, month, 2);
    out[7] = '-';
    appendDigits(out + 8, day, 2);
    out[10] = ' ';
    appendDigits(out + 11, inDay / 3600, 2);
    out[13] = ':';
    appendDigits(out + 14, inDay / 60 % 60, 2);
    out[16] = ':';
    appendDigits(out + 17, inDay % 60, 2);
    return true;
}

std::atomic<quint64> nextLoggerSerial{1};

} // namespace

FileBasedLogger::FileBasedLogger(bool append)
    : append(append)
    , opened(false)
    , file(nullptr)
    , descriptor(-1)
    , serial(nextLoggerSerial.fetch_add(1))
{
}

FileBasedLogger::~FileBasedLogger()
{
    closeFile();
}

void FileBasedLogger::moduleRegistered(QString, int)
{
}

void FileBasedLogger::start()
{
    if (opened)
        return;
    const QString name = getFileName();
    file = new QFile(name);
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Text;
    mode |= append ? QIODevice::Append : QIODevice::Truncate;
    // Log files are the user's own (mode 0600), also one left by an older
    // version with wider rights; a link in the file's place is not followed.
    const QByteArray native = QFile::encodeName(name);
    const int fd = ::open(native.constData(),
                          O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (append ? O_APPEND : O_TRUNC), 0600);
    if (fd >= 0)
        ::fchmod(fd, 0600);
    if (fd >= 0 && file->open(fd, mode, QFileDevice::AutoCloseHandle)) {
        opened = true;
        descriptor = file->handle();
        user.clear();
        appendLatin1(user, userName(), Controls::Keep);
        return;
    }
    if (fd >= 0)
        ::close(fd);
    qWarning() << "Unable to open log file \"" << name << "\"!";
    delete file;
    file = nullptr;
}

void FileBasedLogger::stop()
{
    closeFile();
}

void FileBasedLogger::closeFile()
{
    if (!opened)
        return;
    file->close();
    delete file;
    file = nullptr;
    descriptor = -1;
    opened = false;
}

void FileBasedLogger::appendLocalTime(QByteArray &line, bool withDate) const
{
    if (!LogClock::isSystemClock()) {
        const QDateTime now = LogClock::now();
        line += now.toString(withDate ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                      : QStringLiteral("hh:mm:ss.zzz"))
                    .toLatin1();
        return;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = now >= 0 ? now / 1000 : (now - 999) / 1000;
    const int millisecond = int(now - second * 1000);
    SecondText &cache = secondText;
    if (cache.logger != serial || cache.second != second) {
        // Offsets change only on whole seconds.
        const qint64 offset = QDateTime::fromMSecsSinceEpoch(now).offsetFromUtc();
        if (!formatLocalSecond(second + offset, cache.text)) {
            cache.logger = 0;
            line += QDateTime::fromMSecsSinceEpoch(now + offset * 1000, Qt::UTC)
                        .toString(withDate ? QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")
                                           : QStringLiteral("hh:mm:ss.zzz"))
                        .toLatin1();
            return;
        }
        cache.logger = serial;
        cache.second = second;
    }
    char stamp[23];
    std::memcpy(stamp, cache.text, 19);
    stamp[19] = '.';
    appendDigits(stamp + 20, millisecond, 3);
    if (withDate)
        line.append(stamp, 23);
    else
        line.append(stamp + 11, 12);
}

QString FileBasedLogger::moduleName(int module) const
{
    if (!owner || module < 0)
        return QString();
    const QList<QString> names = owner->getRegisteredModules();
    return module < names.size() ? names.at(module) : QString();
}

void FileBasedLogger::writeLine(const QByteArray &line)
{
    // One write(2) of the whole line, unbuffered: the line is in the file
    // before the call returns. Errors are ignored; a failed write loses
    // this line only.
    QMutexLocker locker(&writeMutex);
    const char *data = line.constData();
    std::size_t left = std::size_t(line.size());
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += written;
        left -= std::size_t(written);
    }
}

void FileBasedLogger::log(int module, TraceHub::LogLevel level, QString text)
{
    if (!opened)
        return;
    const QString name = moduleName(module);
    QByteArray line;
    line.reserve(32 + name.size() + text.size());
    line.append(levelText(level, true), 13);
    line += ' ';
    appendLocalTime(line, false);
    line += ' ';
    appendLatin1(line, name, Controls::AsSpaces);
    line.append(" : ", 3);
    appendLatin1(line, text, Controls::AsSpaces);
    line += '\n';
    writeLine(line);
}

void FileBasedLogger::logEx(int, TraceHub::LogLevel level, QString function, QString text)
{
    if (!opened)
        return;
    // Values go in as they are: quotes and backslashes are not escaped.
    QByteArray line;
    line.reserve(96 + user.size() + function.size() + text.size());
    line += "{\"Level\":\"";
    line += levelText(level, false);
    line += "\",\"Time\":\"";
    appendLocalTime(line, true);
    line += "\",\"UserName\":\"";
    line += user;
    line += "\",\"Function\":\"";
    appendLatin1(line, function, Controls::AsSpaces);
    line += "\",\"Message\":\"";
    appendLatin1(line, text, Controls::AsSpaces);
    line += "\"}\n";
    writeLine(line);
}

bool FileBasedLogger::writesConcurrently() const
{
    return true;
}

QString FileBasedLogger::getLogPath()
{
    return QFileInfo(getFileName()).absolutePath();
}

QString FileBasedLogger::getCrashRecordFile()
{
    return getLogPath() + QStringLiteral("/crash");
}

QString FileBasedLogger::getLogFileName()
{
    return getFileName();
}

#include "FileBasedLogger.h"

#include "LogClock.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

#include <limits>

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

QString levelName(TraceHub::LogLevel level)
{
    const int index = static_cast<int>(level);
    if (index < 0 || index > 7)
        return QString();
    return QString::fromLatin1(logLevelStrArray[index]);
}

// Control characters would start a line of their own (CR, LF) or garble it;
// they are written as a space.
QString withoutControls(QString text)
{
    QChar *data = text.data();
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const ushort c = data[i].unicode();
        if ((c >= 0x0001 && c <= 0x001F) || c == 0x007F)
            data[i] = QLatin1Char(' ');
    }
    return text;
}

// Latin-1 bytes of the text; every other character (a surrogate pair counts
// as one) becomes "?". A newline is appended.
QByteArray latin1Line(const QString &line)
{
    QByteArray out;
    out.reserve(line.size() + 1);
    const int size = line.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = line.at(i);
        if (c.unicode() <= 0xFF) {
            out.append(static_cast<char>(c.unicode()));
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < size && line.at(i + 1).isLowSurrogate())
            ++i;
        out.append('?');
    }
    out.append('\n');
    return out;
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

} // namespace

FileBasedLogger::FileBasedLogger(bool append)
    : append(append)
    , opened(false)
    , file(nullptr)
    , offsetSecond(std::numeric_limits<qint64>::min())
    , offsetMs(0)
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
    if (file->open(mode)) {
        opened = true;
        return;
    }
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
    opened = false;
}

QDateTime FileBasedLogger::localNow()
{
    if (!LogClock::isSystemClock())
        return LogClock::now();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = now >= 0 ? now / 1000 : (now - 999) / 1000;
    if (second != offsetSecond) {
        // Offsets change only on whole seconds.
        offsetSecond = second;
        offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(now).offsetFromUtc()) * 1000;
    }
    return QDateTime::fromMSecsSinceEpoch(now + offsetMs, Qt::UTC);
}

QString FileBasedLogger::moduleName(int module) const
{
    if (!owner || module < 0)
        return QString();
    const QList<QString> names = owner->getRegisteredModules();
    return module < names.size() ? names.at(module) : QString();
}

void FileBasedLogger::writeLine(const QString &line)
{
    // One write of the whole line, then flush: the line is in the file
    // before the call returns. Results are ignored; a failed write loses
    // this line only.
    file->write(latin1Line(line));
    file->flush();
}

void FileBasedLogger::log(int module, TraceHub::LogLevel level, QString text)
{
    if (!opened)
        return;
    QString line;
    line.reserve(40 + text.size());
    line += levelName(level).leftJustified(13, QLatin1Char(' '));
    line += QLatin1Char(' ');
    line += localNow().toString(QStringLiteral("hh:mm:ss.zzz"));
    line += QLatin1Char(' ');
    line += withoutControls(moduleName(module));
    line += QLatin1String(" : ");
    line += withoutControls(text);
    writeLine(line);
}

void FileBasedLogger::logEx(int, TraceHub::LogLevel level, QString function, QString text)
{
    if (!opened)
        return;
    // Values go in as they are: quotes and backslashes are not escaped.
    QString line;
    line.reserve(96 + function.size() + text.size());
    line += QLatin1String("{\"Level\":\"");
    line += levelName(level);
    line += QLatin1String("\",\"Time\":\"");
    line += localNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    line += QLatin1String("\",\"UserName\":\"");
    line += userName();
    line += QLatin1String("\",\"Function\":\"");
    line += withoutControls(function);
    line += QLatin1String("\",\"Message\":\"");
    line += withoutControls(text);
    line += QLatin1String("\"}");
    writeLine(line);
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

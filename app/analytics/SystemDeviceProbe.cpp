/*
 * Reads facts about the computer from the operating system, with the macOS or the other branch
 * chosen when the program is built. The methods share no state and can be called in any order. A
 * failed query is not reported as an error: it comes back as 0, a null string or a 0x0 size, so a
 * caller has to treat these as "not known".
 */
#include "analytics/SystemDeviceProbe.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <sys/utsname.h>
#include <unistd.h>

#ifdef Q_OS_MACOS
#include <cstdio>
#include <sys/sysctl.h>
#include <sys/types.h>
#endif

namespace {

constexpr int kBrandCapacity = 100; // the brand text is at most 99 characters

// The leading decimal integer of the text, 0 when there is none.
[[maybe_unused]] int leadingNumber(const QByteArray &text)
{
    // Stopping at nine digits keeps the number at 999999999 or less, which fits an int. "18-amd64"
    // gives 18.
    int end = 0;
    while (end < text.size() && text.at(end) >= '0' && text.at(end) <= '9' && end < 9)
        ++end;
    return end == 0 ? 0 : text.left(end).toInt();
}

} // namespace

QString SystemDeviceProbe::osWord() const
{
#ifdef Q_OS_MACOS
    return QStringLiteral("MAC");
#else
    return QStringLiteral("Linux");
#endif
}

QString SystemDeviceProbe::userAgentPrefix() const
{
#ifdef Q_OS_MACOS
    return QStringLiteral("Macintosh; Intel Mac OS X ");
#else
    return QStringLiteral("X11; Linux ");
#endif
}

int SystemDeviceProbe::productVersionPart(int part) const
{
    // The number goes into the awk command as a field and into the list index below, so it has to
    // be checked before either branch runs.
    if (part < 1 || part > 3)
        return 0;
#ifdef Q_OS_MACOS
    char command[128];
    std::snprintf(command, sizeof command, "sw_vers -productVersion | awk -F '.' '{print $%d}'", part);
    FILE *pipe = popen(command, "r");
    if (!pipe)
        return 0;
    char line[16] = {0};
    int value = 0;
    // When the command prints nothing, fgets returns null and value keeps its 0.
    if (std::fgets(line, sizeof line, pipe) && std::sscanf(line, "%d", &value) != 1)
        value = 0;
    // A pipe opened by popen has to be closed with pclose, which also waits for the child process.
    pclose(pipe);
    return value;
#else
    struct utsname names;
    if (uname(&names) != 0)
        return 0;
    // "6.1.0-18-amd64": the dotted numbers before the first other sign.
    const QList<QByteArray> parts = QByteArray(names.release).split('.');
    // "6.1.0-18-amd64" splits into "6", "1" and "0-18-amd64", giving 6, 1 and 0. A release with
    // fewer parts gives 0 for the absent ones.
    return part <= parts.size() ? leadingNumber(parts.at(part - 1)) : 0;
#endif
}

QString SystemDeviceProbe::kernelVersion() const
{
    struct utsname names;
    if (uname(&names) != 0)
        return QString();
    return QString::fromLocal8Bit(names.release);
}

QString SystemDeviceProbe::cpuBrand() const
{
#ifdef Q_OS_MACOS
    char brand[kBrandCapacity] = {0};
    // One byte is held back, so the zero-filled buffer still ends in a terminator when the text
    // takes all the offered room.
    size_t size = sizeof brand - 1;
    if (sysctlbyname("machdep.cpu.brand_string", brand, &size, nullptr, 0) != 0)
        return QString();
    return QString::fromLocal8Bit(brand);
#else
    QFile info(QStringLiteral("/proc/cpuinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return QString();
    // Bounded: the first processor's lines come first.
    for (int i = 0; i < 200 && !info.atEnd(); ++i) {
        const QByteArray line = info.readLine(1024);
        if (line.startsWith("model name")) {
            const int colon = line.indexOf(':');
            if (colon < 0)
                break;
            // The cut to 99 counts bytes, before the text is decoded.
            return QString::fromLocal8Bit(line.mid(colon + 1).trimmed().left(kBrandCapacity - 1));
        }
    }
    return QString();
#endif
}

long SystemDeviceProbe::availableProcessors() const
{
#ifdef Q_OS_MACOS
    int count = 0;
    size_t size = sizeof count;
    return sysctlbyname("hw.availcpu", &count, &size, nullptr, 0) == 0 ? count : 0;
#else
    // sysconf answers -1 when it cannot tell, which becomes 0 here.
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? count : 0;
#endif
}

long SystemDeviceProbe::allProcessors() const
{
#ifdef Q_OS_MACOS
    int count = 0;
    size_t size = sizeof count;
    return sysctlbyname("hw.ncpu", &count, &size, nullptr, 0) == 0 ? count : 0;
#else
    const long count = sysconf(_SC_NPROCESSORS_CONF);
    return count > 0 ? count : 0;
#endif
}

quint64 SystemDeviceProbe::memoryBytes() const
{
#ifdef Q_OS_MACOS
    quint64 bytes = 0;
    size_t size = sizeof bytes;
    return sysctlbyname("hw.memsize", &bytes, &size, nullptr, 0) == 0 ? bytes : 0;
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    // Both factors are widened before the product, since long may have 32 bits: 1048576 pages of
    // 4096 bytes are 4294967296, one more than 32 bits hold.
    return static_cast<quint64>(pages) * static_cast<quint64>(pageSize);
#endif
}

QSize SystemDeviceProbe::primaryScreenSize() const
{
    // The cast gives null for a plain QCoreApplication and for no application at all, so the
    // screen is asked for only when QtGui is running.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QSize(0, 0);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(0, 0);
    const QRect geometry = screen->geometry();
    // QRect::right() is left + width - 1, so the 1 is added back: a screen from 0 to 1919 is 1920
    // wide.
    return QSize(geometry.right() - geometry.left() + 1, geometry.bottom() - geometry.top() + 1);
}

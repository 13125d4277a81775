/*
 * Turns environment variables into start-up overrides. Each reader treats an unset or empty
 * variable as absent, checks a set one, and either returns it or logs it through reportIgnored()
 * and falls back to the production value. The three port readers share portVariable(), and
 * parsePort() is the one digit check for them and for the microphone list.
 */
#include "platform/EntryEnvironment.h"

#include "foundation/Util.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char *kHelperVariable = "CAMVOX_HELPER_PROGRAM";
constexpr const char *kHandOverVariable = "CAMVOX_HANDOVER_PORT";
constexpr const char *kCameraHttpVariable = "CAMVOX_CAMERA_HTTP_PORT";
constexpr const char *kCameraHttpsVariable = "CAMVOX_CAMERA_HTTPS_PORT";
constexpr const char *kMicPortsVariable = "CAMVOX_MIC_PORTS";
constexpr const char *kRestartRecordVariable = "CAMVOX_RESTART_RECORD";

bool isSet(const char *name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

QString valueOf(const char *name)
{
    return qEnvironmentVariable(name);
}

} // namespace

QString EntryEnvironment::helperProgram()
{
#ifdef Q_OS_MACOS
    const QString production = QStringLiteral("/Applications/CamvoxGA4HttpServer.app");
#else
    const QString production = QCoreApplication::applicationDirPath() + QStringLiteral("/CamvoxGA4HttpServer");
#endif
    if (!isSet(kHelperVariable))
        return production;
    const QString value = valueOf(kHelperVariable);
    const QFileInfo info(value);
    // The file's existence is not checked, only that the path is absolute and not a folder. A
    // macOS ".app" bundle is a folder, so it is refused here although the production value is one.
    if (info.isDir() || !info.isAbsolute()) {
        reportIgnored(kHelperVariable, value, QStringLiteral("not the absolute path of a file"));
        return production;
    }
    return value;
}

quint16 EntryEnvironment::handOverPort()
{
    return portVariable(kHandOverVariable, kHandOverPort);
}

quint16 EntryEnvironment::cameraHttpPort()
{
    // 0 doubles as parsePort()'s failure value, so setting the variable to "0" is logged as
    // unusable and still yields no override.
    return portVariable(kCameraHttpVariable, 0);
}

quint16 EntryEnvironment::cameraHttpsPort()
{
    return portVariable(kCameraHttpsVariable, 0);
}

QHash<QString, quint16> EntryEnvironment::micPorts()
{
    QHash<QString, quint16> ports;
    if (!isSet(kMicPortsVariable))
        return ports;
    const QString value = valueOf(kMicPortsVariable);
    if (!parseMicPorts(value, &ports)) {
        reportIgnored(kMicPortsVariable, value, QStringLiteral("not a list of brand=port"));
        ports.clear();
    }
    return ports;
}

QString EntryEnvironment::restartRecordFile()
{
    if (!isSet(kRestartRecordVariable))
        return QString();
    const QString value = valueOf(kRestartRecordVariable);
    const QFileInfo info(value);
    // The file itself may be missing, but its folder must already exist.
    if (info.isDir() || !info.isAbsolute() || !info.absoluteDir().exists()) {
        reportIgnored(kRestartRecordVariable, value, QStringLiteral("not a file in an existing folder"));
        return QString();
    }
    return value;
}

quint16 EntryEnvironment::parsePort(const QString &text)
{
    // Five digits at most keep toInt() far from overflow: "99999" converts and is then refused by
    // the range check, while "00080" gives 80.
    if (text.isEmpty() || text.size() > 5)
        return 0;
    // toInt() alone would also accept a sign or surrounding spaces, such as "+80".
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    }
    const int port = text.toInt();
    return port >= 1 && port <= 65535 ? quint16(port) : 0;
}

bool EntryEnvironment::parseMicPorts(const QString &text, QHash<QString, quint16> *ports)
{
    QHash<QString, quint16> parsed;
    const QStringList pairs = text.split(QLatin1Char(','));
    for (const QString &pair : pairs) {
        // The last "=" splits the pair, so a key may contain one: "a=b=5000" gives key "a=b" and
        // port 5000. A result of -1 (no "=") or 0 (nothing before it) fails the whole list, as
        // does the empty pair left by a trailing comma.
        const int equals = pair.lastIndexOf(QLatin1Char('='));
        if (equals <= 0)
            return false;
        const QString key = pair.left(equals).trimmed();
        const quint16 port = parsePort(pair.mid(equals + 1).trimmed());
        if (key.isEmpty() || port == 0)
            return false;
        // A key listed twice keeps its last port.
        parsed.insert(key, port);
    }
    *ports = parsed;
    return !parsed.isEmpty();
}

quint16 EntryEnvironment::portVariable(const char *name, quint16 production)
{
    if (!isSet(name))
        return production;
    const QString value = valueOf(name);
    const quint16 port = parsePort(value);
    if (port == 0) {
        reportIgnored(name, value, QStringLiteral("not a port"));
        return production;
    }
    return port;
}

void EntryEnvironment::reportIgnored(const char *name, const QString &value, const QString &why)
{
    // The three-argument arg() substitutes in one pass, so a "%3" inside the logged value stays as
    // it is.
    Util::writeLog(QStringLiteral("EntryEnvironment"),
                   QStringLiteral("EntryEnvironment .. %1=%2 is %3; the production value stays")
                       .arg(QString::fromLatin1(name), value, why),
                   false, TraceHub::MAJOR_WARNING);
}

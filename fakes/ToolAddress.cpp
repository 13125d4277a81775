/*
 * Builds the address and port options of the command line and checks the text typed for them. The
 * parse functions write their result only on success and a message only when given an error
 * pointer, so a refusal leaves the caller's earlier value as it was. listenFailure() words the
 * message for a port that could not be opened.
 */
#include "ToolAddress.h"

namespace {

// 127.0.0.0/8 as a host-order mask.
constexpr quint32 kLoopbackNet = 0x7f000000u;
constexpr quint32 kLoopbackMask = 0xff000000u;
constexpr quint16 kFirstUnprivilegedPort = 1024;

} // namespace

QCommandLineOption ToolAddress::addressOption()
{
    return QCommandLineOption(QStringLiteral("address"),
                              QStringLiteral("Listening address, any of 127.0.0.0/8 (default 127.0.0.1)."),
                              QStringLiteral("address"), QStringLiteral("127.0.0.1"));
}

QCommandLineOption ToolAddress::portOption(const QString &description, quint16 defaultPort)
{
    return QCommandLineOption(QStringLiteral("port"), description, QStringLiteral("port"),
                              QString::number(defaultPort));
}

bool ToolAddress::isLoopbackIpv4(const QHostAddress &address)
{
    // toIPv4Address also takes an IPv4-mapped IPv6 address: only the plain
    // IPv4 form is meant here.
    bool isIpv4 = false;
    const quint32 value = address.toIPv4Address(&isIpv4);
    return address.protocol() == QAbstractSocket::IPv4Protocol && isIpv4 && (value & kLoopbackMask) == kLoopbackNet;
}

bool ToolAddress::parseAddress(const QString &text, QHostAddress *address, QString *error)
{
    // Text that is no numeric address leaves this null, and a null address fails the check below.
    const QHostAddress parsed(text.trimmed());
    if (!isLoopbackIpv4(parsed)) {
        if (error)
            *error = QStringLiteral("--address %1 is refused: only addresses of 127.0.0.0/8 (this machine, e.g. "
                                    "127.0.0.2) are used")
                         .arg(text);
        return false;
    }
    *address = parsed;
    return true;
}

bool ToolAddress::parsePort(const QString &text, quint16 *port, QString *error)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 10);
    // The range is checked before the cast to 16 bits: 65536 would otherwise wrap to 0, which
    // means any free port.
    if (!ok || value > 65535) {
        if (error)
            *error = QStringLiteral("port %1 is not a number from 0 to 65535").arg(text);
        return false;
    }
    *port = quint16(value);
    return true;
}

QString ToolAddress::listenFailure(const QHostAddress &address, quint16 port, const QString &reason)
{
    // The reason is filled in last, so a percent sign in it is not taken for a place marker.
    QString text = QStringLiteral("cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(reason);
    if (port != 0 && port < kFirstUnprivilegedPort)
        text += QStringLiteral(" (ports below 1024 need root; or choose another port and point the program at it)");
    return text;
}

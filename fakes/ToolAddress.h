#pragma once

#include <QCommandLineOption>
#include <QHostAddress>
#include <QString>

// The listening address and port of the fakes and of the tools that start them (tools/fake*,
// tools/soakpeers, tools/webserve): any address of 127.0.0.0/8, so a fake
// can sit at the address a person types into the program's forms, and
// nothing a tool opens is reachable from outside the machine.
class ToolAddress
{
public:
    // "--address <address>", default 127.0.0.1.
    static QCommandLineOption addressOption();
    // "--port <port>" with the given default and description.
    static QCommandLineOption portOption(const QString &description, quint16 defaultPort);

    // True for an IPv4 address of 127.0.0.0/8 (not IPv6, not ::ffff:127.x).
    static bool isLoopbackIpv4(const QHostAddress &address);

    // An IPv4 address of 127.0.0.0/8; false (and a message for the person
    // who typed it) for anything else: another address, IPv6, a host name.
    static bool parseAddress(const QString &text, QHostAddress *address, QString *error);
    // A port 0..65535 (0: any free port); false (and a message) otherwise.
    static bool parsePort(const QString &text, quint16 *port, QString *error);

    // "cannot listen on <address>:<port>: <reason>", with a hint where the
    // port is below 1024 (root only) or already taken.
    static QString listenFailure(const QHostAddress &address, quint16 port, const QString &reason);
};

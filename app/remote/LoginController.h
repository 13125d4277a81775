#pragma once

#include "remote/HttpRequestHandler.h"
#include "remote/LoginThrottle.h"

#include <QList>
#include <QMap>
#include <QString>

#include <atomic>

class PTZDevice;

namespace tideweb {
class StaticFileController;
}

// Authorises each remote-control request and carries out its command: Basic
// authorisation over HTTP (a request without a command is served as a
// static file), or the command form (a "brenaCommand" header with the
// password in "authorization", which is what the raw "BRENA:" line becomes).
// A command emits its pair (enable, id), and pause, resume and disableAll
// a confirmation; the reply line is written before the action runs.
//
// Thread: service() runs on the connection threads, several at a time; the
// object lives on the GUI thread, where the setters are called. The users
// map is fixed at construction; the pause flag is atomic; the device list
// (not owned) is read only under DeviceListLock. Passwords are compared in
// constant time; no diagnostic line holds a password or an authorization
// value, and a user name is shown only when it names an account (and is
// not that account's password): a password typed into the name field, or a
// raw line whose fields slipped, stays out. Signals are emitted on the
// connection thread.
// Guessing: every failed log-in is recorded per peer address in a
// LoginThrottle and logged (within the peer's log budget); an address with
// many recent failures has its requests held before the check (holdTime).
class LoginController : public tideweb::HttpRequestHandler
{
    Q_OBJECT
public:
    LoginController(const QMap<QString, QString> &users, tideweb::StaticFileController *staticFileController,
                    QObject *parent = nullptr);

    void service(tideweb::HttpRequest &request, tideweb::HttpResponse &response) override;
    qint64 holdTime(tideweb::HttpRequest &request) override;
    // Test seam: the throttle's figures.
    void setThrottleFigures(const LoginThrottle::Figures &figures) { throttle.setFigures(figures); }

    // Recognises the command in `path` and executes it; true for a known
    // command, with `confirm` set for pause, resume and disableAll.
    bool Run(const QString &path, QString group, tideweb::HttpResponse &response, bool *confirm = nullptr);
    static void ResponseNotLogin(tideweb::HttpResponse &response);

    void setRemoteControlEnable(bool paused) { pauseFlag.store(paused); }
    bool isRemoteControlEnabled() const { return pauseFlag.load(); }
    void setDeviceList(QList<PTZDevice> *list) { deviceList.store(list); }

    // Equality of two secrets, in time that does not depend on where they
    // differ (SHA-256 digests compared with CRYPTO_memcmp).
    static bool sameSecret(const QByteArray &given, const QByteArray &stored);

signals:
    void emitHttpRequest(bool enable, int id);
    void emitVerify(bool pass);

private:
    void serviceCommandForm(tideweb::HttpRequest &request, tideweb::HttpResponse &response);
    void serviceBasic(tideweb::HttpRequest &request, tideweb::HttpResponse &response);
    void refuseCommandForm(tideweb::HttpResponse &response);
    QByteArray groupState(int index) const;
    // The user name as diagnostics may show it.
    QString shownName(const QString &name) const;
    void recordFailure(const tideweb::HttpRequest &request, const QString &diagnostic);
    static QByteArray digestOf(const QByteArray &secret);
    static bool sameDigest(const QByteArray &given, const QByteArray &storedDigest);

    const QMap<QString, QString> users;
    // Each account's password digest, made once: a request hashes only what
    // it gives (sameDigest).
    const QMap<QString, QByteArray> digests;
    std::atomic<bool> pauseFlag{false};
    std::atomic<QList<PTZDevice> *> deviceList{nullptr};
    tideweb::StaticFileController *staticFileController = nullptr;
    LoginThrottle throttle;
};

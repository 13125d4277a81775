#pragma once

#include "remote/HttpRequestHandler.h"

#include <QList>
#include <QMap>
#include <QString>

class LoginController;
class PTZDevice;
class QSettings;

namespace tideweb {
class StaticFileController;
}

// The root request handler of the remote-control server: builds the static
// file controller (options from a default-constructed QSettings) and the
// login controller, forwards every request to the login controller and
// relays its signals to the GUI thread.
//
// Thread: lives on the GUI thread, where its setters are called and its
// signals are emitted (queued from the connection threads); service() runs
// on the connection threads. Owns both controllers and the settings object.
class RequestMapper : public tideweb::HttpRequestHandler
{
    Q_OBJECT
public:
    RequestMapper(QObject *parent, const QMap<QString, QString> &users);

    void service(tideweb::HttpRequest &request, tideweb::HttpResponse &response) override;
    // The login controller's hold of a request from a guessing address.
    qint64 holdTime(tideweb::HttpRequest &request) override;

    void setRemoteControlEnable(bool paused);
    void setDeviceList(QList<PTZDevice> *list);
    LoginController *loginController() const { return login; }

signals:
    void emitHttpRequest(bool enable, int id);
    void emitVerify(bool pass);

private slots:
    void handleHttpRequest(bool enable, int id);
    void handleVerify(bool pass);

private:
    QSettings *settings = nullptr;
    tideweb::StaticFileController *staticFiles = nullptr;
    LoginController *login = nullptr;
};

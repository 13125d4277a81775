/*
 * Puts one login controller in front of all requests: service() and holdTime() hand over to it
 * directly on the calling thread. Its two signals come back through the private slots, which emit
 * this object's own signals of the same names, so receivers need to know only the mapper.
 */
#include "remote/RequestMapper.h"

#include "remote/LoginController.h"
#include "remote/StaticFileController.h"

#include <QSettings>

RequestMapper::RequestMapper(QObject *parent, const QMap<QString, QString> &users)
    : tideweb::HttpRequestHandler(parent)
{
    settings = new QSettings(this);
    // Built before the login controller, which takes the pointer. Having this object as parent,
    // all three are deleted with it.
    staticFiles = new tideweb::StaticFileController(settings, this);
    login = new LoginController(users, staticFiles, this);
    // Emitted on connection threads: these connections are queued.
    connect(login, &LoginController::emitHttpRequest, this, &RequestMapper::handleHttpRequest);
    connect(login, &LoginController::emitVerify, this, &RequestMapper::handleVerify);
}

void RequestMapper::service(tideweb::HttpRequest &request, tideweb::HttpResponse &response)
{
    login->service(request, response);
}

qint64 RequestMapper::holdTime(tideweb::HttpRequest &request)
{
    return login->holdTime(request);
}

void RequestMapper::setRemoteControlEnable(bool paused)
{
    login->setRemoteControlEnable(paused);
}

void RequestMapper::setDeviceList(QList<PTZDevice> *list)
{
    login->setDeviceList(list);
}

void RequestMapper::handleHttpRequest(bool enable, int id)
{
    emit emitHttpRequest(enable, id);
}

void RequestMapper::handleVerify(bool pass)
{
    emit emitVerify(pass);
}

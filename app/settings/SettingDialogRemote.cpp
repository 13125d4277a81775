// The settings dialog's HTTP Request page: the remote-control password and
// port, the server's opening and closing, and the relays of verified remote
// commands to the main window. The password is never logged or shown.
#include "settings/SettingDialog.h"

#include "foundation/Util.h"
#include "remote/HttpListener.h"
#include "remote/RequestMapper.h"
#include "settings/HttpRequestPasswordDialog.h"
#include "settings/HttpRequestPortDialog.h"

#include <QSettings>

namespace {

const QString kFixedAccount = QStringLiteral("raviz");
const QString kHttpGroup = QStringLiteral("Http");
const QString kPortKey = QStringLiteral("port");
const QString kPasswordKey = QStringLiteral("CertificateEx");
// Written by earlier versions; read, never written or removed.
const QString kLegacyPasswordKey = QStringLiteral("certificate");
const QString kDefaultPort = QStringLiteral("80");

tideweb::HttpServerConfig &listenerConfig()
{
    static tideweb::HttpServerConfig config;
    return config;
}

void logRelay(const char *function, const QString &text)
{
    Util::writeLog(QString::fromLatin1(function), text, false, TraceHub::MAJOR_MSG);
}

} // namespace

void SettingDialog::setListenerConfig(const tideweb::HttpServerConfig &config)
{
    listenerConfig() = config;
}

quint16 SettingDialog::listeningPort() const
{
    return httpListener && httpListener->isListening() ? httpListener->serverPort() : 0;
}

void SettingDialog::writeHttp(const QString &key, const QVariant &value)
{
    Util::beginGroup(settings, kHttpGroup);
    settings->setValue(key, value);
    settings->endGroup();
}

void SettingDialog::loadHttpRequestPort()
{
    Util::beginGroup(settings, kHttpGroup);
    if (!settings->contains(kPortKey))
        settings->setValue(kPortKey, kDefaultPort);
    const QString port = settings->value(kPortKey).toString();
    settings->endGroup();
    httpPort = port;
    httpRequestPortDialog->setPortLineEdit(port);
}

void SettingDialog::loadHttpRequestPassword()
{
    Util::beginGroup(settings, kHttpGroup);
    // An earlier version's file: the password only under the legacy key. It
    // is carried over encrypted before the empty default would hide it, so
    // an upgrade keeps remote control; the legacy key stays as it is.
    QString legacy;
    if (settings->value(kPasswordKey).toString().isEmpty()) {
        const QVariant old = settings->value(kLegacyPasswordKey);
        if (!old.toString().isEmpty())
            legacy = Util::brenaDecrypt(old);
        if (!legacy.isEmpty())
            settings->setValue(kPasswordKey, Util::brenaEncrypt(legacy));
    }
    if (!settings->contains(kPasswordKey))
        settings->setValue(kPasswordKey, Util::brenaEncrypt(QString()));
    const QVariant stored = settings->value(kPasswordKey);
    const QString password = stored.toString().isEmpty() ? legacy : Util::brenaDecrypt(stored);
    settings->endGroup();
    httpRequestPasswordDialog->setPasswordLineEdit(password);
    httpUsers[kFixedAccount] = password;
    configHttpRequest();
}

void SettingDialog::configHttpRequest()
{
    const bool on = !httpUsers.value(kFixedAccount).isEmpty();
    if (on) {
        if (hasPermission) {
            RestrictedUsernameWidget->hide();
            RestrictedPasswordWidget->hide();
            RestrictedPortWidget->hide();
        }
        ResetPasswordHintLabel->setStyleSheet(
            QStringLiteral("color: #6a6a6a; font: 13px \"Arial\"; background-color: transparent;"));
        HttpRequestComboBox->setCurrentIndex(0);
        openHttpListener(httpPort);
    } else {
        RestrictedUsernameWidget->show();
        RestrictedPasswordWidget->show();
        RestrictedPortWidget->show();
        ResetPasswordHintLabel->setStyleSheet(
            QStringLiteral("color: #ffffff; font: 13px \"Arial\"; background-color: transparent;"));
        HttpRequestComboBox->setCurrentIndex(1);
        closeHttpListener();
    }
}

void SettingDialog::openHttpListener(const QString &port)
{
    closeHttpListener();
    requestMapper = new RequestMapper(this, httpUsers);
    requestMapper->setDeviceList(deviceList);
    connect(requestMapper, &RequestMapper::emitHttpRequest, this, &SettingDialog::handleHttpRequest);
    connect(requestMapper, &RequestMapper::emitVerify, this, &SettingDialog::handleVerify);
    httpListener = new tideweb::HttpListener(requestMapper, this);
    httpListener->setConfig(listenerConfig());
    // Text that is no number, or a number beyond 16 bits, gives 0 (as the
    // dialog refuses 65536 and more, only a stored file can hold one).
    bool number = false;
    const uint value = port.toUInt(&number, 10);
    const quint16 portNumber = number && value <= 65535 ? quint16(value) : 0;
    const bool pass = httpListener->listen(portNumber);
    handlePortCheck(port, pass);
}

void SettingDialog::closeHttpListener()
{
    remoteControlEnable = false;
    if (httpListener) {
        // Every connection thread has finished once close returns, so the
        // mapper below serves no request any more.
        httpListener->close();
        httpListener->deleteLater();
        httpListener = nullptr;
    }
    if (requestMapper) {
        // A command of this mapper still queued to us is dropped.
        disconnect(requestMapper, &RequestMapper::emitHttpRequest, this, &SettingDialog::handleHttpRequest);
        disconnect(requestMapper, &RequestMapper::emitVerify, this, &SettingDialog::handleVerify);
        requestMapper->deleteLater();
        requestMapper = nullptr;
    }
}

void SettingDialog::handlePortCheck(const QString &port, bool pass)
{
    if (!pass) {
        httpRequestPortDialog->handlePortCheck(port, false);
        return;
    }
    httpPort = port;
    httpRequestPortDialog->setPortLineEdit(httpPort);
    httpRequestPortDialog->handlePortCheck(port, true);
    httpRequestPortDialog->close();
    writeHttp(kPortKey, port);
}

void SettingDialog::on_HttpRequestComboBox_currentIndexChanged(int index)
{
    reportUsage("Event_HttpRequestEnable", index);
    if (index != 0) {
        setHttpRequestPassword(kFixedAccount, QString());
        setHttpRequestPort(kDefaultPort);
        return;
    }
    if (httpComboHighlighted)
        httpRequestPasswordDialog->show();
}

void SettingDialog::on_HttpRequestComboBox_highlighted(int)
{
    httpComboHighlighted = true;
}

void SettingDialog::setHttpRequestPassword(const QString &account, const QString &password)
{
    httpUsers.clear();
    httpUsers.insert(account, password);
    writeHttp(kPasswordKey, Util::brenaEncrypt(password));
    httpRequestPasswordDialog->setPasswordLineEdit(password);
    configHttpRequest();
}

void SettingDialog::setHttpRequestPort(const QString &port)
{
    if (!httpUsers.value(kFixedAccount).isEmpty()) {
        openHttpListener(port);
        return;
    }
    httpPort = kDefaultPort;
    writeHttp(kPortKey, kDefaultPort);
}

void SettingDialog::setHttpRequestEnable(bool isEnable)
{
    HttpRequestComboBox->setCurrentIndex(isEnable ? 0 : 1);
}

void SettingDialog::handleHttpRequest(bool enable, int id)
{
    logRelay("handleHttpRequest",
             QStringLiteral("handleHttpRequest .. enable=%1, id=%2").arg(enable ? 1 : 0).arg(id));
    if (id == -1) {
        // A pause or resume: the main window hears of it from handleVerify.
        remoteControlEnable = enable;
        if (requestMapper)
            requestMapper->setRemoteControlEnable(enable);
        return;
    }
    reportUsage("Event_HttpRequestReceived", enable ? QStringLiteral("enable") : QStringLiteral("disable"), id);
    emit emitHttpRequest(enable, id);
}

void SettingDialog::handleVerify(bool pass)
{
    logRelay("handleVerify", QStringLiteral("handleVerify .. pass=%1").arg(pass ? 1 : 0));
    if (!pass)
        return;
    reportUsage("Event_HttpRequestReceived", remoteControlEnable ? QStringLiteral("pause") : QStringLiteral("resume"));
    emit emitHttpRequest(remoteControlEnable, -1);
}

void SettingDialog::setRemoteControlEnable(bool enable)
{
    remoteControlEnable = enable;
    if (requestMapper)
        requestMapper->setRemoteControlEnable(enable);
}

void SettingDialog::setDeviceList(QList<PTZDevice> *list)
{
    deviceList = list;
    if (requestMapper)
        requestMapper->setDeviceList(list);
}

// The settings dialog's HTTP Request page: the remote-control password and
// port, the server's opening and closing, and the relays of verified remote
// commands to the main window. The password is never logged or shown.
#include "settings/SettingDialog.h"

#include "foundation/Util.h"
#include "remote/HttpListener.h"
#include "remote/RequestMapper.h"
#include "settings/HttpRequestPasswordDialog.h"
#include "settings/HttpRequestPortDialog.h"

#include <QAbstractSocket>
#include <QSettings>
#include <QSignalBlocker>
#include <QTimer>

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
    return isHttpListening() ? httpListener->serverPort() : 0;
}

bool SettingDialog::isRemoteControlOn() const
{
    return !httpUsers.value(kFixedAccount).isEmpty();
}

bool SettingDialog::isHttpListening() const
{
    return httpListener && httpListener->isListening();
}

QString SettingDialog::notListeningText(int socketError, const QString &port)
{
    switch (socketError) {
    case QAbstractSocket::AddressInUseError:
        return tr("Remote control is not listening: port %1 is in use by another program.").arg(port);
    case QAbstractSocket::SocketAccessError:
        return tr("Remote control is not listening: no permission to use port %1.").arg(port);
    default:
        return tr("Remote control is not listening: port %1 could not be opened.").arg(port);
    }
}

QString SettingDialog::portRefusedText(int socketError, const QString &port)
{
    switch (socketError) {
    case QAbstractSocket::AddressInUseError:
        return tr("Port %1 is in use by another program.").arg(port);
    case QAbstractSocket::SocketAccessError:
        return tr("No permission to use port %1.").arg(port);
    default:
        return tr("Port %1 could not be opened.").arg(port);
    }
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
    HttpPortValueLabel->setText(port);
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
    const bool on = isRemoteControlOn();
    if (on) {
        if (hasPermission) {
            RestrictedUsernameWidget->hide();
            RestrictedPasswordWidget->hide();
            RestrictedPortWidget->hide();
        }
        ResetPasswordHintLabel->setStyleSheet(
            QStringLiteral("color: #6a6a6a; font: 13px \"Arial\"; background-color: transparent;"));
        // The switch follows the result (showHttpListenState).
        openHttpListener(httpPort);
    } else {
        RestrictedUsernameWidget->show();
        RestrictedPasswordWidget->show();
        RestrictedPortWidget->show();
        ResetPasswordHintLabel->setStyleSheet(
            QStringLiteral("color: #ffffff; font: 13px \"Arial\"; background-color: transparent;"));
        HttpRequestComboBox->setCurrentIndex(1);
        closeHttpListener();
        httpFailedPort.clear();
        showHttpListenState();
    }
}

void SettingDialog::openHttpListener(const QString &port)
{
    const bool wasListening = isHttpListening();
    const QString inForce = httpPort;
    closeHttpListener();
    int error = -1;
    const bool pass = bindHttpListener(port, &error);
    if (!pass) {
        httpFailedPort = port;
        httpFailedError = error;
        // A new port that cannot be used leaves the server on the old one.
        int again = -1;
        if (wasListening && inForce != port && !bindHttpListener(inForce, &again)) {
            httpFailedPort = inForce;
            httpFailedError = again;
        }
    }
    handlePortCheck(port, pass);
}

bool SettingDialog::bindHttpListener(const QString &port, int *socketError)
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
    if (httpListener->listen(portNumber))
        return true;
    *socketError = int(httpListener->serverError());
    return false;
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
        // Told in the port dialog only when the user saved it there; the
        // page says it in every case.
        if (httpRequestPortDialog->isVisible())
            httpRequestPortDialog->showPortRefused(portRefusedText(httpFailedError, port));
        showHttpListenState();
        return;
    }
    httpFailedPort.clear();
    httpPort = port;
    httpRequestPortDialog->setPortLineEdit(httpPort);
    httpRequestPortDialog->handlePortCheck(port, true);
    httpRequestPortDialog->close();
    writeHttp(kPortKey, port);
    showHttpListenState();
}

void SettingDialog::showHttpListenState()
{
    HttpPortValueLabel->setText(httpPort);
    const bool on = isRemoteControlOn();
    const bool listening = isHttpListening();
    const bool failed = on && !listening && !httpFailedPort.isEmpty();
    HttpServerStatusLabel->setText(failed ? notListeningText(httpFailedError, httpFailedPort) : QString());
    HttpServerStatusLabel->setVisible(failed);
    if (!on)
        return; // the switch-off steps own the switch
    const QSignalBlocker quiet(HttpRequestComboBox);
    HttpRequestComboBox->setCurrentIndex(listening ? 0 : 1);
}

void SettingDialog::on_HttpRequestComboBox_currentIndexChanged(int index)
{
    httpSwitchChanging = true;
    QTimer::singleShot(0, this, [this] { httpSwitchChanging = false; });
    reportUsage("Event_HttpRequestEnable", index);
    if (index != 0) {
        switchHttpOff();
        return;
    }
    // A stored password whose server could not listen: try again.
    if (isRemoteControlOn()) {
        openHttpListener(httpPort);
        return;
    }
    if (httpComboHighlighted)
        httpRequestPasswordDialog->show();
}

void SettingDialog::httpRequestActivated(int index)
{
    // "Disable" picked while it is already shown because nothing listens:
    // the index does not change, yet the user asked to switch off. (After a
    // change, the activation only repeats what the change handled.)
    if (httpSwitchChanging) {
        httpSwitchChanging = false;
        return;
    }
    if (index == 1 && isRemoteControlOn() && !isHttpListening()) {
        reportUsage("Event_HttpRequestEnable", index);
        switchHttpOff();
    }
}

void SettingDialog::switchHttpOff()
{
    setHttpRequestPassword(kFixedAccount, QString());
    setHttpRequestPort(kDefaultPort);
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
    if (isRemoteControlOn()) {
        openHttpListener(port);
        return;
    }
    httpPort = kDefaultPort;
    writeHttp(kPortKey, kDefaultPort);
    showHttpListenState();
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

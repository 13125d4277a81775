#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class QSettings;

// The GA4 payload builder: holds the consent flag, the client id the
// analytics page reported and the user properties, and emits each payload
// as compact JSON text through sendText (the local web channel carries it
// to the page). It never opens a connection itself.
//
// GUI thread only. Made and owned by BigDataGA4; owns its settings handle.
class GoogleAnalyticsGA4 : public QObject
{
    Q_OBJECT

public:
    explicit GoogleAnalyticsGA4(QObject *parent = nullptr);
    ~GoogleAnalyticsGA4() override;

    // The consent reconciliation with prelaunch.ini (as the older
    // reporter's, without client id, tracking id or log line).
    void defineGoogleAnalytic();
    void enableGoogleAnalytic(bool on) { enableGA = on; }
    bool isEnableGA() const { return enableGA; }
    void setClientID(const QString &id) { clientId = id; }
    QString getClientID() const { return clientId; }

    // Fills the ten user properties (each {"value": text}); "swVersion" is
    // the program version.
    void setGoogleAnalytic(const QString &country, const QString &language, const QString &pcOS,
                           const QString &pcOSVersion, const QString &pcCPUType, const QString &pcCores,
                           const QString &pcRAM, const QString &screenResolution, const QString &userAgent);
    QJsonObject userProperties() const { return properties; }
    // With consent: the user-property payload (client id, properties and
    // the "UserProperty" event).
    void sendUserProperties();
    // With consent: {"client_id": clientId or the stored id, "events": [event]}.
    void sendEvent(const QJsonObject &event, const QString &clientId);

signals:
    void sendText(const QString &text);

private:
    QSettings *settings = nullptr;
    bool enableGA = false;
    QString clientId;
    QJsonObject properties;

    void emitPayload(const QJsonObject &payload);
};

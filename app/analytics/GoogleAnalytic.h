#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QSettings;

// The measurement-protocol hit client of the older usage reporter (BigData).
// Keeps the usage-data consent and the installation time of the settings
// file (group "BigData"), and posts page-view and event hits, form-encoded,
// to "http://" + the configured collection host + "/collect" while consent
// is on. Nothing waits for a post; failures are dropped silently.
//
// GUI thread only. Made and owned by BigData; owns its settings handle and
// its HTTP client.
class GoogleAnalytic : public QObject
{
    Q_OBJECT

public:
    explicit GoogleAnalytic(QObject *parent = nullptr);
    ~GoogleAnalytic() override;

    // The consent reconciliation with prelaunch.ini; sets the consent flag
    // and logs the tracking id and the flag.
    void defineGoogleAnalytic();
    // Stores "UserDataCollectAgree" ("1"/"0") and sets the flag.
    void enableGoogleAnalytic(bool enable);
    // Each non-empty text replaces the stored one.
    void setGoogleAnalytic(const QString &clientId, const QString &trackingId = QString(),
                           const QString &documentHost = QString());
    // Hits; nothing while consent is off. A null `label` or `page` is
    // absent (bare field name).
    void sendPageView(const QString &path, const QString &title, const QString &language, const QString &platform);
    void sendEvent(const QString &category, const QString &action, const QString &label, int value,
                   const QString &page, const QString &language);
    bool isEnableGA() const { return enableGA; }

    QString clientId() const { return cid; }
    QString trackingId() const { return tid; }
    QString documentHost() const { return host; }
    // "http://<collection host>/collect".
    QString collectAddress() const;

public slots:
    void getNetworkReply(QNetworkReply *reply);

signals:
    // Emitted with each hit's body as it is handed to the HTTP client: lets
    // a test see what is sent without a network.
    void hitSent(const QByteArray &body);

private:
    void post(const QByteArray &body);

    QSettings *settings = nullptr;
    QNetworkAccessManager *network = nullptr;
    bool enableGA = false;
    QString cid;
    QString tid;
    QString host;
};

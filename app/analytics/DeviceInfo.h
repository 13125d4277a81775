#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

class DeviceProbe;
class QNetworkAccessManager;

// The facts about this computer that the usage reporters send: system
// version, processor, memory, screen, language, a browser-style platform
// text, the program's agent name and the country.
//
// The country comes from one HTTPS lookup ("/json/" on the configured
// geolocation host, AnalyticsAddresses), started in the constructor and
// never repeated; the certificate is verified as usual. When it ends, with
// or without a country, updateUserProperties() is emitted once. Every other
// fact is asked of the probe anew at each call.
//
// GUI thread only. Made without parent by its reporter and kept for the
// process's life; owns its HTTP client.
class DeviceInfo : public QObject
{
    Q_OBJECT

public:
    explicit DeviceInfo(QObject *parent = nullptr);
    // With the given probe instead of this computer's (tests).
    DeviceInfo(std::shared_ptr<const DeviceProbe> probe, QObject *parent = nullptr);
    ~DeviceInfo() override;

    // Sends the lookup; the constructor calls it once.
    void httpGetIPGeolocationRequest();

    // The looked-up country, or the English name of the system locale's
    // country while there is none.
    QString getCountry() const;
    // The system locale's name, e.g. "en_US".
    QString getLanguage() const;
    // osWord + " " + the three version parts joined by ".", e.g. "MAC 14.2.1".
    QString getOS() const;
    QString getOSVersion() const;
    QString getCPUType() const;
    // Available processors, else all processors, else 1; in decimal.
    QString getCores() const;
    // Physical memory in whole MB (fraction dropped) + "MB".
    QString getRAM() const;
    // "<width>x<height>" of the primary screen; "0x0" without a screen.
    QString getScreenResolution() const;
    // userAgentPrefix + the three version parts joined by "_".
    QString getUserAgent() const;
    // "Brena Camvox " + the program version.
    static QString getAgentName();

    // The address the lookup was sent to (for checks).
    QUrl lookupAddress() const { return address; }

signals:
    void updateUserProperties();

private slots:
    void replyFinished();

private:
    QString versionParts(const QString &separator) const;

    std::shared_ptr<const DeviceProbe> probe;
    QNetworkAccessManager *network = nullptr;
    QUrl address;
    QString country;
};

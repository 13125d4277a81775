#pragma once

#include "FakeHttpServer.h"

#include <QByteArray>
#include <QString>

// The update server on 127.0.0.1 for the updater's tests: the kit's HTTP
// fixture serving "update.cfg" variants and installer archives zipped at
// test time (QuaZip), signed with an Ed25519 key pair made at test time.
// Construction starts the server, points the updater's server address
// (CAMVOX_UPDATE_SERVER) at it and installs the test key as the verifying
// key; destruction restores both. GUI thread (the test's) only.
class UpdateServerFixture
{
public:
    static constexpr const char *kDescriptionPath = "/Camvox/check4Update/update.cfg";
    static constexpr const char *kArchivePath = "/files/MacUpdater.zip";

    UpdateServerFixture();
    ~UpdateServerFixture();

    bool isListening() const { return listening; }
    FakeHttpServer &server() { return http; }
    // "http://127.0.0.1:<port>".
    QString base() const;

    // A zip holding "install.sh", which writes "<marker>" into its working
    // folder.
    static QByteArray makeArchive(const QString &marker = QStringLiteral("installed.marker"));
    // The signature entry line of `archive` offered as `version`, with the
    // fixture's key (or with `otherKeyPem`).
    QString signatureLine(const QString &version, const QByteArray &archive,
                          const QByteArray &otherKeyPem = QByteArray()) const;
    // An update.cfg text: MacVersion, MacInstallerPath (the fixture's
    // archive path unless `installerAddress` is given) and the extra line.
    QString description(const QString &version, const QString &extraLine,
                        const QString &installerAddress = QString()) const;

    // Serves `description` as update.cfg.
    void serveDescription(const QString &description);
    // Serves a genuine offer: `archive` at the archive path, signed for
    // `version`.
    void serveSignedOffer(const QString &version, const QByteArray &archive);

    QByteArray privateKeyPem;

private:
    FakeHttpServer http;
    bool listening = false;
};

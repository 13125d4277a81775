/*
 * Builds signed update offers and serves them from a local HTTP server. An offer starts as a zip,
 * whose SHA-256 is signed together with the version; the signature line then goes into the
 * description that names the zip's address. The environment variable it sets belongs to the whole
 * process, so only one fixture should exist at a time.
 */
#include "UpdateServerFixture.h"

#include "platform/OutsideAddressSeam.h"
#include "update/UpdateSignature.h"

#include <QBuffer>
#include <QCryptographicHash>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

UpdateServerFixture::UpdateServerFixture()
    : privateKeyPem(UpdateSignature::generatePrivateKeyPem())
{
    // Listening comes first, since base() takes the host and port from the running server.
    listening = http.listen();
    qputenv(OutsideAddressSeam::kUpdateServerVariable, base().toUtf8());
    UpdateSignature::setVerifyingKeyForTest(UpdateSignature::publicKeyOf(privateKeyPem));
}

UpdateServerFixture::~UpdateServerFixture()
{
    // The variable is left pointing at port 1 of this machine, not at its earlier value.
    qputenv(OutsideAddressSeam::kUpdateServerVariable, "http://127.0.0.1:1");
    UpdateSignature::setVerifyingKeyForTest(QByteArray());
}

QString UpdateServerFixture::base() const
{
    return QStringLiteral("http://%1").arg(http.hostAndPort());
}

QByteArray UpdateServerFixture::makeArchive(const QString &marker)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        QuaZip zip(&buffer);
        if (!zip.open(QuaZip::mdCreate))
            return QByteArray();
        QuaZipFile script(&zip);
        QuaZipNewInfo info(QStringLiteral("install.sh"));
        info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!script.open(QIODevice::WriteOnly, info))
            return QByteArray();
        script.write("#!/bin/sh\necho installed > \"" + marker.toUtf8() + "\"\n");
        script.close();
        // Closing writes the zip's directory, without which the bytes in the buffer are no
        // readable archive.
        zip.close();
    }
    return buffer.data();
}

QString UpdateServerFixture::signatureLine(const QString &version, const QByteArray &archive,
                                           const QByteArray &otherKeyPem) const
{
    const QByteArray digest = QCryptographicHash::hash(archive, QCryptographicHash::Sha256);
    // Another key gives a well-formed line that does not match the installed verifying key.
    const QByteArray key = otherKeyPem.isEmpty() ? privateKeyPem : otherKeyPem;
    return UpdateSignature::entryLine(UpdateSignature::sign(key, UpdateSignature::message(version, digest)));
}

QString UpdateServerFixture::description(const QString &version, const QString &extraLine,
                                         const QString &installerAddress) const
{
    const QString installer = installerAddress.isEmpty() ? base() + QLatin1String(kArchivePath) : installerAddress;
    QString text = QStringLiteral("MacVersion = \"%1\"\nMacInstallerPath = \"%2\"\n").arg(version, installer);
    if (!extraLine.isEmpty())
        text += extraLine + QLatin1Char('\n');
    return text;
}

void UpdateServerFixture::serveDescription(const QString &description)
{
    http.setReply(QLatin1String(kDescriptionPath), 200, description.toUtf8(), "text/plain");
}

void UpdateServerFixture::serveSignedOffer(const QString &version, const QByteArray &archive)
{
    // The archive is in place before the description that points to it.
    http.setReply(QLatin1String(kArchivePath), 200, archive, "application/zip");
    serveDescription(description(version, signatureLine(version, archive)));
}

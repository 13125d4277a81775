// camvox-updatesign <private-key.pem> <version> <archive>
//
// Prints the update.cfg entry that lets the program install <archive> when
// it is offered as <version> ("MacVersion"):
//
//   MacSignature = "<base64 Ed25519 signature>"
//
// The key is an Ed25519 private key in PEM, as made by
//   openssl genpkey -algorithm ed25519 -out release-key.pem
// and its public half ("openssl pkey -in release-key.pem -pubout") is the
// key built into the program. The key file's contents are never printed.
#include "update/UpdateSignature.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

int fail(const char *message)
{
    std::fprintf(stderr, "camvox-updatesign: %s\n", message);
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: camvox-updatesign <private-key.pem> <version> <archive>\n");
        return 2;
    }
    QFile keyFile(args.at(1));
    if (!keyFile.open(QIODevice::ReadOnly))
        return fail("cannot read the key file");
    const QByteArray pem = keyFile.readAll();
    const QString version = args.at(2);
    if (version.isEmpty() || version.contains(QLatin1Char('"')) || version.contains(QLatin1Char('\n')))
        return fail("the version must be a plain text without double quotes");
    const QByteArray digest = UpdateSignature::fileSha256(args.at(3));
    if (digest.size() != 32)
        return fail("cannot read the archive");
    const QByteArray signature = UpdateSignature::sign(pem, UpdateSignature::message(version, digest));
    if (signature.isEmpty())
        return fail("the key file holds no Ed25519 private key");
    std::printf("%s\n", qPrintable(UpdateSignature::entryLine(signature)));
    return 0;
}

// camvox-fakecamera: runs the fake camera of fakes/ until interrupted and
// prints every request with its arrival time. Passwords in the query and
// the "Authorization" value are never printed.
#include "FakeCamera.h"
#include "FakeCameraCertificate.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

QByteArray maskedTarget(const QByteArray &target)
{
    QString text = QString::fromLatin1(target);
    text.replace(QRegularExpression(QStringLiteral("(Authenticate=)[^&]*")), QStringLiteral("\\1***"));
    return text.toLatin1();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("camvox-fakecamera"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A fake network PTZ camera on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption dialectOption(QStringLiteral("dialect"),
                                           QStringLiteral("storks, webui or cgi-bin (default cgi-bin)."),
                                           QStringLiteral("dialect"), QStringLiteral("cgi-bin"));
    const QCommandLineOption httpOption(QStringLiteral("http-port"),
                                        QStringLiteral("Plain HTTP port (default: ephemeral; -1: none)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption httpsOption(QStringLiteral("https-port"),
                                         QStringLiteral("HTTPS port with a new self-signed certificate "
                                                        "(default: none; 0: ephemeral)."),
                                         QStringLiteral("port"), QStringLiteral("-1"));
    const QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("Model name."), QStringLiteral("name"));
    const QCommandLineOption macOption(QStringLiteral("mac"), QStringLiteral("MAC address."), QStringLiteral("mac"));
    const QCommandLineOption accountOption(QStringLiteral("account"), QStringLiteral("Account (default admin)."),
                                           QStringLiteral("account"), QStringLiteral("admin"));
    const QCommandLineOption passwordOption(QStringLiteral("password"), QStringLiteral("Password (default admin)."),
                                            QStringLiteral("password"), QStringLiteral("admin"));
    const QCommandLineOption noAuthOption(QStringLiteral("no-auth"), QStringLiteral("Do not check Basic authorisation."));
    const QCommandLineOption failureOption(
        QStringLiteral("failure"),
        QStringLiteral("Answer every request with a failure: hang, close, empty, unknown, or an HTTP status."),
        QStringLiteral("failure"));
    parser.addOptions({dialectOption, httpOption, httpsOption, nameOption, macOption, accountOption, passwordOption,
                       noAuthOption, failureOption});
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);

    FakeCamera::Dialect dialect = FakeCamera::CgiBin;
    const QString dialectName = parser.value(dialectOption);
    if (dialectName == QLatin1String("storks"))
        dialect = FakeCamera::Storks;
    else if (dialectName == QLatin1String("webui"))
        dialect = FakeCamera::Webui;
    else if (dialectName != QLatin1String("cgi-bin")) {
        err << "unknown dialect " << dialectName << Qt::endl;
        return 2;
    }

    FakeCamera camera(dialect);
    if (parser.isSet(nameOption))
        camera.setModelName(parser.value(nameOption));
    if (parser.isSet(macOption))
        camera.setMac(parser.value(macOption));
    camera.setCredentials(parser.value(accountOption), parser.value(passwordOption));
    camera.setCheckAuthorization(!parser.isSet(noAuthOption));
    if (parser.isSet(failureOption)) {
        const QString failure = parser.value(failureOption);
        bool isNumber = false;
        const int status = failure.toInt(&isNumber);
        if (failure == QLatin1String("hang"))
            camera.setFailure(FakeCamera::Hang);
        else if (failure == QLatin1String("close"))
            camera.setFailure(FakeCamera::Close);
        else if (failure == QLatin1String("empty"))
            camera.setFailure(FakeCamera::EmptyBody);
        else if (failure == QLatin1String("unknown"))
            camera.setFailure(FakeCamera::UnknownBody);
        else if (isNumber)
            camera.setFailure(FakeCamera::Status, status);
        else {
            err << "unknown failure " << failure << Qt::endl;
            return 2;
        }
    }

    const int httpPort = parser.value(httpOption).toInt();
    const int httpsPort = parser.value(httpsOption).toInt();
    if (httpPort >= 0 && !camera.listenHttp(quint16(httpPort))) {
        err << "cannot listen on http port " << httpPort << Qt::endl;
        return 1;
    }
    if (httpsPort >= 0) {
        const FakeCameraCertificate certificate = FakeCameraCertificate::generate();
        if (certificate.isNull() || !camera.listenHttps(certificate, quint16(httpsPort))) {
            err << "cannot listen on https port " << httpsPort << Qt::endl;
            return 1;
        }
        out << "certificate SHA-256 " << certificate.fingerprint() << Qt::endl;
    }
    if (camera.httpPort() && httpPort >= 0)
        out << "http://127.0.0.1:" << camera.httpPort() << Qt::endl;
    if (camera.httpsPort() && httpsPort >= 0)
        out << "https://127.0.0.1:" << camera.httpsPort() << Qt::endl;
    out << "dialect " << dialectName << ", model " << camera.modelName() << ", MAC " << camera.mac() << Qt::endl;

    QObject::connect(&camera, &FakeCamera::requestReceived, &camera, [&out](const FakeCameraRequest &request) {
        out << request.arrivalTime.toString(Qt::ISODateWithMs) << " +" << request.arrivalMs << "ms #"
            << request.connectionId << (request.https ? " https " : " http ") << request.method << ' '
            << maskedTarget(request.target)
            << (request.hasHeader("Authorization") ? " [Authorization]" : "") << Qt::endl;
    });
    return app.exec();
}

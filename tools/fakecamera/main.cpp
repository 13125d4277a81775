// camvox-fakecamera: runs the fake camera of fakes/ until interrupted and
// prints every request with its arrival time; a preset command is marked
// "=> preset N". By default it listens where the program dials a camera:
// port 80 (plain HTTP) of the --address given, so it can be typed into the
// add-device form. Passwords in the query and the "Authorization" value are
// never printed.
#include "FakeCamera.h"
#include "FakeCameraCertificate.h"
#include "PresetCommand.h"
#include "SoakStdinReader.h"
#include "ToolAddress.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Default of --http-port, also shown in its help text, so a change here alters both together.
constexpr int kCameraHttpPort = 80;
constexpr int kCameraHttpsPort = 443;

const char *const kDescription =
    "A fake network PTZ camera on an address of 127.0.0.0/8, at the port the program\n"
    "dials (80, plain HTTP), accepting the account admin / admin unless told otherwise.\n"
    "Every request is printed; a preset command ends with \"=> preset N\".\n"
    "\n"
    "Commands on standard input, one a line:\n"
    "  offline          stop listening: the program sees the camera offline\n"
    "  online           listen again\n"
    "  quit             end (as Ctrl-C does)\n"
    "\n"
    "Example: camvox-fakecamera --address 127.0.0.2";

// Returns the request target with the value after "Authenticate=" replaced, up to the next "&" or
// the end: "/x?Authenticate=abc&y=1" is printed as "/x?Authenticate=***&y=1". Latin-1 is used in
// both directions because it maps each byte to one character and back, so the rest of the target
// is printed byte for byte.
QByteArray maskedTarget(const QByteArray &target)
{
    QString text = QString::fromLatin1(target);
    text.replace(QRegularExpression(QStringLiteral("(Authenticate=)[^&]*")), QStringLiteral("\\1***"));
    return text.toLatin1();
}

// --http-port and --https-port: -1 for none, else a port (0: any free one).
bool portValue(const QString &text, int *port, QString *error)
{
    // -1 has to be caught before parsePort(), which writes to a quint16 and so has no way to hold
    // it.
    if (text.trimmed() == QLatin1String("-1")) {
        *port = -1;
        return true;
    }
    // The port is parsed into a local and copied only on success, so a refused text leaves *port
    // as it was and the reason in *error. The result is an int so that -1 fits beside 0 to 65535.
    quint16 value = 0;
    if (!ToolAddress::parsePort(text, &value, error))
        return false;
    *port = value;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("camvox-fakecamera"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(kDescription));
    parser.addHelpOption();
    const QCommandLineOption addressOption = ToolAddress::addressOption();
    const QCommandLineOption dialectOption(QStringLiteral("dialect"),
                                           QStringLiteral("storks, webui or cgi-bin (default cgi-bin)."),
                                           QStringLiteral("dialect"), QStringLiteral("cgi-bin"));
    const QCommandLineOption httpOption(QStringLiteral("http-port"),
                                        QStringLiteral("Plain HTTP port (default %1, as the program dials; 0: any "
                                                       "free port; -1: none).")
                                            .arg(kCameraHttpPort),
                                        QStringLiteral("port"), QString::number(kCameraHttpPort));
    // The default of -1 keeps HTTPS off, and no certificate is made, unless the option is given.
    const QCommandLineOption httpsOption(QStringLiteral("https-port"),
                                         QStringLiteral("HTTPS port with a new self-signed certificate (default: "
                                                        "none; the program dials %1; 0: any free port).")
                                             .arg(kCameraHttpsPort),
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
    parser.addOptions({addressOption, dialectOption, httpOption, httpsOption, nameOption, macOption, accountOption,
                       passwordOption, noAuthOption, failureOption});
    // process() ends the program by itself for --help and for an option it does not know, so the
    // code below sees only known options.
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    // Exit code 2 stands for a command line that cannot be used; a listener or certificate that
    // fails further down returns 1.
    const auto refuse = [&err](const QString &message) {
        err << "camvox-fakecamera: " << message << Qt::endl;
        return 2;
    };

    QHostAddress address;
    QString error;
    if (!ToolAddress::parseAddress(parser.value(addressOption), &address, &error))
        return refuse(error);
    int httpPort = -1;
    int httpsPort = -1;
    // The || stops at the first bad port, so error still holds the message of the option that
    // failed.
    if (!portValue(parser.value(httpOption), &httpPort, &error) || !portValue(parser.value(httpsOption), &httpsPort, &error))
        return refuse(error);
    // This is reached with "--http-port -1" alone, since HTTPS is off by default; the process
    // would otherwise run with nothing to connect to.
    if (httpPort < 0 && httpsPort < 0)
        return refuse(QStringLiteral("neither an HTTP nor an HTTPS port"));

    // Starts as the default dialect, so the last test in the chain only has to refuse names that
    // are none of the three. The comparison is case-sensitive: "Webui" is refused.
    FakeCamera::Dialect dialect = FakeCamera::CgiBin;
    const QString dialectName = parser.value(dialectOption);
    if (dialectName == QLatin1String("storks"))
        dialect = FakeCamera::Storks;
    else if (dialectName == QLatin1String("webui"))
        dialect = FakeCamera::Webui;
    else if (dialectName != QLatin1String("cgi-bin"))
        return refuse(QStringLiteral("unknown dialect %1").arg(dialectName));

    FakeCamera camera(dialect);
    camera.setListenAddress(address);
    // Name and MAC are set only when given; otherwise the camera keeps its own values, which are
    // read back for the start message below.
    if (parser.isSet(nameOption))
        camera.setModelName(parser.value(nameOption));
    if (parser.isSet(macOption))
        camera.setMac(parser.value(macOption));
    camera.setCredentials(parser.value(accountOption), parser.value(passwordOption));
    // The option switches the check off, hence the negation.
    camera.setCheckAuthorization(!parser.isSet(noAuthOption));
    if (parser.isSet(failureOption)) {
        const QString failure = parser.value(failureOption);
        bool isNumber = false;
        // The conversion is done first, but its result counts only after the four words have been
        // compared: "503" gives FakeCamera::Status with 503, while "foo" leaves isNumber false and
        // is refused.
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
        else
            return refuse(QStringLiteral("unknown failure %1").arg(failure));
    }

    // portValue() leaves either -1 or 0 to 65535, so after the >= 0 test the cast to quint16 loses
    // nothing.
    if (httpPort >= 0 && !camera.listenHttp(quint16(httpPort))) {
        err << "camvox-fakecamera: " << ToolAddress::listenFailure(address, quint16(httpPort), camera.listenError())
            << Qt::endl;
        return 1;
    }
    // Declared outside the block because the "online" command passes it to listenHttps() again:
    // the fingerprint printed at the start then still applies after an offline and online round.
    // It stays null while HTTPS is off.
    FakeCameraCertificate certificate;
    if (httpsPort >= 0) {
        certificate = FakeCameraCertificate::generate();
        if (certificate.isNull()) {
            err << "camvox-fakecamera: no certificate could be made" << Qt::endl;
            return 1;
        }
        if (!camera.listenHttps(certificate, quint16(httpsPort))) {
            err << "camvox-fakecamera: "
                << ToolAddress::listenFailure(address, quint16(httpsPort), camera.listenError()) << Qt::endl;
            return 1;
        }
        out << "certificate SHA-256 " << certificate.fingerprint() << Qt::endl;
    }
    // The port is asked of the camera, not taken from the option, because with 0 the real number
    // is known only after listening.
    if (httpPort >= 0)
        out << "http://" << address.toString() << ':' << camera.httpPort() << Qt::endl;
    if (httpsPort >= 0)
        out << "https://" << address.toString() << ':' << camera.httpsPort() << Qt::endl;
    out << "dialect " << dialectName << ", model " << camera.modelName() << ", MAC " << camera.mac() << ", account "
        << parser.value(accountOption) << Qt::endl;

    // The lambda keeps a reference to out, which is declared before the camera and so outlives it
    // and this connection.
    QObject::connect(&camera, &FakeCamera::requestReceived, &camera, [&out](const FakeCameraRequest &request) {
        // A negative result means the request is no preset command; preset 0 is a real one and is
        // printed.
        const int preset = PresetCommand::presetOf(request);
        // For the Authorization header only its presence is shown, and the target goes through
        // maskedTarget() first. Printing either one directly would put the password on the screen.
        out << request.arrivalTime.toString(Qt::ISODateWithMs) << " +" << request.arrivalMs << "ms #"
            << request.connectionId << (request.https ? " https " : " http ") << request.method << ' '
            << maskedTarget(request.target) << (request.hasHeader("Authorization") ? " [Authorization]" : "");
        if (preset >= 0)
            out << " => preset " << preset;
        out << Qt::endl;
    });

    SoakStdinReader input;
    QObject::connect(&input, &SoakStdinReader::lineRead, &camera, [&](const QByteArray &line) {
        // Blanks around the command and its case do not matter, so " OFFLINE " works; an empty
        // line gets no answer.
        const QString command = QString::fromUtf8(line).trimmed().toLower();
        if (command.isEmpty())
            return;
        if (command == QLatin1String("quit")) {
            QCoreApplication::quit();
            return;
        }
        // Both listeners are told to refuse, whichever was started. httpPort and httpsPort are
        // left alone, as "online" needs them to know what to bring back.
        if (command == QLatin1String("offline")) {
            camera.refuseHttp();
            camera.refuseHttps();
            out << "offline" << Qt::endl;
            return;
        }
        if (command == QLatin1String("online")) {
            // A port below 0 was never wanted and counts as success without a call. The && means
            // HTTPS is not tried when HTTP could not listen, so listenError() belongs to the call
            // that failed. A failure does not end the program, and "online" can be typed again.
            const bool ok = (httpPort < 0 || camera.listenHttp()) && (httpsPort < 0 || camera.listenHttps(certificate));
            if (ok)
                out << "online" << Qt::endl;
            else
                out << "cannot listen again: " << camera.listenError() << Qt::endl;
            return;
        }
        out << "unknown command (offline, online, quit)" << Qt::endl;
    });
    // The camera, the certificate and the stdin reader are locals of main(), so they live exactly
    // as long as this event loop needs them.
    return app.exec();
}

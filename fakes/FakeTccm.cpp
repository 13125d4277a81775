/*
 * Answers HTTPS requests with JSON looked up by request path. The setters write into hashes keyed
 * by path, and the responder installed in the constructor reads them afresh for each request, so a
 * change counts from the next request on. answer() works through its cases in a fixed order: hang,
 * account check, hold, forced status, unknown path, stored body.
 */
#include "FakeTccm.h"

const QByteArray FakeTccm::kIdentityPath = QByteArrayLiteral("/api/device/identity");
const QByteArray FakeTccm::kDirectionPath = QByteArrayLiteral("/api/audio/inputs/microphone/beam/direction");
const QByteArray FakeTccm::kLevelPath = QByteArrayLiteral("/api/audio/inputs/microphone/level");
const QByteArray FakeTccm::kMutePath = QByteArrayLiteral("/api/audio/outputs/global/mute");

FakeTccm::FakeTccm(QObject *parent)
    : QObject(parent)
    , server(FakeCamera::CgiBin)
{
    // One certificate for every fake of the process: a port used again by a
    // later fake then meets its pin, not a refusal.
    static const FakeCameraCertificate shared = FakeCameraCertificate::generate(QStringLiteral("fake-tccm"));
    // changeCertificate() assigns over this member; the static one stays as it is for the next
    // fake.
    certificate = shared;
    // These defaults give each of the four paths a body, so none of them answers 404 before a test
    // sets its own.
    setProduct(QStringLiteral("TCCM"));
    setDirection(90, 30);
    setPeak(-20);
    setMuted(false);
    server.setResponder([this](const FakeCameraRequest &request, FakeCameraReply *reply) {
        return answer(request, reply);
    });
    connect(&server, &FakeCamera::requestReceived, this, &FakeTccm::requestReceived);
}

bool FakeTccm::listen(const QHostAddress &address, quint16 port)
{
    // Tested left to right: a null certificate or a rejected address returns false before any port
    // is opened.
    return !certificate.isNull() && server.setListenAddress(address) && server.listenHttps(certificate, port);
}

void FakeTccm::changeCertificate()
{
    certificate = FakeCameraCertificate::generate(QStringLiteral("fake-tccm-2"));
    server.setCertificate(certificate);
    // Open connections were set up under the old certificate; closing them makes the client shake
    // hands again and meet the new one.
    server.closeConnections();
}

void FakeTccm::setProduct(const QString &product)
{
    setBody(kIdentityPath, QStringLiteral("{\"product\":\"%1\",\"serial\":\"1234\"}").arg(product).toUtf8());
}

void FakeTccm::setDirection(int azimuth, int elevation)
{
    setBody(kDirectionPath, QStringLiteral("{\"azimuth\":%1,\"elevation\":%2}").arg(azimuth).arg(elevation).toUtf8());
}

void FakeTccm::setPeak(double peak)
{
    // setPeak(-20) gives {"peak":-20,"rms":-50}; the rms value is fixed.
    setBody(kLevelPath, QStringLiteral("{\"peak\":%1,\"rms\":-50}").arg(peak).toUtf8());
}

void FakeTccm::setMuted(bool muted)
{
    setBody(kMutePath, muted ? QByteArrayLiteral("{\"enabled\":true}") : QByteArrayLiteral("{\"enabled\":false}"));
}

void FakeTccm::setBody(const QByteArray &path, const QByteArray &body)
{
    bodies.insert(path, body);
}

void FakeTccm::setStatus(const QByteArray &path, int status)
{
    statuses.insert(path, status);
}

void FakeTccm::setHang(const QByteArray &path, bool hang)
{
    hanging.insert(path, hang);
}

void FakeTccm::setAccount(const QString &user, const QString &password)
{
    // User "a" with password "b" gives "Basic YTpi", the base64 of "a:b". An empty user stores an
    // empty array, which turns the check in answer() off.
    expectedAuthorization = user.isEmpty()
        ? QByteArray()
        : QByteArray("Basic ") + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

void FakeTccm::setHoldPolls(bool hold)
{
    holdPolls = hold;
}

int FakeTccm::requestCount(const QByteArray &path) const
{
    int count = 0;
    for (const FakeCameraRequest &request : server.requests())
        count += request.path == path ? 1 : 0;
    return count;
}

bool FakeTccm::answer(const FakeCameraRequest &request, FakeCameraReply *reply)
{
    // Comes before the account check, so a hanging path stays silent even for a wrong log-in.
    if (hanging.value(request.path, false)) {
        reply->action = FakeCameraReply::Hang;
        return true;
    }
    reply->contentType = QByteArrayLiteral("application/json");
    if (!expectedAuthorization.isEmpty() && request.header("Authorization") != expectedAuthorization) {
        reply->status = 401;
        reply->body = QByteArrayLiteral("{}");
        return true;
    }
    // There is no return here: the held reply is still filled in below, with the status and body
    // in force when the request arrived.
    if (holdPolls && request.path != kIdentityPath)
        reply->action = FakeCameraReply::Hold;
    const int status = statuses.value(request.path, 0);
    if (status != 0) {
        reply->status = status;
        reply->body = QByteArrayLiteral("{}");
        return true;
    }
    if (!bodies.contains(request.path)) {
        reply->status = 404;
        reply->body = QByteArrayLiteral("{}");
        return true;
    }
    reply->status = 200;
    reply->body = bodies.value(request.path);
    return true;
}

// The camera's preset request over two HTTP clients, side by side: the
// program's own path (the link's HttpLinkAccess over the thread's shared
// QNetworkAccessManager, which hands each request to Qt's HTTP thread) and a
// prototype on libcurl's multi interface driven by this thread's event loop
// (CurlMultiClient: no thread, no hop). Both send the same request bytes
// (the preset request of the cgi-bin dialect as CgiRequestBuilder builds it,
// with the header lines the shared client sends, checked at the camera) to
// one fake camera on 127.0.0.1, one request at a time on a kept-alive
// connection, --requests (2000) each after --warm-up (200).
//
// For each client: the time from the call to the request's arrival at the
// camera and to the answer's end (p50, p99, max; the p99 to arrival beside
// the 1 ms goal of the talker road as a ratio), and the process CPU per
// request (every thread; the fake camera's share is the same for both).
#include "CurlMultiClient.h"

#include "FakeCamera.h"
#include "camera/CameraEndpoint.h"
#include "camera/CgiRequestBuilder.h"
#include "net/HttpLinkAccess.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr double kGoalMs = 1.0;
constexpr int kPreset = 5;

QElapsedTimer g_clock;

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double percentile(QList<double> sorted, double p)
{
    if (sorted.isEmpty())
        return 0;
    std::sort(sorted.begin(), sorted.end());
    const int index = std::min(int(sorted.size()) - 1, std::max(0, int(std::ceil(p * sorted.size())) - 1));
    return sorted.at(index);
}

struct Figures
{
    QList<double> arrivalMs;
    QList<double> doneMs;
    double cpuUsPerRequest = 0;
    int failed = 0;
};

// Sends `count` requests one after the other through `send`, which calls
// its argument once the answer has ended (true: status 200).
Figures run(FakeCamera &camera, int count, int warmUp,
            const std::function<void(std::function<void(bool)>)> &send)
{
    Figures f;
    qint64 sentNs = 0;
    qint64 arrivedNs = 0;
    QObject observer;
    QObject::connect(&camera, &FakeCamera::requestReceived, &observer,
                     [&](const FakeCameraRequest &) { arrivedNs = g_clock.nsecsElapsed(); });
    double cpuStart = 0;
    for (int i = 0; i < warmUp + count; ++i) {
        if (i == warmUp)
            cpuStart = cpuSeconds();
        QEventLoop loop;
        bool ok = false;
        arrivedNs = 0;
        sentNs = g_clock.nsecsElapsed();
        send([&](bool answered) {
            ok = answered;
            const qint64 doneNs = g_clock.nsecsElapsed();
            if (i >= warmUp) {
                f.arrivalMs.append(double(arrivedNs - sentNs) / 1e6);
                f.doneMs.append(double(doneNs - sentNs) / 1e6);
            }
            loop.quit();
        });
        loop.exec();
        if (!ok)
            ++f.failed;
        if (camera.requestCount() > 1000)
            camera.clearRequests();
    }
    f.cpuUsPerRequest = (cpuSeconds() - cpuStart) * 1e6 / std::max(1, count);
    return f;
}

void print(const char *label, const Figures &f)
{
    const double p99 = percentile(f.arrivalMs, 0.99);
    std::printf("%-40s to camera p50 %7.3f ms  p99 %7.3f ms (goal %.0f ms: %.2fx)  max %7.3f ms   "
                "answered p50 %7.3f ms  p99 %7.3f ms   CPU %6.1f us/request  failed %d\n",
                label, percentile(f.arrivalMs, 0.5), p99, kGoalMs, p99 / kGoalMs, percentile(f.arrivalMs, 1.0),
                percentile(f.doneMs, 0.5), percentile(f.doneMs, 0.99), f.cpuUsPerRequest, f.failed);
    std::fflush(stdout);
}

QList<QPair<QByteArray, QByteArray>> withoutHost(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QList<QPair<QByteArray, QByteArray>> list;
    for (const auto &h : headers) {
        if (h.first.toLower() != "host")
            list.append(h);
    }
    return list;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    g_clock.start();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The camera preset request through the shared Qt client and a libcurl multi prototype."));
    parser.addHelpOption();
    const QCommandLineOption countOption(QStringLiteral("requests"), QStringLiteral("Requests per client (2000)."),
                                         QStringLiteral("n"), QStringLiteral("2000"));
    const QCommandLineOption warmOption(QStringLiteral("warm-up"), QStringLiteral("Requests before measuring (200)."),
                                        QStringLiteral("n"), QStringLiteral("200"));
    parser.addOptions({countOption, warmOption});
    parser.process(app);
    const int count = std::max(10, parser.value(countOption).toInt());
    const int warmUp = std::max(1, parser.value(warmOption).toInt());

    FakeCamera camera(FakeCamera::CgiBin);
    camera.setCredentials(QStringLiteral("admin"), QStringLiteral("bench"));
    if (!camera.setListenAddress(QHostAddress(QHostAddress::LocalHost)) || !camera.listenHttp()) {
        std::fprintf(stderr, "FAILED: the fake camera cannot listen: %s\n", qPrintable(camera.listenError()));
        return 1;
    }
    CameraEndpoint::setPortOverride(camera.httpPort(), camera.httpPort());
    const CgiRequestBuilder builder(QStringLiteral("admin"), QStringLiteral("bench"), QStringLiteral("127.0.0.1"));
    QNetworkRequest request;
    if (!builder.build(JN_MODEL, CGI_SET_PRESET, false, 1, &request, kPreset)) {
        std::fprintf(stderr, "FAILED: no preset request built\n");
        return 1;
    }

    // The shared client, as a camera link sends.
    HttpLinkAccess access(HttpLinkAccess::Shared, nullptr);
    const auto viaQt = [&](std::function<void(bool)> done) {
        QNetworkReply *reply = access.get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done]() {
            const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
            reply->deleteLater();
            done(ok);
        });
    };
    // The bytes it sends, taken at the camera: the prototype sends the same.
    camera.clearRequests();
    run(camera, 1, 1, viaQt);
    const QList<FakeCameraRequest> seen = camera.requests();
    if (seen.isEmpty()) {
        std::fprintf(stderr, "FAILED: the shared client's request did not arrive\n");
        return 1;
    }
    const FakeCameraRequest qtRequest = seen.last();
    QList<QByteArray> lines;
    for (const auto &h : withoutHost(qtRequest.headers))
        lines.append(h.first + ": " + h.second);
    const QByteArray url = request.url().toEncoded();

    CurlMultiClient curl;
    const auto viaCurl = [&](std::function<void(bool)> done) {
        curl.get(url, lines, [done](long status, CURLcode, const QByteArray &) { done(status == 200); });
    };
    camera.clearRequests();
    run(camera, 1, 1, viaCurl);
    const QList<FakeCameraRequest> curlSeen = camera.requests();
    const bool same = !curlSeen.isEmpty() && curlSeen.last().target == qtRequest.target
                      && withoutHost(curlSeen.last().headers) == withoutHost(qtRequest.headers)
                      && curlSeen.last().header("Host") == qtRequest.header("Host");
    std::printf("Preset request GET %s, %d header lines; the prototype's request at the camera %s the shared "
                "client's\n",
                qtRequest.target.constData(), int(qtRequest.headers.size()), same ? "is the same as" : "DIFFERS from");

    // Alternating halves, so that a change of the machine's load meets both.
    Figures qt;
    Figures cu;
    for (int half = 0; half < 2; ++half) {
        const Figures a = run(camera, count / 2, warmUp, viaQt);
        const Figures b = run(camera, count / 2, warmUp, viaCurl);
        qt.arrivalMs += a.arrivalMs;
        qt.doneMs += a.doneMs;
        qt.cpuUsPerRequest += a.cpuUsPerRequest / 2;
        qt.failed += a.failed;
        cu.arrivalMs += b.arrivalMs;
        cu.doneMs += b.doneMs;
        cu.cpuUsPerRequest += b.cpuUsPerRequest / 2;
        cu.failed += b.failed;
    }
    print("shared QNetworkAccessManager client:", qt);
    print("libcurl multi on the event loop:", cu);
    return same && qt.failed == 0 && cu.failed == 0 ? 0 : 1;
}

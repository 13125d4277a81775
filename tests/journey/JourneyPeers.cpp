/*
 * Sets up the loopback devices of the journey and tells the program where to find them. start()
 * makes both fakes listen and records the array's port, then apply() writes the ports into the
 * environment, so it has to run after start(), once the ports are known. The destructor takes
 * those settings back.
 */
#include "JourneyPeers.h"

#include "FakeCamera.h"
#include "FakeShureDevice.h"
#include "camera/CameraEndpoint.h"

#include <QHostAddress>
#include <QStringList>
#include <QtDebug>

namespace {

const char *const kVariables[] = {"CAMVOX_CAMERA_HTTP_PORT", "CAMVOX_CAMERA_HTTPS_PORT", "CAMVOX_MIC_PORTS"};

} // namespace

JourneyPeers::JourneyPeers()
    : cam(new FakeCamera(FakeCamera::CgiBin))
    , array(new FakeShureDevice())
{
    cam->setCredentials(QString::fromLatin1(kAccount), QString::fromLatin1(kPassword));
    cam->setCheckAuthorization(true);
    array->setModel(QStringLiteral("MXA910"));
    array->setChannelCount(8);
}

JourneyPeers::~JourneyPeers()
{
    for (const char *name : kVariables)
        qunsetenv(name);
    // The override is set by a static call, so it belongs to no window and would outlast these
    // peers.
    CameraEndpoint::clearPortOverride();
    delete array;
    delete cam;
}

bool JourneyPeers::start()
{
    if (!cam->setListenAddress(QHostAddress(QString::fromLatin1(kCameraAddress))) || !cam->listenHttp()) {
        qWarning() << "JourneyPeers: the fake camera cannot listen:" << cam->listenError();
        return false;
    }
    if (!array->listen()) {
        qWarning() << "JourneyPeers: the fake Shure array cannot listen:" << array->listenError();
        return false;
    }
    addMicPort(QStringLiteral("Shure"), array->port());
    return true;
}

void JourneyPeers::addMicPort(const QString &brandKey, quint16 port)
{
    micPorts.insert(brandKey, port);
}

void JourneyPeers::apply() const
{
    qputenv("CAMVOX_CAMERA_HTTP_PORT", QByteArray::number(cam->httpPort()));
    qunsetenv("CAMVOX_CAMERA_HTTPS_PORT");
    QStringList pairs;
    for (auto it = micPorts.cbegin(); it != micPorts.cend(); ++it)
        pairs.append(it.key() + QLatin1Char('=') + QString::number(it.value()));
    // QHash iterates in no fixed order; sorting gives the same string for the same ports.
    pairs.sort();
    qputenv("CAMVOX_MIC_PORTS", pairs.join(QLatin1Char(',')).toUtf8());
}

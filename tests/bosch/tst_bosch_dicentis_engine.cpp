// The DICENTIS link through the engine against a TLS WebSocket fake
// (certificate made at test time): the real handler logs in on a first-seen
// certificate, and a later different certificate on the same address and
// port is refused before any Login is sent.

#include "MicTestSupport.h"
#include "FakeMicServer.h"
#include "MainWindowStandIn.h"
#include "platform/PlatformPaths.h"
#include "TestCertificate.h"
#include "mic/handlers/BoschWSSHandler.h"

#include <QFile>
#include <QtTest>

using namespace MicTest;

// Runs two connections for the same device against local TLS servers that share a port but present
// different certificates. The first must get through login, so that its certificate is the known
// one when the second server takes over the port. The shared seam sends both engines to that
// endpoint.
class TestBoschDicentisEngine : public QObject
{
    Q_OBJECT

private slots:
    void changedCertificateIsRefused();
};

void TestBoschDicentisEngine::changedCertificateIsRefused()
{
    auto seam = std::make_shared<TestMicSeam>();
    MainWindowStandIn window;
    const TestCertificate first = TestCertificate::create();
    const TestCertificate second = TestCertificate::create();
    QVERIFY(first.isValid() && second.isValid());
    quint16 port = 0;
    {
        // The block ends the life of this server and frees its port, which the second server has
        // to reuse.
        FakeMicServer fake(FakeMicServer::Transport::WebSocket);
        fake.setTls(first.serverConfiguration());
        fake.addReply("\"Login\"", "{\"operation\":\"Login\",\"parameters\":{\"loggedIn\":true}}");
        QVERIFY(fake.listen());
        port = fake.port();
        seam->setEndpoint(QStringLiteral("Bosch"), 6, QStringLiteral("127.0.0.1"), port);
        PTZDevice d = device(31, QStringLiteral("Bosch DICENTIS"));
        window.setDevices({d});
        auto *engine = new SocketTcpConnect;
        engine->setConnectionSeam(seam);
        window.initDeviceSocket(31, engine);
        window.connectGroup(31);
        QVERIFY(fake.waitForReceived("\"Login\"", 5000));
        QVERIFY(qobject_cast<BoschWSSHandler *>(engine->getCurrentHandler()));
        // The model name appears only some time after Login is received, so it is polled; it
        // proves the session got past the login.
        QTRY_COMPARE_WITH_TIMEOUT(engine->getCurrentHandler()->getModelName(),
                                  QStringLiteral("DICENTIS Conference System"), 5000);
        window.deleteGroup(31);
    }
    FakeMicServer changed(FakeMicServer::Transport::WebSocket);
    changed.setTls(second.serverConfiguration());
    // The same port is essential: on another one the second certificate would count as first seen.
    QVERIFY(changed.listen(QHostAddress(QHostAddress::LocalHost), port));
    auto *engine = new SocketTcpConnect;
    engine->setConnectionSeam(seam);
    window.initDeviceSocket(31, engine);
    window.connectGroup(31);
    // The absence of a message cannot be waited for, so the event loop runs for a fixed time in
    // which a Login could arrive.
    spin(1500);
    QVERIFY(!changed.receivedBytes().contains("Login"));
    // Either outcome counts as refused: the handler is gone or of another type, or it never
    // learned a model name. The cast gives null for a null handler, so the second half is not
    // evaluated then.
    QVERIFY(!qobject_cast<BoschWSSHandler *>(engine->getCurrentHandler())
            || engine->getCurrentHandler()->getModelName().isEmpty());
    window.deleteGroup(31);
    // Removes the settings file so that nothing stored in it carries over to a later run.
    QFile::remove(PlatformPaths::settingsFile());
}

QTEST_MAIN(TestBoschDicentisEngine)
#include "tst_bosch_dicentis_engine.moc"

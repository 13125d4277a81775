// The refused states as the device list of the real main window shows them,
// reached by the group's engine and camera poller against the fakes: a
// refused microphone account, a microphone whose certificate or SSH host key
// is not the one first trusted (a replaced unit), and a camera over https
// whose certificate changed. Each row says what was refused (icon, text,
// tool tip); for a certificate or host key it names the edit of the group,
// and the user's edit (row, action button, Edit, Save) trusts the new one.

#include "FakeCamera.h"
#include "FakeCameraCertificate.h"
#include "FakeMicServer.h"
#include "FakeTccm.h"
#include "FakeTesiraServer.h"
#include "MicLogCapture.h"
#include "RigWindow.h"
#include "TestCertificate.h"
#include "TestEnvironment.h"
#include "TestGroupRecord.h"
#include "TestMicSeam.h"
#include "camera/CameraEndpoint.h"
#include "devicelist/ActionWidget.h"
#include "devicelist/ComboboxItem.h"
#include "devicelist/ComplexListWidget.h"
#include "devicelist/DeviceEditDialogIp.h"
#include "devicelist/DeviceListWidget.h"
#include "mainwindow/MainWindow.h"
#include "net/CertificatePinStore.h"
#include "net/SshKnownHosts.h"
#include "widgets/BrenaRadioButton.h"
#include "widgets/ClickableLabel.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

const QString kHost = QStringLiteral("127.0.0.1");
const QString kMicPassword = QStringLiteral("right");
constexpr int kWaitMs = 15000;

QString trustTip(const char *what, const char *remedy)
{
    return QString::fromLatin1(what) + QLatin1Char('\n') + QString::fromLatin1(remedy);
}

// A click on an entry of the pop-up, on its text.
void clickEntry(QWidget *entry)
{
    QTest::mouseClick(entry, Qt::LeftButton, Qt::NoModifier, QPoint(30, entry->height() / 2));
}

} // namespace

class TestLinkStates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void refusedAccountInTheRow();
    void changedTrustInTheRowAndTheEditTrustsIt_data();
    void changedTrustInTheRowAndTheEditTrustsIt();

private:
    // The window over the group; `trusted` runs once the window is built
    // and before its links start (the build empties the data folder).
    bool buildWindow(const PTZDevice &group, const std::function<void()> &trusted = {});
    DeviceListWidget *panel() const;
    ComboboxItem *row() const;
    // The user's edit of the group: the row, its action button, Edit, Save.
    void editAndSave();

    std::shared_ptr<TestMicSeam> seam;
    std::unique_ptr<RigWindow> rig;
};

void TestLinkStates::initTestCase()
{
    QVERIFY2(TestEnvironment::isIsolated(), "run through tests/isolated.sh");
    MicLogCapture::instance();
}

void TestLinkStates::init()
{
    QFile::remove(SshKnownHosts().filePath());
    QFile::remove(CertificatePinStore().filePath());
    seam = std::make_shared<TestMicSeam>();
    seam->setTimes(100, 300, 5000);
    seam->setRefusedRetryMs(1000);
    seam->setDefaultEndpoint(kHost, TestMicSeam::closedPort());
    // No camera answers unless a case points the links at one.
    CameraEndpoint::setPortOverride(TestMicSeam::closedPort(), TestMicSeam::closedPort());
}

void TestLinkStates::cleanup()
{
    rig.reset();
    seam.reset();
    CameraEndpoint::clearPortOverride();
}

bool TestLinkStates::buildWindow(const PTZDevice &group, const std::function<void()> &trusted)
{
    RigWindow::Options options;
    options.cameraCheckMs = 300;
    options.cameraNoResponseMs = 5000;
    rig = std::make_unique<RigWindow>(seam, options);
    QString error;
    if (!rig->build({group}, &error)) {
        qWarning().noquote() << error;
        return false;
    }
    if (trusted)
        trusted();
    rig->window()->show();
    return QTest::qWaitForWindowExposed(rig->window());
}

DeviceListWidget *TestLinkStates::panel() const
{
    return rig->window()->findChild<DeviceListWidget *>();
}

ComboboxItem *TestLinkStates::row() const
{
    DeviceListWidget *list = panel();
    return list ? list->rowAt(0) : nullptr;
}

void TestLinkStates::editAndSave()
{
    DeviceListWidget *list = panel();
    ComplexListWidget *rows = list->listWidget();
    const QRect first = rows->visualItemRect(rows->item(0));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    QTRY_VERIFY(row()->actionButtonLabel()->isVisible());
    QTest::mouseClick(row()->actionButtonLabel(), Qt::LeftButton);
    QTRY_VERIFY(list->actionWidget()->isVisible());
    clickEntry(list->actionWidget()->editButton());
    DeviceEditDialogIp *dialog = list->deviceEditDialogIp();
    QTRY_VERIFY(dialog->isVisible());
    QTest::mouseClick(dialog->SaveButton, Qt::LeftButton);
}

void TestLinkStates::refusedAccountInTheRow()
{
    FakeTccm tccm;
    tccm.setAccount(QStringLiteral("tccm"), kMicPassword);
    QVERIFY(tccm.listen());
    seam->setEndpoint(QStringLiteral("Sennheiser TCCM"), -1, kHost, tccm.port());
    PTZDevice group = TestGroupRecord::make(1, QStringLiteral("Sennheiser TCCM"), kHost);
    group.cameraAccount = QStringLiteral("admin");
    group.cameraPassword = QStringLiteral("admin1");
    group.micUsername = QStringLiteral("tccm");
    group.micPassword = QStringLiteral("wrong");
    QVERIFY(buildWindow(group));

    QTRY_COMPARE_WITH_TIMEOUT(row()->micIconResource(), ComboboxItem::NG_RESOURCE, kWaitMs);
    QCOMPARE(row()->micStatusLabel()->toolTip(), QStringLiteral("Incorrect account or password"));
    // Tried again at the slow cadence, and the row keeps saying why.
    const int asked = tccm.requestCount(FakeTccm::kIdentityPath);
    QTRY_VERIFY_WITH_TIMEOUT(tccm.requestCount(FakeTccm::kIdentityPath) >= asked + 1, kWaitMs);
    QTest::qWait(200);
    QCOMPARE(row()->micIconResource(), ComboboxItem::NG_RESOURCE);
    QCOMPARE(row()->micStatusLabel()->toolTip(), QStringLiteral("Incorrect account or password"));
}

void TestLinkStates::changedTrustInTheRowAndTheEditTrustsIt_data()
{
    QTest::addColumn<QString>("device");
    QTest::newRow("TCCM replaced") << QStringLiteral("TCCM");
    QTest::newRow("DICENTIS replaced") << QStringLiteral("DICENTIS");
    QTest::newRow("Tesira replaced") << QStringLiteral("Biamp");
    QTest::newRow("camera over https replaced") << QStringLiteral("camera");
}

void TestLinkStates::changedTrustInTheRowAndTheEditTrustsIt()
{
    QFETCH(QString, device);
    FakeTccm tccm;
    FakeMicServer dicentis(FakeMicServer::Transport::WebSocket);
    FakeTesiraServer tesira;
    FakeCamera camera(FakeCamera::CgiBin);
    const TestCertificate other = TestCertificate::create();
    QVERIFY(other.isValid());

    PTZDevice group = TestGroupRecord::make(1, QStringLiteral("Shure"), kHost);
    group.cameraAccount = QStringLiteral("admin");
    group.cameraPassword = QStringLiteral("admin1");
    // What the device presented when it was first trusted, before the unit
    // was replaced.
    std::function<void()> trusted;
    if (device == QLatin1String("TCCM")) {
        QVERIFY(tccm.listen());
        seam->setEndpoint(QStringLiteral("Sennheiser TCCM"), -1, kHost, tccm.port());
        group.channelPickupMicModel = QStringLiteral("Sennheiser TCCM");
        trusted = [&] { CertificatePinStore().verify(kHost, tccm.port(), other.certificate); };
    } else if (device == QLatin1String("DICENTIS")) {
        const TestCertificate presented = TestCertificate::create();
        dicentis.setTls(presented.serverConfiguration());
        dicentis.addReply("\"Login\"", "{\"operation\":\"Login\",\"parameters\":{\"loggedIn\":true}}");
        QVERIFY(dicentis.listen());
        seam->setEndpoint(QStringLiteral("Bosch"), 6, kHost, dicentis.port());
        group.channelPickupMicModel = QStringLiteral("Bosch DICENTIS");
        trusted = [&] { CertificatePinStore().verify(kHost, dicentis.port(), other.certificate); };
    } else if (device == QLatin1String("Biamp")) {
        tesira.setAccount(QStringLiteral("default"), kMicPassword);
        QVERIFY(tesira.start());
        seam->setEndpoint(QStringLiteral("Biamp"), -1, kHost, tesira.port());
        group.channelPickupMicModel = QStringLiteral("Biamp Tesira");
        group.micUsername = QStringLiteral("default");
        group.micPassword = kMicPassword;
        const QString type = tesira.hostKeyType();
        const QString key = tesira.hostKeyBase64();
        tesira.changeHostKey();
        trusted = [&tesira, type, key] { SshKnownHosts().verify(kHost, tesira.port(), type, key); };
    } else {
        const FakeCameraCertificate presented = FakeCameraCertificate::generate(QStringLiteral("camera"));
        camera.setCredentials(group.cameraAccount, group.cameraPassword);
        QVERIFY(camera.listenHttps(presented));
        CameraEndpoint::setPortOverride(TestMicSeam::closedPort(), camera.httpsPort());
        trusted = [&] { CertificatePinStore().verify(kHost, camera.httpsPort(), other.certificate); };
    }
    QVERIFY(buildWindow(group, trusted));

    if (device == QLatin1String("camera")) {
        QTRY_COMPARE_WITH_TIMEOUT(row()->cameraNameLabel()->text(), QStringLiteral("Certificate changed"), kWaitMs);
        QCOMPARE(row()->cameraIconResource(), ComboboxItem::IP_FAILEDLOGIN_RESOURCE);
        QCOMPARE(row()->cameraStatusLabel()->toolTip(),
                 trustTip("Certificate changed", "Edit the group to trust the new certificate."));
        // Nothing was asked of the replaced camera: no account went to it.
        QCOMPARE(camera.requestCount(), 0);
    } else {
        const QString tip = device == QLatin1String("Biamp")
            ? trustTip("Host key changed", "Edit the group to trust the new host key.")
            : trustTip("Certificate changed", "Edit the group to trust the new certificate.");
        QTRY_COMPARE_WITH_TIMEOUT(row()->micStatusLabel()->toolTip(), tip, kWaitMs);
        QCOMPARE(row()->micIconResource(), ComboboxItem::NG_RESOURCE);
        // The retries keep the state shown.
        QTest::qWait(1500);
        QCOMPARE(row()->micStatusLabel()->toolTip(), tip);
    }

    // The user edits the group and saves it unchanged: the new certificate
    // or host key is trusted and the device comes on line.
    editAndSave();
    if (device == QLatin1String("camera")) {
        QTRY_COMPARE_WITH_TIMEOUT(row()->cameraIconResource(), ComboboxItem::IP_ONLINE_RESOURCE, kWaitMs);
        QVERIFY(row()->cameraStatusLabel()->toolTip().isEmpty());
        QVERIFY(camera.requestCount() > 0);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(row()->micIconResource(), ComboboxItem::ONLINE_RESOURCE, kWaitMs);
        QVERIFY(row()->micStatusLabel()->toolTip().isEmpty());
    }
}

QTEST_MAIN(TestLinkStates)
#include "tst_devicelist_link_states.moc"

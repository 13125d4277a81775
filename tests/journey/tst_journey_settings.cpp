// A new user's first ten minutes, the settings: with groups added through
// the add form of a first-start window, remote control is switched on with
// a password and a port on the HTTP Request page and answers a real HTTP
// client on loopback; the console shows a talker's focus lines; a package
// exported through the window and imported by a window on a second, empty
// data root brings the same groups and the remote control there, where it
// is switched off again. Only clicks and keys on the widgets a user
// touches; the folder and file choices are answered through the program's
// chooser seam (PathPicker), the restart after an import is the program's
// restart seam followed by a new start on the same root.
#include "JourneyDriver.h"
#include "MakerPeers.h"
#include "MakerSteps.h"
#include "SoakMicPeer.h"
#include "TestEnvironment.h"
#include "database/DBManager.h"
#include "mainwindow/MainWindow.h"
#include "platform/PlatformPaths.h"
#include "remote/HttpServerConfig.h"
#include "settings/PathPicker.h"
#include "settings/SettingDialog.h"

#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString kRemotePassword = QStringLiteral("remote42");

struct Answer
{
    int status = 0;
    QByteArray body;
};

// One GET with a Basic account, as another system on the network sends it.
Answer get(quint16 port, const QString &target, const QString &user, const QString &password)
{
    QNetworkAccessManager client;
    client.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(target)));
    request.setRawHeader("Authorization", "Basic " + QStringLiteral("%1:%2").arg(user, password).toUtf8().toBase64());
    QNetworkReply *reply = client.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    delete reply;
    return answer;
}

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// What a group is, as stored: everything the user typed or paired.
QStringList storedGroups(const QString &databaseFile)
{
    DBManager manager;
    QStringList groups;
    if (manager.initDB(databaseFile) < 0)
        return {QStringLiteral("the database does not open")};
    QList<PTZDevice> list;
    manager.getDevice(list);
    for (const PTZDevice &d : qAsConst(list)) {
        QStringList channels;
        for (int ch = 1; ch <= 8; ++ch)
            channels << d.channel(ch);
        groups << QStringList{d.deviceName, d.cameraIP, d.cameraAccount, d.MicIP, d.channelPickupMicModel, d.chNum,
                              d.goPresetTime, channels.join(QLatin1Char(' '))}
                      .join(QLatin1Char('|'));
    }
    return groups;
}

} // namespace

class JourneySettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void remoteControlWithPasswordAndPort();
    void consoleShowsTheFocusLines();
    void packageCarriesTheGroupsToASecondRoot();
    void cleanupTestCase();

private:
    bool startWindow();
    bool openSettingsPage(const char *pageButton);
    bool addGroup(SoakBrandTable::Brand brand, const QString &brandShown, const QString &name, int preset);

    MakerPeers peers;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<JourneyDriver> drive;
    QTemporaryDir secondRoot;
    QTemporaryDir exportFolder;
    // The remote-control port the user chose.
    quint16 port = 0;
};

void JourneySettingsTest::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY(secondRoot.isValid() && exportFolder.isValid());
    QString error;
    QVERIFY2(peers.start({SoakBrandTable::AudioTechnica, SoakBrandTable::Yamaha}, &error), qPrintable(error));
    // The remote-control server listens on loopback only (every local
    // address in production).
    tideweb::HttpServerConfig loopback;
    loopback.address = QHostAddress(QHostAddress::LocalHost);
    SettingDialog::setListenerConfig(loopback);
    QVERIFY(startWindow());
    QVERIFY(addGroup(SoakBrandTable::AudioTechnica, QStringLiteral("Audio-Technica"), QStringLiteral("Board room"), 4));
    QVERIFY(addGroup(SoakBrandTable::Yamaha, QStringLiteral("Yamaha"), QStringLiteral("Lecture hall"), 6));
}

bool JourneySettingsTest::startWindow()
{
    drive.reset();
    window = JourneyDriver::startWindow();
    if (!window)
        return false;
    drive = std::make_unique<JourneyDriver>(*window);
    return true;
}

bool JourneySettingsTest::addGroup(SoakBrandTable::Brand brand, const QString &brandShown, const QString &name,
                                   int preset)
{
    JourneyDriver::Entry entry;
    entry.cameraIp = peers.cameraAddress(drive->rowCount());
    entry.account = QString::fromLatin1(JourneyPeers::kAccount);
    entry.password = QString::fromLatin1(JourneyPeers::kPassword);
    entry.brand = brandShown;
    entry.micIp = QString::fromLatin1(JourneyPeers::kMicAddress);
    entry.name = name;
    if (!MakerSteps::addGroup(*drive, entry) || !drive->waitForRowOnline(MakerSteps::rowOf(*drive, name), 20000))
        return false;
    const int channel = peers.peer(brand)->entry().talkChannels.value(0);
    return drive->pairChannelRow(channel + 1, preset);
}

bool JourneySettingsTest::openSettingsPage(const char *pageButton)
{
    return MakerSteps::openSettingsPage(*drive, QString::fromLatin1(pageButton));
}

void JourneySettingsTest::remoteControlWithPasswordAndPort()
{
    QVERIFY(openSettingsPage("buttonHttpRequest"));
    auto *onOff = qobject_cast<QComboBox *>(drive->visible(QStringLiteral("HttpRequestComboBox")));
    QVERIFY(onOff);
    QCOMPARE(onOff->currentText(), QStringLiteral("Disable"));

    // "Enable" from the open list asks for the password; then the port row
    // opens for a port of the user's choice.
    port = freePort();
    QVERIFY(port != 0);
    QVERIFY(MakerSteps::enableRemoteControl(*drive, kRemotePassword, port));
    QCOMPARE(onOff->currentText(), QStringLiteral("Enable"));
    auto *portShown = qobject_cast<QLabel *>(drive->visible(QStringLiteral("HttpPortValueLabel")));
    QVERIFY(portShown);
    QCOMPARE(portShown->text(), QString::number(port));

    // Another system asks for the first group's state: with the password it
    // is answered, with another one refused.
    const Answer right = get(port, QStringLiteral("/?request=queryStatus&group=0"), QStringLiteral("raviz"),
                             kRemotePassword);
    QCOMPARE(right.status, 200);
    QVERIFY2(right.body.contains("isEnabled=1"), right.body.constData());
    const Answer wrong =
        get(port, QStringLiteral("/?request=queryStatus&group=0"), QStringLiteral("raviz"), QStringLiteral("remote43"));
    QCOMPARE(wrong.status, 401);
    QVERIFY(!wrong.body.contains("isEnabled"));
}

void JourneySettingsTest::consoleShowsTheFocusLines()
{
    QVERIFY(openSettingsPage("buttonHelpCenter"));
    QVERIFY(drive->click(QStringLiteral("ConsoleButton")));
    QTRY_VERIFY(drive->visible(QStringLiteral("ConsoleDialog")));
    auto *view = qobject_cast<QPlainTextEdit *>(drive->visible(QStringLiteral("logView")));
    QVERIFY(view);

    SoakMicPeer *peer = peers.peer(SoakBrandTable::AudioTechnica);
    const int channel = peer->entry().talkChannels.value(0);
    const QString focused = QStringLiteral("Channel %1 is focused.").arg(channel + 1);
    const QString unfocused = QStringLiteral("Channel %1 is unfocused.").arg(channel + 1);
    peer->setTalker(channel);
    QTRY_VERIFY_WITH_TIMEOUT(view->toPlainText().contains(QStringLiteral("[Group Board room ")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(view->toPlainText().contains(focused), 10000);
    peer->setTalker(-1);
    QTRY_VERIFY_WITH_TIMEOUT(view->toPlainText().contains(unfocused), 10000);
    QTest::keyClick(drive->visible(QStringLiteral("ConsoleDialog")), Qt::Key_Escape);
    QTRY_VERIFY(!drive->visible(QStringLiteral("ConsoleDialog")));
}

void JourneySettingsTest::packageCarriesTheGroupsToASecondRoot()
{
    // Export: the folder is chosen in the program's folder chooser.
    const QString folder = exportFolder.path();
    PathPicker::setFolderAskForTest([folder](QWidget *, const QString &, const QString &) { return folder; });
    QVERIFY(openSettingsPage("buttonSystem"));
    QVERIFY(drive->click(QStringLiteral("ExportButton")));
    QCOMPARE(MakerSteps::answerPackageResult(), QStringLiteral("Setting data has been successfully exported."));
    const QStringList packages = QDir(folder).entryList({QStringLiteral("Brena Camvox-*.cmvx")}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    const QString package = QDir(folder).filePath(packages.first());

    const QString firstDatabase = PlatformPaths::databaseFile();
    drive.reset();
    window.reset();
    const QStringList exported = storedGroups(firstDatabase);
    QCOMPARE(exported.size(), 2);

    // A second installation: a first start on an empty data root imports
    // the package and restarts.
    qputenv("CAMVOX_DATA_ROOT", secondRoot.path().toUtf8());
    QVERIFY(startWindow());
    QCOMPARE(drive->rowCount(), 0);
    QVERIFY(drive->visible(QStringLiteral("LinkToolButton")));
    int restarts = 0;
    window->setRestartActions([]() {}, [&restarts]() { ++restarts; });
    PathPicker::setFileAskForTest(
        [package](QWidget *, const QString &, const QString &, const QString &) { return package; });
    QVERIFY(openSettingsPage("buttonSystem"));
    QVERIFY(drive->click(QStringLiteral("ImportButton")));
    QTRY_VERIFY(drive->visible(QStringLiteral("ImportConfirmDialog")));
    QVERIFY(drive->click(QStringLiteral("ContinueButton")));
    QCOMPARE(MakerSteps::answerPackageResult(), QStringLiteral("Setting data has been successfully imported."));
    QTRY_COMPARE(restarts, 1);

    // The next start on that root: the same groups, stored and shown.
    QVERIFY(startWindow());
    QTRY_COMPARE(drive->rowCount(), 2);
    QVERIFY(MakerSteps::rowOf(*drive, QStringLiteral("Board room")) >= 0);
    QVERIFY(MakerSteps::rowOf(*drive, QStringLiteral("Lecture hall")) >= 0);
    // The settings came along: remote control answers on the port and with
    // the password chosen on the first installation.
    QVERIFY(port != 0);
    const Answer remote = get(port, QStringLiteral("/?request=queryStatus&group=1"), QStringLiteral("raviz"),
                              kRemotePassword);
    QCOMPARE(remote.status, 200);
    QVERIFY2(remote.body.contains("isEnabled=1"), remote.body.constData());
    // Switched off there, nothing answers on that port any more.
    QVERIFY(openSettingsPage("buttonHttpRequest"));
    QVERIFY(drive->choose(QStringLiteral("HttpRequestComboBox"), QStringLiteral("Disable")));
    QTRY_COMPARE(get(port, QStringLiteral("/?request=queryStatus&group=1"), QStringLiteral("raviz"), kRemotePassword)
                     .status,
                 0);
    drive.reset();
    window.reset();
    QCOMPARE(storedGroups(PlatformPaths::databaseFile()), exported);
}

void JourneySettingsTest::cleanupTestCase()
{
    drive.reset();
    window.reset();
    PathPicker::setFolderAskForTest({});
    PathPicker::setFileAskForTest({});
}

QTEST_MAIN(JourneySettingsTest)
#include "tst_journey_settings.moc"

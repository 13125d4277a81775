// A new user's first ten minutes, the other makers: from the window the
// program's start leaves on an empty data root, a group of each maker the
// add form offers besides Shure goes in through that form, comes online in
// its row, and one talker at the maker's fake system moves the fake camera.
// Only clicks and keys on the widgets a user touches.
#include "FakeCamera.h"
#include "MakerDriver.h"
#include "MakerPeers.h"
#include "SoakMicPeer.h"

#include <QTest>

class JourneyMakersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eachMakerThroughTheForm_data();
    void eachMakerThroughTheForm();
    void cleanupTestCase();

private:
    MakerPeers peers;
    std::unique_ptr<MakerDriver> driver;
};

void JourneyMakersTest::initTestCase()
{
    QString error;
    QVERIFY2(peers.start({SoakBrandTable::AudioTechnica, SoakBrandTable::Nureva, SoakBrandTable::ClearoneConverge,
                          SoakBrandTable::Yamaha, SoakBrandTable::Biamp, SoakBrandTable::BoschDicentis,
                          SoakBrandTable::SennheiserTcc2},
                         &error),
             qPrintable(error));
    peers.exportEnvironment();
    driver = std::make_unique<MakerDriver>();
    QVERIFY2(driver->start(&error), qPrintable(error));
}

void JourneyMakersTest::eachMakerThroughTheForm_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<int>("maker");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asksForAccount");
    QTest::addColumn<int>("preset");

    // In the order of the form's brand list; each row's group stays, so the
    // later ones are added through "Link more devices".
    QTest::newRow("Audio-Technica") << "Audio-Technica" << int(SoakBrandTable::AudioTechnica) << "AT room" << false
                                    << 11;
    QTest::newRow("Biamp") << "Biamp" << int(SoakBrandTable::Biamp) << "Tesira room" << true << 12;
    QTest::newRow("Bosch") << "Bosch" << int(SoakBrandTable::BoschDicentis) << "Dicentis hall" << false << 13;
    QTest::newRow("ClearOne") << "ClearOne" << int(SoakBrandTable::ClearoneConverge) << "Converge room" << false
                              << 14;
    QTest::newRow("Nureva") << "Nureva" << int(SoakBrandTable::Nureva) << "Nureva room" << false << 15;
    QTest::newRow("Sennheiser") << "Sennheiser" << int(SoakBrandTable::SennheiserTcc2) << "TCC2 room" << false << 16;
    QTest::newRow("Yamaha") << "Yamaha" << int(SoakBrandTable::Yamaha) << "Yamaha room" << false << 17;
}

void JourneyMakersTest::eachMakerThroughTheForm()
{
    QFETCH(QString, brand);
    QFETCH(int, maker);
    QFETCH(QString, name);
    QFETCH(bool, asksForAccount);
    QFETCH(int, preset);
    SoakMicPeer *peer = peers.peer(SoakBrandTable::Brand(maker));
    QVERIFY(peer);
    const int groupsBefore = driver->rowNames().size();
    const QString cameraAddress = peers.cameraAddress(groupsBefore);
    QVERIFY(!cameraAddress.isEmpty());

    // The form: by itself on a first start, through "Link more devices"
    // once a group exists.
    MakerDriver::GroupForm form;
    form.cameraAddress = cameraAddress;
    form.cameraAccount = QString::fromLatin1(MakerPeers::kCameraAccount);
    form.cameraPassword = QString::fromLatin1(MakerPeers::kCameraPassword);
    form.brand = brand;
    form.micAddress = QStringLiteral("127.0.0.1");
    form.name = name;
    QVERIFY2(driver->addGroup(form), qPrintable(driver->lastProblem()));
    QCOMPARE(driver->rowNames().size(), groupsBefore + 1);

    // The camera logs in with the typed account.
    QTRY_VERIFY_WITH_TIMEOUT(driver->cameraOnline(name), 15000);

    // A system that refuses the log-in marks the row and asks for the
    // account; the user gives it there.
    if (asksForAccount) {
        QVERIFY2(driver->answerMicAccount(QString::fromLatin1(MakerPeers::kBiampUser), MakerPeers::biampPassword()),
                 qPrintable(driver->lastProblem()));
    }
    QTRY_VERIFY_WITH_TIMEOUT(driver->micOnline(name), 20000);

    // The talker's channel gets a preset of its own in the table; the talker
    // brings the camera of this group there.
    const int channel = peer->entry().talkChannels.value(0, -1);
    QVERIFY(channel >= 0 && channel < 8);
    QVERIFY2(driver->pairChannel(channel + 1, preset), qPrintable(driver->lastProblem()));
    peer->setTalker(channel);
    QTRY_VERIFY_WITH_TIMEOUT(peers.presetsAt(cameraAddress).contains(preset), 15000);
    peer->setTalker(-1);
}

void JourneyMakersTest::cleanupTestCase()
{
    driver.reset();
}

QTEST_MAIN(JourneyMakersTest)
#include "tst_journey_makers.moc"

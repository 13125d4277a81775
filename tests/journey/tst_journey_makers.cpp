// A new user's first ten minutes, the other makers: from the window the
// program's start leaves on an empty data root, a group of each maker the
// add form offers besides Shure goes in through that form, comes online in
// its row, and one talker at the maker's fake system moves the fake camera.
// Only clicks and keys on the widgets a user touches.
#include "JourneyDriver.h"
#include "MakerPeers.h"
#include "MakerSteps.h"
#include "SoakMicPeer.h"
#include "devicelist/ComboboxItem.h"
#include "TestEnvironment.h"
#include "mainwindow/MainWindow.h"

#include <QTest>

#include <memory>

namespace {

constexpr int kOnlineMs = 20000;
constexpr int kPresetMs = 15000;

} // namespace

class JourneyMakersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void eachMakerThroughTheForm_data();
    void eachMakerThroughTheForm();
    void theNextStartBringsEveryMakerBack();
    void cleanupTestCase();

private:
    MakerPeers peers;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<JourneyDriver> drive;
};

void JourneyMakersTest::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    QString error;
    QVERIFY2(peers.start({SoakBrandTable::AudioTechnica, SoakBrandTable::Nureva, SoakBrandTable::ClearoneConverge,
                          SoakBrandTable::Yamaha, SoakBrandTable::Biamp, SoakBrandTable::BoschDicentis,
                          SoakBrandTable::SennheiserTcc2},
                         &error),
             qPrintable(error));
    // The state the first stages end in: a first start on an empty root.
    window = JourneyDriver::startWindow();
    QVERIFY(window);
    drive = std::make_unique<JourneyDriver>(*window);
    QVERIFY(drive->visible(QStringLiteral("LinkToolButton")));
    QCOMPARE(drive->rowCount(), 0);
}

void JourneyMakersTest::eachMakerThroughTheForm_data()
{
    QTest::addColumn<QString>("brand");
    QTest::addColumn<int>("maker");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asksForAccount");
    QTest::addColumn<int>("preset");

    // In the order of the form's brand list; each row's group stays, so the
    // first comes from the first-start form and the later ones through
    // "Link more devices".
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
    const int groupsBefore = drive->rowCount();
    const QString cameraAddress = peers.cameraAddress(groupsBefore);
    QVERIFY(!cameraAddress.isEmpty());

    JourneyDriver::Entry entry;
    entry.cameraIp = cameraAddress;
    entry.account = QString::fromLatin1(JourneyPeers::kAccount);
    entry.password = QString::fromLatin1(JourneyPeers::kPassword);
    entry.brand = brand;
    entry.micIp = QString::fromLatin1(JourneyPeers::kMicAddress);
    entry.name = name;
    QVERIFY(MakerSteps::addGroup(*drive, entry));
    QCOMPARE(drive->rowCount(), groupsBefore + 1);
    const int row = MakerSteps::rowOf(*drive, name);
    QVERIFY(row >= 0);

    // A system that refuses the log-in marks the row and asks for the
    // account; the user gives it there.
    if (asksForAccount) {
        QVERIFY(MakerSteps::answerMicAccount(*drive, QString::fromLatin1(MakerPeers::kBiampUser),
                                             QString::fromLatin1(MakerPeers::kBiampPassword)));
    }
    QVERIFY(drive->waitForRowOnline(row, kOnlineMs));

    // The talker's channel gets a preset of its own in the table; the talker
    // brings this group's camera there.
    const int channel = peer->entry().talkChannels.value(0, -1);
    QVERIFY(channel >= 0 && channel < 8);
    QVERIFY(drive->pairChannelRow(channel + 1, preset));
    peer->setTalker(channel);
    QTRY_VERIFY_WITH_TIMEOUT(peers.presetsAt(cameraAddress).contains(preset), kPresetMs);
    peer->setTalker(-1);
}

void JourneyMakersTest::theNextStartBringsEveryMakerBack()
{
    // The program closed and started again on the same root: every group
    // is back and online with what was stored, the Biamp account included
    // (no prompt this time).
    const int groups = drive->rowCount();
    QCOMPARE(groups, 7);
    drive.reset();
    window.reset();
    window = JourneyDriver::startWindow();
    QVERIFY(window);
    drive = std::make_unique<JourneyDriver>(*window);
    QTRY_COMPARE(drive->rowCount(), groups);
    for (int row = 0; row < groups; ++row)
        QVERIFY2(drive->waitForRowOnline(row, kOnlineMs), qPrintable(drive->row(row)->getLinkName()));
    QVERIFY(!JourneyDriver::visibleWindow(QStringLiteral("MicAccountDialog")));
}

void JourneyMakersTest::cleanupTestCase()
{
    drive.reset();
    window.reset();
}

QTEST_MAIN(JourneyMakersTest)
#include "tst_journey_makers.moc"

// Connection targets: the brand text, the channel-count cap, the target
// cycles and the handler base's own rules.

#include "MicTestSupport.h"
#include "StandInMicHandler.h"
#include "mic/MicBrandInfo.h"

#include <QtTest>

// Checks how a free brand text becomes a target of key, variant and port, how one target steps to
// the next, and how a channel count is limited. Each slot ending in _data fills a table, and Qt
// Test runs the slot of the same name once per row. The engine tests build a fresh
// SocketTcpConnect and read back what it stored; they never call socketConnect. The cycle tests
// work on MicBrandInfo values alone, and the last three slots drive a StandInMicHandler without an
// engine.
class TestMicTargets : public QObject
{
    Q_OBJECT

private slots:
    void setBrand_data();
    void setBrand();
    void setBrandWithoutMatchKeepsTarget();
    void setChannelCount_data();
    void setChannelCount();
    void channelCountFromText();
    void automaticCycle();
    void brandCycles_data();
    void brandCycles();
    void presetByChannel_data();
    void presetByChannel();
    void brandNameKeepsModelOfSameBrand();
    void micDataEndsWithBlankWhileModelUnknown();
};

void TestMicTargets::setBrand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("autoDetect");

    // The only row that turns automatic detection on. It also has to bring the target back to
    // Shure, since setBrand() leaves the engine on Bosch beforehand.
    QTest::newRow("empty") << "" << "Shure" << -1 << 2202 << true;
    QTest::newRow("shure model") << "Shure MXA920" << "Shure" << -1 << 2202 << false;
    QTest::newRow("shure lower") << "shure mxa910" << "Shure" << -1 << 2202 << false;
    QTest::newRow("audio-technica") << "AudioTechnica ATND1061" << "AudioTechnica" << -1 << 17300 << false;
    QTest::newRow("yamaha") << "Yamaha RM-CG" << "Yamaha" << -1 << 49280 << false;
    QTest::newRow("nureva") << "nureva HDL300" << "Nureva" << -1 << 8931 << false;
    // Clearone has two targets: a text with BMA360D selects variant 0 on port 3603, and other
    // Clearone texts give variant 2 on port 23. Case does not matter, as the next row shows.
    QTest::newRow("clearone bma360d") << "Clearone BMA360D" << "Clearone" << 0 << 3603 << false;
    QTest::newRow("clearone lower bma360d") << "clearone bma360d" << "Clearone" << 0 << 3603 << false;
    QTest::newRow("clearone other") << "Clearone BMA CT" << "Clearone" << 2 << 23 << false;
    // "Sennheiser TCCM" is a key of its own, although the text also contains "Sennheiser". The
    // longer key has to win, otherwise the target would get port 45 instead of 443.
    QTest::newRow("sennheiser tccm") << "Sennheiser TCCM" << "Sennheiser TCCM" << -1 << 443 << false;
    QTest::newRow("sennheiser tccm lower") << "sennheiser tccm" << "Sennheiser TCCM" << -1 << 443 << false;
    // Both plain Sennheiser targets use port 45, so only the variant tells them apart: 1 for EWDX,
    // 0 for TCC2.
    QTest::newRow("sennheiser ewdx lower") << "sennheiser ewdxem2" << "Sennheiser" << 1 << 45 << false;
    QTest::newRow("sennheiser tcc2") << "Sennheiser TCC2" << "Sennheiser" << 0 << 45 << false;
    QTest::newRow("biamp") << "Biamp Parle TCM-XA" << "Biamp" << -1 << 22 << false;
    QTest::newRow("bosch ccs") << "Bosch CCS1000D" << "Bosch" << 3 << 80 << false;
    QTest::newRow("bosch ccs lower") << "bosch ccs" << "Bosch" << 3 << 80 << false;
    QTest::newRow("bosch dicentis") << "Bosch DICENTIS" << "Bosch" << 6 << 31416 << false;
    // Priority follows the order in which brands are tried, not their position in the text: Yamaha
    // is written first here, yet Shure is chosen.
    QTest::newRow("first match wins") << "Yamaha via Shure" << "Shure" << -1 << 2202 << false;
    QTest::newRow("clearone before sennheiser") << "Sennheiser Clearone" << "Clearone" << 2 << 23 << false;
}

void TestMicTargets::setBrand()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(int, variant);
    QFETCH(int, port);
    QFETCH(bool, autoDetect);

    SocketTcpConnect engine;
    engine.setBrand(QStringLiteral("Bosch DICENTIS")); // some other target first
    // The engine now stands on Bosch/31416/6, so a call that ignored the text would fail every row
    // except "bosch dicentis".
    engine.setBrand(text);
    const MicBrandInfo target = engine.getMicBrandInfo();
    QCOMPARE(target.micBrandName, key);
    QCOMPARE(target.variant, variant);
    QCOMPARE(target.port, port);
    QCOMPARE(engine.getAutoDetectBrand(), autoDetect);
}

// An unknown brand is not handled like an empty text. The null string switches detection on,
// "Yamaha" switches it off, and "Polycom Trio" then changes neither the Yamaha target nor the
// flag.
void TestMicTargets::setBrandWithoutMatchKeepsTarget()
{
    SocketTcpConnect engine;
    engine.setBrand(QString());
    QVERIFY(engine.getAutoDetectBrand());
    engine.setBrand(QStringLiteral("Yamaha"));
    engine.setBrand(QStringLiteral("Polycom Trio"));
    QCOMPARE(engine.getMicBrandInfo(), MicBrandInfo::of(QStringLiteral("Yamaha"), -1));
    QVERIFY(!engine.getAutoDetectBrand());
}

// The stored count has a floor of 8 and a ceiling that depends on the target, for example 128 for
// Shure and 24 for Nureva.
void TestMicTargets::setChannelCount_data()
{
    QTest::addColumn<QString>("brandText");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("stored");

    QTest::newRow("5 shure") << "Shure" << 5 << 8;
    QTest::newRow("0 shure") << "Shure" << 0 << 8;
    // 9 is stored as 9, so the floor only lifts smaller counts; nothing is rounded up to a
    // multiple of 8.
    QTest::newRow("9 shure") << "Shure" << 9 << 9;
    QTest::newRow("64 shure") << "Shure" << 64 << 64;
    QTest::newRow("200 shure") << "Shure" << 200 << 128;
    QTest::newRow("64 nureva") << "Nureva" << 64 << 24;
    QTest::newRow("64 yamaha") << "Yamaha" << 64 << 24;
    QTest::newRow("64 tccm") << "Sennheiser TCCM" << 64 << 24;
    // This row and the next share the key "Sennheiser" but not the ceiling: variant 0 cuts 64 to
    // 24 and variant 1 keeps 64. The ceiling therefore cannot be chosen by key alone.
    QTest::newRow("64 sennheiser tcp") << "Sennheiser TCC2" << 64 << 24;
    QTest::newRow("64 sennheiser udp") << "Sennheiser EWDXEM" << 64 << 64;
    QTest::newRow("64 bosch") << "Bosch DICENTIS" << 64 << 64;
    QTest::newRow("5 nureva") << "Nureva" << 5 << 8;
}

// The brand is set before the count because the ceiling comes from the current target. The return
// value must be the stored number, not the requested one.
void TestMicTargets::setChannelCount()
{
    QFETCH(QString, brandText);
    QFETCH(int, count);
    QFETCH(int, stored);

    SocketTcpConnect engine;
    engine.setBrand(brandText);
    QCOMPARE(engine.setChannelCount(count), stored);
    QCOMPARE(engine.getChannelCount(), stored);
}

void TestMicTargets::channelCountFromText()
{
    // The first call comes before setBrand: the Shure cap applies; the
    // brand's cap takes effect at the next modifySocketInfo.
    SocketTcpConnect engine;
    engine.initSocketInfo(7, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QString(),
                          QString(), QStringLiteral("64"));
    QCOMPARE(engine.getChannelCount(), 64);
    engine.setBrand(QStringLiteral("Nureva"));
    // setBrand() alone does not shorten a count that is already stored, even though 64 is above
    // Nureva's 24.
    QCOMPARE(engine.getChannelCount(), 64);
    engine.modifySocketInfo(7, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QString(),
                            QString(), QStringLiteral("64"));
    QCOMPARE(engine.getChannelCount(), 24);
    // Text that is not a number ends at the floor of 8, like a count of 0, and does not keep the
    // previous 24.
    engine.modifySocketInfo(7, QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QString(),
                            QString(), QStringLiteral("sixty"));
    QCOMPARE(engine.getChannelCount(), 8);
}

void TestMicTargets::automaticCycle()
{
    // The order within a brand matters: Clearone 2 before 0, Sennheiser 0 before 1, Bosch 6 before
    // 3. The last entry is the starting target again, so the twelve steps also prove that the ring
    // closes.
    const QList<MicBrandInfo> expected = {
        MicBrandInfo::of(QStringLiteral("AudioTechnica"), -1),
        MicBrandInfo::of(QStringLiteral("Nureva"), -1),
        MicBrandInfo::of(QStringLiteral("Clearone"), 2),
        MicBrandInfo::of(QStringLiteral("Clearone"), 0),
        MicBrandInfo::of(QStringLiteral("Yamaha"), -1),
        MicBrandInfo::of(QStringLiteral("Sennheiser TCCM"), -1),
        MicBrandInfo::of(QStringLiteral("Sennheiser"), 0),
        MicBrandInfo::of(QStringLiteral("Sennheiser"), 1),
        MicBrandInfo::of(QStringLiteral("Biamp"), -1),
        MicBrandInfo::of(QStringLiteral("Bosch"), 6),
        MicBrandInfo::of(QStringLiteral("Bosch"), 3),
        MicBrandInfo::of(QStringLiteral("Shure"), -1),
    };
    MicBrandInfo target = MicBrandInfo::of(QStringLiteral("Shure"), -1);
    for (const MicBrandInfo &next : expected) {
        // Each step starts from the target actually reached, not from the expected one, so the
        // walk tests one continuous chain.
        target = target.next(true);
        QCOMPARE(target.describe(), next.describe());
    }
    // A target outside the cycle goes back to Shure.
    MicBrandInfo odd;
    odd.setTarget(QStringLiteral("Clearone"), 23);
    QCOMPARE(odd.port, 23);
    QCOMPARE(odd.next(true).next(true).describe(), MicBrandInfo::of(QStringLiteral("Yamaha"), -1).describe());
}

// With next(false) the target stays within its brand. The texts have the form key/port/variant, so
// "Bosch/80/3" is port 80 and variant 3.
void TestMicTargets::brandCycles_data()
{
    QTest::addColumn<QString>("brandText");
    QTest::addColumn<QStringList>("sequence"); // describe() of the targets in turn

    // The TCCM key and the plain Sennheiser key form one cycle here. Variant 1 comes before 0, the
    // reverse of the automatic order.
    QTest::newRow("sennheiser tccm") << "Sennheiser TCCM"
        << QStringList{"Sennheiser TCCM/443/-1", "Sennheiser/45/1", "Sennheiser/45/0", "Sennheiser TCCM/443/-1"};
    QTest::newRow("bosch") << "Bosch DICENTIS"
        << QStringList{"Bosch/31416/6", "Bosch/80/3", "Bosch/31416/6"};
    QTest::newRow("clearone") << "Clearone"
        << QStringList{"Clearone/23/2", "Clearone/3603/0", "Clearone/23/2"};
    // A brand with a single target steps to itself, so a caller can always use the result of
    // next(false).
    QTest::newRow("shure stays") << "Shure" << QStringList{"Shure/2202/-1", "Shure/2202/-1"};
    QTest::newRow("nureva stays") << "Nureva" << QStringList{"Nureva/8931/-1", "Nureva/8931/-1"};
}

// The start comes from the brand text, as in the engine, so the first entry checks the text match
// and the later ones check the stepping.
void TestMicTargets::brandCycles()
{
    QFETCH(QString, brandText);
    QFETCH(QStringList, sequence);
    QString key;
    int variant = 0;
    // Stops the test when no brand matches, before the two output values are used to build a
    // target.
    QVERIFY(MicBrandInfo::fromBrandText(brandText, &key, &variant));
    MicBrandInfo target = MicBrandInfo::of(key, variant);
    QCOMPARE(target.describe(), sequence.first());
    for (int i = 1; i < sequence.size(); ++i) {
        target = target.next(false);
        QCOMPARE(target.describe(), sequence.at(i));
    }
}

// The preset is the number before '#' minus one: "12#3" gives 12 - 1 = 11. "0" gives -1, which is
// also the result for unreadable text and for channels outside the list.
void TestMicTargets::presetByChannel_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("preset");

    QTest::newRow("no preset") << "0#0" << 0 << -1;
    QTest::newRow("preset 0") << "1#0" << 0 << 0;
    QTest::newRow("preset 11") << "12#3" << 0 << 11;
    QTest::newRow("not a number") << "x#1" << 0 << -1;
    QTest::newRow("empty") << "" << 0 << -1;
    QTest::newRow("negative channel") << "3#0" << -1 << -1;
    // The list has 128 entries, so 127 is the last valid index and 128 is the first one past the
    // end.
    QTest::newRow("beyond list") << "3#0" << 128 << -1;
}

void TestMicTargets::presetByChannel()
{
    QFETCH(QString, entry);
    QFETCH(int, channel);
    QFETCH(int, preset);
    StandInMicHandler handler(MicHandlerKind::Shure, nullptr);
    QList<QString> list;
    // Only channel 0 holds the entry under test. The filler "5#0" would give preset 4, which no
    // row expects, so reading a wrong index shows up.
    for (int i = 0; i < 128; ++i)
        list.append(i == 0 ? entry : QStringLiteral("5#0"));
    handler.setChList(list);
    QCOMPARE(handler.getPresetByChannel(channel), preset);
}

// Setting the same brand again must not lose a model that was already identified. A different
// brand clears it, because the old model would no longer fit.
void TestMicTargets::brandNameKeepsModelOfSameBrand()
{
    StandInMicHandler handler(MicHandlerKind::Shure, nullptr);
    handler.setBrandName(QStringLiteral("Shure"));
    handler.setModelName(QStringLiteral("MXA920"));
    handler.setBrandName(QStringLiteral("Shure"));
    QCOMPARE(handler.getModelName(), QStringLiteral("MXA920"));
    handler.setBrandName(QStringLiteral("Yamaha"));
    QCOMPARE(handler.getModelName(), QString());
}

void TestMicTargets::micDataEndsWithBlankWhileModelUnknown()
{
    StandInMicHandler handler(MicHandlerKind::Yamaha, nullptr);
    handler.setBrandName(QStringLiteral("Yamaha"));
    // The blank is added even when the model is empty, so code that compares this text has to
    // expect the trailing space.
    QCOMPARE(handler.getMicData(), QStringLiteral("Yamaha "));
    handler.setModelName(QStringLiteral("RM-CG"));
    QCOMPARE(handler.getMicData(), QStringLiteral("Yamaha RM-CG"));
    QCOMPARE(handler.getDeviceId(), -1);
}

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestMicTargets)
#include "tst_mic_targets.moc"

// The fixture groups the screen tests and tools/screens share: stored through
// DBManager beside a settings file at the expected version, on loopback only.
#include "FixtureGroups.h"
#include "TestEnvironment.h"
#include "database/DBManager.h"
#include "platform/PlatformPaths.h"

#include <QHostAddress>
#include <QSettings>
#include <QTest>

// Stores the fixture groups through a DBManager, reads them back with getDevice and checks the
// list as a whole. The loop asserts what must hold for each group and gathers connection kinds,
// microphone models and traits of the names, which are judged once the loop is over.
class TestFixtureGroups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(TestEnvironment::isIsolated()); }

    void storedBesideTheSettings()
    {
        DBManager manager;
        QString error;
        QVERIFY2(FixtureGroups::store(manager, &error), qPrintable(error));
        QSettings settings(PlatformPaths::settingsFile(), QSettings::IniFormat);
        QCOMPARE(settings.value(QStringLiteral("BigData/appVersion")).toString(), QStringLiteral("1.3.1076.0"));

        QList<PTZDevice> stored;
        manager.getDevice(stored);
        // The match is exact, so a group left over from an earlier store would fail here.
        QCOMPARE(stored.size(), int(FixtureGroups::Count));
        QSet<QString> kinds;
        QSet<QString> brands;
        bool richText = false;
        bool nonLatin = false;
        for (const PTZDevice &group : qAsConst(stored)) {
            QVERIFY(group.did > 0);
            QVERIFY(QHostAddress(group.cameraIP).isLoopback());
            QVERIFY(QHostAddress(group.MicIP).isLoopback());
            kinds.insert(group.connectType);
            brands.insert(group.channelPickupMicModel);
            richText = richText || group.deviceName.contains(QStringLiteral("<b>"));
            // U+024F ends the Latin Extended-B block: an accented é (U+00E9) leaves the flag
            // alone, a Chinese 中 (U+4E2D) sets it.
            for (const QChar c : group.deviceName)
                nonLatin = nonLatin || c.unicode() > 0x24F;
            QVERIFY(!group.channel(1).isEmpty());
        }
        // Both kinds must occur and no third one may, while the models below have only a lower
        // bound.
        QCOMPARE(kinds, (QSet<QString>{QStringLiteral("0"), QStringLiteral("1")}));
        QVERIFY(brands.size() >= 4);
        QVERIFY(richText);
        QVERIFY(nonLatin);
    }
};

QTEST_MAIN(TestFixtureGroups)
#include "tst_devicelist_fixtures.moc"

// The usage-data consent through the started window: the settings dialog's
// choice reaches both reporters, is stored, and starts or ends the analytics
// helper, which runs only while consent is on.
#include "TestEnvironment.h"
#include "WindowStartRig.h"
#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "analytics/GoogleAnalytic.h"
#include "analytics/GoogleAnalyticsGA4.h"
#include "database/SqlCipherDriverLoader.h"
#include "mainwindow/MainWindow.h"
#include "platform/HelperProgram.h"
#include "settings/SettingDialog.h"

#include <QTest>

namespace {

// The recording launcher: counts the starts and ends it is asked for.
class RecordingHelper : public HelperProgram
{
public:
    RecordingHelper() : HelperProgram(QStringLiteral("/nonexistent/CamvoxGA4HttpServer")) {}
    int launches = 0;
    int ends = 0;

protected:
    void launch() override { ++launches; }
    void end() override { ++ends; }
};

} // namespace

class MainWindowConsentTest : public WindowStartRig
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(TestEnvironment::isIsolated());
        QVERIFY(SqlCipherDriverLoader::ensureAvailable());
    }
    void init() { QVERIFY(setUpRig()); }
    void cleanup() { tearDownRig(); }

    void helperFollowsTheChoice()
    {
        std::unique_ptr<MainWindow> window = build();
        RecordingHelper helper;
        window->setAnalyticsHelper(&helper);
        auto consentEverywhere = [&](bool on) {
            return window->usageConsent() == on && BigData::RequireBigData()->analytic()->isEnableGA() == on
                && BigDataGA4::RequireBigData()->analytics()->isEnableGA() == on
                && setting(QStringLiteral("BigData/UserDataCollectAgree")).toString()
                == (on ? QLatin1String("1") : QLatin1String("0"));
        };

        // Off from the start: nothing to end.
        window->enableGoogleAnalytic(false);
        QVERIFY(consentEverywhere(false));
        QCOMPARE(helper.launches, 0);
        QCOMPARE(helper.ends, 0);

        // On through the settings dialog's choice (queued): one start, and a
        // second "on" starts nothing more.
        emit window->settingsDialog()->emitEnableGoogleAnalytic(true);
        QTRY_COMPARE(helper.launches, 1);
        QVERIFY(consentEverywhere(true));
        window->enableGoogleAnalytic(true);
        QCOMPARE(helper.launches, 1);

        // Off ends the process it started, once.
        window->enableGoogleAnalytic(false);
        QCOMPARE(helper.ends, 1);
        QVERIFY(consentEverywhere(false));
        helper.stop();
        QCOMPARE(helper.ends, 1);

        // On again: a new start; the program's end stops it.
        window->enableGoogleAnalytic(true);
        QCOMPARE(helper.launches, 2);
        helper.stop();
        QCOMPARE(helper.ends, 2);
        window->setAnalyticsHelper(nullptr);
    }
};

QTEST_MAIN(MainWindowConsentTest)
#include "tst_mainwindow_consent.moc"

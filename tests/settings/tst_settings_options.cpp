// The settings dialog's general options: every option's index, stored text
// and reload, with its signal and usage events; the language choice and
// change (translations from the built language folder); consent; start at
// login through the script runner; the permission covers; the replaced
// password dialog; the Console and Check for Update buttons.
#include "settings/SettingDialog.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "analytics/GoogleAnalyticsGA4.h"
#include "foundation/Util.h"
#include "platform/MacHelpers.h"
#include "platform/PlatformPaths.h"
#include "remote/HttpServerConfig.h"
#include "settings/HttpRequestPasswordDialog.h"
#include "settings/HttpRequestPortDialog.h"
#include "SecretScan.h"
#include "TestEnvironment.h"
#include "UsageEventRecorder.h"

#include "AutoSerialFileLogger.h"
#include "TraceHub.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using Reporter = UsageEventRecorder::Reporter;

QMap<QString, QString> fileContent()
{
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    QMap<QString, QString> all;
    for (const QString &key : file.allKeys())
        all.insert(key, file.value(key).toString());
    return all;
}

void writeKeys(const QMap<QString, QVariant> &values)
{
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    file.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        file.setValue(it.key(), it.value());
    file.sync();
}

// Every signal an option emits, as text in the order emitted.
QStringList *tapeOf(SettingDialog *dialog, QObject *context)
{
    auto *tape = new QStringList;
    QObject::connect(context, &QObject::destroyed, [tape] { delete tape; });
    QObject::connect(dialog, &SettingDialog::updateScreenWidgetState, context, [tape] { *tape << "screen"; });
    QObject::connect(dialog, &SettingDialog::emitSetVirtualCamLayout, context,
                     [tape](int i, int o) { *tape << QStringLiteral("layout %1 %2").arg(i).arg(o); });
    QObject::connect(dialog, &SettingDialog::emitSetVirtualCamRemarks, context,
                     [tape](bool on) { *tape << QStringLiteral("remarks %1").arg(on); });
    QObject::connect(dialog, &SettingDialog::emitSetVirtualCamMirror, context,
                     [tape](bool on) { *tape << QStringLiteral("mirror %1").arg(on); });
    QObject::connect(dialog, &SettingDialog::emitSetVirtualCamCenterCharacter, context,
                     [tape](bool on) { *tape << QStringLiteral("centre %1").arg(on); });
    QObject::connect(dialog, &SettingDialog::emitSetVirtualCamSwitchDelayTime, context,
                     [tape](int ms) { *tape << QStringLiteral("delay %1").arg(ms); });
    return tape;
}

// Runs administrator commands with a shell whose chown does nothing, so the
// login item really moves into the mapped folder.
MacHelpersSeam::ScriptOutcome shellWithoutChown(const QString &fakeBin, const QString &command)
{
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), fakeBin + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    shell.setProcessEnvironment(environment);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    shell.waitForFinished(30000);
    return shell.exitCode() == 0 ? MacHelpersSeam::ScriptOutcome::Success : MacHelpersSeam::ScriptOutcome::Failed;
}

} // namespace

class TestSettingsOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void optionMapping_data();
    void optionMapping();
    void languageChoice_data();
    void languageChoice();
    void sameLanguageRunsNothing();
    void missingTranslationChangesCodeOnly();
    void languageChangeKeepsOptionsAndRetextsSubDialogs();
    void consentOrder_data();
    void consentOrder();
    void storedRefusalReachesOnlyGa4();
    void startAtLoginFailureRestoresCombo_data();
    void startAtLoginFailureRestoresCombo();
    void startAtLoginSuccessPlacesItem();
    void permissionCovers();
    void closedPasswordDialogIsReplaced();
    void consoleAndUpdateButtonsClose_data();
    void consoleAndUpdateButtonsClose();

private:
    std::unique_ptr<SettingDialog> makeDialog();
    QByteArray logs();

    QTemporaryDir scratch;
    AutoSerialFileLogger *logger = nullptr;
    BigData *older = nullptr;
    BigDataGA4 *ga4 = nullptr;
    UsageEventRecorder recorder;
};

void TestSettingsOptions::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY(scratch.isValid());
    Util::cleanLogFiles();
    logger = new AutoSerialFileLogger(Util::logFileTemplate());
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogger(logger);
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    hub->startLog();
    QDir().mkpath(PlatformPaths::productFolder());
    tideweb::HttpServerConfig loopback;
    loopback.address = QHostAddress(QHostAddress::LocalHost);
    SettingDialog::setListenerConfig(loopback);
    SettingDialog::setLanguageFolder(TestEnvironment::binaryFolder() + QStringLiteral("/Language"));
    QVERIFY(QFile::exists(SettingDialog::languageFolder() + QStringLiteral("/Camvox_zh_TW.qm")));
    older = BigData::RequireBigData();
    ga4 = BigDataGA4::RequireBigData();
    recorder.attach(older);
    recorder.attach(ga4);
}

void TestSettingsOptions::cleanupTestCase()
{
    TraceHub::getSysTraceHub()->stopLog();
}

void TestSettingsOptions::init()
{
    recorder.clear();
    MacHelpersSeam::setScriptRunner({});
}

QByteArray TestSettingsOptions::logs()
{
    TraceHub::getSysTraceHub()->stopLog();
    const QByteArray all = SecretScan::readFolder(PlatformPaths::logFolder());
    TraceHub::getSysTraceHub()->startLog();
    return all;
}

std::unique_ptr<SettingDialog> TestSettingsOptions::makeDialog()
{
    auto dialog = std::make_unique<SettingDialog>();
    connect(dialog.get(), &SettingDialog::emitSendUsageData, older, &BigData::receiveCommand);
    return dialog;
}

void TestSettingsOptions::optionMapping_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("before"); // in the file before construction
    QTest::addColumn<int>("loaded");      // index construction selects
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("stored"); // afterwards
    QTest::addColumn<int>("reloaded");
    QTest::addColumn<QString>("signal"); // empty: none
    QTest::addColumn<QString>("event");  // empty: none
    QTest::addColumn<QVariant>("value");
    const auto row = [](const char *name, const char *box, const char *key, const QVariant &before, int loaded,
                        int chosen, const char *stored, int reloaded, const char *signal, const char *event,
                        const QVariant &value) {
        QTest::newRow(name) << box << key << before << loaded << chosen << stored << reloaded << signal << event
                            << value;
    };
    row("screen widget off", "screenWidgetComboBox", "ScreenWidget", "1", 0, 1, "0", 1, "screen", "Event_ScreenWidget", 1);
    row("screen widget on", "screenWidgetComboBox", "ScreenWidget", "0", 1, 0, "1", 0, "screen", "Event_ScreenWidget", 0);
    row("pause: preset 0", "pauseTrackingComboBox", "PauseTracking", QVariant(), 0, 1, "1", 1, "",
        "Event_PauseTracking", "Back to Preset 0");
    row("pause: stay", "pauseTrackingComboBox", "PauseTracking", "1", 1, 0, "0", 0, "", "Event_PauseTracking",
        "Stay put");
    row("close: quit", "closeButtonBehaviorComboBox", "CloseButtonBehavior", QVariant(), 0, 1, "1", 1, "",
        "Event_CloseButtonBehavior", "Close application");
    row("close: minimise", "closeButtonBehaviorComboBox", "CloseButtonBehavior", "1", 1, 0, "0", 0, "",
        "Event_CloseButtonBehavior", "Minimize application");
    row("layout", "VirtualCamerLayoutComboBox", "CameraSetting/VirtualCamLayout", "0", 0, 1, "0", 0, "layout 1 1", "",
        QVariant());
    row("remarks on", "VirtualCamerRemarksComboBox", "CameraSetting/VirtualCamRemarks", "0", 1, 0, "1", 0,
        "remarks 1", "Event_VirtualCamRemarks", 0);
    row("remarks off", "VirtualCamerRemarksComboBox", "CameraSetting/VirtualCamRemarks", "1", 0, 1, "0", 1,
        "remarks 0", "Event_VirtualCamRemarks", 1);
    row("mirror on", "VirtualCamerMirrorComboBox", "CameraSetting/VirtualCamMirror", "0", 1, 0, "1", 0, "mirror 1",
        "Event_VirtualCamMirror", 0);
    row("centre on", "VirtualCameraCCComboBox", "CameraSetting/VirtualCamCenterCharacter", QVariant(), 0, 1, "true", 1,
        "centre 1", "Event_VirtualCamAutoCenterSpeaker", 1);
    row("centre off", "VirtualCameraCCComboBox", "CameraSetting/VirtualCamCenterCharacter", "true", 1, 0, "false", 0,
        "centre 0", "Event_VirtualCamAutoCenterSpeaker", 0);
    row("delay 2 sec", "VirtualCamerDelayComboBox", "CameraSetting/VirtualCamSwitchDelayTime", 0, 0, 3, "2000", 3,
        "delay 2000", "Event_VirtualCamSwitchDelayTime", 2000);
    row("delay from 750", "VirtualCamerDelayComboBox", "CameraSetting/VirtualCamSwitchDelayTime", 750, 0, 1, "500", 1,
        "delay 500", "Event_VirtualCamSwitchDelayTime", 500);
    row("delay off", "VirtualCamerDelayComboBox", "CameraSetting/VirtualCamSwitchDelayTime", 5000, 6, 0, "0", 0,
        "delay 0", "Event_VirtualCamSwitchDelayTime", 0);
}

void TestSettingsOptions::optionMapping()
{
    QFETCH(QString, box);
    QFETCH(QString, key);
    QFETCH(QVariant, before);
    QFETCH(int, loaded);
    QFETCH(int, chosen);
    QFETCH(QString, stored);
    QFETCH(int, reloaded);
    QFETCH(QString, signal);
    QFETCH(QString, event);
    QFETCH(QVariant, value);
    writeKeys(before.isValid() ? QMap<QString, QVariant>{{key, before}} : QMap<QString, QVariant>{});
    {
        auto dialog = makeDialog();
        auto *combo = dialog->findChild<QComboBox *>(box);
        QVERIFY(combo);
        QCOMPARE(combo->currentIndex(), loaded);
        if (before.toInt() == 750) {
            QCOMPARE(dialog->getVirtualCamSwitchDelayTime(), 0);
            QCOMPARE(fileContent().value(key), QStringLiteral("750"));
        }
        QObject context;
        QStringList *tape = tapeOf(dialog.get(), &context);
        recorder.clear();
        combo->setCurrentIndex(chosen);
        QCOMPARE(combo->currentIndex(), chosen);
        QCOMPARE(fileContent().value(key), stored);
        QCOMPARE(*tape, signal.isEmpty() ? QStringList() : QStringList{signal});
        const QStringList expected = event.isEmpty() ? QStringList() : QStringList{event};
        QCOMPARE(recorder.keys(Reporter::Ga4), expected);
        QCOMPARE(recorder.keys(Reporter::MeasurementProtocol), expected);
        for (const UsageEventRecorder::Event &one : recorder.events)
            QCOMPARE(one.values, (QVariantList{value, -1, -1, -1, -1, -1}));
        if (box == QLatin1String("VirtualCamerDelayComboBox"))
            QCOMPARE(dialog->getVirtualCamSwitchDelayTime(), value.toInt());
    }
    auto again = makeDialog();
    QCOMPARE(again->findChild<QComboBox *>(box)->currentIndex(), reloaded);
}

void TestSettingsOptions::languageChoice_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    QTest::newRow("0") << QVariant(0) << "zh_TW" << 0 << "en_US";
    QTest::newRow("1") << QVariant(1) << "en_US" << 1 << "zh_TW";
    QTest::newRow("2") << QVariant(2) << "en_US" << 2 << "uk_UA";
    QTest::newRow("3, uk_UA") << QVariant(3) << "uk_UA" << 2 << "uk_UA";
    QTest::newRow("3, zh_TW") << QVariant(3) << "zh_TW" << 1 << "zh_TW";
    QTest::newRow("3, fr_FR") << QVariant(3) << "fr_FR" << 0 << "en_US";
}

void TestSettingsOptions::languageChoice()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, locale);
    QFETCH(int, index);
    QFETCH(QString, code);
    writeKeys({{QStringLiteral("languageSelected"), stored}});
    auto dialog = makeDialog();
    QSignalSpy changed(dialog.get(), &SettingDialog::languageChanged);
    dialog->initLanguage(locale);
    QCOMPARE(dialog->getLanguageIndex(), index);
    QCOMPARE(dialog->comboBox->currentIndex(), index);
    QCOMPARE(dialog->getNowLang(), code);
    QCOMPARE(changed.count(), index == 0 ? 0 : 1);
    if (index == 1)
        QCOMPARE(dialog->labelSystem->text(), QString::fromUtf8("系統"));
    dialog->comboBox->setCurrentIndex(0); // back to English for the next rows
    QCOMPARE(dialog->labelSystem->text(), QStringLiteral("System"));
}

void TestSettingsOptions::sameLanguageRunsNothing()
{
    writeKeys({});
    auto dialog = makeDialog();
    QSignalSpy changed(dialog.get(), &SettingDialog::languageChanged);
    recorder.clear();
    dialog->comboBox->setCurrentIndex(0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(recorder.events.isEmpty());
}

void TestSettingsOptions::missingTranslationChangesCodeOnly()
{
    writeKeys({});
    QTemporaryDir empty;
    SettingDialog::setLanguageFolder(empty.path());
    auto dialog = makeDialog();
    QSignalSpy changed(dialog.get(), &SettingDialog::languageChanged);
    recorder.clear();
    const int linesBefore = logs().count("updateString = 1");
    dialog->comboBox->setCurrentIndex(1);
    SettingDialog::setLanguageFolder(TestEnvironment::binaryFolder() + QStringLiteral("/Language"));
    QCOMPARE(dialog->getLanguageIndex(), 1);
    QCOMPARE(dialog->getNowLang(), QStringLiteral("zh_TW"));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(dialog->labelSystem->text(), QStringLiteral("System"));
    QCOMPARE(recorder.keys(Reporter::Ga4), QStringList{QStringLiteral("Event_Language")});
    QCOMPARE(recorder.keys(Reporter::MeasurementProtocol), QStringList{QStringLiteral("Event_Language")});
    QCOMPARE(recorder.events.first().values.first().toInt(), 1);
    QCOMPARE(logs().count("updateString = 1"), linesBefore);
}

void TestSettingsOptions::languageChangeKeepsOptionsAndRetextsSubDialogs()
{
    writeKeys({{QStringLiteral("PauseTracking"), QStringLiteral("1")},
               {QStringLiteral("CameraSetting/VirtualCamSwitchDelayTime"), 2000}});
    auto dialog = makeDialog();
    QList<QComboBox *> boxes = dialog->findChildren<QComboBox *>();
    QList<int> indexes;
    for (QComboBox *box : boxes)
        indexes << box->currentIndex();
    const QMap<QString, QString> before = fileContent();
    dialog->passwordDialog()->show();
    dialog->portDialog()->show();
    QSignalSpy changed(dialog.get(), &SettingDialog::languageChanged);
    dialog->comboBox->setCurrentIndex(2);
    QCOMPARE(changed.count(), 1);
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes.at(i) != dialog->comboBox)
            QCOMPARE(boxes.at(i)->currentIndex(), indexes.at(i));
    }
    QCOMPARE(fileContent(), before);
    QCOMPARE(dialog->labelSystem->text(), QString::fromUtf8("Система"));
    QCOMPARE(dialog->passwordDialog()->findChild<QLabel *>(QStringLiteral("titleLabel"))->text(),
             QString::fromUtf8("Встановіть пароль для HTTP-запитів"));
    QCOMPARE(dialog->portDialog()->findChild<QLabel *>(QStringLiteral("titleLabel"))->text(),
             QString::fromUtf8("Встановіть HTTP-порт"));
    QVERIFY(logs().contains("updateString = 2"));
    dialog->passwordDialog()->hide();
    dialog->portDialog()->hide();
    dialog->comboBox->setCurrentIndex(0);
    QCOMPARE(dialog->labelSystem->text(), QStringLiteral("System"));
}

void TestSettingsOptions::consentOrder_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("Enable") << "0" << 0
                            << QStringList{"window true", "ga4 on", "ga4 Event_UsageData 0", "older Event_UsageData 0"};
    QTest::newRow("Disable") << "1" << 1
                             << QStringList{"older Event_UsageData 1", "window false", "ga4 Event_UsageData 1",
                                            "ga4 off"};
}

void TestSettingsOptions::consentOrder()
{
    QFETCH(QString, stored);
    QFETCH(int, chosen);
    QFETCH(QStringList, order);
    writeKeys({{QStringLiteral("BigData/UserDataCollectAgree"), stored}});
    auto dialog = makeDialog();
    ga4->enableGoogleAnalytics(chosen != 0); // the other state, so the switch shows
    QStringList tape;
    bool lastState = ga4->analytics()->isEnableGA();
    const auto noteSwitch = [&] {
        if (ga4->analytics()->isEnableGA() != lastState) {
            lastState = ga4->analytics()->isEnableGA();
            tape << (lastState ? "ga4 on" : "ga4 off");
        }
    };
    connect(dialog.get(), &SettingDialog::emitEnableGoogleAnalytic, this, [&](bool on) {
        noteSwitch();
        tape << QStringLiteral("window %1").arg(on ? "true" : "false");
    });
    connect(dialog.get(), &SettingDialog::emitSendUsageData, this, [&](int command, QVariant value) {
        noteSwitch();
        const char *name = QMetaEnum::fromType<BigData::EVENT>().valueToKey(command);
        tape << QStringLiteral("older %1 %2").arg(QLatin1String(name)).arg(value.toInt());
    });
    connect(ga4, &BigDataGA4::sendCommand, this, [&](int command, QVariant value) {
        noteSwitch();
        const char *name = QMetaEnum::fromType<BigDataGA4::EVENT>().valueToKey(command);
        tape << QStringLiteral("ga4 %1 %2").arg(QLatin1String(name)).arg(value.toInt());
    });
    dialog->UsageDataComboBox->setCurrentIndex(chosen);
    // The older reporter's event of an Enable waits for its 10 ms timer.
    QVERIFY(QTest::qWaitFor([&] { noteSwitch(); return tape.size() >= order.size(); }, 5000));
    noteSwitch();
    QCOMPARE(tape, order);
    disconnect(ga4, &BigDataGA4::sendCommand, this, nullptr);
    QCOMPARE(ga4->analytics()->isEnableGA(), chosen == 0);
}

void TestSettingsOptions::storedRefusalReachesOnlyGa4()
{
    writeKeys({{QStringLiteral("BigData/UserDataCollectAgree"), QStringLiteral("0")}});
    ga4->enableGoogleAnalytics(true);
    auto dialog = makeDialog();
    QStringList ga4Keys = recorder.keys(Reporter::Ga4);
    QCOMPARE(ga4Keys.count(QStringLiteral("Event_UsageData")), 1);
    QVERIFY(!recorder.keys(Reporter::MeasurementProtocol).contains(QStringLiteral("Event_UsageData")));
    QVERIFY(!ga4->analytics()->isEnableGA());
}

void TestSettingsOptions::startAtLoginFailureRestoresCombo_data()
{
    QTest::addColumn<bool>("installed"); // the login item before
    QTest::addColumn<int>("outcome");    // MacHelpersSeam::ScriptOutcome
    QTest::addColumn<QString>("line");
    QTest::newRow("install fails") << false << int(MacHelpersSeam::ScriptOutcome::Failed) << "AutoRun=1, ret=0";
    QTest::newRow("install cancelled") << false << int(MacHelpersSeam::ScriptOutcome::Cancelled) << "AutoRun=1, ret=0";
    QTest::newRow("removal fails") << true << int(MacHelpersSeam::ScriptOutcome::Failed) << "AutoRun=0, ret=0";
    QTest::newRow("removal cancelled") << true << int(MacHelpersSeam::ScriptOutcome::Cancelled) << "AutoRun=0, ret=0";
}

void TestSettingsOptions::startAtLoginFailureRestoresCombo()
{
    QFETCH(bool, installed);
    QFETCH(int, outcome);
    QFETCH(QString, line);
    const QString item = PlatformPaths::launchAgentsFolder() + QStringLiteral("/Brena.Brena-Camvox.plist");
    QFile::remove(item);
    if (installed) {
        QVERIFY(QDir().mkpath(PlatformPaths::launchAgentsFolder()));
        QFile file(item);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    int runs = 0;
    MacHelpersSeam::setScriptRunner([&](const QString &) {
        ++runs;
        return MacHelpersSeam::ScriptOutcome(outcome);
    });
    auto dialog = makeDialog();
    const int before = installed ? 0 : 1;
    QCOMPARE(dialog->StartupComboBox->currentIndex(), before);
    recorder.clear();
    dialog->StartupComboBox->setCurrentIndex(1 - before);
    QCOMPARE(dialog->StartupComboBox->currentIndex(), before);
    QCOMPARE(runs, 1);
    QCOMPARE(recorder.keys(Reporter::Ga4), QStringList{QStringLiteral("Event_Startup")});
    QVERIFY(logs().contains(("startupComboBoxCurrentIndexChanged .. " + line).toUtf8()));
    QCOMPARE(QFile::exists(item), installed);
    QFile::remove(item);
}

void TestSettingsOptions::startAtLoginSuccessPlacesItem()
{
    const QString item = PlatformPaths::launchAgentsFolder() + QStringLiteral("/Brena.Brena-Camvox.plist");
    QFile::remove(item);
    const QString fakeBin = scratch.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(fakeBin));
    QFile chown(fakeBin + QStringLiteral("/chown"));
    QVERIFY(chown.open(QIODevice::WriteOnly));
    chown.write("#!/bin/sh\nexit 0\n");
    chown.close();
    chown.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    MacHelpersSeam::setScriptRunner([fakeBin](const QString &command) { return shellWithoutChown(fakeBin, command); });
    auto dialog = makeDialog();
    QCOMPARE(dialog->StartupComboBox->currentIndex(), 1);
    dialog->StartupComboBox->setCurrentIndex(0);
    QCOMPARE(dialog->StartupComboBox->currentIndex(), 0);
    QVERIFY(QFile::exists(item));
    QFile written(item);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("<string>Brena.Brena-Camvox</string>"));
    QVERIFY(logs().contains("startupComboBoxCurrentIndexChanged .. AutoRun=1, ret=1"));
    dialog->StartupComboBox->setCurrentIndex(1);
    QCOMPARE(dialog->StartupComboBox->currentIndex(), 1);
    QVERIFY(!QFile::exists(item));
}

void TestSettingsOptions::permissionCovers()
{
    writeKeys({});
    auto dialog = makeDialog();
    const QList<QWidget *> all = {dialog->RestrictedSystemPageWidget, dialog->RestrictedCameraSettingPageWidget,
                                  dialog->RestrictedHttpRequestWidget,  dialog->RestrictedUsernameWidget,
                                  dialog->RestrictedPasswordWidget,     dialog->RestrictedPortWidget};
    dialog->permissionChange(false);
    for (QWidget *cover : all)
        QVERIFY2(!cover->isHidden(), qPrintable(cover->objectName()));
    dialog->permissionChange(true);
    for (int i = 0; i < all.size(); ++i)
        QCOMPARE(all.at(i)->isHidden(), i < 3); // remote control is off: the three rows stay covered
}

void TestSettingsOptions::closedPasswordDialogIsReplaced()
{
    {
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        file.clear();
        file.setValue(QStringLiteral("Http/CertificateEx"), Util::brenaEncrypt(QStringLiteral("Kept123")));
        file.setValue(QStringLiteral("Http/port"), QStringLiteral("0"));
    }
    auto dialog = makeDialog();
    dialog->initDialog();
    dialog->show();
    QPointer<HttpRequestPasswordDialog> first = dialog->passwordDialog();
    dialog->ResetButton->click();
    QVERIFY(first->isVisible());
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    QVERIFY(dialog->passwordDialog());
    QCOMPARE(dialog->passwordDialog()->getPassword(), QStringLiteral("Kept123"));
    QVERIFY(dialog->isVisible()); // the settings window stays
    // The new one is connected: Save reaches the settings dialog.
    dialog->ResetButton->click();
    QTest::keyClicks(dialog->passwordDialog()->passwordLineEdit(), QStringLiteral("Next456"));
    dialog->passwordDialog()->saveButton()->click();
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    QCOMPARE(Util::brenaDecrypt(file.value(QStringLiteral("Http/CertificateEx"))), QStringLiteral("Next456"));
}

void TestSettingsOptions::consoleAndUpdateButtonsClose_data()
{
    QTest::addColumn<bool>("console");
    QTest::newRow("Console") << true;
    QTest::newRow("Check for Update") << false;
}

void TestSettingsOptions::consoleAndUpdateButtonsClose()
{
    QFETCH(bool, console);
    writeKeys({});
    auto dialog = makeDialog();
    dialog->initDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    bool visibleAtSignal = false;
    int signals_ = 0;
    const auto note = [&] {
        ++signals_;
        visibleAtSignal = dialog->isVisible();
    };
    connect(dialog.get(), &SettingDialog::emitOpenConsoleWindow, this, note);
    connect(dialog.get(), &SettingDialog::emitCheckSwVersion, this, note);
    if (console) {
        dialog->buttonHelpCenter->click();
        dialog->ConsoleButton->click();
    } else {
        dialog->CheckVersionButton->click();
    }
    QCOMPARE(signals_, 1);
    QVERIFY(visibleAtSignal); // emitted first
    QVERIFY(!dialog->isVisible());
}

QTEST_MAIN(TestSettingsOptions)
#include "tst_settings_options.moc"

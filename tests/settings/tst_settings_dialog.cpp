// The settings dialog's frame: what construction selects and writes for a
// given settings.ini (with both usage reporters made first, as the main
// window does), the start-at-login check, page switching with one event per
// reporter, the Help Center address, re-texting and closing.
#include "settings/SettingDialog.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "foundation/AppVersion.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"
#include "TestEnvironment.h"
#include "UsageEventRecorder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QtTest>

#include <memory>

namespace {

using Reporter = UsageEventRecorder::Reporter;

// Catches the addresses QDesktopServices would open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Kept in the order of opening; the tests read both the number and the last address.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this method by the name given to setUrlHandler(), through the
    // meta-object. It must therefore stay a slot named "open" that takes one QUrl.
    void open(const QUrl &url) { urls << url; }
};

// A new QSettings object still sees what the dialog has just written, because QSettings objects
// for the same file share their data within one process.
QStringList allKeys()
{
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    return file.allKeys();
}

// The file is emptied first, so afterwards it holds exactly the given keys and nothing from an
// earlier test or row. An empty map gives an empty file.
void writeKeys(const QMap<QString, QVariant> &values)
{
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    file.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        file.setValue(it.key(), it.value());
    file.sync();
}

} // namespace

class TestSettingDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void emptyFileSelectsDefaultsAndWritesFourKeys();
    void fileContents_data();
    void fileContents();
    void startAtLoginCheck_data();
    void startAtLoginCheck();
    void navigationReportsToBothReporters();
    void openingTwiceShowsSystem();
    void policyLinkShowsPolicy();
    void captionClickReachesButton();
    void userManualOpensConfiguredAddress();
    void userManualOnlyWebAddresses_data();
    void userManualOnlyWebAddresses();
    void retextKeepsSelectionsAndCloseOnlyHides();

private:
    std::unique_ptr<SettingDialog> makeDialog();

    // Both reporters are fetched once in initTestCase() and serve the whole run, so their events
    // have to be cleared between tests.
    BigData *older = nullptr;
    BigDataGA4 *ga4 = nullptr;
    UsageEventRecorder recorder;
};

void TestSettingDialog::initTestCase()
{
    // This check must come before the file is removed. A failed QVERIFY leaves the function, so
    // the settings of a real user are not deleted, and Qt Test then skips the remaining tests.
    QVERIFY(TestEnvironment::isIsolated());
    QDir().mkpath(PlatformPaths::productFolder());
    QFile::remove(PlatformPaths::settingsFile());
    // The window obtains the reporters before it builds the dialog.
    older = BigData::RequireBigData();
    ga4 = BigDataGA4::RequireBigData();
    // One recorder listens to both reporters and tells them apart by the Reporter value of the
    // event.
    recorder.attach(older);
    recorder.attach(ga4);
}

void TestSettingDialog::init()
{
    // Qt Test calls init() before each test function and each data row, so no test starts with the
    // events of another.
    recorder.clear();
}

std::unique_ptr<SettingDialog> TestSettingDialog::makeDialog()
{
    // Just the older reporter is connected by hand here. The navigation tests expect the events at
    // both, so the other one must receive them without this connection.
    auto dialog = std::make_unique<SettingDialog>();
    // As MainWindow::sendUsageData hands the older reporter its events.
    connect(dialog.get(), &SettingDialog::emitSendUsageData, older, &BigData::receiveCommand);
    return dialog;
}

void TestSettingDialog::emptyFileSelectsDefaultsAndWritesFourKeys()
{
    QFile::remove(PlatformPaths::settingsFile());
    // The reporters' own keys (group "BigData") are not the dialog's.
    {
        // The inner block destroys this object, and so writes its key, before the list of existing
        // keys is taken.
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        file.setValue(QStringLiteral("BigData/appVersion"), AppVersion::text());
    }
    // The comparison is by difference: keys present before the dialog is built are taken out of
    // the list afterwards, and what is left was written by the construction.
    const QStringList before = allKeys();
    auto dialog = makeDialog();
    QCOMPARE(dialog->UsageDataComboBox->currentText(), QStringLiteral("Disable"));
    QCOMPARE(dialog->screenWidgetComboBox->currentText(), QStringLiteral("Disable"));
    QCOMPARE(dialog->pauseTrackingComboBox->currentText(), QStringLiteral("Stay put"));
    QCOMPARE(dialog->closeButtonBehaviorComboBox->currentText(), QStringLiteral("Minimize application"));
    QCOMPARE(dialog->VirtualCamerLayoutComboBox->currentText(), QStringLiteral("Single"));
    QCOMPARE(dialog->VirtualCamerRemarksComboBox->currentText(), QStringLiteral("Off"));
    QCOMPARE(dialog->VirtualCamerMirrorComboBox->currentText(), QStringLiteral("Off"));
    QCOMPARE(dialog->VirtualCameraCCComboBox->currentText(), QStringLiteral("Off"));
    QCOMPARE(dialog->VirtualCamerDelayComboBox->currentText(), QStringLiteral("Off"));
    QCOMPARE(dialog->StartupComboBox->currentText(), QStringLiteral("Disable"));
    // "Off" in the delay box corresponds to a delay of 0.
    QCOMPARE(dialog->getVirtualCamSwitchDelayTime(), 0);

    QStringList added = allKeys();
    for (const QString &key : before)
        added.removeOne(key);
    // Sorted to match the alphabetical list that follows.
    added.sort();
    // The four camera keys, and the remote-control defaults (an encrypted
    // empty password and port "80").
    QCOMPARE(added, (QStringList{QStringLiteral("CameraSetting/VirtualCamLayout"),
                                 QStringLiteral("CameraSetting/VirtualCamMirror"),
                                 QStringLiteral("CameraSetting/VirtualCamRemarks"),
                                 QStringLiteral("CameraSetting/VirtualCamSwitchDelayTime"),
                                 QStringLiteral("Http/CertificateEx"), QStringLiteral("Http/port")}));
    QCOMPARE(dialog->HttpRequestComboBox->currentText(), QStringLiteral("Disable"));
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("CameraSetting/VirtualCamLayout")).toString(), QStringLiteral("0"));
    QCOMPARE(file.value(QStringLiteral("CameraSetting/VirtualCamRemarks")).toString(), QStringLiteral("0"));
    QCOMPARE(file.value(QStringLiteral("CameraSetting/VirtualCamMirror")).toString(), QStringLiteral("0"));
    QCOMPARE(file.value(QStringLiteral("CameraSetting/VirtualCamSwitchDelayTime")).toInt(), 0);
    QCOMPARE(file.value(QStringLiteral("Http/port")).toString(), QStringLiteral("80"));
    // Even an empty password is stored in encrypted form, so the key is checked by its format
    // first and then by what it decrypts to.
    QVERIFY(Util::brenaEncryptMode(file.value(QStringLiteral("Http/CertificateEx"))));
    QCOMPARE(Util::brenaDecrypt(file.value(QStringLiteral("Http/CertificateEx"))), QString());
    for (const QString &key : added)
        QVERIFY2(key.contains(QLatin1Char('/')), qPrintable(key)); // no root key
    // The window's own reading of the root keys writes later, not the dialog.
    QVERIFY(!file.contains(QStringLiteral("ScreenWidget")));
    // Building the dialog must not store an answer to the consent question that the user has not
    // given, although the box shows "Disable".
    QVERIFY(!file.contains(QStringLiteral("BigData/UserDataCollectAgree")));
}

void TestSettingDialog::fileContents_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored"); // invalid: key missing
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("selected");
    QTest::newRow("ScreenWidget 1") << "ScreenWidget" << QVariant("1") << "screenWidgetComboBox" << "Enable";
    // For this key the text "1" enables and "true" does not. The consent rows further down follow
    // the same strict rule, so an unexpected value leaves the reporting off.
    QTest::newRow("ScreenWidget true") << "ScreenWidget" << QVariant("true") << "screenWidgetComboBox" << "Disable";
    QTest::newRow("PauseTracking 1") << "PauseTracking" << QVariant("1") << "pauseTrackingComboBox" << "Back to Preset 0";
    QTest::newRow("CloseButtonBehavior 1") << "CloseButtonBehavior" << QVariant("1") << "closeButtonBehaviorComboBox"
                                           << "Close application";
    QTest::newRow("consent 1") << "BigData/UserDataCollectAgree" << QVariant("1") << "UsageDataComboBox" << "Enable";
    QTest::newRow("consent true") << "BigData/UserDataCollectAgree" << QVariant("true") << "UsageDataComboBox" << "Disable";
    QTest::newRow("consent missing") << "BigData/UserDataCollectAgree" << QVariant() << "UsageDataComboBox" << "Disable";
    // 1500 is not one of the choices. The box falls back to "Off" and the getter to 0, while the
    // file keeps 1500.
    QTest::newRow("delay 1500") << "CameraSetting/VirtualCamSwitchDelayTime" << QVariant(1500)
                                << "VirtualCamerDelayComboBox" << "Off";
    QTest::newRow("delay 2000") << "CameraSetting/VirtualCamSwitchDelayTime" << QVariant(2000)
                                << "VirtualCamerDelayComboBox" << "2 sec";
    // This key is read as a truth value, "true" or "false", unlike its neighbours, which store "0"
    // and "1".
    QTest::newRow("centre true") << "CameraSetting/VirtualCamCenterCharacter" << QVariant("true")
                                 << "VirtualCameraCCComboBox" << "On";
    QTest::newRow("centre false") << "CameraSetting/VirtualCamCenterCharacter" << QVariant("false")
                                  << "VirtualCameraCCComboBox" << "Off";
    QTest::newRow("centre 0") << "CameraSetting/VirtualCamCenterCharacter" << QVariant("0")
                              << "VirtualCameraCCComboBox" << "Off";
    QTest::newRow("layout 1") << "CameraSetting/VirtualCamLayout" << QVariant("1") << "VirtualCamerLayoutComboBox"
                              << "Side-by-side";
    QTest::newRow("remarks 1") << "CameraSetting/VirtualCamRemarks" << QVariant("1") << "VirtualCamerRemarksComboBox"
                               << "On";
    QTest::newRow("mirror 1") << "CameraSetting/VirtualCamMirror" << QVariant("1") << "VirtualCamerMirrorComboBox"
                              << "On";
}

void TestSettingDialog::fileContents()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QString, box);
    QFETCH(QString, selected);
    QMap<QString, QVariant> values;
    // An invalid variant stands for a missing key, so the file is then left empty.
    if (stored.isValid())
        values.insert(key, stored);
    // The file must be ready before the dialog is built, since the constructor reads it and
    // selects the entries.
    writeKeys(values);
    auto dialog = makeDialog();
    // The box is looked up by object name, so a renamed widget fails at the QVERIFY instead of
    // leaving a null pointer to be used.
    auto *combo = dialog->findChild<QComboBox *>(box);
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), selected);
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    // Reading must not correct the file: values the dialog does not accept, such as "true" or
    // 1500, stay as they were. A missing key in these rows must not be created either.
    if (stored.isValid())
        QCOMPARE(file.value(key).toString(), stored.toString()); // never rewritten
    else
        QVERIFY(!file.contains(key));
    // The getter must agree with the box: 2000 is passed on, 1500 becomes 0.
    if (key.endsWith(QLatin1String("SwitchDelayTime")))
        QCOMPARE(dialog->getVirtualCamSwitchDelayTime(), stored.toInt() == 2000 ? 2000 : 0);
    if (key.endsWith(QLatin1String("CenterCharacter")))
        QCOMPARE(dialog->getVirtualCamCenterCharacter(), selected == QLatin1String("On"));
}

void TestSettingDialog::startAtLoginCheck_data()
{
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("selected");
    QTest::newRow("login item present") << true << "Enable";
    QTest::newRow("no login item") << false << "Disable";
}

void TestSettingDialog::startAtLoginCheck()
{
    QFETCH(bool, present);
    QFETCH(QString, selected);
    const QString item = PlatformPaths::launchAgentsFolder() + QStringLiteral("/Brena.Brena-Camvox.plist");
    // Removed at the start as well as at the end, because a failed comparison leaves the function
    // before the last line is reached.
    QFile::remove(item);
    if (present) {
        QVERIFY(QDir().mkpath(PlatformPaths::launchAgentsFolder()));
        QFile file(item);
        // Opening for writing creates an empty file. That is enough, since the expected selection
        // depends on the file being there and not on its content.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The login item has to be in place, or gone, before this line, as the box is set during
    // construction.
    auto dialog = makeDialog();
    QCOMPARE(dialog->StartupComboBox->currentText(), selected);
    QFile::remove(item);
}

void TestSettingDialog::navigationReportsToBothReporters()
{
    auto dialog = makeDialog();
    // initDialog() selects the System page and reports it; those events are cleared at the start
    // of the first step.
    dialog->initDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    struct Step
    {
        QToolButton *button;
        QWidget *page;
        QString key; // empty: no event
    };
    // The Privacy Policy step is there twice to show that a click reports again even when the page
    // does not change. The camera page comes last and has an empty key, as it is shown without an
    // event.
    const QList<Step> steps = {
        {dialog->buttonHttpRequest, dialog->pageHttpRequest, QStringLiteral("Event_HttpRequest")},
        {dialog->buttonHelpCenter, dialog->pageHelpCenter, QStringLiteral("Event_HelpCenter")},
        {dialog->buttonAbout, dialog->pageAbout, QStringLiteral("Event_About")},
        {dialog->buttonPolicy, dialog->pagePolicy, QStringLiteral("Event_PrivacyPolicy")},
        {dialog->buttonPolicy, dialog->pagePolicy, QStringLiteral("Event_PrivacyPolicy")}, // the page already shown
        {dialog->buttonSystem, dialog->pageSystem, QStringLiteral("Event_System")},
        {dialog->buttonCameraSetting, dialog->pageCameraSetting, QString()},
    };
    // This list has all the navigation buttons, so the count below can prove that exactly one is
    // checked and the former one was released.
    const QList<QToolButton *> all = {dialog->buttonSystem, dialog->buttonHttpRequest, dialog->buttonHelpCenter,
                                      dialog->buttonAbout, dialog->buttonPolicy, dialog->buttonCameraSetting};
    for (const Step &step : steps) {
        // Cleared for each step, so a late or doubled event cannot be hidden among those of an
        // earlier click.
        recorder.clear();
        step.button->click();
        int checked = 0;
        for (QToolButton *button : all)
            checked += button->isChecked() ? 1 : 0;
        QCOMPARE(checked, 1);
        QVERIFY(step.button->isChecked());
        QCOMPARE(dialog->contentWidget->currentWidget(), step.page);
        const QStringList expected = step.key.isEmpty() ? QStringList() : QStringList{step.key};
        // The key lists must match completely, which means one event per click and reporter,
        // neither missing nor doubled.
        QCOMPARE(recorder.keys(Reporter::MeasurementProtocol), expected);
        QCOMPARE(recorder.keys(Reporter::Ga4), expected);
        // A plain page change carries no values, and the six places are all filled with -1.
        for (const UsageEventRecorder::Event &event : recorder.events)
            QCOMPARE(event.values, (QVariantList{-1, -1, -1, -1, -1, -1}));
    }
    // The two reporters number Event_HttpRequest differently; each got its own.
    recorder.clear();
    // The page is not shown at this moment, as the last step went to the camera page, so this is a
    // normal change with one event for each reporter.
    dialog->buttonHttpRequest->click();
    QCOMPARE(recorder.events.size(), 2);
    QVERIFY(recorder.events.at(0).command != recorder.events.at(1).command);
    // isHidden() is true when the widget itself was hidden, whereas !isVisible() would also be
    // true for a widget in a closed window. The click in the steps above still works, since
    // click() does not need a visible button.
    QVERIFY(dialog->buttonCameraSetting->isHidden());
    QVERIFY(dialog->labelCameraSetting->isHidden());
}

void TestSettingDialog::openingTwiceShowsSystem()
{
    auto dialog = makeDialog();
    dialog->initDialog();
    dialog->show();
    dialog->buttonAbout->click();
    // The dialog is closed on the About page and not destroyed. The same object is opened again,
    // so its old page would still be there if initDialog() did not reset it.
    dialog->close();
    QVERIFY(!dialog->isVisible());
    // From here on the recorder sees two openings, which the counts at the end rely on.
    recorder.clear();
    dialog->initDialog();
    dialog->show();
    QCOMPARE(dialog->contentWidget->currentWidget(), dialog->pageSystem);
    QVERIFY(dialog->buttonSystem->isChecked());
    dialog->buttonHelpCenter->click();
    dialog->close();
    dialog->initDialog();
    dialog->show();
    QCOMPARE(dialog->contentWidget->currentWidget(), dialog->pageSystem);
    QVERIFY(dialog->buttonSystem->isChecked());
    // Help Center was the last page used; its button must be released along with the page.
    QVERIFY(!dialog->buttonHelpCenter->isChecked());
    // One System event per initDialog(), so reopening is reported just like a click on the button.
    QCOMPARE(recorder.keys(Reporter::Ga4).count(QStringLiteral("Event_System")), 2);
    QCOMPARE(recorder.keys(Reporter::MeasurementProtocol).count(QStringLiteral("Event_System")), 2);
    QCOMPARE(dialog->ShowVersionLabel->text(), QStringLiteral("V") + AppVersion::text());
}

void TestSettingDialog::policyLinkShowsPolicy()
{
    auto dialog = makeDialog();
    dialog->initDialog();
    dialog->show();
    // Drops the System event from initDialog(), so that the click must account for everything
    // recorded.
    recorder.clear();
    QTest::mouseClick(dialog->PrivacyPolicyLabel, Qt::LeftButton);
    QCOMPARE(dialog->contentWidget->currentWidget(), dialog->pagePolicy);
    // The link must move the checked button as well as the page, or the navigation column would
    // still point to System.
    QVERIFY(dialog->buttonPolicy->isChecked());
    QVERIFY(!dialog->buttonSystem->isChecked());
    // Exactly one event each: reaching the page through the link must not be reported twice.
    QCOMPARE(recorder.keys(Reporter::Ga4), QStringList{QStringLiteral("Event_PrivacyPolicy")});
    QCOMPARE(recorder.keys(Reporter::MeasurementProtocol), QStringList{QStringLiteral("Event_PrivacyPolicy")});
}

void TestSettingDialog::captionClickReachesButton()
{
    auto dialog = makeDialog();
    dialog->initDialog();
    dialog->show();
    // The clicks below go to the native window, which has to exist and be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // System comes last on purpose. It is the page shown at the start, so as the first entry its
    // click would change nothing and prove nothing. The camera caption is left out because it is
    // hidden.
    const QList<QPair<QLabel *, QWidget *>> captions = {{dialog->labelHelpCenter, dialog->pageHelpCenter},
                                                       {dialog->labelAbout, dialog->pageAbout},
                                                       {dialog->labelPolicy, dialog->pagePolicy},
                                                       {dialog->labelHttpRequest, dialog->pageHttpRequest},
                                                       {dialog->labelSystem, dialog->pageSystem}};
    for (const auto &caption : captions) {
        // Through the window, so the pointer lands on whatever is under it.
        const QPoint centre = caption.first->geometry().center();
        // geometry() is relative to the caption's parent, so the point is right as long as the
        // captions are laid out directly in the dialog window. If they move into an inner widget,
        // it must be mapped to the window first.
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
        QCOMPARE(dialog->contentWidget->currentWidget(), caption.second);
    }
}

void TestSettingDialog::userManualOpensConfiguredAddress()
{
    UrlCatcher catcher;
    // Registered before the click, so the address ends up in the catcher and no browser is
    // started.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    // With no address in the file, the dialog must fall back to its built-in one.
    writeKeys({});
    {
        auto dialog = makeDialog();
        recorder.clear();
        dialog->ReadUserManualButton->click();
        QCOMPARE(catcher.urls.size(), 1);
        const QUrl url = catcher.urls.first();
        QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(url.path(), QStringLiteral("/DownloadFile.aspx"));
        const QUrlQuery query(url);
        // The document name is checked for being present and not for its text, so a new manual
        // does not break the test.
        QVERIFY(!query.queryItemValue(QStringLiteral("n")).isEmpty());
        QCOMPARE(query.queryItemValue(QStringLiteral("t")), QStringLiteral("ServiceDownload"));
        QCOMPARE(recorder.keys(Reporter::Ga4), QStringList{QStringLiteral("Event_ReadUserManual")});
        QCOMPARE(recorder.keys(Reporter::MeasurementProtocol), QStringList{QStringLiteral("Event_ReadUserManual")});
    }
    const QString configured = QStringLiteral("https://127.0.0.1:1/DownloadFile.aspx?n=manual-7&t=ServiceDownload");
    // A configured address is used as it is, in place of the built-in one and without changes to
    // its query.
    writeKeys({{QStringLiteral("HelpCenter/UserManualAddress"), configured}});
    auto dialog = makeDialog();
    dialog->ReadUserManualButton->click();
    // The catcher is shared by both halves of the test, so the count goes on from one to two.
    QCOMPARE(catcher.urls.size(), 2);
    QCOMPARE(catcher.urls.last(), QUrl(configured));
    // The handler table belongs to the whole process while the catcher is local to this function,
    // so the entry is taken out before the catcher is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TestSettingDialog::userManualOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<bool>("opened");
    // An address is opened when its scheme is http or https and it names a host. The last row has
    // the right scheme but no host and must be refused like the foreign schemes.
    QTest::newRow("https") << "https://127.0.0.1:1/manual" << true;
    QTest::newRow("http") << "http://127.0.0.1:1/manual" << true;
    QTest::newRow("local file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("another program's scheme") << "smb://127.0.0.1/share" << false;
    QTest::newRow("web scheme without host") << "https:relative" << false;
}

void TestSettingDialog::userManualOnlyWebAddresses()
{
    QFETCH(QString, configured);
    QFETCH(bool, opened);
    UrlCatcher catcher;
    // The refused schemes are caught too. If the dialog did open such an address, it would show up
    // in the list and not reach the system.
    const QStringList schemes = {QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("file"),
                                 QStringLiteral("javascript"), QStringLiteral("smb")};
    for (const QString &scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    writeKeys({{QStringLiteral("HelpCenter/UserManualAddress"), configured}});
    auto dialog = makeDialog();
    recorder.clear();
    QTest::mouseClick(dialog->ReadUserManualButton, Qt::LeftButton);
    // The handlers are removed before the comparisons, because a failed QCOMPARE returns at once
    // and would leave them registered for the next row.
    for (const QString &scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    // A refused address gives an empty list; an accepted one must arrive once and unchanged.
    QCOMPARE(catcher.urls, opened ? QList<QUrl>{QUrl(configured)} : QList<QUrl>{});
    // The click still counts as a use of the Help Center.
    QCOMPARE(recorder.keys(Reporter::Ga4), QStringList{QStringLiteral("Event_ReadUserManual")});
}

void TestSettingDialog::retextKeepsSelectionsAndCloseOnlyHides()
{
    // A value other than the default, so a selection that is lost while the texts are set again
    // would be noticed.
    writeKeys({{QStringLiteral("CameraSetting/VirtualCamSwitchDelayTime"), 2000}});
    auto dialog = makeDialog();
    // Created after the dialog, so signals sent during construction are not counted.
    QSignalSpy delayChanges(dialog.get(), &SettingDialog::emitSetVirtualCamSwitchDelayTime);
    // Index 0 is "Enable" in this box, which differs from the "Disable" selected for a file
    // without the consent key.
    dialog->UsageDataComboBox->setCurrentIndex(0);
    // Setting the texts again must keep the chosen entries. The checks below also make sure it
    // does not look like a choice by the user: no delay signal is sent and the stored delay stays
    // 2000.
    dialog->updateString();
    QCOMPARE(dialog->VirtualCamerDelayComboBox->currentText(), QStringLiteral("2 sec"));
    QCOMPARE(dialog->UsageDataComboBox->currentText(), QStringLiteral("Enable"));
    // A language is listed under its own name, whatever language the dialog is shown in.
    QCOMPARE(dialog->comboBox->itemText(1), QString::fromUtf8("繁體中文"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Brena Camvox information"));
    QCOMPARE(dialog->ShowVersionLabel->text(), QStringLiteral("V1.3.1076.0"));
    QCOMPARE(delayChanges.count(), 0);
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("CameraSetting/VirtualCamSwitchDelayTime")).toInt(), 2000);

    dialog->initDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // The stock QDialog reacts to closing by calling reject(), which emits this signal. A count of
    // 0 therefore shows that the dialog handles the close by itself and just hides.
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    // close() returns true when the close was accepted, and the object stays usable afterwards:
    // its size is still read below.
    QVERIFY(dialog->close());
    QVERIFY(!dialog->isVisible());
    QCOMPARE(rejected.count(), 0);
    QCOMPARE(dialog->size(), QSize(780, 550));
}

// The dialog consists of widgets, so this test needs the full application object and a window
// system or a substitute platform plugin.
QTEST_MAIN(TestSettingDialog)
#include "tst_settings_dialog.moc"

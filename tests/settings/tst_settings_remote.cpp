// The settings dialog's remote control over real HTTP on 127.0.0.1 (curl):
// the server live from construction with a stored password, a port held by
// another socket, the defaults written without a password, user paths
// through the page and both dialogs, remote commands relayed with their
// usage events and log lines, switching off while paused, the covers, a
// legacy password, and no password in the logs or the diagnostic output.
#include "settings/SettingDialog.h"

#include "analytics/BigData.h"
#include "analytics/BigDataGA4.h"
#include "foundation/ConfiguredSecrets.h"
#include "foundation/Util.h"
#include "platform/PlatformPaths.h"
#include "remote/HttpServerConfig.h"
#include "settings/HttpRequestPasswordDialog.h"
#include "settings/HttpRequestPortDialog.h"
#include "SecretScan.h"
#include "TestEnvironment.h"
#include "UsageEventRecorder.h"

#include "AutoSerialFileLogger.h"
#include "TraceHub.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

using Reporter = UsageEventRecorder::Reporter;

const QString kPassword = QStringLiteral("Sentinel42");
const QString kNewPassword = QStringLiteral("Fresh7Pw");
const QString kUnsaved = QStringLiteral("Unsaved9x");

// curl's status code, 0 when refused or nothing came back.
int curlStatus(quint16 port, const QString &password, const QString &target = QStringLiteral("/?request=queryPauseStatus"))
{
    QProcess process;
    process.start(QStringLiteral("curl"),
                  {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-w"),
                   QStringLiteral("%{http_code}"), QStringLiteral("--noproxy"), QStringLiteral("*"),
                   QStringLiteral("--max-time"), QStringLiteral("20"), QStringLiteral("-u"),
                   QStringLiteral("raviz:") + password, QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(target)});
    // The server runs on this thread: keep its event loop turning.
    QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    return process.readAllStandardOutput().trimmed().toInt();
}

QString storedPassword()
{
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    const QVariant value = file.value(QStringLiteral("Http/CertificateEx"));
    return Util::brenaEncryptMode(value) ? Util::brenaDecrypt(value) : QStringLiteral("<not encrypted>");
}

QString storedPort()
{
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    return file.value(QStringLiteral("Http/port")).toString();
}

void writeFile(const QString &password, const QString &port, bool httpGroup = true)
{
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    file.clear();
    if (httpGroup) {
        if (!password.isNull())
            file.setValue(QStringLiteral("Http/CertificateEx"), Util::brenaEncrypt(password));
        if (!port.isNull())
            file.setValue(QStringLiteral("Http/port"), port);
    }
    file.sync();
}

// A port of four digits that was free a moment ago on 127.0.0.1 (so a
// leading zero still fits the field's five digits).
quint16 freeFourDigitPort()
{
    for (quint16 port = 8000; port < 9999; ++port) {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    return 0;
}

// The older form of a stored password, as earlier versions wrote it.
QString legacyForm(const QString &password)
{
    return Util::toXOREncryptUncrypt(QString::fromLatin1(password.toUtf8().toBase64()), ConfiguredSecrets::legacyKey());
}

} // namespace

class TestSettingsRemote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void storedPasswordServesBeforeShown();
    void heldPortLeavesServerClosed();
    void noPasswordWritesDefaults_data();
    void noPasswordWritesDefaults();
    void userPaths_data();
    void userPaths();
    void portDialogCheck_data();
    void portDialogCheck();
    void remoteCommandsReachWindow();
    void switchingOffWhilePausedClosesServer();
    void coversAndHintFollowState();
    void legacyPasswordAuthenticates();
    void passwordFieldBlankOnEveryOpening();

private:
    std::unique_ptr<SettingDialog> makeDialog();

    QTemporaryDir scratch;
    std::unique_ptr<SecretScan::StderrCapture> capture;
    AutoSerialFileLogger *logger = nullptr;
    BigData *older = nullptr;
    BigDataGA4 *ga4 = nullptr;
    UsageEventRecorder recorder;
};

void TestSettingsRemote::initTestCase()
{
    QVERIFY(TestEnvironment::isIsolated());
    QVERIFY(scratch.isValid());
    capture = std::make_unique<SecretScan::StderrCapture>(scratch.filePath(QStringLiteral("stderr.txt")));
    Util::cleanLogFiles();
    logger = new AutoSerialFileLogger(Util::logFileTemplate());
    TraceHub *hub = TraceHub::getSysTraceHub();
    hub->setLogger(logger);
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    hub->startLog();
    QDir().mkpath(PlatformPaths::productFolder());
    tideweb::HttpServerConfig config;
    config.address = QHostAddress(QHostAddress::LocalHost);
    SettingDialog::setListenerConfig(config);
    older = BigData::RequireBigData();
    ga4 = BigDataGA4::RequireBigData();
    recorder.attach(older);
    recorder.attach(ga4);
}

void TestSettingsRemote::cleanupTestCase()
{
    TraceHub::getSysTraceHub()->stopLog();
    capture.reset();
    QFile captured(scratch.filePath(QStringLiteral("stderr.txt")));
    QVERIFY(captured.open(QIODevice::ReadOnly));
    const QByteArray diagnostics = captured.readAll();
    const QByteArray logs = SecretScan::readFolder(PlatformPaths::logFolder());
    // The scans see something: the relay and listener lines.
    QVERIFY(logs.contains("handleVerify .. pass=1"));
    QVERIFY(logs.contains("HttpListener: Listening on port="));
    for (const QString &secret : {kPassword, kNewPassword, kUnsaved}) {
        const QByteArray bytes = secret.toUtf8();
        const QByteArray basic = QByteArray("raviz:" + bytes).toBase64();
        for (const QByteArray &needle : {bytes, basic}) {
            QVERIFY2(!diagnostics.contains(needle), needle.constData());
            QVERIFY2(!logs.contains(needle), needle.constData());
        }
    }
}

void TestSettingsRemote::init()
{
    recorder.clear();
}

std::unique_ptr<SettingDialog> TestSettingsRemote::makeDialog()
{
    auto dialog = std::make_unique<SettingDialog>();
    connect(dialog.get(), &SettingDialog::emitSendUsageData, older, &BigData::receiveCommand);
    return dialog;
}

void TestSettingsRemote::storedPasswordServesBeforeShown()
{
    writeFile(kPassword, QStringLiteral("0"));
    auto dialog = makeDialog();
    QVERIFY(!dialog->isVisible());
    const quint16 port = dialog->listeningPort();
    QVERIFY(port != 0);
    QCOMPARE(dialog->HttpRequestComboBox->currentText(), QStringLiteral("Enable"));
    QCOMPARE(curlStatus(port, kPassword), 200);
    QCOMPARE(curlStatus(port, QStringLiteral("wrong1")), 401);
    // Port "0" is stored as typed; the system chose the port.
    QCOMPARE(storedPort(), QStringLiteral("0"));
    QCOMPARE(storedPassword(), kPassword);
}

void TestSettingsRemote::heldPortLeavesServerClosed()
{
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    const QString held = QString::number(holder.serverPort());
    writeFile(kPassword, held);
    auto dialog = makeDialog();
    QCOMPARE(dialog->listeningPort(), quint16(0));
    QCOMPARE(dialog->HttpRequestComboBox->currentText(), QStringLiteral("Enable"));
    QCOMPARE(storedPort(), held);
    dialog->EditButton->click();
    HttpRequestPortDialog *ports = dialog->portDialog();
    QVERIFY(ports->isVisible());
    QVERIFY(ports->incorrectLabel()->isVisible());
    QCOMPARE(ports->incorrectLabel()->text(), QStringLiteral("Please enter the correct port"));
    ports->close();
}

void TestSettingsRemote::noPasswordWritesDefaults_data()
{
    QTest::addColumn<bool>("httpGroup");
    QTest::newRow("no password") << true;
    QTest::newRow("no Http group") << false;
}

void TestSettingsRemote::noPasswordWritesDefaults()
{
    QFETCH(bool, httpGroup);
    writeFile(QString(), QStringLiteral("8080"), httpGroup);
    if (httpGroup) {
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        file.remove(QStringLiteral("Http/port"));
    }
    auto dialog = makeDialog();
    QCOMPARE(dialog->HttpRequestComboBox->currentText(), QStringLiteral("Disable"));
    QCOMPARE(dialog->listeningPort(), quint16(0));
    QCOMPARE(storedPassword(), QString());
    QCOMPARE(storedPort(), QStringLiteral("80"));
    // The window connects its relay only after construction: GA4 alone.
    int enableEvents = 0;
    for (const UsageEventRecorder::Event &event : recorder.events) {
        if (event.key != QLatin1String("Event_HttpRequestEnable"))
            continue;
        QCOMPARE(event.reporter, Reporter::Ga4);
        QCOMPARE(event.values.value(0).toInt(), 1);
        ++enableEvents;
    }
    QCOMPARE(enableEvents, 1);
}

// A user's path through the page and both dialogs, from a start with remote
// control on (password kPassword, port 0) or off. (From off, a saved password
// opens the server on the stored port, which switching off always sets to
// 80: no row saves a password from off.)
void TestSettingsRemote::userPaths_data()
{
    QTest::addColumn<bool>("startOn");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("password"); // stored afterwards
    QTest::addColumn<bool>("listening");
    QTest::addColumn<bool>("replaced"); // a fresh password dialog
    QTest::newRow("Enable from the keyboard, page again") << false << "keyboard" << "Disable" << "" << false << false;
    QTest::newRow("Enable, Cancel") << false << "enable cancel" << "Disable" << "" << false << false;
    QTest::newRow("Enable, close empty") << false << "enable close empty" << "Disable" << "" << false << true;
    QTest::newRow("Enable, close with text") << false << "enable close text" << "Enable" << "" << false << true;
    QTest::newRow("Reset, Cancel") << true << "reset cancel" << "Enable" << kPassword << true << false;
    QTest::newRow("Reset, Save") << true << "reset save" << "Enable" << kNewPassword << true << false;
    QTest::newRow("Disable") << true << "disable" << "Disable" << "" << false << false;
}

void TestSettingsRemote::userPaths()
{
    QFETCH(bool, startOn);
    QFETCH(QString, path);
    QFETCH(QString, combo);
    QFETCH(QString, password);
    QFETCH(bool, listening);
    QFETCH(bool, replaced);
    writeFile(startOn ? kPassword : QString(), startOn ? QStringLiteral("0") : QStringLiteral("80"));
    auto dialog = makeDialog();
    dialog->initDialog();
    dialog->show();
    dialog->buttonHttpRequest->click();
    QComboBox *box = dialog->HttpRequestComboBox;
    HttpRequestPasswordDialog *first = dialog->passwordDialog();
    const auto pickEnableFromList = [&] {
        emit box->highlighted(0); // the user opened the list
        box->setCurrentIndex(0);
        QVERIFY(first->isVisible());
    };
    if (path == QLatin1String("keyboard")) {
        box->setCurrentIndex(0);
        QVERIFY(!first->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("Enable"));
        QCOMPARE(dialog->listeningPort(), quint16(0));
        dialog->buttonHttpRequest->click();
    } else if (path == QLatin1String("enable cancel")) {
        pickEnableFromList();
        QTest::keyClicks(first->passwordLineEdit(), kUnsaved);
        first->cancelButton()->click();
    } else if (path == QLatin1String("enable close empty")) {
        pickEnableFromList();
        first->close();
    } else if (path == QLatin1String("enable close text")) {
        pickEnableFromList();
        QTest::keyClicks(first->passwordLineEdit(), kUnsaved);
        first->close();
    } else if (path == QLatin1String("reset cancel")) {
        dialog->ResetButton->click();
        QVERIFY(first->isVisible());
        QTest::keyClicks(first->passwordLineEdit(), kUnsaved);
        first->cancelButton()->click();
    } else if (path == QLatin1String("reset save")) {
        dialog->ResetButton->click();
        QTest::keyClicks(first->passwordLineEdit(), kNewPassword);
        first->saveButton()->click();
    } else if (path == QLatin1String("disable")) {
        box->setCurrentIndex(1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(box->currentText(), combo);
    QCOMPARE(storedPassword(), password);
    QCOMPARE(storedPort(), listening ? QStringLiteral("0") : QStringLiteral("80"));
    QCOMPARE(dialog->passwordDialog() != first, replaced);
    QVERIFY(!dialog->passwordDialog()->isVisible());
    QCOMPARE(dialog->passwordDialog()->getPassword(), password);
    QVERIFY(dialog->passwordDialog()->passwordLineEdit()->text().isEmpty());
    const quint16 port = dialog->listeningPort();
    QCOMPARE(port != 0, listening);
    if (listening) {
        QCOMPARE(curlStatus(port, password), 200);
        if (password != kPassword)
            QCOMPARE(curlStatus(port, kPassword), 401);
    }
}

void TestSettingsRemote::portDialogCheck_data()
{
    QTest::addColumn<QString>("typed"); // "free": a free port with a leading zero
    QTest::addColumn<bool>("accepted");
    QTest::newRow("leading zero") << "free" << true;
    QTest::newRow("65535") << "65535" << true;
    QTest::newRow("65536") << "65536" << false;
    QTest::newRow("empty") << "" << false;
}

void TestSettingsRemote::portDialogCheck()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    writeFile(kPassword, QStringLiteral("0"));
    auto dialog = makeDialog();
    HttpRequestPortDialog *ports = dialog->portDialog();
    QSignalSpy requests(ports, &HttpRequestPortDialog::emitSetHttpRequestPort);
    const bool free = typed == QLatin1String("free");
    const quint16 chosen = free ? freeFourDigitPort() : 0;
    if (free)
        typed = QStringLiteral("0") + QString::number(chosen);
    dialog->EditButton->click();
    QVERIFY(ports->isVisible());
    ports->portLineEdit()->clear();
    QTest::keyClicks(ports->portLineEdit(), typed);
    ports->saveButton()->click();
    QCOMPARE(requests.count(), accepted ? 1 : 0);
    if (!accepted) {
        QVERIFY(ports->isVisible());
        QVERIFY(ports->incorrectLabel()->isVisible());
        QCOMPARE(storedPort(), QStringLiteral("0"));
        return;
    }
    QCOMPARE(requests.first().first().toString(), typed);
    if (!free) {
        ports->close();
        return;
    }
    // Bound: the dialog closed, the text stored as typed, the port served.
    QVERIFY(!ports->isVisible());
    QCOMPARE(storedPort(), typed);
    QCOMPARE(dialog->listeningPort(), chosen);
    QCOMPARE(curlStatus(chosen, kPassword), 200);
}

void TestSettingsRemote::remoteCommandsReachWindow()
{
    writeFile(kPassword, QStringLiteral("0"));
    auto dialog = makeDialog();
    const quint16 port = dialog->listeningPort();
    QVERIFY(port != 0);
    QSignalSpy toWindow(dialog.get(), &SettingDialog::emitHttpRequest);
    recorder.clear();
    QCOMPARE(curlStatus(port, kPassword, QStringLiteral("/?request=pause")), 200);
    QVERIFY(QTest::qWaitFor([&] { return toWindow.count() >= 1; }, 10000));
    QCOMPARE(toWindow.count(), 1);
    QCOMPARE(toWindow.first(), (QVariantList{true, -1}));
    QVERIFY(dialog->getRemoteControlEnable());
    const auto received = [&](Reporter reporter) {
        QList<QVariantList> values;
        for (const UsageEventRecorder::Event &event : recorder.events) {
            if (event.reporter == reporter && event.key == QLatin1String("Event_HttpRequestReceived"))
                values << event.values.mid(0, 2);
        }
        return values;
    };
    for (Reporter reporter : {Reporter::Ga4, Reporter::MeasurementProtocol})
        QCOMPARE(received(reporter), (QList<QVariantList>{{QStringLiteral("pause"), -1}}));

    toWindow.clear();
    recorder.clear();
    QCOMPARE(curlStatus(port, kPassword, QStringLiteral("/?request=enable&group=3")), 200);
    QVERIFY(QTest::qWaitFor([&] { return toWindow.count() >= 1; }, 10000));
    QCOMPARE(toWindow.first(), (QVariantList{true, 3}));
    for (Reporter reporter : {Reporter::Ga4, Reporter::MeasurementProtocol})
        QCOMPARE(received(reporter), (QList<QVariantList>{{QStringLiteral("enable"), 3}}));

    TraceHub::getSysTraceHub()->stopLog();
    const QByteArray logs = SecretScan::readFolder(PlatformPaths::logFolder());
    TraceHub::getSysTraceHub()->startLog();
    QVERIFY(logs.contains("handleHttpRequest .. enable=1, id=-1"));
    QVERIFY(logs.contains("handleVerify .. pass=1"));
    QVERIFY(logs.contains("handleHttpRequest .. enable=1, id=3"));
}

void TestSettingsRemote::switchingOffWhilePausedClosesServer()
{
    writeFile(kPassword, QStringLiteral("0"));
    auto dialog = makeDialog();
    const quint16 port = dialog->listeningPort();
    QSignalSpy toWindow(dialog.get(), &SettingDialog::emitHttpRequest);
    QCOMPARE(curlStatus(port, kPassword, QStringLiteral("/?request=pause")), 200);
    QVERIFY(QTest::qWaitFor([&] { return toWindow.count() >= 1; }, 10000));
    QVERIFY(dialog->getRemoteControlEnable());
    dialog->HttpRequestComboBox->setCurrentIndex(1);
    QVERIFY(!dialog->getRemoteControlEnable());
    QCOMPARE(dialog->listeningPort(), quint16(0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(curlStatus(port, kPassword), 0); // refused
    QCOMPARE(storedPassword(), QString());
}

void TestSettingsRemote::coversAndHintFollowState()
{
    writeFile(kPassword, QStringLiteral("0"));
    auto dialog = makeDialog();
    const QList<QWidget *> rows = {dialog->RestrictedUsernameWidget, dialog->RestrictedPasswordWidget,
                                   dialog->RestrictedPortWidget};
    for (QWidget *cover : rows)
        QVERIFY(cover->isHidden());
    QVERIFY(dialog->ResetPasswordHintLabel->styleSheet().contains(QLatin1String("#6a6a6a")));
    dialog->HttpRequestComboBox->setCurrentIndex(1);
    for (QWidget *cover : rows)
        QVERIFY(!cover->isHidden());
    QVERIFY(dialog->ResetPasswordHintLabel->styleSheet().contains(QLatin1String("#ffffff")));
    QVERIFY(dialog->RestrictedHttpRequestWidget->isHidden());
}

void TestSettingsRemote::legacyPasswordAuthenticates()
{
    {
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        file.clear();
        file.setValue(QStringLiteral("Http/certificate"), legacyForm(kPassword));
        file.setValue(QStringLiteral("Http/port"), QStringLiteral("0"));
    }
    const QString legacy = legacyForm(kPassword);
    for (int start = 0; start < 2; ++start) {
        auto dialog = makeDialog();
        const quint16 port = dialog->listeningPort();
        QVERIFY2(port != 0, start ? "next start" : "first start");
        QCOMPARE(curlStatus(port, kPassword), 200);
        QCOMPARE(storedPassword(), kPassword);
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("Http/certificate")).toString(), legacy); // never rewritten
    }
}

void TestSettingsRemote::passwordFieldBlankOnEveryOpening()
{
    writeFile(kPassword, QStringLiteral("0"));
    auto dialog = makeDialog();
    HttpRequestPasswordDialog *passwords = dialog->passwordDialog();
    QCOMPARE(passwords->passwordLineEdit()->echoMode(), QLineEdit::Password);
    for (int opening = 0; opening < 2; ++opening) {
        dialog->ResetButton->click();
        QVERIFY(passwords->isVisible());
        QVERIFY(passwords->passwordLineEdit()->text().isEmpty());
        QTest::keyClicks(passwords->passwordLineEdit(), kUnsaved);
        passwords->cancelButton()->click();
    }
    // The validator: letters and digits, at most ten.
    dialog->ResetButton->click();
    QTest::keyClicks(passwords->passwordLineEdit(), QStringLiteral("ab-c d_0123456789XYZ"));
    QCOMPARE(passwords->passwordLineEdit()->text(), QStringLiteral("abcd012345"));
    passwords->cancelButton()->click();
    // Save with an empty field: the red text, nothing sent.
    dialog->ResetButton->click();
    QSignalSpy sent(passwords, &HttpRequestPasswordDialog::emitSetHttpRequestPassword);
    passwords->saveButton()->click();
    QVERIFY(passwords->isVisible());
    QVERIFY(passwords->incorrectLabel()->isVisible());
    QCOMPARE(sent.count(), 0);
    passwords->cancelButton()->click();
    QCOMPARE(storedPassword(), kPassword);
}

QTEST_MAIN(TestSettingsRemote)
#include "tst_settings_remote.moc"

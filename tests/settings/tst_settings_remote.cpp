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

#include <QAbstractItemView>
#include <QComboBox>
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

// The password stored at the start, the one saved in its place, and one that is typed but never
// saved. All are letters and digits and at most ten long, so the password field's validator lets
// them through, and cleanupTestCase() searches the logs for all three.
const QString kPassword = QStringLiteral("Sentinel42");
const QString kNewPassword = QStringLiteral("Fresh7Pw");
const QString kUnsaved = QStringLiteral("Unsaved9x");

// curl's status code, 0 when refused or nothing came back.
int curlStatus(quint16 port, const QString &password, const QString &target = QStringLiteral("/?request=queryPauseStatus"))
{
    QProcess process;
    // The body is thrown away and the status code alone is printed. The proxy is bypassed so that
    // the request goes straight to the local server. curl gives up after 20 seconds, before the
    // 30-second wait below ends.
    process.start(QStringLiteral("curl"),
                  {QStringLiteral("-s"), QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-w"),
                   QStringLiteral("%{http_code}"), QStringLiteral("--noproxy"), QStringLiteral("*"),
                   QStringLiteral("--max-time"), QStringLiteral("20"), QStringLiteral("-u"),
                   QStringLiteral("raviz:") + password, QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(target)});
    // The server runs on this thread: keep its event loop turning.
    QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 30000);
    // Handles what is still queued once curl has exited, before the caller looks at the dialog.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    // Without a response curl prints 000, which toInt() turns into 0.
    return process.readAllStandardOutput().trimmed().toInt();
}

QString storedPassword()
{
    // QSettings objects on the same file in one process share their values, so this sees what the
    // dialog has set even if it is not yet on disk.
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    const QVariant value = file.value(QStringLiteral("Http/CertificateEx"));
    // A value that does not count as encrypted gives a marker text that matches no expected
    // password, so one stored in plain text fails the comparison.
    return Util::brenaEncryptMode(value) ? Util::brenaDecrypt(value) : QStringLiteral("<not encrypted>");
}

// Returned as text, so that "08000" and "8000" stay different.
QString storedPort()
{
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    return file.value(QStringLiteral("Http/port")).toString();
}

// Sets up the stored state, and must run before makeDialog() because the dialog reads the file
// while it is constructed. A null string leaves its key out, whereas an empty one would be
// written. With httpGroup false the file stays empty and the other arguments are not used.
void writeFile(const QString &password, const QString &port, bool httpGroup = true)
{
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    // Removes what an earlier test or data row left behind.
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
        // The probe is destroyed on return, which releases the port for the server under test.
        if (probe.listen(QHostAddress::LocalHost, port))
            return port;
    }
    // No port from 8000 to 9998 could be bound.
    return 0;
}

// Picks `row` of the box as a user does: a click opens its list, the arrow
// keys move to the row and Return chooses it.
void pick(QComboBox *box, int row)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView *list = box->view();
    // A failed QVERIFY in a helper leaves just the helper. The failure is recorded, but the
    // calling test goes on.
    QVERIFY(QTest::qWaitFor([list] { return list->isVisible(); }, 5000));
    // One key press per turn: from row 1 to row 0 takes a single Key_Up, and the loop is skipped
    // when the row is already current.
    while (list->currentIndex().row() != row) {
        const int before = list->currentIndex().row();
        QTest::keyClick(list, before < row ? Qt::Key_Down : Qt::Key_Up);
        // Without this check a key that does not move the selection would keep the loop running
        // for ever.
        QVERIFY(list->currentIndex().row() != before);
    }
    QTest::keyClick(list, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([list] { return !list->isVisible(); }, 5000));
}

// The settings dialog as the window opens it, on its HTTP Request page.
void openPage(SettingDialog &dialog)
{
    dialog.initDialog();
    dialog.show();
    // The mouse clicks that follow are real window events, so the window has to be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.buttonHttpRequest, Qt::LeftButton);
    QCOMPARE(dialog.contentWidget->currentWidget(), dialog.pageHttpRequest);
}

// The older form of a stored password, as earlier versions wrote it.
QString legacyForm(const QString &password)
{
    // The password is Base64-encoded first and then combined with the key by XOR, so reading it
    // back takes the two steps in reverse.
    return Util::toXOREncryptUncrypt(QString::fromLatin1(password.toUtf8().toBase64()), ConfiguredSecrets::legacyKey());
}

} // namespace

// The log and the captured stderr run across all the tests and are searched once at the end, so a
// password leaked by any test is found there. Each test writes its own settings file before it
// makes a dialog.
class TestSettingsRemote : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void storedPasswordServesBeforeShown();
    void heldPortShownOnThePage();
    void notListeningSwitch_data();
    void notListeningSwitch();
    void newPortInUseKeepsTheServer();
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

    // Holds the captured stderr. It is declared before the capture, so the folder is removed after
    // the capture has been destroyed.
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
    // Starts before the logger and the first dialog, so that their diagnostic output is in the
    // file too.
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
    // A static setting, which has to be made before the first dialog because the constructor
    // already starts the server. Loopback keeps the server out of reach of other machines.
    SettingDialog::setListenerConfig(config);
    older = BigData::RequireBigData();
    ga4 = BigDataGA4::RequireBigData();
    recorder.attach(older);
    recorder.attach(ga4);
}

void TestSettingsRemote::cleanupTestCase()
{
    // Logging and the capture are both ended before their files are read, so the scans work on
    // finished output.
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
        // HTTP Basic authentication sends user and password joined by a colon in Base64. A logged
        // header would therefore hide the password from a search for the plain text.
        const QByteArray basic = QByteArray("raviz:" + bytes).toBase64();
        for (const QByteArray &needle : {bytes, basic}) {
            // The message names the form that was found, since the loops run over three passwords
            // in two forms.
            QVERIFY2(!diagnostics.contains(needle), needle.constData());
            QVERIFY2(!logs.contains(needle), needle.constData());
        }
    }
}

void TestSettingsRemote::init()
{
    // Clears the recorder before construction, so that events a dialog reports from its
    // constructor belong to the running test.
    recorder.clear();
}

// Keeps the events recorded during construction, because noPasswordWritesDefaults() examines them.
// The older reporter is connected afterwards and so misses what the constructor emits.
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
    // With "0" in the file, the dialog is the only source for the real port number.
    const quint16 port = dialog->listeningPort();
    QVERIFY(port != 0);
    QCOMPARE(dialog->HttpRequestComboBox->currentText(), QStringLiteral("Enable"));
    QCOMPARE(curlStatus(port, kPassword), 200);
    QCOMPARE(curlStatus(port, QStringLiteral("wrong1")), 401);
    // Port "0" is stored as typed; the system chose the port.
    QCOMPARE(storedPort(), QStringLiteral("0"));
    QCOMPARE(storedPassword(), kPassword);
}

// A start with a stored password and the port held by another program: the
// page says that nothing listens and why, its switch does not read Enable,
// the port shows without Edit, and the port dialog opens without red text.
// Everything stored stays.
void TestSettingsRemote::heldPortShownOnThePage()
{
    QTcpServer holder;
    // Asking for port 0 lets the system choose a free one, which stays taken until the holder is
    // closed.
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    const QString held = QString::number(holder.serverPort());
    writeFile(kPassword, held);
    auto dialog = makeDialog();
    // 0 stands for not listening.
    QCOMPARE(dialog->listeningPort(), quint16(0));
    openPage(*dialog);
    QCOMPARE(dialog->HttpRequestComboBox->currentText(), QStringLiteral("Disable"));
    QVERIFY(dialog->HttpServerStatusLabel->isVisible());
    QCOMPARE(dialog->HttpServerStatusLabel->text(),
             QStringLiteral("Remote control is not listening: port %1 is in use by another program.").arg(held));
    QVERIFY(dialog->HttpPortValueLabel->isVisible());
    QCOMPARE(dialog->HttpPortValueLabel->text(), held);
    QCOMPARE(storedPort(), held);
    QCOMPARE(storedPassword(), kPassword);
    // The port row can be used: the port dialog opens on the stored port.
    QVERIFY(dialog->RestrictedPortWidget->isHidden());
    // Real mouse clicks, because a cover lying over the row would catch them, whereas click()
    // would go straight to the button.
    QTest::mouseClick(dialog->EditButton, Qt::LeftButton);
    HttpRequestPortDialog *ports = dialog->portDialog();
    QVERIFY(ports->isVisible());
    QCOMPARE(ports->portLineEdit()->text(), held);
    QVERIFY(ports->incorrectLabel()->isHidden());
    QTest::mouseClick(ports->cancelButton(), Qt::LeftButton);

    // Once the other program has gone, picking Enable listens.
    holder.close();
    // Row 0 is Enable. The password is still stored, so the server starts at once without asking
    // for a new one.
    pick(dialog->HttpRequestComboBox, 0);
    QCOMPARE(dialog->listeningPort(), quint16(held.toUInt()));
    QCOMPARE(dialog->HttpRequestComboBox->currentText(), QStringLiteral("Enable"));
    QVERIFY(dialog->HttpServerStatusLabel->isHidden());
    QCOMPARE(curlStatus(dialog->listeningPort(), kPassword), 200);
}

// From that state: Enable while the port is still held tries again and
// tells again; Disable (already shown) switches remote control off; a free
// port saved in the port dialog starts the server there.
void TestSettingsRemote::notListeningSwitch_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<bool>("listening");
    // Whether the page still shows the line saying that nothing listens.
    QTest::addColumn<bool>("told");
    QTest::addColumn<QString>("password");
    QTest::newRow("Enable, port still held") << "enable" << "Disable" << false << true << kPassword;
    // Switching off also empties the stored password, which the other two rows keep.
    QTest::newRow("Disable") << "disable" << "Disable" << false << false << "";
    QTest::newRow("a free port") << "port" << "Enable" << true << false << kPassword;
}

void TestSettingsRemote::notListeningSwitch()
{
    QFETCH(QString, action);
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    writeFile(kPassword, QString::number(holder.serverPort()));
    auto dialog = makeDialog();
    openPage(*dialog);
    QVERIFY(dialog->HttpServerStatusLabel->isVisible());
    // Stays 0 unless the port row runs, and so also decides whether the last check contacts the
    // server.
    quint16 free = 0;
    if (action == QLatin1String("enable")) {
        pick(dialog->HttpRequestComboBox, 0);
    } else if (action == QLatin1String("disable")) {
        // The box already reads Disable, so setCurrentIndex(1) would change nothing and send no
        // change signal. Choosing the row from the open list still counts as a user's choice.
        pick(dialog->HttpRequestComboBox, 1);
    } else {
        free = freeFourDigitPort();
        QTest::mouseClick(dialog->EditButton, Qt::LeftButton);
        HttpRequestPortDialog *ports = dialog->portDialog();
        // The field opens with the held port in it; selecting the text makes the typed digits
        // replace it.
        ports->portLineEdit()->selectAll();
        QTest::keyClicks(ports->portLineEdit(), QString::number(free));
        QTest::mouseClick(ports->saveButton(), Qt::LeftButton);
        QVERIFY(ports->isHidden());
        QCOMPARE(storedPort(), QString::number(free));
        QCOMPARE(dialog->HttpPortValueLabel->text(), QString::number(free));
    }
    // Carries out pending deleteLater() calls, which processEvents() does not do at this level, so
    // that the checks see the state after them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // QTEST compares with the named column of the current row, so these columns need no QFETCH.
    QTEST(dialog->HttpRequestComboBox->currentText(), "combo");
    QTEST(dialog->listeningPort() != 0, "listening");
    QTEST(dialog->HttpServerStatusLabel->isVisible(), "told");
    QTEST(storedPassword(), "password");
    if (free)
        QCOMPARE(curlStatus(free, kPassword), 200);
}

// A new port that another program holds: the port dialog says so and stays
// open; the server goes on serving on the port in force.
void TestSettingsRemote::newPortInUseKeepsTheServer()
{
    writeFile(kPassword, QStringLiteral("0"));
    auto dialog = makeDialog();
    const quint16 serving = dialog->listeningPort();
    QVERIFY(serving != 0);
    QTcpServer holder;
    QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
    const QString held = QString::number(holder.serverPort());
    openPage(*dialog);
    QTest::mouseClick(dialog->EditButton, Qt::LeftButton);
    HttpRequestPortDialog *ports = dialog->portDialog();
    ports->portLineEdit()->selectAll();
    QTest::keyClicks(ports->portLineEdit(), held);
    QTest::mouseClick(ports->saveButton(), Qt::LeftButton);
    QVERIFY(ports->isVisible());
    QVERIFY(ports->incorrectLabel()->isVisible());
    QCOMPARE(ports->incorrectLabel()->text(), QStringLiteral("Port %1 is in use by another program.").arg(held));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Compared with 0 and not with the earlier number: the stored port is "0", so a server opened
    // anew may be given another one. The request below asks for the number again for the same
    // reason.
    QVERIFY(dialog->listeningPort() != 0);
    QCOMPARE(dialog->HttpRequestComboBox->currentText(), QStringLiteral("Enable"));
    QVERIFY(dialog->HttpServerStatusLabel->isHidden());
    QCOMPARE(storedPort(), QStringLiteral("0"));
    QCOMPARE(curlStatus(dialog->listeningPort(), kPassword), 200);
    QTest::mouseClick(ports->cancelButton(), Qt::LeftButton);
    // Cancel also clears the red text, so it is not there at the next opening.
    QVERIFY(ports->incorrectLabel()->isHidden());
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
    // The null password leaves its key out. 8080 differs from the expected default, so a value
    // left over from the setup could not pass for it.
    writeFile(QString(), QStringLiteral("8080"), httpGroup);
    if (httpGroup) {
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        file.remove(QStringLiteral("Http/port"));
    }
    auto dialog = makeDialog();
    QCOMPARE(dialog->HttpRequestComboBox->currentText(), QStringLiteral("Disable"));
    QCOMPARE(dialog->listeningPort(), quint16(0));
    // An empty result, and not the marker for unencrypted values, shows that the empty password
    // was written in encrypted form.
    QCOMPARE(storedPassword(), QString());
    QCOMPARE(storedPort(), QStringLiteral("80"));
    // The window connects its relay only after construction: GA4 alone.
    int enableEvents = 0;
    for (const UsageEventRecorder::Event &event : recorder.events) {
        if (event.key != QLatin1String("Event_HttpRequestEnable"))
            continue;
        // The older reporter is not yet connected at this point, so an event from it would mean
        // that the dialog reported later than during construction.
        QCOMPARE(event.reporter, Reporter::Ga4);
        // value(0) gives an invalid QVariant for an empty list, which becomes 0 and fails the
        // comparison without reading out of range.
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
    // Changing the box without opening its list asks for no password, and coming back to the page
    // resets it to Disable.
    QTest::newRow("Enable from the keyboard, page again") << false << "keyboard" << "Disable" << "" << false << false;
    QTest::newRow("Enable, Cancel") << false << "enable cancel" << "Disable" << "" << false << false;
    QTest::newRow("Enable, close empty") << false << "enable close empty" << "Disable" << "" << false << true;
    // The box alone does not tell whether the server runs: this path ends on Enable with an empty
    // stored password and nothing listening.
    QTest::newRow("Enable, close with text") << false << "enable close text" << "Enable" << "" << false << true;
    QTest::newRow("Reset, Cancel") << true << "reset cancel" << "Enable" << kPassword << true << false;
    // The one row that changes the password. The old one must then be refused.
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
    // From off, the password key is missing altogether, not stored as empty.
    writeFile(startOn ? kPassword : QString(), startOn ? QStringLiteral("0") : QStringLiteral("80"));
    auto dialog = makeDialog();
    dialog->initDialog();
    dialog->show();
    dialog->buttonHttpRequest->click();
    QComboBox *box = dialog->HttpRequestComboBox;
    // Kept to find out later whether the page has put a new password dialog in its place.
    HttpRequestPasswordDialog *first = dialog->passwordDialog();
    const auto pickEnableFromList = [&] {
        // Imitates the signal that the open list sends. A bare index change does not bring up the
        // password dialog, as the keyboard path shows.
        emit box->highlighted(0); // the user opened the list
        box->setCurrentIndex(0);
        QVERIFY(first->isVisible());
    };
    if (path == QLatin1String("keyboard")) {
        // No highlighted signal comes first here, so the box shows Enable while the password
        // dialog stays hidden and no server starts.
        box->setCurrentIndex(0);
        QVERIFY(!first->isVisible());
        QCOMPARE(box->currentText(), QStringLiteral("Enable"));
        QCOMPARE(dialog->listeningPort(), quint16(0));
        dialog->buttonHttpRequest->click();
    } else if (path == QLatin1String("enable cancel")) {
        pickEnableFromList();
        // Typed and then dropped: the text must not be stored or taken over, nor turn up in the
        // logs.
        QTest::keyClicks(first->passwordLineEdit(), kUnsaved);
        first->cancelButton()->click();
    } else if (path == QLatin1String("enable close empty")) {
        pickEnableFromList();
        // Closing the window is not the same as Cancel: the page afterwards has a fresh password
        // dialog, which the replaced column expects.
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
    // A password dialog that was replaced and left to deleteLater() is destroyed here, so first
    // may no longer be used after this line except to compare its address.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(box->currentText(), combo);
    QCOMPARE(storedPassword(), password);
    // Remote control that stays on keeps the stored "0". Switching off writes 80, so the disable
    // path goes from "0" to "80".
    QCOMPARE(storedPort(), listening ? QStringLiteral("0") : QStringLiteral("80"));
    QCOMPARE(dialog->passwordDialog() != first, replaced);
    QVERIFY(!dialog->passwordDialog()->isVisible());
    // The password in force is read from the dialog, while its input field must stay blank.
    QCOMPARE(dialog->passwordDialog()->getPassword(), password);
    QVERIFY(dialog->passwordDialog()->passwordLineEdit()->text().isEmpty());
    const quint16 port = dialog->listeningPort();
    QCOMPARE(port != 0, listening);
    if (listening) {
        QCOMPARE(curlStatus(port, password), 200);
        // Applies to the saved reset alone: the new password gives 200 and the previous one 401,
        // so the running server has really changed over.
        if (password != kPassword)
            QCOMPARE(curlStatus(port, kPassword), 401);
    }
}

void TestSettingsRemote::portDialogCheck_data()
{
    QTest::addColumn<QString>("typed"); // "free": a free port with a leading zero
    QTest::addColumn<bool>("accepted");
    QTest::newRow("leading zero") << "free" << true;
    // The highest possible port number is accepted and the next one is refused.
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
    // If 8000 is free, the text becomes "08000": five digits that are stored as typed, while the
    // server listens on 8000.
    if (free)
        typed = QStringLiteral("0") + QString::number(chosen);
    dialog->EditButton->click();
    QVERIFY(ports->isVisible());
    // keyClicks() with an empty text sends nothing, so the empty row depends on this to save a
    // blank field.
    ports->portLineEdit()->clear();
    QTest::keyClicks(ports->portLineEdit(), typed);
    ports->saveButton()->click();
    // A refused text must be stopped inside the port dialog, before any request reaches the page.
    QCOMPARE(requests.count(), accepted ? 1 : 0);
    if (!accepted) {
        QVERIFY(ports->isVisible());
        QVERIFY(ports->incorrectLabel()->isVisible());
        QCOMPARE(storedPort(), QStringLiteral("0"));
        return;
    }
    QCOMPARE(requests.first().first().toString(), typed);
    // Nothing guarantees that 65535 is free on this machine, so for that row the test ends with
    // the request and does not expect a bound port.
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
    // Drops the events from construction, so that the lists below hold those of the pause command
    // alone.
    recorder.clear();
    QCOMPARE(curlStatus(port, kPassword, QStringLiteral("/?request=pause")), 200);
    // The answer to curl does not prove that the window's signal has been sent, so the test waits
    // for it.
    QVERIFY(QTest::qWaitFor([&] { return toWindow.count() >= 1; }, 10000));
    QCOMPARE(toWindow.count(), 1);
    // A command without a group is relayed with -1 as its group.
    QCOMPARE(toWindow.first(), (QVariantList{true, -1}));
    QVERIFY(dialog->getRemoteControlEnable());
    // Collects the command name and group for one reporter. Filtering by reporter makes the checks
    // independent of which of the two was told first.
    const auto received = [&](Reporter reporter) {
        QList<QVariantList> values;
        for (const UsageEventRecorder::Event &event : recorder.events) {
            if (event.reporter == reporter && event.key == QLatin1String("Event_HttpRequestReceived"))
                values << event.values.mid(0, 2);
        }
        return values;
    };
    // Comparing with a list of one entry also fails when a reporter hears of the command twice.
    for (Reporter reporter : {Reporter::Ga4, Reporter::MeasurementProtocol})
        QCOMPARE(received(reporter), (QList<QVariantList>{{QStringLiteral("pause"), -1}}));

    // Without this, first() would still return the pause command.
    toWindow.clear();
    recorder.clear();
    QCOMPARE(curlStatus(port, kPassword, QStringLiteral("/?request=enable&group=3")), 200);
    QVERIFY(QTest::qWaitFor([&] { return toWindow.count() >= 1; }, 10000));
    QCOMPARE(toWindow.first(), (QVariantList{true, 3}));
    for (Reporter reporter : {Reporter::Ga4, Reporter::MeasurementProtocol})
        QCOMPARE(received(reporter), (QList<QVariantList>{{QStringLiteral("enable"), 3}}));

    // Logging pauses while the folder is read and then resumes, because later tests and the final
    // scan need it running.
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
    // Kept because listeningPort() returns 0 once the server is closed, and the last request must
    // go to the old port.
    const quint16 port = dialog->listeningPort();
    QSignalSpy toWindow(dialog.get(), &SettingDialog::emitHttpRequest);
    QCOMPARE(curlStatus(port, kPassword, QStringLiteral("/?request=pause")), 200);
    QVERIFY(QTest::qWaitFor([&] { return toWindow.count() >= 1; }, 10000));
    QVERIFY(dialog->getRemoteControlEnable());
    // The box stands on Enable here, so changing the index is enough to switch off; no list has to
    // be opened.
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
    // Covers over the user name, password and port rows. They are hidden while remote control is
    // on and laid over the rows while it is off.
    const QList<QWidget *> rows = {dialog->RestrictedUsernameWidget, dialog->RestrictedPasswordWidget,
                                   dialog->RestrictedPortWidget};
    // The dialog is not shown in this test, so isVisible() would be false for all its children.
    // isHidden() tells whether the widget itself has been hidden.
    for (QWidget *cover : rows)
        QVERIFY(cover->isHidden());
    QVERIFY(dialog->ResetPasswordHintLabel->styleSheet().contains(QLatin1String("#6a6a6a")));
    dialog->HttpRequestComboBox->setCurrentIndex(1);
    for (QWidget *cover : rows)
        QVERIFY(!cover->isHidden());
    QVERIFY(dialog->ResetPasswordHintLabel->styleSheet().contains(QLatin1String("#ffffff")));
    // The fourth cover is not among the rows above: it stays hidden even with remote control off.
    QVERIFY(dialog->RestrictedHttpRequestWidget->isHidden());
}

void TestSettingsRemote::legacyPasswordAuthenticates()
{
    {
        // The inner block ends the life of this object, and so writes the file, before the first
        // dialog reads it.
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        file.clear();
        // The older key alone is written, so the first start has no password in the newer form.
        file.setValue(QStringLiteral("Http/certificate"), legacyForm(kPassword));
        file.setValue(QStringLiteral("Http/port"), QStringLiteral("0"));
    }
    const QString legacy = legacyForm(kPassword);
    // The first start finds just the older key and leaves the password in the newer one as well.
    // The second start then finds both and must still serve.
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
    // The second turn is the one that matters: text typed and cancelled in the first must not
    // reappear.
    for (int opening = 0; opening < 2; ++opening) {
        dialog->ResetButton->click();
        QVERIFY(passwords->isVisible());
        QVERIFY(passwords->passwordLineEdit()->text().isEmpty());
        QTest::keyClicks(passwords->passwordLineEdit(), kUnsaved);
        passwords->cancelButton()->click();
    }
    // The validator: letters and digits, at most ten.
    dialog->ResetButton->click();
    // The hyphen, the space and the underscore are refused, which leaves abcd and the digits. The
    // tenth character is the 5, so the remaining digits and XYZ are dropped.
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
    // After all the cancelled openings and the refused save, the stored password is still the one
    // from the start.
    QCOMPARE(storedPassword(), kPassword);
}

QTEST_MAIN(TestSettingsRemote)
#include "tst_settings_remote.moc"

// The group list that the remote-control connection threads read while the
// GUI thread changes it: status requests from several client threads (plain
// sockets, no Qt) against the started window's own listener, while a user
// changes a group's pick-up options in the pick-up dialog, and while the
// window is destroyed. Each reply must be whole; under ThreadSanitizer
// (CAMVOX_TSAN) and AddressSanitizer (CAMVOX_ASAN) builds the runs must end
// without a report (their waits stretch there: TestEnvironment::waitMs).
#include "FakeShureDevice.h"
#include "TestEnvironment.h"
#include "WindowStartRig.h"
#include "foundation/Util.h"
#include "mainwindow/MainWindow.h"
#include "settings/SettingDialog.h"
#include "setup/ChannelPickupDialog.h"
#include "setup/PairPresetWidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

const QByteArray kPassword = "Shared-List-7";

// The longest wait for one step of the program; each wait returns as soon
// as the step shows.
int stepWaitMs()
{
    return TestEnvironment::waitMs(20000);
}

// One status request on its own connection; the reply's status line and
// body, or empty when the server closed without an answer.
QByteArray askStatus(quint16 port, int group)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return QByteArray();
    timeval wait{TestEnvironment::waitMs(5000) / 1000, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray answer;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
        const QByteArray request = "GET /?request=queryStatus&group=" + QByteArray::number(group)
                                   + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Basic "
                                   + QByteArray("raviz:" + kPassword).toBase64() + "\r\nConnection: close\r\n\r\n";
        if (::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) == request.size()) {
            char buffer[4096];
            ssize_t got = 0;
            while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0 && answer.size() < 65536)
                answer.append(buffer, int(got));
        }
    }
    ::close(fd);
    return answer;
}

// Client threads asking for the status of groups 0 to 3 until stopped.
class StatusClients
{
public:
    StatusClients(quint16 port, int count)
    {
        for (int i = 0; i < count; ++i) {
            threads.emplace_back([this, port, i]() {
                int group = i % 4;
                while (!stop.load()) {
                    const QByteArray answer = askStatus(port, group);
                    group = (group + 1) % 4;
                    if (answer.isEmpty()) {
                        ++unanswered;
                        continue;
                    }
                    const int at = answer.indexOf("isEnabled=");
                    const QByteArray state = at < 0 ? QByteArray() : answer.mid(at + 10).trimmed();
                    if (answer.startsWith("HTTP/1.1 200") && (state == "1" || state == "0" || state == "ErrorIndex"))
                        ++whole;
                    else
                        ++broken;
                }
            });
        }
    }
    ~StatusClients() { finish(); }
    void finish()
    {
        stop = true;
        for (std::thread &t : threads) {
            if (t.joinable())
                t.join();
        }
    }

    std::atomic<bool> stop{false};
    std::atomic<int> whole{0};
    std::atomic<int> broken{0};
    std::atomic<int> unanswered{0};

private:
    std::vector<std::thread> threads;
};

} // namespace

class MainWindowSharedListTest : public WindowStartRig
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(TestEnvironment::isIsolated()); }
    void init()
    {
        QVERIFY(setUpRig());
        PTZDevice room = group(QStringLiteral("Alpha Room"), QStringLiteral("127.0.0.41"));
        room.modePage = QStringLiteral("0");
        QCOMPARE(seed({room, group(QStringLiteral("Side"), QStringLiteral("127.0.0.42")),
                       group(QStringLiteral("Back"), QStringLiteral("127.0.0.43"))})
                     .size(),
                 3);
        // Remote control on, on a port of the system's choice.
        writeSetting(QStringLiteral("Http/CertificateEx"), Util::brenaEncrypt(QString::fromLatin1(kPassword)));
        writeSetting(QStringLiteral("Http/port"), QStringLiteral("0"));
    }
    void cleanup() { tearDownRig(); }

    void statusWhileAUserChangesPickup();
    void statusWhileTheWindowCloses();
};

void MainWindowSharedListTest::statusWhileAUserChangesPickup()
{
    // The first group's array reports a model with pick-up options.
    FakeShureDevice *array = microphone(QStringLiteral("127.0.0.41"));
    QVERIFY(array);
    array->setModel(QStringLiteral("MXA920"));
    auto window = build();
    window->show();
    const quint16 port = window->settingsDialog()->listeningPort();
    QVERIFY(port != 0);
    while (startTimers.runNext()) {
    }
    QVERIFY(QTest::qWaitFor(
        [&window]() {
            return !window->groups().isEmpty() && window->groups().at(0).port.contains(QLatin1String("MXA920"));
        },
        stepWaitMs()));
    auto *configButton = window->pairPresetWidget()->findChild<QAbstractButton *>(QStringLiteral("channelConfigBtn"));
    QVERIFY(configButton);
    QVERIFY(QTest::qWaitFor([configButton]() { return configButton->isVisible(); }, stepWaitMs()));
    ChannelPickupDialog *dialog = window->channelPickupDialog();
    auto *talkerChoice = dialog->findChild<QComboBox *>(QStringLiteral("TalkerPositionAdvancedComboBox"));
    auto *save = dialog->findChild<QAbstractButton *>(QStringLiteral("SaveButton"));
    QVERIFY(talkerChoice && save);

    StatusClients clients(port, 6);
    int rounds = 0;
    for (; rounds < 60; ++rounds) {
        QTest::mouseClick(configButton, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([dialog]() { return dialog->isVisible(); }, stepWaitMs()));
        QVERIFY(talkerChoice->isVisible());
        talkerChoice->setFocus();
        QTest::keyClick(talkerChoice, rounds % 2 ? Qt::Key_Up : Qt::Key_Down);
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([dialog]() { return !dialog->isVisible(); }, stepWaitMs()));
        QCOMPARE(window->groups().at(0).talkerPositionOnly, rounds % 2 ? 0 : 1);
    }
    QVERIFY(QTest::qWaitFor([&clients]() { return clients.whole.load() >= 20; }, stepWaitMs()));
    clients.finish();
    QCOMPARE(clients.broken.load(), 0);
}

void MainWindowSharedListTest::statusWhileTheWindowCloses()
{
    auto window = build();
    const quint16 port = window->settingsDialog()->listeningPort();
    QVERIFY(port != 0);
    StatusClients clients(port, 8);
    QVERIFY(QTest::qWaitFor([&clients]() { return clients.whole.load() >= 40; }, stepWaitMs()));
    window.reset();
    clients.finish();
    QCOMPARE(clients.broken.load(), 0);
    // The listener went with the window: nobody answers any more.
    QVERIFY(askStatus(port, 0).isEmpty());
}

QTEST_MAIN(MainWindowSharedListTest)
#include "tst_mainwindow_sharedlist.moc"

// The set-up screens of the shell: the warning dialog, the desktop mini
// window (drag, pull-back onto the primary screen, play and pause), the
// first-run introduction (its settings key and events) and the tour.
#include "TestEnvironment.h"
#include "analytics/BigDataGA4.h"
#include "groups/WindowShellRules.h"
#include "platform/PlatformPaths.h"
#include "setup/NavigationDialog.h"
#include "setup/ScreenWidget.h"
#include "setup/TourDialog.h"
#include "setup/WarningDialog.h"
#include "widgets/ClickableLabel.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// One tape of both usage paths and the introduction's close, in order.
class EventTape : public QObject
{
public:
    // Listens to both reporting paths so that one list shows their relative order. The dialog's
    // class decides which signals are connected: the introduction adds its close signal as
    // "closed", the tour only its usage signal. Only the first and last of the six values are
    // written down.
    explicit EventTape(QDialog *dialog)
    {
        // The GA4 reporter isn't owned by the tape. Passing this as context makes Qt drop the
        // connection when the tape is destroyed, so a later test can't write into a dead list.
        connect(BigDataGA4::RequireBigData(), &BigDataGA4::sendCommand, this,
                [this](int code, QVariant v1, QVariant, QVariant, QVariant, QVariant, QVariant v6) {
                    // Other events may pass through the shared reporter; only the two codes that
                    // belong to the introduction and the tour are taped.
                    if (code == 0x1100001B || code == 0x1100001C)
                        entries << QStringLiteral("ga4 %1 %2 %3").arg(code, 0, 16).arg(v1.toInt()).arg(v6.toInt());
                });
        if (auto *intro = qobject_cast<NavigationDialog *>(dialog)) {
            connect(intro, &NavigationDialog::emitCloseNavigationDialog, this, [this]() { entries << "closed"; });
            connect(intro, &NavigationDialog::emitSendUsageData, this,
                    [this](int code, QVariant v1, QVariant, QVariant, QVariant, QVariant, QVariant v6) {
                        entries << QStringLiteral("older %1 %2 %3").arg(code, 0, 16).arg(v1.toInt()).arg(v6.toInt());
                    });
        }
        if (auto *tour = qobject_cast<TourDialog *>(dialog)) {
            connect(tour, &TourDialog::emitSendUsageData, this,
                    [this](int code, QVariant v1, QVariant, QVariant, QVariant, QVariant, QVariant v6) {
                        entries << QStringLiteral("older %1 %2 %3").arg(code, 0, 16).arg(v1.toInt()).arg(v6.toInt());
                    });
        }
    }
    QStringList entries;
};

// An invalid QVariant means the key is absent, which callers tell apart from a stored "0". Opening
// the file anew on each call reads what is stored and not what a dialog remembers.
QVariant storedIntroductionKey()
{
    QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
    return file.value(QStringLiteral("Introduction/FirstNavigationDone"));
}

// Calls the window's mouse handlers directly, without event delivery. button is the one that
// changed and held is the state afterwards, so a left release passes NoButton as held and a move
// passes NoButton as button. The point is local to the window; the global position is worked out
// from where the window is now.
void sendMouse(ScreenWidget &mini, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
               const QPoint &at)
{
    QMouseEvent event(type, at, mini.mapToGlobal(at), button, held, Qt::NoModifier);
    if (type == QEvent::MouseButtonPress)
        mini.doMousePress(&event);
    else if (type == QEvent::MouseButtonRelease)
        mini.doMouseRelease(&event);
    else
        mini.doMouseMove(&event);
}

} // namespace

// Each test builds its own window or dialog, drives it and checks texts, signals and the settings
// file. The file is the only state that could pass from one test to the next.
class SetupScreensTest : public QObject
{
    Q_OBJECT

private slots:
    // Guards the removal in init(): if the environment isn't isolated, Qt Test stops here and no
    // settings file is deleted.
    void initTestCase() { QVERIFY(TestEnvironment::isIsolated()); }
    // Runs before each data row too, so the introduction key is absent unless a test writes it.
    void init() { QFile::remove(PlatformPaths::settingsFile()); }

    void pullBack_data();
    void pullBack();
    void miniWindowLook();
    void miniWindowRelease_data();
    void miniWindowRelease();
    void miniWindowButtons();
    void miniWindowPlay();
    void introductionKey_data();
    void introductionKey();
    void introductionEscape();
    void introductionNext();
    void tourPages();
    void warning();
};

// Left, top and right are limited by the full screen, the bottom by the available area. A window
// at y -5 therefore goes to 0, under the menu bar, but one over the Dock stops at 824 - 72 = 752.
// The right limit is the last column less the width: 1439 - 342 = 1097.
void SetupScreensTest::pullBack_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("full");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QPoint>("to");
    const QRect full(0, 0, 1440, 900);
    const QRect free(0, 25, 1440, 800); // menu bar above, Dock below: last row 824
    QTest::newRow("inside") << QRect(100, 100, 342, 72) << full << free << false << QPoint();
    QTest::newRow("past the left") << QRect(-20, 100, 342, 72) << full << free << true << QPoint(0, 100);
    QTest::newRow("above the top, under the menu bar") << QRect(100, -5, 342, 72) << full << free << true
                                                      << QPoint(100, 0);
    QTest::newRow("past the right") << QRect(1200, 100, 342, 72) << full << free << true << QPoint(1097, 100);
    QTest::newRow("over the Dock") << QRect(100, 800, 342, 72) << full << free << true << QPoint(100, 752);
    // A window wholly on another monitor is brought back to the right edge of the given screen,
    // keeping its height on it.
    QTest::newRow("on a monitor to the right") << QRect(1700, 300, 342, 72) << full << free << true
                                               << QPoint(1097, 300);
    // Shows that the limits are counted from the screen's own origin: the last column is 1920 +
    // 1280 - 1 = 3199.
    QTest::newRow("a screen not at 0") << QRect(3000, 300, 342, 72) << QRect(1920, 0, 1280, 1024)
                                       << QRect(1920, 0, 1280, 1000) << true << QPoint(3199 - 342, 300);
}

void SetupScreensTest::pullBack()
{
    QFETCH(QRect, window);
    QFETCH(QRect, full);
    QFETCH(QRect, available);
    QFETCH(bool, changed);
    QFETCH(QPoint, to);
    // A marker value, which shows that the output is left untouched when no change is needed.
    QPoint result(-1, -1);
    QCOMPARE(WindowShellRules::pullBack(window, full, available, &result), changed);
    QCOMPARE(result, changed ? to : QPoint(-1, -1));
}

void SetupScreensTest::miniWindowLook()
{
    ScreenWidget mini;
    // Building the window must not show it; its owner decides when it appears.
    QVERIFY(mini.isHidden());
    QCOMPARE(mini.size(), QSize(342, 72));
    QCOMPARE(mini.windowTitle(), QStringLiteral("Brena Camvox"));
    QVERIFY(mini.testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(mini.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(mini.windowFlags() & Qt::WindowStaysOnTopHint);
    // The widget keeps its opacity in 1/255 steps: 0.85 reads back as 216/255.
    QVERIFY(qAbs(mini.windowOpacity() - 0.85) <= 1.0 / 255);
    // As the form builds it: the resume image, the running text.
    QVERIFY(mini.playButton()->styleSheet().contains(QStringLiteral(":/resource/resume_normal.png")));
    QCOMPARE(mini.stateLabel()->text(), QStringLiteral("Voice tracking is running"));
    QCOMPARE(mini.playButton()->toolTip(), QStringLiteral("Resume/Pause"));
    QCOMPARE(mini.openButton()->toolTip(), QStringLiteral("Open Camvox"));
}

void SetupScreensTest::miniWindowRelease_data()
{
    // The table follows the primary screen the test runs on.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // The last column inside the screen, as in the pullBack() rows: width 1440 starting at 0 gives
    // 1439. The bottom uses the available area, so a Dock or taskbar stays uncovered.
    const int R = screen->geometry().left() + screen->geometry().width() - 1;
    const int B = screen->availableGeometry().bottom();
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QPoint>("ends");
    QTest::newRow("inside") << QPoint(20, 30) << QPoint(20, 30);
    QTest::newRow("past the left") << QPoint(-30, 30) << QPoint(0, 30);
    QTest::newRow("past the top") << QPoint(20, -10) << QPoint(20, 0);
    // Starts with only about 100 of its 342 pixels on the screen, so the release has to pull it
    // back.
    QTest::newRow("past the right") << QPoint(R - 100, 30) << QPoint(R - 342, 30);
    QTest::newRow("past the bottom") << QPoint(20, B - 10) << QPoint(20, B - 72);
}

void SetupScreensTest::miniWindowRelease()
{
    QFETCH(QPoint, at);
    QFETCH(QPoint, ends);
    ScreenWidget mini;
    mini.move(at);
    // Press and release happen at the same point with no move between, so any change of position
    // comes from the release alone.
    sendMouse(mini, QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(10, 10));
    QVERIFY(mini.isDragging());
    QCOMPARE(mini.cursor().shape(), Qt::ClosedHandCursor);
    sendMouse(mini, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(10, 10));
    QVERIFY(!mini.isDragging());
    QCOMPARE(mini.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(mini.pos(), ends);
}

void SetupScreensTest::miniWindowButtons()
{
    ScreenWidget mini;
    mini.move(100, 100);
    const Qt::CursorShape before = mini.cursor().shape();
    // A right press starts no drag and keeps the cursor.
    sendMouse(mini, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPoint(10, 10));
    QVERIFY(!mini.isDragging());
    QCOMPARE(mini.cursor().shape(), before);
    sendMouse(mini, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, QPoint(30, 30));
    // Right button held or not, the window may move only after a left press has started a drag.
    QCOMPARE(mini.pos(), QPoint(100, 100));

    // A left drag through the face moves the window with the closed hand
    // until the left release; a right release on the way does not end it.
    QWidget *face = mini.contentFrame();
    // Sent to the frame that covers the window, through normal event delivery, to prove that a
    // press on the face also starts the drag.
    QTest::mousePress(face, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(mini.isDragging());
    QCOMPARE(mini.cursor().shape(), Qt::ClosedHandCursor);
    sendMouse(mini, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, QPoint(15, 18));
    // The window follows the pointer's offset from the press: (15, 18) - (10, 10) = (5, 8), added
    // to (100, 100).
    QCOMPARE(mini.pos(), QPoint(105, 108));
    sendMouse(mini, QEvent::MouseButtonRelease, Qt::RightButton, Qt::LeftButton, QPoint(15, 18));
    QVERIFY(mini.isDragging());
    QCOMPARE(mini.cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(face, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QVERIFY(!mini.isDragging());
    QCOMPARE(mini.cursor().shape(), Qt::ArrowCursor);
}

// Two states are involved: the tracking flag, set by setTrackingMode(), and the look of the
// button, set by setButtonState(). A click flips the flag, emits the new value and redraws button
// and text to match, so starting from true the first click sends false and the second true.
void SetupScreensTest::miniWindowPlay()
{
    ScreenWidget mini;
    QSignalSpy status(&mini, &ScreenWidget::submitStatus);
    QSignalSpy open(&mini, &ScreenWidget::openCamvox);
    mini.setTrackingMode(true);
    mini.setButtonState(true);
    QVERIFY(mini.playButton()->styleSheet().contains(QStringLiteral(":/resource/pause_normal.png")));

    QTest::mouseClick(mini.playButton(), Qt::LeftButton);
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.at(0).at(0).toBool(), false);
    QVERIFY(mini.playButton()->styleSheet().contains(QStringLiteral(":/resource/resume_normal.png")));
    QCOMPARE(mini.stateLabel()->text(), QStringLiteral("Voice tracking is paused"));
    QTest::mouseClick(mini.playButton(), Qt::LeftButton);
    QCOMPARE(status.size(), 2);
    QCOMPARE(status.at(1).at(0).toBool(), true);
    QCOMPARE(mini.stateLabel()->text(), QStringLiteral("Voice tracking is running"));

    // The button state alone leaves the flag: the next click starts from it.
    mini.setTrackingMode(false);
    mini.setButtonState(true);
    QVERIFY(!mini.getTrackingMode());
    // Flag and button disagree at this point. updateString() writes the text from the flag, so it
    // reads paused although the button was set to running, and the click that follows sends true.
    mini.updateString();
    QCOMPARE(mini.stateLabel()->text(), QStringLiteral("Voice tracking is paused"));
    QTest::mouseClick(mini.playButton(), Qt::LeftButton);
    QCOMPARE(status.at(2).at(0).toBool(), true);

    QTest::mouseClick(mini.openButton(), Qt::LeftButton);
    QCOMPARE(open.size(), 1);
}

// Closing writes "1" only when the key is absent. An existing value is kept, even "0".
void SetupScreensTest::introductionKey_data()
{
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("absent") << QVariant() << "1";
    QTest::newRow("0 stays") << QVariant(QStringLiteral("0")) << "0";
    QTest::newRow("1 stays") << QVariant(QStringLiteral("1")) << "1";
}

void SetupScreensTest::introductionKey()
{
    QFETCH(QVariant, before);
    QFETCH(QString, after);
    if (before.isValid()) {
        // The inner scope matters: the QSettings destructor writes the value to disk before the
        // dialog is built.
        QSettings file(PlatformPaths::settingsFile(), QSettings::IniFormat);
        file.setValue(QStringLiteral("Introduction/FirstNavigationDone"), before);
    }
    NavigationDialog intro;
    EventTape tape(&intro);
    intro.show();
    QVERIFY(QTest::qWaitForWindowExposed(&intro));
    // The title bar's close: the key and the close signal, no usage event.
    QVERIFY(intro.close());
    QVERIFY(intro.isHidden());
    QCOMPARE(storedIntroductionKey().toString(), after);
    QCOMPARE(tape.entries, QStringList{QStringLiteral("closed")});
}

void SetupScreensTest::introductionEscape()
{
    NavigationDialog intro;
    EventTape tape(&intro);
    intro.show();
    QVERIFY(QTest::qWaitForWindowExposed(&intro));
    // QDialog turns Escape into reject(), which is a different path from the title bar's close:
    // the dialog is hidden, but neither the key is written nor a signal sent.
    QTest::keyClick(&intro, Qt::Key_Escape);
    QVERIFY(intro.isHidden());
    QVERIFY(!storedIntroductionKey().isValid());
    QVERIFY(tape.entries.isEmpty());
}

void SetupScreensTest::introductionNext()
{
    NavigationDialog intro;
    QCOMPARE(intro.size(), QSize(753, 503));
    // Equal minimum and maximum sizes make the dialog fixed.
    QCOMPARE(intro.minimumSize(), intro.maximumSize());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Centred on the full screen and not the available area, and already before it is first shown.
    QCOMPARE(intro.geometry().center(), screen.center());
    EventTape tape(&intro);
    intro.show();
    QVERIFY(QTest::qWaitForWindowExposed(&intro));
    QToolButton *next = intro.findChild<QToolButton *>(QStringLiteral("pagePTZNextBtn"));
    QVERIFY(next);
    QCOMPARE(next->text(), QStringLiteral("Next"));
    QTest::mouseClick(next, Qt::LeftButton);
    QVERIFY(intro.isHidden());
    QCOMPARE(storedIntroductionKey().toString(), QStringLiteral("1"));
    // The order is part of the contract: the close signal comes first, then the dialog's own usage
    // signal, then the GA4 one.
    QCOMPARE(tape.entries, (QStringList{QStringLiteral("closed"), QStringLiteral("older 1100001b -1 -1"),
                                        QStringLiteral("ga4 1100001b -1 -1")}));
    // Next ends the introduction; it doesn't turn to another page.
    QCOMPARE(intro.currentPage(), 0);
}

// Walks forward, back and forward again, then finishes with Done. Unlike the introduction, the
// tour leaves no trace in the settings.
void SetupScreensTest::tourPages()
{
    TourDialog tour;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(tour.geometry().center(), screen.center());
    EventTape tape(&tour);
    tour.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tour));
    QCOMPARE(tour.currentPage(), 0);
    QTest::mouseClick(tour.findChild<QToolButton *>(QStringLiteral("pageVoiceTrackingNextBtn")), Qt::LeftButton);
    QCOMPARE(tour.currentPage(), 1);
    QTest::mouseClick(tour.findChild<ClickableLabel *>(QStringLiteral("pageVirtualCameraBackBtn")), Qt::LeftButton);
    QCOMPARE(tour.currentPage(), 0);
    QTest::mouseClick(tour.findChild<QToolButton *>(QStringLiteral("pageVoiceTrackingNextBtn")), Qt::LeftButton);
    // The language changes, the page stays.
    tour.updateString();
    QCOMPARE(tour.currentPage(), 1);
    // Reads the raw bytes, with a missing file counted as empty. Comparing them before and after
    // Done catches any write to the file, whatever the key.
    auto fileText = []() {
        QFile file(PlatformPaths::settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = fileText();
    QTest::mouseClick(tour.findChild<QToolButton *>(QStringLiteral("pageVirtualCameraDoneBtn")), Qt::LeftButton);
    QVERIFY(tour.isHidden());
    // Done reports on both paths, the dialog's own signal first.
    QCOMPARE(tape.entries,
             (QStringList{QStringLiteral("older 1100001c -1 -1"), QStringLiteral("ga4 1100001c -1 -1")}));
    QCOMPARE(fileText(), before);

    // The title bar's close sends nothing.
    tape.entries.clear();
    // The same object can be shown again after Done, and closing it this way hides it without a
    // report.
    tour.show();
    QVERIFY(tour.close());
    QVERIFY(tape.entries.isEmpty());
}

void SetupScreensTest::warning()
{
    WarningDialog dialog;
    QCOMPARE(dialog.size(), QSize(450, 220));
    const QString builtIn = dialog.contentText();
    QVERIFY(builtIn.startsWith(QStringLiteral("The setting process is interrupted")));
    dialog.setContentText(QStringLiteral("Another warning"));
    QCOMPARE(dialog.contentText(), QStringLiteral("Another warning"));
    // Setting the text alone must not bring the dialog up.
    QVERIFY(dialog.isHidden());
    dialog.updateString();
    // Retranslating restores the built-in text and drops a custom one, so a caller must set its
    // own text again after a language change.
    QCOMPARE(dialog.contentText(), builtIn);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QPushButton *ok = dialog.findChild<QPushButton *>(QStringLiteral("OkButton"));
    QVERIFY(ok);
    // Set by hand to imitate a pointer resting on the button. A button hidden under the pointer
    // may get no leave event and would look hovered at the next showing, so the click has to clear
    // the flag itself.
    ok->setAttribute(Qt::WA_UnderMouse, true);
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(dialog.isHidden());
    QVERIFY(!ok->testAttribute(Qt::WA_UnderMouse));
}

QTEST_MAIN(SetupScreensTest)
#include "tst_setup_screens.moc"

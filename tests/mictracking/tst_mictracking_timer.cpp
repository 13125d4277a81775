// The tracking timers on the system clock: a trigger time is a lower bound
// (a talker must have spoken that long before the camera moves), so a timer
// must never fall due before its interval has passed.

#include "mic/TrackingTimer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

class TestTrackingTimer : public QObject
{
    Q_OBJECT

private slots:
    void neverEarly_data();
    void neverEarly();
};

void TestTrackingTimer::neverEarly_data()
{
    QTest::addColumn<int>("intervalMs");
    QTest::newRow("short trigger") << 60;
    QTest::newRow("trigger") << 300;
    QTest::newRow("long trigger") << 700;
}

void TestTrackingTimer::neverEarly()
{
    QFETCH(int, intervalMs);
    QObject owner;
    TrackingTimer timer(QStringLiteral("triggerTimer"), intervalMs, &owner);
    QSignalSpy fired(&timer, &TrackingTimer::timeout);
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer clock;
        clock.start();
        timer.start();
        QVERIFY(fired.wait(intervalMs * 10 + 2000));
        QVERIFY2(clock.elapsed() >= intervalMs,
                 qPrintable(QStringLiteral("fell due after %1 ms of %2").arg(clock.elapsed()).arg(intervalMs)));
    }
    QCOMPARE(fired.count(), 3);
}

QTEST_GUILESS_MAIN(TestTrackingTimer)
#include "tst_mictracking_timer.moc"

// When the hub refuses the program's module, the program writes no line and
// never asks again.
#include "foundation/CamvoxLog.h"
#include "MicLogCapture.h"
#include "foundation/Util.h"

#include <QApplication>
#include <QDir>
#include <QtTest>

// Fills the hub's module registry so that the program's own registration fails, then writes two
// lines and checks that neither arrives. It needs a process in which the program has not
// registered yet, because an id once given would stay.
class TestLogRefused : public QObject
{
    Q_OBJECT

private slots:
    void refusedRegistrationIsFinal();
};

void TestLogRefused::refusedRegistrationIsFinal()
{
    TraceHub *hub = TraceHub::getSysTraceHub();
    QVERIFY(hub);
    // The hub's own module plus 255 others fill the registry.
    for (int i = 1; i <= 255; ++i)
        QCOMPARE(hub->registerLoggedModule(QStringLiteral("filler %1").arg(i)), i);

    MicLogCapture logger(MicLogCapture::Detached(), QDir::homePath() + QStringLiteral("/capture"));
    hub->setLogLevel(TraceHub::MAJOR_MSG);
    hub->setLogger(&logger);
    hub->startLog();

    Util::writeLog(QStringLiteral("first"), QStringLiteral("lost"));
    QCOMPARE(_CamvoxLog::moduleId(), -1);
    // The id is now -1 rather than -2, which must stop this second line from trying to register
    // again.
    Util::writeLog(QStringLiteral("second"), QStringLiteral("lost too"));
    QCOMPARE(_CamvoxLog::moduleId(), -1);

    hub->stopLog();
    // The logger is a local object and the hub outlives it, so it must be detached before the
    // function returns.
    hub->setLogger(nullptr);

    QVERIFY(!hub->getRegisteredModules().contains(QStringLiteral("Brena Camvox")));
    int refusals = 0;
    for (const MicLogCapture::Line &line : logger.lines()) {
        QVERIFY2(line.function != QLatin1String("first") && line.function != QLatin1String("second"),
                 qPrintable(line.text));
        // The hub logs each refusal under this function name with the module's name in the text,
        // so counting these lines counts the attempts.
        if (line.function == QLatin1String("registerLoggedModule") && line.text.contains(QLatin1String("Brena Camvox")))
            ++refusals;
    }
    // One registration attempt only.
    QCOMPARE(refusals, 1);
}

QTEST_MAIN(TestLogRefused)
#include "tst_foundation_log_refused.moc"

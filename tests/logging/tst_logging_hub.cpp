// The log hub: registry, filter, literal text, dispatch lock and crash-record
// bookkeeping. The hub is one per process, so each test starts from a fresh
// capture logger and the registry-filling test runs last.
#include "MicLogCapture.h"
#include "TraceHub.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdarg>
#include <thread>

namespace {

// Passes its arguments on as a va_list, as the program's log facade does.
void logExWithList(TraceHub *hub, int module, TraceHub::LogLevel level, QString function, QString message, ...)
{
    va_list args;
    va_start(args, message);
    // Passing the list itself selects the overload that takes a va_list, not the one with its own
    // variable arguments.
    hub->logEx(module, level, function, message, args);
    va_end(args);
}

void logWithList(TraceHub *hub, int module, TraceHub::LogLevel level, QString message, ...)
{
    va_list args;
    va_start(args, message);
    hub->log(module, level, message, args);
    va_end(args);
}

} // namespace

// Checks what the hub lets through to its logger. init() installs a new MicLogCapture, opens the
// level and module filters and starts the hub; a test then logs and inspects the captured lines,
// and cleanup() stops, detaches and frees the capture. Registered modules stay in the hub for the
// life of the process, so tests compare ids with each other instead of expecting fixed numbers,
// and a name used by an earlier test is no longer new.
class TraceHubTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hubModuleIsIdZero();
    void registrationIsExactAndStable();
    void literalText_data();
    void literalText();
    void functionNamePassedWhole();
    void levelThreshold();
    void enableMask();
    void unknownModulesDropped();
    void stoppedHubDropsLines();
    void setLoggerIgnoredWhileStartedOrSame();
    void startAndStopReachLoggerOnce();
    void logFileNameWithoutLogger();
    void cleanStopRemovesCrashRecord();
    void nestedLineFromLoggerDropped();
    void otherThreadWaitsForCurrentLine();
    // Fills the registry: keep last.
    void registryFullRefusesModule();

private:
    // Fetched once in initTestCase(); the fixture does not own it.
    TraceHub *hub = nullptr;
    // Owned by the fixture and renewed for each test. The hub only uses it between setLogger() and
    // the next detach.
    MicLogCapture *capture = nullptr;
};

void TraceHubTest::initTestCase()
{
    QVERIFY2(QDir::homePath().contains(QLatin1String("camvox-test.")),
             "run through tests/isolated.sh: this test writes under HOME");
    hub = TraceHub::getSysTraceHub();
    QVERIFY(hub);
    // Repeated calls must give the same object, and the static pointer must agree with them.
    QCOMPARE(TraceHub::getSysTraceHub(), hub);
    QCOMPARE(TraceHub::globalTraceHub, hub);
}

void TraceHubTest::init()
{
    capture = new MicLogCapture(MicLogCapture::Detached());
    // Possible only because cleanup() left the hub stopped; a started hub would keep its old
    // logger.
    hub->setLogger(capture);
    // Threshold and module mask live in the hub and are changed by some tests, so both are reset
    // here.
    hub->setLogLevel(TraceHub::DETAIL_MSG);
    hub->enableAllLog();
    hub->startLog();
}

void TraceHubTest::cleanup()
{
    hub->stopLog();
    // Detached before the delete, so the hub is not left with a pointer to a freed logger. The
    // stop has to come before that, or the detach would be ignored.
    hub->setLogger(nullptr);
    delete capture;
    capture = nullptr;
}

void TraceHubTest::hubModuleIsIdZero()
{
    // value() gives an empty string for a missing index, so an empty registry fails the comparison
    // instead of asserting.
    QCOMPARE(hub->getRegisteredModules().value(0), QStringLiteral("TraceHub"));
    // Registering a known name returns its existing id, here the hub's own.
    QCOMPARE(hub->registerLoggedModule(QStringLiteral("TraceHub")), 0);
}

void TraceHubTest::registrationIsExactAndStable()
{
    const int first = hub->registerLoggedModule(QStringLiteral("Camera"));
    QVERIFY(first > 0);
    QCOMPARE(hub->registerLoggedModule(QStringLiteral("Camera")), first);
    // Names are compared with case, so this is a new module with a later id.
    const int other = hub->registerLoggedModule(QStringLiteral("camera"));
    QVERIFY(other > first);
    // A null name is accepted like any other and takes the next free id. Five calls in this test
    // thus make three new modules.
    const int empty = hub->registerLoggedModule(QString());
    QCOMPARE(empty, other + 1);
    QCOMPARE(hub->registerLoggedModule(QString()), empty);

    // The logger hears of each new name once, with its id.
    QCOMPARE(capture->registered().size(), 3);
    QCOMPARE(capture->registered().at(0), qMakePair(QStringLiteral("Camera"), first));
    QCOMPARE(capture->registered().at(1), qMakePair(QStringLiteral("camera"), other));
    QCOMPARE(capture->registered().at(2), qMakePair(QString(), empty));
    QCOMPARE(hub->getRegisteredModules().value(other), QStringLiteral("camera"));
}

void TraceHubTest::literalText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");

    QTest::newRow("percent") << QStringLiteral("100% done") << QStringLiteral("100% done");
    QTest::newRow("conversions")
        << QStringLiteral("%1 %s %d %% %n %x") << QStringLiteral("%1 %s %d %% %n %x");
    QTest::newRow("latin-1 letters")
        << QString::fromUtf8("caf\u00e9 \u00df \u00ff") << QString::fromUtf8("caf\u00e9 \u00df \u00ff");
    // Each character without a Latin-1 code becomes one question mark, so the two ideographs give
    // two.
    QTest::newRow("outside latin-1")
        << QString::fromUtf8("\u4e2d\u6587 ok \u20ac") << QStringLiteral("?? ok ?");
    // The character takes two UTF-16 units but must give one question mark, not two.
    QTest::newRow("surrogate pair") << QString::fromUtf8("a\U0001F600b") << QStringLiteral("a?b");
    // The message ends at the first null character, as a C string would; with the null in front
    // nothing is left.
    QTest::newRow("cut at U+0000")
        << (QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")) << QStringLiteral("ab");
    QTest::newRow("leading U+0000") << (QString(QChar(0)) + QStringLiteral("x")) << QString();
    // The hub leaves line breaks alone; turning them into spaces is done by the file loggers.
    QTest::newRow("control characters pass") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb");
}

void TraceHubTest::literalText()
{
    QFETCH(QString, message);
    QFETCH(QString, expected);
    const int module = hub->registerLoggedModule(QStringLiteral("Literal"));

    // Arguments are never substituted, in any of the four forms.
    hub->log(module, TraceHub::MAJOR_MSG, message, "x", 42, 3.5);
    // The extra arguments match no conversion in most rows, and they must have no effect in the
    // rows with conversions either.
    hub->logEx(module, TraceHub::MAJOR_MSG, QStringLiteral("f"), message, "x", 42);
    logWithList(hub, module, TraceHub::MAJOR_MSG, message, "y", 7);
    logExWithList(hub, module, TraceHub::MAJOR_MSG, QStringLiteral("g"), message, 1.0, "z");

    // The four calls alternate between log() and logEx(), so the captured lines alternate between
    // plain and record form.
    QCOMPARE(capture->lines().size(), 4);
    for (const MicLogCapture::Line &line : capture->lines()) {
        QCOMPARE(line.text, expected);
        QCOMPARE(line.module, module);
        QCOMPARE(line.level, int(TraceHub::MAJOR_MSG));
    }
    QVERIFY(!capture->lines().at(0).record);
    QVERIFY(capture->lines().at(1).record);
    QVERIFY(!capture->lines().at(2).record);
    QVERIFY(capture->lines().at(3).record);
    QCOMPARE(capture->lines().at(3).function, QStringLiteral("g"));
}

void TraceHubTest::functionNamePassedWhole()
{
    // The null, the ideograph and the percent sign would each be a special case in a message. In a
    // function name they must arrive unchanged.
    const QString function = QStringLiteral("fn") + QChar(0) + QString::fromUtf8("\u4e2d%d");
    hub->logEx(0, TraceHub::ERROR, function, QStringLiteral("m"));
    QCOMPARE(capture->lines().size(), 1);
    QCOMPARE(capture->lines().at(0).function, function);
}

void TraceHubTest::levelThreshold()
{
    hub->setLogLevel(TraceHub::MAJOR_WARNING);
    // Levels run from 0 to 7. Values outside that range are ignored, so the threshold set just
    // before stays at 3.
    hub->setLogLevel(static_cast<TraceHub::LogLevel>(8));
    hub->setLogLevel(static_cast<TraceHub::LogLevel>(-1));
    // Starts one below and ends one above the valid levels; both of these must be dropped whatever
    // the threshold is.
    for (int level = -1; level <= 8; ++level)
        hub->log(0, static_cast<TraceHub::LogLevel>(level), QString::number(level));
    QStringList passed;
    for (const MicLogCapture::Line &line : capture->lines())
        passed << line.text;
    // A lower number is more severe and the threshold itself passes, so threshold 3 lets 0, 1, 2
    // and 3 through.
    QCOMPARE(passed, QStringList({"0", "1", "2", "3"}));

    capture->clear();
    // FATAL is level 0, so even the strictest threshold still lets fatal lines pass.
    hub->setLogLevel(TraceHub::FATAL);
    for (int level = 0; level <= 7; ++level)
        hub->logEx(0, static_cast<TraceHub::LogLevel>(level), QStringLiteral("f"), QString::number(level));
    QCOMPARE(capture->lines().size(), 1);
    QCOMPARE(capture->lines().at(0).level, int(TraceHub::FATAL));
}

void TraceHubTest::enableMask()
{
    const int module = hub->registerLoggedModule(QStringLiteral("Masked"));
    // The mask works independently of the level: a silenced module loses its fatal lines too,
    // while module 0 keeps logging.
    hub->disableModuleLog(module);
    hub->log(module, TraceHub::FATAL, QStringLiteral("silenced"));
    hub->log(0, TraceHub::FATAL, QStringLiteral("hub"));
    hub->enableModuleLog(module);
    hub->log(module, TraceHub::FATAL, QStringLiteral("again"));
    QCOMPARE(capture->lines().size(), 2);
    QCOMPARE(capture->lines().at(0).text, QStringLiteral("hub"));
    QCOMPARE(capture->lines().at(1).text, QStringLiteral("again"));

    capture->clear();
    hub->disableAllLog();
    // Ids end at 255, so 300 and -1 name no module. They must be ignored without switching on a
    // module that does exist.
    hub->enableModuleLog(300);
    hub->enableModuleLog(-1);
    hub->log(0, TraceHub::FATAL, QStringLiteral("hub silenced too"));
    hub->log(module, TraceHub::FATAL, QStringLiteral("module silenced"));
    QVERIFY(capture->lines().isEmpty());

    hub->enableAllLog();
    // The same rule for switching off: an id out of range must leave the others enabled.
    hub->disableModuleLog(300);
    hub->log(0, TraceHub::FATAL, QStringLiteral("back"));
    QCOMPARE(capture->lines().size(), 1);
}

void TraceHubTest::unknownModulesDropped()
{
    // Ids are handed out from 0 without gaps, so the highest one is the registry size minus one.
    const int highest = hub->getRegisteredModules().size() - 1;
    // -1 is what a refused registration returns, so callers may well log with it.
    hub->log(-1, TraceHub::FATAL, QStringLiteral("refused id"));
    // All modules are enabled at this point, so the mask cannot be what stops this line; the id
    // has to be checked against the registry.
    hub->log(highest + 1, TraceHub::FATAL, QStringLiteral("not handed out"));
    hub->logEx(1000, TraceHub::FATAL, QStringLiteral("f"), QStringLiteral("far out"));
    hub->log(highest, TraceHub::FATAL, QStringLiteral("known"));
    QCOMPARE(capture->lines().size(), 1);
    QCOMPARE(capture->lines().at(0).text, QStringLiteral("known"));
}

void TraceHubTest::stoppedHubDropsLines()
{
    hub->stopLog();
    hub->log(0, TraceHub::FATAL, QStringLiteral("after stop"));
    QVERIFY(capture->lines().isEmpty());

    // After a stop another logger is accepted.
    MicLogCapture second{MicLogCapture::Detached()};
    hub->setLogger(&second);
    // An installed logger gets nothing until the hub is started.
    hub->log(0, TraceHub::FATAL, QStringLiteral("before start"));
    hub->startLog();
    hub->log(0, TraceHub::FATAL, QStringLiteral("started"));
    hub->stopLog();
    // The second logger is a local object, so it is detached before the function ends; cleanup()
    // then finds the hub already stopped.
    hub->setLogger(nullptr);
    QVERIFY(capture->lines().isEmpty());
    QCOMPARE(second.lines().size(), 1);
    QCOMPARE(second.lines().at(0).text, QStringLiteral("started"));
    QCOMPARE(second.hub(), hub);
}

void TraceHubTest::setLoggerIgnoredWhileStartedOrSame()
{
    // The braces matter: with round brackets this line would declare a function instead of an
    // object.
    MicLogCapture other{MicLogCapture::Detached()};
    hub->setLogger(&other);
    hub->log(0, TraceHub::FATAL, QStringLiteral("still the first"));
    QCOMPARE(capture->lines().size(), 1);
    QVERIFY(other.lines().isEmpty());
    // Installing a logger makes the hub ask for its crash-record path. No question means that the
    // refused logger was not even looked at.
    QCOMPARE(other.crashRecordQueries(), 0);

    hub->stopLog();
    // The hub is stopped now, so only the identity of the logger can make the next call do
    // nothing. An unchanged count shows that it did not install the logger again.
    const int queries = capture->crashRecordQueries();
    hub->setLogger(capture);
    QCOMPARE(capture->crashRecordQueries(), queries);
}

void TraceHubTest::startAndStopReachLoggerOnce()
{
    // This one start comes from init().
    QCOMPARE(capture->starts(), 1);
    hub->startLog();
    QCOMPARE(capture->starts(), 1);
    hub->stopLog();
    // The second stop finds the hub already stopped and must not reach the logger.
    hub->stopLog();
    QCOMPARE(capture->stops(), 1);

    hub->setLogger(nullptr);
    hub->startLog(); // no logger: ignored
    hub->log(0, TraceHub::FATAL, QStringLiteral("nobody"));
    hub->stopLog();
    // The counts stay as they were: a detached logger hears nothing of later starts and stops.
    QCOMPARE(capture->starts(), 1);
    QCOMPARE(capture->stops(), 1);
}

void TraceHubTest::logFileNameWithoutLogger()
{
    hub->stopLog();
    hub->setLogger(nullptr);
    const QString name = hub->getLogFileName();
    QVERIFY(name.isEmpty());
    // Qt tells a null string from an empty one, and callers get the empty one here.
    QVERIFY(!name.isNull());
}

void TraceHubTest::cleanStopRemovesCrashRecord()
{
    QTemporaryDir folder(QDir::homePath() + QStringLiteral("/hubXXXXXX"));
    QVERIFY(folder.isValid());
    const QString record = folder.path() + QStringLiteral("/crash");
    QFile marker(record);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    // An empty file is enough, since only its existence is checked.
    marker.close();

    hub->stopLog();
    MicLogCapture logger(MicLogCapture::Detached(), folder.path());
    hub->setLogger(&logger);
    // The path is asked for once, at installation, and used later when the hub stops.
    QCOMPARE(logger.crashRecordQueries(), 1);
    hub->startLog();
    QVERIFY(QFile::exists(record)); // starting leaves it
    hub->stopLog();
    // A regular stop removes the record, so a file still present later means that no such stop
    // took place.
    QVERIFY(!QFile::exists(record));
    hub->setLogger(nullptr);
}

void TraceHubTest::nestedLineFromLoggerDropped()
{
    int nestedCalls = 0;
    // The callback runs while the hub is still delivering "outer", so its own calls enter the hub
    // again on the same thread.
    capture->setOnLine([&](const MicLogCapture::Line &line) {
        if (line.text == QLatin1String("outer")) {
            ++nestedCalls;
            // These calls have to return at once: waiting for the current line would block the
            // thread on itself, and delivering them could recurse.
            capture->hub()->log(0, TraceHub::FATAL, QStringLiteral("nested"));
            capture->hub()->logEx(0, TraceHub::FATAL, QStringLiteral("f"), QStringLiteral("nested ex"));
        }
    });
    hub->log(0, TraceHub::FATAL, QStringLiteral("outer"));
    // Shows that the guard against nested calls is lifted again once the outer line is done.
    hub->log(0, TraceHub::FATAL, QStringLiteral("after"));
    capture->setOnLine(nullptr);

    // The callback ran for "outer" just once, and the list below confirms that neither nested line
    // was captured.
    QCOMPARE(nestedCalls, 1);
    QCOMPARE(capture->lines().size(), 2);
    QCOMPARE(capture->lines().at(0).text, QStringLiteral("outer"));
    QCOMPARE(capture->lines().at(1).text, QStringLiteral("after"));
}

void TraceHubTest::otherThreadWaitsForCurrentLine()
{
    QSemaphore threadReady;
    // Declared outside the callback so that it can be joined after the first line is done. Joining
    // inside would deadlock, because that thread waits for the line being delivered.
    std::thread other;
    capture->setOnLine([&](const MicLogCapture::Line &line) {
        if (line.text != QLatin1String("first"))
            return;
        other = std::thread([&] {
            threadReady.release();
            hub->log(0, TraceHub::FATAL, QStringLiteral("second"));
        });
        // Makes sure that the second thread is running before the pause starts; otherwise the
        // pause could pass before it even tries to log.
        threadReady.acquire();
        QThread::msleep(30); // give the other line a chance to overtake
    });
    hub->log(0, TraceHub::FATAL, QStringLiteral("first"));
    // The captured lines are read only after this join, when no other thread can still add to
    // them.
    other.join();
    capture->setOnLine(nullptr);

    QCOMPARE(capture->lines().size(), 2);
    QCOMPARE(capture->lines().at(0).text, QStringLiteral("first"));
    QCOMPARE(capture->lines().at(1).text, QStringLiteral("second"));
}

void TraceHubTest::registryFullRefusesModule()
{
    int lastId = -1;
    int index = 0;
    // Counts by registry size and not by a fixed number of fillers, since earlier tests have
    // already taken some ids.
    while (hub->getRegisteredModules().size() < 256)
        lastId = hub->registerLoggedModule(QStringLiteral("filler %1").arg(index++));
    // 256 modules fill the ids 0 to 255.
    QCOMPARE(lastId, 255);
    // A full registry still answers for names it knows. A name's position in the list is its id.
    QCOMPARE(hub->registerLoggedModule(QStringLiteral("filler 0")), hub->getRegisteredModules().indexOf("filler 0"));
    capture->clear();

    // A new name is refused with -1, and the registry keeps its size.
    QCOMPARE(hub->registerLoggedModule(QStringLiteral("One Too Many")), -1);
    QCOMPARE(hub->getRegisteredModules().size(), 256);
    // The refusal is reported through the hub itself, as a record line of module 0 at level ERROR.
    QCOMPARE(capture->lines().size(), 1);
    const MicLogCapture::Line line = capture->lines().at(0);
    QVERIFY(line.record);
    QCOMPARE(line.module, 0);
    QCOMPARE(line.level, int(TraceHub::ERROR));
    QCOMPARE(line.function, QStringLiteral("registerLoggedModule"));
    QCOMPARE(line.text, QStringLiteral("Too many modules in the trace hub, \"One Too Many\" cannot be registered successfully!"));

    // The refusal line is filtered like any other.
    capture->clear();
    // CRITICAL is 1 and ERROR is 2, so the refusal line now lies above the threshold.
    hub->setLogLevel(TraceHub::CRITICAL);
    QCOMPARE(hub->registerLoggedModule(QStringLiteral("Another")), -1);
    QVERIFY(capture->lines().isEmpty());
    // A refused module that logs with its -1 stays silent, even at the most severe level.
    hub->log(-1, TraceHub::FATAL, QStringLiteral("refused module"));
    QVERIFY(capture->lines().isEmpty());
}

QTEST_GUILESS_MAIN(TraceHubTest)
#include "tst_logging_hub.moc"

// The program's log entry: registration of "Brena Camvox" on the first line,
// literal messages, the cut at U+0000, the language hand-over.
#include "foundation/CamvoxLog.h"
#include "MicLogCapture.h"
#include "foundation/Util.h"

#include <QApplication>
#include <QDir>
#include <QThread>
#include <QtTest>

// Sends lines through Util::writeLog and checks what reaches a capturing logger attached to the
// system hub. The hub, the logger and the program's module id are shared by all slots, which Qt
// Test runs in declaration order. The language test must therefore come before the first line is
// written, and firstLineRegistersOnce, which expects exactly two lines, before the other writers.
// Later tests compare with a count taken at their start.
class TestLogFacade : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void languageChangeDoesNotRegister();
    void firstLineRegistersOnce();
    void messages_data();
    void messages();
    void levelsAreFiltered();
    void boolHasNoEffect();
    void anyThreadMayLog();

private:
    QList<MicLogCapture::Line> linesOfProgram() const;
    int programId() const;

    // The hub is given a pointer to this member, so cleanupTestCase detaches it before the test
    // object is destroyed.
    MicLogCapture logger{MicLogCapture::Detached(), QDir::homePath() + QStringLiteral("/capture")};
    TraceHub *hub = nullptr;
};

void TestLogFacade::initTestCase()
{
    // -2 means that registration has not been tried yet; a refused registration gives -1 instead.
    QCOMPARE(_CamvoxLog::moduleId(), -2);
    hub = TraceHub::getSysTraceHub();
    QVERIFY(hub);
    // Sets the threshold that levelsAreFiltered relies on: major messages and errors pass, minor
    // ones are dropped.
    hub->setLogLevel(TraceHub::MAJOR_MSG);
    hub->setLogger(&logger);
    hub->startLog();
}

void TestLogFacade::cleanupTestCase()
{
    hub->stopLog();
    hub->setLogger(nullptr);
}

int TestLogFacade::programId() const
{
    // A module's id is its position in the hub's list, so indexOf gives the id, or -1 while the
    // program is not registered.
    return hub->getRegisteredModules().indexOf(QStringLiteral("Brena Camvox"));
}

QList<MicLogCapture::Line> TestLogFacade::linesOfProgram() const
{
    QList<MicLogCapture::Line> mine;
    const int id = programId();
    for (const MicLogCapture::Line &line : logger.lines()) {
        // The capture can also hold lines of other modules, such as the hub's own. The check on id
        // keeps an unregistered program, with id -1, from matching anything.
        if (id >= 0 && line.module == id)
            mine << line;
    }
    return mine;
}

void TestLogFacade::languageChangeDoesNotRegister()
{
    Util::updateString(0);
    Util::updateString(1);
    QCOMPARE(_CamvoxLog::moduleId(), -2);
    QCOMPARE(programId(), -1);
}

void TestLogFacade::firstLineRegistersOnce()
{
    Util::writeLog(QStringLiteral("firstLine"), QStringLiteral("hello"));
    const int id = programId();
    // Position 0 belongs to the hub's own module, so a valid program id starts at 1.
    QVERIFY(id > 0);
    QCOMPARE(_CamvoxLog::moduleId(), id);
    Util::writeLog(QStringLiteral("secondLine"), QStringLiteral("again"));
    QCOMPARE(_CamvoxLog::moduleId(), id);
    QCOMPARE(hub->getRegisteredModules().count(QStringLiteral("Brena Camvox")), 1);
    QCOMPARE(logger.registeredNames().count(QStringLiteral("Brena Camvox")), 1);
    const auto lines = linesOfProgram();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).function, QStringLiteral("firstLine"));
    QCOMPARE(lines.at(0).text, QStringLiteral("hello"));
    QCOMPARE(lines.at(0).level, int(TraceHub::MAJOR_MSG));
}

void TestLogFacade::messages_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("written");
    QTest::newRow("percent") << "f" << "100% done" << "100% done";
    // The text must arrive unchanged, which shows that it is never used as a format string,
    // neither for printf conversions nor for QString::arg places.
    QTest::newRow("conversions") << "f" << "%1 %s %d %n %%" << "%1 %s %d %n %%";
    QTest::newRow("nul in the middle") << "f" << (QStringLiteral("abc") + QChar(0) + QStringLiteral("def")) << "abc";
    // Cutting at the first character leaves an empty text, but the line itself must still be
    // written.
    QTest::newRow("nul first") << "f" << (QString(QChar(0)) + QStringLiteral("x")) << "";
    QTest::newRow("latin-1 kept") << "f" << QStringLiteral("caf\u00E9") << QStringLiteral("caf\u00E9");
    QTest::newRow("empty") << "f" << "" << "";
    QTest::newRow("function with percent") << "MainWindow::f%s" << "x" << "x";
}

void TestLogFacade::messages()
{
    QFETCH(QString, function);
    QFETCH(QString, message);
    QFETCH(QString, written);
    const int before = linesOfProgram().size();
    Util::writeLog(function, message);
    const auto lines = linesOfProgram();
    QCOMPARE(lines.size(), before + 1);
    QCOMPARE(lines.last().function, function);
    QCOMPARE(lines.last().text, written);
}

void TestLogFacade::levelsAreFiltered()
{
    const int before = linesOfProgram().size();
    Util::writeLog(QStringLiteral("f"), QStringLiteral("minor"), false, TraceHub::MINOR_MSG);
    QCOMPARE(linesOfProgram().size(), before);
    Util::writeLog(QStringLiteral("f"), QStringLiteral("error"), false, TraceHub::ERROR);
    const auto lines = linesOfProgram();
    QCOMPARE(lines.size(), before + 1);
    QCOMPARE(lines.last().level, int(TraceHub::ERROR));
}

void TestLogFacade::boolHasNoEffect()
{
    const int before = linesOfProgram().size();
    // The two calls differ only in the flag, and both must produce a line at the same level.
    Util::writeLog(QStringLiteral("f"), QStringLiteral("a"), true);
    Util::writeLog(QStringLiteral("f"), QStringLiteral("b"), false);
    const auto lines = linesOfProgram();
    QCOMPARE(lines.size(), before + 2);
    QCOMPARE(lines.at(before).level, lines.at(before + 1).level);
}

void TestLogFacade::anyThreadMayLog()
{
    const int before = linesOfProgram().size();
    QList<QThread *> threads;
    for (int t = 0; t < 4; ++t) {
        // Captures t by value because the loop goes on changing it while the threads run.
        threads << QThread::create([t] {
            for (int i = 0; i < 50; ++i)
                Util::writeLog(QStringLiteral("worker"), QStringLiteral("t%1 line %2").arg(t).arg(i));
        });
        threads.last()->start();
    }
    for (QThread *t : threads) {
        // The thread must have finished before the delete, since destroying a running QThread
        // aborts the program.
        QVERIFY(t->wait(10000));
        delete t;
    }
    // 4 threads with 50 lines each make 200, so no line may be lost or doubled when they write at
    // once.
    QCOMPARE(linesOfProgram().size(), before + 200);
    QCOMPARE(hub->getRegisteredModules().count(QStringLiteral("Brena Camvox")), 1);
}

QTEST_MAIN(TestLogFacade)
#include "tst_foundation_log_facade.moc"

// The wiring table against the eleven real handler classes: for every
// connection target the engine's own handler gets exactly the rows of its
// kind, once however often it is wired, and none after unwiring.

#include "mic/GetMicObjectHandler.h"
#include "mic/MicBrandInfo.h"
#include "mic/MicHandlerWiring.h"
#include "mic/SocketTcpConnect.h"

#include <QMap>
#include <QMetaMethod>
#include <QtTest>

namespace {

// QObject::receivers() is protected; a class derived from QObject may name
// it and call it on any object.
struct ReceiverCount : QObject
{
    static int of(const QObject *sender, const QMetaMethod &signal)
    {
        // receivers() expects the string that the SIGNAL() macro makes: the code digit followed by
        // the signature, as in "2emitMuteAll(bool)".
        const QByteArray code = QByteArray::number(QSIGNAL_CODE) + signal.methodSignature();
        // The member pointer has a QObject type, because receivers() is declared there; hence the
        // sender need not be a ReceiverCount and no cast is needed.
        return (sender->*(&ReceiverCount::receivers))(code.constData());
    }
};

// Receivers of every signal of the object's class (default-argument clones
// share their signal's connections and are left out).
QMap<QByteArray, int> receiversOfAllSignals(const QObject *object)
{
    // Keyed by signature, so that two snapshots can be compared whole: a connection to a wrong
    // signal shows just as a missing one does.
    QMap<QByteArray, int> counts;
    const QMetaObject *meta = object->metaObject();
    // Starts at 0 and not at methodOffset(), so signals inherited from the base classes are
    // counted as well.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && !(method.attributes() & QMetaMethod::Cloned))
            counts.insert(method.methodSignature(), ReceiverCount::of(object, method));
    }
    return counts;
}

// Rows expected of every handler, each a signal signature, one blank and a slot signature. They
// must be in Qt's normalized form, with no space after a comma: the test splits at blanks and
// looks the signatures up as they stand.
const QStringList kCommonRows = {
    QStringLiteral("setChannelStateSignal(int,int,QVariant) handleChannelStateResult(int,int,QVariant)"),
    QStringLiteral("triggerSignalChannel(int,bool) handleSignalResult(int,bool)"),
    QStringLiteral("emitMicModelReady() micModelReady()"),
    QStringLiteral("emitConsoleLog(QString) consoleLog(QString)"),
};

} // namespace

// Holds three views of the wiring against each other: the rows written out here, the signals that
// signalsFor lists, and the receivers Qt counts on a real handler once connect has run.
class TestMicHandlerWiring : public QObject
{
    Q_OBJECT

private slots:
    void realHandlerGetsItsRows_data();
    void realHandlerGetsItsRows();
    void handlerOfAnotherClassStaysUnwired();
};

// Each row gives a target, the handler class it must lead to and the rows that follow the common
// ones. The order within a list matters, because the test compares lists and not sets. Sennheiser
// variants 0 and 1 share a class and its rows, while the two variants of Clearone and of Bosch
// lead to different classes.
void TestMicHandlerWiring::realHandlerGetsItsRows_data()
{
    QTest::addColumn<QString>("brandKey");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QByteArray>("className");
    // "signal slot", in table order, after the four common rows.
    QTest::addColumn<QStringList>("rows");

    // Rows that several targets share, held once so that their spelling cannot differ between
    // lists.
    const QString initChannel = QStringLiteral("triggerInitChannel() handleUpdateInit()");
    const QString muteAll = QStringLiteral("emitMuteAll(bool) handleMuteAll(bool)");
    const QString sameChannel = QStringLiteral("emitIsSameChannel(bool) setIsSameChannel(bool)");
    const QString accountNg = QStringLiteral("emitMicAccountNg() micAccountNg()");
    const QString notFound = QStringLiteral("emitMicNotFound() micNotFound()");
    const QString farEnd = QStringLiteral("triggerFarEndSpeakerSignal(bool) handleFarEndSpeakerResult(bool)");

    // Adjacent literals join into a single row; the blank that ends the first one separates signal
    // from slot.
    QTest::newRow("Shure") << QStringLiteral("Shure") << -1 << QByteArray("ShureMicHandler")
                           << QStringList{initChannel, QStringLiteral("supportAutoFocus() enableAutoFocus()"),
                                          QStringLiteral("sendCoordinate(QStringList,QString) "
                                                         "deliverCoordinate(QStringList,QString)"),
                                          muteAll,
                                          QStringLiteral("restartClearFocusTimer() restartClearFocusTimer()")};
    QTest::newRow("Sennheiser TCCM") << QStringLiteral("Sennheiser TCCM") << -1
                                     << QByteArray("SennheiserTCCMHandler")
                                     << QStringList{initChannel, muteAll, sameChannel, accountNg, notFound, farEnd};
    QTest::newRow("Sennheiser TCP") << QStringLiteral("Sennheiser") << 0 << QByteArray("SennheiserTCC2Handler")
                                    << QStringList{initChannel, muteAll, sameChannel, farEnd};
    QTest::newRow("Sennheiser UDP") << QStringLiteral("Sennheiser") << 1 << QByteArray("SennheiserTCC2Handler")
                                    << QStringList{initChannel, muteAll, sameChannel, farEnd};
    QTest::newRow("Yamaha") << QStringLiteral("Yamaha") << -1 << QByteArray("YamahaHandler")
                            << QStringList{initChannel, muteAll, sameChannel};
    // The telnet target has no triggerInitChannel row but a ready and an account row; for the TCP
    // target below it is the other way round.
    QTest::newRow("ClearOne telnet") << QStringLiteral("Clearone") << 2 << QByteArray("ClearoneHandler")
                                     << QStringList{muteAll, sameChannel,
                                                    QStringLiteral("emitClearoneReady() clearoneReady()"),
                                                    accountNg};
    QTest::newRow("ClearOne TCP") << QStringLiteral("Clearone") << 0 << QByteArray("ClearoneTcpHandler")
                                  << QStringList{initChannel, muteAll, sameChannel};
    QTest::newRow("Biamp") << QStringLiteral("Biamp") << -1 << QByteArray("BiampHandler")
                           << QStringList{muteAll,
                                          QStringLiteral("emitMuteChannelPage(bool,int,bool) "
                                                         "handleMuteChannelPage(bool,int,bool)"),
                                          QStringLiteral("emitBiampReady() biampReady()"), accountNg};
    // emitNurevaOffline leads to webSocketClosed, the slot that also hears of a closed WebSocket,
    // so here the slot's name does not follow from the signal's.
    QTest::newRow("Nureva") << QStringLiteral("Nureva") << -1 << QByteArray("NurevaHandler")
                            << QStringList{initChannel, sameChannel,
                                           QStringLiteral("emitNurevaOffline() webSocketClosed()"), muteAll,
                                           QStringLiteral("emitNurevaReady() nurevaReady()"),
                                           QStringLiteral("emitNurevaCoordinate(float,float,bool) "
                                                          "nurevaCoordinate(float,float,bool)"),
                                           QStringLiteral("emitNurevaNoResponse() nurevaNoResponse()")};
    QTest::newRow("Audio-Technica") << QStringLiteral("AudioTechnica") << -1 << QByteArray("AtHandler")
                                    << QStringList{initChannel, muteAll, sameChannel,
                                                   QStringLiteral("emitAtMulticastInfo(QString,int) "
                                                                  "atMulticastInfo(QString,int)")};
    QTest::newRow("Bosch DICENTIS") << QStringLiteral("Bosch") << 6 << QByteArray("BoschWSSHandler")
                                    << QStringList{initChannel, notFound, accountNg};
    QTest::newRow("Bosch HTTP") << QStringLiteral("Bosch") << 3 << QByteArray("BoschHandler")
                                << QStringList{notFound, accountNg,
                                               QStringLiteral("emitFindTakeOverBosch() findTakeOverBosch()")};
}

// Wires, wires again, unwires twice and wires once more, with a count of receivers after the
// steps. Counts are compared with those taken before the first connect, so connections that a
// handler already has do not disturb the result.
void TestMicHandlerWiring::realHandlerGetsItsRows()
{
    QFETCH(QString, brandKey);
    QFETCH(int, variant);
    QFETCH(QByteArray, className);
    QFETCH(QStringList, rows);
    // The common rows go first because the table lists them first and the order is compared below.
    rows = kCommonRows + rows;

    SocketTcpConnect engine;
    const MicBrandInfo target = MicBrandInfo::of(brandKey, variant);
    // This is the engine's own handler, so the test does not delete it, and the engine has to live
    // until the last count.
    GetMicObjectHandler *handler = engine.handlerFor(target);
    QVERIFY(handler);
    QCOMPARE(QByteArray(handler->metaObject()->className()), className);

    // The expected rows: a signal of the class and an engine slot that takes
    // its arguments. (Which slot a row reaches is fixed by the typed table at
    // build time; Qt cannot tell the slot of a function-pointer connection.)
    QList<QMetaMethod> expectedMethods;
    QList<QByteArray> expectedSignals;
    for (const QString &row : qAsConst(rows)) {
        const QStringList parts = row.split(QLatin1Char(' '));
        const QByteArray signal = parts.at(0).toLatin1();
        const QByteArray slot = parts.at(1).toLatin1();
        // Both lookups return -1 for a signature the class lacks, so a mistyped row or a renamed
        // signal fails before anything is wired.
        const int signalIndex = handler->metaObject()->indexOfSignal(signal.constData());
        const int slotIndex = engine.metaObject()->indexOfSlot(slot.constData());
        QVERIFY2(signalIndex >= 0, signal.constData());
        QVERIFY2(slotIndex >= 0, slot.constData());
        const QMetaMethod signalMethod = handler->metaObject()->method(signalIndex);
        const QList<QByteArray> slotTypes = engine.metaObject()->method(slotIndex).parameterTypes();
        // A slot may take fewer arguments than its signal sends, so only the leading types are
        // compared. A slot without arguments, such as micModelReady(), fits any signal.
        QCOMPARE(signalMethod.parameterTypes().mid(0, slotTypes.size()), slotTypes);
        expectedMethods.append(signalMethod);
        expectedSignals.append(signal);
    }

    QList<QByteArray> tableSignals;
    for (const QMetaMethod &method : MicHandlerWiring::signalsFor(target))
        tableSignals.append(method.methodSignature());
    // Compared as lists: a missing, surplus, doubled or misplaced table row fails here.
    QCOMPARE(tableSignals, expectedSignals);

    const QMap<QByteArray, int> before = receiversOfAllSignals(handler);
    // The expected picture after wiring: one receiver more for each expected signal and no change
    // for the rest, so a stray connection fails too.
    QMap<QByteArray, int> wired = before;
    for (const QByteArray &signal : qAsConst(expectedSignals))
        ++wired[signal];

    // connect returns how many connections it made. For Shure that must be 4 common rows and 5 of
    // its own, 9 in all.
    QCOMPARE(MicHandlerWiring::connect(handler, &engine, target), rows.size());
    QCOMPARE(receiversOfAllSignals(handler), wired);

    // Wired again (as when the same handler is selected again): no doubles.
    QCOMPARE(MicHandlerWiring::connect(handler, &engine, target), 0);
    QCOMPARE(receiversOfAllSignals(handler), wired);

    // The counts must fall back to their earlier values, not to zero: only the table's connections
    // may go. A second call finds nothing left and must change nothing.
    MicHandlerWiring::disconnect(handler, &engine, target);
    QCOMPARE(receiversOfAllSignals(handler), before);
    MicHandlerWiring::disconnect(handler, &engine, target);
    QCOMPARE(receiversOfAllSignals(handler), before);

    // Each expected signal reaches the engine itself: removing its
    // connections to the engine, signal by signal, leaves nothing behind.
    QCOMPARE(MicHandlerWiring::connect(handler, &engine, target), rows.size());
    // The empty QMetaMethod stands for any slot of the engine. QObject::disconnect returns false
    // if it removes nothing, so a signal wired to some other receiver is found out here.
    for (const QMetaMethod &signal : qAsConst(expectedMethods))
        QVERIFY2(QObject::disconnect(handler, signal, &engine, QMetaMethod()), signal.methodSignature());
    QCOMPARE(receiversOfAllSignals(handler), before);
}

// A handler whose class does not fit the target must get no connection at all, not even the four
// common rows, whose signals it does have.
void TestMicHandlerWiring::handlerOfAnotherClassStaysUnwired()
{
    SocketTcpConnect engine;
    const MicBrandInfo yamaha = MicBrandInfo::of(QStringLiteral("Yamaha"), -1);
    GetMicObjectHandler *shure = engine.handlerFor(MicBrandInfo::of(QStringLiteral("Shure"), -1));
    QVERIFY(shure);
    const QMap<QByteArray, int> before = receiversOfAllSignals(shure);
    QCOMPARE(MicHandlerWiring::connect(shure, &engine, yamaha), 0);
    QCOMPARE(receiversOfAllSignals(shure), before);

    // The port is part of what identifies a target: with port 1 instead of its own, the Shure
    // target has no rows, and connect makes 0 connections although the handler's class would fit.
    MicBrandInfo unknown = MicBrandInfo::of(QStringLiteral("Shure"), -1);
    unknown.port = 1;
    QVERIFY(MicHandlerWiring::signalsFor(unknown).isEmpty());
    QCOMPARE(MicHandlerWiring::connect(shure, &engine, unknown), 0);
    QCOMPARE(receiversOfAllSignals(shure), before);
}

QTEST_GUILESS_MAIN(TestMicHandlerWiring)
#include "tst_mic_handler_wiring.moc"

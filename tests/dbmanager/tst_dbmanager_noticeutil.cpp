// The change notifier of the database layer.

#include "database/DBNoticeUtil.h"

#include <QSignalSpy>
#include <QtTest>

// Checks that the raised flags are static state shared by DBNoticeUtil objects, and that the
// signals come out in a fixed order. A case raises flags through the setters, attaches a Recorder,
// calls noticeDBStatus() or forceNoticeDBChange() and compares the recorded names.
// noticeDBStatus() must lower the flags even when told not to emit, while forceNoticeDBChange()
// must leave them alone. Because the flags outlive the objects, init() lowers them before each
// test function and each data row.
class DBNoticeUtilTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void flagsAreSharedAndStartFalse();
    void noticeDBStatusEmitsRaisedFlags_data();
    void noticeDBStatusEmitsRaisedFlags();
    void forceNoticeEmitsOneKind_data();
    void forceNoticeEmitsOneKind();
};

namespace {

// The signals in emission order, as names.
class Recorder
{
public:
    // The lambdas capture this and are connected without a context object, so they stay connected
    // until the notice is destroyed. The recorder must therefore keep its address and still exist
    // whenever the notice emits.
    explicit Recorder(DBNoticeUtil &notice)
    {
        QObject::connect(&notice, &DBNoticeUtil::noticeInsertDevice, [this] { order << QStringLiteral("insert"); });
        QObject::connect(&notice, &DBNoticeUtil::noticeUpdateDevice, [this] { order << QStringLiteral("update"); });
        QObject::connect(&notice, &DBNoticeUtil::noticeDeleteDevice, [this] { order << QStringLiteral("delete"); });
        QObject::connect(&notice, &DBNoticeUtil::noticeChangeDevice, [this] { order << QStringLiteral("change"); });
    }
    QStringList order;
};

} // namespace

void DBNoticeUtilTest::init()
{
    // A temporary object is enough here, since the flags it resets are static.
    DBNoticeUtil().resetNoticeStatus();
}

void DBNoticeUtilTest::flagsAreSharedAndStartFalse()
{
    QVERIFY(!DBNoticeUtil::insertDevice && !DBNoticeUtil::updateDevice && !DBNoticeUtil::deleteDevice);
    DBNoticeUtil first;
    DBNoticeUtil second;
    first.setUpdateDevice(true);
    QVERIFY(DBNoticeUtil::updateDevice);
    Recorder recorder(second);
    // The flag was raised through the other object, so this emits only if both see the same state.
    second.noticeDBStatus(true);
    QCOMPARE(recorder.order, (QStringList{"update", "change"}));
    QVERIFY(!DBNoticeUtil::updateDevice);
}

void DBNoticeUtilTest::noticeDBStatusEmitsRaisedFlags_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<bool>("notify");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("none") << false << false << false << true << QStringList{};
    QTest::newRow("all") << true << true << true << true << QStringList{"insert", "update", "delete", "change"};
    QTest::newRow("insert and delete") << true << false << true << true << QStringList{"insert", "delete", "change"};
    // With notify false nothing is emitted, yet the caller's final check still wants all three
    // flags lowered.
    QTest::newRow("quiet") << true << true << true << false << QStringList{};
}

void DBNoticeUtilTest::noticeDBStatusEmitsRaisedFlags()
{
    QFETCH(bool, insert);
    QFETCH(bool, update);
    QFETCH(bool, remove);
    QFETCH(bool, notify);
    QFETCH(QStringList, expected);

    DBNoticeUtil notice;
    notice.setInsertDevice(insert);
    notice.setUpdateDevice(update);
    notice.setDeleteDevice(remove);
    Recorder recorder(notice);
    notice.noticeDBStatus(notify);
    QCOMPARE(recorder.order, expected);
    QVERIFY(!DBNoticeUtil::insertDevice && !DBNoticeUtil::updateDevice && !DBNoticeUtil::deleteDevice);
}

void DBNoticeUtilTest::forceNoticeEmitsOneKind_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("insert") << 0 << QStringList{"insert", "change"};
    QTest::newRow("update") << 1 << QStringList{"update", "change"};
    QTest::newRow("delete") << 2 << QStringList{"delete", "change"};
    QTest::newRow("other") << 3 << QStringList{};
    QTest::newRow("negative") << -1 << QStringList{};
}

void DBNoticeUtilTest::forceNoticeEmitsOneKind()
{
    QFETCH(int, type);
    QFETCH(QStringList, expected);
    DBNoticeUtil notice;
    // A raised delete flag must neither add a "delete" signal to the forced kind nor be lowered by
    // the call.
    notice.setDeleteDevice(true);
    Recorder recorder(notice);
    // The values 3 and -1 match no kind that emits, so even the general "change" signal must stay
    // away.
    notice.forceNoticeDBChange(static_cast<DBNoticeUtil::NoitceDBChangeType>(type));
    QCOMPARE(recorder.order, expected);
    // The flags are left as they were.
    QVERIFY(DBNoticeUtil::deleteDevice);
    QVERIFY(!DBNoticeUtil::insertDevice);
}

QTEST_GUILESS_MAIN(DBNoticeUtilTest)
#include "tst_dbmanager_noticeutil.moc"

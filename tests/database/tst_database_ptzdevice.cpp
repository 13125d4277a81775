// The group record and its member-to-column map.

#include "database/DeviceColumns.h"
#include "ExpectedSchema.h"
#include "foundation/PTZDevice.h"

#include <QSet>
#include <QtTest>

class PTZDeviceTest : public QObject
{
    Q_OBJECT

private slots:
    void freshRecordHasDefaults();
    void equalityComparesDidOnly();
    void textComparisonIsExact_data();
    void textComparisonIsExact();
    void lessThanIsUnsigned();
    void copyCarriesEveryMember();
    void channelAccessorsAddressTheNamedMembers();
    void travelsInsideQVariant();

    void columnOrderMatchesTables_data();
    void columnOrderMatchesTables();
    void columnKindsFollowDeclarations();
    void everyMemberIsMappedOnce();
    void columnNamesMatchMemberNames();
};

namespace {

// Names other than the first three end up at the old Device layout, including a misspelt one, so a
// new table needs its own branch here. The result is a reference to the map and not a copy.
const QVector<DeviceColumn> &mapOf(const QString &table)
{
    if (table == QLatin1String("DeviceV2"))
        return DeviceColumns::deviceV2();
    if (table == QLatin1String("additionalData"))
        return DeviceColumns::additionalData();
    if (table == QLatin1String("calibrationData"))
        return DeviceColumns::calibrationData();
    return DeviceColumns::deviceV1();
}

// Every column of the three group tables.
QVector<DeviceColumn> allColumns()
{
    // The order fixes the running number used by fillDistinct and everyMemberIsMappedOnce:
    // DeviceV2 takes 1 to 169, additionalData 170 to 298, calibrationData 299 to 307.
    return DeviceColumns::deviceV2() + DeviceColumns::additionalData()
           + DeviceColumns::calibrationData();
}

// Gives every member of `device` a value derived from its column and `seed`.
void fillDistinct(PTZDevice &device, int seed)
{
    // Counts every column, text ones included, so no two integer columns get the same number. With
    // 307 columns the count stays below 1000 and values of different seeds cannot overlap.
    int i = 0;
    for (const DeviceColumn &c : allColumns()) {
        ++i;
        // kind tells which of the three member pointers applies to the column, so each case goes
        // through the pointer of its own type only.
        switch (c.kind) {
        case DeviceColumn::Text:
            device.*c.text = QStringLiteral("%1-%2").arg(c.name).arg(seed);
            break;
        case DeviceColumn::Int32:
            // For example, seed 3 gives 3000 plus the column's number, so aid, the 170th column,
            // becomes 3170 in the unsigned case below.
            device.*c.int32 = seed * 1000 + i;
            break;
        case DeviceColumn::UInt32:
            device.*c.uint32 = quint32(seed * 1000 + i);
            break;
        }
    }
}

} // namespace

void PTZDeviceTest::freshRecordHasDefaults()
{
    const PTZDevice d;
    QCOMPARE(d.did, 0u);
    QCOMPARE(d.aid, 0u);
    QCOMPARE(d.cid, 0u);
    QCOMPARE(d.port, QStringLiteral("2202"));
    QCOMPARE(d.supportAutoFocus, QStringLiteral("0"));
    QCOMPARE(d.selectCoverage, QStringLiteral("0"));
    QCOMPARE(d.intensityThreshold, 80);
    QCOMPARE(d.multipleSpeakerTriggerTime, 5000);
    QCOMPARE(d.multipleSpeakerQuitTime, 5000);
    QCOMPARE(d.outputId, 1);

    // Names the text members whose default is not empty. The loop checks all other text columns
    // through the map, so a newly mapped member is covered without a line of its own.
    const QSet<QString> textDefaults{QStringLiteral("port"), QStringLiteral("supportAutoFocus"),
                                     QStringLiteral("selectCoverage")};
    const QSet<QString> intDefaults{QStringLiteral("intensityThreshold"),
                                    QStringLiteral("multipleSpeakerTriggerTime"),
                                    QStringLiteral("multipleSpeakerQuitTime"),
                                    QStringLiteral("outputId")};
    int texts = 0;
    for (const DeviceColumn &c : allColumns()) {
        if (c.kind == DeviceColumn::Text) {
            ++texts;
            // Never a null text: a null text would be stored as NULL.
            QVERIFY2(!(d.*c.text).isNull(), qPrintable(c.name));
            if (!textDefaults.contains(c.name))
                QVERIFY2((d.*c.text).isEmpty(), qPrintable(c.name));
        } else if (c.kind == DeviceColumn::Int32 && !intDefaults.contains(c.name)) {
            QVERIFY2(d.*c.int32 == 0, qPrintable(c.name));
        }
    }
    // 155 texts in DeviceV2, 128 remarks and 8 calibration texts. The count shows that the loop
    // really visited them all; an empty map would otherwise pass unnoticed.
    QCOMPARE(texts, 291);
}

void PTZDeviceTest::equalityComparesDidOnly()
{
    PTZDevice a;
    PTZDevice b;
    fillDistinct(a, 1);
    fillDistinct(b, 2);
    // All mapped members differ after the two fills, and only did is then made equal, so equality
    // can come from did alone.
    a.did = b.did = 42;
    QVERIFY(a == b);
    QVERIFY(b == a);
    QVERIFY(a == 42u);
    QVERIFY(!(a == 43u));

    // The reverse case: the same address but different ids. Two records are then unequal, yet each
    // one equals the address when compared with a text.
    b.did = 43;
    a.cameraIP = b.cameraIP = QStringLiteral("10.0.0.5");
    QVERIFY(!(a == b));
    QVERIFY(a == QStringLiteral("10.0.0.5"));
    QVERIFY(b == QStringLiteral("10.0.0.5"));
}

void PTZDeviceTest::textComparisonIsExact_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same") << "192.168.1.10" << "192.168.1.10" << true;
    QTest::newRow("leading zeros") << "192.168.001.010" << "192.168.1.10" << false;
    QTest::newRow("letter case") << "Camera.Local" << "camera.local" << false;
    QTest::newRow("empty") << "" << "" << true;
}

void PTZDeviceTest::textComparisonIsExact()
{
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(bool, equal);
    PTZDevice d;
    d.cameraIP = stored;
    QCOMPARE(d == asked, equal);
}

void PTZDeviceTest::lessThanIsUnsigned()
{
    PTZDevice small;
    PTZDevice large;
    small.did = 5;
    // The largest 32-bit unsigned value. Read as a signed number it would be -1 and sort before 5,
    // which the next check would catch.
    large.did = 4294967295u;
    QVERIFY(small < large);
    QVERIFY(!(large < small));
    // A record must not be less than itself; standard sorting and ordered containers depend on
    // that.
    QVERIFY(!(small < small));
}

void PTZDeviceTest::copyCarriesEveryMember()
{
    PTZDevice original;
    fillDistinct(original, 7);
    // Copy construction and assignment are separate operations and could each miss a member, so
    // both are compared with the original, column by column.
    PTZDevice copy(original);
    PTZDevice assigned;
    assigned = original;
    for (const DeviceColumn &c : allColumns()) {
        QVERIFY2(c.value(copy) == c.value(original), qPrintable(c.name));
        QVERIFY2(c.value(assigned) == c.value(original), qPrintable(c.name));
    }
    // Copies never share changes.
    copy.remarks5 = QStringLiteral("changed");
    // fillDistinct wrote column name and seed, hence remarks5-7 for seed 7. The original must
    // still have it after the copy was changed.
    QCOMPARE(original.remarks5, QStringLiteral("remarks5-7"));
}

// Checks the numbered accessors against the named members at both ends of the range and in the
// middle, where an index that is off by one would hit a neighbour.
void PTZDeviceTest::channelAccessorsAddressTheNamedMembers()
{
    PTZDevice d;
    d.setChannel(1, QStringLiteral("1#0"));
    d.setChannel(64, QStringLiteral("64#2"));
    d.setChannel(128, QStringLiteral("128#3"));
    d.setRemark(1, QStringLiteral("first"));
    d.setRemark(128, QStringLiteral("last"));
    QCOMPARE(d.ch1, QStringLiteral("1#0"));
    QCOMPARE(d.ch64, QStringLiteral("64#2"));
    QCOMPARE(d.ch128, QStringLiteral("128#3"));
    QCOMPARE(d.remarks1, QStringLiteral("first"));
    QCOMPARE(d.remarks128, QStringLiteral("last"));
    // The opposite direction: written through the member and read through the accessor.
    d.ch2 = QStringLiteral("2#1");
    QCOMPARE(d.channel(2), QStringLiteral("2#1"));

    // Out of range: ignored, read as empty text.
    d.setChannel(0, QStringLiteral("x"));
    d.setChannel(129, QStringLiteral("x"));
    d.setRemark(-1, QStringLiteral("x"));
    QVERIFY(d.channel(0).isEmpty() && !d.channel(0).isNull());
    QVERIFY(d.remark(129).isEmpty());
    // The member lookups give a null pointer for a number outside 1 to 128. Applying a null member
    // pointer to a record is undefined, so users of these lookups must test the result first.
    QVERIFY(PTZDevice::channelMember(0) == nullptr);
    QVERIFY(PTZDevice::remarksMember(129) == nullptr);
}

void PTZDeviceTest::travelsInsideQVariant()
{
    PTZDevice d;
    d.did = 9;
    d.ch3 = QStringLiteral("3#1");
    const QVariant v = QVariant::fromValue(d);
    // value() returns a default-constructed record when the type does not match. Both members are
    // therefore set to something other than their defaults, so such a silent failure is seen.
    const PTZDevice back = v.value<PTZDevice>();
    QCOMPARE(back.did, 9u);
    QCOMPARE(back.ch3, QStringLiteral("3#1"));
}

// The counts add up from the parts: DeviceV2 has did, 155 texts and 13 integers; additionalData
// has aid and 128 remarks; calibrationData has cid and 8 texts.
void PTZDeviceTest::columnOrderMatchesTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("count");
    QTest::newRow("DeviceV2") << "DeviceV2" << 169;
    QTest::newRow("additionalData") << "additionalData" << 129;
    QTest::newRow("calibrationData") << "calibrationData" << 9;
    QTest::newRow("Device (old layout)") << "Device" << 23;
}

void PTZDeviceTest::columnOrderMatchesTables()
{
    QFETCH(QString, table);
    QFETCH(int, count);
    const QVector<DeviceColumn> &map = mapOf(table);
    QStringList actual;
    for (const DeviceColumn &c : map)
        actual << c.name + QLatin1Char(' ') + c.declaration;
    // Checked apart from the expected list, so that a column missing from both the map and the
    // expected schema is still noticed.
    QCOMPARE(actual.size(), count);
    // List comparison is sensitive to order, so two swapped columns fail even though name and
    // declaration are right.
    QCOMPARE(actual, ExpectedSchema::columns(table));
}

void PTZDeviceTest::columnKindsFollowDeclarations()
{
    // DeviceV2: did unsigned; the 13 INTEGER columns at positions 156-162 and
    // 164-169 signed; every other position text (163 included).
    const QVector<DeviceColumn> &map = DeviceColumns::deviceV2();
    // Positions count from 1 as in the comment above, while the vector counts from 0, hence pos -
    // 1.
    for (int pos = 1; pos <= map.size(); ++pos) {
        const DeviceColumn &c = map.at(pos - 1);
        // Text is the rule and the branches below are the exceptions. The last range has no upper
        // end, so a column appended after 169 is expected to be signed until this test is changed.
        DeviceColumn::Kind expected = DeviceColumn::Text;
        if (pos == 1)
            expected = DeviceColumn::UInt32;
        else if ((pos >= 156 && pos <= 162) || pos >= 164)
            expected = DeviceColumn::Int32;
        QVERIFY2(c.kind == expected, qPrintable(c.name));
    }
    QCOMPARE(DeviceColumns::additionalData().first().kind, DeviceColumn::UInt32);
    QCOMPARE(DeviceColumns::calibrationData().first().kind, DeviceColumn::UInt32);
    // Starts at 1 to skip cid, the only column of this table that is not text.
    for (int i = 1; i < DeviceColumns::calibrationData().size(); ++i)
        QCOMPARE(DeviceColumns::calibrationData().at(i).kind, DeviceColumn::Text);
}

void PTZDeviceTest::everyMemberIsMappedOnce()
{
    // Writing a distinct value through each column and reading every column
    // back finds each value again only when no two columns share a member.
    PTZDevice d;
    fillDistinct(d, 3);
    // Must advance exactly as in fillDistinct, once per column before the value is used, or every
    // integer check would be off.
    int i = 0;
    int texts = 0, ints = 0, uints = 0;
    for (const DeviceColumn &c : allColumns()) {
        ++i;
        switch (c.kind) {
        case DeviceColumn::Text:
            ++texts;
            // If two columns shared a member, the later write would have replaced the earlier one,
            // and the earlier column would read back the other's name here.
            QCOMPARE(d.*c.text, QStringLiteral("%1-3").arg(c.name));
            break;
        case DeviceColumn::Int32:
            ++ints;
            QCOMPARE(d.*c.int32, 3000 + i);
            break;
        case DeviceColumn::UInt32:
            ++uints;
            QCOMPARE(d.*c.uint32, quint32(3000 + i));
            break;
        }
    }
    // The three counts sum to 307, the total of the three tables, so no column escapes the switch.
    QCOMPARE(texts, 291);
    QCOMPARE(ints, 13);
    QCOMPARE(uints, 3);
}

// One token serves as both the column name and the C++ member, so a column mapped to a
// neighbouring member of the same type is caught. The first find guards against a null result
// before the second is dereferenced.
#define CHECK_TEXT(map, member) \
    QVERIFY2(DeviceColumns::find(map, QStringLiteral(#member)) \
                 && DeviceColumns::find(map, QStringLiteral(#member))->text == &PTZDevice::member, \
             #member)
// The same check through the signed pointer. Pointers to members of different types do not
// compare, so using the wrong macro for a member fails to compile.
#define CHECK_INT(map, member) \
    QVERIFY2(DeviceColumns::find(map, QStringLiteral(#member)) \
                 && DeviceColumns::find(map, QStringLiteral(#member))->int32 == &PTZDevice::member, \
             #member)
#define CHECK_UINT(map, member) \
    QVERIFY2(DeviceColumns::find(map, QStringLiteral(#member)) \
                 && DeviceColumns::find(map, QStringLiteral(#member))->uint32 == &PTZDevice::member, \
             #member)

// Ties names to members, which the round trip in everyMemberIsMappedOnce cannot do: two members
// swapped between their columns would still give back distinct values there.
void PTZDeviceTest::columnNamesMatchMemberNames()
{
    const QVector<DeviceColumn> &v2 = DeviceColumns::deviceV2();
    CHECK_UINT(v2, did);
    CHECK_TEXT(v2, deviceName);
    CHECK_TEXT(v2, cameraName);
    CHECK_TEXT(v2, cameraAccount);
    CHECK_TEXT(v2, cameraPassword);
    CHECK_TEXT(v2, cameraIP);
    CHECK_TEXT(v2, cameraMAC);
    CHECK_TEXT(v2, port);
    CHECK_TEXT(v2, MicIP);
    CHECK_TEXT(v2, linkState);
    CHECK_TEXT(v2, ch1);
    CHECK_TEXT(v2, ch2);
    CHECK_TEXT(v2, ch9);
    CHECK_TEXT(v2, ch64);
    CHECK_TEXT(v2, ch127);
    CHECK_TEXT(v2, ch128);
    CHECK_TEXT(v2, chNum);
    CHECK_TEXT(v2, goPresetTime);
    CHECK_TEXT(v2, goBackDefaultTime);
    CHECK_TEXT(v2, connectType);
    CHECK_TEXT(v2, uniqueID);
    CHECK_TEXT(v2, cameraID);
    CHECK_TEXT(v2, supportTracking);
    CHECK_TEXT(v2, supportTrackingMode);
    CHECK_TEXT(v2, maxModeValue);
    CHECK_TEXT(v2, remoteControl);
    CHECK_TEXT(v2, modePage);
    CHECK_TEXT(v2, productId);
    CHECK_TEXT(v2, venderId);
    CHECK_TEXT(v2, supportAutoFocus);
    CHECK_TEXT(v2, selectCoverage);
    CHECK_TEXT(v2, micUsername);
    CHECK_TEXT(v2, micPassword);
    CHECK_INT(v2, profileId);
    CHECK_INT(v2, deviceTbCamDid);
    CHECK_INT(v2, deviceTbMicDid);
    CHECK_INT(v2, channelPickup);
    CHECK_INT(v2, intensityThreshold);
    CHECK_INT(v2, multipleSpeaker);
    CHECK_INT(v2, multipleSpeakerTriggerTime);
    CHECK_INT(v2, multipleSpeakerQuitTime);
    CHECK_INT(v2, farEndSpeakerTriggerTime);
    CHECK_INT(v2, outputId);
    CHECK_TEXT(v2, channelPickupMicModel);
    CHECK_INT(v2, deviceTbCamDid2);
    CHECK_INT(v2, prioritization);
    CHECK_INT(v2, talkerPositionOnly);

    const QVector<DeviceColumn> &ad = DeviceColumns::additionalData();
    CHECK_UINT(ad, aid);
    CHECK_TEXT(ad, remarks1);
    CHECK_TEXT(ad, remarks2);
    CHECK_TEXT(ad, remarks64);
    CHECK_TEXT(ad, remarks128);

    const QVector<DeviceColumn> &cd = DeviceColumns::calibrationData();
    CHECK_UINT(cd, cid);
    CHECK_TEXT(cd, calibrationState);
    CHECK_TEXT(cd, calibrationPara);
    CHECK_TEXT(cd, calibrationPos);
    CHECK_TEXT(cd, img1);
    CHECK_TEXT(cd, img2);
    CHECK_TEXT(cd, img3);
    CHECK_TEXT(cd, imgLogo);
    CHECK_TEXT(cd, centerPos);

    // Every chN / remarksN column holds the member of its number.
    for (int n = 1; n <= PTZDevice::kChannelCount; ++n) {
        // A new record for each n, so text left from an earlier round cannot satisfy a check. For
        // n = 5, column ch5 must read c5 and remarks5 must read r5.
        PTZDevice d;
        d.setChannel(n, QStringLiteral("c%1").arg(n));
        d.setRemark(n, QStringLiteral("r%1").arg(n));
        QCOMPARE(DeviceColumns::find(v2, QStringLiteral("ch%1").arg(n))->value(d).toString(),
                 QStringLiteral("c%1").arg(n));
        QCOMPARE(DeviceColumns::find(ad, QStringLiteral("remarks%1").arg(n))->value(d).toString(),
                 QStringLiteral("r%1").arg(n));
    }

    // The old layout describes the same PTZDevice members with fewer columns. A sample is enough
    // here, since columnOrderMatchesTables already checks its 23 names and declarations.
    const QVector<DeviceColumn> &v1 = DeviceColumns::deviceV1();
    CHECK_UINT(v1, did);
    CHECK_TEXT(v1, deviceName);
    CHECK_TEXT(v1, ch8);
    CHECK_TEXT(v1, goBackDefaultTime);
    CHECK_TEXT(v1, cameraID);
}

QTEST_GUILESS_MAIN(PTZDeviceTest)
#include "tst_database_ptzdevice.moc"

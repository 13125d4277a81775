// The device forms' shared field rules without a window: the address check
// of each address field, the order of a Link's checks, the name fit, the
// channel-count list and Link enabling.
#include "groups/DeviceFieldRules.h"

#include <QRegularExpression>
#include <QTest>

using Outcome = DeviceFieldRules::Outcome;
// order_data() keeps an Outcome in a table column, which QTest holds by its meta type, so the type
// is declared here at file scope, ahead of its first use in addColumn.
Q_DECLARE_METATYPE(Outcome)

namespace {

// Builds the expected result of a check, in the order camera, MIC, account, password. passed
// defaults to false, so a refused row names only its labels. Four times false without the fifth
// argument therefore means "refused, with nothing marked", which differs from an accepted Link.
Outcome labels(bool camera, bool mic, bool account, bool password, bool passed = false)
{
    Outcome o;
    o.cameraIp = camera;
    o.micIp = mic;
    o.account = account;
    o.password = password;
    o.passed = passed;
    return o;
}

const QString kGood = QStringLiteral("192.168.1.10");

} // namespace

// QTest runs a slot once for each row of the slot with the same name plus _data. The tests share
// only the constant address above, so each can run alone or in a different order.
class TestDeviceFields : public QObject
{
    Q_OBJECT

private slots:
    void address_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("right");
        QTest::newRow("192.168.1.10") << "192.168.1.10" << true;
        QTest::newRow("0.0.0.0") << "0.0.0.0" << true;
        QTest::newRow("255.255.255.255") << "255.255.255.255" << true;
        QTest::newRow("leading zero") << "192.168.01.10" << false;
        QTest::newRow("256") << "192.168.1.256" << false;
        QTest::newRow("three parts") << "1.2.3" << false;
        QTest::newRow("trailing dot") << "1.2.3." << false;
        QTest::newRow("300") << "300.1.1.1" << false;
    }

    // Each address field alone: the camera IP, then the MIC IP, with the
    // other field right and account and password given.
    void address()
    {
        QFETCH(QString, address);
        QFETCH(bool, right);
        const QString account = QStringLiteral("admin");
        // The spaces at both ends belong to the password; the check has to accept it as given.
        const QString password = QStringLiteral(" pass ");
        QCOMPARE(DeviceFieldRules::isValidIpAddress(address), right);
        QCOMPARE(DeviceFieldRules::checkLink(address, kGood, account, password, QStringLiteral("Room")),
                 labels(!right, false, false, false, right));
        QCOMPARE(DeviceFieldRules::checkLink(kGood, address, account, password, QStringLiteral("Room")),
                 labels(false, !right, false, false, right));
    }

    void order_data()
    {
        QTest::addColumn<QString>("camera");
        QTest::addColumn<QString>("mic");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Outcome>("expected");
        // An address with too few parts ends the check at once, so the wrong 300 of the MIC stays
        // unmarked until the camera is corrected in the next row.
        QTest::newRow("three-part camera, wrong MIC part: camera only")
            << "1.2.3" << "300.1.1.1" << "a" << "p" << "n" << labels(true, false, false, false);
        QTest::newRow("camera corrected: MIC next")
            << "1.2.3.4" << "300.1.1.1" << "a" << "p" << "n" << labels(false, true, false, false);
        // With four parts on both sides, a part above 255 does not end the check: 256 and 300 are
        // found in one go and both fields are marked.
        QTest::newRow("two wrong parts: both")
            << "1.2.3.256" << "300.1.1.1" << "a" << "p" << "n" << labels(true, true, false, false);
        QTest::newRow("empty account and password: account only")
            << kGood << kGood << "" << "" << "n" << labels(false, false, true, false);
        QTest::newRow("empty password") << kGood << kGood << "a" << "" << "n" << labels(false, false, false, true);
        // All five fields are empty here and only the camera is marked, so an empty address is
        // found before an empty name or account.
        QTest::newRow("empty camera first") << "" << "" << "" << "" << "" << labels(true, false, false, false);
        QTest::newRow("empty MIC") << kGood << "" << "" << "" << "" << labels(false, true, false, false);
        // Both addresses are malformed but not empty. Neither is marked, which shows that the name
        // is looked at after the empty addresses and before the form of the addresses.
        QTest::newRow("empty name stops without a label")
            << "1.2.3" << "1.2" << "a" << "p" << "" << labels(false, false, false, false);
        QTest::newRow("accepted") << kGood << "127.0.0.1" << "a" << "p" << "n" << labels(false, false, false, false, true);
    }

    void order()
    {
        QFETCH(QString, camera);
        QFETCH(QString, mic);
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, name);
        QFETCH(Outcome, expected);
        QCOMPARE(DeviceFieldRules::checkLink(camera, mic, account, password, name), expected);
    }

    // Unlike checkLink(), this check does not stop at the first fault: the three-part camera
    // address leaves the MIC, account and password labels still to be set, and passed stays false.
    void addressCheckShowsEveryLabel()
    {
        // checkIPAddress with empty credentials and three-part addresses.
        QCOMPARE(DeviceFieldRules::checkAddresses(QStringLiteral("1.2.3"), QStringLiteral("1.2.3"), QString(),
                                                  QString()),
                 labels(true, true, true, true));
    }

    void filterAcceptsOnlyDigitsAndDots()
    {
        const QRegularExpression filter(QRegularExpression::anchoredPattern(DeviceFieldRules::ipFilterPattern()));
        QVERIFY(filter.match(QStringLiteral("192.168.1.10")).hasMatch());
        QVERIFY(!filter.match(QStringLiteral("1921.1.1.1")).hasMatch());
        QVERIFY(!filter.match(QStringLiteral("1.1.1.1.1")).hasMatch());
        QVERIFY(!filter.match(QStringLiteral("a.1.1.1")).hasMatch());
    }

    // Two limits apply, width and length. 140 px is kept and 150 px is cut; nine W make 180 px and
    // are cut to seven, again 140 px. 25 times i is only 125 px wide, so there the limit of 20
    // characters does the cutting.
    void nameFit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Width: 10 pixels a character, 'W' 20.
        QTest::newRow("short") << "Room" << "Room";
        QTest::newRow("14 characters, 140 px") << "abcdefghijklmn" << "abcdefghijklmn";
        QTest::newRow("15 characters, 150 px, cut") << "abcdefghijklmno" << "abcdefghijklmn";
        QTest::newRow("wide letters") << "WWWWWWWWW" << "WWWWWWW";
        QTest::newRow("25 characters") << QString(25, QLatin1Char('i')) << QString(20, QLatin1Char('i'));
    }

    void nameFit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // A made-up measure stands in for the font's, so the cut does not depend on the fonts
        // installed on the machine.
        auto width = [](const QString &text) {
            int w = 0;
            for (const QChar c : text)
                w += c == QLatin1Char('W') ? 20 : (c == QLatin1Char('i') ? 5 : 10);
            return w;
        };
        QCOMPARE(DeviceFieldRules::fitDeviceName(typed, width), kept);
    }

    // From row 1 on the count is eight times the row: 2 gives 16 and 16 gives 128. Row 0 is the
    // prompt, and it gives 8 like the default row.
    void channelCount_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        QTest::newRow("prompt") << 0 << 8;
        QTest::newRow("default") << 1 << 8;
        QTest::newRow("16") << 2 << 16;
        QTest::newRow("128") << 16 << 128;
    }

    void channelCount()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        // The word must be the same in both calls below: it is built into the row text and handed
        // over again when the count is read. A word with an umlaut shows that this also works for
        // a translated list.
        const QString word = QStringLiteral("Kanäle");
        const QString text = DeviceFieldRules::channelRowText(row, word, QStringLiteral(" (Standard)"));
        QCOMPARE(DeviceFieldRules::channelCount(row, text, word), count);
        // The space before the 8 is part of the row text.
        if (row == 1)
            QCOMPARE(text, QStringLiteral(" 8 Kanäle (Standard)"));
    }

    // "1" and "2" are no valid addresses, yet the first row enables Link: here a field only has to
    // be filled, and the form is left to checkLink(). A name of spaces counts as empty.
    void linkEnabling_data()
    {
        QTest::addColumn<QString>("camera");
        QTest::addColumn<QString>("mic");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("all given") << "1" << "2" << "n" << true;
        QTest::newRow("blank name") << "1" << "2" << "   " << false;
        QTest::newRow("no camera") << "" << "2" << "n" << false;
        QTest::newRow("no MIC") << "1" << "" << "n" << false;
    }

    void linkEnabling()
    {
        QFETCH(QString, camera);
        QFETCH(QString, mic);
        QFETCH(QString, name);
        QFETCH(bool, enabled);
        QCOMPARE(DeviceFieldRules::linkEnabled({camera, mic}, name), enabled);
    }
};

QTEST_MAIN(TestDeviceFields)
#include "tst_groups_fields.moc"

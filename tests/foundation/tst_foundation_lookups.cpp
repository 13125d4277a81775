// Camera-model and microphone-brand lookups.
#include "foundation/Util.h"

#include <QtTest>

// Checks the lookups in Util that classify camera models and microphone names. Most tests are
// tables: a data slot lists inputs with expected results, and the slot of the same name runs once
// for each row. Where several lookups share a table, a text column names the one to call. The
// matching rules differ between the groups, in letter case and in whole or partial names, and the
// rows are chosen to fix those differences.
class TestLookups : public QObject
{
    Q_OBJECT

private slots:
    void cameraModelSupport_data();
    void cameraModelSupport();
    void substringTests_data();
    void substringTests();
    void seriesTests_data();
    void seriesTests();
    void humanTrackingMode_data();
    void humanTrackingMode();
    void micDisplayNames();
};

// There are three results: 0 for names that contain FK400, FK200 or GW17, -1 for the YB430 names,
// and 1 for everything else here, including an empty name. Matching respects case, so "fk400"
// falls through to 1.
void TestLookups::cameraModelSupport_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("value");
    QTest::newRow("FK400N") << "FK400N" << 0;
    QTest::newRow("GW17") << "GW17" << 0;
    // Letters on both sides show that the model may stand anywhere in the name.
    QTest::newRow("xFK200y") << "xFK200y" << 0;
    QTest::newRow("YB430U") << "YB430U" << -1;
    QTest::newRow("YB430") << "YB430" << -1;
    QTest::newRow("yb430u (case-sensitive)") << "yb430u" << 1;
    QTest::newRow("fk400 (case-sensitive)") << "fk400" << 1;
    QTest::newRow("JN635") << "JN635" << 1;
    QTest::newRow("empty") << "" << 1;
}

void TestLookups::cameraModelSupport()
{
    QFETCH(QString, model);
    QFETCH(int, value);
    QCOMPARE(Util::getCameraModelSupportedValue(model), value);
}

// These lookups search for a part of the text and ignore case, unlike
// getCameraModelSupportedValue. An empty text matches none of those tried.
void TestLookups::substringTests_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    // Both functions must give the same answers, so they share one set of rows; the name in the
    // row title tells which one failed.
    for (const char *f : {"isDualLensSeries", "doesSupportSegmentTracking"}) {
        QTest::addRow("%s jn635n", f) << f << "jn635n" << true;
        QTest::addRow("%s JN635", f) << f << "JN635" << true;
        QTest::addRow("%s xJN635y", f) << f << "xJN635y" << true;
        QTest::addRow("%s JN625", f) << f << "JN625" << false;
        QTest::addRow("%s empty", f) << f << "" << false;
    }
    const char *farEnd = "isSupportFarEndSpeakerMicrophone";
    QTest::newRow("far-end Sennheiser TCCM") << farEnd << "Sennheiser TCCM" << true;
    QTest::newRow("far-end sennheiser") << farEnd << "sennheiser" << true;
    QTest::newRow("far-end Shure") << farEnd << "Shure" << false;
    const char *discussion = "isDiscussionSystemMicrophone";
    QTest::newRow("discussion Bosch CCS 1000") << discussion << "Bosch CCS 1000 D" << true;
    QTest::newRow("discussion bosch ccs") << discussion << "bosch ccs" << true;
    // The brand alone is not enough for a discussion system: "Bosch CCS" matches, but "Bosch" does
    // not. The two Shure rows below draw the same line between MXCW and MXA.
    QTest::newRow("discussion Bosch") << discussion << "Bosch" << false;
    QTest::newRow("discussion ATUC") << discussion << "AudioTechnica ATUC-50" << true;
    QTest::newRow("discussion Shure MXCW") << discussion << "x Shure MXCWAPT" << true;
    QTest::newRow("discussion Shure MXA") << discussion << "Shure MXA910" << false;
}

void TestLookups::substringTests()
{
    QFETCH(QString, function);
    QFETCH(QString, text);
    QFETCH(bool, result);
    bool actual = false;
    // The last branch takes any name not listed above it, so a further function needs its own
    // branch here or its rows would test isDiscussionSystemMicrophone.
    if (function == QLatin1String("isDualLensSeries"))
        actual = Util::isDualLensSeries(text);
    else if (function == QLatin1String("doesSupportSegmentTracking"))
        actual = Util::doesSupportSegmentTracking(text);
    else if (function == QLatin1String("isSupportFarEndSpeakerMicrophone"))
        actual = Util::isSupportFarEndSpeakerMicrophone(text);
    else
        actual = Util::isDiscussionSystemMicrophone(text);
    QCOMPARE(actual, result);
}

// The series lookups compare the whole name without regard to case. A longer name such as "GW17
// Pro" fails, and so does a shorter one such as "GW1". Each series also accepts certain codes that
// start with E, which do not look like its other models.
void TestLookups::seriesTests_data()
{
    QTest::addColumn<QString>("series");
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("result");
    QTest::newRow("GW gw17") << "GW" << "gw17" << true;
    QTest::newRow("GW E561") << "GW" << "E561" << true;
    QTest::newRow("GW GW37") << "GW" << "GW37" << true;
    // The title shows the code in capitals, but the input is lower case, so this row also covers
    // case for the E codes.
    QTest::newRow("GW E950") << "GW" << "e950" << true;
    QTest::newRow("GW GW17 Pro") << "GW" << "GW17 Pro" << false;
    QTest::newRow("GW GW1") << "GW" << "GW1" << false;
    QTest::newRow("YB22X YB220UI") << "YB22X" << "yb220ui" << true;
    // The bare number is not a member; the row above passes only with its UI suffix.
    QTest::newRow("YB22X YB220") << "YB22X" << "YB220" << false;
    QTest::newRow("YB43X YB430U") << "YB43X" << "YB430U" << true;
    QTest::newRow("YB43X E381") << "YB43X" << "E381" << true;
    QTest::newRow("YB43X YB430UIX") << "YB43X" << "YB430UIX" << false;
    QTest::newRow("JN6XX JN625N") << "JN6XX" << "jn625n" << true;
    QTest::newRow("JN6XX E983") << "JN6XX" << "E983" << true;
    QTest::newRow("JN6XX JN715") << "JN6XX" << "JN715" << false;
    QTest::newRow("JN7XX JN715N") << "JN7XX" << "JN715N" << true;
    QTest::newRow("JN7XX E985") << "JN7XX" << "E985" << true;
    QTest::newRow("21X QV420UNV2") << "21X" << "QV420UNV2" << true;
    QTest::newRow("21X JN423") << "21X" << "JN423" << false;
    QTest::newRow("30X HX331N") << "30X" << "hx331n" << true;
    QTest::newRow("30X E382") << "30X" << "E382" << true;
    // A JN model belongs to this series as well, so the letters at the front of a name do not
    // decide membership.
    QTest::newRow("30X JN635") << "30X" << "JN635" << true;
    QTest::newRow("30X HX430 X") << "30X" << "HX430 X" << false;
    QTest::newRow("30X empty") << "30X" << "" << false;
}

void TestLookups::seriesTests()
{
    QFETCH(QString, series);
    QFETCH(QString, model);
    QFETCH(bool, result);
    bool actual = false;
    // The text in the series column is only a label for this choice. An unknown label ends in
    // is30XSeries, so a new series needs a branch before the last one.
    if (series == QLatin1String("GW"))
        actual = Util::isGWSeries(model);
    else if (series == QLatin1String("YB22X"))
        actual = Util::isYB22XSeries(model);
    else if (series == QLatin1String("YB43X"))
        actual = Util::isYB43XSeries(model);
    else if (series == QLatin1String("JN6XX"))
        actual = Util::isJN6XXSeries(model);
    else if (series == QLatin1String("JN7XX"))
        actual = Util::isJN7XXSeries(model);
    else if (series == QLatin1String("21X"))
        actual = Util::is21XSeries(model);
    else
        actual = Util::is30XSeries(model);
    QCOMPARE(actual, result);
}

void TestLookups::humanTrackingMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("name");
    QTest::newRow("1") << 1 << "Presenter";
    QTest::newRow("2") << 2 << "Zone";
    QTest::newRow("3") << 3 << "Hybrid";
    QTest::newRow("4") << 4 << "Segment";
    // Modes 1 to 4 have names of their own. The values just outside, 0 and 5, and a negative one
    // must all give "Off" rather than an empty text.
    QTest::newRow("0") << 0 << "Off";
    QTest::newRow("5") << 5 << "Off";
    QTest::newRow("-1") << -1 << "Off";
}

void TestLookups::humanTrackingMode()
{
    QFETCH(int, mode);
    QFETCH(QString, name);
    QCOMPARE(Util::getHumanTrackingMode(mode), name);
}

void TestLookups::micDisplayNames()
{
    QMap<QString, QString> table = Util::getMicDisplayNameTable();
    // QMap returns its keys in sorted order, so the expected list must be alphabetical, whatever
    // order the table was filled in.
    QCOMPARE(table.keys(), QStringList({"AudioTechnica", "Biamp", "Bosch", "Clearone", "Nureva", "Sennheiser",
                                         "Shure", "Yamaha"}));
    QCOMPARE(table.value("AudioTechnica"), QStringLiteral("Audio-Technica"));
    QCOMPARE(table.value("Clearone"), QStringLiteral("ClearOne"));
    // For these six brands the display name equals the key; only AudioTechnica and Clearone are
    // shown differently.
    for (const QString &key : {"Biamp", "Bosch", "Nureva", "Sennheiser", "Shure", "Yamaha"})
        QCOMPARE(table.value(key), key);
    // A fresh copy every time.
    table.insert("Extra", "Extra");
    // If the caller's map were shared with the function, the inserted entry would make this 9.
    QCOMPARE(Util::getMicDisplayNameTable().size(), 8);
}

QTEST_GUILESS_MAIN(TestLookups)
#include "tst_foundation_lookups.moc"

/*
 * Holds a hand-written column list for each table of the device database and derives column names
 * and CREATE statements from it. columns() is the single source: it picks a list by table name,
 * and names() and createStatement() both work on what it returns, so a changed entry shows in
 * both. The three layouts with long numbered runs are built by helpers in the unnamed namespace;
 * the others are written inline. No list is cached, so each call builds its own. The order and the
 * exact text of the entries matter, because the derived results keep them.
 */
#include "ExpectedSchema.h"

namespace {

// Gives 169 entries: 8 leading columns, 128 numbered ones and 33 trailing ones. The numbered run
// sits in the middle of the table, so the three steps must stay in this order for the list to
// match the column positions.
QStringList deviceV2()
{
    QStringList c{QStringLiteral("did INTEGER PRIMARY KEY AUTOINCREMENT"),
                  QStringLiteral("deviceName TEXT NOT NULL"),
                  QStringLiteral("cameraName TEXT NOT NULL"),
                  QStringLiteral("cameraIP TEXT"),
                  QStringLiteral("cameraMAC TEXT"),
                  QStringLiteral("port TEXT"),
                  QStringLiteral("MicIP TEXT"),
                  QStringLiteral("linkState TEXT")};
    // Counting starts at 1 and includes 128, so the run goes from "ch1 TEXT" to "ch128 TEXT" and
    // there is no ch0.
    for (int n = 1; n <= 128; ++n)
        c << QStringLiteral("ch%1 TEXT").arg(n);
    // An insert that leaves out a column with a DEFAULT stores that value, for example 1 for
    // outputId. A left-out column without one becomes NULL, which the NOT NULL columns such as
    // uniqueID reject.
    c << QStringLiteral("chNum TEXT") << QStringLiteral("supportTracking TEXT")
      << QStringLiteral("supportTrackingMode TEXT") << QStringLiteral("maxModeValue TEXT")
      << QStringLiteral("goPresetTime TEXT") << QStringLiteral("goBackDefaultTime TEXT")
      << QStringLiteral("cameraAccount TEXT NOT NULL") << QStringLiteral("cameraPassword TEXT NOT NULL")
      << QStringLiteral("connectType TEXT NOT NULL") << QStringLiteral("uniqueID TEXT NOT NULL")
      << QStringLiteral("cameraID TEXT NOT NULL") << QStringLiteral("supportAutoFocus TEXT NOT NULL")
      << QStringLiteral("selectCoverage TEXT") << QStringLiteral("remoteControl TEXT")
      << QStringLiteral("modePage TEXT") << QStringLiteral("productId TEXT")
      << QStringLiteral("venderId TEXT") << QStringLiteral("micUsername TEXT")
      << QStringLiteral("micPassword TEXT") << QStringLiteral("profileId INTEGER")
      << QStringLiteral("deviceTbCamDid INTEGER") << QStringLiteral("deviceTbMicDid INTEGER")
      << QStringLiteral("channelPickup INTEGER") << QStringLiteral("multipleSpeaker INTEGER")
      << QStringLiteral("multipleSpeakerTriggerTime INTEGER")
      << QStringLiteral("multipleSpeakerQuitTime INTEGER")
      << QStringLiteral("channelPickupMicModel TEXT") << QStringLiteral("intensityThreshold INTEGER")
      << QStringLiteral("farEndSpeakerTriggerTime INTEGER") << QStringLiteral("outputId INTEGER DEFAULT 1")
      << QStringLiteral("deviceTbCamDid2 INTEGER DEFAULT 0")
      << QStringLiteral("prioritization INTEGER DEFAULT 0")
      << QStringLiteral("talkerPositionOnly INTEGER DEFAULT 0");
    return c;
}

// Gives 129 entries, aid followed by remarks1 to remarks128.
QStringList additionalData()
{
    // aid is an ordinary integer column without a key or UNIQUE, so the table itself does not stop
    // two rows from carrying the same aid.
    QStringList c{QStringLiteral("aid INTEGER")};
    for (int n = 1; n <= 128; ++n)
        c << QStringLiteral("remarks%1 TEXT").arg(n);
    return c;
}

// Gives 23 entries. Compared with deviceV2() it has 8 numbered columns instead of 128, did lacks
// AUTOINCREMENT, and no column is NOT NULL, so the two lists cannot stand in for each other.
QStringList deviceV1()
{
    QStringList c{QStringLiteral("did INTEGER PRIMARY KEY"), QStringLiteral("deviceName TEXT"),
                  QStringLiteral("cameraName TEXT"), QStringLiteral("cameraIP TEXT"),
                  QStringLiteral("cameraMAC TEXT"), QStringLiteral("port TEXT"),
                  QStringLiteral("MicIP TEXT"), QStringLiteral("linkState TEXT")};
    for (int n = 1; n <= 8; ++n)
        c << QStringLiteral("ch%1 TEXT").arg(n);
    c << QStringLiteral("goPresetTime TEXT") << QStringLiteral("goBackDefaultTime TEXT")
      << QStringLiteral("cameraAccount TEXT") << QStringLiteral("cameraPassword TEXT")
      << QStringLiteral("connectType TEXT") << QStringLiteral("uniqueID TEXT")
      << QStringLiteral("cameraID TEXT");
    return c;
}

} // namespace

// Compares the name exactly, including letter case: "DeviceV2" finds its list while "devicev2"
// falls through to the empty one. SQLite itself ignores case in table names, so callers must use
// the spelling given here.
QStringList ExpectedSchema::columns(const QString &table)
{
    if (table == QLatin1String("DeviceV2"))
        return deviceV2();
    if (table == QLatin1String("additionalData"))
        return additionalData();
    // This layout can be asked for by name, but currentTables() does not list it, so a loop over
    // the current tables never reaches it.
    if (table == QLatin1String("Device"))
        return deviceV1();
    // Like aid, cid is a plain integer and not a key. The three TEXT columns must be given on
    // insert, while the image columns may stay NULL.
    if (table == QLatin1String("calibrationData"))
        return {QStringLiteral("cid INTEGER"), QStringLiteral("calibrationState TEXT NOT NULL"),
                QStringLiteral("calibrationPara TEXT NOT NULL"), QStringLiteral("calibrationPos TEXT NOT NULL"),
                QStringLiteral("img1 BLOB"), QStringLiteral("img2 BLOB"), QStringLiteral("img3 BLOB"),
                QStringLiteral("imgLogo BLOB"), QStringLiteral("centerPos TEXT NOT NULL")};
    // With AUTOINCREMENT, SQLite does not hand out the cvid of a deleted row again, so later rows
    // get higher ids.
    if (table == QLatin1String("coverageData"))
        return {QStringLiteral("cvid INTEGER PRIMARY KEY AUTOINCREMENT"),
                QStringLiteral("profileId INTEGER NOT NULL"), QStringLiteral("did INTEGER NOT NULL"),
                QStringLiteral("coverageIdx INTEGER NOT NULL"), QStringLiteral("left INTEGER NOT NULL"),
                QStringLiteral("right INTEGER NOT NULL"), QStringLiteral("top INTEGER NOT NULL"),
                QStringLiteral("bottom INTEGER NOT NULL")};
    if (table == QLatin1String("exportIni"))
        return {QStringLiteral("eid INTEGER PRIMARY KEY AUTOINCREMENT"), QStringLiteral("groupName TEXT"),
                QStringLiteral("keyName TEXT"), QStringLiteral("keyValue TEXT")};
    if (table == QLatin1String("hotkeyTb"))
        return {QStringLiteral("hkid INTEGER PRIMARY KEY AUTOINCREMENT"), QStringLiteral("hotkeyName TEXT"),
                QStringLiteral("hotkeyContent TEXT")};
    // profileOrder is UNIQUE, so giving two profiles the same order fails, even for a moment while
    // two rows are being swapped. Columns with DEFAULT '' hold empty text, not NULL, when an
    // insert leaves them out.
    if (table == QLatin1String("profileTb"))
        return {QStringLiteral("pid INTEGER PRIMARY KEY AUTOINCREMENT"),
                QStringLiteral("profileOrder INTEGER NOT NULL UNIQUE"),
                QStringLiteral("mode INTEGER NOT NULL"),
                QStringLiteral("layoutAuto INTEGER NOT NULL"),
                QStringLiteral("layoutManual INTEGER NOT NULL"),
                QStringLiteral("profileName TEXT"),
                QStringLiteral("isCurrent INTEGER"),
                QStringLiteral("currentGroup INTEGER"),
                QStringLiteral("pauseVoiceTracking INTEGER DEFAULT 0"),
                QStringLiteral("priorityDeviceId INTEGER DEFAULT -1"),
                QStringLiteral("pinDeviceId INTEGER DEFAULT -1"),
                QStringLiteral("layoutCustomData TEXT DEFAULT ''"),
                QStringLiteral("mode2 INTEGER DEFAULT 0"),
                QStringLiteral("layoutAuto2 INTEGER DEFAULT 1"),
                QStringLiteral("layoutManual2 INTEGER DEFAULT 1"),
                QStringLiteral("currentGroup2 INTEGER DEFAULT 0"),
                QStringLiteral("pauseVoiceTracking2 INTEGER DEFAULT 0"),
                QStringLiteral("priorityDeviceId2 INTEGER DEFAULT -1"),
                QStringLiteral("layoutCustomData2 TEXT DEFAULT ''"),
                QStringLiteral("currentOutput INTEGER DEFAULT 1"),
                QStringLiteral("outputSetting INTEGER DEFAULT 3"),
                QStringLiteral("audioSetting1 TEXT DEFAULT ''"),
                QStringLiteral("audioSetting2 TEXT DEFAULT ''"),
                QStringLiteral("layoutAutoAdvancedData1 TEXT DEFAULT ''"),
                QStringLiteral("layoutAutoAdvancedData2 TEXT DEFAULT ''"),
                QStringLiteral("layoutManualAdvancedData1 TEXT DEFAULT ''"),
                QStringLiteral("layoutManualAdvancedData2 TEXT DEFAULT ''")};
    if (table == QLatin1String("deviceTb"))
        return {QStringLiteral("did INTEGER PRIMARY KEY AUTOINCREMENT"),
                QStringLiteral("deviceType INTEGER NOT NULL"), QStringLiteral("connectType INTEGER"),
                QStringLiteral("ipAddress TEXT"), QStringLiteral("account TEXT"), QStringLiteral("pwd TEXT"),
                QStringLiteral("ndiGroup TEXT"), QStringLiteral("uniqueString TEXT"),
                QStringLiteral("deviceName TEXT NOT NULL"), QStringLiteral("operateType INTEGER NOT NULL"),
                QStringLiteral("enableTracking INTEGER NOT NULL"),
                QStringLiteral("humanTrackingMaxMode INTEGER DEFAULT 0"),
                QStringLiteral("rtspUrl TEXT DEFAULT ''"), QStringLiteral("streamingType INTEGER DEFAULT -1")};
    if (table == QLatin1String("manualSourceTb"))
        return {QStringLiteral("msid INTEGER PRIMARY KEY AUTOINCREMENT"),
                QStringLiteral("profileId INTEGER NOT NULL"), QStringLiteral("sourceOrder INTEGER NOT NULL"),
                QStringLiteral("deviceTbCamDid INTEGER"), QStringLiteral("preset INTEGER DEFAULT -1"),
                QStringLiteral("humanTracking INTEGER DEFAULT 0"), QStringLiteral("camView INTEGER DEFAULT 0"),
                QStringLiteral("outputId INTEGER DEFAULT 1")};
    if (table == QLatin1String("liveModeSourceTb"))
        return {QStringLiteral("lsid INTEGER PRIMARY KEY AUTOINCREMENT"),
                QStringLiteral("liveModeLayout INTEGER NOT NULL"), QStringLiteral("sourceOrder INTEGER NOT NULL"),
                QStringLiteral("deviceTbCamDid INTEGER NOT NULL"), QStringLiteral("camView INTEGER DEFAULT 0"),
                QStringLiteral("outputId INTEGER DEFAULT 1")};
    // An unknown name is not reported as an error. names() then returns an empty list too, and
    // createStatement() gives "CREATE TABLE x ()" for a table x, which SQLite does not accept.
    return {};
}

// Cuts each entry of columns() at its first space, so the result has the same length and order as
// that list.
QStringList ExpectedSchema::names(const QString &table)
{
    QStringList result;
    // Section 0 is the text before the first space: "did INTEGER PRIMARY KEY" gives "did". This
    // relies on entries starting with the bare column name, without a leading space or quotes.
    for (const QString &column : columns(table))
        result << column.section(QLatin1Char(' '), 0, 0);
    return result;
}

// Joins the entries with a comma and one space. For hotkeyTb the result is "CREATE TABLE hotkeyTb
// (hkid INTEGER PRIMARY KEY AUTOINCREMENT, hotkeyName TEXT, hotkeyContent TEXT)". A comparison of
// plain text is sensitive to this spacing.
QString ExpectedSchema::createStatement(const QString &table)
{
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns(table).join(QStringLiteral(", ")));
}

// Each name here must match a branch of columns() letter for letter, or its layout comes back
// empty.
QStringList ExpectedSchema::currentTables()
{
    return {QStringLiteral("DeviceV2"), QStringLiteral("additionalData"), QStringLiteral("calibrationData"),
            QStringLiteral("coverageData"), QStringLiteral("exportIni"), QStringLiteral("hotkeyTb"),
            QStringLiteral("profileTb"), QStringLiteral("deviceTb"), QStringLiteral("manualSourceTb"),
            QStringLiteral("liveModeSourceTb")};
}

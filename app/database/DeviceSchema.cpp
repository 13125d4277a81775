/*
 * Turns a table name into its ordered column list, and that list into CREATE TABLE text. columns()
 * picks the list by name, either converting one from DeviceColumns or calling a local builder, and
 * createStatement() joins the resulting pairs into one statement. Nothing is cached or shared, so
 * each call builds its lists anew. An unknown name travels through as an empty list and comes out
 * of createStatement() as a null string, which callers can test before running it.
 */
#include "database/DeviceSchema.h"

#include "database/DeviceColumns.h"

namespace {

using Column = DeviceSchema::Column;

// Copies name and declaration in the order given, so a column's position here equals its position
// in DeviceColumns.
QVector<Column> fromDeviceColumns(const QVector<DeviceColumn> &deviceColumns)
{
    QVector<Column> result;
    result.reserve(deviceColumns.size());
    for (const DeviceColumn &column : deviceColumns)
        result.append(Column(column.name, column.declaration));
    return result;
}

// The literals are read as Latin-1 and copied into QStrings, so the result does not depend on the
// initializer list, which lives only for the call.
QVector<Column> columnList(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    QVector<Column> result;
    result.reserve(int(pairs.size()));
    for (const auto &pair : pairs)
        result.append(Column(QLatin1String(pair.first), QLatin1String(pair.second)));
    return result;
}

// Empty-text defaults are written '' (the SQL text literal).
QVector<Column> coverageData()
{
    return columnList({{"cvid", "INTEGER PRIMARY KEY AUTOINCREMENT"},
                       {"profileId", "INTEGER NOT NULL"},
                       {"did", "INTEGER NOT NULL"},
                       {"coverageIdx", "INTEGER NOT NULL"},
                       {"left", "INTEGER NOT NULL"},
                       {"right", "INTEGER NOT NULL"},
                       {"top", "INTEGER NOT NULL"},
                       {"bottom", "INTEGER NOT NULL"}});
}

// The three text columns accept NULL. TableSetup drops this table when it finds one.
QVector<Column> exportIni()
{
    return columnList({{"eid", "INTEGER PRIMARY KEY AUTOINCREMENT"},
                       {"groupName", "TEXT"},
                       {"keyName", "TEXT"},
                       {"keyValue", "TEXT"}});
}

// AUTOINCREMENT picks an hkid only when the insert gives none, so HotkeySetup may still assign
// fixed numbers. Names are not declared UNIQUE, so the table itself accepts duplicates.
QVector<Column> hotkeyTb()
{
    return columnList({{"hkid", "INTEGER PRIMARY KEY AUTOINCREMENT"},
                       {"hotkeyName", "TEXT"},
                       {"hotkeyContent", "TEXT"}});
}

// profileOrder is UNIQUE, so a second row with the same order is refused. mode, layoutAuto and
// layoutManual have no default and must be supplied by every insert. The other defaults apply only
// when a column is left out of the insert: omitting pinDeviceId stores -1, while an explicit NULL
// is stored as NULL.
QVector<Column> profileTb()
{
    return columnList({{"pid", "INTEGER PRIMARY KEY AUTOINCREMENT"},
                       {"profileOrder", "INTEGER NOT NULL UNIQUE"},
                       {"mode", "INTEGER NOT NULL"},
                       {"layoutAuto", "INTEGER NOT NULL"},
                       {"layoutManual", "INTEGER NOT NULL"},
                       {"profileName", "TEXT"},
                       {"isCurrent", "INTEGER"},
                       {"currentGroup", "INTEGER"},
                       {"pauseVoiceTracking", "INTEGER DEFAULT 0"},
                       {"priorityDeviceId", "INTEGER DEFAULT -1"},
                       {"pinDeviceId", "INTEGER DEFAULT -1"},
                       {"layoutCustomData", "TEXT DEFAULT ''"},
                       {"mode2", "INTEGER DEFAULT 0"},
                       {"layoutAuto2", "INTEGER DEFAULT 1"},
                       {"layoutManual2", "INTEGER DEFAULT 1"},
                       {"currentGroup2", "INTEGER DEFAULT 0"},
                       {"pauseVoiceTracking2", "INTEGER DEFAULT 0"},
                       {"priorityDeviceId2", "INTEGER DEFAULT -1"},
                       {"layoutCustomData2", "TEXT DEFAULT ''"},
                       {"currentOutput", "INTEGER DEFAULT 1"},
                       {"outputSetting", "INTEGER DEFAULT 3"},
                       {"audioSetting1", "TEXT DEFAULT ''"},
                       {"audioSetting2", "TEXT DEFAULT ''"},
                       {"layoutAutoAdvancedData1", "TEXT DEFAULT ''"},
                       {"layoutAutoAdvancedData2", "TEXT DEFAULT ''"},
                       {"layoutManualAdvancedData1", "TEXT DEFAULT ''"},
                       {"layoutManualAdvancedData2", "TEXT DEFAULT ''"}});
}

// An insert must give deviceType, deviceName, operateType and enableTracking, since they are NOT
// NULL without a default. Nothing but did is unique, so two rows may carry the same ipAddress or
// uniqueString.
QVector<Column> deviceTb()
{
    return columnList({{"did", "INTEGER PRIMARY KEY AUTOINCREMENT"},
                       {"deviceType", "INTEGER NOT NULL"},
                       {"connectType", "INTEGER"},
                       {"ipAddress", "TEXT"},
                       {"account", "TEXT"},
                       {"pwd", "TEXT"},
                       {"ndiGroup", "TEXT"},
                       {"uniqueString", "TEXT"},
                       {"deviceName", "TEXT NOT NULL"},
                       {"operateType", "INTEGER NOT NULL"},
                       {"enableTracking", "INTEGER NOT NULL"},
                       {"humanTrackingMaxMode", "INTEGER DEFAULT 0"},
                       {"rtspUrl", "TEXT DEFAULT ''"},
                       {"streamingType", "INTEGER DEFAULT -1"}});
}

// profileId and deviceTbCamDid are plain integers without a REFERENCES clause, so SQLite neither
// checks that the rows they point to exist nor removes these rows along with them.
QVector<Column> manualSourceTb()
{
    return columnList({{"msid", "INTEGER PRIMARY KEY AUTOINCREMENT"},
                       {"profileId", "INTEGER NOT NULL"},
                       {"sourceOrder", "INTEGER NOT NULL"},
                       {"deviceTbCamDid", "INTEGER"},
                       {"preset", "INTEGER DEFAULT -1"},
                       {"humanTracking", "INTEGER DEFAULT 0"},
                       {"camView", "INTEGER DEFAULT 0"},
                       {"outputId", "INTEGER DEFAULT 1"}});
}

// Unlike in manualSourceTb, deviceTbCamDid must not be NULL here, so a row cannot be stored
// without a device number.
QVector<Column> liveModeSourceTb()
{
    return columnList({{"lsid", "INTEGER PRIMARY KEY AUTOINCREMENT"},
                       {"liveModeLayout", "INTEGER NOT NULL"},
                       {"sourceOrder", "INTEGER NOT NULL"},
                       {"deviceTbCamDid", "INTEGER NOT NULL"},
                       {"camView", "INTEGER DEFAULT 0"},
                       {"outputId", "INTEGER DEFAULT 1"}});
}

} // namespace

// A table added here also needs a branch in columns(), otherwise createStatement() answers an
// empty text for it.
QStringList DeviceSchema::currentTables()
{
    return {QLatin1String(kDeviceV2),      QLatin1String(kAdditionalData),
            QLatin1String(kCalibrationData), QLatin1String(kCoverageData),
            QLatin1String(kExportIni),     QLatin1String(kHotkeyTb),
            QLatin1String(kProfileTb),     QLatin1String(kDeviceTb),
            QLatin1String(kManualSourceTb), QLatin1String(kLiveModeSourceTb)};
}

QVector<DeviceSchema::Column> DeviceSchema::columns(const QString &table)
{
    // The comparison is case-sensitive, unlike TablePresence::has(): "devicev2" finds no columns
    // here although SQLite would treat it as the same table. Pass the constants, not names typed
    // by hand.
    if (table == QLatin1String(kDeviceV2))
        return fromDeviceColumns(DeviceColumns::deviceV2());
    if (table == QLatin1String(kAdditionalData))
        return fromDeviceColumns(DeviceColumns::additionalData());
    if (table == QLatin1String(kCalibrationData))
        return fromDeviceColumns(DeviceColumns::calibrationData());
    if (table == QLatin1String(kDeviceV1))
        return fromDeviceColumns(DeviceColumns::deviceV1());
    if (table == QLatin1String(kCoverageData))
        return coverageData();
    if (table == QLatin1String(kExportIni))
        return exportIni();
    if (table == QLatin1String(kHotkeyTb))
        return hotkeyTb();
    if (table == QLatin1String(kProfileTb))
        return profileTb();
    if (table == QLatin1String(kDeviceTb))
        return deviceTb();
    if (table == QLatin1String(kManualSourceTb))
        return manualSourceTb();
    if (table == QLatin1String(kLiveModeSourceTb))
        return liveModeSourceTb();
    return {};
}

QString DeviceSchema::createStatement(const QString &table)
{
    const QVector<Column> list = columns(table);
    // Without this check an unknown name would yield "CREATE TABLE x ()", which SQLite rejects as
    // a syntax error.
    if (list.isEmpty())
        return QString();
    QStringList parts;
    parts.reserve(list.size());
    // For hotkeyTb the parts are "hkid INTEGER PRIMARY KEY AUTOINCREMENT", "hotkeyName TEXT" and
    // "hotkeyContent TEXT", which end up comma-separated inside one pair of parentheses.
    for (const Column &column : list)
        parts.append(column.first + QLatin1Char(' ') + column.second);
    // Names are inserted without quotes, so they must be plain identifiers. There is no IF NOT
    // EXISTS, so running the statement on a database that already has the table fails.
    return QLatin1String("CREATE TABLE ") + table + QLatin1String(" (")
           + parts.join(QLatin1String(", ")) + QLatin1Char(')');
}

#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// Table names and column declarations of the device database.
//
// Each table is created by one statement, "CREATE TABLE " + name + " (" +
// "<column> <declaration>" joined by ", " + ")", with its columns in the
// order listed here. Readers take values by position, so this order is part
// of the stored format. The group tables (DeviceV2, additionalData,
// calibrationData) take their columns from DeviceColumns.
class DeviceSchema
{
public:
    // Tables of the current layout.
    static constexpr const char *kDeviceV2 = "DeviceV2";
    static constexpr const char *kAdditionalData = "additionalData";
    static constexpr const char *kCalibrationData = "calibrationData";
    static constexpr const char *kCoverageData = "coverageData";
    static constexpr const char *kExportIni = "exportIni";
    static constexpr const char *kHotkeyTb = "hotkeyTb";
    static constexpr const char *kProfileTb = "profileTb";
    static constexpr const char *kDeviceTb = "deviceTb";
    static constexpr const char *kManualSourceTb = "manualSourceTb";
    static constexpr const char *kLiveModeSourceTb = "liveModeSourceTb";
    // The old group table of a V1 database; the program never creates it.
    static constexpr const char *kDeviceV1 = "Device";

    // A column: name and declaration.
    using Column = QPair<QString, QString>;

    // The ten tables of the current layout, in the order listed above.
    static QStringList currentTables();
    // The columns of `table` in order (also the old "Device"); empty for an
    // unknown name.
    static QVector<Column> columns(const QString &table);
    // The CREATE TABLE statement of `table`; empty for an unknown name.
    static QString createStatement(const QString &table);
};

#pragma once

#include "foundation/PTZDevice.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <QVector>

class DeviceManager;

// Turns a V1 database (groups in the table Device) into the V2 layout.
//
// Creating DeviceV2, copying every row (with its remarks row and nine
// coverage rows) and dropping Device happen as one unit: any failure rolls
// all of it back, so Device keeps every row, no DeviceV2 is left behind and
// the next start tries again.
class V1Migration
{
public:
    // The V1 columns that very old files lack, in the order they are added.
    static const char *const kLateColumns[7];

    V1Migration(DeviceManager &manager, QSqlDatabase &db);

    // Adds the missing late columns to Device as TEXT; failures are ignored.
    static void addMissingColumns(QSqlDatabase &db);
    // Minutes (as stored in Device) to milliseconds, computed in 64 bits and
    // clamped to the 32-bit signed range; empty text counts as 15 minutes,
    // text that is no number as 0.
    static QString minutesToMilliseconds(const QString &minutes);

    // Runs the whole migration; 1 on success, else a negative code
    // (-1 drop of Device, -4 DeviceV2, -5 group, -6 remarks, -14 coverage).
    int run();

private:
    // Reads every row of Device by position; false when the read fails.
    bool readRows(QVector<QVariantList> *rows, QString *sqlError);
    // Fills the record from one V1 row (positions of the V1 layout).
    void fill(PTZDevice &device, const QVariantList &row) const;
    int copyRow(PTZDevice &device, const QVariantList &row);

    DeviceManager &m_manager;
    QSqlDatabase &m_db;
    QString m_defaultCredential;
};

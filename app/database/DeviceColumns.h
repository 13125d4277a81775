#pragma once

#include "foundation/PTZDevice.h"

#include <QString>
#include <QVariant>
#include <QVector>

// One column of a group table and the PTZDevice member it mirrors.
struct DeviceColumn
{
    enum Kind { Text, Int32, UInt32 };

    QString name;        // column name, exactly as the table spells it
    QString declaration; // declaration in a newly created table
    Kind kind = Text;
    QString PTZDevice::*text = nullptr;
    qint32 PTZDevice::*int32 = nullptr;
    quint32 PTZDevice::*uint32 = nullptr;

    // The member's value as it is bound: text as held (a null text binds as
    // SQL NULL), integers as 32-bit signed or unsigned numbers.
    QVariant value(const PTZDevice &device) const;
    // Stores a value read from the column into the member (SqlValue rules).
    void assign(PTZDevice &device, const QVariant &value) const;
};

// The one map between PTZDevice members and the columns of the group tables.
//
// Rows are read with "SELECT *" and taken by position, so the order of each
// list below is the physical column order of its table and thereby part of
// the stored format. Creating, reading and writing the tables all go through
// these lists; nothing else spells the column order.
class DeviceColumns
{
public:
    // DeviceV2: 169 columns, did first.
    static const QVector<DeviceColumn> &deviceV2();
    // additionalData: 129 columns, aid first, then remarks1..remarks128.
    static const QVector<DeviceColumn> &additionalData();
    // calibrationData: 9 columns, cid first.
    static const QVector<DeviceColumn> &calibrationData();
    // The old table Device (23 columns): never created by the program, only
    // read by position when an old database is migrated. Its declarations
    // are the ones an old file is expected to carry.
    static const QVector<DeviceColumn> &deviceV1();

    // The column named `name` in `columns`, or nullptr.
    static const DeviceColumn *find(const QVector<DeviceColumn> &columns, const QString &name);
    // The names of `columns`, in order, from position `first` (0-based).
    static QStringList names(const QVector<DeviceColumn> &columns, int first = 0);
};

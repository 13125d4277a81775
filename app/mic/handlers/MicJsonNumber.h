#pragma once

#include <QJsonValue>
#include <QString>

// Numbers in device replies. Every reader is total: any input gives a value,
// never undefined behaviour (a huge or non-finite number included).
namespace MicJsonNumber {

// A JSON number without fractional part that fits an int; 0 for a missing
// member, another type, a fractional or an out-of-range number.
int wholeNumber(const QJsonValue &value);

// A finite JSON number; false for anything else.
bool decimal(const QJsonValue &value, double *out);

// A finite decimal number written as text (blanks around it allowed);
// false for anything else.
bool decimalText(const QString &text, double *out);

// floor(value) as a channel when 0 <= floor(value) < count; -1 otherwise
// (also for a non-finite value or count <= 0).
int sectorIndex(double value, int count);

// The sector of an azimuth in degrees on a ring of `count` equal sectors,
// sector 0 centred on 0 degrees; -1 when there is no usable sector.
int azimuthSector(float azimuth, int count);

} // namespace MicJsonNumber

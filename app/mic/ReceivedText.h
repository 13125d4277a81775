#pragma once

#include <QByteArray>
#include <QString>

// Turning the bytes a transport received into the text a protocol handler
// parses.
namespace ReceivedText {

// The bytes before the first NUL byte (all of them without one), read as
// UTF-8. Devices pad or end some replies with NUL bytes.
QString decodeUpToNul(const QByteArray &bytes);

} // namespace ReceivedText

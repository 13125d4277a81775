#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

// JSON text from a device, read into a document.
//
// A text in which one object names the same member twice is refused (a null
// document, as for any malformed text): Qt 5.15's reader keeps the last of
// the two and loses the memory of an earlier object or array value, so a
// device repeating such a text would make the program grow without end.
// Names count as equal after their escapes are read (\u0061 is a).
namespace MicJsonText {

// The document of the text, or a null document when the text is no JSON
// or names a member twice in one object.
QJsonDocument parse(const QString &text);
QJsonDocument parse(const QByteArray &utf8);

// True when an object of the text names a member twice, or the text nests
// deeper than any JSON reader here accepts. Total for any bytes.
bool hasRepeatedName(const QByteArray &utf8);

} // namespace MicJsonText

#pragma once

#include <QString>

// The two rules of the update description file "update.cfg": reading one
// entry and ordering version texts. Pure; any thread.
namespace UpdateDescription {

// The value of `key` in the UTF-8 text file `filePath`: the first line that
// starts with `key` (case-sensitive, at the line's first character) gives
// it: with exactly two double quotes the text between them, with fewer the
// whole line, with more an empty text. "EOF" when the file cannot be read or
// no line starts with `key`.
QString value(const QString &filePath, const QString &key);
// The same rule over one line already known to start with the key.
QString valueOfLine(const QString &line);

// True when `candidate` is newer than `base`: the first four dot-separated
// fields compare in turn as decimal integers (blanks and a sign allowed; an
// empty field, text or a number outside 32 bits counts as 0; a missing field
// is empty); later fields are ignored; all equal is not newer.
bool isNewer(const QString &base, const QString &candidate);

} // namespace UpdateDescription

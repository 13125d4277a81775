#pragma once

#include <QString>

// The one comparison of program versions ("major.minor.build.revision"):
// the start-up checks the version that last ran against the running one,
// and a settings package import checks the version that wrote it.
//
// The first text is cut or padded with "0" to four parts; each part of both
// texts is read as a non-negative integer (a part that is not a number
// counts as 0), so "999" is below "1076" and "10" above "9". Pure; any
// thread.
namespace VersionCompare {

// 1: `first` is older than `second`; -1: `first` is newer; 0: equal (only
// the first four parts count, and only as many as `second` has).
int compare(const QString &first, const QString &second);

} // namespace VersionCompare

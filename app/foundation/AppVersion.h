#pragma once

#include <QString>

// The running program's version, the one text every version check, usage
// report and device agent name reads. Stored set-ups compare against it.
namespace AppVersion {

// "1.3.1076.0": major.minor.build.revision.
QString text();

} // namespace AppVersion

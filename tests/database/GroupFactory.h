#pragma once

#include "foundation/PTZDevice.h"

#include <QString>

// Records for tests: every text member of the group tables holds its own
// text (with a quote, a comma and non-Latin letters), every integer its own
// number, so that any value landing in the wrong column shows.
namespace GroupFactory {

// A group whose values all start with `tag`; integers count up from `base`.
// cameraIP is a plain dotted address, did/aid/cid are 0.
PTZDevice distinct(const QString &tag, int base);

} // namespace GroupFactory

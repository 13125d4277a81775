/*
 * Supplies the version text as a QString literal built at compile time.
 */
#include "foundation/AppVersion.h"

namespace AppVersion {

QString text()
{
    return QStringLiteral("1.3.1076.0");
}

} // namespace AppVersion

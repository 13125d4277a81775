/*
 * Parses the number after the last separator: "ann is admin : 1" gives true, "ann is staff : 0" or
 * plain "error" false.
 */
#include "startup/PermissionAnswer.h"

namespace PermissionAnswer {

bool isAdmin(const QString &answer)
{
    const QString separator = QStringLiteral(" : ");
    const int at = answer.lastIndexOf(separator);
    if (at < 0)
        return false;
    bool ok = false;
    const qlonglong value = answer.mid(at + separator.size()).toLongLong(&ok);
    return ok && value != 0;
}

} // namespace PermissionAnswer

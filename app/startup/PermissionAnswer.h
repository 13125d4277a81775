#pragma once

#include <QString>

// Reads the administrator check's answer: "<user> is <group> : <0 or 1>",
// or a failure text. Pure; any thread.
namespace PermissionAnswer {

// True only when the text after the last " : " is a non-zero integer; a
// failure text, an empty answer or any other form is false (never keeps an
// earlier administrator status).
bool isAdmin(const QString &answer);

} // namespace PermissionAnswer

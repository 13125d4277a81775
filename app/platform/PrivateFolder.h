#pragma once

#include <QString>

// Folders that only this user can reach, for files that must not be swapped
// by someone else between a check and their use (the updater's archive).
//
// A folder passes when it is a real folder (not a symbolic link) owned by
// the user the process runs as; where `privateMode` is asked for, its mode
// must also give nothing to the group and others. A missing folder is
// created with mode 0700 (its parent must exist). Stateless; any thread.
class PrivateFolder
{
public:
    // True when `path` now exists and passes. A folder that fails is left
    // as it is, and nothing is created inside it.
    static bool ensure(const QString &path, bool privateMode);
    // The same checks without creating anything: false for a missing folder.
    static bool passes(const QString &path, bool privateMode);
    // True when `path` is a regular file (not a symbolic link) owned by the
    // user the process runs as.
    static bool isOwnRegularFile(const QString &path);
    // The update folder (PlatformPaths::updateFolder) and the folder holding
    // it, both ensured; false when either is refused.
    static bool ensureUpdateFolder();
    // A folder for the user's eyes only, made with every missing parent
    // (each missing level mode 0700); the folder itself, when it is the
    // user's own real folder, gets mode 0700 also when it existed before.
    // True when it now exists and passes with privateMode.
    static bool ensurePath(const QString &path);
};

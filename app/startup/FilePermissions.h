#pragma once

#include <QString>

// Access rights of the shared data folder: the owner and one shared group
// read and write (folders 2770, so new entries keep the group; files 0660),
// others nothing. Every user account that runs the program belongs to the
// shared group: "staff" on macOS (every user is in it); elsewhere the group
// named by the setting Permission/SharedGroup of the settings file, by
// default the user's primary group.
//
// Symbolic links are never followed nor changed: an entry is opened with
// O_NOFOLLOW and changed through its descriptor, and links are not listed.
// Failures are skipped (the start goes on). GUI thread or any thread; no
// state.
class FilePermissions
{
public:
    static constexpr int kFolderMode = 02770;
    static constexpr int kFileMode = 0660;

    // The folder itself, its plain files and, when `recurseIntoFolders`, its
    // folders (always recursively), named in order, folders first. Logs each
    // folder and file at level 4. `sharedGroup` empty: the default above.
    static void apply(const QString &folder, bool recurseIntoFolders, const QString &sharedGroup = QString());
    // The group name the setting gives, empty when it is not set.
    static QString configuredGroup();
};

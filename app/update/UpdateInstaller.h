#pragma once

#include <QString>

// The install step's core: proves that "MacUpdater.zip" of the update
// folder is the maker's release, then unpacks it and runs its script.
//
// The archive passes when it is a regular file of the user; "update.cfg"
// holds a "MacVersion" newer than the running program and a "MacSignature"
// entry; and that signature verifies (UpdateSignature) over the version and
// the SHA-256 of the archive's exact bytes under the built-in key. So an
// older genuine archive offered under a newer version fails, and so does a
// genuine archive whose signed version is not newer than the running one.
// Stateless; GUI thread (the programs block it while they run).
class UpdateInstaller
{
public:
    static constexpr const char *kArchiveName = "MacUpdater.zip";
    static constexpr const char *kDescriptionName = "update.cfg";

    // The verification alone, over the files of `folder` (with trailing
    // "/"), against `runningVersion`.
    static bool verify(const QString &folder, const QString &runningVersion);
    // Verifies, then runs "unzip -o MacUpdater.zip" and "sh ./install.sh"
    // in `folder`, each to its end (UpdateCommands). True when the archive
    // passed and both ran; false, with nothing unpacked or run, otherwise.
    static bool install(const QString &folder, const QString &runningVersion);
};

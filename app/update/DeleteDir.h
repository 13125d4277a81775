#pragma once

#include <QString>

// Removes the folder `path` with everything in it (hidden entries too); when
// `recreate` is non-zero the folder is made again, empty (with any missing
// parents). A symbolic link found inside is removed as a link: its target is
// never entered. A missing folder counts as removed. False when a file or the
// folder itself could not be removed (the rest stays); a subfolder that
// cannot be emptied does not stop the files beside it. Any thread.
bool deleteDir(const QString &path, int recreate);

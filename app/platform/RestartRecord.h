#pragma once

#include <QString>
#include <QtGlobal>

// A file to which every start of the program appends its process id (as
// decimal text and a line feed), so a harness can end each process that a
// restart left behind, by its id. Off (nothing written) with an empty path.
//
// Stateless; any thread.
class RestartRecord
{
public:
    // Appends `processId`; false when the file cannot be written.
    static bool append(const QString &path, qint64 processId);
};

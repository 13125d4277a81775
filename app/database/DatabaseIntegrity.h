#pragma once

#include <QSqlDatabase>
#include <QString>

// The check run when the program's own database file is opened: every page
// of an encrypted file must pass its checksum ("PRAGMA
// cipher_integrity_check", encrypted connections only), then the file's
// structure must hold ("PRAGMA quick_check": every page of every table and
// index is reached and read). A file that fails is not used, so nothing is
// written into a damaged file.
//
// Stateless; runs on the connection's thread.
class DatabaseIntegrity
{
public:
    // True when the open connection `db` passes. On failure `problem` holds
    // the first findings (the library's texts, never the key).
    static bool check(const QSqlDatabase &db, bool encrypted, QString *problem);

    // The two checks alone, for measuring them.
    static bool pagesPass(const QSqlDatabase &db, QString *problem);
    static bool structurePasses(const QSqlDatabase &db, QString *problem);
};

/*
 * Opens SQLite files through the SQLCipher library in a fixed order: open, connection settings,
 * key, then one check read. A failing step fills the caller's failure record through describe and
 * closes the handle, so openKeyed hands out either a usable connection, which the caller then
 * owns, or nullptr. opensAsPlain runs the same check read without a key. No state is kept between
 * calls.
 */
#include "database/sqlcipher/SqlCipherOpener.h"

#include "database/sqlcipher/SqlCipherConnectOptions.h"

#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

namespace {

// The library of this build leaves double-quoted string literals off; the
// system SQLite behind Qt's "QSQLITE" accepts them. Turning them on keeps
// the same statements working on both drivers.
void allowDoubleQuotedStrings(sqlite3 *db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 1, nullptr);
}

} // namespace

// The sqlite_master table exists in every database, so this succeeds with a count of 0 even on a
// newly created file.
const char *SqlCipherOpener::checkQuery()
{
    return "SELECT count(*) FROM sqlite_master;";
}

void SqlCipherOpener::describe(sqlite3 *db, int code, SqlCipherFailure *failure)
{
    if (!failure)
        return;
    failure->code = code;
    // The handle's message is used only while its last error is still this code; otherwise the
    // library's general text for the code is the accurate one.
    if (db && sqlite3_errcode(db) == code)
        failure->message = QString::fromUtf8(sqlite3_errmsg(db));
    else
        failure->message = QString::fromUtf8(sqlite3_errstr(code));
}

bool SqlCipherOpener::applyKey(sqlite3 *db, const QByteArray &key, int legacyVersion,
                               SqlCipherFailure *failure)
{
    int rc = sqlite3_key_v2(db, "main", key.constData(), key.size());
    if (rc != SQLITE_OK) {
        describe(db, rc, failure);
        return false;
    }
    if (legacyVersion > 0) {
        // Only a small number goes into this statement, never the key.
        const QByteArray pragma =
            "PRAGMA cipher_compatibility = " + QByteArray::number(legacyVersion) + ";";
        rc = sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            describe(db, rc, failure);
            return false;
        }
    }
    return true;
}

sqlite3 *SqlCipherOpener::openKeyed(const QString &path, const QByteArray &key,
                                    const SqlCipherConnectOptions &options,
                                    SqlCipherFailure *failure)
{
    sqlite3 *db = nullptr;
    const int flags = options.readOnly() ? SQLITE_OPEN_READONLY
                                         : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        describe(db, rc, failure);
        // A failed open can still leave a handle behind, so it is closed here, after describe has
        // read its message.
        sqlite3_close(db);
        return nullptr;
    }
    allowDoubleQuotedStrings(db);
    sqlite3_busy_timeout(db, options.busyTimeoutMs());
    if (!applyKey(db, key, options.legacyVersion(), failure)) {
        sqlite3_close(db);
        return nullptr;
    }
    rc = sqlite3_exec(db, checkQuery(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        describe(db, rc, failure);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

bool SqlCipherOpener::opensAsPlain(const QString &path)
{
    const QFileInfo info(path);
    // A zero-length file would pass the check query as an empty database, so it is ruled out by
    // size first.
    if (!info.isFile() || info.size() <= 0)
        return false;
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, checkQuery(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc == SQLITE_OK;
}

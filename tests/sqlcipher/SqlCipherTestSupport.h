#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

// Shared helpers of the SQLITECIPHER driver tests.
namespace SqlCipherTestSupport {

// A sample passphrase (not a secret). The quote, the semicolon and the
// non-ASCII letter would break any statement the key was pasted into.
QString passphrase();
QString otherPassphrase();

// The connect options of the program's two encrypted attempts.
QString existingKeyOptions();
QString createKeyOptions();

// The first 16 bytes of every plain SQLite file.
QByteArray plainHeader();

QByteArray fileBytes(const QString &path);
bool writeFile(const QString &path, const QByteArray &bytes);

// Adds a "SQLITECIPHER" connection and opens it.
QSqlDatabase openCipher(const QString &connection, const QString &file, const QString &key,
                        const QString &options);

// Closes and removes a connection; no handle of it may remain in use.
void dropConnection(const QString &connection);

// Runs statements on a throw-away connection; false at the first failure.
bool runAll(const QString &driver, const QString &file, const QString &key,
            const QString &options, const QStringList &statements);

// Creates a plain SQLite file through "QSQLITE" with a table "plainTb"
// (three rows, one with a BLOB and one with NULLs), an index, a view, a
// trigger and user_version 3.
bool createPlainDatabase(const QString &path, bool writeAheadLog);

// Creates an encrypted file with a table "cipherTb" holding two rows.
bool createEncryptedDatabase(const QString &path, const QString &key);

// Feeds `script` to the SQLCipher shell on `path` after "PRAGMA key", with
// the shell's default settings. Returns its standard output, or a null
// string when the shell could not be run.
QString runCipherShell(const QString &path, const QString &key, const QString &script);

// True when any text of the error contains `secret`.
bool errorContains(const QSqlError &error, const QString &secret);

// The names in a folder, sorted.
QStringList folderEntries(const QString &folder);

} // namespace SqlCipherTestSupport

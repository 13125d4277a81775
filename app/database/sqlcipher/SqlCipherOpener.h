#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
class SqlCipherConnectOptions;

// Why an SQLCipher call failed: the library's result code and message. The
// message comes from the library and never holds the key.
struct SqlCipherFailure
{
    int code = 0;
    QString message;
};

// Opens database files through SQLCipher: keyed connections for the driver
// and the plain look-up that decides whether a file may be encrypted.
class SqlCipherOpener
{
public:
    // Opens `path`, keys it with `key` through the key API and reads the
    // schema once, because a wrong key only shows at the first read (the
    // library then answers SQLITE_NOTADB). Returns the open handle, or
    // nullptr with the reason in `failure`.
    static sqlite3 *openKeyed(const QString &path, const QByteArray &key,
                              const SqlCipherConnectOptions &options, SqlCipherFailure *failure);

    // Keys the main schema of an open handle and applies the compatibility
    // settings of `legacyVersion` (0: the library's defaults).
    static bool applyKey(sqlite3 *db, const QByteArray &key, int legacyVersion,
                         SqlCipherFailure *failure);

    // True when `path` is a non-empty file that reads as an unencrypted
    // SQLite database. The file is opened read-only.
    static bool opensAsPlain(const QString &path);

    // Fills `failure` from the handle's last error (or `code` alone).
    static void describe(sqlite3 *db, int code, SqlCipherFailure *failure);

    // The check read run after keying.
    static const char *checkQuery();
};

#pragma once

#include <QByteArray>
#include <QString>

struct SqlCipherFailure;

// Turns a plain SQLite file into an SQLCipher file keyed with a passphrase,
// keeping every table, index, view, trigger and row.
//
// The encrypted copy is built beside the file under stagingPath(), checked,
// and only then renamed over the file in one step. Any failure before the
// rename removes the copy and leaves the plain file exactly as it was.
class SqlCipherPlainFileEncrypter
{
public:
    // The name of the staged copy of `path`.
    static QString stagingPath(const QString &path);

    // Encrypts `path` in place. `legacyVersion` selects the SQLCipher
    // compatibility settings (0: the library's defaults).
    static bool encrypt(const QString &path, const QByteArray &key, int legacyVersion,
                        SqlCipherFailure *failure);

private:
    static bool buildStagedCopy(const QString &path, const QString &staged,
                                const QByteArray &key, int legacyVersion,
                                SqlCipherFailure *failure);
    static bool clearStagingName(const QString &staged, SqlCipherFailure *failure);
    static void removeStagedCopy(const QString &staged);
    static bool replaceFile(const QString &staged, const QString &path, SqlCipherFailure *failure);
};

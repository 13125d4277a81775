#pragma once

#include <QString>

// The connect options the SQLITECIPHER driver understands, read from the
// text given to QSqlDatabase::setConnectOptions. Options are separated by
// ";"; whitespace around names and values is ignored. Unknown options are
// ignored, as Qt's own SQLite driver does.
//
//   QSQLITE_USE_CIPHER=sqlcipher   the cipher to use (SQLCipher is the only one)
//   SQLCIPHER_LEGACY=<1..4>        open with the settings of that SQLCipher major
//   QSQLITE_CREATE_KEY             encrypt a plain file that the key cannot read
//   QSQLITE_BUSY_TIMEOUT=<ms>      how long to wait for a lock (default 5000)
//   QSQLITE_OPEN_READONLY          open without write access
class SqlCipherConnectOptions
{
public:
    static constexpr int kDefaultBusyTimeoutMs = 5000;

    // Reads `text`. Returns false, with a reason in `error`, when a known
    // option has a value the driver cannot honour.
    bool parse(const QString &text, QString *error);

    // 0 when no SQLCIPHER_LEGACY was given (the library's own defaults).
    int legacyVersion() const { return m_legacyVersion; }
    bool createKey() const { return m_createKey; }
    bool readOnly() const { return m_readOnly; }
    int busyTimeoutMs() const { return m_busyTimeoutMs; }

private:
    int m_legacyVersion = 0;
    bool m_createKey = false;
    bool m_readOnly = false;
    int m_busyTimeoutMs = kDefaultBusyTimeoutMs;
};

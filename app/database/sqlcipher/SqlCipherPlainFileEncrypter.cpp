/*
 * Replaces a plain SQLite file with an encrypted copy of itself. encrypt clears the staging name,
 * has buildStagedCopy export the plain database into a keyed file there, checks that no log or
 * journal lies beside the original, and then has replaceFile move the copy over it. The steps
 * share no state except the file at the staging name, and once that name has been cleared, a
 * failing step ends with removeStagedCopy. Reasons for a failure travel up through the optional
 * failure record.
 */
#include "database/sqlcipher/SqlCipherPlainFileEncrypter.h"

#include "database/sqlcipher/SqlCipherOpener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlcipher/sqlite3.h>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// Closes a handle when the scope ends.
class HandleCloser
{
public:
    explicit HandleCloser(sqlite3 *db) : m_db(db) {}
    ~HandleCloser() { close(); }
    // Clearing m_db lets buildStagedCopy close early and read the result code: the destructor then
    // calls sqlite3_close with nullptr, which does nothing.
    int close()
    {
        const int rc = sqlite3_close(m_db);
        m_db = nullptr;
        return rc;
    }

private:
    sqlite3 *m_db;
};

bool run(sqlite3 *db, const char *sql, SqlCipherFailure *failure)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        SqlCipherOpener::describe(db, rc, failure);
        return false;
    }
    return true;
}

// Reads one integer from a statement without parameters.
bool readInteger(sqlite3 *db, const char *sql, qint64 *value, SqlCipherFailure *failure)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            *value = sqlite3_column_int64(stmt, 0);
            // Only a row counts as success. A statement that ends without one leaves SQLITE_DONE
            // in rc and is reported as a failure below.
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        // The message is read before the finalize, which may itself change the handle's last
        // error.
        SqlCipherOpener::describe(db, rc, failure);
        sqlite3_finalize(stmt);
        return false;
    }
    sqlite3_finalize(stmt);
    return true;
}

// Works like readInteger and looks at the first row only, which is enough for a check whose good
// answer is a single row.
bool readText(sqlite3 *db, const char *sql, QByteArray *value, SqlCipherFailure *failure)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            *value = QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            rc = SQLITE_OK;
        }
    }
    if (rc != SQLITE_OK) {
        SqlCipherOpener::describe(db, rc, failure);
        sqlite3_finalize(stmt);
        return false;
    }
    sqlite3_finalize(stmt);
    return true;
}

// For failures found here rather than by the library, so there is no result code to pass on and
// SQLITE_CANTOPEN is used for all of them.
void fail(SqlCipherFailure *failure, const QString &message)
{
    if (failure) {
        failure->code = SQLITE_CANTOPEN;
        failure->message = message;
    }
}

} // namespace

QString SqlCipherPlainFileEncrypter::stagingPath(const QString &path)
{
    return path + QStringLiteral(".encrypting");
}

bool SqlCipherPlainFileEncrypter::encrypt(const QString &path, const QByteArray &key,
                                          int legacyVersion, SqlCipherFailure *failure)
{
    const QString staged = stagingPath(path);
    // No clean-up on this path: whatever still holds the staging name was not made by this run.
    if (!clearStagingName(staged, failure))
        return false;

    if (!buildStagedCopy(path, staged, key, legacyVersion, failure)) {
        removeStagedCopy(staged);
        return false;
    }

    // Another connection still using a write-ahead log or a journal of the
    // plain file would apply it to the new file; leave everything as it is.
    for (const char *suffix : {"-wal", "-journal"}) {
        // The test comes after buildStagedCopy has closed its own connection, because the last
        // connection to leave a write-ahead database normally removes the log. For "app.db" the
        // names are "app.db-wal" and "app.db-journal".
        if (QFileInfo::exists(path + QLatin1String(suffix))) {
            fail(failure, QStringLiteral("the plain database is still in use (%1 present)")
                              .arg(QLatin1String(suffix)));
            removeStagedCopy(staged);
            return false;
        }
    }

    // The rename brings the copy's own permissions along, so those of the plain file are put on it
    // beforehand.
    QFile::setPermissions(staged, QFileInfo(path).permissions());
    if (!replaceFile(staged, path, failure)) {
        removeStagedCopy(staged);
        return false;
    }
    return true;
}

bool SqlCipherPlainFileEncrypter::clearStagingName(const QString &staged, SqlCipherFailure *failure)
{
    // A copy left over by an interrupted encryption is ours to discard, and
    // so is its journal. Anything else at the copy's name (a folder, a link)
    // is left alone and stops the encryption.
    const QFileInfo info(staged);
    // exists() follows links and is false for a link whose target is gone, so isSymLink() is asked
    // as well.
    if (info.exists() || info.isSymLink()) {
        if (!info.isFile() || info.isSymLink() || !QFile::remove(staged)) {
            fail(failure, QStringLiteral("the staging name %1 is taken").arg(staged));
            return false;
        }
    }
    // SQLite could take an old journal at this name for one belonging to the new copy and try to
    // roll it back.
    const QString journal = staged + QStringLiteral("-journal");
    const QFileInfo journalInfo(journal);
    if (journalInfo.isFile() && !journalInfo.isSymLink())
        QFile::remove(journal);
    return true;
}

bool SqlCipherPlainFileEncrypter::buildStagedCopy(const QString &path, const QString &staged,
                                                  const QByteArray &key, int legacyVersion,
                                                  SqlCipherFailure *failure)
{
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(staged.toUtf8().constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Set up before rc is checked, because a failed open can still return a handle that needs
    // closing.
    HandleCloser closer(db);
    if (rc != SQLITE_OK) {
        SqlCipherOpener::describe(db, rc, failure);
        return false;
    }
    // The key must be set before anything reads or writes the new file, or its pages would be
    // written unencrypted.
    if (!SqlCipherOpener::applyKey(db, key, legacyVersion, failure))
        return false;

    // The plain file joins under its own name as a parameter; its empty key
    // tells SQLCipher that it is not encrypted.
    sqlite3_stmt *attach = nullptr;
    rc = sqlite3_prepare_v2(db, "ATTACH DATABASE ?1 AS plain KEY ''", -1, &attach, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray plainPath = path.toUtf8();
        sqlite3_bind_text(attach, 1, plainPath.constData(), plainPath.size(), SQLITE_TRANSIENT);
        // ATTACH returns no rows, so SQLITE_DONE is its success code and is turned into SQLITE_OK
        // for the shared check below.
        rc = sqlite3_step(attach);
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) {
        SqlCipherOpener::describe(db, rc, failure);
        sqlite3_finalize(attach);
        return false;
    }
    sqlite3_finalize(attach);

    qint64 userVersion = 0;
    qint64 applicationId = 0;
    if (!readInteger(db, "PRAGMA plain.user_version;", &userVersion, failure)
        || !readInteger(db, "PRAGMA plain.application_id;", &applicationId, failure))
        return false;

    // IMMEDIATE takes the write lock at once, on the attached plain file too, so no other
    // connection can change it while it is being copied. If one already holds that lock, the
    // encryption stops here.
    if (!run(db, "BEGIN IMMEDIATE;", failure))
        return false;
    if (!run(db, "SELECT sqlcipher_export('main', 'plain');", failure)) {
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
        return false;
    }
    // The export copies the schema and the rows; the two header numbers the
    // program may rely on are carried over here.
    const QByteArray header = "PRAGMA main.user_version = " + QByteArray::number(userVersion)
                              + "; PRAGMA main.application_id = "
                              + QByteArray::number(applicationId) + ";";
    if (!run(db, header.constData(), failure) || !run(db, "COMMIT;", failure)) {
        sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
        return false;
    }
    // SQLite refuses to detach a database inside a transaction, so this has to follow the COMMIT.
    if (!run(db, "DETACH DATABASE plain;", failure))
        return false;

    QByteArray check;
    if (!readText(db, "PRAGMA main.quick_check;", &check, failure))
        return false;
    // quick_check answers with the single row "ok" when it finds no problem; otherwise the first
    // row describes one.
    if (check != "ok") {
        fail(failure, QStringLiteral("the encrypted copy failed its check"));
        return false;
    }
    // Closed by hand so that an error is seen before the copy replaces the original. describe gets
    // no handle, since this one must not be used after the close.
    rc = closer.close();
    if (rc != SQLITE_OK) {
        SqlCipherOpener::describe(nullptr, rc, failure);
        return false;
    }
    return true;
}

// Also called when only part of the copy exists, so each name is tested first; folders and links
// are left alone.
void SqlCipherPlainFileEncrypter::removeStagedCopy(const QString &staged)
{
    for (const QString &name : {staged, staged + QStringLiteral("-journal")}) {
        const QFileInfo info(name);
        if (info.isFile() && !info.isSymLink())
            QFile::remove(name);
    }
}

bool SqlCipherPlainFileEncrypter::replaceFile(const QString &staged, const QString &path,
                                              SqlCipherFailure *failure)
{
#ifdef Q_OS_WIN
    const std::wstring from = QDir::toNativeSeparators(staged).toStdWString();
    const std::wstring to = QDir::toNativeSeparators(path).toStdWString();
    // Without MOVEFILE_REPLACE_EXISTING the move fails, as the target is always expected to exist.
    // MOVEFILE_WRITE_THROUGH holds the return until the move has reached the disk.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fail(failure, QStringLiteral("cannot replace the plain database (error %1)")
                          .arg(static_cast<qulonglong>(GetLastError())));
        return false;
    }
#else
    const QByteArray from = QFile::encodeName(staged);
    const QByteArray to = QFile::encodeName(path);
    // Both names are in the same folder, so rename swaps the entry in one step and a reader finds
    // either the old file or the new one.
    if (::rename(from.constData(), to.constData()) != 0) {
        fail(failure, QStringLiteral("cannot replace the plain database: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    // Make the new directory entry durable as well.
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // The replacement has already happened, so a folder that cannot be opened or synced does not
    // turn the result into a failure.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
    return true;
}

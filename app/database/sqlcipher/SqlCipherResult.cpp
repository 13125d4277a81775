/*
 * Runs one SQL statement on a driver's connection and serves its rows to Qt. prepare compiles the
 * text; exec binds the values, takes the first step and describes the columns; the fetch methods
 * then move the position at which data and isNull read. A forward-only query keeps just the
 * current row in m_current and steps the statement as the caller advances, while other queries
 * copy their rows into m_rows during exec and later move without touching the library. The result
 * registers with the driver when constructed and detaches when destroyed.
 */
#include "database/sqlcipher/SqlCipherResult.h"

#include "database/sqlcipher/SqlCipherDriver.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QTime>

#include <sqlcipher/sqlite3.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SqlCipherResult", text);
}

} // namespace

SqlCipherResult::SqlCipherResult(const SqlCipherDriver *driver)
    : QSqlResult(driver), m_driver(const_cast<SqlCipherDriver *>(driver))
{
    if (m_driver)
        m_driver->attachResult(this);
}

SqlCipherResult::~SqlCipherResult()
{
    if (m_driver)
        m_driver->detachResult(this);
    finalizeStatement();
}

// May be called repeatedly, as the pointer is cleared each time. A statement left unfinalized
// would make sqlite3_close refuse the connection with SQLITE_BUSY.
void SqlCipherResult::finalizeStatement()
{
    if (m_stmt)
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    m_stepping = false;
    m_firstRowWaiting = false;
}

void SqlCipherResult::clearRows()
{
    m_rows.clear();
    m_current.clear();
    m_firstRowWaiting = false;
    m_stepping = false;
}

void SqlCipherResult::reportStatementError(const QString &driverText, int code)
{
    sqlite3 *db = m_driver ? m_driver->connection() : nullptr;
    QString text;
    // The connection may have moved on to another error since, so its message is used only when
    // the codes agree.
    if (db && sqlite3_errcode(db) == code)
        text = QString::fromUtf8(sqlite3_errmsg(db));
    else
        text = QString::fromUtf8(sqlite3_errstr(code));
    setLastError(QSqlError(driverText, text, QSqlError::StatementError, QString::number(code)));
}

bool SqlCipherResult::reset(const QString &query)
{
    if (!prepare(query))
        return false;
    return exec();
}

// Drops the former statement, rows and columns first, so after a failure m_stmt is null and exec
// refuses to run.
bool SqlCipherResult::prepare(const QString &query)
{
    finalizeStatement();
    clearRows();
    m_record.clear();
    m_columnKinds.clear();
    setSelect(false);

    sqlite3 *db = m_driver ? m_driver->connection() : nullptr;
    if (!db) {
        setLastError(QSqlError(tr("Unable to execute statement"), tr("The database is not open"),
                               QSqlError::ConnectionError));
        return false;
    }

    const void *tail = nullptr;
    // The length is in bytes and includes the terminating null, which spares the library a copy of
    // the text.
    const int rc = sqlite3_prepare16_v2(db, query.constData(),
                                        (query.size() + 1) * int(sizeof(QChar)), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        reportStatementError(tr("Unable to execute statement"), rc);
        finalizeStatement();
        return false;
    }
    if (tail) {
        // The tail points just behind the first statement. For "SELECT 1; SELECT 2" used is 9 and
        // the rest is "SELECT 2", which is refused; for "SELECT 1; " only a blank remains, which
        // is accepted.
        const int used = int(static_cast<const QChar *>(tail) - query.constData());
        if (used >= 0 && used < query.size() && !query.midRef(used).trimmed().isEmpty()) {
            setLastError(QSqlError(tr("Unable to execute multiple statements at a time"),
                                   QString(), QSqlError::StatementError));
            finalizeStatement();
            return false;
        }
    }
    // Text holding only blanks or comments compiles without an error but yields no statement.
    if (!m_stmt) {
        setLastError(QSqlError(tr("Unable to execute statement"), tr("The statement is empty"),
                               QSqlError::StatementError));
        return false;
    }
    return true;
}

bool SqlCipherResult::bindOne(int index, const QVariant &value)
{
    // Tested before the type, so a null QString or QByteArray is stored as NULL, while an empty
    // one that is not null is stored as empty text or an empty blob.
    if (value.isNull())
        return sqlite3_bind_null(m_stmt, index) == SQLITE_OK;

    switch (value.userType()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes the library take its own copy, which it needs because bytes is
        // gone when this method returns. The text binding below does so for the same reason.
        return sqlite3_bind_blob(m_stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT)
               == SQLITE_OK;
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return sqlite3_bind_int(m_stmt, index, value.toInt()) == SQLITE_OK;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Unsigned int goes this way too, since a value such as 4294967295 does not fit the 32-bit
        // call.
        return sqlite3_bind_int64(m_stmt, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // SQLite integers are signed, so the bits are kept and values from 9223372036854775808
        // upwards are stored as negative numbers.
        return sqlite3_bind_int64(m_stmt, index, qint64(value.toULongLong())) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(m_stmt, index, value.toDouble()) == SQLITE_OK;
    default:
        break;
    }

    QString text;
    switch (value.userType()) {
    case QMetaType::QDateTime:
        // SQLite has no date or time type. ISO text keeps the milliseconds, and text written in
        // the same form and time zone sorts in time order.
        text = value.toDateTime().toString(Qt::ISODateWithMs);
        break;
    case QMetaType::QTime:
        text = value.toTime().toString(QStringLiteral("hh:mm:ss.zzz"));
        break;
    case QMetaType::QDate:
        text = value.toDate().toString(Qt::ISODate);
        break;
    default:
        text = value.toString();
        break;
    }
    return sqlite3_bind_text16(m_stmt, index, text.utf16(), text.size() * int(sizeof(QChar)),
                               SQLITE_TRANSIENT)
           == SQLITE_OK;
}

bool SqlCipherResult::bindValues()
{
    const QVector<QVariant> &values = boundValues();
    const int parameters = sqlite3_bind_parameter_count(m_stmt);
    // Checked first because SQLite would treat a parameter without a value as NULL and run the
    // statement anyway.
    if (parameters != values.size()) {
        setLastError(QSqlError(tr("Parameter count mismatch"), QString(),
                               QSqlError::StatementError));
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        // SQLite counts parameters from 1 and the list from 0, so values.at(0) goes to parameter
        // 1.
        if (!bindOne(i + 1, values.at(i))) {
            reportStatementError(tr("Unable to bind parameters"),
                                 sqlite3_errcode(m_driver->connection()));
            return false;
        }
    }
    return true;
}

// Needs a statement that has been stepped, as the type of an undeclared column comes from the row
// it stands on. readRow depends on both lists filled here.
void SqlCipherResult::buildRecord()
{
    m_record.clear();
    m_columnKinds.clear();
    const int columns = sqlite3_column_count(m_stmt);
    for (int i = 0; i < columns; ++i) {
        // The declared type and the table name are null for an expression; fromUtf8 turns that
        // into a null string.
        const char *declared = sqlite3_column_decltype(m_stmt, i);
        const char *table = sqlite3_column_table_name(m_stmt, i);
        const SqlCipherColumnType::Kind kind =
            SqlCipherColumnType::fromDeclaredType(QString::fromUtf8(declared));
        m_columnKinds.append(kind);

        QVariant::Type type = SqlCipherColumnType::fieldType(kind);
        if (kind == SqlCipherColumnType::Undeclared) {
            // An expression: the first row's value decides, when there is one.
            switch (sqlite3_column_type(m_stmt, i)) {
            case SQLITE_INTEGER:
                type = QVariant::LongLong;
                break;
            case SQLITE_FLOAT:
                type = QVariant::Double;
                break;
            case SQLITE_BLOB:
                type = QVariant::ByteArray;
                break;
            default:
                type = QVariant::String;
                break;
            }
        }
        QSqlField field(QString::fromUtf8(sqlite3_column_name(m_stmt, i)), type,
                        QString::fromUtf8(table));
        m_record.append(field);
    }
}

// Reads from the row the statement stands on. The stored type of the value decides the result, and
// the column's kind matters only for NULL and for text.
QVariant SqlCipherResult::columnValue(int column) const
{
    const SqlCipherColumnType::Kind kind = m_columnKinds.value(column);
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        // The precision policy applies only to floating-point values: 3.7 becomes 3 under either
        // integer policy. Stored integers are returned as 64-bit values whatever the policy.
        switch (numericalPrecisionPolicy()) {
        case QSql::LowPrecisionInt32:
            return QVariant(sqlite3_column_int(m_stmt, column));
        case QSql::LowPrecisionInt64:
            return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
        default:
            return QVariant(sqlite3_column_double(m_stmt, column));
        }
    case SQLITE_NULL:
        return SqlCipherColumnType::nullValue(kind);
    case SQLITE_BLOB: {
        const char *bytes = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        const int size = sqlite3_column_bytes(m_stmt, column);
        // The library gives a null pointer for an empty blob. The "" keeps the array empty but not
        // null, so isNull does not take it for NULL.
        return QVariant(QByteArray(bytes ? bytes : "", size));
    }
    default:
        break;
    }
    if (kind == SqlCipherColumnType::Blob) {
        // Text kept in a BLOB column is handed back as the bytes stored.
        const char *bytes = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        const int size = sqlite3_column_bytes(m_stmt, column);
        return QVariant(QByteArray(bytes ? bytes : "", size));
    }
    const void *text = sqlite3_column_text16(m_stmt, column);
    // The size is asked for after the text, because the UTF-16 conversion settles it, and is
    // halved from bytes to characters: 10 bytes are 5 characters.
    const int size = sqlite3_column_bytes16(m_stmt, column) / int(sizeof(QChar));
    return QVariant(QString(static_cast<const QChar *>(text ? text : u""), size));
}

void SqlCipherResult::readRow(Row *row) const
{
    const int columns = m_record.count();
    row->resize(columns);
    for (int i = 0; i < columns; ++i)
        (*row)[i] = columnValue(i);
}

// Can run again on the same prepared statement with new values, as everything left from the last
// run is cleared first.
bool SqlCipherResult::exec()
{
    clearRows();
    m_record.clear();
    m_columnKinds.clear();
    m_rowsAffected = -1;
    m_lastInsertId = QVariant();
    setSelect(false);
    setAt(QSql::BeforeFirstRow);

    sqlite3 *db = m_driver ? m_driver->connection() : nullptr;
    if (!db || !m_stmt) {
        setLastError(QSqlError(tr("Unable to execute statement"),
                               db ? tr("No statement is prepared") : tr("The database is not open"),
                               QSqlError::StatementError));
        setActive(false);
        return false;
    }

    // A statement that has been stepped and not reset rejects new bindings. Clearing the old ones
    // keeps values of the last run out of this one.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    if (!bindValues()) {
        setActive(false);
        return false;
    }

    int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        reportStatementError(tr("Unable to execute statement"), rc);
        sqlite3_reset(m_stmt);
        setActive(false);
        return false;
    }

    // The column count tells the two kinds apart, not the presence of rows: a SELECT that finds
    // nothing still has columns and counts as a select.
    if (sqlite3_column_count(m_stmt) > 0) {
        setSelect(true);
        buildRecord();
        if (rc == SQLITE_ROW && isForwardOnly()) {
            readRow(&m_current);
            // The step above has already reached the first row, so it is stored and flagged;
            // otherwise the first fetch would step past it.
            m_firstRowWaiting = true;
            m_stepping = true;
        } else {
            while (rc == SQLITE_ROW) {
                Row row;
                readRow(&row);
                m_rows.append(row);
                rc = sqlite3_step(m_stmt);
            }
            if (rc != SQLITE_DONE) {
                // An error part of the way through discards the rows read so far, so the caller
                // never sees a shortened result as complete.
                reportStatementError(tr("Unable to fetch row"), rc);
                sqlite3_reset(m_stmt);
                m_rows.clear();
                setActive(false);
                return false;
            }
            // Ends the read, so outside a transaction no lock on the database remains while the
            // caller goes through the rows.
            sqlite3_reset(m_stmt);
        }
    } else {
        // Both numbers belong to the connection, not the statement, so they are read before
        // another statement can change them. A row id of 0 means nothing has been inserted yet,
        // and lastInsertId stays invalid.
        m_rowsAffected = sqlite3_changes(db);
        const qint64 id = sqlite3_last_insert_rowid(db);
        if (id != 0)
            m_lastInsertId = QVariant(qlonglong(id));
        sqlite3_reset(m_stmt);
    }
    setActive(true);
    return true;
}

// Moves a forward-only query on by one row; the callers adjust the position. m_current is
// overwritten only when there is a new row, so it still holds the last one at the end.
bool SqlCipherResult::stepForward()
{
    if (m_firstRowWaiting) {
        m_firstRowWaiting = false;
        return true;
    }
    if (!m_stepping || !m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        readRow(&m_current);
        return true;
    }
    if (rc != SQLITE_DONE)
        reportStatementError(tr("Unable to fetch row"), rc);
    sqlite3_reset(m_stmt);
    // Stepping a statement after its reset would start it over from the first row; the cleared
    // flag prevents that.
    m_stepping = false;
    return false;
}

const SqlCipherResult::Row *SqlCipherResult::currentRow() const
{
    const int row = at();
    // The positions before the first row and after the last row are both negative.
    if (row < 0)
        return nullptr;
    if (isForwardOnly())
        return &m_current;
    return row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

QVariant SqlCipherResult::data(int field)
{
    const Row *row = currentRow();
    if (!row || field < 0 || field >= row->size())
        return QVariant();
    return row->at(field);
}

bool SqlCipherResult::isNull(int field)
{
    const Row *row = currentRow();
    if (!row || field < 0 || field >= row->size())
        return true;
    return row->at(field).isNull();
}

// Buffered rows can be reached in any order, forward-only rows only ahead. From the start position
// -1, fetch(2) steps three times and sets the position to 0, 1 and 2.
bool SqlCipherResult::fetch(int row)
{
    if (row < 0)
        return false;
    if (!isForwardOnly()) {
        if (row >= m_rows.size())
            return false;
        setAt(row);
        return true;
    }
    if (at() == QSql::AfterLastRow || row < at())
        return false;
    while (at() < row) {
        if (!stepForward())
            return false;
        setAt(at() + 1);
    }
    return true;
}

bool SqlCipherResult::fetchNext()
{
    // After the last row at() is -2, so this asks for row -1 and fetch refuses it.
    return fetch(at() + 1);
}

bool SqlCipherResult::fetchFirst()
{
    // A forward-only query cannot go back, so this succeeds only while it is still on row 0.
    if (isForwardOnly() && at() >= 0)
        return at() == 0;
    return fetch(0);
}

bool SqlCipherResult::fetchLast()
{
    if (!isForwardOnly()) {
        if (m_rows.isEmpty())
            return false;
        setAt(m_rows.size() - 1);
        return true;
    }
    if (at() == QSql::AfterLastRow)
        return false;
    // With three rows the position ends at 2 and m_current holds the third. With none it stays at
    // -1 and the result is false.
    while (stepForward())
        setAt(at() + 1);
    return at() >= 0;
}

int SqlCipherResult::size()
{
    // Tells Qt that the number of rows is not known, even when they are buffered.
    return -1;
}

int SqlCipherResult::numRowsAffected()
{
    return m_rowsAffected;
}

QSqlRecord SqlCipherResult::record() const
{
    if (!isActive() || !isSelect())
        return QSqlRecord();
    return m_record;
}

QVariant SqlCipherResult::lastInsertId() const
{
    return isActive() ? m_lastInsertId : QVariant();
}

// Ends the running read but keeps the statement prepared, so exec can use it again. Rows already
// buffered stay.
void SqlCipherResult::detachFromResultSet()
{
    if (m_stmt)
        sqlite3_reset(m_stmt);
    m_stepping = false;
    m_firstRowWaiting = false;
}

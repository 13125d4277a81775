/*
 * Connects Qt's SQL layer to SQLCipher. open() reads the connect options, gets a keyed handle from
 * SqlCipherOpener and, when asked to, first encrypts a plain file; the handle then stays in m_db
 * until close(). Results register themselves in m_results, so that close() can finalize their
 * statements before the handle goes away. The schema methods share tableInfo(), from which
 * record() builds the fields and primaryIndex() the key.
 */
#include "database/sqlcipher/SqlCipherDriver.h"

#include "database/sqlcipher/SqlCipherColumnType.h"
#include "database/sqlcipher/SqlCipherConnectOptions.h"
#include "database/sqlcipher/SqlCipherOpener.h"
#include "database/sqlcipher/SqlCipherPlainFileEncrypter.h"
#include "database/sqlcipher/SqlCipherResult.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

#include <sqlcipher/sqlite3.h>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SqlCipherDriver", text);
}

// Overwrites a copy of the key before its memory is released.
class KeyBuffer
{
public:
    // The key is handled as UTF-8 bytes. The object lives until open() returns, so both open
    // attempts and the encryption can use it.
    explicit KeyBuffer(const QString &password) : m_bytes(password.toUtf8()) {}
    ~KeyBuffer() { m_bytes.fill('\0'); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

bool isFileDatabase(const QString &name)
{
    // An empty name, ":memory:" and a "file:" URI are not plain paths, so open() does not try to
    // encrypt them in place.
    return !name.isEmpty() && name != QLatin1String(":memory:")
           && !name.startsWith(QLatin1String("file:"));
}

QString unquote(const QString &identifier)
{
    QString name = identifier;
    // The length test keeps a single quote character from counting as both opening and closing
    // quote. The text "a""b" with its outer quotes becomes a"b.
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"'))) {
        name = name.mid(1, name.size() - 2);
        name.replace(QLatin1String("\"\""), QLatin1String("\""));
    }
    return name;
}

// True for "..." whose inner quotes are all doubled.
bool isQuotedIdentifier(const QString &identifier)
{
    if (identifier.size() < 2 || !identifier.startsWith(QLatin1Char('"'))
        || !identifier.endsWith(QLatin1Char('"')))
        return false;
    const QString inner = identifier.mid(1, identifier.size() - 2);
    // Once the doubled quotes are removed, a quote that is left stood alone. So "main"."Device" is
    // not taken for one quoted name, though it starts and ends with a quote.
    return !QString(inner).remove(QLatin1String("\"\"")).contains(QLatin1Char('"'));
}

QString quoteIdentifier(const QString &identifier)
{
    QString quoted = identifier;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

SqlCipherDriver::SqlCipherDriver(QObject *parent) : QSqlDriver(parent) {}

SqlCipherDriver::~SqlCipherDriver()
{
    close();
}

bool SqlCipherDriver::hasFeature(DriverFeature feature) const
{
    switch (feature) {
    case Transactions:
    case BLOB:
    case Unicode:
    case PreparedQueries:
    case PositionalPlaceholders:
    case LastInsertId:
    case LowPrecisionNumbers:
    case SimpleLocking:
    case FinishQuery:
        return true;
    case NamedPlaceholders:
        // Named placeholders are turned into positional ones by the SQL
        // layer before the statement is prepared, so ":name" bindings work
        // all the same, also when one name appears twice.
    case QuerySize:
    case BatchOperations:
    case EventNotifications:
    case MultipleResultSets:
    case CancelQuery:
        return false;
    }
    return false;
}

void SqlCipherDriver::failOpen(const QString &message, int code)
{
    // Code 0 means the failure did not come from SQLite, and the error then carries no native
    // code.
    setLastError(QSqlError(tr("Error opening database"), message, QSqlError::ConnectionError,
                           code ? QString::number(code) : QString()));
    setOpenError(true);
}

bool SqlCipherDriver::open(const QString &db, const QString &user, const QString &password,
                           const QString &host, int port, const QString &connectOptions)
{
    Q_UNUSED(user)
    Q_UNUSED(host)
    Q_UNUSED(port)

    if (isOpen())
        close();

    SqlCipherConnectOptions options;
    QString optionError;
    // Options are checked before the file is touched. An earlier connection is already closed by
    // then, so a failure here leaves the driver closed.
    if (!options.parse(connectOptions, &optionError)) {
        failOpen(optionError, 0);
        return false;
    }
    if (password.isEmpty()) {
        failOpen(tr("No passphrase was given for the encrypted database"), SQLITE_AUTH);
        return false;
    }

    const KeyBuffer key(password);
    SqlCipherFailure failure;
    sqlite3 *handle = SqlCipherOpener::openKeyed(db, key.bytes(), options, &failure);

    // SQLITE_NOTADB is reported for a wrong key as well as for a plain file, so opensAsPlain() has
    // to tell them apart. Encrypting rewrites the file, which is why a read-only connection is
    // excluded.
    if (!handle && failure.code == SQLITE_NOTADB && options.createKey() && !options.readOnly()
        && isFileDatabase(db) && SqlCipherOpener::opensAsPlain(db)) {
        // The key cannot read the file but it is a plain database: encrypt
        // it through a staged copy, then open the result with the key.
        SqlCipherFailure encryptFailure;
        // The legacy version is passed on so that the new file gets the same settings with which
        // openKeyed() reads it next.
        if (SqlCipherPlainFileEncrypter::encrypt(db, key.bytes(), options.legacyVersion(),
                                                 &encryptFailure)) {
            handle = SqlCipherOpener::openKeyed(db, key.bytes(), options, &failure);
        } else {
            // Replaces the "not a database" failure of the first attempt, so the caller learns why
            // the encryption failed.
            failure.code = encryptFailure.code;
            failure.message = tr("Unable to encrypt the plain database: %1")
                                  .arg(encryptFailure.message);
        }
    }

    if (!handle) {
        failOpen(failure.message, failure.code);
        return false;
    }

    m_db = handle;
    setOpen(true);
    setOpenError(false);
    return true;
}

void SqlCipherDriver::close()
{
    if (!isOpen() && !m_db)
        return;
    // Statements are finalized while the handle is still valid. The result objects themselves stay
    // alive, since their queries own them.
    for (SqlCipherResult *result : qAsConst(m_results))
        result->finalizeStatement();
    // If a statement were still open, sqlite3_close_v2() would put off freeing the connection
    // until that statement is finalized.
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    setOpen(false);
    setOpenError(false);
}

QSqlResult *SqlCipherDriver::createResult() const
{
    return new SqlCipherResult(this);
}

void SqlCipherDriver::attachResult(SqlCipherResult *result) const
{
    m_results.append(result);
}

void SqlCipherDriver::detachResult(SqlCipherResult *result) const
{
    // A result has to leave the list before it is destroyed, or close() would call into a deleted
    // object.
    m_results.removeOne(result);
}

bool SqlCipherDriver::runTransactionStatement(const char *sql, const QString &what)
{
    if (!m_db)
        return false;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // The message belongs to the latest call on this connection, so it must be read before
        // another call is made.
        setLastError(QSqlError(what, QString::fromUtf8(sqlite3_errmsg(m_db)),
                               QSqlError::TransactionError, QString::number(rc)));
        return false;
    }
    return true;
}

bool SqlCipherDriver::beginTransaction()
{
    // A plain BEGIN takes no lock yet. A busy database therefore shows up at the first read or
    // write, not here.
    return runTransactionStatement("BEGIN", tr("Unable to begin transaction"));
}

bool SqlCipherDriver::commitTransaction()
{
    // When COMMIT fails because the database is busy, the transaction stays open, and the caller
    // can try again or roll back.
    return runTransactionStatement("COMMIT", tr("Unable to commit transaction"));
}

bool SqlCipherDriver::rollbackTransaction()
{
    return runTransactionStatement("ROLLBACK", tr("Unable to rollback transaction"));
}

QStringList SqlCipherDriver::tables(QSql::TableType type) const
{
    QStringList names;
    if (!m_db)
        return names;

    // Stays empty when only system tables are asked for, and the query is then skipped.
    QString filter;
    if ((type & QSql::Tables) && (type & QSql::Views))
        filter = QStringLiteral("type='table' OR type='view'");
    else if (type & QSql::Tables)
        filter = QStringLiteral("type='table'");
    else if (type & QSql::Views)
        filter = QStringLiteral("type='view'");

    if (!filter.isEmpty()) {
        // A single arg() call fills both %1 places. The second SELECT adds temporary tables, which
        // sqlite_master does not list.
        const QByteArray sql = QStringLiteral("SELECT name FROM sqlite_master WHERE %1 "
                                              "UNION ALL SELECT name FROM sqlite_temp_master WHERE %1")
                                   .arg(filter)
                                   .toUtf8();
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                names.append(QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
        }
        sqlite3_finalize(stmt);
    }
    if (type & QSql::SystemTables)
        names.append(QStringLiteral("sqlite_master"));
    return names;
}

QVector<SqlCipherDriver::ColumnInfo> SqlCipherDriver::tableInfo(const QString &table,
                                                                const QString &schema) const
{
    QVector<ColumnInfo> columns;
    const char *sql = schema.isEmpty()
                          ? "SELECT name, type, \"notnull\", dflt_value, pk "
                            "FROM pragma_table_info(?1) ORDER BY cid"
                          : "SELECT name, type, \"notnull\", dflt_value, pk "
                            "FROM pragma_table_info(?1, ?2) ORDER BY cid";
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return columns;
    }
    const QByteArray tableBytes = table.toUtf8();
    const QByteArray schemaBytes = schema.toUtf8();
    sqlite3_bind_text(stmt, 1, tableBytes.constData(), tableBytes.size(), SQLITE_TRANSIENT);
    if (!schema.isEmpty())
        sqlite3_bind_text(stmt, 2, schemaBytes.constData(), schemaBytes.size(), SQLITE_TRANSIENT);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ColumnInfo column;
        column.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        column.declaredType =
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1)));
        column.notNull = sqlite3_column_int(stmt, 2) != 0;
        // A column without a default keeps a null text here. DEFAULT '' arrives as two quote
        // characters, so record() can tell the two apart.
        if (sqlite3_column_type(stmt, 3) != SQLITE_NULL)
            column.defaultValue =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 3)));
        column.primaryKeyPosition = sqlite3_column_int(stmt, 4);
        columns.append(column);
    }
    sqlite3_finalize(stmt);
    return columns;
}

QVector<SqlCipherDriver::ColumnInfo> SqlCipherDriver::tableInfo(const QString &tableName) const
{
    if (!m_db)
        return {};
    // The whole name is tried first, so a table with a dot in its own name is found before the
    // name is split. Otherwise main.Device is looked up as table Device in schema main.
    QVector<ColumnInfo> columns = tableInfo(unquote(tableName), QString());
    const int dot = tableName.indexOf(QLatin1Char('.'));
    if (columns.isEmpty() && dot > 0 && !isQuotedIdentifier(tableName)) {
        // "schema.table"
        columns = tableInfo(unquote(tableName.mid(dot + 1)), unquote(tableName.left(dot)));
    }
    return columns;
}

QSqlRecord SqlCipherDriver::record(const QString &tableName) const
{
    QSqlRecord record;
    const QString table = unquote(tableName);
    const QVector<ColumnInfo> columns = tableInfo(tableName);
    int keyColumns = 0;
    for (const ColumnInfo &column : columns)
        keyColumns += column.primaryKeyPosition > 0 ? 1 : 0;
    for (const ColumnInfo &column : columns) {
        const SqlCipherColumnType::Kind kind =
            SqlCipherColumnType::fromDeclaredType(column.declaredType);
        QSqlField field(column.name, SqlCipherColumnType::fieldType(kind), table);
        field.setRequired(column.notNull);
        QString defaultValue = column.defaultValue;
        // SQLite returns the default as SQL source text. A quoted 'it''s' becomes it's, while a
        // number such as 5000 passes unchanged.
        if (defaultValue.size() >= 2 && defaultValue.startsWith(QLatin1Char('\''))
            && defaultValue.endsWith(QLatin1Char('\''))) {
            defaultValue = defaultValue.mid(1, defaultValue.size() - 2);
            defaultValue.replace(QLatin1String("''"), QLatin1String("'"));
        }
        if (!column.defaultValue.isNull())
            field.setDefaultValue(defaultValue);
        // A lone INTEGER PRIMARY KEY is the row id, numbered by the database.
        field.setAutoValue(keyColumns == 1 && column.primaryKeyPosition == 1
                           && column.declaredType.trimmed().compare(QLatin1String("INTEGER"),
                                                                    Qt::CaseInsensitive)
                                  == 0);
        record.append(field);
    }
    return record;
}

QSqlIndex SqlCipherDriver::primaryIndex(const QString &tableName) const
{
    const QString table = unquote(tableName);
    QSqlIndex index(table, table);
    QVector<ColumnInfo> keys;
    for (const ColumnInfo &column : tableInfo(tableName)) {
        if (column.primaryKeyPosition > 0)
            keys.append(column);
    }
    // Puts the columns in key order, which may differ from table order: PRIMARY KEY (b, a) gives b
    // first even if a is declared before it.
    std::sort(keys.begin(), keys.end(), [](const ColumnInfo &a, const ColumnInfo &b) {
        return a.primaryKeyPosition < b.primaryKeyPosition;
    });
    const QSqlRecord fields = record(tableName);
    for (const ColumnInfo &column : qAsConst(keys))
        index.append(fields.field(column.name));
    return index;
}

QString SqlCipherDriver::escapeIdentifier(const QString &identifier, IdentifierType type) const
{
    // A name that is already quoted is returned unchanged, so escaping twice does not add a second
    // pair of quotes.
    if (identifier.isEmpty() || isQuotedIdentifier(identifier))
        return identifier;
    if (type == TableName && identifier.contains(QLatin1Char('.'))) {
        // "schema.table" keeps its two parts.
        QStringList parts = identifier.split(QLatin1Char('.'));
        // Each part gets its own quotes, so main.Device becomes "main"."Device". Quoted as a whole
        // it would name one table with a dot in it.
        for (QString &part : parts)
            part = quoteIdentifier(part);
        return parts.join(QLatin1Char('.'));
    }
    // A field name is quoted in one piece even when it contains a dot.
    return quoteIdentifier(identifier);
}

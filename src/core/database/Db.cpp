#include "core/database/Db.h"

#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <sqlite3.h>

namespace db {

namespace {
std::atomic<int> g_busyTimeoutMs{DefaultBusyTimeoutMs};
std::atomic<int> g_statementLimitMs{DefaultStatementLimitMs};

using Clock = std::chrono::steady_clock;

// The engine calls this every few hundred instructions while a statement runs; a non-zero answer
// interrupts the statement with SQLITE_INTERRUPT.
int pastDeadline(void* deadline) {
    return Clock::now() > *static_cast<const Clock::time_point*>(deadline) ? 1 : 0;
}

// Runs one engine call under the statement time limit; the handler is removed before the local
// deadline goes out of scope.
template <typename F> int withDeadline(sqlite3* db, F&& step) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(g_statementLimitMs.load());
    sqlite3_progress_handler(db, 1000, &pastDeadline, &deadline);
    const int rc = step();
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return rc;
}

QString interruptedMessage() {
    return QStringLiteral("The statement ran longer than %1 seconds and was stopped.")
        .arg(g_statementLimitMs.load() / 1000.0);
}
} // namespace

void setBusyTimeoutMs(int ms) {
    g_busyTimeoutMs = ms;
}
int busyTimeoutMs() {
    return g_busyTimeoutMs;
}
void setStatementLimitMs(int ms) {
    g_statementLimitMs = ms;
}
int statementLimitMs() {
    return g_statementLimitMs;
}

Error::Error(const QString& message, int code) : std::runtime_error(message.toStdString()), m_code(code) {}

static QString engineMessage(sqlite3* db, int rc) {
    if (db) return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

// ---- Statement ----

Statement::Statement(Statement&& o) noexcept : m_db(o.m_db), m_stmt(o.m_stmt), m_done(o.m_done) {
    o.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        if (m_stmt) sqlite3_finalize(m_stmt);
        m_db = o.m_db;
        m_stmt = o.m_stmt;
        m_done = o.m_done;
        o.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement() {
    if (m_stmt) sqlite3_finalize(m_stmt);
}

void Statement::check(int rc) const {
    if (rc != SQLITE_OK) throw Error(engineMessage(m_db, rc), rc);
}

Statement& Statement::bind(int index, const QVariant& value) {
    if (!m_stmt) throw Error("statement not prepared");
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            // A C++ bool would be stored as 1, which no Yes/No column accepts.
            throw Error("a Yes/No value must be bound through db::yesNo()");
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::SChar:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
        }
        }
    }
    check(rc);
    return *this;
}

Statement& Statement::bindAll(const Params& values) {
    for (size_t i = 0; i < values.size(); ++i)
        bind(int(i) + 1, values[i]);
    return *this;
}

bool Statement::next() {
    if (!m_stmt || m_done) return false;
    const int rc = withDeadline(m_db, [this] { return sqlite3_step(m_stmt); });
    if (rc == SQLITE_ROW) return true;
    m_done = true;
    if (rc == SQLITE_DONE) return false;
    if (rc == SQLITE_INTERRUPT) throw Error(interruptedMessage(), rc);
    throw Error(engineMessage(m_db, rc), rc);
}

int Statement::exec() {
    while (next()) {
    }
    return sqlite3_changes(m_db);
}

void Statement::reset() {
    if (!m_stmt) return;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_done = false;
}

int Statement::columnCount() const {
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

int Statement::columnIndex(const QString& name) const {
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Statement::requireColumn(const QString& name) const {
    const int i = columnIndex(name);
    if (i < 0) throw Error(QString("no column named %1").arg(name));
    return i;
}

bool Statement::isNull(int i) const {
    return sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

int Statement::integer(int i, int ifNull) const {
    if (isNull(i)) return ifNull;
    return int(sqlite3_column_int64(m_stmt, i));
}

qint64 Statement::int64(int i, qint64 ifNull) const {
    if (isNull(i)) return ifNull;
    return sqlite3_column_int64(m_stmt, i);
}

double Statement::real(int i, double ifNull) const {
    if (isNull(i)) return ifNull;
    return sqlite3_column_double(m_stmt, i);
}

QString Statement::text(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    if (!p) return QString();
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, i));
}

QVariant Statement::value(int i) const {
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    default:
        return QVariant(text(i));
    }
}

// ---- Connection ----

Connection::~Connection() {
    close();
}

void Connection::open(const QString& path, OpenMode mode) {
    close();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::CreateNew) flags |= SQLITE_OPEN_CREATE;
    // An empty or missing path would make SQLite create a temporary or new file.
    if (mode == OpenMode::ExistingOnly && (path.isEmpty() || !QFileInfo(path).isFile()))
        throw Error(QString("the file %1 does not exist").arg(path), SQLITE_CANTOPEN);
    sqlite3* handle = nullptr;
    // An absolute path can never be taken for a "file:" URI, whatever the library's defaults.
    const QByteArray utf8 = QFileInfo(path).absoluteFilePath().toUtf8();
    const int rc = sqlite3_open_v2(utf8.constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = engineMessage(handle, rc);
        sqlite3_close_v2(handle);
        throw Error(msg, rc);
    }
    m_db = handle;
    m_path = path;
    sqlite3_extended_result_codes(m_db, 0);
    // A lock held by another program is waited for, so neither the open nor a save fails at once.
    sqlite3_busy_timeout(m_db, g_busyTimeoutMs);
    try {
        // Relations hold only with foreign keys on; one file must be one whole championship.
        execScript("PRAGMA foreign_keys = ON; PRAGMA synchronous = FULL;");
        scalar("PRAGMA journal_mode = DELETE");
    } catch (const Error& e) {
        // Not an SQLite database (a text file, a file of another program): the connection stays open so the
        // caller's first read reports it, but no statement runs without the relations in force.
        m_openError = e.message();
        m_openErrorCode = e.code();
    }
}

void Connection::close() noexcept {
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
    m_openError.clear();
    m_openErrorCode = 0;
}

Statement Connection::prepare(const QString& sql) {
    if (!m_db) throw Error("no database is open");
    if (!m_openError.isEmpty()) throw Error(m_openError, m_openErrorCode);
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), utf8.size(), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        if (stmt) sqlite3_finalize(stmt);
        throw Error(engineMessage(m_db, rc), rc);
    }
    return Statement(m_db, stmt);
}

int Connection::exec(const QString& sql, const Params& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    return st.exec();
}

void Connection::execScript(const QString& sql) {
    if (!m_db) throw Error("no database is open");
    if (!m_openError.isEmpty()) throw Error(m_openError, m_openErrorCode);
    char* err = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc =
        withDeadline(m_db, [&] { return sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &err); });
    if (rc != SQLITE_OK) {
        const QString msg = rc == SQLITE_INTERRUPT ? interruptedMessage()
                            : err                  ? QString::fromUtf8(err)
                                                   : engineMessage(m_db, rc);
        sqlite3_free(err);
        throw Error(msg, rc);
    }
}

Statement Connection::query(const QString& sql, const Params& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    return st;
}

QVariant Connection::scalar(const QString& sql, const Params& params) {
    Statement st = query(sql, params);
    if (!st.next()) return QVariant();
    return st.value(0);
}

bool Connection::inTransaction() const {
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

// ---- Transaction ----

Transaction::Transaction(Connection& conn) : m_conn(conn) {
    m_conn.execScript("BEGIN IMMEDIATE");
    m_open = true;
}

Transaction::~Transaction() {
    if (m_open && m_conn.isOpen()) {
        try {
            m_conn.execScript("ROLLBACK");
        } catch (...) {
            // A destructor must not throw; the engine rolls back itself when a failed statement
            // already ended the transaction, and a connection that cannot roll back is closed later.
        }
    }
}

void Transaction::commit() {
    m_conn.execScript("COMMIT");
    m_open = false;
}

} // namespace db

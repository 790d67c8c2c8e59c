#include "core/database/Db.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <sys/stat.h>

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

Error::Error(const QString& message, int code) : std::runtime_error(message.toStdString()), m_code(code) {}

namespace {
// A foreign key that refuses a delete: what still names the row, by the table deleted from.
QString refusedDelete(const char* sql) {
    static const QRegularExpression deleteFrom(QStringLiteral("^\\s*DELETE\\s+FROM\\s+\\[?(\\w+)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QString table = deleteFrom.match(QString::fromUtf8(sql ? sql : "")).captured(1).toLower();
    if (table == QLatin1String("regions"))
        return QStringLiteral(
            "Schools still belong to this region, so it cannot be deleted. Give those schools "
            "another region first.");
    if (table == QLatin1String("teams"))
        return QStringLiteral("Fencers on a roster still belong to this school, so it cannot be deleted.");
    return QString();
}
} // namespace

// The engine's reason, or the words an official can act on for a lock held by another program, a
// read-only file, a full disk and a delete refused by a relation. The statement's text tells the table.
static QString engineMessage(sqlite3* db, int rc, const char* sql = nullptr) {
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return InUseText;
    case SQLITE_READONLY:
        return ReadOnlyText;
    case SQLITE_FULL:
        return DiskFullText;
    case SQLITE_CONSTRAINT:
        if (db && sqlite3_extended_errcode(db) == SQLITE_CONSTRAINT_FOREIGNKEY) {
            const QString refused = refusedDelete(sql);
            if (!refused.isEmpty()) return refused;
        }
        break;
    default:
        break;
    }
    if (db) return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

// ---- Statement ----

Statement::Statement(Statement&& o) noexcept
    : m_conn(o.m_conn), m_db(o.m_db), m_stmt(o.m_stmt), m_done(o.m_done) {
    o.m_stmt = nullptr;
}

Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        if (m_stmt) sqlite3_finalize(m_stmt);
        m_conn = o.m_conn;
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
    // A write outside a transaction starts one of its own.
    if (m_conn && !sqlite3_stmt_busy(m_stmt) && !sqlite3_stmt_readonly(m_stmt) &&
        sqlite3_get_autocommit(m_db))
        m_conn->requireSameFile();
    const int rc = withDeadline(m_db, [this] { return sqlite3_step(m_stmt); });
    if (rc == SQLITE_ROW) return true;
    m_done = true;
    if (rc == SQLITE_DONE) return false;
    if (rc == SQLITE_INTERRUPT) throw Error(interruptedMessage(), rc);
    throw Error(engineMessage(m_db, rc, sqlite3_sql(m_stmt)), rc);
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

namespace {
std::atomic<quint64> g_generations{0};
}

int Connection::onCommit(void* self) {
    auto* c = static_cast<Connection*>(self);
    const quint64 g = ++g_generations;
    if (c->m_scope < 0) {
        c->m_generation = g;
        return 0;
    }
    for (auto& [scope, gen] : c->m_scopeGenerations)
        if (scope == c->m_scope) {
            gen = g;
            return 0;
        }
    c->m_scopeGenerations.emplace_back(c->m_scope, g);
    return 0; // the commit goes ahead
}

quint64 Connection::scopeGeneration(int scope) const {
    for (const auto& [s, gen] : m_scopeGenerations)
        if (s == scope) return gen;
    return 0;
}

WriteScope::WriteScope(Connection& conn, int scope) : m_conn(conn), m_previous(conn.m_scope) {
    m_conn.m_scope = scope;
}

WriteScope::~WriteScope() {
    m_conn.m_scope = m_previous;
}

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
    // A file its owner made read only is opened read only, also by a user whom the system would let write.
    if (mode == OpenMode::ExistingOnly && !(QFile::permissions(path) & QFileDevice::WriteOwner))
        flags = (flags & ~SQLITE_OPEN_READWRITE) | SQLITE_OPEN_READONLY;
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
    struct stat st {};
    if (::stat(utf8.constData(), &st) == 0) {
        m_device = quint64(st.st_dev);
        m_inode = quint64(st.st_ino);
    }
    m_generation = ++g_generations;
    m_scopeGenerations.clear();
    sqlite3_commit_hook(m_db, &Connection::onCommit, this);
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

void Connection::onClose(const void* owner, std::function<void()> release) {
    forgetOnClose(owner);
    m_onClose.emplace_back(owner, std::move(release));
}

void Connection::forgetOnClose(const void* owner) {
    std::erase_if(m_onClose, [owner](const auto& r) { return r.first == owner; });
}

void Connection::close() noexcept {
    // What its users keep on the connection goes first, so the engine closes the file itself instead of
    // leaving it open until the last statement is finalized.
    const auto releases = std::move(m_onClose);
    m_onClose.clear();
    for (const auto& [owner, release] : releases)
        release();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
    m_generation = ++g_generations;
    m_scopeGenerations.clear();
    m_openError.clear();
    m_openErrorCode = 0;
    m_device = 0;
    m_inode = 0;
}

bool Connection::isReadOnly() const {
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

void Connection::requireSameFile() const {
    if (!m_db || m_inode == 0) return;
    struct stat st {};
    const QByteArray file = QFile::encodeName(QFileInfo(m_path).absoluteFilePath());
    if (::stat(file.constData(), &st) != 0 || quint64(st.st_dev) != m_device || quint64(st.st_ino) != m_inode)
        throw Error(ReplacedText, FileReplacedCode);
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
    return Statement(this, m_db, stmt);
}

int Connection::exec(const QString& sql, const Params& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    return st.exec();
}

void Connection::execScript(const QString& sql) {
    if (!m_db) throw Error("no database is open");
    if (!m_openError.isEmpty()) throw Error(m_openError, m_openErrorCode);
    if (sqlite3_get_autocommit(m_db)) requireSameFile();
    char* err = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc =
        withDeadline(m_db, [&] { return sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &err); });
    if (rc != SQLITE_OK) {
        const QString translated = engineMessage(m_db, rc, utf8.constData());
        const QString msg = rc == SQLITE_INTERRUPT                                  ? interruptedMessage()
                            : translated != QString::fromUtf8(sqlite3_errmsg(m_db)) ? translated
                            : err                                                   ? QString::fromUtf8(err)
                                                                                    : translated;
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

// Thin RAII layer over the SQLite C API: the championship file's only way in.
#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// Raised for every statement the engine refuses; what() carries the engine's message.
class Error : public std::runtime_error {
public:
    Error(const QString& message, int code = 0);
    int code() const { return m_code; }
    QString message() const { return QString::fromUtf8(what()); }

private:
    int m_code;
};

// The engine's refusals an official can act on, in the words the operator is shown: every db::Error of
// these kinds carries one of these texts as its message.
inline const QString InUseText = QStringLiteral("The database is in use by another program. Close it there, "
                                                "then open it again.");
inline const QString ReadOnlyText =
    QStringLiteral("The database file is read only: results cannot be saved.");
inline const QString DiskFullText =
    QStringLiteral("The disk is full: nothing was saved. Make room on the disk, then try again.");
inline const QString ReplacedText =
    QStringLiteral("The database file was replaced by another program since it "
                   "was opened. Open it again, then save.");
// The code of the error that says the file was replaced (no engine code says it).
constexpr int FileReplacedCode = 0x10000;

// Yes/No columns store true as -1 and false as 0, so -Sum(Victory) counts wins.
constexpr int YesValue = -1;
constexpr int NoValue = 0;
inline QVariant yesNo(bool b) {
    return QVariant(b ? YesValue : NoValue);
}

using Params = std::vector<QVariant>;

// How long a connection waits for a lock held by another program before it reports the file busy.
constexpr int DefaultBusyTimeoutMs = 5000;
// How long one statement step may run before it is interrupted (a stored query that never ends).
// The time spent waiting for a lock counts too, so the limit is longer than the busy timeout.
constexpr int DefaultStatementLimitMs = 10000;
// Both apply to connections opened afterwards; tests shorten them.
void setBusyTimeoutMs(int ms);
int busyTimeoutMs();
void setStatementLimitMs(int ms);

class Connection;

// A prepared statement and its forward-only rows.
class Statement {
public:
    Statement() = default;
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Binds 1-based positional parameters. A bool is refused: Yes/No goes through yesNo().
    Statement& bind(int index, const QVariant& value);
    Statement& bindAll(const Params& values);

    // Steps to the next row; false at the end. Statements without rows run to completion.
    bool next();
    // Runs a statement that returns no rows; returns the number of rows it changed.
    int exec();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    int columnIndex(const QString& name) const; // case-insensitive, -1 when missing

    bool isNull(int i) const;
    bool isNull(const QString& name) const { return isNull(requireColumn(name)); }
    int integer(int i, int ifNull = 0) const;
    int integer(const QString& name, int ifNull = 0) const { return integer(requireColumn(name), ifNull); }
    qint64 int64(int i, qint64 ifNull = 0) const;
    qint64 int64(const QString& name, qint64 ifNull = 0) const { return int64(requireColumn(name), ifNull); }
    double real(int i, double ifNull = 0) const;
    double real(const QString& name, double ifNull = 0) const { return real(requireColumn(name), ifNull); }
    QString text(int i) const; // empty for NULL
    QString text(const QString& name) const { return text(requireColumn(name)); }
    // A Yes/No column: true for any non-zero value; an empty value reads as false.
    bool yesNo(int i) const { return !isNull(i) && integer(i) != 0; }
    bool yesNo(const QString& name) const { return yesNo(requireColumn(name)); }
    QVariant value(int i) const;
    QVariant value(const QString& name) const { return value(requireColumn(name)); }

private:
    friend class Connection;
    Statement(const Connection* conn, sqlite3* db, sqlite3_stmt* stmt)
        : m_conn(conn), m_db(db), m_stmt(stmt) {}
    int requireColumn(const QString& name) const;
    void check(int rc) const;

    const Connection* m_conn = nullptr;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_done = false;
};

class Connection {
public:
    enum class OpenMode { ExistingOnly, CreateNew };

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Opens the file as a plain path (never as a URI). ExistingOnly never creates a file.
    void open(const QString& path, OpenMode mode = OpenMode::ExistingOnly);
    void close() noexcept;
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }

    Statement prepare(const QString& sql);
    // Runs one statement with bound values and returns the number of rows it changed.
    int exec(const QString& sql, const Params& params = {});
    // Runs several statements without parameters (schema scripts).
    void execScript(const QString& sql);
    // Prepares, binds and returns the statement ready for next().
    Statement query(const QString& sql, const Params& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});

    bool inTransaction() const;
    sqlite3* handle() const { return m_db; }
    // Opened read only: the file (or its medium) may not be written. Nothing can be saved then.
    bool isReadOnly() const;
    // Throws the replaced error when the path no longer names the file that was opened (another program
    // put a new file there); every write that starts a transaction checks it first.
    void requireSameFile() const;

    // Every commit through this connection (a transaction or a single writing statement) and every
    // open take a fresh number from one counter of the whole run, so a cache keyed by these numbers
    // never takes one file, or one state of it, for another. generation() is the last commit made
    // outside a WriteScope (or the open); scopeGeneration(s) the last commit inside WriteScope s, 0
    // when there was none.
    quint64 generation() const { return m_generation; }
    quint64 scopeGeneration(int scope) const;

    // Whoever keeps something on the connection (prepared statements, what was read through it) is told
    // to let go of it when the connection closes, before the file is: a statement left prepared would
    // keep the file open. One release per owner, which must not throw; an owner that goes first, or
    // lets go by itself, takes it back with forgetOnClose.
    void onClose(const void* owner, std::function<void()> release);
    void forgetOnClose(const void* owner);

private:
    friend class WriteScope;
    static int onCommit(void* self);

    sqlite3* m_db = nullptr;
    quint64 m_generation = 0;
    int m_scope = -1;
    std::vector<std::pair<int, quint64>> m_scopeGenerations;
    QString m_path;
    QString m_openError; // set when the file turned out not to be a database
    int m_openErrorCode = 0;
    // The identity of the file opened (device and inode); 0 when unknown.
    quint64 m_device = 0;
    quint64 m_inode = 0;
    std::vector<std::pair<const void*, std::function<void()>>> m_onClose;
};

// Declares that the commits made while it lives change only the rows of one part of the file (the
// standings use the weapon): they bump that part's generation instead of the connection's.
class WriteScope {
public:
    WriteScope(Connection& conn, int scope);
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    ~WriteScope();

private:
    Connection& m_conn;
    int m_previous;
};

// Begins on construction; rolls back on destruction unless commit() succeeded.
class Transaction {
public:
    explicit Transaction(Connection& conn);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();

private:
    Connection& m_conn;
    bool m_open = false;
};

} // namespace db

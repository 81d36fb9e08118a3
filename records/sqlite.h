#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <initializer_list>

#include <sys/types.h>

struct sqlite3;
struct sqlite3_stmt;

// A thin owner of one SQLite connection and its statements. Every value goes
// in as a bound parameter; SQL text is only ever a constant of this folder.
namespace sqlite {

class Connection
{
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens (creating when missing) the database file at `path`. False, with
    // the reason in lastError(), when it cannot be opened; an existing file
    // is never truncated or replaced.
    //
    // The file may have been made by someone else, so it is opened as one
    // that is not trusted: `path` must not name a symbolic link, the schema
    // cannot be written to directly (defensive mode), and SQL functions with
    // side effects cannot run from the schema's views and triggers
    // (trusted_schema off). Which views and triggers there are is for the
    // caller to check.
    bool open(const QString &path, int busyTimeoutMs);
    // An empty database in memory, opened the same way.
    bool openInMemory();
    void close();
    bool isOpen() const { return db != nullptr; }

    // True when `path` no longer names the file opened: deleted, renamed
    // away, or another file in its place (device and inode as at the open).
    bool fileReplaced() const;

    // From now on, any one statement that runs more than `steps` steps of
    // SQLite's virtual machine is stopped, and the connection runs nothing
    // more (ranAway()); 0 lifts the bound. Steps, not time, so that a busy
    // machine does not stop an honest query.
    void setStepBound(int steps);
    bool ranAway() const { return stopped; }
    // The most steps any one statement of this connection has taken.
    qint64 mostSteps() const { return stepsSeen; }

    // Runs statements that take no parameters and return nothing needed.
    bool exec(const char *sql);
    // The first column of the first row of `sql`, or an invalid QVariant on
    // an error or no row.
    QVariant value(const char *sql, std::initializer_list<QVariant> params = {});
    qint64 lastInsertId() const;
    // Rows changed by the last statement.
    int changes() const;
    QString lastError() const;
    // True when the last failure was a lock held by another connection.
    bool lastWasBusy() const;

    sqlite3 *handle() const { return db; }

private:
    friend class Statement;
    static int onProgress(void *connection);
    bool configure(int busyTimeoutMs);

    sqlite3 *db = nullptr;
    QString openError;
    QByteArray openedPath;  // in the system's file-name encoding
    dev_t device = 0;       // of the file opened
    ino_t inode = 0;
    bool stopped = false;
    qint64 stepsSeen = 0;
};

// One prepared statement: bind, step through its rows, finalized on scope exit.
class Statement
{
public:
    Statement(Connection &connection, const char *sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return stmt != nullptr; }
    // Binds parameters ?1, ?2, … in order: null, integers, doubles or text.
    Statement &bind(std::initializer_list<QVariant> params);
    // Steps once: true while a row is there. After the last row (or an
    // error) it returns false; ok() tells which.
    bool next();
    bool ok() const { return !failed; }
    // Runs a statement that returns no rows; true when it completed.
    bool run();

    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    bool isNull(int column) const;

private:
    Connection &connection;
    sqlite3_stmt *stmt = nullptr;
    bool failed = false;
};

} // namespace sqlite

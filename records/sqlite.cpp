/*
 * Wraps one SQLite connection and its prepared statements. Connection::open or openInMemory first
 * closes any earlier handle, then opens and configures a new one. Statement objects borrow the
 * connection: they bind values, step through rows, and report their step count back to it when
 * destroyed. A step bound on the connection sets a shared stopped flag, and once it is set, exec
 * and every new Statement refuse to run until close. An on-disk open also records the file's
 * device and inode, so fileReplaced can later tell whether the path still names that file.
 */
#include "records/sqlite.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace sqlite {

Connection::~Connection()
{
    close();
}

bool Connection::open(const QString &path, int busyTimeoutMs)
{
    // Closing first lets open be called again on the same object without leaking the earlier
    // handle or keeping its stopped flag.
    close();
    const QByteArray name = QFile::encodeName(path);
    sqlite3 *opened = nullptr;
    // No SQLITE_OPEN_EXCLUSIVE or truncation flag: an existing file is used as
    // it is, and the first read tells whether it is a database at all.
    const int rc = sqlite3_open_v2(name.constData(), &opened,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX
                                       | SQLITE_OPEN_NOFOLLOW,
                                   nullptr);
    // sqlite3_open_v2 can hand back a handle even when it fails; that handle carries the message
    // and must still be closed. SQLITE_OPEN_NOFOLLOW makes a symbolic link fail with
    // SQLITE_CANTOPEN_SYMLINK.
    if (rc != SQLITE_OK) {
        if (opened && sqlite3_extended_errcode(opened) == SQLITE_CANTOPEN_SYMLINK)
            openError = QStringLiteral("the file is a symbolic link");
        else
            openError = opened ? QString::fromUtf8(sqlite3_errmsg(opened)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(opened);
        return false;
    }
    // SQLite has the file open now; what it is, is what later writes must
    // still find at the path.
    struct stat status {};
    // If the file cannot be stat-ed, the connection is dropped rather than kept without an
    // identity for fileReplaced to compare.
    if (::stat(name.constData(), &status) != 0) {
        openError = QString::fromLocal8Bit(std::strerror(errno));
        sqlite3_close(opened);
        return false;
    }
    db = opened;
    openedPath = name;
    device = status.st_dev;
    inode = status.st_ino;
    return configure(busyTimeoutMs);
}

bool Connection::openInMemory()
{
    close();
    sqlite3 *opened = nullptr;
    const int rc = sqlite3_open_v2(":memory:", &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        openError = QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(opened);
        return false;
    }
    db = opened;
    return configure(0);
}

bool Connection::configure(int busyTimeoutMs)
{
    // Extended result codes make sqlite3_errcode return codes such as SQLITE_BUSY_SNAPSHOT, which
    // lastWasBusy then reduces to their primary code.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    if (sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr) != SQLITE_OK
        || sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr) != SQLITE_OK) {
        // The message is read before close, which nulls db; lastError then falls back to
        // openError.
        openError = QString::fromUtf8(sqlite3_errmsg(db));
        close();
        return false;
    }
    return true;
}

bool Connection::fileReplaced() const
{
    struct stat status {};
    // A failed stat, such as for a deleted file, counts as replaced.
    return ::stat(openedPath.constData(), &status) != 0 || status.st_dev != device || status.st_ino != inode;
}

void Connection::setStepBound(int steps)
{
    // Without a handle nothing is remembered, so the bound has to be set after open.
    if (!db)
        return;
    if (steps > 0)
        sqlite3_progress_handler(db, steps, &Connection::onProgress, this);
    else
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
}

int Connection::onProgress(void *connection)
{
    // Called once a statement has run the bound's number of steps: stop it.
    static_cast<Connection *>(connection)->stopped = true;
    // A nonzero return makes SQLite interrupt the running statement with SQLITE_INTERRUPT; the
    // flag then keeps exec and new Statements from running until close.
    return 1;
}

void Connection::close()
{
    if (db)
        sqlite3_close_v2(db);
    db = nullptr;
    openedPath.clear();
    // Clearing stopped lets a reopened connection run again; stepsSeen is kept across close and
    // open.
    stopped = false;
}

bool Connection::exec(const char *sql)
{
    return db && !stopped && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QVariant Connection::value(const char *sql, std::initializer_list<QVariant> params)
{
    Statement statement(*this, sql);
    statement.bind(params);
    if (!statement.next())
        return {};
    // A NULL first column gives a valid but null qint64 QVariant, so a caller can tell it apart
    // from the invalid QVariant of no row or an error.
    if (statement.isNull(0))
        return QVariant(QMetaType::fromType<qint64>());
    return statement.integer(0);
}

qint64 Connection::lastInsertId() const
{
    return db ? sqlite3_last_insert_rowid(db) : 0;
}

int Connection::changes() const
{
    return db ? sqlite3_changes(db) : 0;
}

QString Connection::lastError() const
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : openError;
}

bool Connection::lastWasBusy() const
{
    if (!db)
        return false;
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, becomes 5,
    // which is SQLITE_BUSY.
    const int code = sqlite3_errcode(db) & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

Statement::Statement(Connection &connection, const char *sql)
    : connection(connection)
{
    // A connection whose statement ran away runs nothing more.
    if (!connection.handle() || connection.stopped
        || sqlite3_prepare_v2(connection.handle(), sql, -1, &stmt, nullptr) != SQLITE_OK) {
        // sqlite3_finalize accepts a null pointer, so this is harmless when prepare never ran or
        // left stmt null.
        sqlite3_finalize(stmt);
        stmt = nullptr;
        failed = true;
    }
}

Statement::~Statement()
{
    // The step count is read before finalize frees the statement; stepsSeen keeps the largest
    // count seen.
    if (stmt)
        connection.stepsSeen = std::max<qint64>(connection.stepsSeen,
                                                sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_VM_STEP, 0));
    sqlite3_finalize(stmt);
}

Statement &Statement::bind(std::initializer_list<QVariant> params)
{
    if (!stmt)
        return *this;
    // SQLite numbers its parameters from 1.
    int index = 1;
    for (const QVariant &param : params) {
        int rc = SQLITE_OK;
        if (param.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
        } else if (param.typeId() == QMetaType::Int || param.typeId() == QMetaType::LongLong
                   || param.typeId() == QMetaType::Bool) {
            // A Bool binds as the integer 0 or 1.
            rc = sqlite3_bind_int64(stmt, index, param.toLongLong());
        } else if (param.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(stmt, index, param.toDouble());
        } else {
            // Any other type, such as QString or QDate, goes in as its toString text.
            const QByteArray utf8 = param.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed at the end
            // of this iteration.
            rc = sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        // A failed bind does not stop the loop, but next() then refuses to step.
        if (rc != SQLITE_OK)
            failed = true;
        ++index;
    }
    return *this;
}

bool Statement::next()
{
    if (!stmt || failed)
        return false;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE leaves ok() true; any other code, including the interrupt from the step bound,
    // marks the statement failed for good.
    if (rc != SQLITE_DONE)
        failed = true;
    return false;
}

bool Statement::run()
{
    while (next()) {
    }
    return ok();
}

// The column readers expect next() to have just returned true; they do not check stmt.
qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(stmt, column);
}

QString Statement::text(int column) const
{
    const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    // The length is asked after sqlite3_column_text so that it counts the bytes of the UTF-8 text.
    return QString::fromUtf8(chars, sqlite3_column_bytes(stmt, column));
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(stmt, column) == SQLITE_NULL;
}

} // namespace sqlite

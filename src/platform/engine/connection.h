#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// How long a connection waits for another program's lock before it gives up.
inline constexpr int kBusyTimeoutMs = 5000;

// Rows of a query, read whole.
struct ResultRows {
    QStringList columns;
    QList<QVariantList> rows;
};

class Connection;

// A query read one row at a time. Its statement stays open, holding the file's read lock,
// until the cursor is destroyed.
class RowCursor {
public:
    ~RowCursor();
    RowCursor(const RowCursor&) = delete;
    RowCursor& operator=(const RowCursor&) = delete;

    const QStringList& columns() const { return mColumns; }
    // Reads the next row into row; false, and row untouched, after the last one.
    bool next(QVariantList& row);

private:
    friend class Connection;
    RowCursor(Connection& connection, sqlite3_stmt* statement);

    Connection& mConnection;
    sqlite3_stmt* mStatement;
    QStringList mColumns;
    QList<int> mTypes;
    bool mDone = false;
};

// One SQLite connection to an existing file, with the catalogue's collation and Like rules.
// Every value goes to SQLite as a bound parameter.
class Connection {
public:
    // Opens an existing file; a missing file raises 3024 and nothing is created.
    Connection(const QString& path, bool readOnly);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& path() const { return mPath; }
    bool readOnly() const { return mReadOnly; }
    bool isOpen() const { return mDb != nullptr; }
    void close();

    ResultRows query(const QString& sql, const QVariantList& params = {});
    // The rows of a query, read only as the cursor moves on; the connection must outlive it.
    std::unique_ptr<RowCursor> cursor(const QString& sql, const QVariantList& params = {});
    // Runs one statement and returns the number of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});

    // Transactions, nested through savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return mDepth; }

    // SQLite's result code for the last statement of query or execute that SQLite refused or
    // failed, for a caller that must tell a fault of the file's content (a broken check, a
    // definition SQLite rejects) from one of the moment (a full disk, a lock); 0 before any.
    int lastFailure() const { return mLastFailure; }

private:
    friend class RowCursor;
    sqlite3* handle();

    QString mPath;
    bool mReadOnly;
    sqlite3* mDb = nullptr;
    int mDepth = 0;
    int mLastFailure = 0;
    QHash<QString, sqlite3_stmt*> mStatements; // prepared once, reused by their text
};

// Registers the case-folding collation and like() of the catalogue on a raw connection.
void RegisterCatalogueFunctions(sqlite3* db);

// Has a raw connection overwrite what it deletes, so that the files it writes never carry rows
// that were deleted: a repair that reads leaf pages straight from the file cannot bring them
// back, whatever page is damaged later.
void OverwriteDeletedContent(sqlite3* db);

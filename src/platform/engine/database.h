#pragma once

#include "platform/engine/recordset.h"

#include <memory>

class Workspace;

// An open data file. Closing the last database of a file (or destroying it) rolls back what
// the file has not committed.
class Database {
public:
    Database(std::shared_ptr<Connection> connection, Workspace* workspace);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString Name() const;

    // Opens the rows of a query: a snapshot (read-only), a dynaset (editable row by row) or a
    // forward-only record set (read as it moves on).
    std::unique_ptr<Recordset> OpenRecordset(const QString& sql, int type = dbOpenDynaset,
                                             const QVariantList& params = {});
    void Execute(const QString& sql, const QVariantList& params = {});
    int RecordsAffected() const { return mRecordsAffected; }
    void Close();

private:
    Connection& connection() const;

    std::shared_ptr<Connection> mConnection;
    Workspace* mWorkspace;
    int mRecordsAffected = 0;
};

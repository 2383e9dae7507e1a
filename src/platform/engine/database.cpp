/*
 * Serves one open data file through a connection it shares. OpenRecordset chooses how rows are
 * fetched from the record set type, Execute runs a statement and keeps its affected-row count, and
 * Close gives up this database's share of the connection and tells the workspace. Every call
 * except Name and Close goes through connection(), which raises 3420 once the database is closed
 * or its connection is no longer open.
 */
#include "platform/engine/database.h"

#include "platform/engine/errors.h"
#include "platform/engine/workspace.h"

#include <QRegularExpression>

namespace {

// The table that a dynaset's edits go to: the one its query reads from.
QString tableOf(const QString& sql) {
    // Takes the first word after "from", past an opening bracket or quote: "SELECT * FROM [Orders]
    // WHERE id = 1" gives "Orders". A query with no match gives an empty name.
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+[\\[\"]?(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return from.match(sql).captured(1);
}

} // namespace

Database::Database(std::shared_ptr<Connection> connection, Workspace* workspace)
    : mConnection(std::move(connection))
    , mWorkspace(workspace) {}

Database::~Database() {
    Close();
}

QString Database::Name() const {
    return mConnection ? mConnection->path() : QString();
}

Connection& Database::connection() const {
    // Reached after Close, since mConnection is then null.
    if (!mConnection || !mConnection->isOpen())
        EngineErrors::raise(errObjectInvalid);
    return *mConnection;
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& sql, int type,
                                                   const QVariantList& params) {
    // A forward-only set keeps the connection and table name and reads rows through a cursor as it
    // moves.
    if (type == dbOpenForwardOnly)
        return std::make_unique<Recordset>(connection().cursor(sql, params), mConnection,
                                           tableOf(sql));
    // Snapshot and dynaset both read every row now.
    ResultRows rows = connection().query(sql, params);
    // With no connection and no table, a snapshot has nowhere to write edits.
    if (type == dbOpenSnapshot)
        return std::make_unique<Recordset>(std::move(rows), type, nullptr, QString());
    // Any type other than forward-only or snapshot opens as a dynaset.
    return std::make_unique<Recordset>(std::move(rows), dbOpenDynaset, mConnection, tableOf(sql));
}

void Database::Execute(const QString& sql, const QVariantList& params) {
    mRecordsAffected = connection().execute(sql, params);
}

void Database::Close() {
    // A second Close, such as the destructor's after an explicit one, does nothing, so the
    // workspace is told only once.
    if (!mConnection)
        return;
    // The connection closes, rolling back, when its last database lets go of it.
    mConnection.reset();
    if (mWorkspace)
        mWorkspace->forget();
}

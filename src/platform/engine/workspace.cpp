/*
 * A session that checks an account, opens databases, shares one Connection per file and read mode,
 * and runs nested transactions across all of those connections. mConnections holds weak pointers,
 * so the workspace does not keep a connection alive. mDepth counts open workspace transactions,
 * and every newly adopted connection is brought to that depth. The workgroup file is opened on
 * first use as one more adopted connection, so account changes join the same transactions.
 */
#include "platform/engine/workspace.h"

#include "platform/engine/dbengine.h"
#include "platform/engine/errors.h"
#include "platform/engine/workgroup.h"

#include <QFileInfo>
#include <optional>

namespace {

// The value of one key of a connect text such as ";uid=name;pwd=secret".
QString connectValue(const QString& connect, const QString& key) {
    // Key matching ignores case and spaces around the key. The value is kept as written and may
    // contain '=', but a ';' ends it. Example: connectValue(";UID=ann;pwd=a=b", "pwd") gives
    // "a=b". The first match wins, and a missing key gives a null string.
    for (const QString& part : connect.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals > 0 && part.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return part.mid(equals + 1);
    }
    return QString();
}

} // namespace

Workspace::Workspace(DatabaseEngine& engine)
    : mEngine(engine) {}

Workspace::~Workspace() {
    Close();
}

// The exclusive flag is ignored.
std::unique_ptr<Database> Workspace::OpenDatabase(const QString& name, bool, bool readOnly,
                                                  const QString& connect) {
    return OpenDatabaseAs(name, readOnly, connectValue(connect, QStringLiteral("uid")),
                          connectValue(connect, QStringLiteral("pwd")));
}

std::unique_ptr<Database> Workspace::OpenDatabaseAs(const QString& name, bool readOnly,
                                                    const QString& account,
                                                    const QString& accountPassword) {
    QString user = account;
    QString password = accountPassword;
    // An empty user selects the default account and its password; any password given with it is
    // dropped.
    if (user.isEmpty()) {
        user = mEngine.DefaultUser;
        password = mEngine.DefaultPassword;
    }
    mEngine.checkAccount(user, password);
    // One session per file: databases of the same file share its connection, so they see each
    // other's uncommitted changes and never lock each other out.
    const QString file = QFileInfo(name).absoluteFilePath();
    // Paths are compared in absolute form without resolving links, so two names that reach one
    // file through a link get separate connections. A connection of the other read mode is never
    // shared.
    for (const auto& known : mConnections) {
        const auto live = known.lock();
        if (live && live->isOpen() && live->readOnly() == readOnly &&
            QFileInfo(live->path()).absoluteFilePath() == file)
            return std::make_unique<Database>(live, this);
    }
    // A new connection joins at the current transaction depth.
    auto connection = adopt(std::make_shared<Connection>(name, readOnly));
    return std::make_unique<Database>(std::move(connection), this);
}

// Begins once per open workspace level. Example: with mDepth 2 the connection begins twice, so
// later CommitTrans and Rollback calls find it at the depth they expect.
std::shared_ptr<Connection> Workspace::adopt(std::shared_ptr<Connection> connection) {
    for (int level = 0; level < mDepth; ++level)
        connection->begin();
    mConnections.push_back(connection);
    return connection;
}

// Drops entries whose connections are gone; the live entries keep their order.
void Workspace::forget() {
    std::erase_if(mConnections,
                  [](const std::weak_ptr<Connection>& known) { return known.expired(); });
}

void Workspace::BeginTrans() {
    for (const auto& known : mConnections) {
        if (const auto live = known.lock(); live && live->isOpen())
            live->begin();
    }
    ++mDepth;
}

// Only connections deeper than the lowered mDepth take part. After the first commit failure the
// remaining connections are rolled back, while those already committed stay committed. mDepth
// stays lowered, and the first error is rethrown after the loop.
void Workspace::CommitTrans() {
    if (mDepth == 0)
        EngineErrors::raise(errNoTransaction);
    --mDepth;
    std::optional<RuntimeError> failure;
    for (const auto& known : mConnections) {
        const auto live = known.lock();
        if (!live || !live->isOpen() || live->transactionDepth() <= mDepth)
            continue;
        if (failure) {
            live->rollback();
            continue;
        }
        try {
            live->commit();
        } catch (const RuntimeError& error) {
            failure = error;
        }
    }
    if (failure)
        throw *failure;
}

// Unlike CommitTrans, a rollback with no open transaction does nothing instead of raising.
void Workspace::Rollback() {
    if (mDepth == 0)
        return;
    --mDepth;
    for (const auto& known : mConnections) {
        if (const auto live = known.lock();
            live && live->isOpen() && live->transactionDepth() > mDepth)
            live->rollback();
    }
}

// Closes every live connection, even one a Database still holds, and drops the workgroup, so the
// next workgroup() call opens it again at depth 0.
void Workspace::Close() {
    for (const auto& known : mConnections) {
        if (const auto live = known.lock())
            live->close();
    }
    mConnections.clear();
    mWorkgroup.reset();
    mDepth = 0;
}

// The workgroup is reopened when it was never opened or has been closed. A missing SystemDB file
// raises errWorkgroupMissing before any Connection is made.
Connection& Workspace::workgroup() {
    if (!mWorkgroup || !mWorkgroup->isOpen()) {
        const QString path = mEngine.SystemDB;
        EngineErrors::raiseUnlessFileIsThere(path, errWorkgroupMissing);
        mWorkgroup = adopt(std::make_shared<Connection>(path, false));
    }
    return *mWorkgroup;
}

// Only fills in the fields; nothing is written until Users().Append.
User Workspace::CreateUser(const QString& name, const QString& pid, const QString& password) {
    User user;
    user.Name = name;
    user.PID = pid;
    user.Password = password;
    user.mWorkspace = this;
    return user;
}

// Append checks the engine's default account, not the new user, and then stores the account with
// its pid and password hashed.
void Workspace::UserList::Append(const User& user) {
    mWorkspace->mEngine.checkAccount(mWorkspace->mEngine.DefaultUser,
                                     mWorkspace->mEngine.DefaultPassword);
    Workgroup::AddAccount(mWorkspace->workgroup(), user.Name, user.PID, user.Password);
}

bool Workspace::UserList::Contains(const QString& name) const {
    return Workgroup::HasAccount(mWorkspace->workgroup(), name);
}

// A User that was not made by CreateUser has no workspace and raises errObjectInvalid.
void User::GroupList::Append(const Group& group) {
    if (!mWorkspace)
        EngineErrors::raise(errObjectInvalid);
    Workgroup::AddMember(mWorkspace->workgroup(), mUser, group.Name);
}

/*
 * Creates and edits the workgroup file, an SQLite file of accounts, groups and memberships. Each
 * account's personal identifier and password are stored as libsodium password-hash strings.
 * CreateFile writes the schema in one transaction through the catalogue VFS, and the other
 * functions work through an open Connection. sodium_init runs before every hashing or verifying
 * call.
 */
#include "platform/engine/workgroup.h"

#include "platform/engine/catalogue_vfs.h"
#include "platform/engine/connection.h"
#include "platform/engine/errors.h"

#include <QFile>
#include <sodium.h>
#include <sqlite3.h>

namespace {

// sodium_init returns 1 when the library is already set up, so only a negative result is a failure
// and repeated calls are harmless.
void requireSodium() {
    if (sodium_init() < 0)
        throw RuntimeError(errGeneric, QStringLiteral("The password library could not start."));
}

// crypto_pwhash_str writes a NUL-terminated ASCII string that holds the algorithm, its limits, a
// random salt and the hash. The same secret therefore gives a different string on each call, and
// the string alone is enough to verify a password later.
QString hashSecret(const QString& secret) {
    requireSodium();
    const QByteArray bytes = secret.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw RuntimeError(errGeneric,
                           QStringLiteral("Out of memory while protecting a password."));
    return QString::fromLatin1(hash);
}

} // namespace

namespace Workgroup {

void CreateFile(const QString& path) {
    // Checked before opening, because SQLITE_OPEN_CREATE would otherwise just open the existing
    // file.
    if (QFile::exists(path))
        EngineErrors::raise(errDatabaseExists);
    sqlite3* db = nullptr;
    const QByteArray name = path.toUtf8();
    const int rc = sqlite3_open_v2(name.constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, CatalogueVfs());
    // A failed open can still leave a handle, so the catch closes it before passing the error on.
    if (rc != SQLITE_OK) {
        try {
            EngineErrors::raiseFromSqlite(db, rc, path);
        } catch (...) {
            sqlite3_close(db);
            throw;
        }
    }
    // The schema uses the collation UNICODE_NOCASE, which SQLite must already know when CREATE
    // TABLE runs.
    RegisterCatalogueFunctions(db);
    // Names compare without regard to case, and the (account, grp) key allows each membership only
    // once.
    const char* schema = "BEGIN;"
                         "CREATE TABLE accounts ("
                         "  name TEXT PRIMARY KEY COLLATE UNICODE_NOCASE,"
                         "  pid_hash TEXT NOT NULL,"
                         "  password_hash TEXT NOT NULL);"
                         "CREATE TABLE groups (name TEXT PRIMARY KEY COLLATE UNICODE_NOCASE);"
                         "CREATE TABLE members ("
                         "  account TEXT NOT NULL COLLATE UNICODE_NOCASE REFERENCES accounts(name),"
                         "  grp TEXT NOT NULL COLLATE UNICODE_NOCASE REFERENCES groups(name),"
                         "  PRIMARY KEY (account, grp));"
                         "INSERT INTO groups (name) VALUES ('Admins'), ('Users');"
                         "COMMIT;";
    char* error = nullptr;
    const int created = sqlite3_exec(db, schema, nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases it.
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    // The partly written file is deleted so that a later CreateFile does not stop on
    // errDatabaseExists.
    if (created != SQLITE_OK) {
        QFile::remove(path);
        throw RuntimeError(errGeneric, message);
    }
}

// The = comparison uses the column's UNICODE_NOCASE collation.
bool HasAccount(Connection& workgroup, const QString& name) {
    return !workgroup.query(QStringLiteral("SELECT 1 FROM accounts WHERE name = ?"), {name})
                .rows.isEmpty();
}

void AddAccount(Connection& workgroup, const QString& name, const QString& pid,
                const QString& password) {
    // Names that are empty or only whitespace are refused; any other name is stored untrimmed.
    if (name.trimmed().isEmpty())
        throw RuntimeError(errGeneric, QStringLiteral("Invalid account name."));
    // Checking first reports errAccountExists instead of a primary-key failure from the insert.
    if (HasAccount(workgroup, name))
        EngineErrors::raise(errAccountExists);
    workgroup.execute(
        QStringLiteral("INSERT INTO accounts (name, pid_hash, password_hash) VALUES (?, ?, ?)"),
        {name, hashSecret(pid), hashSecret(password)});
}

void AddMember(Connection& workgroup, const QString& account, const QString& group) {
    const bool groupExists =
        !workgroup.query(QStringLiteral("SELECT 1 FROM groups WHERE name = ?"), {group})
             .rows.isEmpty();
    if (!groupExists || !HasAccount(workgroup, account))
        EngineErrors::raise(errItemNotFound);
    // INSERT OR IGNORE makes adding an existing membership a quiet no-op.
    workgroup.execute(QStringLiteral("INSERT OR IGNORE INTO members (account, grp) VALUES (?, ?)"),
                      {account, group});
}

QString PasswordHash(Connection& workgroup, const QString& name) {
    const ResultRows found = workgroup.query(
        QStringLiteral("SELECT password_hash FROM accounts WHERE name = ?"), {name});
    // Takes the first column of the first row, or a null string when no account matches.
    return found.rows.isEmpty() ? QString() : found.rows.first().first().toString();
}

bool VerifyPassword(const QString& hash, const QString& password) {
    requireSodium();
    // hashSecret made the stored hash from Latin-1, so Latin-1 gives back the same bytes, and
    // QByteArray keeps the terminating NUL the verifier reads up to.
    const QByteArray stored = hash.toLatin1();
    const QByteArray bytes = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

} // namespace Workgroup

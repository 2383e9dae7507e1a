#include "platform/engine/dbengine.h"

#include "platform/app/durable_files.h"
#include "platform/app/passing_file.h"
#include "platform/engine/collation_upgrade.h"
#include "platform/engine/errors.h"
#include "platform/engine/held_file_reader.h"
#include "platform/engine/leaf_pages.h"
#include "platform/engine/salvage.h"
#include "platform/engine/workgroup.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

DatabaseEngine::DatabaseEngine() = default;
DatabaseEngine::~DatabaseEngine() = default;

DatabaseEngine& DBEngine() {
    static DatabaseEngine engine;
    return engine;
}

Workspace& DatabaseEngine::Workspaces(int index) {
    if (index != 0)
        EngineErrors::raise(errItemNotFound);
    if (!mDefault)
        mDefault = std::make_unique<Workspace>(*this);
    return *mDefault;
}

std::unique_ptr<Database> DatabaseEngine::OpenDatabase(const QString& name, bool exclusive,
                                                       bool readOnly, const QString& connect) {
    return Workspaces(0).OpenDatabase(name, exclusive, readOnly, connect);
}

void DatabaseEngine::checkAccount(const QString& user, const QString& password) {
    EngineErrors::raiseUnlessFileIsThere(SystemDB, errWorkgroupMissing);
    QString stored;
    {
        Connection workgroup(SystemDB, true);
        stored = Workgroup::PasswordHash(workgroup, user);
    }
    if (stored.isEmpty())
        EngineErrors::raise(errBadAccount);
    // Verifying a password hash is slow on purpose: a pair that matched once is remembered by
    // a digest, never by the password itself.
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(stored.toLatin1());
    digest.addData(QByteArrayView("\0", 1));
    digest.addData(password.toUtf8());
    const QByteArray key = digest.result();
    if (mCheckedAccounts.contains(key))
        return;
    if (!Workgroup::VerifyPassword(stored, password))
        EngineErrors::raise(errBadAccount);
    mCheckedAccounts.insert(key);
}

void DatabaseEngine::CompactDatabase(const QString& source, const QString& destination,
                                     const QString&, int, const QString&) {
    checkAccount(DefaultUser, DefaultPassword);
    CopyDatabase(source, destination);
}

void DatabaseEngine::CopyDatabase(const QString& source, const QString& destination) {
    // An empty file is one that the caller made and holds for the copy.
    const QFileInfo existing(destination);
    if (existing.exists() && (existing.size() > 0 || existing.isSymLink()))
        EngineErrors::raise(errDatabaseExists);
    Connection from(source, true);
    // Any other destination is made here, and goes again when the copy fails.
    PassingFile made;
    if (!existing.exists()) {
        made = PassingFile::create(destination, 0666);
        if (!made.held())
            EngineErrors::raiseNotMade(made);
    }
    from.execute(QStringLiteral("VACUUM INTO ?"), {destination});
    made.keep();
}

void DatabaseEngine::RepairDatabase(const QString& path) {
    SalvageOutcome outcome;
    RepairDatabase(path, outcome);
}

void DatabaseEngine::RepairDatabase(const QString& given, SalvageOutcome& outcome,
                                    const QStringList& knownDefinitions) {
    outcome = SalvageOutcome();
    // A data file that is a link is repaired where the file it names lies; the link stays.
    const QString path = DurableFiles::LinkedFile(given);
    // A rebuild that was killed left its full-size new file; a sound file makes none to
    // replace it.
    RemoveSalvageLeftovers(path);
    checkAccount(DefaultUser, DefaultPassword);
    // The file is read as it is: a conversion written into it would change the damaged file
    // that the repair keeps as it was.
    const CollationUpgradeHold hold(path);
    try {
        bool sound = false;
        {
            // Closed after the connection: closing a descriptor of the file gives up the
            // connection's locks too.
            HeldFileReader bytes;
            Connection file(path, false);
            // The check and the reading of the pages see one state of the file: no writer
            // changes it while the read transaction lasts. A deferred one, which takes no write
            // lock: another program's change in progress is no reason to refuse a sound file.
            file.execute(QStringLiteral("BEGIN"));
            const ResultRows check = file.query(QStringLiteral("PRAGMA integrity_check"));
            sound = check.rows.size() == 1 &&
                    check.rows.first().first().toString() == QLatin1String("ok");
            // A lost write of a row's last overflow page leaves the chain looking whole to the
            // check: only the page's zeros, where the row's text ends, tell.
            sound = sound && bytes.openToRead(path) && !HoldsDamagedOverflowChain(bytes);
            file.execute(QStringLiteral("COMMIT"));
        }
        // A repaired file deserves a new try at its conversion, as a rebuilt one gets, also
        // when nothing else in it needed a repair.
        if (sound) {
            ForgetCollationUpgradeFailure(path);
            return;
        }
    } catch (const RuntimeError& error) {
        // A file that cannot even be opened, or a check that stumbles over a damaged page, is
        // as good as a failed check: its leaf pages may still hold rows.
        if (error.number != errCorrupt && error.number != errUnrecognizedFormat)
            throw;
    }
    outcome = SalvageDatabase(path, knownDefinitions);
}

#pragma once

#include "platform/engine/salvage.h"
#include "platform/engine/workspace.h"

#include <QSet>

// The database engine: the workgroup file and default account, the default workspace with
// its transactions, and the whole-file operations.
class DatabaseEngine {
public:
    DatabaseEngine();
    ~DatabaseEngine();

    QString SystemDB;    // path of the workgroup file
    QString DefaultUser; // account used when a connect text names none
    QString DefaultPassword;

    Workspace& Workspaces(int index);

    std::unique_ptr<Database> OpenDatabase(const QString& name, bool exclusive = false,
                                           bool readOnly = false,
                                           const QString& connect = QString());
    void BeginTrans() { Workspaces(0).BeginTrans(); }
    void CommitTrans() { Workspaces(0).CommitTrans(); }
    void Rollback() { Workspaces(0).Rollback(); }
    void Idle() {}

    // Writes a compacted copy of a closed data file to a new file.
    void CompactDatabase(const QString& source, const QString& destination,
                         const QString& locale = QString(), int options = 0,
                         const QString& password = QString());
    // Checks a data file through and through. A damaged file is replaced by a new one holding
    // every row that can still be read; the damaged file is kept beside it (salvage.h).
    void RepairDatabase(const QString& path);
    // The same, telling what a rebuild lost and where it kept the damaged file (nothing when the
    // file was sound). A file whose own definitions cannot be read is rebuilt with
    // knownDefinitions.
    void RepairDatabase(const QString& path, SalvageOutcome& outcome,
                        const QStringList& knownDefinitions = {});
    // Writes a consistent copy of a database file, as it stood at one moment, to a new file;
    // a destination that exists raises 3204. Nothing is left behind on failure.
    void CopyDatabase(const QString& source, const QString& destination);

    // Raises 3028 without a workgroup file and 3029 for a wrong name or password. A good
    // pair is remembered for the rest of the session.
    void checkAccount(const QString& user, const QString& password);

private:
    std::unique_ptr<Workspace> mDefault;
    QSet<QByteArray> mCheckedAccounts;
};

DatabaseEngine& DBEngine();

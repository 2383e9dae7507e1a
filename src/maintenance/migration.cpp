#include "maintenance/migration.h"

#include "maintenance/file_lookup.h"
#include "platform/app/app.h"
#include "platform/engine/dbengine.h"
#include "platform/engine/errors.h"
#include "platform/ui/msgbox.h"
#include "record_store/database_access.h"
#include "record_store/document_dates.h"
#include "record_store/existence_checks.h"
#include "record_store/node_statements.h"

#include <array>

namespace {

const QString kTitle = QStringLiteral("Migration...");
const QString kCrLf = QStringLiteral("\r\n");
const QString kUnable =
    QStringLiteral("Unable to migration the information due to the following:") + kCrLf;

// The name fields of a record, from the folder owner down to the document.
constexpr std::array<QString NodeRecord::*, 5> kNameFields{
    &NodeRecord::Folder_Owner, &NodeRecord::File_Cabinet, &NodeRecord::Hanging_Folder,
    &NodeRecord::File_Folder, &NodeRecord::Document};

// The personal identifier and password that every migrated account gets. The workgroup file
// keeps them only as hashes.
QString accountPID() {
    return App::Config(QStringLiteral("Migration/AccountPID"));
}

QString accountPassword() {
    return App::Config(QStringLiteral("Migration/AccountPassword"));
}

QString errorNumber(int number) {
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

// Adds the record's entry unless the catalogue holds it already. inserted tells whether the
// entry is in the catalogue now; a failure has shown its message.
void addEntry(const NodeRecord& record, bool& inserted) {
    switch (LookUpNodeRecord(record)) {
    case PathLookup::Free:
        InsertNodeRecord(record, inserted);
        break;
    case PathLookup::Taken:
        inserted = true;
        break;
    case PathLookup::Unreadable:
        inserted = false;
        break;
    }
}

// A text of the source without the zero characters that pad it, as an old program padded fields
// of a fixed width: they are no part of the name or comment, and nothing shows them.
QString unpadded(const QVariant& value) {
    QString text = value.toString();
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QChar(0))
        --end;
    qsizetype start = 0;
    while (start < end && text.at(start) == QChar(0))
        ++start;
    return text.mid(start, end - start);
}

// Adds the entries of one source row. Its values are all read first, so a row that cannot be
// read adds nothing. Every row starts from an empty record, so nothing of an earlier row is
// carried into it; a Null or empty name ends the row at the level above it.
void migrateRow(const Recordset& row, QString& previousOwner) {
    std::array<QString, 5> names;
    for (qsizetype level = 0; level < 5; ++level)
        names[level] = unpadded(row.Fields(EntryLevels().at(level)));
    const QString active = unpadded(row.Fields(QStringLiteral("Active_Document")));
    // Only the day counts: the date is written out and read back.
    const QDate date =
        ParseDocumentDate(FormatDocumentDate(row.Fields(QStringLiteral("Document_Date"))));
    const QString comments = unpadded(row.Fields(QStringLiteral("Comments")));
    const QString& owner = names[0];
    if (owner.isEmpty())
        return;

    NodeRecord record;
    record.Folder_Owner = owner;
    record.NodeLevel = NodeLevels::FolderOwner;
    bool inserted = false;
    addEntry(record, inserted);
    // The owner's rows below are migrated whether or not its own row could be added.
    inserted = true;

    if (owner != previousOwner) {
        previousOwner = owner;
        bool created = false;
        CreateWorkgroupUser(owner, accountPassword(), created);
    }

    for (qsizetype level = 1; level < 5 && inserted; ++level) {
        if (names[level].isEmpty())
            return;
        record.*kNameFields[level] = names[level];
        record.NodeLevel = EntryLevels().at(level);
        if (record.NodeLevel == NodeLevels::Document) {
            record.Active_Document = active;
            record.Document_Date = date;
            record.Comments = comments;
        }
        addEntry(record, inserted);
    }
}

} // namespace

void MigrateVersion2Data(const QString& folder, bool& tryAgain, bool& ok) {
    ok = false;
    tryAgain = false;
    try {
        std::unique_ptr<Database> source =
            OpenAsWorkgroupAccount(FileInFolder(folder, QStringLiteral("folders.mdb")), true);
        // A single table: every row is distinct in its whole, so all of them are read.
        std::unique_ptr<Recordset> rows =
            source->OpenRecordset(QStringLiteral("Select * from Records"), dbOpenSnapshot);
        rows->MoveFirst();
        QString previousOwner;
        while (!rows->Eof()) {
            migrateRow(*rows, previousOwner);
            rows->MoveNext();
        }
        // No duplicates are removed afterwards: the run inserts none of its own, and two rows
        // alike in their names are the user's own documents.
        rows->Close();
        source->Close();
        ok = true;
    } catch (const RuntimeError& error) {
        if (error.number == errFileNotFound) {
            MsgBox(kUnable + QStringLiteral("The data file, folders.mdb, was not found.") +
                       QStringLiteral(" Please locate the file and try again using the Tool menu."),
                   vbOKOnly + vbInformation, kTitle);
        } else if (error.number == errNoCurrentRecord) {
            const int answer =
                MsgBox(QStringLiteral("The data file, folders.mdb, has no information in it.") +
                           kCrLf + QStringLiteral("Do you want to try again?"),
                       vbYesNo + vbQuestion, kTitle);
            if (answer == vbYes)
                tryAgain = true;
            else
                MsgBox(QStringLiteral("Migration complete."), vbOKOnly + vbInformation, kTitle);
        } else {
            MsgBox(kUnable + errorNumber(error.number) + QStringLiteral(" - ") + error.description +
                       kCrLf +
                       QStringLiteral(" Please fix the problem and try again using the Tool menu."),
                   vbOKOnly + vbInformation, App::Title());
        }
    }
}

void CreateWorkgroupUser(const QString& userName, const QString& userPwd, bool& created) {
    created = false;
    const QString title = QStringLiteral("Error Adding User System Information");
    Workspace& workspace = DBEngine().Workspaces(0);
    User user = workspace.CreateUser(userName, accountPID(), userPwd);
    bool begun = false;
    try {
        workspace.BeginTrans();
        begun = true;
        workspace.Users().Append(user);
    } catch (const RuntimeError& error) {
        if (begun)
            workspace.Rollback();
        if (error.number == errAccountExists) {
            created = true;
            return;
        }
        MsgBox(QStringLiteral("Error: ") + QString::number(error.number) + QLatin1Char('-') +
                   error.description,
               vbOKOnly + vbCritical, title);
        return;
    }
    try {
        user.Groups().Append(user.CreateGroup(QStringLiteral("Users")));
        workspace.CommitTrans();
        created = true;
    } catch (const RuntimeError& error) {
        workspace.Rollback();
        MsgBox(error.description, vbOKOnly + vbCritical, title);
    }
}

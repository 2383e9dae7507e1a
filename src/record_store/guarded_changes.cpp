/*
 * Guards the writes that the windows request. Each public function first runs an existence look-up
 * or asks a Yes/No question, reports a refusal through refuse under one title, and only then calls
 * the node writers that set ok. An Unreadable look-up ends the call silently, because the look-up
 * has already shown its failure. Bulk deletions run inside RunAsOneAction, and an owner rename
 * pairs the new owner's row with the rename inside an engine transaction.
 */
#include "record_store/guarded_changes.h"

#include "platform/app/app.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"
#include "record_store/copy_and_paste.h"
#include "record_store/database_access.h"
#include "record_store/existence_checks.h"
#include "record_store/node_statements.h"

namespace {

const QString kRefusalTitle = QStringLiteral("User Entry Error!");

void refuse(const QString& text) {
    MsgBox(text, vbCritical, kRefusalTitle);
}

void refuseRename(const QString& currentName, const QString& newName) {
    refuse(QStringLiteral("Cannot rename ") + currentName +
           QStringLiteral(". The new name you specified, ") + newName +
           QStringLiteral(", already exists. Please specify a different name."));
}

bool confirmed(const QString& question, const QString& title) {
    // vbDefaultButton1 makes Yes the default button; only an explicit vbYes answer counts as
    // consent.
    return MsgBox(question, vbYesNo + vbDefaultButton1, title) == vbYes;
}

QString ownName(const NodeRecord& entry) {
    QString name;
    bool isEntry = false;
    // GetNodeName gives the entry's name at its own level; the isEntry flag it also returns is
    // discarded.
    GetNodeName(entry, name, isEntry);
    return name;
}

// The new owner's row and the rename of the old owner's rows are kept or lost together: a
// crash between them must not leave an empty owner beside the old one.
void renameOwnerInOneTransaction(const NodeRecord& owner, const QString& newName, bool& ok) {
    try {
        DBEngine().BeginTrans();
        // Held open so that the data file's session, and with it the transaction, outlives
        // the two writers' own opens.
        const std::unique_ptr<Database> session = OpenDataFile();
        bool inserted = false;
        AddFolderOwnerRecord(newName, inserted);
        // When the insert fails, the rename is skipped and ok keeps the false that
        // RenameFolderOwner set before calling, so the branch below rolls back.
        if (inserted)
            RenameNodeRecord(owner, newName, ok);
        // ok is false when either step failed, and Rollback then drops both, so neither the new
        // owner row nor a partial rename stays.
        if (ok)
            DBEngine().CommitTrans();
        else
            DBEngine().Rollback();
    } catch (const RuntimeError& error) {
        // ok is cleared before the rollback, so the caller sees a failure even when the rename
        // itself had already reported success.
        ok = false;
        DBEngine().Rollback();
        MsgBox(WriterFailureMessage(error.description), vbCritical, App::Title());
    }
}

// The question before a deletion: one for the selected documents, or one naming the entry.
bool confirmedDelete(const NodeRecord& entry) {
    // Documents are deleted from a multi-selection, so their question is plural and names none of
    // them.
    if (entry.NodeLevel == NodeLevels::Document)
        return confirmed(
            QStringLiteral("Are you sure you want to delete the selected document(s)?"),
            QStringLiteral("Confirm Document Delete"));
    return confirmed(QStringLiteral("Are you sure you want to delete ") + ownName(entry) +
                         QStringLiteral(", with all its contents?"),
                     QStringLiteral("Confirm Folder Delete"));
}

} // namespace

void EditDocumentRecord(const NodeRecord& oldDocument, const NodeRecord& newDocument, bool& ok) {
    ok = false;
    // Both records stand for the document, whatever level the caller left in them.
    NodeRecord former = oldDocument;
    former.NodeLevel = NodeLevels::Document;
    NodeRecord edited = newDocument;
    edited.NodeLevel = NodeLevels::Document;

    // Only these five fields count as a change. An edit that keeps the name and alters only, say,
    // the link type is refused as changing nothing.
    const bool otherFieldsChanged =
        former.Document_Date != edited.Document_Date ||
        former.Active_Document != edited.Active_Document ||
        former.Document_Link_HadDocumentLink != edited.Document_Link_HadDocumentLink ||
        former.Document_Link != edited.Document_Link || former.Comments != edited.Comments;
    bool allowed = false;
    // With an unchanged name the row would find itself, so no look-up runs and only a changed
    // field allows the edit.
    if (former.Document == edited.Document) {
        allowed = otherFieldsChanged;
    } else {
        // The database ignores case, so a new name differing only in case finds the row itself.
        const PathLookup lookup = LookUpNodeRecord(edited);
        // The look-up has already shown the read failure; ok stays false.
        if (lookup == PathLookup::Unreadable)
            return;
        allowed = lookup == PathLookup::Free;
    }
    if (!allowed) {
        // One message covers both refusals: nothing changed, or the new name is already stored.
        refuse(QStringLiteral("Cannot rename/edit ") + former.Document +
               QStringLiteral(". The exact information you specified for ") + edited.Document +
               QStringLiteral(" already exists. Please edit the information or press Cancel to "
                              "exit."));
        return;
    }
    // former selects the stored row and edited supplies its new values.
    UpdateNodeRecord(former, edited, ok);
}

void RenameNodeChecked(const NodeRecord& entry, const QString& newName, bool& ok) {
    ok = false;
    // Free renames; Taken refuses with both names; Unreadable leaves ok false with nothing more
    // shown.
    switch (LookUpNodeName(entry, newName)) {
    case PathLookup::Free:
        RenameNodeRecord(entry, newName, ok);
        break;
    case PathLookup::Taken:
        refuseRename(ownName(entry), newName);
        break;
    case PathLookup::Unreadable:
        break;
    }
}

void AddNodeChecked(const NodeRecord& node, const QString& name, bool& ok) {
    ok = false;
    switch (LookUpNodeName(node, name)) {
    case PathLookup::Free:
        InsertNodeRecord(node, ok);
        break;
    case PathLookup::Taken:
        // The refusal names the requested name, not the entry's current one.
        refuse(QStringLiteral("Cannot add ") + name + QStringLiteral(". The name already exists.") +
               QStringLiteral(" Please specify a different name."));
        break;
    case PathLookup::Unreadable:
        break;
    }
}

void DeleteNodeConfirmed(const NodeRecord& entry, bool ask, bool& deleted) {
    deleted = false;
    if (ask && !confirmedDelete(entry))
        return;
    DeleteNodeRecord(entry, deleted);
}

void DeleteNodesConfirmed(const QList<NodeRecord>& entries, bool ask, bool& deleted) {
    deleted = false;
    // An empty list returns at once, with no question and deleted false; otherwise only the first
    // entry's question is asked.
    if (entries.isEmpty() || (ask && !confirmedDelete(entries.first())))
        return;
    // The question is answered before the action begins, so that no lock waits on the user.
    deleted = RunAsOneAction([&] {
        for (const NodeRecord& entry : entries) {
            bool done = false;
            DeleteNodeRecord(entry, done);
            // A failed deletion ends the loop at once and makes the action's result false, so
            // later entries are never tried.
            if (!done)
                return false;
        }
        return true;
    });
}

void DeleteFolderOwnerConfirmed(const NodeRecord& owner, bool ask, bool& ok) {
    ok = false;
    if (ask && !confirmed(QStringLiteral("Are you sure you want to delete ") + ownName(owner) +
                              QStringLiteral(" with all its related contents?"),
                          QStringLiteral("Confirm Folder Owner Delete")))
        return;
    DeleteNodeRecord(owner, ok);
}

void AddFolderOwnerRecord(const QString& name, bool& ok) {
    ok = false;
    // Only Folder_Owner and the level are set; the other name fields keep their default values.
    NodeRecord owner;
    owner.Folder_Owner = name;
    owner.NodeLevel = NodeLevels::FolderOwner;
    InsertNodeRecord(owner, ok);
}

void RenameFolderOwner(const NodeRecord& owner, const QString& newName, bool& ok) {
    ok = false;
    switch (LookUpNodeName(owner, newName)) {
    case PathLookup::Free:
        // Only a free name reaches the transaction, which inserts the new owner row and renames
        // the old owner's rows.
        renameOwnerInOneTransaction(owner, newName, ok);
        break;
    case PathLookup::Taken:
        refuseRename(owner.Folder_Owner, newName);
        break;
    case PathLookup::Unreadable:
        break;
    }
    // DoEvents runs on every path, refusals and read failures included, so the window handles
    // pending events before control returns.
    DoEvents();
}

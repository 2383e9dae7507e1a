/*
 * Rebuilds the entry that a record list row stands for from the stored values kept under
 * kRecordListRowRole, decoding names back to typed form.
 */
#include "printing/record_list.h"

#include "printing/print_kinds.h"
#include "record_store/encoding.h"

#include <QTreeWidgetItem>

NodeRecord EntryOfRow(const QTreeWidgetItem& row, int kind) {
    const QVariantMap stored = row.data(0, kRecordListRowRole).toMap();
    const auto name = [&](const QString& column) {
        return DecodeSpecialChars(stored.value(column));
    };
    NodeRecord entry;
    entry.NodeLevel = PrintedLevel(kind);
    entry.Folder_Owner = name(NodeLevels::FolderOwner);
    entry.File_Cabinet = name(NodeLevels::FileCabinet);
    // Label kinds run from documents (0) to file cabinets (3), so a smaller kind fills more
    // levels; kind 1 fills down to the file folder and leaves document fields default.
    if (kind <= kHangingFolderLabels)
        entry.Hanging_Folder = name(NodeLevels::HangingFolder);
    if (kind <= kFileFolderLabels)
        entry.File_Folder = name(NodeLevels::FileFolder);
    if (kind == kDocumentLabels) {
        entry.Document = name(NodeLevels::Document);
        entry.Active_Document = stored.value(QStringLiteral("Active_Document")).toString();
        entry.Document_Date = stored.value(QStringLiteral("Document_Date")).toDate();
        entry.Comments = name(QStringLiteral("Comments"));
    }
    return entry;
}

// The record list: the entries one level below the print window's node, with their names
// decoded for display and the values they were read with kept beside them.
#include "printing/frmPrint.h"

#include "platform/app/app.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "printing/print_statements.h"
#include "printing/record_list.h"
#include "record_store/database_access.h"
#include "record_store/document_dates.h"
#include "record_store/encoding.h"
#include "shell/list_cells.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

// The columns of each label kind's list: the record column and its header.
struct ListColumn {
    const char* field;
    const char* header;
};

// Returns the first N entries of all, where N is looked up from the kind's text: "0" keeps all
// eight, "1" the four up to File_Folder, "2" three, and "3" two (Folder_Owner and File_Cabinet).
// Any other text gives 0, so the list is empty and FillRecordList builds a list with no columns.
QList<ListColumn> columnsOfKind(const QString& kind) {
    const QList<ListColumn> all{
        {"Folder_Owner", "Folder Owner"},
        {"File_Cabinet", "File Cabinet"},
        {"Hanging_Folder", "Hanging Folder"},
        {"File_Folder", "File Folder"},
        {"Document", "Document"},
        {"Active_Document", "Active?"},
        {"Document_Date", "Doc. Date"},
        {"Comments", "Comments"},
    };
    static const QHash<QString, int> counts{{QStringLiteral("0"), 8},
                                            {QStringLiteral("1"), 4},
                                            {QStringLiteral("2"), 3},
                                            {QStringLiteral("3"), 2}};
    return all.mid(0, counts.value(kind, 0));
}

// Document_Date values go through the date formatter and every other field is decoded, so a cell's
// text can differ from the value stored on its row.
QString cellText(const QString& field, const QVariant& value) {
    if (field == QLatin1String("Document_Date"))
        return FormatDocumentDate(value);
    return DecodeSpecialChars(value);
}

} // namespace

// Rebuilds ListView1 from scratch for kind. Columns and headers come first, then one row for each
// record that RecordListStatement returns under gCurrentNode.
void frmPrint::FillRecordList(const QString& kind) {
    ListView1->clear();
    ListView1->setColumnCount(0);
    ListView1->setIconSize(QSize(16, 16));
    ListView1->sortByColumn(0, Qt::AscendingOrder);

    const QList<ListColumn> columns = columnsOfKind(kind);
    QStringList headers;
    for (const ListColumn& column : columns)
        headers.append(QLatin1String(column.header));
    ListView1->setColumnCount(static_cast<int>(headers.size()));
    ListView1->setHeaderLabels(headers);
    // The widget's current width is split evenly, e.g. 800 pixels over 4 columns gives 200 each.
    // The guard skips the division when the kind has no columns.
    if (!columns.isEmpty()) {
        const int width = ListView1->width() / static_cast<int>(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            ListView1->header()->resizeSection(i, width);
    }

    std::unique_ptr<Database> db;
    std::unique_ptr<Recordset> rows;
    try {
        const SqlPiece statement = RecordListStatement(kind, gCurrentNode);
        db = DBEngine().Workspaces(0).OpenDatabase(DataFilePath(), false, false, mConnect);
        rows = db->OpenRecordset(statement.text, dbOpenSnapshot, statement.params);
    } catch (const RuntimeError& error) {
        SetMousePointer(this, vbDefault);
        MsgBox(ReaderFailureLines(error.description) + QStringLiteral("\r\n"),
               vbOKOnly + vbCritical, App::Title());
        return;
    }

    QList<QTreeWidgetItem*> items;
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
        auto* item = new QTreeWidgetItem;
        // The raw field values, keyed by field name, are kept on column 0 under
        // kRecordListRowRole. cmdPrint_Click reads them back to mark a chosen row's records, so
        // marking works from the values as read rather than from the decoded text.
        QVariantMap stored;
        for (int i = 0; i < columns.size(); ++i) {
            const QString field = QLatin1String(columns.at(i).field);
            const QVariant value = rows->Fields(field);
            stored.insert(field, value);
            SetListCell(*item, i, cellText(field, value));
        }
        // Every row gets the same FolderOwner icon, whatever the kind.
        item->setIcon(0, imlSmallIcons.value(QStringLiteral("FolderOwner")));
        item->setData(0, kRecordListRowRole, stored);
        items.append(item);
        DBEngine().Idle();
    }
    // Rows are built first and added to the widget in a single call.
    ListView1->addTopLevelItems(items);
    rows->Close();
    db->Close();
    DoEvents();
    SetMousePointer(this, vbDefault);
}

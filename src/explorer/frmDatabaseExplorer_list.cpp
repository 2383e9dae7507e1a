// The document list: filling it for a file folder, its columns, and its mouse, key and focus
// handlers.
#include "explorer/document_row_item.h"
#include "explorer/document_rows.h"
#include "explorer/frmDatabaseExplorer.h"
#include "explorer/look_settings.h"

#include "platform/app/app.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "platform/ui/twips.h"
#include "record_store/database_access.h"
#include "record_store/document_dates.h"
#include "record_store/encoding.h"
#include "shell/list_cells.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace {

// SetupListColumns takes both the column count and the header labels from this list.
const QStringList kColumnHeaders{QStringLiteral("Document"), QStringLiteral("Active?"),
                                 QStringLiteral("Doc. Date"), QStringLiteral("Comments")};

} // namespace

void frmDatabaseExplorer::clearList() {
    ListView1->clear();
}

// The rows are matched on all four folder names. If reading fails, the list stays empty, the title
// stays blank and the status keeps the fetching text, because the error path returns before either
// is set.
void frmDatabaseExplorer::ShowDocuments(const NodeRecord& folder) {
    SetMousePointer(this, vbHourglass);
    clearList();
    setListTitle(QString());
    setStatusText(QStringLiteral("Fetching the file folders for Hanging Folder: ") +
                  folder.Hanging_Folder + QStringLiteral(". Please wait..."));
    // Lets the cleared list and the new status text be painted before the query runs.
    DoEvents();
    AttachImageLists();
    qint32 count = 0;
    try {
        const std::unique_ptr<Database> db = OpenDataFile();
        // Names are encoded before the query so they match their stored form; the displayed cells
        // are decoded again below.
        const std::unique_ptr<Recordset> rows = db->OpenRecordset(
            QStringLiteral(
                "Select * from records  where [Folder_Owner] = ? and [File_Cabinet] = ? and "
                "[Hanging_Folder] = ? and [File_Folder] = ? and Document IS NOT NULL Order by "
                "[Folder_Owner], [File_Cabinet], [Hanging_Folder], [File_Folder], [Document]"),
            dbOpenSnapshot,
            {EncodeSpecialChars(folder.Folder_Owner), EncodeSpecialChars(folder.File_Cabinet),
             EncodeSpecialChars(folder.Hanging_Folder), EncodeSpecialChars(folder.File_Folder)});
        // The rows go in unsorted and are sorted once; a sort chosen by a header click stays
        // in force.
        const bool sorted = ListView1->isSortingEnabled();
        // With sorting on, each inserted row would be placed into order one by one; turning it off
        // means the batch is added as it comes.
        ListView1->setSortingEnabled(false);
        QList<QTreeWidgetItem*> items;
        for (; !rows->Eof(); rows->MoveNext()) {
            // Read once because it feeds both the visible cell and the stored map.
            const QVariant comments = rows->Fields(QStringLiteral("Comments"));
            auto* item = new DocumentRowItem;
            const QStringList cells{
                DecodeSpecialChars(rows->Fields(QStringLiteral("Document"))),
                rows->Fields(QStringLiteral("Active_Document")).toString(),
                FormatDocumentDate(rows->Fields(QStringLiteral("Document_Date"))),
                DecodeSpecialChars(comments)};
            for (int column = 0; column < cells.size(); ++column)
                SetListCell(*item, column, cells.at(column));
            item->setIcon(0, imlSmallIcons.value(QStringLiteral("Document")));
            // The raw field values, undecoded and with the date unformatted, are kept on the item
            // under kDocumentRowRole alongside the display text.
            item->setData(
                0, kDocumentRowRole,
                QVariantMap{{QStringLiteral("Document"), rows->Fields(QStringLiteral("Document"))},
                            {QStringLiteral("Active_Document"),
                             rows->Fields(QStringLiteral("Active_Document"))},
                            {QStringLiteral("Document_Date"),
                             rows->Fields(QStringLiteral("Document_Date"))},
                            {QStringLiteral("Comments"), comments}});
            items.append(item);
            ++count;
            DBEngine().Idle();
        }
        ListView1->addTopLevelItems(items);
        // Restores the earlier setting; if sorting was on, the whole batch is sorted once by the
        // current column and order.
        ListView1->setSortingEnabled(sorted);
        // Turning sorting off has also made the headers unclickable.
        ListView1->header()->setSectionsClickable(true);
    } catch (const RuntimeError& error) {
        // The pointer is reset before the modal message, and the method returns without setting
        // the title or the count.
        SetMousePointer(this, vbDefault);
        MsgBox(ReaderFailureLines(error.description) + QStringLiteral("\r\n"), vbCritical,
               App::Title());
        return;
    }
    DoEvents();
    setListTitle(QStringLiteral("Contents of: ") + folder.Folder_Owner + QLatin1Char('\\') +
                 folder.File_Cabinet + QLatin1Char('\\') + folder.Hanging_Folder +
                 QLatin1Char('\\') + folder.File_Folder);
    // The leading blank and the plural both depend on count: 0 gives " 0 document found.", 1 gives
    // " 1 document found.", and 3 gives " 3 documents found."
    setStatusText(
        QLatin1Char(' ') + QString::number(count) +
        (count <= 1 ? QStringLiteral(" document found.") : QStringLiteral(" documents found.")));
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::SetupListColumns() {
    ListView1->setColumnCount(kColumnHeaders.size());
    ListView1->setHeaderLabels(kColumnHeaders);
    // For example, 800 pixels of room gives each of the four columns 200 pixels; saved widths then
    // override these values.
    const int quarter = ListView1->contentsRect().width() / 4;
    for (int column = 0; column < kColumnHeaders.size(); ++column)
        ListView1->setColumnWidth(column, quarter);
    applySavedColumnWidths();
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::applySavedColumnWidths() {
    // Without look-and-feel preservation the quarter widths set just before this call remain.
    if (!PreservesLookAndFeel())
        return;
    // Keys are numbered from 1 while column indexes start at 0, which is the same numbering the
    // exit uses when it saves them.
    for (int column = 1; column <= ListView1->columnCount(); ++column) {
        // Widths are saved in twips. One too narrow to grab would hide its column for good, as
        // the exit saves it again: it counts as no width at all.
        const auto twips = SavedTwips(QStringLiteral("LV1_Column %1").arg(column));
        // A width that converts to fewer pixels than the header's minimum section size is skipped,
        // so that column keeps its quarter width.
        if (twips && Twips::toPixelsX(*twips) >= ListView1->header()->minimumSectionSize())
            ListView1->setColumnWidth(column - 1, Twips::toPixelsX(*twips));
    }
}

// The order toggles on every header click, whichever column is clicked: clicking Document and then
// Comments sorts Comments in the opposite order to the one Document was given.
void frmDatabaseExplorer::ListView1_ColumnClick(int column) {
    // One order for the whole list: every header click flips it.
    mListSortOrder =
        mListSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // Sorting may have been switched off by ShowDocuments, so it is turned back on before sorting.
    ListView1->setSortingEnabled(true);
    ListView1->sortByColumn(column, mListSortOrder);
}

void frmDatabaseExplorer::ListView1_DblClick() {
    // Double-clicking a row runs the Rename action, whose menu label reads Modify while the list
    // has focus.
    runMenuItem(mnuRename);
}

void frmDatabaseExplorer::ListView1_GotFocus() {
    // Gaining focus relabels Rename as Modify and shows and enables both Open items. Losing focus
    // restores only the label, so Open stays visible and enabled.
    mnuRename->setText(QStringLiteral("&Modify"));
    mnuPopupRename->setText(QStringLiteral("Modify"));
    for (QAction* open : {mnuOpen, mnuPopupOpen}) {
        open->setVisible(true);
        open->setEnabled(true);
    }
}

void frmDatabaseExplorer::ListView1_LostFocus() {
    mnuRename->setText(QStringLiteral("&Rename"));
    mnuPopupRename->setText(QStringLiteral("Rename"));
}

void frmDatabaseExplorer::ListView1_KeyDown(int keyCode, int) {
    // All keys other than Delete are ignored.
    if (keyCode == Qt::Key_Delete)
        runMenuItem(mnuDelete);
}

void frmDatabaseExplorer::ListView1_MouseDown(int button, int, const QPoint& position) {
    if (button != Qt::RightButton)
        return;
    SetMousePointer(this, vbHourglass);
    // With a selection, the popup opens at the click point mapped from the viewport to the screen.
    // If rows exist but none is selected, a message is shown instead. An empty list does nothing.
    if (!ListView1->selectedItems().isEmpty()) {
        SetMousePointer(this, vbDefault);
        showPopupAt(ListView1->viewport()->mapToGlobal(position));
    } else if (ListView1->topLevelItemCount() > 0) {
        SetMousePointer(this, vbDefault);
        MsgBox(QStringLiteral("Please select a record."), vbCritical,
               QStringLiteral("User Error."));
    }
    // Also covers the empty-list case, where neither branch reset the pointer.
    SetMousePointer(this, vbDefault);
}

void frmDatabaseExplorer::ListView1_OLEStartDrag() {
    // Marks the current drag as starting from the list rather than from the tree.
    mDragFromTree = false;
}

// The kinds of search, the Find button's checks and the search itself.
#include "search/frmFind.h"

#include "platform/app/app.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/dbengine.h"
#include "platform/ui/events.h"
#include "platform/ui/msgbox.h"
#include "platform/ui/pointer.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"
#include "record_store/fill_node_record.h"
#include "search/date_picker.h"
#include "search/look_in_node.h"
#include "search/result_list_model.h"
#include "search/search_kinds.h"
#include "search/search_pattern.h"
#include "shell/window_helpers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>

namespace {

// This is the one message for every refused entry: no kind, empty or invalid text, or a pattern
// the engine cannot read.
void refuseEntry() {
    MsgBox(QStringLiteral("Incorrect entry or invalid pattern string.  Please enter a value."),
           vbCritical, QStringLiteral("User Entry Error!"));
}

} // namespace

void frmFind::cmbFolderType_Click() {
    try {
        // The defaults are set first, so text that names no kind leaves the dates and the active
        // filter disabled and the caption plain.
        Label3->setText(QStringLiteral("&Named"));
        DTStart->setEnabled(false);
        DTEnd->setEnabled(false);
        frmActiveDocuments->setEnabled(false);
        if (const SearchKind* kind = FindSearchKind(cmbFolderType->currentText())) {
            Label3->setText(kind->textCaption);
            DTStart->setEnabled(kind->dates);
            DTEnd->setEnabled(kind->dates);
            // The active filter is enabled only for document kinds.
            frmActiveDocuments->setEnabled(kind->documents());
        }
        // The caption's new text may be wider, so the captions are fitted again.
        fitCaptions();
        // The headers and the count of the last search stay until the next search.
        mResults->clearRows();
    } catch (...) {
    }
}

void frmFind::cmdRun_Click() {
    try {
        DoEvents();
        const QString kind = TrimText(cmbFolderType->currentText());
        // The kind's text goes through the same pattern check as the search text.
        if (kind.isEmpty() || !IsValidSearchPattern(kind)) {
            SetMousePointer(this, vbDefault);
            cmbFolderType->setFocus();
            refuseEntry();
            return;
        }
        // The text is trimmed in place, so the box shows exactly what is searched for.
        mlocate->setText(TrimText(mlocate->text()));
        const QString text = mlocate->text();
        // A pattern that the engine cannot read is the user's entry, not the data file's fault.
        const bool unreadable =
            !optPatternMatching[0]->isChecked() && !StoredSearchPatterns(text).has_value();
        if (text.isEmpty() || !IsValidSearchPattern(text) || unreadable) {
            SetMousePointer(this, vbDefault);
            // Selecting the whole text lets the user type over it at once.
            mlocate->setSelection(0, static_cast<int>(text.size()));
            mlocate->setFocus();
            refuseEntry();
            return;
        }
        QDate start;
        QDate end;
        const SearchKind* searchKind = FindSearchKind(kind);
        // Dates are read only for kinds that use them. Other kinds search with
        // default-constructed, invalid dates.
        if (searchKind && searchKind->dates) {
            // A picker that still has the focus shows what was typed into it: it shows the date
            // that typing holds, so that the search runs on the dates in sight.
            DTStart->interpretText();
            DTEnd->interpretText();
            start = DTStart->date();
            end = DTEnd->date();
            // Equal dates pass, so a one-day range is allowed.
            if (start > end) {
                SetMousePointer(this, vbDefault);
                DTStart->setFocus();
                MsgBox(QStringLiteral(
                           "Incorrect Entry!. Start date must be less or equal to End date."),
                       vbCritical, App::Title());
                return;
            }
        }
        SetMousePointer(this, vbHourglass);
        // The selected node becomes the search location in gCurrentNode. With no node selected,
        // the search starts at the root.
        if (QTreeWidgetItem* node = selectedNode())
            FillNodeRecordFromTree(LookInNode(node), gCurrentNode);
        else
            gCurrentNode.NodeLevel = NodeLevels::Root;
        RunSearch(kind, text, start, end);
    } catch (...) {
    }
    SetMousePointer(this, vbDefault);
}

void frmFind::RunSearch(const QString& kindText, const QString& searchText, const QDate& startDate,
                        const QDate& endDate) {
    const SearchKind* kind = FindSearchKind(kindText);
    // The headers are cleared and the icon set before the kind is checked, so an unknown kind
    // leaves an empty list.
    mResults->setHeaders({});
    mResults->setRowIcon(imlSmallIcons.value(QStringLiteral("FolderOwner")));
    if (!kind) {
        SetMousePointer(this, vbDefault);
        return;
    }
    // Folder rows are handled one at a time; documents can be deleted together.
    ListView1->setSelectionMode(kind->documents() ? QAbstractItemView::ExtendedSelection
                                                  : QAbstractItemView::SingleSelection);
    SearchRequest request;
    request.text = searchText;
    request.wholeWord = optPatternMatching[0]->isChecked();
    // Option 1 means active only and option 2 inactive only; otherwise all documents are searched.
    request.active = optActiveDocumentsOnly[1]->isChecked()   ? ActiveFilter::ActiveOnly
                     : optActiveDocumentsOnly[2]->isChecked() ? ActiveFilter::InactiveOnly
                                                              : ActiveFilter::All;
    request.start = startDate;
    request.end = endDate;
    request.location = gCurrentNode;
    const SearchQuery query = BuildSearchQuery(*kind, request);

    // The kind's prefix and the search text are kept together in a global.
    gSelectedRecordsText = kind->prefix + searchText;
    mResults->setHeaders(ResultHeaders(*kind));
    // The columns are shared out at once because the new headers may change their number.
    shareColumnWidths();

    qint32 count = 0;
    try {
        const std::unique_ptr<Database> db = OpenDataFile();
        std::unique_ptr<Recordset> rows =
            db->OpenRecordset(query.sql, dbOpenSnapshot, query.params);
        // The table's columns in the list's order; those the kind does not read stay -1.
        int fields[8];
        // Columns 0 to 4 are the path names, 5 the active flag, 6 the date and 7 the comments. A
        // column missing from the recordset also gets -1 from indexOf. For example, a kind with
        // columnCount 5 reads only the names, leaving active and comments empty and the date
        // invalid.
        for (int column = 0; column < 8; ++column)
            fields[column] =
                column < kind->columnCount
                    ? static_cast<int>(rows->FieldNames().indexOf(ResultColumns().at(column)))
                    : -1;
        const auto text = [&rows](int field) {
            return field < 0 ? QString() : rows->Fields(field).toString();
        };
        QList<ResultRow> found;
        found.reserve(rows->RecordCount());
        for (; !rows->Eof(); rows->MoveNext()) {
            ResultRow row;
            for (int column = 0; column < 5; ++column)
                row.names[column] = text(fields[column]);
            row.active = text(fields[5]);
            if (fields[6] >= 0)
                row.date = rows->Fields(fields[6]).toDate();
            row.comments = text(fields[7]);
            found.append(std::move(row));
            ++count;
            DBEngine().Idle();
        }
        // The recordset is released before the rows reach the model.
        rows.reset();
        mResults->appendRows(std::move(found));
    } catch (const RuntimeError& error) {
        SetMousePointer(this, vbDefault);
        MsgBox(ReaderFailureLines(error.description) + QStringLiteral("\r\n"), vbCritical,
               App::Title());
        return;
    }
    DoEvents();
    // The count text goes to both the label and the message panel.
    setCountText(ObjectCountText(count));
    SetMousePointer(this, vbDefault);
}

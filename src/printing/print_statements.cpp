/*
 * Builds the parameterized SQL of the print window's record list, reports and labels, each a
 * SqlPiece of statement text and bound values. Condition gathers location terms, placeDownTo feeds
 * it the node's names from the top level down, and labelRows gives each label kind its select,
 * where its location stops and which columns must be filled. Every term appends its text and its
 * value together, so placeholders and params stay in the same order. An unknown report or label
 * kind yields an empty SqlPiece.
 */
#include "printing/print_statements.h"

#include "printing/print_kinds.h"
#include "record_store/encoding.h"

namespace {

// "[Column] = ?" terms joined by " and ", one per column, bound to the node's stored names.
struct Condition {
    QString text;
    QVariantList params;

    // The first term opens the where clause and later ones join with and; the name is bound
    // encoded, the form the table stores.
    void equals(const QString& column, const QString& name) {
        text += (text.isEmpty() ? QStringLiteral(" where [") : QStringLiteral(" and [")) + column +
                QStringLiteral("] = ?");
        params.append(EncodeSpecialChars(name));
    }
    // Always opens with and, so at least one equals call must have opened the where clause before
    // it.
    void filled(const QString& column) {
        text += QStringLiteral(" and [") + column + QStringLiteral("] IS NOT NULL");
    }
};

// The node's names from the owner down to the given level.
void placeDownTo(Condition& condition, const NodeRecord& node, const QString& level) {
    // Stops after level; a level not among EntryLevels adds a term for every level.
    for (const QString& column : EntryLevels()) {
        condition.equals(column, NameAt(node, column));
        if (column == level)
            return;
    }
}

// A label kind's statement before its condition, the lowest level that its location
// condition names, and the columns its rows have filled.
struct LabelRows {
    QString select;
    QString place;
    QStringList filled;
};

// Each kind stops its location one level above what it prints and requires every column from the
// cabinet down to the printed level filled; file folder labels, for instance, bind owner, cabinet
// and hanging folder names.
LabelRows labelRows(int kind) {
    switch (kind) {
    case kDocumentLabels:
        return {QStringLiteral(
                    "Select Distinct Document, File_Folder, Hanging_Folder, File_Cabinet from "
                    "records"),
                NodeLevels::FileFolder,
                {NodeLevels::FileCabinet, NodeLevels::HangingFolder, NodeLevels::FileFolder,
                 NodeLevels::Document}};
    case kFileFolderLabels:
        return {QStringLiteral(
                    "Select Distinct File_Folder, Hanging_Folder, File_Cabinet from records"),
                NodeLevels::HangingFolder,
                {NodeLevels::FileCabinet, NodeLevels::HangingFolder, NodeLevels::FileFolder}};
    case kHangingFolderLabels:
        return {QStringLiteral("Select Distinct Hanging_Folder, File_Cabinet from records"),
                NodeLevels::FileCabinet,
                {NodeLevels::FileCabinet, NodeLevels::HangingFolder}};
    case kFileCabinetLabels:
        return {QStringLiteral("Select Distinct File_Cabinet from records"),
                NodeLevels::FolderOwner,
                {NodeLevels::FileCabinet}};
    default:
        return {};
    }
}

} // namespace

SqlPiece RecordListStatement(const QString& kind, const NodeRecord& node) {
    QString select;
    // Only "0" to "3" choose a select; documents are listed as whole rows, higher levels as
    // distinct name paths.
    if (kind == QLatin1String("0"))
        select = QStringLiteral("Select [Document], [Active_Document], [Document_Date], "
                                "[Comments], [File_Folder], [Hanging_Folder], [File_Cabinet], "
                                "[Folder_Owner] from records");
    else if (kind == QLatin1String("1"))
        select = QStringLiteral("Select Distinct [File_Folder], [Hanging_Folder], [File_Cabinet], "
                                "[Folder_Owner] from records");
    else if (kind == QLatin1String("2"))
        select = QStringLiteral(
            "Select Distinct [Hanging_Folder], [File_Cabinet], [Folder_Owner] from records");
    else if (kind == QLatin1String("3"))
        select = QStringLiteral("Select Distinct [File_Cabinet], [Folder_Owner] from records");

    // The node's own column first, then its ancestors; the filled column below it leaves out
    // the rows that describe the node itself.
    Condition condition;
    const QStringList levels = EntryLevels();
    const qsizetype depth = levels.indexOf(node.NodeLevel);
    // A node at the lowest level, or at no entry level, gets no condition at all. For a hanging
    // folder node the terms are its hanging folder, cabinet and owner names, then the file folder
    // column IS NOT NULL.
    if (depth >= 0 && depth < levels.size() - 1) {
        for (qsizetype i = depth; i >= 0; --i)
            condition.equals(levels.at(i), NameAt(node, levels.at(i)));
        condition.filled(levels.at(depth + 1));
    }
    return {select + condition.text, condition.params};
}

SqlPiece ReportStatement(int kind, const NodeRecord& node) {
    const QString select = QStringLiteral("Select [Folder_Owner], File_Cabinet, Hanging_Folder, "
                                          "File_Folder, Document, [Comments] from records");
    Condition condition;
    QString order;
    // Each report binds the node's names down to the level above the one it lists and requires
    // that level filled; the document report requires all four levels filled, dropping rows with
    // any name missing.
    switch (kind) {
    case kFileCabinetReport:
        placeDownTo(condition, node, NodeLevels::FolderOwner);
        condition.filled(NodeLevels::FileCabinet);
        order = QStringLiteral(" Order by [File_Cabinet]");
        break;
    case kHangingFolderReport:
        placeDownTo(condition, node, NodeLevels::FileCabinet);
        condition.filled(NodeLevels::HangingFolder);
        order = QStringLiteral(" Order by [Hanging_folder]");
        break;
    case kFileFolderReport:
        placeDownTo(condition, node, NodeLevels::HangingFolder);
        condition.filled(NodeLevels::FileFolder);
        order = QStringLiteral(" Order by [File_Folder]");
        break;
    case kDocumentReport:
        placeDownTo(condition, node, NodeLevels::FileFolder);
        for (const QString& column : {NodeLevels::FileCabinet, NodeLevels::HangingFolder,
                                      NodeLevels::FileFolder, NodeLevels::Document})
            condition.filled(column);
        order = QStringLiteral(" Order by Document");
        break;
    default:
        return {};
    }
    return {select + condition.text + order, condition.params};
}

SqlPiece LabelStatement(int kind, const NodeRecord& node) {
    const LabelRows rows = labelRows(kind);
    if (rows.select.isEmpty())
        return {};
    Condition condition;
    placeDownTo(condition, node, rows.place);
    for (const QString& column : rows.filled)
        condition.filled(column);
    return {rows.select + condition.text, condition.params};
}

SqlPiece MarkedLabelStatement(int kind, const QList<qint64>& counters) {
    const LabelRows rows = labelRows(kind);
    if (rows.select.isEmpty())
        return {};
    const SqlPiece among = CountersIn(counters);
    // No location condition: rows are chosen by mark and Counter alone. The true for Record_Marked
    // leads params because its placeholder precedes the Counter list's.
    return {rows.select + QStringLiteral(" where [Record_Marked] = ? and ") + among.text,
            QVariantList{true} + among.params};
}

SqlPiece RecordListEntryRows(const QVariantMap& stored, int kind) {
    if (kind == kDocumentLabels)
        return DocumentCondition(stored);
    SqlPiece condition;
    QStringList terms;
    // Values are bound as the list read them, without encoding again. The text carries no leading
    // where, so the caller supplies one; there is one term per column from the printed level up.
    for (const QString& column : ColumnsUpFrom(PrintedLevel(kind))) {
        terms.append(QLatin1Char('[') + column + QStringLiteral("] = ?"));
        condition.params.append(stored.value(column));
    }
    condition.text = terms.join(QStringLiteral(" and "));
    return condition;
}

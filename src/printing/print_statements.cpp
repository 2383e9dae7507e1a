#include "printing/print_statements.h"

#include "printing/print_kinds.h"
#include "record_store/encoding.h"

namespace {

// "[Column] = ?" terms joined by " and ", one per column, bound to the node's stored names.
struct Condition {
    QString text;
    QVariantList params;

    void equals(const QString& column, const QString& name) {
        text += (text.isEmpty() ? QStringLiteral(" where [") : QStringLiteral(" and [")) + column +
                QStringLiteral("] = ?");
        params.append(EncodeSpecialChars(name));
    }
    void filled(const QString& column) {
        text += QStringLiteral(" and [") + column + QStringLiteral("] IS NOT NULL");
    }
};

// The node's names from the owner down to the given level.
void placeDownTo(Condition& condition, const NodeRecord& node, const QString& level) {
    for (const QString& column : EntryLevels()) {
        condition.equals(column, NameAt(node, column));
        if (column == level)
            return;
    }
}

} // namespace

SqlPiece RecordListStatement(const QString& kind, const NodeRecord& node) {
    QString select;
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

SqlPiece LabelStatement(int kind, const NodeRecord& node, bool selected) {
    QString select;
    QString place; // the lowest level named by the location condition
    QStringList filled;
    switch (kind) {
    case kDocumentLabels:
        select = QStringLiteral(
            "Select Distinct Document, File_Folder, Hanging_Folder, File_Cabinet from records");
        place = NodeLevels::FileFolder;
        filled = {NodeLevels::FileCabinet, NodeLevels::HangingFolder, NodeLevels::FileFolder,
                  NodeLevels::Document};
        break;
    case kFileFolderLabels:
        select = QStringLiteral(
            "Select Distinct File_Folder, Hanging_Folder, File_Cabinet from records");
        place = NodeLevels::HangingFolder;
        filled = {NodeLevels::FileCabinet, NodeLevels::HangingFolder, NodeLevels::FileFolder};
        break;
    case kHangingFolderLabels:
        select = QStringLiteral("Select Distinct Hanging_Folder, File_Cabinet from records");
        place = NodeLevels::FileCabinet;
        filled = {NodeLevels::FileCabinet, NodeLevels::HangingFolder};
        break;
    case kFileCabinetLabels:
        select = QStringLiteral("Select Distinct File_Cabinet from records");
        place = NodeLevels::FolderOwner;
        filled = {NodeLevels::FileCabinet};
        break;
    default:
        return {};
    }
    if (selected)
        return {select + QStringLiteral(" where [Record_Marked] = ?"), {true}};
    Condition condition;
    placeDownTo(condition, node, place);
    for (const QString& column : filled)
        condition.filled(column);
    return {select + condition.text, condition.params};
}

SqlPiece MarkEntryStatement(const QVariantMap& stored, int kind) {
    SqlPiece condition;
    if (kind == kDocumentLabels) {
        condition = DocumentCondition(stored);
    } else {
        QStringList terms;
        for (const QString& column : ColumnsUpFrom(PrintedLevel(kind))) {
            terms.append(QLatin1Char('[') + column + QStringLiteral("] = ?"));
            condition.params.append(stored.value(column));
        }
        condition.text = terms.join(QStringLiteral(" and "));
    }
    return {QStringLiteral("Update records Set [Record_Marked] = True where ") + condition.text,
            condition.params};
}

QString ClearMarksStatement() {
    return QStringLiteral(
        "Update Records Set [Record_Marked] = False where [Record_Marked] = True");
}

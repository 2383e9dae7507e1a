/*
 * Answers whether a path is already held in the records table, and loads a document's linked-file
 * columns into its record. Both look-ups go through lookUp, which builds a parameterized condition
 * with PathCondition, opens the data file and counts the matching rows. The two public look-ups
 * differ only in which name they test and how a read failure is worded, and the Is...Free forms
 * fold both Taken and Unreadable into false. ReadDocumentLink forces the record to document level,
 * reads the first matching row, then either copies its link columns through copyLink or resets the
 * link through clearLink.
 */
#include "record_store/existence_checks.h"

#include "platform/app/app.h"
#include "platform/app/runtime_error.h"
#include "platform/engine/recordset.h"
#include "platform/ui/msgbox.h"
#include "record_store/database_access.h"
#include "record_store/encoding.h"
#include "record_store/sql_fragments.h"

#include <functional>

namespace {

const QString kSelect = QStringLiteral("select * from records where ");
constexpr qsizetype kLinkWidth = 255;

// Counts the rows that hold ownName at the record's level under its ancestors.
PathLookup lookUp(const NodeRecord& node, const QString& ownName,
                  const std::function<void(const QString&)>& reportFailure) {
    // A level that EntryLevels does not list counts as Taken without touching the database, so a
    // caller's guard refuses the change instead of writing it.
    if (!EntryLevels().contains(node.NodeLevel))
        return PathLookup::Taken;
    // The condition carries its values in params, which OpenRecordset binds, so the tested name is
    // never spliced into the SQL text.
    const SqlPiece condition = PathCondition(node, ownName);
    try {
        const std::unique_ptr<Database> db = OpenDataFile();
        const std::unique_ptr<Recordset> rows =
            db->OpenRecordset(kSelect + condition.text, dbOpenSnapshot, condition.params);
        // One or more matching rows means Taken; only a count below 1 is Free.
        return rows->RecordCount() < 1 ? PathLookup::Free : PathLookup::Taken;
    } catch (const RuntimeError& error) {
        reportFailure(error.description);
        return PathLookup::Unreadable;
    }
}

// The value of a column of the current row; false when the column cannot be read.
bool readField(const Recordset& row, const QString& column, QVariant& value) {
    // When Fields throws, the assignment never happens and value keeps what it held before, so a
    // caller must look at value only after a true return.
    try {
        value = row.Fields(column);
        return true;
    } catch (const RuntimeError&) {
        return false;
    }
}

// Cuts the text to 255 characters and pads it with spaces to exactly 255: a 10-character path
// gains 245 spaces, a 300-character one loses its last 45.
QString fixedWidth(const QString& text) {
    return text.left(kLinkWidth).leftJustified(kLinkWidth, QLatin1Char(' '));
}

// Copies the linked-file columns into the record. Text without value becomes ""; a date,
// number or flag without value leaves its field as it was; a column that cannot be read is
// skipped.
void copyLink(const Recordset& row, NodeRecord& document) {
    // One QVariant is shared by every reader below; each reader uses it only after readField has
    // just returned true for its own column.
    QVariant value;
    // Unlike the flag and date readers, a Null text still overwrites the field, because decoding
    // Null gives an empty string. Only Document_Link is padded, to the same 255-character width
    // that clearLink writes.
    const auto text = [&](const QString& column, QString& field, bool padded) {
        if (readField(row, column, value)) {
            const QString decoded = DecodeSpecialChars(value);
            field = padded ? fixedWidth(decoded) : decoded;
        }
    };
    const auto flag = [&](const QString& column, bool& field) {
        if (readField(row, column, value) && !value.isNull())
            field = value.toBool();
    };
    const auto time = [&](const QString& column, QDateTime& field) {
        if (readField(row, column, value) && !value.isNull())
            field = value.toDateTime();
    };
    text(QStringLiteral("Document_Link"), document.Document_Link, true);
    flag(QStringLiteral("Document_Link_HadDocumentLink"), document.Document_Link_HadDocumentLink);
    time(QStringLiteral("Document_Link_CreationDate"), document.Document_Link_CreationDate);
    time(QStringLiteral("Document_Link_LastAccessDate"), document.Document_Link_LastAccessDate);
    time(QStringLiteral("Document_Link_LastModified"), document.Document_Link_LastModified);
    text(QStringLiteral("Document_Link_Type"), document.Document_Link_Type, false);
    // The size is read inline as an int; a Null size leaves the field as it was.
    if (readField(row, QStringLiteral("Document_Link_Size"), value) && !value.isNull())
        document.Document_Link_Size = value.toInt();
    text(QStringLiteral("Document_Link_Directory"), document.Document_Link_Directory, false);
    flag(QStringLiteral("Document_Link_IsReadOnly"), document.Document_Link_IsReadOnly);
    flag(QStringLiteral("Document_Link_IsNormal"), document.Document_Link_IsNormal);
    flag(QStringLiteral("Document_Link_IsHidden"), document.Document_Link_IsHidden);
    flag(QStringLiteral("Document_Link_IsDirectory"), document.Document_Link_IsDirectory);
    flag(QStringLiteral("Document_Link_IsCompressed"), document.Document_Link_IsCompressed);
    flag(QStringLiteral("Document_Link_IsTemporary"), document.Document_Link_IsTemporary);
    flag(QStringLiteral("Document_Link_IsSystem"), document.Document_Link_IsSystem);
    flag(QStringLiteral("Document_Link_IsArchived"), document.Document_Link_IsArchived);
}

void clearLink(NodeRecord& document) {
    // clearLink resets only the link text, the had-link flag, type, size and directory; the three
    // dates and the attribute flags keep whatever the record held.
    document.Document_Link = QString(kLinkWidth, QLatin1Char(' '));
    document.Document_Link_HadDocumentLink = false;
    document.Document_Link_Type.clear();
    document.Document_Link_Size = 0;
    document.Document_Link_Directory.clear();
}

} // namespace

PathLookup LookUpNodeName(const NodeRecord& node, const QString& name) {
    return lookUp(node, name, [](const QString& description) {
        // The read failure is wrapped in ReaderFailureMessage and shown under the application
        // title.
        MsgBox(ReaderFailureMessage(description), vbCritical, App::Title());
    });
}

PathLookup LookUpNodeRecord(const NodeRecord& node) {
    // NameAt gives the record's own name at its level, so this asks whether the record's exact
    // path is already stored; its failure box shows the bare description.
    return lookUp(node, NameAt(node, node.NodeLevel), [](const QString& description) {
        MsgBox(description, vbCritical, App::Title());
    });
}

void IsNodeNameFree(const NodeRecord& node, const QString& name, bool& isFree) {
    isFree = LookUpNodeName(node, name) == PathLookup::Free;
}

void IsNodeRecordFree(const NodeRecord& node, bool& isFree) {
    isFree = LookUpNodeRecord(node) == PathLookup::Free;
}

void ReadDocumentLink(NodeRecord& document) {
    // The copy is forced to document level so that the condition includes the document name,
    // whatever level the caller left in the record.
    NodeRecord path = document;
    path.NodeLevel = NodeLevels::Document;
    const SqlPiece condition = PathCondition(path);
    std::unique_ptr<Recordset> rows;
    try {
        const std::unique_ptr<Database> db = OpenDataFile();
        rows = db->OpenRecordset(kSelect + condition.text, dbOpenSnapshot, condition.params);
    } catch (const RuntimeError& error) {
        MsgBox(ReaderFailureMessage(error.description), vbCritical, QStringLiteral("Error!."));
        return;
    }
    // No matching row: the record is left exactly as it came in.
    if (rows->Eof())
        return;
    QVariant hadLink;
    // Only the first row is read. An unreadable, Null or false HadDocumentLink all end in
    // clearLink, because a Null converts to false.
    if (readField(*rows, QStringLiteral("Document_Link_HadDocumentLink"), hadLink) &&
        hadLink.toBool())
        copyLink(*rows, document);
    else
        clearLink(document);
}

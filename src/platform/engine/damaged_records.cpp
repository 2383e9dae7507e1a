/*
 * Deletes rows of a rebuilt table that came from records the damaged file could not read and that
 * a second look at the file does not confirm. Suspects are the scan's unreadable row numbers that
 * missing rejects. A second leaf read of the damaged file clears each suspect whose row in the new
 * table matches a found record field by field. The rest are deleted from the new table, and their
 * numbers are returned.
 */
#include "platform/engine/damaged_records.h"

#include "platform/engine/sqlite_statement.h"

#include <QByteArrayView>
#include <QSet>

namespace {

bool sameValue(sqlite3_stmt* row, int column, const StoredValue& value) {
    const int type = sqlite3_column_type(row, column);
    switch (value.kind) {
    case StoredValue::Null:
        return type == SQLITE_NULL;
    // Example: a found integer 3 matches a stored integer 3 or a stored real 3.0.
    case StoredValue::Integer:
        // A real without a fraction is stored as an integer.
        return type == SQLITE_INTEGER
                   ? sqlite3_column_int64(row, column) == value.integer
                   : type == SQLITE_FLOAT &&
                         sqlite3_column_double(row, column) == double(value.integer);
    case StoredValue::Real:
        return type == SQLITE_FLOAT && sqlite3_column_double(row, column) == value.real;
    case StoredValue::Text: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
        return type == SQLITE_TEXT &&
               QByteArrayView(text, sqlite3_column_bytes(row, column)) == value.bytes;
    }
    case StoredValue::Blob: {
        const auto* blob = static_cast<const char*>(sqlite3_column_blob(row, column));
        return type == SQLITE_BLOB &&
               QByteArrayView(blob, sqlite3_column_bytes(row, column)) == value.bytes;
    }
    }
    return false;
}

// Whether the new file's row of found's number, read by kept, holds found's values.
bool sameRow(sqlite3_stmt* kept, const LeafRow& found, int rowidAlias) {
    sqlite3_bind_int64(kept, 1, found.rowid);
    // A row whose column count differs from found's field count never matches. The reset below
    // readies kept for the next rowid.
    bool same = sqlite3_step(kept) == SQLITE_ROW &&
                sqlite3_column_count(kept) == static_cast<int>(found.values.size());
    for (int i = 0; same && i < found.values.size(); ++i)
        same = i == rowidAlias || sameValue(kept, i, found.values.at(i));
    sqlite3_reset(kept);
    return same;
}

} // namespace

QList<qint64> LeaveOutDamagedRecords(sqlite3* db, const HeldFileReader& damaged,
                                     const QString& quoted, int rowidAlias, const LeafScan& scan,
                                     const std::function<bool(qint64)>& missing) {
    QSet<qint64> suspects;
    for (const qint64 row : scan.unreadableRows) {
        if (!missing(row))
            suspects.insert(row);
    }
    // With no suspects, no statement is prepared and nothing is deleted.
    if (suspects.isEmpty())
        return {};
    Statement kept(db, QStringLiteral("SELECT * FROM main.%1 WHERE rowid = ?").arg(quoted));
    // This scan takes only the first scan's page set, root and fields.
    LeafScan again;
    again.otherPages = scan.otherPages;
    again.ownRoot = scan.ownRoot;
    again.fields = scan.fields;
    ReadLeafRows(damaged, again, [&](const LeafRow& found) {
        if (suspects.contains(found.rowid) && sameRow(kept.handle, found, rowidAlias))
            suspects.remove(found.rowid);
    });
    Statement remove(db, QStringLiteral("DELETE FROM main.%1 WHERE rowid = ?").arg(quoted));
    // Each suspect that no found record confirmed is deleted by its row number.
    for (const qint64 row : std::as_const(suspects)) {
        sqlite3_bind_int64(remove.handle, 1, row);
        sqlite3_step(remove.handle);
        sqlite3_reset(remove.handle);
    }
    return QList<qint64>(suspects.cbegin(), suspects.cend());
}

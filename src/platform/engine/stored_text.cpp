/*
 * Checks whether text stored in an SQLite file is well-formed and free of zero characters, and
 * scans a whole file for rows that fail that check. IsSoundText hands the bytes to a UTF-8 or a
 * UTF-16 walker, chosen by the encoding. The sound_text SQL function wraps it for text values and
 * can count its failures through a counter passed as the function's user data. HoldsDamagedText
 * opens the file read-only, registers the catalogue functions and sound_text, and then runs one
 * query per user table that stops at the first failing row.
 */
#include "platform/engine/stored_text.h"

#include "platform/engine/connection.h"
#include "platform/engine/sqlite_statement.h"

#include <QStringList>
#include <sqlite3.h>

namespace {

// Walks one character at a time. The lead byte fixes the sequence length (2, 3 or 4) and the
// smallest code point that length may carry. Example: C0 80 decodes to 0, which is below least
// 0x80, so it is refused as an overlong form.
bool soundUtf8(QByteArrayView bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype at = 0; at < size;) {
        const unsigned char lead = b[at];
        // A zero byte is valid UTF-8, but it is refused because sound text must also be free of
        // zero characters.
        if (lead == 0)
            return false;
        if (lead < 0x80) {
            ++at;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
            least = 0x10000;
        } else {
            // A continuation byte (10xxxxxx) or a byte from F8 to FF cannot start a character.
            return false;
        }
        // A sequence cut off by the end of the data is refused, so the loop never reads past the
        // buffer.
        if (at + length > size)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((b[at + i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (b[at + i] & 0x3F);
        }
        // A longer form than the character needs, a surrogate, or past the last character.
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        at += length;
    }
    return true;
}

// Reads two-byte units in the given byte order. highBefore records whether the previous unit was a
// high surrogate, so every low surrogate must follow a high one and every high one must be
// followed by a low one. Example: D800 DC00 passes, but DC00 alone fails, and so does D800
// followed by 0041.
bool soundUtf16(QByteArrayView bytes, bool bigEndian) {
    // An odd length leaves half a unit, which no UTF-16 text can hold.
    if (bytes.size() % 2 != 0)
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    bool highBefore = false;
    for (qsizetype at = 0; at < bytes.size(); at += 2) {
        const char16_t unit =
            bigEndian ? char16_t((b[at] << 8) | b[at + 1]) : char16_t(b[at] | (b[at + 1] << 8));
        if (unit == 0)
            return false;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // A low surrogate belongs right after a high one, and only there.
        if (low != highBefore)
            return false;
        highBefore = unit >= 0xD800 && unit <= 0xDBFF;
    }
    // Text that ends on a high surrogate is missing its low half.
    return !highBefore;
}

// Values that are not text are skipped. The first unsound text value makes the call return 0, and
// the counter goes up once per call however many arguments fail. The bytes are checked as UTF-8,
// the form in which sqlite3_value_text gives them.
void soundTextFunction(sqlite3_context* context, int count, sqlite3_value** values) {
    for (int i = 0; i < count; ++i) {
        if (sqlite3_value_type(values[i]) != SQLITE_TEXT)
            continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[i]));
        if (!IsSoundText(QByteArrayView(text, sqlite3_value_bytes(values[i])), SQLITE_UTF8)) {
            // The user data is the counter given to RegisterSoundText; it is null when nothing is
            // counted.
            if (auto* unsound = static_cast<qint64*>(sqlite3_user_data(context)))
                ++*unsound;
            sqlite3_result_int(context, 0);
            return;
        }
    }
    sqlite3_result_int(context, 1);
}

// Returns the first column of every row of sql, with parameter bound to the first placeholder when
// it is not null. A statement that cannot be prepared gives an empty list, and a step error ends
// the list early.
QStringList column(sqlite3* db, const QString& sql, const QString& parameter = QString()) {
    QStringList values;
    const Statement query(db, sql);
    if (!parameter.isNull())
        bindText(query.handle, 1, parameter);
    while (query.handle && sqlite3_step(query.handle) == SQLITE_ROW)
        values.append(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query.handle, 0))));
    return values;
}

// For each table whose name does not start with sqlite_, builds one query that passes every column
// to sound_text. Example: table t with columns a and b gives SELECT 1 FROM "t" WHERE NOT
// sound_text("a","b") LIMIT 1.
bool holdsDamagedText(sqlite3* db) {
    const QStringList tables =
        column(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                  "substr(name, 1, 7) <> 'sqlite_'"));
    for (const QString& table : tables) {
        QStringList columns;
        for (const QString& name :
             column(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), table))
            columns.append(quotedName(name));
        // With no columns listed there is nothing to pass to sound_text, so the table is skipped.
        if (columns.isEmpty())
            continue;
        const Statement query(db,
                              QStringLiteral("SELECT 1 FROM %1 WHERE NOT sound_text(%2) LIMIT 1")
                                  .arg(quotedName(table), columns.join(QLatin1Char(','))));
        // A matching row, a statement that cannot be prepared and a read error all count as
        // damage. Only SQLITE_DONE, meaning every row was read and none failed, lets the scan go
        // on to the next table.
        if (!query.handle || sqlite3_step(query.handle) != SQLITE_DONE)
            return true;
    }
    return false;
}

} // namespace

// Any encoding other than the two UTF-16 constants is checked as UTF-8.
bool IsSoundText(QByteArrayView bytes, int encoding) {
    switch (encoding) {
    case SQLITE_UTF16LE:
        return soundUtf16(bytes, false);
    case SQLITE_UTF16BE:
        return soundUtf16(bytes, true);
    default:
        return soundUtf8(bytes);
    }
}

// The function takes any number of arguments (-1). Registering the same name again replaces the
// earlier registration and its counter.
void RegisterSoundText(sqlite3* db, qint64* unsound) {
    // A call that counts must be made once a row: it is no pure function then.
    sqlite3_create_function_v2(db, "sound_text", -1,
                               SQLITE_UTF8 | (unsound ? 0 : SQLITE_DETERMINISTIC), unsound,
                               soundTextFunction, nullptr, nullptr, nullptr);
}

// A file that cannot be opened counts as damaged. The handle is closed either way, because a
// failed open can still leave one behind.
bool HoldsDamagedText(const QString& path) {
    sqlite3* db = nullptr;
    bool damaged =
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK;
    if (!damaged) {
        RegisterCatalogueFunctions(db);
        RegisterSoundText(db);
        damaged = holdsDamagedText(db);
    }
    sqlite3_close_v2(db);
    return damaged;
}

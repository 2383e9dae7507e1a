#include "platform/engine/connection.h"

#include "platform/engine/catalogue_vfs.h"
#include "platform/engine/collation_upgrade.h"
#include "platform/engine/errors.h"
#include "platform/engine/pattern.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QVarLengthArray>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sqlite3.h>

namespace {

// ASCII as the Unicode tables fold it: letters to lower case, every other character to itself.
constexpr std::array<unsigned char, 128> kAsciiFolded = [] {
    std::array<unsigned char, 128> folded{};
    for (int c = 0; c < 128; ++c)
        folded[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return folded;
}();

// Compares UTF-8 texts as CompareNoCase does. Each character folds on its own, so a stretch of
// equal bytes orders nothing and ASCII folds through a table; only from the first character
// that differs and is not ASCII are the rests decoded and compared through the Unicode tables.
int nocaseCollation(void*, int length1, const void* text1, int length2, const void* text2) {
    const auto* a = static_cast<const unsigned char*>(text1);
    const auto* b = static_cast<const unsigned char*>(text2);
    const int common = qMin(length1, length2);
    int i = 0;
    for (; i + 8 <= common; i += 8) {
        std::uint64_t wordA;
        std::uint64_t wordB;
        std::memcpy(&wordA, a + i, 8);
        std::memcpy(&wordB, b + i, 8);
        if (wordA != wordB)
            break;
    }
    for (; i < common; ++i) {
        const unsigned char ca = a[i];
        const unsigned char cb = b[i];
        if (ca == cb)
            continue;
        if ((ca | cb) >= 0x80)
            break;
        if (kAsciiFolded[ca] != kAsciiFolded[cb])
            return kAsciiFolded[ca] < kAsciiFolded[cb] ? -1 : 1;
    }
    if (i == common)
        return length1 == length2 ? 0 : (length1 < length2 ? -1 : 1);
    // Back to the first byte of the character that differs.
    while (i > 0 && ((a[i] & 0xC0) == 0x80 || (b[i] & 0xC0) == 0x80))
        --i;
    return CompareNoCase(QString::fromUtf8(reinterpret_cast<const char*>(a + i), length1 - i),
                         QString::fromUtf8(reinterpret_cast<const char*>(b + i), length2 - i));
}

QString textArgument(sqlite3_value* value) {
    const void* data = sqlite3_value_text16(value);
    const int bytes = sqlite3_value_bytes16(value);
    return QString(static_cast<const QChar*>(data), bytes / 2);
}

// SQLite calls like(pattern, text) for "text LIKE pattern". The pattern is read once per
// statement and kept with it; an ASCII text is folded on the stack, without an allocation.
void likeFunction(sqlite3_context* context, int, sqlite3_value** args) {
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    try {
        auto* pattern = static_cast<const LikePattern*>(sqlite3_get_auxdata(context, 0));
        std::unique_ptr<LikePattern> unkept;
        if (!pattern) {
            sqlite3_set_auxdata(context, 0, new LikePattern(textArgument(args[0])),
                                [](void* kept) { delete static_cast<LikePattern*>(kept); });
            pattern = static_cast<const LikePattern*>(sqlite3_get_auxdata(context, 0));
            if (!pattern) {
                unkept = std::make_unique<LikePattern>(textArgument(args[0]));
                pattern = unkept.get();
            }
        }
        const auto* bytes = sqlite3_value_text(args[1]);
        const int length = sqlite3_value_bytes(args[1]);
        QVarLengthArray<char16_t, 256> folded(length);
        bool ascii = true;
        for (int i = 0; i < length && ascii; ++i) {
            const unsigned char c = bytes[i];
            ascii = c < 0x80;
            folded[i] = (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : char16_t(c);
        }
        const bool matched =
            ascii
                ? pattern->matchesFolded(QStringView(folded.constData(), length))
                : pattern->matches(QString::fromUtf8(reinterpret_cast<const char*>(bytes), length));
        sqlite3_result_int(context, matched ? 1 : 0);
    } catch (const RuntimeError& error) {
        const QByteArray message = error.description.toUtf8();
        sqlite3_result_error(context, message.constData(), static_cast<int>(message.size()));
    }
}

// SQLite would pair a lone surrogate with whatever follows it and store another character:
// each unpaired half becomes the replacement character instead.
QString withPairedSurrogates(QString text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (unit.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

void bindValue(sqlite3_stmt* statement, int index, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(statement, index, value.toDouble());
        break;
    case QMetaType::QDate: {
        const QByteArray iso = value.toDate().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(statement, index, iso.constData(), static_cast<int>(iso.size()),
                          SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime: {
        const QByteArray iso = value.toDateTime().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(statement, index, iso.constData(), static_cast<int>(iso.size()),
                          SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(statement, index, bytes.constData(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QString text = withPairedSurrogates(value.toString());
        static const char16_t empty[] = u"";
        const void* data = text.isEmpty() ? static_cast<const void*>(empty)
                                          : static_cast<const void*>(text.utf16());
        sqlite3_bind_text16(statement, index, data, static_cast<int>(text.size() * 2),
                            SQLITE_TRANSIENT);
        break;
    }
    }
}

// What a column's declared type makes of its stored values.
enum class DeclaredType { Other, Date, DateTime, Boolean };

DeclaredType declaredType(sqlite3_stmt* statement, int index) {
    const char* declared = sqlite3_column_decltype(statement, index);
    const QByteArray type = declared ? QByteArray(declared).toUpper() : QByteArray();
    if (type == "DATE")
        return DeclaredType::Date;
    if (type == "DATETIME")
        return DeclaredType::DateTime;
    if (type == "BOOLEAN")
        return DeclaredType::Boolean;
    return DeclaredType::Other;
}

// The date that text stored as "yyyy-MM-dd..." begins with; an invalid date for other text.
QDate isoDate(const char* text, int length) {
    const auto number = [text](int from, int digits) {
        int value = 0;
        for (int i = from; i < from + digits; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (length < 10 || text[4] != '-' || text[7] != '-')
        return QDate();
    const int year = number(0, 4);
    const int month = number(5, 2);
    const int day = number(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return QDate();
    return QDate(year, month, day);
}

QVariant columnValue(sqlite3_stmt* statement, int index, DeclaredType declared) {
    const int type = sqlite3_column_type(statement, index);
    if (type == SQLITE_NULL)
        return QVariant();
    if (type == SQLITE_TEXT) {
        const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
        const int length = sqlite3_column_bytes(statement, index);
        // Dates are read from their bytes: a large query holds one in every document row.
        if (declared == DeclaredType::Date) {
            const QDate date = isoDate(bytes, length);
            if (date.isValid())
                return date;
        }
        const QString text = QString::fromUtf8(bytes, length);
        if (declared == DeclaredType::Date)
            return text;
        if (declared == DeclaredType::DateTime) {
            const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
            return time.isValid() ? QVariant(time) : QVariant(text);
        }
        return text;
    }
    if (type == SQLITE_INTEGER) {
        if (declared == DeclaredType::Boolean)
            return sqlite3_column_int64(statement, index) != 0;
        return static_cast<qlonglong>(sqlite3_column_int64(statement, index));
    }
    if (type == SQLITE_FLOAT)
        return sqlite3_column_double(statement, index);
    return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, index)),
                      sqlite3_column_bytes(statement, index));
}

// True when a text value of a row equals the ASCII text that a value read before holds.
bool sameAsciiText(const QVariant& before, sqlite3_stmt* statement, int index) {
    if (before.typeId() != QMetaType::QString)
        return false;
    const auto* bytes = sqlite3_column_text(statement, index);
    const int length = sqlite3_column_bytes(statement, index);
    const QString& text = *static_cast<const QString*>(before.constData());
    if (text.size() != length)
        return false;
    const QChar* chars = text.constData();
    for (int i = 0; i < length; ++i) {
        if (bytes[i] >= 0x80 || chars[i].unicode() != bytes[i])
            return false;
    }
    return true;
}

// True when an integer of a row is what a value read before from the column holds.
bool sameInteger(const QVariant& before, sqlite3_stmt* statement, int index,
                 DeclaredType declared) {
    const qint64 value = sqlite3_column_int64(statement, index);
    if (declared == DeclaredType::Boolean)
        return before.typeId() == QMetaType::Bool && before.toBool() == (value != 0);
    return before.typeId() == QMetaType::LongLong && before.toLongLong() == value;
}

// A statement in use: on every exit path a kept one is reset for its next use and any other
// is finalized.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    bool kept = false;
    ~Statement() {
        if (kept) {
            sqlite3_reset(handle);
            sqlite3_clear_bindings(handle);
        } else {
            sqlite3_finalize(handle);
        }
    }
};

// How many prepared statements a connection keeps: the tree load asks the same four
// questions thousands of times.
constexpr qsizetype kKeptStatements = 32;

void prepare(sqlite3* db, const QString& path, const QString& sql, const QVariantList& params,
             Statement& statement, QHash<QString, sqlite3_stmt*>& kept, int& failure) {
    statement.handle = kept.value(sql);
    statement.kept = statement.handle != nullptr;
    if (!statement.kept) {
        const void* tail = nullptr;
        const int rc = sqlite3_prepare16_v2(db, sql.utf16(), static_cast<int>(sql.size() * 2),
                                            &statement.handle, &tail);
        if (rc != SQLITE_OK) {
            failure = rc;
            EngineErrors::raiseFromSqlite(db, rc, path);
        }
        // One statement per call: trailing text would be a second statement.
        const qsizetype used =
            (static_cast<const char16_t*>(tail) - reinterpret_cast<const char16_t*>(sql.utf16()));
        if (!sql.mid(used).trimmed().remove(QLatin1Char(';')).isEmpty())
            throw RuntimeError(errGeneric,
                               QStringLiteral("Characters found after end of SQL statement."));
        if (kept.size() < kKeptStatements) {
            kept.insert(sql, statement.handle);
            statement.kept = true;
        }
    }
    if (sqlite3_bind_parameter_count(statement.handle) != params.size())
        throw RuntimeError(errGeneric, QStringLiteral("Too few parameters. Expected %1.")
                                           .arg(sqlite3_bind_parameter_count(statement.handle)));
    for (int i = 0; i < params.size(); ++i)
        bindValue(statement.handle, i + 1, params.at(i));
}

} // namespace

void RegisterCatalogueFunctions(sqlite3* db) {
    // Registered for UTF-8, the files' encoding. Files of earlier builds name it NOCASE until
    // their first writable open converts them, so it stands in for the ASCII-only built-in too.
    sqlite3_create_collation_v2(db, kCatalogueCollation, SQLITE_UTF8, nullptr, nocaseCollation,
                                nullptr);
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, nocaseCollation, nullptr);
    sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               likeFunction, nullptr, nullptr, nullptr);
}

Connection::Connection(const QString& path, bool readOnly)
    : mPath(path)
    , mReadOnly(readOnly) {
    EngineErrors::raiseUnlessFileIsThere(path, errFileNotFound);
    if (QFileInfo(path).size() == 0)
        EngineErrors::raise(errUnrecognizedFormat, path);
    const int flags =
        (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const QByteArray name = path.toUtf8();
    const int rc = sqlite3_open_v2(name.constData(), &mDb, flags, CatalogueVfs());
    if (rc != SQLITE_OK) {
        sqlite3* failed = mDb;
        mDb = nullptr;
        try {
            EngineErrors::raiseFromSqlite(failed, rc, path);
        } catch (...) {
            sqlite3_close(failed);
            throw;
        }
    }
    sqlite3_extended_result_codes(mDb, 1);
    sqlite3_busy_timeout(mDb, kBusyTimeoutMs);
    OverwriteDeletedContent(mDb);
    RegisterCatalogueFunctions(mDb);
    try {
        // Reading the schema tells a database from any other file.
        query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!readOnly) {
            execute(QStringLiteral("PRAGMA synchronous=FULL"));
            UpgradeCollation(*this);
        }
    } catch (...) {
        close();
        throw;
    }
}

Connection::~Connection() {
    close();
}

void Connection::close() {
    if (!mDb)
        return;
    if (mDepth > 0)
        sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
    mDepth = 0;
    for (sqlite3_stmt* statement : std::as_const(mStatements))
        sqlite3_finalize(statement);
    mStatements.clear();
    sqlite3_close_v2(mDb);
    mDb = nullptr;
}

sqlite3* Connection::handle() {
    if (!mDb)
        EngineErrors::raise(errObjectInvalid);
    return mDb;
}

ResultRows Connection::query(const QString& sql, const QVariantList& params) {
    sqlite3* db = handle();
    Statement statement;
    prepare(db, mPath, sql, params, statement, mStatements, mLastFailure);
    ResultRows result;
    const int columns = sqlite3_column_count(statement.handle);
    QList<DeclaredType> types;
    for (int i = 0; i < columns; ++i) {
        result.columns.append(QString::fromUtf8(sqlite3_column_name(statement.handle, i)));
        types.append(declaredType(statement.handle, i));
    }
    // A text equal to the one above it in its column shares that one's characters: the names
    // of a large result repeat from row to row.
    QVariantList above(columns);
    int rc;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            if (types.at(i) == DeclaredType::Other &&
                sqlite3_column_type(statement.handle, i) == SQLITE_TEXT &&
                sameAsciiText(above.at(i), statement.handle, i)) {
                row.append(above.at(i));
                continue;
            }
            above[i] = columnValue(statement.handle, i, types.at(i));
            row.append(above.at(i));
        }
        result.rows.append(row);
    }
    if (rc != SQLITE_DONE) {
        mLastFailure = rc;
        EngineErrors::raiseFromSqlite(db, rc, mPath);
    }
    return result;
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    sqlite3* db = handle();
    Statement statement;
    prepare(db, mPath, sql, params, statement, mStatements, mLastFailure);
    int rc;
    while ((rc = sqlite3_step(statement.handle)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        mLastFailure = rc;
        EngineErrors::raiseFromSqlite(db, rc, mPath);
    }
    return sqlite3_changes(db);
}

void Connection::begin() {
    if (mDepth == 0)
        execute(mReadOnly ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    else
        execute(QStringLiteral("SAVEPOINT level%1").arg(mDepth));
    ++mDepth;
}

void Connection::commit() {
    if (mDepth == 0)
        EngineErrors::raise(errNoTransaction);
    if (mDepth == 1) {
        try {
            execute(QStringLiteral("COMMIT"));
        } catch (...) {
            // A commit that failed leaves nothing half done.
            rollback();
            throw;
        }
    } else {
        execute(QStringLiteral("RELEASE level%1").arg(mDepth - 1));
    }
    --mDepth;
}

void Connection::rollback() {
    if (mDepth == 0 || !mDb)
        return;
    if (mDepth == 1) {
        sqlite3_exec(mDb, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        const QByteArray level = QByteArray::number(mDepth - 1);
        sqlite3_exec(mDb, ("ROLLBACK TO level" + level + "; RELEASE level" + level).constData(),
                     nullptr, nullptr, nullptr);
    }
    --mDepth;
}

std::unique_ptr<RowCursor> Connection::cursor(const QString& sql, const QVariantList& params) {
    sqlite3* db = handle();
    // A statement of its own, never a kept one: another query of the same text may run while
    // the cursor is open.
    QHash<QString, sqlite3_stmt*> unkept;
    Statement statement;
    try {
        prepare(db, mPath, sql, params, statement, unkept, mLastFailure);
    } catch (...) {
        statement.kept = false;
        throw;
    }
    std::unique_ptr<RowCursor> cursor(new RowCursor(*this, statement.handle));
    statement.handle = nullptr;
    statement.kept = false;
    return cursor;
}

RowCursor::RowCursor(Connection& connection, sqlite3_stmt* statement)
    : mConnection(connection)
    , mStatement(statement) {
    const int columns = sqlite3_column_count(statement);
    for (int i = 0; i < columns; ++i) {
        mColumns.append(QString::fromUtf8(sqlite3_column_name(statement, i)));
        mTypes.append(static_cast<int>(declaredType(statement, i)));
    }
}

RowCursor::~RowCursor() {
    // Finalizing also frees a statement whose connection has been closed meanwhile.
    sqlite3_finalize(mStatement);
}

bool RowCursor::next(QVariantList& row) {
    if (mDone)
        return false;
    sqlite3* db = mConnection.handle();
    const int rc = sqlite3_step(mStatement);
    if (rc == SQLITE_DONE) {
        mDone = true;
        return false;
    }
    if (rc != SQLITE_ROW) {
        mDone = true;
        EngineErrors::raiseFromSqlite(db, rc, mConnection.path());
    }
    // A Null, a number or a text equal to what the row held before is kept as it is: a walk
    // over the table meets the same names, marks and empty columns row after row.
    const int columns = static_cast<int>(mColumns.size());
    row.resize(columns);
    for (int i = 0; i < columns; ++i) {
        const auto type = static_cast<DeclaredType>(mTypes.at(i));
        const int stored = sqlite3_column_type(mStatement, i);
        if (stored == SQLITE_NULL && !row.at(i).isValid())
            continue;
        if (stored == SQLITE_INTEGER && sameInteger(row.at(i), mStatement, i, type))
            continue;
        if (type == DeclaredType::Other && stored == SQLITE_TEXT &&
            sameAsciiText(row.at(i), mStatement, i))
            continue;
        row[i] = columnValue(mStatement, i, type);
    }
    return true;
}

void OverwriteDeletedContent(sqlite3* db) {
    sqlite3_exec(db, "PRAGMA secure_delete = ON", nullptr, nullptr, nullptr);
}

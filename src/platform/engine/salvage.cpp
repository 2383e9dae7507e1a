#include "platform/engine/salvage.h"

#include "platform/app/durable_files.h"
#include "platform/app/file_access.h"
#include "platform/app/passing_file.h"
#include "platform/engine/catalogue_vfs.h"
#include "platform/engine/collation_upgrade.h"
#include "platform/engine/connection.h"
#include "platform/engine/damaged_records.h"
#include "platform/engine/errors.h"
#include "platform/engine/leaf_pages.h"
#include "platform/engine/sqlite_statement.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct RawDatabase {
    sqlite3* db = nullptr;
    ~RawDatabase() { sqlite3_close_v2(db); }
};

bool exec(sqlite3* db, const QString& sql) {
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The second name the damaged file has while the new file takes its place.
QString passingNameOf(const QString& path) {
    return path + QStringLiteral(".damaged");
}

// Where a file system without second names gets a copy of the damaged file, until the copy is
// whole and takes the second name.
QString copyNameOf(const QString& path) {
    return passingNameOf(path) + QStringLiteral("-copy");
}

// Gives a damaged original, under passing, the name under which it is kept beside the file
// that replaced it: <name>--damaged--<yyyyMMdd-HHmmss>[-<n>]<extension>, never over another
// file. Returns that name, or nothing when the system refused it.
QString giveKeptName(const QString& passing, const QString& path) {
    const QFileInfo file(path);
    const QString stem = file.absolutePath() + QLatin1Char('/') + file.completeBaseName() +
                         QStringLiteral("--damaged--") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString extension =
        file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix();
    for (int n = 1; n < 100; ++n) {
        const QString kept = stem + (n > 1 ? QStringLiteral("-%1").arg(n) : QString()) + extension;
        const int error = DurableFiles::RenameNoReplace(passing, kept);
        if (error == 0)
            return kept;
        if (error != EEXIST)
            break;
    }
    return QString();
}

qint64 single(sqlite3* db, const QString& sql, const QString& parameter = QString()) {
    Statement query(db, sql);
    if (!parameter.isNull())
        bindText(query.handle, 1, parameter);
    return query.handle && sqlite3_step(query.handle) == SQLITE_ROW
               ? sqlite3_column_int64(query.handle, 0)
               : 0;
}

// What the damaged file still gives of one table, and what the new file holds of it.
struct TableCopy {
    qint64 yielded = 0;            // rows read through the table's own b-tree
    bool readWhole = false;        // the table read from end to end without a failure
    qint64 lost = 0;               // rows known to have been there that did not come back,
                                   // damaged ones among them
    bool mayBeMissing = false;     // rows may be lost that nothing lists
    bool deletedMayBeBack = false; // rows came from pages that may have been free
    qint64 kept = 0;               // rows of the new file's table
    QString writeFailure;          // why the new file took no more rows, when it did not
};

// Why the last write to db failed: the system's reason when the disk gave one.
QString writeFailureOf(sqlite3* db) {
    // SQLite keeps no system error for a full disk.
    const int error =
        (sqlite3_errcode(db) & 0xFF) == SQLITE_FULL ? ENOSPC : sqlite3_system_errno(db);
    return error != 0 ? QString::fromLocal8Bit(std::strerror(error))
                      : QString::fromUtf8(sqlite3_errmsg(db));
}

bool isWriteFailure(int rc) {
    return (rc & 0xFF) == SQLITE_FULL || (rc & 0xFF) == SQLITE_IOERR;
}

enum class Written { Row, AlreadyThere, Refused, Failed };

// Writes one row into the new file. A row that breaks a check of the table is refused: damage
// that still reads as a row, which the table's own writes never let in. A disk that fails is
// kept, for the rows that were not copied are then the new file's loss, not the damaged file's.
Written writeRow(sqlite3* db, sqlite3_stmt* insert, TableCopy& copy) {
    const int rc = sqlite3_step(insert);
    const int failure = sqlite3_extended_errcode(db);
    if (isWriteFailure(rc) && copy.writeFailure.isEmpty())
        copy.writeFailure = writeFailureOf(db);
    sqlite3_reset(insert);
    if (rc == SQLITE_DONE)
        return Written::Row;
    if (failure == SQLITE_CONSTRAINT_PRIMARYKEY || failure == SQLITE_CONSTRAINT_ROWID)
        return Written::AlreadyThere;
    return (rc & 0xFF) == SQLITE_CONSTRAINT ? Written::Refused : Written::Failed;
}

// The columns of a table of the damaged file, and which of them is the row number's alias.
struct Columns {
    QStringList names;
    int rowidAlias = -1;
};

Columns columnsOf(sqlite3* db, const QString& schema, const QString& table) {
    Columns columns;
    Statement info(db, QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quotedName(table)));
    int keys = 0;
    int key = -1;
    bool integerKey = false;
    while (info.handle && sqlite3_step(info.handle) == SQLITE_ROW) {
        columns.names.append(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info.handle, 1))));
        if (sqlite3_column_int(info.handle, 5) > 0) {
            ++keys;
            key = static_cast<int>(columns.names.size()) - 1;
            integerKey = QString::fromUtf8(
                             reinterpret_cast<const char*>(sqlite3_column_text(info.handle, 2)))
                             .compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
    }
    if (keys == 1 && integerKey)
        columns.rowidAlias = key;
    return columns;
}

// The pages of every b-tree of the damaged file but the table's own, as far as they can be
// walked, and the root page of each: a leaf page among them belongs to another table.
QSet<quint32> pagesOfOtherTrees(sqlite3* db, const QString& table) {
    QSet<quint32> pages;
    QStringList names{QStringLiteral("sqlite_schema"), QStringLiteral("sqlite_master")};
    {
        Statement objects(db, QStringLiteral("SELECT name, rootpage FROM damaged.sqlite_master "
                                             "WHERE rootpage > 0 AND name <> ?"));
        bindText(objects.handle, 1, table);
        while (objects.handle && sqlite3_step(objects.handle) == SQLITE_ROW) {
            names.append(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(objects.handle, 0))));
            pages.insert(static_cast<quint32>(sqlite3_column_int64(objects.handle, 1)));
        }
    }
    Statement walk(db, QStringLiteral("SELECT pageno FROM dbstat WHERE schema = 'damaged' AND "
                                      "name = ?"));
    for (const QString& name : std::as_const(names)) {
        if (!walk.handle)
            break;
        bindText(walk.handle, 1, name);
        while (sqlite3_step(walk.handle) == SQLITE_ROW)
            pages.insert(static_cast<quint32>(sqlite3_column_int64(walk.handle, 0)));
        sqlite3_reset(walk.handle);
    }
    return pages;
}

// The row numbers of the table as one of its indexes lists them, when one reads from end to
// end: an index holds an entry for every live row and for no other, so it tells a row that was
// deleted long ago from one that the damage took.
std::optional<QSet<qint64>> rowsListedByAnIndex(sqlite3* db, const QString& table) {
    QStringList indexes;
    {
        Statement list(db, QStringLiteral("PRAGMA damaged.index_list(%1)").arg(quotedName(table)));
        while (list.handle && sqlite3_step(list.handle) == SQLITE_ROW) {
            // A partial index lists only some of the rows.
            if (sqlite3_column_int(list.handle, 4) == 0)
                indexes.append(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(list.handle, 1))));
        }
    }
    for (const QString& index : std::as_const(indexes)) {
        Statement scan(db, QStringLiteral("SELECT rowid FROM damaged.%1 INDEXED BY %2")
                               .arg(quotedName(table), quotedName(index)));
        if (!scan.handle)
            continue;
        QSet<qint64> rows;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(scan.handle)) == SQLITE_ROW)
            rows.insert(sqlite3_column_int64(scan.handle, 0));
        if (rc == SQLITE_DONE)
            return rows;
    }
    return std::nullopt;
}

void bindStored(sqlite3_stmt* statement, int index, const StoredValue& value, int encoding) {
    switch (value.kind) {
    case StoredValue::Null:
        sqlite3_bind_null(statement, index);
        break;
    case StoredValue::Integer:
        sqlite3_bind_int64(statement, index, value.integer);
        break;
    case StoredValue::Real:
        sqlite3_bind_double(statement, index, value.real);
        break;
    case StoredValue::Text:
        sqlite3_bind_text64(statement, index, value.bytes.constData(),
                            static_cast<sqlite3_uint64>(value.bytes.size()), SQLITE_TRANSIENT,
                            static_cast<unsigned char>(encoding));
        break;
    case StoredValue::Blob:
        sqlite3_bind_blob64(statement, index, value.bytes.constData(),
                            static_cast<sqlite3_uint64>(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    }
}

// Carries the numbering of an AUTOINCREMENT table into the new file, so that a new row never
// takes the number of a row that was deleted, or of one that was lost and that the damaged
// original still holds.
void keepNumbering(sqlite3* db, const QString& table, const Columns& columns, qint64 highest) {
    int autoincrement = 0;
    if (highest <= 0 || columns.rowidAlias < 0 ||
        sqlite3_table_column_metadata(db, "main", table.toUtf8().constData(),
                                      columns.names.at(columns.rowidAlias).toUtf8().constData(),
                                      nullptr, nullptr, nullptr, nullptr,
                                      &autoincrement) != SQLITE_OK ||
        !autoincrement)
        return;
    Statement raise(db, QStringLiteral("UPDATE main.sqlite_sequence SET seq = max(seq, ?) WHERE "
                                       "name = ?"));
    sqlite3_bind_int64(raise.handle, 1, highest);
    bindText(raise.handle, 2, table);
    if (sqlite3_step(raise.handle) == SQLITE_DONE && sqlite3_changes(db) > 0)
        return;
    Statement add(db, QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) VALUES (?, ?)"));
    bindText(add.handle, 1, table);
    sqlite3_bind_int64(add.handle, 2, highest);
    sqlite3_step(add.handle);
}

// The numbering that AUTOINCREMENT keeps for table in the damaged file at path, read even where
// SQLite refuses the file's schema: a file cut short still has it, but its schema names pages
// that the file no longer holds. 0 when it cannot be read.
qint64 numberingOf(const QString& path, const QString& table) {
    RawDatabase file;
    if (sqlite3_open_v2(path.toUtf8().constData(), &file.db, SQLITE_OPEN_READONLY,
                        CatalogueVfs()) != SQLITE_OK ||
        !exec(file.db, QStringLiteral("PRAGMA writable_schema = ON")))
        return 0;
    return single(file.db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), table);
}

// Copies the readable rows of one table: all at once when the table reads cleanly, else row by
// row through its b-tree, and then from every intact leaf page of the file, so that a damaged
// page costs only the rows it holds, even when it is one of the pages above the leaves. The
// ORDER BY keeps SQLite from copying the records undecoded, which would carry a bad record
// into the new file instead of failing on it. When the damaged file's schema cannot be read,
// the leaf pages are all there is, read as rows of the new file's table. A row whose record on
// its leaf page is damaged, or that breaks a check of the table, is damaged: it is left out and
// counted as lost. Every other row is copied as the file holds it, byte for byte, whatever its
// text holds.
TableCopy copyRows(sqlite3* db, const QString& path, const HeldFileReader& damaged,
                   const QString& table, bool schemaRead) {
    TableCopy copy;
    const QString quoted = quotedName(table);
    const auto keptRows = [&] {
        return single(db, QStringLiteral("SELECT count(*) FROM main.%1").arg(quoted));
    };
    const Columns columns =
        columnsOf(db, schemaRead ? QStringLiteral("damaged") : QStringLiteral("main"), table);
    if (columns.names.isEmpty())
        return copy;
    QStringList targets{QStringLiteral("rowid")};
    for (const QString& column : columns.names)
        targets.append(quotedName(column));
    Statement insert(
        db, QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                .arg(quoted, targets.join(QLatin1Char(',')),
                     QStringList(targets.size(), QStringLiteral("?")).join(QLatin1Char(','))));
    if (!insert.handle)
        return copy;

    LeafScan scan;
    scan.fields = static_cast<int>(columns.names.size());
    std::optional<QSet<qint64>> listed;
    QList<sqlite3_int64> lookupsFailed;
    // Rows that were read but are damaged.
    QSet<qint64> damagedRows;
    // The highest row number the damaged file gave out, as far as anything tells.
    qint64 highestNumber =
        schemaRead
            ? single(db, QStringLiteral("SELECT seq FROM damaged.sqlite_sequence WHERE name = ?"),
                     table)
            : numberingOf(path, table);
    if (schemaRead) {
        copy.readWhole = exec(db, QStringLiteral("INSERT INTO main.%1 SELECT * FROM damaged.%1 "
                                                 "ORDER BY rowid")
                                      .arg(quoted));
        if (copy.readWhole) {
            copy.yielded = keptRows();
        } else {
            // The highest row number: from the table itself when its last page reads, else
            // from the numbering that AUTOINCREMENT keeps.
            const sqlite3_int64 highest =
                qMax(single(db, QStringLiteral("SELECT max(rowid) FROM damaged.%1").arg(quoted)),
                     highestNumber);
            listed = rowsListedByAnIndex(db, table);
            Statement one(
                db, QStringLiteral("SELECT rowid, * FROM damaged.%1 WHERE rowid = ?").arg(quoted));
            for (sqlite3_int64 row = 1; one.handle && row <= highest; ++row) {
                sqlite3_bind_int64(one.handle, 1, row);
                const int rc = sqlite3_step(one.handle);
                if (rc == SQLITE_ROW) {
                    for (int i = 0; i < targets.size(); ++i)
                        sqlite3_bind_value(insert.handle, i + 1,
                                           sqlite3_column_value(one.handle, i));
                    if (writeRow(db, insert.handle, copy) == Written::Refused)
                        damagedRows.insert(row);
                    else
                        ++copy.yielded;
                } else if (rc != SQLITE_DONE) {
                    lookupsFailed.append(row);
                }
                sqlite3_reset(one.handle);
            }
        }
        scan.otherPages = pagesOfOtherTrees(db, table);
        scan.ownRoot = static_cast<quint32>(
            single(db, QStringLiteral("SELECT rootpage FROM damaged.sqlite_master WHERE name = ?"),
                   table));
    }

    // Rows that only the leaf pages gave and that no index vouches for.
    qint64 unlisted = 0;
    ReadLeafRows(damaged, scan, [&](const LeafRow& found) {
        // SQLite stores the alias of the row number as NULL in the record.
        if (columns.rowidAlias >= 0 &&
            found.values.at(columns.rowidAlias).kind != StoredValue::Null)
            return;
        highestNumber = qMax(highestNumber, found.rowid);
        // A page the file no longer uses can still hold rows that were deleted.
        if (copy.readWhole || (listed && !listed->contains(found.rowid)))
            return;
        sqlite3_bind_int64(insert.handle, 1, found.rowid);
        for (int i = 0; i < found.values.size(); ++i) {
            if (i == columns.rowidAlias)
                sqlite3_bind_int64(insert.handle, i + 2, found.rowid);
            else
                bindStored(insert.handle, i + 2, found.values.at(i), found.textEncoding);
        }
        const Written written = writeRow(db, insert.handle, copy);
        if (written == Written::Refused)
            damagedRows.insert(found.rowid);
        else if (written == Written::Row && !listed)
            ++unlisted;
    });

    Statement present(db, QStringLiteral("SELECT 1 FROM main.%1 WHERE rowid = ?").arg(quoted));
    const auto missing = [&](sqlite3_int64 row) {
        sqlite3_bind_int64(present.handle, 1, row);
        const bool absent = sqlite3_step(present.handle) != SQLITE_ROW;
        sqlite3_reset(present.handle);
        return absent;
    };
    if (schemaRead) {
        const QList<qint64> leftOut =
            LeaveOutDamagedRecords(db, damaged, quoted, columns.rowidAlias, scan, missing);
        copy.yielded -= leftOut.size();
        if (copy.readWhole)
            copy.lost += leftOut.size();
        damagedRows.unite(QSet<qint64>(leftOut.cbegin(), leftOut.cend()));
    }
    for (const qint64 row : std::as_const(scan.unreadableRows))
        highestNumber = qMax(highestNumber, row);
    for (const qint64 row : std::as_const(damagedRows))
        highestNumber = qMax(highestNumber, row);
    if (listed) {
        for (const qint64 row : std::as_const(*listed))
            highestNumber = qMax(highestNumber, row);
    }
    keepNumbering(db, table, columns, highestNumber);
    copy.kept = keptRows();
    if (copy.readWhole)
        return copy;

    // Rows known to have been there: those an index lists, else those whose cell could be read
    // but not their record, and the cells that could not be read at all; and the damaged rows.
    // A look-up that failed tells nothing of the kind, for it fails as well for a row deleted
    // long ago that would have lain on a damaged page.
    QSet<qint64> known =
        listed ? *listed : QSet<qint64>(scan.unreadableRows.cbegin(), scan.unreadableRows.cend());
    known.unite(damagedRows);
    for (const qint64 row : std::as_const(known))
        copy.lost += missing(row) ? 1 : 0;
    if (!listed)
        copy.lost += scan.unreadableCells;
    // Without an index, a damaged page or a look-up that failed where others did not may have
    // cost rows that nothing can count.
    const bool lookupLost =
        copy.yielded > 0 && std::any_of(lookupsFailed.cbegin(), lookupsFailed.cend(), missing);
    copy.mayBeMissing = !listed && (scan.pagesLost || lookupLost);
    // Free pages that cannot be told from live ones may hold rows deleted before the damage.
    copy.deletedMayBeBack = !listed && !scan.freePagesKnown && unlisted > 0;
    return copy;
}

// The definitions of a kind of schema object of the damaged file.
QStringList definitions(sqlite3* db, const char* type) {
    QStringList found;
    sqlite3_stmt* schema = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT sql FROM damaged.sqlite_master WHERE type = ? AND sql IS NOT "
                           "NULL AND substr(name, 1, 7) <> 'sqlite_'",
                           -1, &schema, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(schema, 1, type, -1, SQLITE_STATIC);
        while (sqlite3_step(schema) == SQLITE_ROW)
            found.append(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(schema, 0))));
    }
    sqlite3_finalize(schema);
    return found;
}

// The tables of a schema of db, each with its definition.
QList<QPair<QString, QString>> tablesOf(sqlite3* db, const QString& schema) {
    QList<QPair<QString, QString>> tables;
    Statement list(db, QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE type = "
                                      "'table' AND substr(name, 1, 7) <> 'sqlite_'")
                           .arg(schema));
    while (list.handle && sqlite3_step(list.handle) == SQLITE_ROW) {
        tables.append(
            {QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list.handle, 0))),
             QString::fromUtf8(
                 reinterpret_cast<const char*>(sqlite3_column_text(list.handle, 1)))});
    }
    return tables;
}

// Takes the damaged file's write lock: a change another program has begun would go on in the
// file the rename replaces, and be lost, so no one else may write until the new file is in
// place. A file whose first page SQLite does not take for a database's cannot be written by
// any program through SQLite: it is read without the lock.
void holdWriters(RawDatabase& writers, const QString& path) {
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &writers.db, SQLITE_OPEN_READWRITE,
                             CatalogueVfs());
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(writers.db, 1);
        sqlite3_busy_timeout(writers.db, kBusyTimeoutMs);
        rc = sqlite3_exec(writers.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK && (rc & 0xFF) != SQLITE_NOTADB && (rc & 0xFF) != SQLITE_CORRUPT)
        EngineErrors::raiseFromSqlite(writers.db, rc, path);
}

// What the user is told when the new file cannot take the damaged file's place, and why.
RuntimeError notPlacedError(const QString& why) {
    return RuntimeError(errCorrupt, QStringLiteral("The repaired copy could not be put in place: "
                                                   "%1. The data file is left as it was.")
                                        .arg(why));
}

} // namespace

void RemoveSalvageLeftovers(const QString& given) {
    const QString path = DurableFiles::LinkedFile(given);
    if (!FileAccess::MayUse(path))
        return;
    PassingFile::RemoveLeftover(path + QStringLiteral(".salvage"));
    PassingFile::RemoveLeftover(copyNameOf(path));
    const QString passing = passingNameOf(path);
    const QByteArray passingName = QFile::encodeName(passing);
    struct stat second {};
    // A link that the user made is no name of ours; a rebuild running now holds its own.
    if (::lstat(passingName.constData(), &second) != 0 || !S_ISREG(second.st_mode) ||
        PassingFile::IsHeld(passing))
        return;
    struct stat data {};
    if (::stat(QFile::encodeName(path).constData(), &data) == 0 && data.st_dev == second.st_dev &&
        data.st_ino == second.st_ino) {
        // The rebuild was cut short before its new file took the data file's place.
        ::unlink(passingName.constData());
        return;
    }
    // The new file did take the data file's place: this is the damaged original, and the only
    // copy of what the rebuild could not read.
    giveKeptName(passing, path);
}

SalvageOutcome SalvageDatabase(const QString& given, const QStringList& knownDefinitions) {
    SalvageOutcome outcome;
    const QString path = DurableFiles::LinkedFile(given);
    const QFileInfo damagedFile(path);
    const QString salvaged = path + QStringLiteral(".salvage");
    RemoveSalvageLeftovers(path);
    // The damaged file is read through one descriptor of its own, opened once the hold is taken
    // and closed only after it is given up: closing any descriptor of the file would give up
    // the hold's locks with it.
    HeldFileReader damaged;
    RawDatabase writers;
    holdWriters(writers, path);
    // A file that the user may not change is not replaced either; nor one in a folder that lets
    // only its owner replace it, where the damaged file's second name, made before, would stay
    // for want of a right to remove it.
    EngineErrors::raiseUnlessWritable(path);
    if (const int error = FileAccess::MayReplace(path))
        throw notPlacedError(FileAccess::ReasonOf(error));
    if (!damaged.open(path))
        EngineErrors::raiseCannotOpen(path, errno);
    // The damaged file is held too, so that its second name is held from birth, and no other
    // rebuild of the same file runs beside this one.
    if (const int error = damaged.hold())
        EngineErrors::raiseCannotHold(path, error);
    // Goes, with its journal, unless it takes the damaged file's place.
    PassingFile newFile = PassingFile::create(salvaged, path);
    if (!newFile.held())
        EngineErrors::raiseNotMade(newFile);
    {
        RawDatabase fresh;
        const int opened = sqlite3_open_v2(salvaged.toUtf8().constData(), &fresh.db,
                                           SQLITE_OPEN_READWRITE, CatalogueVfs());
        if (opened != SQLITE_OK)
            EngineErrors::raiseFromSqlite(fresh.db, opened, salvaged);
        OverwriteDeletedContent(fresh.db);
        RegisterCatalogueFunctions(fresh.db);
        sqlite3_stmt* attach = nullptr;
        sqlite3_prepare_v2(fresh.db, "ATTACH DATABASE ? AS damaged", -1, &attach, nullptr);
        const QByteArray name = path.toUtf8();
        sqlite3_bind_text(attach, 1, name.constData(), static_cast<int>(name.size()),
                          SQLITE_TRANSIENT);
        const int attached = sqlite3_step(attach);
        sqlite3_finalize(attach);

        QList<QPair<QString, QString>> tables;
        if (attached == SQLITE_DONE)
            tables = tablesOf(fresh.db, QStringLiteral("damaged"));
        // A file whose schema cannot be read is rebuilt with the definitions the program knows;
        // its leaf pages still hold the rows.
        const bool schemaRead = !tables.isEmpty();
        QStringList later;
        // No transaction spans the copy: SQLite ends one by itself when it meets a damaged page.
        // The new file is a scratch file until it has been checked, so it is written unsynced
        // and journalled in memory. Both files keep their locks from the first statement to the
        // last, where each row's look-up and write would otherwise take and give them up again.
        bool created = exec(fresh.db, QStringLiteral("PRAGMA synchronous = OFF")) &&
                       exec(fresh.db, QStringLiteral("PRAGMA main.journal_mode = MEMORY")) &&
                       exec(fresh.db, QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        if (schemaRead) {
            for (const auto& [table, sql] : tables)
                created = created && exec(fresh.db, sql);
        } else {
            for (const QString& sql : knownDefinitions) {
                if (sql.trimmed().startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive))
                    created = created && exec(fresh.db, sql);
                else
                    later.append(sql);
            }
            tables = tablesOf(fresh.db, QStringLiteral("main"));
        }
        created = created && !tables.isEmpty();
        if (created) {
            for (const auto& [table, sql] : tables) {
                const TableCopy copy = copyRows(fresh.db, path, damaged, table, schemaRead);
                // A new file that holds less than the damaged one still gives is no repair.
                QString shortfall;
                if (!copy.writeFailure.isEmpty())
                    shortfall = QStringLiteral("The repaired copy could not be written: %1.")
                                    .arg(copy.writeFailure);
                else if (copy.kept < copy.yielded)
                    shortfall = QStringLiteral("Only %1 of the %2 rows that the damaged file "
                                               "still holds in the table %3 could be copied.")
                                    .arg(copy.kept)
                                    .arg(copy.yielded)
                                    .arg(table);
                else if (copy.kept == 0 && !copy.readWhole)
                    shortfall = QStringLiteral("No row of the table %1 could be read from the "
                                               "damaged file.")
                                    .arg(table);
                if (!shortfall.isEmpty()) {
                    sqlite3_close_v2(fresh.db);
                    fresh.db = nullptr;
                    newFile.remove();
                    throw RuntimeError(errCorrupt,
                                       shortfall + QStringLiteral(" The data file is left as "
                                                                  "it was."));
                }
                outcome.lostRows += static_cast<int>(copy.lost);
                outcome.rowsMayBeMissing = outcome.rowsMayBeMissing || copy.mayBeMissing;
                outcome.deletedRowsMayBeBack =
                    outcome.deletedRowsMayBeBack || copy.deletedMayBeBack;
            }
            // Indexes, views and triggers follow the rows: each is built once over all of them.
            if (schemaRead) {
                for (const char* type : {"index", "view", "trigger"})
                    later.append(definitions(fresh.db, type));
            }
            for (const QString& sql : std::as_const(later))
                created = created && exec(fresh.db, sql);
            // What the file remembers about itself (its user version) goes along with its rows,
            // but for a failed conversion: the rows are written anew and deserve a new try.
            created =
                created &&
                exec(fresh.db, QStringLiteral("PRAGMA main.user_version = %1")
                                   .arg(HeaderUserVersion(damaged) & ~kCollationUpgradeFailedMark));
        }
        if (!created) {
            // The damaged file is to blame only when reading it failed, not when the disk that
            // takes the new file is full or failing.
            const int failure = sqlite3_extended_errcode(fresh.db);
            const QString reason = writeFailureOf(fresh.db);
            sqlite3_close_v2(fresh.db);
            fresh.db = nullptr;
            newFile.remove();
            if (isWriteFailure(failure))
                throw RuntimeError(errGeneric,
                                   QStringLiteral("The repaired copy could not be written: %1. "
                                                  "The data file is left as it was.")
                                       .arg(reason));
            EngineErrors::raise(errCorrupt, path);
        }
    }
    // The new file must be sound before it takes the damaged file's place.
    {
        Connection check(salvaged, true);
        const ResultRows result = check.query(QStringLiteral("PRAGMA integrity_check"));
        if (result.rows.size() != 1 ||
            result.rows.first().first().toString() != QLatin1String("ok")) {
            newFile.remove();
            EngineErrors::raise(errCorrupt, path);
        }
    }
    // The new file was written unsynced: it is flushed before it takes the damaged file's
    // name, and the folder after, so that a power cut leaves the one or the other whole.
    const auto notPlaced = [&](const QString& why) {
        newFile.remove();
        throw notPlacedError(why);
    };
    const QString passing = passingNameOf(path);
    const auto reasonOf = [&passing](int error) {
        return error == EEXIST
                   ? QDir::toNativeSeparators(passing) + QStringLiteral(" is in the way")
                   : FileAccess::ReasonOf(error);
    };
    // The damaged file itself stays, under a second name: it costs no copy and leaves nothing
    // half written when the program is killed.
    PassingFile second = PassingFile::secondName(path, damaged.fd(), passing);
    if (!second.held() && second.error() == EEXIST)
        notPlaced(reasonOf(EEXIST));
    if (!second.held()) {
        // A file system without such names gets a copy, which takes the second name only once it
        // is whole.
        second = PassingFile::create(copyNameOf(path), path);
        int error = second.held() ? second.copyFrom(damaged.fd()) : second.error();
        if (error == 0)
            error = second.placeAt(passing);
        if (error != 0)
            notPlaced(reasonOf(error));
    }
    const DurableFiles::Placement placed = newFile.placeOver(path);
    if (!placed.moved)
        notPlaced(reasonOf(placed.error));
    second.keep();
    // Only now, with the new file in place, does the damaged original get the name under
    // which it is kept. A folder that could not be flushed after the rename is flushed again by
    // the compaction that follows, which says so when it cannot.
    const QString kept = giveKeptName(passing, path);
    outcome.keptNameRefused = kept.isEmpty();
    outcome.keptFile = outcome.keptNameRefused ? passing : kept;
    struct stat original {};
    if (::fstat(damaged.fd(), &original) == 0)
        outcome.keptAs = {quint64(original.st_dev), quint64(original.st_ino)};
    // Should this flush fail, a power cut costs only the kept name, not the file.
    DurableFiles::FlushFolder(damagedFile.absolutePath());
    return outcome;
}

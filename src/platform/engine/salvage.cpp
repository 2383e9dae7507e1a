#include "platform/engine/salvage.h"

#include "platform/engine/connection.h"
#include "platform/engine/errors.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <sqlite3.h>

namespace {

struct RawDatabase {
    sqlite3* db = nullptr;
    ~RawDatabase() { sqlite3_close_v2(db); }
};

bool exec(sqlite3* db, const QString& sql) {
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Copies the readable rows of one table and returns how many row numbers could not be read:
// all at once when the table reads cleanly, else row by row so that one bad record or page
// costs only its own rows. The ORDER BY keeps SQLite from copying the records undecoded, which
// would carry a bad record into the new file instead of failing on it.
int copyRows(sqlite3* db, const QString& table) {
    const QString quoted = QLatin1Char('"') +
                           QString(table).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
                           QLatin1Char('"');
    if (exec(db, QStringLiteral("INSERT INTO main.%1 SELECT * FROM damaged.%1 ORDER BY rowid")
                     .arg(quoted)))
        return 0;
    // The highest row number: from the table itself when its last page reads, else from the
    // numbering that AUTOINCREMENT keeps.
    sqlite3_int64 highest = 0;
    const QByteArray table8 = table.toUtf8();
    for (const QString& query :
         {QStringLiteral("SELECT max(rowid) FROM damaged.%1").arg(quoted),
          QStringLiteral("SELECT seq FROM damaged.sqlite_sequence WHERE name = ?")}) {
        sqlite3_stmt* last = nullptr;
        if (sqlite3_prepare_v2(db, query.toUtf8().constData(), -1, &last, nullptr) == SQLITE_OK) {
            if (sqlite3_bind_parameter_count(last) == 1)
                sqlite3_bind_text(last, 1, table8.constData(), static_cast<int>(table8.size()),
                                  SQLITE_TRANSIENT);
            if (sqlite3_step(last) == SQLITE_ROW)
                highest = qMax(highest, sqlite3_column_int64(last, 0));
        }
        sqlite3_finalize(last);
    }
    sqlite3_stmt* one = nullptr;
    if (sqlite3_prepare_v2(
            db,
            QStringLiteral("INSERT INTO main.%1 SELECT * FROM damaged.%1 WHERE rowid = ?")
                .arg(quoted)
                .toUtf8()
                .constData(),
            -1, &one, nullptr) != SQLITE_OK)
        return 0;
    int lost = 0;
    for (sqlite3_int64 row = 1; row <= highest; ++row) {
        sqlite3_bind_int64(one, 1, row);
        if (sqlite3_step(one) != SQLITE_DONE)
            ++lost;
        sqlite3_reset(one);
    }
    sqlite3_finalize(one);
    return lost;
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

} // namespace

SalvageOutcome SalvageDatabase(const QString& path) {
    SalvageOutcome outcome;
    const QFileInfo damagedFile(path);
    const QString salvaged = path + QStringLiteral(".salvage");
    QFile::remove(salvaged);
    {
        RawDatabase fresh;
        if (sqlite3_open_v2(salvaged.toUtf8().constData(), &fresh.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            EngineErrors::raise(errCorrupt, path);
        RegisterCatalogueFunctions(fresh.db);
        sqlite3_stmt* attach = nullptr;
        sqlite3_prepare_v2(fresh.db, "ATTACH DATABASE ? AS damaged", -1, &attach, nullptr);
        const QByteArray name = path.toUtf8();
        sqlite3_bind_text(attach, 1, name.constData(), static_cast<int>(name.size()),
                          SQLITE_TRANSIENT);
        const int attached = sqlite3_step(attach);
        sqlite3_finalize(attach);

        QList<QPair<QString, QString>> tables;
        sqlite3_stmt* schema = nullptr;
        if (attached == SQLITE_DONE &&
            sqlite3_prepare_v2(fresh.db,
                               "SELECT name, sql FROM damaged.sqlite_master WHERE type = 'table' "
                               "AND substr(name, 1, 7) <> 'sqlite_'",
                               -1, &schema, nullptr) == SQLITE_OK) {
            while (sqlite3_step(schema) == SQLITE_ROW) {
                tables.append({QString::fromUtf8(
                                   reinterpret_cast<const char*>(sqlite3_column_text(schema, 0))),
                               QString::fromUtf8(
                                   reinterpret_cast<const char*>(sqlite3_column_text(schema, 1)))});
            }
        }
        sqlite3_finalize(schema);
        // No transaction spans the copy: SQLite ends one by itself when it meets a damaged page.
        // The new file is a scratch file until it has been checked, so it is written unsynced.
        bool created =
            !tables.isEmpty() && exec(fresh.db, QStringLiteral("PRAGMA synchronous = OFF"));
        for (const auto& [table, sql] : tables)
            created = created && exec(fresh.db, sql);
        if (created) {
            for (const auto& [table, sql] : tables)
                outcome.lostRows += copyRows(fresh.db, table);
            // Indexes, views and triggers follow the rows: each is built once over all of them.
            for (const char* type : {"index", "view", "trigger"}) {
                for (const QString& sql : definitions(fresh.db, type))
                    created = created && exec(fresh.db, sql);
            }
        }
        if (!created) {
            sqlite3_close_v2(fresh.db);
            fresh.db = nullptr;
            QFile::remove(salvaged);
            EngineErrors::raise(errCorrupt, path);
        }
    }
    // The new file must be sound before it takes the damaged file's place.
    {
        Connection check(salvaged, true);
        const ResultRows result = check.query(QStringLiteral("PRAGMA integrity_check"));
        if (result.rows.size() != 1 ||
            result.rows.first().first().toString() != QLatin1String("ok")) {
            QFile::remove(salvaged);
            EngineErrors::raise(errCorrupt, path);
        }
    }
    const QString kept =
        damagedFile.absolutePath() + QLatin1Char('/') + damagedFile.completeBaseName() +
        QStringLiteral("--damaged--") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
        (damagedFile.suffix().isEmpty() ? QString() : QLatin1Char('.') + damagedFile.suffix());
    std::error_code error;
    std::filesystem::copy_file(path.toStdString(), kept.toStdString(),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (!error)
        std::filesystem::rename(salvaged.toStdString(), path.toStdString(), error);
    if (error) {
        QFile::remove(salvaged);
        throw RuntimeError(errCorrupt, QString::fromStdString(error.message()));
    }
    outcome.keptFile = kept;
    return outcome;
}

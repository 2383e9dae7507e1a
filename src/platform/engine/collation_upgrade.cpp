#include "platform/engine/collation_upgrade.h"

#include "platform/engine/connection.h"
#include "platform/engine/errors.h"
#include "platform/engine/sqlite_statement.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>
#include <utility>

namespace {

QString withOwnCollation(QString sql) {
    static const QRegularExpression builtIn(QStringLiteral("\\bCOLLATE\\s+\"?NOCASE\"?"),
                                            QRegularExpression::CaseInsensitiveOption);
    return sql.replace(builtIn, QStringLiteral("COLLATE ") + QLatin1String(kCatalogueCollation));
}

bool namesBuiltInCollation(const QString& sql) {
    return withOwnCollation(sql) != sql;
}

// A table definition the conversion cannot read: every later try meets it again.
struct UnknownDefinition : RuntimeError {
    using RuntimeError::RuntimeError;
};

// A table is rebuilt under a passing name and renamed into place; the rename also moves its
// AUTOINCREMENT numbering, which is then set back to where it stood.
void rebuildTable(Connection& db, const QString& table, const QString& sql) {
    const QString passing = table + QStringLiteral("__collation");
    static const QRegularExpression head(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"[^\"]*\"|\\S+?)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(sql);
    if (!match.hasMatch())
        throw UnknownDefinition(errGeneric,
                                QStringLiteral("Unknown table definition of %1.").arg(table));
    QString created = withOwnCollation(sql);
    created.replace(match.capturedStart(1), match.capturedLength(1), quotedName(passing));

    const ResultRows dependents =
        db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type = "
                                "'index' AND sql IS NOT NULL"),
                 {table});
    const ResultRows numbering =
        db.query(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table});

    db.execute(created);
    db.execute(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                   .arg(quotedName(passing), quotedName(table)));
    db.execute(QStringLiteral("DROP TABLE %1").arg(quotedName(table)));
    db.execute(
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quotedName(passing), quotedName(table)));
    for (const QVariantList& dependent : dependents.rows)
        db.execute(withOwnCollation(dependent.first().toString()));
    if (!numbering.rows.isEmpty())
        db.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                   {numbering.rows.first().first(), table});
}

QSet<QString>& failedFiles() {
    static QSet<QString> files;
    return files;
}

CollationUpgradeFailure& pendingFailure() {
    static CollationUpgradeFailure failure;
    return failure;
}

QHash<QString, int>& heldFiles() {
    static QHash<QString, int> files;
    return files;
}

int userVersion(Connection& db) {
    return db.query(QStringLiteral("PRAGMA user_version")).rows.first().first().toInt();
}

// Whether SQLite's reason for a failed statement lies in the file's content, so that every
// later try fails the same way: a row that breaks a check, a NOT NULL or a UNIQUE of the new
// table, or a definition SQLite will not make again. A full or failing disk, a lock, a
// read-only or damaged file pass.
bool willRecur(int failure) {
    const int primary = failure & 0xFF;
    return primary == SQLITE_CONSTRAINT || primary == SQLITE_ERROR;
}

// Tells the failure once and, when it would recur, marks the file so that no later run of the
// program tries again.
void noteFailure(Connection& db, const QString& file, const QString& reason, bool recurs) {
    failedFiles().insert(file);
    CollationUpgradeFailure& failure = pendingFailure();
    failure.description = QStringLiteral("%1: %2").arg(file, reason);
    failure.remembered = false;
    if (!recurs)
        return;
    try {
        db.execute(QStringLiteral("PRAGMA user_version = %1")
                       .arg(userVersion(db) | kCollationUpgradeFailedMark));
        failure.remembered = true;
    } catch (const RuntimeError&) {
        // Too full or too busy to take the mark: the next run of the program tries again.
    }
}

} // namespace

CollationUpgradeFailure TakeCollationUpgradeFailure() {
    return std::exchange(pendingFailure(), CollationUpgradeFailure());
}

void ForgetCollationUpgradeFailure(const QString& path) {
    {
        Connection reader(path, true);
        if ((userVersion(reader) & kCollationUpgradeFailedMark) == 0)
            return;
    }
    // The mark still on the file keeps this open from converting it.
    Connection writer(path, false);
    writer.execute(QStringLiteral("PRAGMA user_version = %1")
                       .arg(userVersion(writer) & ~kCollationUpgradeFailedMark));
}

CollationUpgradeHold::CollationUpgradeHold(const QString& path)
    : mFile(QFileInfo(path).absoluteFilePath()) {
    ++heldFiles()[mFile];
}

CollationUpgradeHold::~CollationUpgradeHold() {
    if (--heldFiles()[mFile] == 0)
        heldFiles().remove(mFile);
}

void UpgradeCollation(Connection& db) {
    const auto tables = [&db] {
        return db.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' "
                                       "AND substr(name, 1, 7) <> 'sqlite_' AND sql IS NOT NULL"));
    };
    const auto needsUpgrade = [](const ResultRows& found) {
        for (const QVariantList& table : found.rows) {
            if (namesBuiltInCollation(table.at(1).toString()))
                return true;
        }
        return false;
    };
    const QString file = QFileInfo(db.path()).absoluteFilePath();
    if (heldFiles().contains(file) || !needsUpgrade(tables()) || failedFiles().contains(file) ||
        (userVersion(db) & kCollationUpgradeFailedMark) != 0)
        return;
    try {
        db.begin();
        // Read again inside the transaction: another program may have converted the file since.
        const ResultRows found = tables();
        // A view or trigger that names a table being rebuilt would stop the rename that puts
        // the new table in place: all of them are set aside and made again over the new tables.
        const ResultRows setAside =
            db.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN "
                                    "('view', 'trigger') AND sql IS NOT NULL ORDER BY type "
                                    "DESC, rowid"));
        // Views come first in the list, so that the triggers of a view can be made again after
        // it; they are dropped the other way round.
        for (qsizetype i = setAside.rows.size() - 1; i >= 0; --i) {
            const QVariantList& object = setAside.rows.at(i);
            db.execute(
                QStringLiteral("DROP %1 %2")
                    .arg(object.at(0).toString().toUpper(), quotedName(object.at(1).toString())));
        }
        for (const QVariantList& table : found.rows) {
            if (namesBuiltInCollation(table.at(1).toString()))
                rebuildTable(db, table.at(0).toString(), table.at(1).toString());
        }
        for (const QVariantList& object : setAside.rows)
            db.execute(withOwnCollation(object.at(2).toString()));
        db.commit();
    } catch (const UnknownDefinition& error) {
        db.rollback();
        noteFailure(db, file, error.description, true);
        return;
    } catch (const RuntimeError& error) {
        db.rollback();
        noteFailure(db, file, error.description, willRecur(db.lastFailure()));
        return;
    }
    // The old tables' pages stay in the file, free, until it is rebuilt; with no room for the
    // rebuild, or another program reading, they stay until a later compaction.
    try {
        db.execute(QStringLiteral("VACUUM"));
    } catch (const RuntimeError&) {
    }
}

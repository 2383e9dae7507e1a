#include "platform/engine/collation_upgrade.h"

#include "platform/engine/connection.h"
#include "platform/engine/errors.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <utility>

namespace {

QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

QString withOwnCollation(QString sql) {
    static const QRegularExpression builtIn(QStringLiteral("\\bCOLLATE\\s+\"?NOCASE\"?"),
                                            QRegularExpression::CaseInsensitiveOption);
    return sql.replace(builtIn, QStringLiteral("COLLATE ") + QLatin1String(kCatalogueCollation));
}

bool namesBuiltInCollation(const QString& sql) {
    return withOwnCollation(sql) != sql;
}

// A table is rebuilt under a passing name and renamed into place; the rename also moves its
// AUTOINCREMENT numbering, which is then set back to where it stood.
void rebuildTable(Connection& db, const QString& table, const QString& sql) {
    const QString passing = table + QStringLiteral("__collation");
    static const QRegularExpression head(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\"[^\"]*\"|\\S+?)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = head.match(sql);
    if (!match.hasMatch())
        throw RuntimeError(errGeneric,
                           QStringLiteral("Unknown table definition of %1.").arg(table));
    QString created = withOwnCollation(sql);
    created.replace(match.capturedStart(1), match.capturedLength(1), quoted(passing));

    const ResultRows dependents =
        db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type = "
                                "'index' AND sql IS NOT NULL"),
                 {table});
    const ResultRows numbering =
        db.query(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table});

    db.execute(created);
    db.execute(
        QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(quoted(passing), quoted(table)));
    db.execute(QStringLiteral("DROP TABLE %1").arg(quoted(table)));
    db.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(passing), quoted(table)));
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

QString& pendingFailure() {
    static QString failure;
    return failure;
}

int userVersion(Connection& db) {
    return db.query(QStringLiteral("PRAGMA user_version")).rows.first().first().toInt();
}

} // namespace

QString TakeCollationUpgradeFailure() {
    return std::exchange(pendingFailure(), QString());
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
    if (!needsUpgrade(tables()) || failedFiles().contains(file) ||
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
                    .arg(object.at(0).toString().toUpper(), quoted(object.at(1).toString())));
        }
        for (const QVariantList& table : found.rows) {
            if (namesBuiltInCollation(table.at(1).toString()))
                rebuildTable(db, table.at(0).toString(), table.at(1).toString());
        }
        for (const QVariantList& object : setAside.rows)
            db.execute(withOwnCollation(object.at(2).toString()));
        db.commit();
    } catch (const RuntimeError& error) {
        db.rollback();
        failedFiles().insert(file);
        pendingFailure() = QStringLiteral("%1: %2").arg(file, error.description);
        try {
            db.execute(QStringLiteral("PRAGMA user_version = %1")
                           .arg(userVersion(db) | kCollationUpgradeFailedMark));
        } catch (const RuntimeError&) {
            // Too full or too busy to take the mark: the next run of the program tries again.
        }
        return;
    }
    // The old tables' pages stay in the file, free, until it is rebuilt; with no room for the
    // rebuild, or another program reading, they stay until a later compaction.
    try {
        db.execute(QStringLiteral("VACUUM"));
    } catch (const RuntimeError&) {
    }
}

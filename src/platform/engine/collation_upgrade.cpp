#include "platform/engine/collation_upgrade.h"

#include "platform/engine/connection.h"
#include "platform/engine/errors.h"

#include <QRegularExpression>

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

    const ResultRows dependents = db.query(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', "
                       "'trigger') AND sql IS NOT NULL ORDER BY type"),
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

} // namespace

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
    if (!needsUpgrade(tables()))
        return;
    try {
        db.begin();
        // Read again inside the transaction: another program may have converted the file since.
        const ResultRows found = tables();
        for (const QVariantList& table : found.rows) {
            if (namesBuiltInCollation(table.at(1).toString()))
                rebuildTable(db, table.at(0).toString(), table.at(1).toString());
        }
        db.commit();
    } catch (const RuntimeError&) {
        db.rollback();
    }
}

#pragma once

// The catalogue the record-store tests work on, records that name its entries, and the
// effects a change should have on its rows, told by paths.

#include "platform/engine/connection.h"
#include "record_store/node_record.h"
#include "support/program_folder.h"

#include <QDate>
#include <QStringList>

// Same-named entries under other parents (Mona/Shelf/Bills, Otto/Desk/Bills/Water/Jan ...)
// are the controls: a change to Mona's Desk entries must leave them alone.
inline const QStringList kSampleTree{
    QStringLiteral("Mona/Desk/Bills/Water/Jan"),
    QStringLiteral("Mona/Desk/Bills/Water/Feb"),
    QStringLiteral("Mona/Desk/Bills/Power/Mar"),
    QStringLiteral("Mona/Desk/Taxes/2003/Return"),
    QStringLiteral("Mona/Shelf/Bills/Water/Jan"),
    QStringLiteral("Otto/Desk/Bills/Water/Jan"),
    QStringLiteral("Otto/Attic"),
    QStringLiteral("Pia"),
};

// The date that ProgramFolder::addTree gives every document (active, no comment text).
inline const QDate kSampleDate(2004, 3, 4);

// A record naming the entry at a path of display names; five names make a document with the
// fields addTree gives it (an empty comment text, not Null).
inline NodeRecord Entry(const QString& path) {
    const QStringList names = path.split(QLatin1Char('/'));
    NodeRecord record;
    QString* fields[] = {&record.Folder_Owner, &record.File_Cabinet, &record.Hanging_Folder,
                         &record.File_Folder, &record.Document};
    for (int i = 0; i < names.size(); ++i)
        *fields[i] = names.at(i);
    record.NodeLevel = EntryLevels().at(names.size() - 1);
    if (names.size() == 5) {
        record.Active_Document = QStringLiteral("YES");
        record.Document_Date = kSampleDate;
        record.Comments = QStringLiteral("");
    }
    return record;
}

// The Counters of the rows marked now: what a cut or copy remembers right after its marking.
inline QList<qint64> MarkedCounters(const ProgramFolder& folder) {
    Connection db(folder.dataFile(), true);
    QList<qint64> counters;
    for (const QVariantList& row :
         db.query(QStringLiteral("SELECT Counter FROM records WHERE Record_Marked = 1")).rows)
        counters.append(row.first().toLongLong());
    return counters;
}

// True when a row's path lies at or below the entry's path (names compared without case).
inline bool IsWithin(const QString& row, const QString& entry) {
    const QStringList names = row.split(QLatin1Char('/'));
    const QStringList prefix = entry.split(QLatin1Char('/'));
    if (names.size() < prefix.size())
        return false;
    for (int i = 0; i < prefix.size(); ++i) {
        if (names.at(i).compare(prefix.at(i), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// The rows after the entry and its subtree took newName as the entry's own name.
inline QStringList Renamed(const QStringList& rows, const QString& entry, const QString& newName) {
    const int level = static_cast<int>(entry.count(QLatin1Char('/')));
    QStringList result;
    for (const QString& row : rows) {
        QStringList names = row.split(QLatin1Char('/'));
        if (IsWithin(row, entry))
            names[level] = newName;
        result.append(names.join(QLatin1Char('/')));
    }
    return result;
}

// The rows after the entry and its subtree moved under the parent at path target.
inline QStringList Moved(const QStringList& rows, const QString& entry, const QString& target) {
    const int parentDepth = static_cast<int>(entry.count(QLatin1Char('/')));
    QStringList result;
    for (const QString& row : rows) {
        if (!IsWithin(row, entry)) {
            result.append(row);
            continue;
        }
        const QStringList own = row.split(QLatin1Char('/')).mid(parentDepth);
        result.append((target.split(QLatin1Char('/')) + own).join(QLatin1Char('/')));
    }
    return result;
}

// The rows without the entry and its subtree.
inline QStringList Without(const QStringList& rows, const QString& entry) {
    QStringList result;
    for (const QString& row : rows) {
        if (!IsWithin(row, entry))
            result.append(row);
    }
    return result;
}

// The paths of the rows that meet a condition on the table, in Counter order.
inline QStringList RowsWhere(const ProgramFolder& folder, const QString& condition) {
    return folder.rows(condition);
}

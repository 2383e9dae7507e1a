/*
 * Writes the benchmarks' catalogue and prepares a copy of it for the sqlite3 tool.
 * WriteLargeCatalogue opens the data file and wraps all its inserts in one transaction. It passes
 * every row through a Writer, which encodes the names and counts the rows, and returns that count.
 * ReferenceCopy copies the finished file and rewrites the copy's stored schema text so that it
 * names NOCASE in place of the catalogue's collation.
 */
#include "bench/catalogue.h"

#include "platform/engine/collation_upgrade.h"
#include "platform/engine/connection.h"
#include "record_store/encoding.h"

#include <QDate>
#include <QFile>
#include <QStringList>

namespace {

// Each row call is one insert. With fewer than five names the lower levels stay NULL, so a single
// name makes an owner row and two make a cabinet row.
class Writer {
public:
    explicit Writer(Connection& db)
        : mDb(db) {}

    void row(const QStringList& names, const QDate& date = QDate(),
             const QString& comments = QString()) {
        QVariantList values;
        for (int i = 0; i < 5; ++i)
            values.append(i < names.size() ? QVariant(EncodeSpecialChars(names.at(i)))
                                           : QVariant());
        // Only a row with all five names is a document. Only such a row gets Active_Document
        // "YES", a date and comments; folder rows leave all three NULL.
        const bool document = names.size() == 5;
        values << (document ? QVariant(QStringLiteral("YES")) : QVariant())
               << (document ? QVariant(date) : QVariant())
               << (document ? QVariant(EncodeSpecialChars(comments)) : QVariant());
        mDb.execute(
            QStringLiteral(
                "INSERT INTO records (Folder_Owner, File_Cabinet, Hanging_Folder, File_Folder, "
                "Document, Active_Document, Document_Date, Comments) VALUES (?,?,?,?,?,?,?,?)"),
            values);
        ++mRows;
    }

    int rows() const { return mRows; }

private:
    Connection& mDb;
    int mRows = 0;
};

QString numbered(const QString& word, int n) {
    // Pads to two digits: numbered("Owner", 3) gives "Owner 03", and 10 gives "Cabinet 10".
    return word + QStringLiteral(" %1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

int WriteLargeCatalogue(const QString& dataFile, int owners) {
    Connection db(dataFile, false);
    db.begin();
    Writer writer(db);
    const QDate first(2001, 1, 1);
    // Each owner gets 1 + 10 × (1 + 10 × (1 + 10 × (1 + 10))) = 11,111 rows, so the default 20
    // owners give 222,220.
    for (int o = 1; o <= owners; ++o) {
        const QString owner = numbered(QStringLiteral("Owner"), o);
        writer.row({owner});
        for (int c = 1; c <= 10; ++c) {
            const QString cabinet = numbered(QStringLiteral("Cabinet"), c);
            writer.row({owner, cabinet});
            for (int h = 1; h <= 10; ++h) {
                const QString hanging = numbered(QStringLiteral("Hanging"), h);
                writer.row({owner, cabinet, hanging});
                for (int f = 1; f <= 10; ++f) {
                    const QString folder = numbered(QStringLiteral("Folder"), f);
                    writer.row({owner, cabinet, hanging, folder});
                    for (int d = 1; d <= 10; ++d) {
                        // The date lies (o·1000 + c·100 + h·10 + f + d) mod 7000 days after the
                        // first date. For o=c=h=f=d=1 that is 1,112 days, and the modulo keeps
                        // every offset below 7,000.
                        writer.row(
                            {owner, cabinet, hanging, folder,
                             numbered(QStringLiteral("Invoice"), d)},
                            first.addDays((o * 1000 + c * 100 + h * 10 + f + d) % 7000),
                            QStringLiteral("Paid by O'Brien's bank\r\nsecond line %1").arg(d));
                    }
                }
            }
        }
    }
    // Adds rows for the cabinet, hanging folder and file folder of kLargeFolder. The owner row for
    // "Owner 01" already exists from the loop above.
    for (int level = 2; level <= 4; ++level)
        writer.row(kLargeFolder.mid(0, level));
    // The letter numbers are padded to four digits, from Letter 0001 to Letter 5000, so their text
    // order matches their number order.
    for (int d = 1; d <= 5000; ++d) {
        writer.row(kLargeFolder +
                       QStringList{QStringLiteral("Letter %1").arg(d, 4, 10, QLatin1Char('0'))},
                   first.addDays(d), QStringLiteral("Archived letter"));
    }
    // The rest of the cabinet's 10,000 rows in a second file folder.
    const QStringList overflow = kLargeFolder.mid(0, 3) + QStringList{QStringLiteral("Overflow")};
    writer.row(overflow);
    // The cabinet gets 3 + 5,000 + 1 + 4,996 = 10,000 rows.
    for (int d = 1; d <= 4996; ++d) {
        writer.row(overflow +
                       QStringList{QStringLiteral("Letter %1").arg(d, 4, 10, QLatin1Char('0'))},
                   first.addDays(d), QStringLiteral("Archived letter"));
    }
    db.commit();
    return writer.rows();
}

QString ReferenceCopy(const QString& dataFile, const QString& copy) {
    // The old copy is removed first, because QFile::copy does not overwrite an existing file.
    QFile::remove(copy);
    QFile::copy(dataFile, copy);
    Connection db(copy, false);
    // writable_schema lets the following UPDATE change the stored SQL text in sqlite_master. Every
    // occurrence of the collation's name in that text is replaced.
    db.execute(QStringLiteral("PRAGMA writable_schema = ON"));
    db.execute(QStringLiteral("UPDATE sqlite_master SET sql = replace(sql, ?, 'NOCASE') "
                              "WHERE sql IS NOT NULL"),
               {QLatin1String(kCatalogueCollation)});
    return copy;
}

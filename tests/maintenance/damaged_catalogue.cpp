/*
 * Builds test catalogues and damages them at known byte offsets: addOwners lays out the rows,
 * recordOf finds one row's record by its text and header bytes, damageRow and damagePage overwrite
 * the file in place, and leftBeside and keptDamagedFile read what a job left behind.
 */
#include "damaged_catalogue.h"

#include <QDir>
#include <QFile>
#include <QTest>

qint64 recordOf(const QByteArray& bytes, const QString& owner, const QString& cabinet) {
    const QByteArray values = (owner + cabinet).toUtf8();
    constexpr int kHeader = 27;
    // A match counts only where the byte 27 before it is 27 and the next is 0, which are the
    // header's size and Counter's NULL type.
    for (qsizetype at = bytes.indexOf(values); at >= 0; at = bytes.indexOf(values, at + 1)) {
        if (at >= kHeader && bytes.at(at - kHeader) == kHeader && bytes.at(at - kHeader + 1) == 0)
            return at - kHeader;
    }
    return -1;
}

void damageRow(const QString& path, bool wholePage) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    const qint64 record = recordOf(bytes, QStringLiteral("Owner 150"),
                                   QStringLiteral("Cabinet with a long name 150"));
    QVERIFY(record > 0);
    if (wholePage) {
        // Rounds down to the start of the page, so a record at 10000 zeroes bytes 8192 to 12287.
        file.seek(record - record % 4096);
        file.write(QByteArray(4096, '\0'));
    } else {
        // A header larger than the whole record.
        file.seek(record);
        file.write(QByteArray(1, '\x7f'));
    }
}

void addOwners(const ProgramFolder& folder, int count) {
    // The bound is count - 1 because the recursion starts at 0, so count 300 gives i from 0 to
    // 299, 300 rows.
    folder.sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n "
                              "WHERE i < ?) INSERT INTO records (Folder_Owner, File_Cabinet) "
                              "SELECT 'Owner ' || i, 'Cabinet with a long name ' || i FROM n"),
               {count - 1});
}

void fillWithFreePages(const ProgramFolder& folder, bool damaged) {
    addOwners(folder, 300);
    folder.sql(QStringLiteral("DELETE FROM records WHERE Counter BETWEEN 200 AND 260"));
    if (damaged)
        damageRow(folder.dataFile(), true);
}

void damagePage(const QString& path, qint64 page, qint64 pageSize, char fill) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Pages count from 1. Page 1 of 4096 bytes writes 3996 bytes from offset 100, and page 3
    // writes bytes 8192 to 12287.
    const qint64 from = page == 1 ? 100 : (page - 1) * pageSize;
    file.seek(from);
    file.write(QByteArray(page * pageSize - from, fill));
}

QStringList leftBeside(const ProgramFolder& folder) {
    QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    for (const char* installed : {"tessaleaf.conf", "Zivazuzazo.mdb", "Zivazuzazo.mdw"})
        files.removeOne(QLatin1String(installed));
    return files;
}

QString keptDamagedFile(const ProgramFolder& folder) {
    const QStringList kept =
        QDir(folder.path()).entryList({QStringLiteral("Zivazuzazo--damaged--*.mdb")});
    // Two or more kept files give "" just as none do.
    return kept.size() == 1 ? folder.path() + QLatin1Char('/') + kept.first() : QString();
}

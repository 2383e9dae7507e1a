#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

// One value of a record as the file stores it.
struct StoredValue {
    enum Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes; // text in the file's encoding, or a blob
};

// A row found on a table leaf page.
struct LeafRow {
    qint64 rowid = 0;
    QList<StoredValue> values;
    int textEncoding = 0; // SQLITE_UTF8, SQLITE_UTF16LE or SQLITE_UTF16BE
};

// Reads the rows of a database file's table leaf pages straight from the file, without going
// through any b-tree, so that a row on an intact leaf page is found even when the pages above
// it are damaged. Passes over page 1, the pages of the freelist and the pages in skipped, and
// every record that is malformed or that has not exactly fields values. Calls found for each
// row. False when the file's header cannot be read.
bool ReadLeafRows(const QString& path, const QSet<quint32>& skipped, int fields,
                  const std::function<void(const LeafRow&)>& found);

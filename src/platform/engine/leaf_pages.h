#pragma once

#include "platform/engine/held_file_reader.h"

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

// What a reading of the leaf pages is to pass over, and what it found besides the rows.
struct LeafScan {
    QSet<quint32> otherPages;     // pages of the file's other b-trees, never read
    quint32 ownRoot = 0;          // the table's root page: when it is damaged, it held no rows of
                                  // its own, or none of its rows can be told
    int fields = 0;               // the values of one of the table's rows; 0 takes a row of
                                  // any table
    bool overflowingOnly = false; // reads only the records that run over overflow pages

    bool headerRead = false;      // the page size came from the file's header
    QList<qint64> unreadableRows; // row numbers of cells whose record could not be read
    int unreadableCells = 0;      // cells of a leaf page whose row number could not be read
    bool pagesLost = false;       // a page that may have held rows is damaged, zeroed or missing
    bool freePagesKnown = false;  // every free page is known, or holds nothing
};

// Reads the rows of a database file's table leaf pages straight from the file, without going
// through any b-tree, so that a row on an intact leaf page is found even when the pages above
// it, or the file's first page, are damaged. The page size comes from the file's header, or
// where that is damaged from the pages themselves; only the pages that the file still holds are
// read. Passes over page 1, the pages of the freelist and scan.otherPages, and every record that
// is malformed (its overflow chain not ended by its last page, or its last page lost: a page of
// zeros where the record's text ends in a zero) or that has not exactly scan.fields values; a
// cell whose pointer or row number is damaged costs only its own row. A page of zeros counts as
// lost unless it can be one of the free pages the header counts. Calls found for each row. False
// when no page of a database can be found in the file.
bool ReadLeafRows(const HeldFileReader& file, LeafScan& scan,
                  const std::function<void(const LeafRow&)>& found);

// Whether a record of a table of the file, sound to SQLite's own check, lost the last page of its
// overflow chain, or has a chain that its last page does not end: the damage that the check
// cannot see, for it never reads what that page holds.
bool HoldsDamagedOverflowChain(const HeldFileReader& file);

// The user version that the file's header holds; 0 when the header is not a database's.
int HeaderUserVersion(const HeldFileReader& file);

#pragma once

#include <QByteArrayView>
#include <QString>

struct sqlite3;

// Whether text as a file stores it can be what a program wrote: well-formed in the file's
// encoding (SQLITE_UTF8, SQLITE_UTF16LE or SQLITE_UTF16BE) and free of zero characters. The
// damage that SQLite reads without a complaint, a lost write of a row's last overflow page above
// all, leaves zero bytes or broken characters in the row's text.
bool IsSoundText(QByteArrayView bytes, int encoding);

// Registers sound_text(value, ...) on a connection of UTF-8 files: 1 when no value among those
// given is text that is not sound, else 0; each 0 it gives is counted in unsound, when given,
// which must outlive the statements that call it or a registration anew.
void RegisterSoundText(sqlite3* db, qint64* unsound = nullptr);

// Whether a row of a table of the database file at path holds text that is not sound, or could
// not be read to tell; the file is only read.
bool HoldsDamagedText(const QString& path);

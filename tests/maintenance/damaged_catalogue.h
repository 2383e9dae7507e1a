#pragma once

// Catalogues for the tests of compaction and repair: rows laid out where the damage is to fall,
// damage of a row or a page, and what a job left in the program folder.
#include "support/program_folder.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The offset of a row's record in the table: its first text value is the owner's name with
// the cabinet's right behind it, after a header of one byte for its size and one serial type
// for each of the table's 26 columns (Counter is NULL there).
qint64 recordOf(const QByteArray& bytes, const QString& owner, const QString& cabinet);

// Damages the stored file at the row of owner "Owner 150": its record's header, or its page.
void damageRow(const QString& path, bool wholePage);

// Adds the rows "Owner <i>/Cabinet with a long name <i>" for i from 0 to count - 1, laid out
// in the file as damageRow and recordOf expect, in one statement.
void addOwners(const ProgramFolder& folder, int count);

// 300 rows with free pages among them, so that a compacted file differs from the data file;
// for a repair, one of their pages zeroed.
void fillWithFreePages(const ProgramFolder& folder, bool damaged);

// Overwrites one page of a file with bytes of fill; page 1 keeps the file's 100-byte header.
void damagePage(const QString& path, qint64 page, qint64 pageSize = 4096, char fill = '\x5a');

// The files of the program folder but the installed ones.
QStringList leftBeside(const ProgramFolder& folder);

// The damaged original that a repair kept in the program folder, or "" unless there is one.
QString keptDamagedFile(const ProgramFolder& folder);

#pragma once

#include <QPair>
#include <QString>
#include <QStringList>

// What a rebuild of a damaged file could not save, what it could not tell, and where the
// damaged original is kept.
struct SalvageOutcome {
    int lostRows = 0;                  // rows known to have been there that could not be read
    bool rowsMayBeMissing = false;     // rows were lost whose number nothing tells
    bool deletedRowsMayBeBack = false; // rows came from pages that may have been free
    QString keptFile;
    bool keptNameRefused = false;   // the original stays under the name it had while the new
                                    // file took its place: keptFile names it
    QPair<quint64, quint64> keptAs; // the kept original's device and file number
};

// The name that the damaged original has on the disk now: keptFile, or, where a start of the
// program gave it its kept name since the repair let it go, that name.
QString KeptOriginalNow(const SalvageOutcome& outcome);

// Rebuilds a damaged database file: a new file with the same tables receives every row that
// can still be read, through the tables' b-trees and then straight from every intact leaf page
// (leaf_pages.h), then the indexes, views and triggers, is checked, flushed, and takes the
// damaged file's name in one rename. Only then does the damaged file get its kept name beside
// it, <name>--damaged--<yyyyMMdd-hhmmss><extension>. The new file takes the damaged one's owner,
// group and access where the system allows. Raises 3049, and leaves the damaged file as it
// was, when nothing can be read, when a table that could not be read whole gives
// no row at all, or when the new file would hold fewer rows than the damaged one still gives.
// A file whose own tables cannot be read (its first page is damaged) is rebuilt with the tables
// and indexes of knownDefinitions, from its leaf pages alone.
// A new file that the system will not let it make is told with the system's reason.
SalvageOutcome SalvageDatabase(const QString& path, const QStringList& knownDefinitions);

// Settles what a rebuild of path that was cut short left beside it, unless a rebuild running
// now holds it: the new file and its journal go, a second name of the data file itself goes, and
// a damaged original that the new file did replace gets the name under which it is kept. A link
// that the user made stays. A data file that is a link is rebuilt where the file it names lies.
void RemoveSalvageLeftovers(const QString& path);

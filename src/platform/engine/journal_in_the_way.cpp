/*
 * Looks beside the database for its "-journal" file and builds a message only when that is a
 * non-empty regular file this user may not both read and write.
 */
#include "platform/engine/journal_in_the_way.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

QString JournalInTheWay(const QString& path) {
    const QString journal = path + QStringLiteral("-journal");
    const QByteArray name = QFile::encodeName(journal);
    struct stat found {};
    // An empty journal holds no change.
    if (::lstat(name.constData(), &found) != 0 || !S_ISREG(found.st_mode) || found.st_size == 0)
        return QString();
    // Rolling a change back reads the journal and writes it.
    if (::faccessat(AT_FDCWD, name.constData(), R_OK | W_OK, AT_EACCESS) == 0 || errno == ENOENT)
        return QString();
    // Read straight after the failed faccessat, before other calls can change errno.
    const QString reason = qt_error_string(errno);
    QString owner = QFileInfo(journal).owner();
    // An owner whose name cannot be looked up is shown by its numeric user id.
    if (owner.isEmpty())
        owner = QString::number(found.st_uid);
    return QStringLiteral("Cannot open the file '%1': a program of the user '%2' ended during a "
                          "change and left the journal '%3', which you may not roll back (%4). "
                          "It is rolled back when that user opens the file again.")
        .arg(path, owner, journal, reason);
}

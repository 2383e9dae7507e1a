#include "platform/app/listed_locks.h"

#include <QByteArray>
#include <QFile>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace ListedLocks {

std::optional<bool> AnyOn(const struct stat& found) {
    QFile listed(QStringLiteral("/proc/locks"));
    if (!listed.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file system without a device of its own (subvolumes, layered, network and memory file
    // systems) may have its locks listed under the device of the one beneath it: there the inode
    // number alone tells, and a lock on another file of that number at worst leaves a leftover
    // for a user who may open it.
    const bool deviceTells = major(found.st_dev) != 0;
    for (const QByteArray& line : listed.readAll().split('\n')) {
        // "1: FLOCK  ADVISORY  WRITE 4711 fe:00:131075 0 EOF": the file as major:minor:inode,
        // the device's numbers in hexadecimal.
        for (const QByteArray& field : line.simplified().split(' ')) {
            const QList<QByteArray> parts = field.split(':');
            if (parts.size() != 3)
                continue;
            bool majorRead = false;
            bool minorRead = false;
            bool inodeRead = false;
            const unsigned deviceMajor = parts.at(0).toUInt(&majorRead, 16);
            const unsigned deviceMinor = parts.at(1).toUInt(&minorRead, 16);
            const qulonglong inode = parts.at(2).toULongLong(&inodeRead);
            if (majorRead && minorRead && inodeRead && inode == found.st_ino &&
                (!deviceTells || makedev(deviceMajor, deviceMinor) == found.st_dev))
                return true;
        }
    }
    return false;
}

} // namespace ListedLocks

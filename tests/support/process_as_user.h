#pragma once

#include <QList>
#include <QProcess>
#include <grp.h>
#include <unistd.h>

// Makes process run its program as another user, of the group group and, besides, of the groups
// others, and of no other: the system then treats it as that user in everything, the files it
// makes, their owner and group, and the holds it takes included. Only the administrator (CI runs
// as root) may start it so; a process that could not take the user's ids ends with 126.
inline void runAsUser(QProcess& process, uid_t user, gid_t group, const QList<gid_t>& others = {}) {
    QList<gid_t> groups{group};
    groups.append(others);
    // Nothing is allocated between the fork and the program's start.
    process.setChildProcessModifier([user, group, groups] {
        if (::setgroups(size_t(groups.size()), groups.constData()) != 0 ||
            ::setresgid(group, group, group) != 0 || ::setresuid(user, user, user) != 0)
            ::_exit(126);
    });
}

#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// Whether the user user, of the group group and, besides, of the groups others, and of no other,
// may open the file at path as access says (O_RDONLY, O_WRONLY or O_RDWR): a process of that
// user's ids tries it, so that the system decides as it would for that user, access lists, the
// mask and group memberships included. Only the administrator (CI runs as root) may ask.
inline bool opensAsUser(const QString& path, int access, uid_t user, gid_t group,
                        const QList<gid_t>& others = {}) {
    QList<gid_t> groups{group};
    groups.append(others);
    const QByteArray name = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        // Nothing is allocated between the fork and the end.
        if (::setgroups(size_t(groups.size()), groups.constData()) != 0 ||
            ::setresgid(group, group, group) != 0 || ::setresuid(user, user, user) != 0)
            ::_exit(126);
        ::_exit(::open(name.constData(), access | O_CLOEXEC) >= 0 ? 0 : 1);
    }
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

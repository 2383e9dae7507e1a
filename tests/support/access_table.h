#pragma once

#include "support/opens_as_user.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>

// Helpers of the tables of who may use a file: its access list as text, and what each user may
// do with it.

// A user as the rows of a table name one: "uid/gid", and any further groups of the user after
// them, as in "2345/2345/1234"; or "root", the administrator, who runs the test.
struct TableUser {
    bool root = true;
    uid_t uid = 0;
    gid_t gid = 0;
    QList<gid_t> others;
};

inline TableUser tableUser(const QString& text) {
    TableUser user;
    const QStringList ids = text.split(QLatin1Char('/'));
    if (ids.size() < 2)
        return user;
    user.root = false;
    user.uid = uid_t(ids.at(0).toUInt());
    user.gid = gid_t(ids.at(1).toUInt());
    for (const QString& other : ids.mid(2))
        user.others.append(gid_t(other.toUInt()));
    return user;
}

// What each user of whom (as tableUser reads them) may do with the file at path, each as the
// user followed by "rw" when it may open the file to read and write, "r" only to read, "-" not
// at all.
inline QStringList accessOf(const QString& path, const QStringList& whom) {
    QStringList found;
    for (const QString& who : whom) {
        const TableUser user = tableUser(who);
        const auto opens = [&](int access) {
            return opensAsUser(path, access, user.uid, user.gid, user.others);
        };
        found.append(who + (opens(O_RDWR)     ? QStringLiteral(" rw")
                            : opens(O_RDONLY) ? QStringLiteral(" r")
                                              : QStringLiteral(" -")));
    }
    return found;
}

// The users of a table's expectations of accessOf.
inline QStringList usersOf(const QStringList& expected) {
    QStringList whom;
    for (const QString& entry : expected)
        whom.append(entry.section(QLatin1Char(' '), 0, 0));
    return whom;
}

// The access list of the file at path as text, with numbers for names.
inline QString accessListOf(const QString& path) {
    const acl_t list = acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    char* text = list ? acl_to_any_text(list, nullptr, ',', TEXT_NUMERIC_IDS) : nullptr;
    const QString listed = QString::fromLatin1(text);
    acl_free(text);
    acl_free(list);
    return listed;
}

// Gives the file at path the access list text; false where the file system keeps none.
inline bool giveAccessList(const QString& path, const QString& text) {
    const acl_t list = acl_from_text(text.toLatin1().constData());
    if (!list)
        return false;
    const int set = acl_set_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS, list);
    acl_free(list);
    return set == 0;
}

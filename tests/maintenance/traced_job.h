#pragma once

// A compaction or a repair in a process of its own (compact_repair_child) under strace, which
// fails, delays or kills chosen system calls of it.
#include "support/program_folder.h"

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>

// What a compaction or a repair run in a process of its own did: its exit code and message,
// or that it was killed.
struct TracedRun {
    bool traced = false;
    bool killed = false;
    int exitCode = -1;
    QString message;
};

// Starts "compact" or "repair" of the folder's data file in a process of its own under strace,
// with the given injections (strace's inject=... without the word), tampering only with the
// calls that touch one of paths when they are given; false without strace.
bool startTraced(QProcess& child, const ProgramFolder& folder, const QString& action,
                 const QStringList& injections, const QStringList& paths = {});

// Whether the job started in child came to the point where reached holds, before it ended.
bool heldUpWhen(QProcess& child, const std::function<bool()>& reached);

// What the job started in child did, once it ended.
TracedRun ended(QProcess& child);

// Runs "compact" or "repair" as startTraced starts it, to its end.
TracedRun runTraced(const ProgramFolder& folder, const QString& action,
                    const QStringList& injections, const QStringList& paths = {});

// Runs "compact" or "repair" of the folder's data file in a process of its own with the ids of
// the user who (as tableUser in support/access_table.h reads it), to its end; under strace, with
// the given injections, where there are any.
TracedRun runAs(const ProgramFolder& folder, const QString& action, const QString& who,
                const QStringList& injections = {});

// The job that strace started under tracer.
qint64 tracedJob(const QProcess& tracer);

// The descriptors through which the process pid holds a file (a lock it took with flock), each
// with whether it is open for writing.
QMap<int, bool> heldDescriptors(qint64 pid);

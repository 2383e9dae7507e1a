/*
 * Runs compact_repair_child under strace and watches it. startTraced builds the strace command
 * line and starts it. While the job runs, heldUpWhen polls a condition, and tracedJob and
 * heldDescriptors read the job's pid and its flock locks from /proc. ended then waits for the end
 * and collects the result, and runTraced and runAs join starting and ending.
 */
#include "traced_job.h"

#include "support/access_table.h"
#include "support/process_as_user.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <fcntl.h>

bool startTraced(QProcess& child, const ProgramFolder& folder, const QString& action,
                 const QStringList& injections, const QStringList& paths) {
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        return false;
    // -f follows the processes the job starts, -qq quiets strace, and -o /dev/null discards the
    // trace itself.
    QStringList arguments{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                          QStringLiteral("/dev/null")};
    // A job that stopped for the tracer at each of its calls would spend most of its time
    // waiting for it: only the calls tampered with stop it, but where a signal is sent, which
    // strace cannot do at those stops.
    QStringList tampered;
    // The call name is whatever precedes the first colon, so "fsync:error=EIO" gives "fsync".
    for (const QString& inject : injections)
        tampered.append(inject.section(QLatin1Char(':'), 0, 0));
    if (!injections.join(QLatin1Char(':')).contains(QLatin1String("signal=")))
        arguments << QStringLiteral("--seccomp-bpf") << QStringLiteral("-e")
                  << QStringLiteral("trace=") + tampered.join(QLatin1Char(','));
    // -P limits tracing and tampering to calls that touch one of the paths.
    for (const QString& path : paths)
        arguments << QStringLiteral("-P") << path;
    for (const QString& inject : injections)
        arguments << QStringLiteral("-e") << QStringLiteral("inject=") + inject;
    arguments << QStringLiteral(TESSALEAF_COMPACT_REPAIR_CHILD) << folder.path() << action;
    child.start(strace, arguments);
    return child.waitForStarted();
}

bool heldUpWhen(QProcess& child, const std::function<bool()>& reached) {
    while (child.state() != QProcess::NotRunning) {
        if (reached())
            return true;
        // Waits at most 2 ms per round, so reached is tested again soon after each change. A child
        // that has already ended returns false without testing it.
        child.waitForFinished(2);
    }
    return false;
}

TracedRun ended(QProcess& child) {
    TracedRun run;
    // After two minutes without an end, the default run comes back: not traced, not killed, exit
    // code -1.
    if (!child.waitForFinished(120000))
        return run;
    const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
    // Tracing counts as done unless strace's error output mentions ptrace, in any letter case.
    run.traced = !errors.contains(QStringLiteral("ptrace"), Qt::CaseInsensitive);
    run.killed = child.exitStatus() == QProcess::CrashExit;
    run.exitCode = child.exitCode();
    run.message = QString::fromUtf8(child.readAllStandardOutput());
    return run;
}

TracedRun runTraced(const ProgramFolder& folder, const QString& action,
                    const QStringList& injections, const QStringList& paths) {
    QProcess child;
    return startTraced(child, folder, action, injections, paths) ? ended(child) : TracedRun();
}

TracedRun runAs(const ProgramFolder& folder, const QString& action, const QString& who,
                const QStringList& injections) {
    QProcess child;
    const TableUser user = tableUser(who);
    // A table user marked root runs with the test's own ids.
    if (!user.root)
        runAsUser(child, user.uid, user.gid, user.others);
    if (!injections.isEmpty())
        return startTraced(child, folder, action, injections) ? ended(child) : TracedRun();
    child.start(QStringLiteral(TESSALEAF_COMPACT_REPAIR_CHILD), {folder.path(), action});
    return ended(child);
}

qint64 tracedJob(const QProcess& tracer) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(tracer.processId()));
    if (!children.open(QIODevice::ReadOnly))
        return -1;
    // The tracer's main thread lists its children's pids separated by whitespace. The first is
    // taken, and an empty list gives -1.
    const QByteArray first = children.readAll().simplified().split(' ').first();
    return first.isEmpty() ? -1 : first.toLongLong();
}

QMap<int, bool> heldDescriptors(qint64 pid) {
    QMap<int, bool> held;
    const QDir fdinfo(QStringLiteral("/proc/%1/fdinfo").arg(pid));
    for (const QString& fd : fdinfo.entryList(QDir::Files)) {
        QFile info(fdinfo.filePath(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        int flags = -1;
        bool holds = false;
        for (const QByteArray& line : info.readAll().split('\n')) {
            if (line.startsWith("flags:"))
                flags = line.mid(6).trimmed().toInt(nullptr, 8);
            holds = holds || (line.startsWith("lock:") && line.contains("FLOCK"));
        }
        if (holds)
            held.insert(fd.toInt(), (flags & O_ACCMODE) != O_RDONLY);
    }
    return held;
}

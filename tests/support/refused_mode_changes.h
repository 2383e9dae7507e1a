#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <cerrno>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

// While it lives, every change of a file's mode or owner that this process asks for is answered
// with error, as a file system that gives every file the modes it was mounted with answers it
// (EPERM of a FAT stick, ENOSYS of a driver without the call): strace, attached to this process,
// tampers with the calls. For jobs that run in the test's own process.
class RefusedModeChanges {
public:
    explicit RefusedModeChanges(const QString& error) {
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        QTemporaryFile probe;
        if (strace.isEmpty() || !probe.open())
            return;
        // Where the system lets only a process's ancestors trace it.
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        const QString calls = QStringLiteral("fchmod,fchown,fchmodat,fchownat");
        mTracer.setStandardOutputFile(QProcess::nullDevice());
        mTracer.setStandardErrorFile(QProcess::nullDevice());
        mTracer.start(strace,
                      {QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                       QStringLiteral("-e"), QStringLiteral("trace=") + calls, QStringLiteral("-e"),
                       QStringLiteral("inject=%1:error=%2").arg(calls, error), QStringLiteral("-p"),
                       QString::number(::getpid())});
        if (!mTracer.waitForStarted())
            return;
        // The tampering has begun once a change of the probe's mode is refused.
        QElapsedTimer waited;
        waited.start();
        while (mTracer.state() == QProcess::Running && waited.elapsed() < 30000) {
            if (::fchmod(probe.handle(), 0600) != 0) {
                mActive = true;
                return;
            }
            QThread::msleep(10);
        }
    }
    ~RefusedModeChanges() {
        if (mTracer.state() == QProcess::NotRunning)
            return;
        // strace lets go of the process when it is told to end.
        mTracer.terminate();
        mTracer.waitForFinished(30000);
    }
    RefusedModeChanges(const RefusedModeChanges&) = delete;
    RefusedModeChanges& operator=(const RefusedModeChanges&) = delete;

    // Whether strace could attach: it is installed and may trace here.
    bool active() const { return mActive; }

private:
    QProcess mTracer;
    bool mActive = false;
};

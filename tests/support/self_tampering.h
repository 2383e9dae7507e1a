#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>
#include <functional>
#include <sys/prctl.h>
#include <unistd.h>

// While it lives, strace, attached to this process, tampers with its system calls as its options
// say (-e trace=..., -e inject=..., -P path): for what a test runs in its own process.
class SelfTampering {
public:
    // begun tells, asked again and again, whether the tampering has begun.
    SelfTampering(const QStringList& options, const std::function<bool()>& begun) {
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty())
            return;
        // Where the system lets only a process's ancestors trace it.
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        mTracer.setStandardOutputFile(QProcess::nullDevice());
        mTracer.setStandardErrorFile(QProcess::nullDevice());
        mTracer.start(strace, QStringList{QStringLiteral("-qq"), QStringLiteral("-o"),
                                          QStringLiteral("/dev/null")} +
                                  options +
                                  QStringList{QStringLiteral("-p"), QString::number(::getpid())});
        if (!mTracer.waitForStarted())
            return;
        QElapsedTimer waited;
        waited.start();
        while (mTracer.state() == QProcess::Running && waited.elapsed() < 30000) {
            if (begun()) {
                mActive = true;
                return;
            }
            QThread::msleep(10);
        }
    }
    ~SelfTampering() {
        if (mTracer.state() == QProcess::NotRunning)
            return;
        // strace lets go of the process when it is told to end.
        mTracer.terminate();
        mTracer.waitForFinished(30000);
    }
    SelfTampering(const SelfTampering&) = delete;
    SelfTampering& operator=(const SelfTampering&) = delete;

    // Whether strace could attach: it is installed and may trace here.
    bool active() const { return mActive; }

private:
    QProcess mTracer;
    bool mActive = false;
};

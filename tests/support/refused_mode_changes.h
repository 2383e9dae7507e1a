#pragma once

#include "support/self_tampering.h"

#include <QTemporaryFile>
#include <sys/stat.h>

// While it lives, every change of a file's mode or owner that this process asks for is answered
// with error, as a file system that gives every file the modes it was mounted with answers it
// (EPERM of a FAT stick, ENOSYS of a driver without the call): strace, attached to this process,
// tampers with the calls. For jobs that run in the test's own process.
class RefusedModeChanges {
public:
    explicit RefusedModeChanges(const QString& error)
        : mTampering(options(error), [this] { return refused(); }) {}

    // Whether strace could attach: it is installed and may trace here.
    bool active() const { return mTampering.active(); }

private:
    static QStringList options(const QString& error) {
        const QString calls = QStringLiteral("fchmod,fchown,fchmodat,fchownat");
        return {QStringLiteral("-e"), QStringLiteral("trace=") + calls, QStringLiteral("-e"),
                QStringLiteral("inject=%1:error=%2").arg(calls, error)};
    }
    // The tampering has begun once a change of the probe's mode is refused.
    bool refused() {
        if (!mProbe.isOpen() && !mProbe.open())
            return false;
        return ::fchmod(mProbe.handle(), 0600) != 0;
    }

    QTemporaryFile mProbe;
    SelfTampering mTampering;
};

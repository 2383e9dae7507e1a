#pragma once

#include <QByteArray>
#include <QtGlobal>

// A figure of this process's /proc status in kB: "VmRSS" (resident now) or "VmHWM" (the peak
// since start or since the last ResetPeakResident()); -1 when it cannot be read.
qint64 ProcessStatusKb(const QByteArray& field);

// Lets the peak start again from the size now, so that work done before an operation is not
// counted as the operation's.
void ResetPeakResident();

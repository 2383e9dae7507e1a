#pragma once

#include <QTemporaryDir>

// Points the settings store at a fresh temporary folder for its lifetime.
class TemporaryRegistry {
public:
    TemporaryRegistry();
    ~TemporaryRegistry();

    QString folder() const { return mDir.path(); }
    QString machineFile() const; // the file of HKEY_LOCAL_MACHINE

private:
    QTemporaryDir mDir;
};

#pragma once

#include <QByteArray>
#include <QFile>

// While it lives, the system refuses a create of another user's file in a shared folder with the
// sticky bit, even one that the file's access lets the user write, as desktops set it up. The
// setting is the whole system's: it is put back as it was when this goes.
class ProtectedFiles {
public:
    ProtectedFiles() {
        QFile setting(kSetting);
        if (!setting.open(QIODevice::ReadOnly))
            return;
        mBefore = setting.readAll().trimmed();
        setting.close();
        mSet = write("1");
    }
    ~ProtectedFiles() {
        if (mSet)
            write(mBefore);
    }
    ProtectedFiles(const ProtectedFiles&) = delete;
    ProtectedFiles& operator=(const ProtectedFiles&) = delete;

    // Whether the system could be set so.
    bool set() const { return mSet; }

private:
    static constexpr char kSetting[] = "/proc/sys/fs/protected_regular";

    static bool write(const QByteArray& value) {
        QFile setting(kSetting);
        return setting.open(QIODevice::WriteOnly) && setting.write(value + '\n') > 0 &&
               setting.flush();
    }

    QByteArray mBefore;
    bool mSet = false;
};

#pragma once

#include <QByteArray>
#include <QString>

// A file read through one descriptor that stays open for as long as the reader lives. SQLite's
// locks on a file are record locks of the whole process, which the close of any descriptor of
// that file gives up: a file whose locks a connection of this process holds is read through a
// reader opened once, never by opening and closing it again.
class HeldFileReader {
public:
    HeldFileReader() = default;
    ~HeldFileReader();
    HeldFileReader(const HeldFileReader&) = delete;
    HeldFileReader& operator=(const HeldFileReader&) = delete;

    // Opens path, once: closing the descriptor in favour of another would give up the locks
    // too. It is opened for writing as well, as the job that replaces the file must be able to:
    // where the system carries out holds as byte-range locks (network shares), an exclusive hold
    // needs a descriptor open for writing. False when the system will not, or when the reader is
    // open already.
    bool open(const QString& path);
    // Opens path for reading only, once, for a reader that never holds the file.
    bool openToRead(const QString& path);
    bool isOpen() const { return mFd >= 0; }
    qint64 size() const;
    // length bytes from offset; fewer at the end of the file, none when it cannot be read.
    QByteArray read(qint64 offset, qint64 length) const;
    // Holds the file as a job holds its passing files (passing_file.h), so that a second name
    // given to it is held from birth. 0, or the system's reason when it cannot.
    int hold() const;
    int fd() const { return mFd; }

private:
    bool openWith(const QString& path, int access);

    int mFd = -1;
};

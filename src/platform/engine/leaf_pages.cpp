#include "platform/engine/leaf_pages.h"

#include <QFile>
#include <cstring>
#include <sqlite3.h>

namespace {

constexpr unsigned char kTableLeafPage = 0x0D;
constexpr int kLeafHeaderSize = 8;

quint32 be32(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

quint16 be16(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return quint16((b[0] << 8) | b[1]);
}

// Reads a variable-length integer at bytes[at, end); returns the bytes it takes, or 0 when it
// runs past end.
int readVarint(const QByteArray& bytes, qsizetype at, qsizetype end, qint64& value) {
    quint64 result = 0;
    for (int i = 0; i < 9; ++i) {
        if (at + i >= end)
            return 0;
        const auto byte = static_cast<unsigned char>(bytes.at(at + i));
        if (i == 8) {
            value = static_cast<qint64>((result << 8) | byte);
            return 9;
        }
        result = (result << 7) | (byte & 0x7F);
        if (!(byte & 0x80)) {
            value = static_cast<qint64>(result);
            return i + 1;
        }
    }
    return 0;
}

// The file read page by page, as its header describes it.
class PageFile {
public:
    bool open(const QString& path) {
        mFile.setFileName(path);
        if (!mFile.open(QIODevice::ReadOnly))
            return false;
        const QByteArray header = mFile.read(100);
        if (header.size() < 100 || !header.startsWith(QByteArray("SQLite format 3", 16)))
            return false;
        const quint16 size = be16(header.constData() + 16);
        mPageSize = size == 1 ? 65536 : size;
        if (mPageSize < 512 || (mPageSize & (mPageSize - 1)) != 0)
            return false;
        mUsable = mPageSize - static_cast<unsigned char>(header.at(20));
        if (mUsable < 480)
            return false;
        mPageCount = static_cast<quint32>(mFile.size() / mPageSize);
        mFreelistTrunk = be32(header.constData() + 32);
        switch (be32(header.constData() + 56)) {
        case 2:
            mEncoding = SQLITE_UTF16LE;
            break;
        case 3:
            mEncoding = SQLITE_UTF16BE;
            break;
        default:
            mEncoding = SQLITE_UTF8;
        }
        return true;
    }

    QByteArray page(quint32 number) {
        if (number < 1 || number > mPageCount || !mFile.seek(qint64(number - 1) * mPageSize))
            return {};
        QByteArray bytes = mFile.read(mPageSize);
        return bytes.size() == mPageSize ? bytes : QByteArray();
    }

    // The pages of the freelist, as far as its trunk pages can be read.
    QSet<quint32> freelist() {
        QSet<quint32> pages;
        const qsizetype perTrunk = mUsable / 4 - 2;
        for (quint32 trunk = mFreelistTrunk;
             trunk >= 2 && trunk <= mPageCount && !pages.contains(trunk);) {
            pages.insert(trunk);
            const QByteArray bytes = page(trunk);
            if (bytes.isEmpty())
                break;
            const qsizetype leaves = qMin<qsizetype>(be32(bytes.constData() + 4), perTrunk);
            for (qsizetype i = 0; i < leaves; ++i) {
                const quint32 leaf = be32(bytes.constData() + 8 + 4 * i);
                if (leaf >= 2 && leaf <= mPageCount)
                    pages.insert(leaf);
            }
            trunk = be32(bytes.constData());
        }
        return pages;
    }

    // The payload of the cell whose payload begins at bytes[at]: its part on the page, then
    // its overflow chain. False when either runs out of the page or the file.
    bool payload(const QByteArray& bytes, qsizetype at, qint64 size, QByteArray& out) {
        const qint64 maxLocal = mUsable - 35;
        qint64 local = size;
        if (size > maxLocal) {
            const qint64 minLocal = (qint64(mUsable - 12) * 32 / 255) - 23;
            const qint64 spread = minLocal + (size - minLocal) % (mUsable - 4);
            local = spread <= maxLocal ? spread : minLocal;
        }
        const qint64 end = at + local + (local < size ? 4 : 0);
        if (size < 0 || size > qint64(mPageCount) * mUsable || end > mUsable)
            return false;
        out = bytes.mid(at, local);
        if (local == size)
            return true;
        quint32 next = be32(bytes.constData() + at + local);
        for (quint32 hops = 0; out.size() < size; ++hops) {
            if (next < 2 || next > mPageCount || hops >= mPageCount)
                return false;
            const QByteArray overflow = page(next);
            if (overflow.isEmpty())
                return false;
            out.append(overflow.constData() + 4, qMin<qint64>(mUsable - 4, size - out.size()));
            next = be32(overflow.constData());
        }
        return true;
    }

    quint32 pageCount() const { return mPageCount; }
    int pageSize() const { return mPageSize; }
    int usable() const { return mUsable; }
    int encoding() const { return mEncoding; }

private:
    QFile mFile;
    int mPageSize = 0;
    int mUsable = 0;
    quint32 mPageCount = 0;
    quint32 mFreelistTrunk = 0;
    int mEncoding = SQLITE_UTF8;
};

// Decodes a record of exactly fields values; false for any record that breaks the format.
bool decodeRecord(const QByteArray& record, int fields, QList<StoredValue>& values) {
    qint64 headerSize = 0;
    int at = readVarint(record, 0, record.size(), headerSize);
    if (at == 0 || headerSize < at || headerSize > record.size())
        return false;
    QList<qint64> types;
    while (at < headerSize) {
        qint64 type = 0;
        const int used = readVarint(record, at, headerSize, type);
        if (used == 0 || type < 0 || type == 10 || type == 11 || types.size() >= fields)
            return false;
        types.append(type);
        at += used;
    }
    if (types.size() != fields)
        return false;
    values.clear();
    qint64 body = headerSize;
    for (const qint64 type : types) {
        static constexpr int kIntegerSizes[] = {0, 1, 2, 3, 4, 6, 8};
        StoredValue value;
        qint64 size = 0;
        if (type >= 1 && type <= 6)
            size = kIntegerSizes[type];
        else if (type == 7)
            size = 8;
        else if (type >= 12)
            size = (type - 12) / 2;
        if (body + size > record.size())
            return false;
        const char* data = record.constData() + body;
        if (type >= 1 && type <= 7) {
            quint64 raw = 0;
            for (qint64 i = 0; i < size; ++i)
                raw = (raw << 8) | static_cast<unsigned char>(data[i]);
            if (type == 7) {
                value.kind = StoredValue::Real;
                std::memcpy(&value.real, &raw, sizeof raw);
            } else {
                // Sign-extends from the stored width.
                const int unused = 64 - 8 * static_cast<int>(size);
                value.kind = StoredValue::Integer;
                value.integer = static_cast<qint64>(raw << unused) >> unused;
            }
        } else if (type == 8 || type == 9) {
            value.kind = StoredValue::Integer;
            value.integer = type - 8;
        } else if (type >= 12) {
            value.kind = type % 2 == 0 ? StoredValue::Blob : StoredValue::Text;
            value.bytes = QByteArray(data, size);
        }
        values.append(value);
        body += size;
    }
    return body == record.size();
}

} // namespace

bool ReadLeafRows(const QString& path, const QSet<quint32>& skipped, int fields,
                  const std::function<void(const LeafRow&)>& found) {
    PageFile file;
    if (!file.open(path))
        return false;
    const QSet<quint32> free = file.freelist();
    // The page that holds the file locks of a file over 1 GiB is never used.
    const qint64 lockPage = 0x40000000LL / file.pageSize() + 1;
    for (quint32 number = 2; number <= file.pageCount(); ++number) {
        if (number == lockPage || skipped.contains(number) || free.contains(number))
            continue;
        const QByteArray bytes = file.page(number);
        if (bytes.isEmpty() || static_cast<unsigned char>(bytes.at(0)) != kTableLeafPage)
            continue;
        const int cells = be16(bytes.constData() + 3);
        const int pointers = kLeafHeaderSize + 2 * cells;
        if (pointers > file.usable())
            continue;
        for (int cell = 0; cell < cells; ++cell) {
            const int at = be16(bytes.constData() + kLeafHeaderSize + 2 * cell);
            if (at < pointers || at >= file.usable())
                continue;
            qint64 size = 0;
            LeafRow row;
            const int sizeBytes = readVarint(bytes, at, file.usable(), size);
            const int rowidBytes =
                sizeBytes ? readVarint(bytes, at + sizeBytes, file.usable(), row.rowid) : 0;
            QByteArray record;
            if (rowidBytes == 0 ||
                !file.payload(bytes, at + sizeBytes + rowidBytes, size, record) ||
                !decodeRecord(record, fields, row.values))
                continue;
            row.textEncoding = file.encoding();
            found(row);
        }
    }
    return true;
}

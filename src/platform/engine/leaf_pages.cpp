#include "platform/engine/leaf_pages.h"

#include <cstring>
#include <optional>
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

bool hasDatabaseHeader(const QByteArray& header) {
    return header.size() >= 100 && header.startsWith(QByteArray("SQLite format 3", 16));
}

// Where the cells of a b-tree page lie, as its header says.
struct CellArea {
    int pointers = 0;     // where the cell pointers begin, right after the page's header
    int cells = 0;        // how many there are
    int contentStart = 0; // where the cells' content begins
};

// The cell area of bytes when they can be a b-tree page of usable bytes: a known kind, with
// cells whose pointers end before where its header says their content begins.
std::optional<CellArea> cellAreaOf(const QByteArray& bytes, int usable) {
    if (bytes.size() < usable)
        return std::nullopt;
    const auto kind = static_cast<unsigned char>(bytes.at(0));
    if (kind != 0x02 && kind != 0x05 && kind != 0x0A && kind != kTableLeafPage)
        return std::nullopt;
    CellArea area;
    area.pointers = kind == 0x02 || kind == 0x05 ? 12 : kLeafHeaderSize;
    area.cells = be16(bytes.constData() + 3);
    area.contentStart = be16(bytes.constData() + 5) == 0 ? 65536 : be16(bytes.constData() + 5);
    if (area.cells == 0 || area.pointers + 2 * area.cells > area.contentStart ||
        area.contentStart > usable)
        return std::nullopt;
    return area;
}

// Where a cell of the page begins; -1 when its pointer points out of the cells' content.
int cellAt(const QByteArray& bytes, const CellArea& area, int cell, int usable) {
    const int at = be16(bytes.constData() + area.pointers + 2 * cell);
    return at >= area.contentStart && at < usable ? at : -1;
}

int cellsInPlace(const QByteArray& bytes, const CellArea& area, int usable) {
    int inPlace = 0;
    for (int cell = 0; cell < area.cells; ++cell)
        inPlace += cellAt(bytes, area, cell, usable) >= 0 ? 1 : 0;
    return inPlace;
}

// Whether bytes can be a b-tree page of usable bytes with every cell where its header says its
// cell content begins: what tells the page size of a file whose header is damaged.
bool plausiblePage(const QByteArray& bytes, int usable) {
    const std::optional<CellArea> area = cellAreaOf(bytes, usable);
    return area && cellsInPlace(bytes, *area, usable) == area->cells;
}

// Whether bytes are a b-tree page to read: one whose cells lie where its header says, but for
// a few whose pointers were damaged, which cost only their own rows. Of bytes that are no such
// page, few cell pointers point into the page at all.
bool readablePage(const QByteArray& bytes, const CellArea& area, int usable) {
    return 2 * cellsInPlace(bytes, area, usable) >= area.cells;
}

// The file read page by page, as its header describes it, or where the header is damaged, as
// its pages show it.
class PageFile {
public:
    explicit PageFile(const HeldFileReader& file)
        : mFile(file) {}

    bool open() {
        if (!mFile.isOpen())
            return false;
        const QByteArray header = mFile.read(0, 100);
        if (hasDatabaseHeader(header)) {
            const quint16 size = be16(header.constData() + 16);
            mPageSize = size == 1 ? 65536 : size;
            mUsable = mPageSize - static_cast<unsigned char>(header.at(20));
            mHeaderRead = mPageSize >= 512 && (mPageSize & (mPageSize - 1)) == 0 && mUsable >= 480;
        }
        if (!mHeaderRead && !guessPageSize())
            return false;
        mPageCount = static_cast<quint32>(mFile.size() / mPageSize);
        if (!mHeaderRead)
            return true;
        // The header's page count holds only when it was written with the latest change.
        if (be32(header.constData() + 92) == be32(header.constData() + 24))
            mExpectedPages = be32(header.constData() + 28);
        mFreelistTrunk = be32(header.constData() + 32);
        mFreePages = be32(header.constData() + 36);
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
        if (number < 1 || number > mPageCount)
            return {};
        QByteArray bytes = mFile.read(qint64(number - 1) * mPageSize, mPageSize);
        return bytes.size() == mPageSize ? bytes : QByteArray();
    }

    // The pages of the freelist, as far as its trunk pages can be read; complete when the list
    // was read to its end.
    QSet<quint32> freelist(bool& complete) {
        QSet<quint32> pages;
        complete = mHeaderRead;
        const qsizetype perTrunk = mUsable / 4 - 2;
        quint32 trunk = mFreelistTrunk;
        while (complete && trunk != 0) {
            if (trunk < 2 || trunk > mPageCount || pages.contains(trunk)) {
                complete = false;
                break;
            }
            pages.insert(trunk);
            const QByteArray bytes = page(trunk);
            const qsizetype leaves = bytes.isEmpty() ? -1 : be32(bytes.constData() + 4);
            if (leaves < 0 || leaves > perTrunk) {
                complete = false;
                break;
            }
            for (qsizetype i = 0; i < leaves; ++i) {
                const quint32 leaf = be32(bytes.constData() + 8 + 4 * i);
                if (leaf >= 2 && leaf <= mPageCount)
                    pages.insert(leaf);
                else
                    complete = false;
            }
            trunk = be32(bytes.constData());
        }
        if (complete)
            complete = quint32(pages.size()) == mFreePages;
        return pages;
    }

    // Whether a payload of size bytes runs over overflow pages.
    bool overflows(qint64 size) const { return size > mUsable - 35; }

    // The payload of the cell whose payload begins at bytes[at]: its part on the page, then
    // its overflow chain. False when either runs out of the page or the file, or when the last
    // page of the chain does not end it: a page overwritten by anything else holds no part of
    // the row, whatever it gives in its place. tailLost tells whether the chain's last page
    // reads as nothing but zeros, as a write of it that never reached the disk leaves it.
    bool payload(const QByteArray& bytes, qsizetype at, qint64 size, QByteArray& out,
                 bool& tailLost) {
        tailLost = false;
        const qint64 maxLocal = mUsable - 35;
        qint64 local = size;
        if (overflows(size)) {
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
            tailLost = out.size() == size && overflow.count('\0') == overflow.size();
        }
        return next == 0;
    }

    quint32 pageCount() const { return mPageCount; }
    // The pages the file should hold, as its header says; 0 when that is not known.
    quint32 expectedPages() const { return mExpectedPages; }
    quint32 freePages() const { return mFreePages; }
    bool headerRead() const { return mHeaderRead; }
    int pageSize() const { return mPageSize; }
    int usable() const { return mUsable; }
    int encoding() const { return mEncoding; }

private:
    // The page size at which the most of the file's pages read as b-tree pages. Counted, not
    // weighed by the pages of each size: a page of twice the size starts at every other page,
    // so damage to the pages in between would make it win, and the rows of every other page
    // would go unread. A smaller size wins a tie, for every page of it also starts a page twice
    // its size.
    bool guessPageSize() {
        const qint64 size = mFile.size();
        qint64 best = 0;
        for (int candidate = 512; candidate <= 65536; candidate *= 2) {
            const qint64 pages = size / candidate;
            if (pages < 2)
                break;
            qint64 plausible = 0;
            for (qint64 number = 2; number <= pages; ++number)
                plausible +=
                    plausiblePage(mFile.read((number - 1) * candidate, candidate), candidate) ? 1
                                                                                              : 0;
            if (plausible > best) {
                best = plausible;
                mPageSize = candidate;
            }
        }
        mUsable = mPageSize;
        return best > 0;
    }

    const HeldFileReader& mFile;
    bool mHeaderRead = false;
    int mPageSize = 0;
    int mUsable = 0;
    quint32 mPageCount = 0;
    quint32 mExpectedPages = 0;
    quint32 mFreelistTrunk = 0;
    quint32 mFreePages = 0;
    int mEncoding = SQLITE_UTF8;
};

enum class Decoded { Row, OtherTable, Malformed };

// Decodes a record of exactly fields values, or of any number when fields is 0: a record of
// another number of values belongs to another table, one that breaks the format is malformed.
// So is a record whose last overflow page was lost (tailLost) when its last bytes then read as
// text that ends in a zero character, which is what a write of that page that never reached the
// disk leaves. Text may hold zeros elsewhere, and any bytes at all, as other programs write it:
// only its very end, on a page of nothing but zeros, tells. A record that ends in a number
// tells nothing.
Decoded decodeRecord(const QByteArray& record, int fields, bool tailLost, int encoding,
                     QList<StoredValue>& values) {
    qint64 headerSize = 0;
    int at = readVarint(record, 0, record.size(), headerSize);
    if (at == 0 || headerSize < at || headerSize > record.size())
        return Decoded::Malformed;
    QList<qint64> types;
    while (at < headerSize) {
        qint64 type = 0;
        const int used = readVarint(record, at, headerSize, type);
        if (used == 0 || type < 0 || type == 10 || type == 11)
            return Decoded::Malformed;
        types.append(type);
        at += used;
    }
    if (fields != 0 && types.size() != fields)
        return Decoded::OtherTable;
    values.clear();
    qint64 body = headerSize;
    // The last value that takes bytes of the record: what lies on its last page.
    qsizetype last = -1;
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
            return Decoded::Malformed;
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
        if (size > 0)
            last = values.size() - 1;
        body += size;
    }
    if (body != record.size())
        return Decoded::Malformed;
    const qsizetype unit = encoding == SQLITE_UTF8 ? 1 : 2;
    const bool endsInZero = last >= 0 && values.at(last).kind == StoredValue::Text &&
                            values.at(last).bytes.size() >= unit &&
                            values.at(last).bytes.right(unit).count('\0') == unit;
    return tailLost && endsInZero ? Decoded::Malformed : Decoded::Row;
}

} // namespace

bool ReadLeafRows(const HeldFileReader& damaged, LeafScan& scan,
                  const std::function<void(const LeafRow&)>& found) {
    PageFile file(damaged);
    if (!file.open())
        return false;
    scan.headerRead = file.headerRead();
    bool freelistComplete = false;
    const QSet<quint32> free = file.freelist(freelistComplete);
    // The page that holds the file locks of a file over 1 GiB is never used.
    const qint64 lockPage = 0x40000000LL / file.pageSize() + 1;
    bool unreadablePage = false;
    quint32 zeroed = 0;
    for (quint32 number = 2; number <= file.pageCount(); ++number) {
        if (number == lockPage || scan.otherPages.contains(number) || free.contains(number))
            continue;
        const QByteArray bytes = file.page(number);
        if (bytes.count('\0') == bytes.size()) {
            // A free page of a writer that overwrites what it deletes, or a page in use whose
            // content was lost; past the pages that the header counts, one never written.
            if (number != scan.ownRoot &&
                (file.expectedPages() == 0 || number <= file.expectedPages()))
                ++zeroed;
            continue;
        }
        const std::optional<CellArea> area = cellAreaOf(bytes, file.usable());
        if (!area || !readablePage(bytes, *area, file.usable())) {
            // A page that begins with the number of a page of the file, or with none, is a page
            // of an overflow chain or of the list of free pages, perhaps one whose start was
            // lost with a damaged page: no row begins there. A b-tree page begins with its kind.
            unreadablePage = unreadablePage ||
                             (number != scan.ownRoot && be32(bytes.constData()) > file.pageCount());
            continue;
        }
        if (static_cast<unsigned char>(bytes.at(0)) != kTableLeafPage)
            continue;
        for (int cell = 0; cell < area->cells; ++cell) {
            const int at = cellAt(bytes, *area, cell, file.usable());
            qint64 size = 0;
            LeafRow row;
            const int sizeBytes = at >= 0 ? readVarint(bytes, at, file.usable(), size) : 0;
            const int rowidBytes =
                sizeBytes ? readVarint(bytes, at + sizeBytes, file.usable(), row.rowid) : 0;
            if (rowidBytes == 0) {
                ++scan.unreadableCells;
                continue;
            }
            if (scan.overflowingOnly && !file.overflows(size))
                continue;
            QByteArray record;
            bool tailLost = false;
            const Decoded decoded =
                file.payload(bytes, at + sizeBytes + rowidBytes, size, record, tailLost)
                    ? decodeRecord(record, scan.fields, tailLost, file.encoding(), row.values)
                    : Decoded::Malformed;
            if (decoded == Decoded::Malformed)
                scan.unreadableRows.append(row.rowid);
            if (decoded != Decoded::Row)
                continue;
            row.textEncoding = file.encoding();
            found(row);
        }
    }
    // Pages of zeros are taken for the free pages that the header counts and the list of free
    // pages no longer shows; any more of them were in use.
    const quint32 listedFree = quint32(free.size());
    const quint32 unlistedFree =
        file.headerRead() && file.freePages() > listedFree ? file.freePages() - listedFree : 0;
    scan.pagesLost =
        unreadablePage || file.expectedPages() > file.pageCount() || zeroed > unlistedFree;
    scan.freePagesKnown = freelistComplete || (file.headerRead() && zeroed >= unlistedFree);
    return true;
}

bool HoldsDamagedOverflowChain(const HeldFileReader& file) {
    LeafScan scan;
    scan.overflowingOnly = true;
    return ReadLeafRows(file, scan, [](const LeafRow&) {}) && !scan.unreadableRows.isEmpty();
}

int HeaderUserVersion(const HeldFileReader& file) {
    const QByteArray header = file.read(0, 100);
    return hasDatabaseHeader(header) ? static_cast<int>(be32(header.constData() + 60)) : 0;
}

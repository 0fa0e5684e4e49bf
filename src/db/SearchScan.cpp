#include "db/SearchScan.h"

#include "db/AddressDatabase.h"
#include "db/QueryByExample.h"
#include "platform/Environment.h"
#include "platform/FileError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kardeno {

namespace {

QString errorText(int error, const QString& path)
{
    return QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(": ") + path;
}

// Reads up to `bytes` bytes at offset; returns how many were read (short at the end of the file or on an error).
qint64 readAt(int fd, char* out, qint64 bytes, qint64 offset)
{
    qint64 done = 0;
    while (done < bytes) {
        const ssize_t n = ::pread(fd, out + done, size_t(bytes - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path)
    {
        const QByteArray native = QFile::encodeName(path);
        do {
            m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0) {
            const int error = errno;
            throw FileError(error, errorText(error, path));
        }
    }
    ~ReadOnlyFile() { ::close(m_fd); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

} // namespace

QString customerListPath(AppState& state)
{
    return privateTempDir(state) + QStringLiteral("/KundenList.TMP");
}

void forEachRecordBlock(const QString& databasePath, std::int32_t count,
                        const std::function<void(std::int32_t, const char*)>& visit)
{
    if (count <= 0)
        return;
    constexpr std::int32_t BlockRecords = 2048;
    const ReadOnlyFile file(databasePath);
    QByteArray block(qsizetype(BlockRecords) * AddressRecord::Size, Qt::Uninitialized);
    for (std::int32_t first = 0; first < count; first += BlockRecords) {
        const std::int32_t wanted = std::min(BlockRecords, count - first);
        const qint64 offset = qint64(first) * AddressRecord::Size;
        const qint64 got = readAt(file.fd(), block.data(), qint64(wanted) * AddressRecord::Size, offset) /
                           AddressRecord::Size;
        for (std::int32_t i = 0; i < wanted; ++i) {
            const char* record = block.constData() + qsizetype(i) * AddressRecord::Size;
            if (i >= got) {
                // After a failed block read each remaining record gets one more try; a record that cannot be
                // read counts as a free slot, as readAddress treats it.
                const qint64 single = qint64(first + i) * AddressRecord::Size;
                char* target = block.data() + qsizetype(i) * AddressRecord::Size;
                if (readAt(file.fd(), target, AddressRecord::Size, single) != AddressRecord::Size)
                    continue;
            }
            visit(first + i, record);
        }
    }
}

bool matchNext(AddressDatabase& db, std::int32_t& index, bool continueFromIndex)
{
    const QueryByExample query(db.searchTemplate);
    const std::int32_t count = db.recordCount();
    // Without a term nothing can match: the records need not be read.
    if (!query.hasTerms())
        return false;
    const std::int32_t start = std::clamp(continueFromIndex ? index : 0, 0, count);
    for (std::int32_t j = start; j < count; ++j) {
        db.readAddress(j);
        if (db.newSlot)
            continue;
        if (query.matches(db.address)) {
            index = j;
            return true;
        }
    }
    return false;
}

SearchScanResult runSearchScan(AddressDatabase& db, const QString& listPath)
{
    db.searchTemplate = db.address;
    writeCustomerList(listPath, {});
    const QueryByExample query(db.searchTemplate);
    std::vector<std::int32_t> hits;
    if (query.hasTerms()) {
        const std::int32_t count = db.recordCount();
        forEachRecordBlock(db.context().state.databasePath, count, [&](std::int32_t index, const char* record) {
            if (query.matches(record))
                hits.push_back(index);
        });
    }
    writeCustomerList(listPath, hits);
    SearchScanResult result;
    result.hitCount = std::int32_t(hits.size());
    result.firstHit = hits.empty() ? -1 : hits.front();
    return result;
}

} // namespace kardeno

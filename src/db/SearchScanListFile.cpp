/*
 * Converts record indexes to text with one decimal number per line and back, and keeps that text
 * in a list file. Writing formats the whole list in memory before the file is opened and emptied;
 * reading loads the whole file and then parses it. Failures to open or write throw FileError.
 */
#include "db/SearchScan.h"

#include "platform/FileError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kardeno {

QByteArray formatCustomerList(const std::vector<std::int32_t>& indexes)
{
    QByteArray text;
    // Room for seven digits and the line end; longer numbers only make the array grow.
    text.reserve(qsizetype(indexes.size()) * 9);
    for (const std::int32_t index : indexes) {
        text.append(QByteArray::number(index));
        text.append("\r\n");
    }
    return text;
}

std::vector<std::int32_t> parseCustomerList(const QByteArray& text)
{
    std::vector<std::int32_t> indexes;
    const char* p = text.constData();
    const char* const end = p + text.size();
    while (p < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        if (!lineEnd)
            lineEnd = end;
        // trimmed() also removes the CR before the line feed, so files with either line end can be
        // read.
        const QByteArray line = QByteArray::fromRawData(p, lineEnd - p).trimmed();
        // After a last line without a line feed this lies past end, which stops the loop as well.
        p = lineEnd + 1;
        if (line.isEmpty())
            continue;
        bool ok = false;
        const std::int32_t index = line.toInt(&ok);
        // A number too large for an int fails here too. Lines of 12, blank, abc and 15 give only
        // 12.
        if (!ok)
            break;
        indexes.push_back(index);
    }
    return indexes;
}

void writeCustomerList(const QString& path, const std::vector<std::int32_t>& indexes)
{
    const QByteArray text = formatCustomerList(indexes);
    const QByteArray native = QFile::encodeName(path);
    int fd = -1;
    do {
        // Never follow a link planted in place of the list file.
        fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        throw FileError::onPath(error, path);
    }
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno and is reported as EIO; going on instead could loop without
        // end.
        if (n <= 0) {
            // Taken before the close, which may change errno.
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            throw FileError::onPath(error, path);
        }
        done += n;
    }
    // Some file systems report a failed write only when the file is closed, so the list counts as
    // written only after this.
    if (::close(fd) != 0) {
        const int error = errno;
        throw FileError::onPath(error, path);
    }
}

std::vector<std::int32_t> readCustomerList(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw FileError::onFile(file, path);
    return parseCustomerList(file.readAll());
}

} // namespace kardeno

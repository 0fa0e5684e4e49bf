/*
 * Expands and compresses SZDD data. For expansion, a ByteSource feeds single bytes to either a
 * plain copy or the LZSS decoder, and a ByteSink gathers the results into chunks for the output
 * device. Both remember failures, which expand() turns into one German message after the loops
 * have ended. Compression works on a whole array in memory: a MatchFinder looks up earlier
 * occurrences, and compress() packs literals and matches into groups of eight. Both directions
 * must agree on the window positions, which start at WindowStart and wrap at WindowSize.
 */
#include "installer/Szdd.h"

#include "platform/FileError.h"

#include <QBuffer>
#include <QIODevice>

#include <array>
#include <vector>

namespace kardeno::szdd {
namespace {

constexpr char Magic[] = {'S', 'Z', 'D', 'D', '\x88', '\xf0', '\x27', '\x33'};
constexpr int MagicSize = sizeof(Magic);
constexpr char ModeA = 'A';
constexpr qint64 ChunkSize = 64 * 1024;
// Matches reach back at most this far, so that no byte of a match can have been overwritten in the window.
constexpr int MaxDistance = WindowSize - MaxMatch;

// Reads the input in chunks and hands it out byte by byte; -1 at the end or after a read error.
class ByteSource {
public:
    explicit ByteSource(QIODevice& in) : m_in(in), m_buffer(ChunkSize, Qt::Uninitialized) {}

    int next()
    {
        if (m_pos == m_size && !refill())
            return -1;
        // The cast keeps bytes from 0x80 up positive, so that 0xFF comes out as 255 and not as the
        // end mark -1.
        return static_cast<unsigned char>(m_buffer[m_pos++]);
    }
    bool failed() const { return m_failed; }

private:
    bool refill()
    {
        const qint64 got = m_in.read(m_buffer.data(), ChunkSize);
        m_failed = got < 0;
        m_size = got > 0 ? got : 0;
        m_pos = 0;
        return m_size > 0;
    }

    QIODevice& m_in;
    QByteArray m_buffer;
    qint64 m_pos = 0;
    qint64 m_size = 0;
    bool m_failed = false;
};

// Collects output bytes and writes them in chunks; remembers the first failed write.
class ByteSink {
public:
    explicit ByteSink(QIODevice& out) : m_out(out) { m_buffer.reserve(ChunkSize); }

    void put(char c)
    {
        m_buffer.append(c);
        if (m_buffer.size() >= ChunkSize)
            flush();
    }
    // The collected bytes go out first to keep the order; the new ones then bypass the buffer.
    void put(const QByteArray& bytes)
    {
        flush();
        writeAll(bytes);
    }
    bool flush()
    {
        if (!m_buffer.isEmpty())
            writeAll(m_buffer);
        // The buffer is emptied even after a failed write, so it cannot keep growing; m_failed
        // stays set and stops later writes.
        m_buffer.clear();
        return !m_failed;
    }
    bool failed() const { return m_failed; }

private:
    // A write the device takes only in part is repeated for the rest, so that a failure leaves its cause.
    void writeAll(const QByteArray& bytes)
    {
        for (qint64 done = 0; !m_failed && done < bytes.size();) {
            const qint64 written = m_out.write(bytes.constData() + done, bytes.size() - done);
            // A write of 0 bytes counts as a failure too, otherwise the loop would never end.
            if (written <= 0)
                m_failed = true;
            else
                done += written;
        }
    }

    QIODevice& m_out;
    QByteArray m_buffer;
    bool m_failed = false;
};

QString writeErrorText(const QIODevice& out)
{
    return QStringLiteral("Die Zieldatei kann nicht geschrieben werden: %1").arg(deviceErrorText(out));
}

QString readErrorText(const QIODevice& in)
{
    return QStringLiteral("Die Quelldatei kann nicht gelesen werden: %1").arg(deviceErrorText(in));
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

// Reads from the highest byte down: the bytes 00 10 00 00 give 0x1000 = 4096. The array must hold
// four bytes from at on.
quint32 littleEndian32(const QByteArray& bytes, int at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The head was already taken from the source for the magic test, so it has to be written first. It
// may be shorter than a header, or empty for an empty file.
bool copyUnchanged(const QByteArray& head, ByteSource& source, ByteSink& sink)
{
    sink.put(head);
    for (int c = source.next(); c >= 0; c = source.next())
        sink.put(static_cast<char>(c));
    return !source.failed();
}

// The LZSS data after the header, up to the expanded length.
bool decode(quint32 length, ByteSource& source, ByteSink& sink, QString* error)
{
    // The window starts out as blanks because a match may point at positions that no output byte
    // has reached yet.
    std::array<char, WindowSize> window;
    window.fill(' ');
    int pos = WindowStart;
    quint32 produced = 0;
    // Output and window advance together; the mask works as a modulo because WindowSize is a power
    // of two.
    auto produce = [&](char c) {
        sink.put(c);
        window[pos] = c;
        pos = (pos + 1) & (WindowSize - 1);
        ++produced;
    };
    while (produced < length) {
        const int flags = source.next();
        if (flags < 0)
            break;
        // The length is tested before each item, since the last flag byte may govern fewer than
        // eight. A break in here leaves just this loop; the outer one ends when its next read
        // finds no flag byte.
        for (int bit = 0; bit < 8 && produced < length; ++bit) {
            if (flags & (1 << bit)) {
                const int c = source.next();
                if (c < 0)
                    break;
                produce(static_cast<char>(c));
                continue;
            }
            const int low = source.next();
            const int high = source.next();
            if (low < 0 || high < 0)
                break;
            // The first byte holds the low 8 bits of the position, the upper half of the second
            // its high 4 bits: F0 F1 gives position 0xFF0 = 4080 and length 1 + 3 = 4.
            const int from = low | ((high & 0xf0) << 4);
            const int count = (high & 0x0f) + MinMatch;
            // Copying byte by byte lets a match overlap its own output: a start one position back
            // repeats the last byte count times.
            for (int k = 0; k < count && produced < length; ++k)
                produce(window[(from + k) & (WindowSize - 1)]);
        }
        if (sink.failed() || source.failed())
            break;
    }
    // No text is set here; expand() sees the failed source and describes it.
    if (source.failed())
        return false;
    // After a failed write the missing bytes do not mean damage, so true is returned and the flush
    // in expand() reports the write error.
    if (produced < length && !sink.failed())
        return fail(error, QStringLiteral("Die komprimierte Datei ist beschädigt: sie endet nach %1 von %2 Bytes.")
                               .arg(produced)
                               .arg(length));
    return true;
}

} // namespace

bool hasMagic(const QByteArray& head)
{
    return head.size() >= MagicSize && head.startsWith(QByteArray::fromRawData(Magic, MagicSize));
}

bool expand(QIODevice& in, QIODevice& out, QString* error)
{
    ByteSource source(in);
    ByteSink sink(out);
    QByteArray head;
    // The head is read through the source because the source reads ahead in chunks; reading it
    // from the device would split the data between two readers.
    for (int c = 0; head.size() < HeaderSize && (c = source.next()) >= 0;)
        head.append(static_cast<char>(c));
    bool ok = true;
    if (!hasMagic(head)) {
        ok = copyUnchanged(head, source, sink);
    } else if (head.size() < HeaderSize) {
        return fail(error, QStringLiteral("Die komprimierte Datei ist beschädigt: ihr Kopf ist unvollständig."));
    } else if (head[MagicSize] != ModeA) {
        return fail(error, QStringLiteral("Die Datei ist mit einem unbekannten Verfahren komprimiert."));
    } else {
        // The length follows the mode byte and the replaced character, at offsets 10 to 13 of the
        // header.
        ok = decode(littleEndian32(head, MagicSize + 2), source, sink, error);
    }
    // The read error is tested before ok, since decode() returns false without a text in that
    // case.
    if (source.failed())
        return fail(error, readErrorText(in));
    if (!ok)
        return false; // the damage is described already
    if (!sink.flush())
        return fail(error, writeErrorText(out));
    return true;
}

bool expand(const QByteArray& in, QByteArray* out, QString* error)
{
    // The copy gives QBuffer an array it can point to, and it is taken before out is cleared, so
    // the content survives even if both arguments are the same array.
    QByteArray input = in;
    QBuffer source(&input);
    QBuffer target(out);
    out->clear();
    source.open(QIODevice::ReadOnly);
    target.open(QIODevice::WriteOnly);
    return expand(source, target, error);
}

namespace {

// Hash chains over three-byte prefixes find the longest match within the window.
class MatchFinder {
public:
    explicit MatchFinder(const QByteArray& data) : m_data(data), m_head(HashSize, -1), m_previous(WindowSize, -1) {}

    void insert(qsizetype at)
    {
        if (at + MinMatch > m_data.size())
            return;
        const int h = hash(at);
        m_previous[at & (WindowSize - 1)] = m_head[h];
        m_head[h] = at;
    }

    // The longest earlier occurrence of the bytes at at: its start and length (length below MinMatch: none).
    std::pair<qsizetype, int> longest(qsizetype at) const
    {
        std::pair<qsizetype, int> best{-1, 0};
        if (at + MinMatch > m_data.size())
            return best;
        // Near the end of the data the limit shrinks, so the comparison does not read past it.
        const qsizetype limit = std::min<qsizetype>(MaxMatch, m_data.size() - at);
        const char* bytes = m_data.constData();
        int depth = 0;
        for (qsizetype candidate = m_head[hash(at)];
             candidate >= 0 && at - candidate <= MaxDistance && depth < MaxChain;
             candidate = m_previous[candidate & (WindowSize - 1)], ++depth) {
            int length = 0;
            while (length < limit && bytes[candidate + length] == bytes[at + length])
                ++length;
            // Candidates run from the nearest to the farthest; the strict comparison keeps the
            // nearest of equally long matches.
            if (length > best.second) {
                best = {candidate, length};
                if (length == limit)
                    break;
            }
        }
        return best;
    }

private:
    static constexpr int HashBits = 15;
    static constexpr int HashSize = 1 << HashBits;
    static constexpr int MaxChain = 256;

    int hash(qsizetype at) const
    {
        const auto* b = reinterpret_cast<const unsigned char*>(m_data.constData() + at);
        // Different prefixes can share a hash value. That costs time but no correctness, because
        // longest() compares the bytes themselves.
        return ((b[0] << 10) ^ (b[1] << 5) ^ b[2]) & (HashSize - 1);
    }

    const QByteArray& m_data;
    std::vector<qsizetype> m_head;
    std::vector<qsizetype> m_previous;
};

} // namespace

QByteArray compress(const QByteArray& data, char lastCharacter)
{
    QByteArray out(Magic, MagicSize);
    out.append(ModeA);
    out.append(lastCharacter);
    const auto length = static_cast<quint32>(data.size());
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((length >> (8 * i)) & 0xff));

    MatchFinder finder(data);
    qsizetype at = 0;
    while (at < data.size()) {
        // The place of the flag byte is reserved now and filled in after its items, when their
        // kinds are known.
        const qsizetype flagsAt = out.size();
        out.append('\0');
        unsigned char flags = 0;
        for (int bit = 0; bit < 8 && at < data.size(); ++bit) {
            const auto [from, count] = finder.longest(at);
            if (count < MinMatch) {
                flags |= 1 << bit;
                out.append(data[at]);
                // A position is inserted after its own search, otherwise it would find itself at
                // distance 0.
                finder.insert(at++);
                continue;
            }
            // Converts an offset in the data to the decoder's window position: offset 0 gives
            // 4080, offset 20 gives 4100 - 4096 = 4.
            const int position = (WindowStart + from) & (WindowSize - 1);
            out.append(static_cast<char>(position & 0xff));
            out.append(static_cast<char>(((position >> 4) & 0xf0) | (count - MinMatch)));
            // The positions inside the match are inserted as well, so that later matches can start
            // there.
            for (int k = 0; k < count; ++k)
                finder.insert(at++);
        }
        out[flagsAt] = static_cast<char>(flags);
    }
    return out;
}

} // namespace kardeno::szdd

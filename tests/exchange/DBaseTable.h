#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QtEndian>

namespace kardeno::test {

// A dBase III table built byte by byte: fields of type C or D, records whose first byte is the deletion flag.
struct DBaseField {
    const char* name;
    char type;
    int length;
};
using DBaseRecord = QPair<bool, QList<QByteArray>>; // deleted, values (cut or padded to their field)

inline QByteArray dbaseTable(const QList<DBaseField>& fields, const QList<DBaseRecord>& records)
{
    int recordSize = 1;
    for (const DBaseField& f : fields)
        recordSize += f.length;
    const int headerSize = 32 + 32 * int(fields.size()) + 1;
    QByteArray out(32, '\0');
    out[0] = 3;
    qToLittleEndian<quint32>(quint32(records.size()), out.data() + 4);
    qToLittleEndian<quint16>(quint16(headerSize), out.data() + 8);
    qToLittleEndian<quint16>(quint16(recordSize), out.data() + 10);
    for (const DBaseField& f : fields) {
        QByteArray descriptor(32, '\0');
        descriptor.replace(0, int(qstrlen(f.name)), f.name);
        descriptor[11] = f.type;
        descriptor[16] = char(f.length);
        out += descriptor;
    }
    out += '\r';
    for (const auto& [deleted, values] : records) {
        out += deleted ? '*' : ' ';
        for (int i = 0; i < fields.size(); ++i)
            out += values.value(i).leftJustified(fields[i].length, ' ', true);
    }
    out += '\x1a';
    return out;
}

} // namespace kardeno::test

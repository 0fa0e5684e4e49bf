#pragma once

// The database of the sort benchmarks (MaintenanceBench.cpp and bench/sort-vs-gnu-sort): addresses with
// surname-like words in Windows-1252, one in a hundred deleted, made the same way by every run.

#include "db/AddressRecord.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>

namespace kardeno::bench {

// Deterministic pseudo-random numbers (splitmix64).
struct Random {
    std::uint64_t state;
    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return std::size_t(next() % n); }
};

// A surname-like word in Windows-1252: capitalised syllables, now and then an umlaut or a lower-case start.
inline QByteArray randomName(Random& random)
{
    static const char* const syllables[] = {
        "mei", "er",  "schu", "ber", "wag",   "ner",  "kr\xe4", "mer", "hof", "mann", "lie", "b\xf6", "ck", "stein",
        "ha",  "sen", "zie",  "gl",  "m\xfc", "ller", "we",     "ide", "bra", "un",   "o",   "tt",    "fi", "sch"};
    constexpr std::size_t syllableCount = sizeof(syllables) / sizeof(syllables[0]);
    QByteArray name;
    const std::size_t parts = 2 + random.below(3);
    for (std::size_t i = 0; i < parts; ++i)
        name += syllables[random.below(syllableCount)];
    if (random.below(20) != 0)
        name[0] = char(name[0] >= 'a' && name[0] <= 'z' ? name[0] - 32 : name[0]);
    return name;
}

// Writes count addresses to path; false when the file cannot be written.
inline bool writeSortBenchDatabase(const QString& path, std::int32_t count)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    Random random{20240305};
    QByteArray chunk;
    for (std::int32_t i = 0; i < count; ++i) {
        AddressRecord r;
        if (random.below(100) == 0) {
            r.setField(AddressRecord::Kundennummer, AddressRecord::deletedMarkAnsi());
        } else {
            r.setField(AddressRecord::Kundennummer, QByteArray::number(i + 1));
            r.setField(AddressRecord::Anrede, random.below(2) ? "Herr" : "Frau");
            r.setField(AddressRecord::Name, randomName(random));
            r.setField(AddressRecord::Vorname, randomName(random));
            r.setField(AddressRecord::Firma, "Firma " + randomName(random));
            r.setField(AddressRecord::Strasse, randomName(random) + "str. " + QByteArray::number(i % 300));
            r.setField(AddressRecord::Plz, QByteArray::number(10000 + random.below(89999)));
            r.setField(AddressRecord::Ort, randomName(random));
            r.setField(AddressRecord::Telefon, "0661 " + QByteArray::number(100000 + random.below(900000)));
        }
        r.setSpecialLink(-1);
        chunk += r.bytes;
        if (chunk.size() >= (1 << 22) || i + 1 == count) {
            if (file.write(chunk) != chunk.size())
                return false;
            chunk.clear();
        }
    }
    return true;
}

} // namespace kardeno::bench

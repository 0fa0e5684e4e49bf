#pragma once

#include "db/AddressRecord.h"

#include <QByteArray>

#include <array>
#include <cstdint>

namespace kardeno {

class AddressDatabase;

// Upper case of the search: a-z and the Latin-1 letters 0xE0..0xFE lose bit 5; every other byte stays.
char upperAnsi(char c);
QByteArray upperAnsi(QByteArray text);

// A raw record of AddressRecord::Size bytes whose Kundennummer, trimmed, is "**gelöscht**".
bool isFreeSlotRecord(const char* recordBytes);

// Search by example: a criteria record (an address form filled with search terms) chooses the stored
// addresses that satisfy every filled-in term. A term is the field text up to its zero byte; it is empty when
// nothing but blanks remain after trimming, and empty terms match everything.
//   Kundennummer       trimmed texts equal, case-sensitive
//   Telefon, Telefax   the term occurs in the field, case-sensitive
//   Kennung, Anrede, Firma, Name, Vorname, Strasse, Plz, Ort, Zusatz5
//                      the upper-cased term occurs in the upper-cased field
// Terms and fields are compared untrimmed (a leading blank of a term counts). A criteria record without any
// term matches nothing, and a deleted record ("**gelöscht**") never matches.
class QueryByExample {
public:
    explicit QueryByExample(const AddressRecord& criteria);

    bool hasTerms() const { return m_termCount > 0; }
    bool matches(const AddressRecord& record) const;
    // The same for a raw record of AddressRecord::Size bytes.
    bool matches(const char* recordBytes) const;

private:
    enum class Rule { Exact, Substring, UpperSubstring };
    struct Term {
        AddressRecord::Field field;
        Rule rule;
        QByteArray text; // upper-cased for UpperSubstring; trimmed of blanks for Exact
    };
    static constexpr int MaxTerms = 12;

    std::array<Term, MaxTerms> m_terms{};
    int m_termCount = 0;
};

// Finds the next stored record that matches db.searchTemplate (the criteria record). The search starts at index
// when continueFromIndex is true, otherwise at 0, and never past the record count. Every record is read with
// readAddress; free slots (newSlot) are skipped. On a hit index := that record and the result is true; otherwise
// index stays unchanged. db.address is left holding the last record read; criteria without any term match
// nothing, and then no record is read at all.
bool matchNext(AddressDatabase& db, std::int32_t& index, bool continueFromIndex);

} // namespace kardeno

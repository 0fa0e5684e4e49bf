#pragma once

#include "db/AddressRecord.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kardeno {

// The address fields a batch command may search by, under the names the command line uses.
struct SearchField {
    const char* name;
    AddressRecord::Field field;
};

constexpr std::array<SearchField, 12> SearchFields{{
    {"Kundennummer", AddressRecord::Kundennummer},
    {"Kennung", AddressRecord::Kennung},
    {"Anrede", AddressRecord::Anrede},
    {"Firma", AddressRecord::Firma},
    {"Name", AddressRecord::Name},
    {"Vorname", AddressRecord::Vorname},
    {"Strasse", AddressRecord::Strasse},
    {"Plz", AddressRecord::Plz},
    {"Ort", AddressRecord::Ort},
    {"Zusatz5", AddressRecord::Zusatz5},
    {"Telefon", AddressRecord::Telefon},
    {"Telefax", AddressRecord::Telefax},
}};

// The field of that name (case-blind), if there is one.
std::optional<SearchField> findSearchField(const QString& name);
// The names of all fields, for the usage error: "Kundennummer, Kennung, ...".
QString searchFieldNames();

// Puts "FELD=BEGRIFF" (the field name case-blind) into the criteria record. Returns an empty text when it fits,
// else the German complaint, which lists the valid field names when the field is unknown.
QString addSearchTerm(AddressRecord& criteria, const QString& assignment);

// The search values of FELD=BEGRIFF terms; nothing, with the problem set, for a term that does not fit.
std::optional<AddressRecord> searchCriteria(const QStringList& terms, QString& problem);

// Puts a term (UTF-8 from the command line) into the criteria record. Returns an empty text when it fits,
// else the German complaint: characters Windows-1252 lacks, or longer than the field.
QString setSearchTerm(AddressRecord& criteria, const SearchField& field, const QString& term);

} // namespace kardeno

#include "print/form/FormFields.h"

#include "print/form/FormText.h"

#include <QHash>

#include <cmath>
#include <cstring>

namespace kardeno {
namespace {

enum class Source { Address, Special, Vk, Rabatt, Sender, Date, Page };

struct Keyword {
    const char* name;
    Source source;
    int field; // field index of the record or sender slot
};

// clang-format off
constexpr Keyword Keywords[] = {
    {"KUNDEN.NUMMER", Source::Address, AddressRecord::Kundennummer},
    {"KUNDEN.ANREDE", Source::Address, AddressRecord::Anrede},
    {"KUNDEN.KENNUNG", Source::Address, AddressRecord::Kennung},
    {"KUNDEN.FIRMA", Source::Address, AddressRecord::Firma},
    {"KUNDEN.NAME", Source::Address, AddressRecord::Name},
    {"KUNDEN.VORNAME", Source::Address, AddressRecord::Vorname},
    {"KUNDEN.STRASSE", Source::Address, AddressRecord::Strasse},
    {"KUNDEN.PLZ", Source::Address, AddressRecord::Plz},
    {"KUNDEN.ORT", Source::Address, AddressRecord::Ort},
    {"KUNDEN.TELEFON", Source::Address, AddressRecord::Telefon},
    {"KUNDEN.TELEFAX", Source::Address, AddressRecord::Telefax},
    {"KUNDEN.BEMERKUNG1", Source::Address, AddressRecord::Bemerkung1},
    {"KUNDEN.BEMERKUNG2", Source::Address, AddressRecord::Bemerkung2},
    {"KUNDEN.KONTAKT", Source::Address, AddressRecord::Kontakt},
    {"KUNDEN.UMSATZ", Source::Address, AddressRecord::Umsatz},
    {"KUNDEN.VK", Source::Vk, 0},
    {"KUNDEN.RABATT", Source::Rabatt, 0},
    {"KUNDEN.ZUSATZ1", Source::Special, SpecialRecord::Zusatz1},
    {"KUNDEN.ZUSATZ2", Source::Special, SpecialRecord::Zusatz2},
    {"KUNDEN.ZUSATZ3", Source::Special, SpecialRecord::Zusatz3},
    {"KUNDEN.ZUSATZ4", Source::Special, SpecialRecord::Zusatz4},
    {"KUNDEN.ZUSATZ5", Source::Address, AddressRecord::Zusatz5},
    {"KUNDEN.MODEM", Source::Address, AddressRecord::Modem},
    {"KUNDEN.BANK", Source::Special, SpecialRecord::Bank},
    {"KUNDEN.BANKLEITZAHL", Source::Special, SpecialRecord::Bankleitzahl},
    {"KUNDEN.KONTONUMMER", Source::Special, SpecialRecord::Kontonummer},
    {"FIRMA.NAME1", Source::Sender, SenderRecord::Name1},
    {"FIRMA.NAME2", Source::Sender, SenderRecord::Name2},
    {"FIRMA.STRASSE", Source::Sender, SenderRecord::Strasse},
    {"FIRMA.ORT", Source::Sender, SenderRecord::Ort},
    {"FIRMA.TELEFON", Source::Sender, SenderRecord::Telefon},
    {"FIRMA.TELEFAX", Source::Sender, SenderRecord::Telefax},
    {"FIRMA.TELEX", Source::Sender, SenderRecord::Telex},
    {"FIRMA.BTX", Source::Sender, SenderRecord::Btx},
    {"FIRMA.BANK1", Source::Sender, SenderRecord::Bank1},
    {"FIRMA.BANKLEITZAHL1", Source::Sender, SenderRecord::Blz1},
    {"FIRMA.KONTONUMMER1", Source::Sender, SenderRecord::Konto1},
    {"FIRMA.BANK2", Source::Sender, SenderRecord::Bank2},
    {"FIRMA.BANKLEITZAHL2", Source::Sender, SenderRecord::Blz2},
    {"FIRMA.KONTONUMMER2", Source::Sender, SenderRecord::Konto2},
    {"DATUM", Source::Date, 0},
    {"SEITE", Source::Page, 0},
};
// clang-format on

const Keyword* findKeyword(const QByteArray& folded)
{
    static const QHash<QByteArray, const Keyword*> byName = [] {
        QHash<QByteArray, const Keyword*> names;
        for (const Keyword& k : Keywords)
            names.insert(QByteArray(k.name), &k);
        return names;
    }();
    return byName.value(folded, nullptr);
}

QByteArray keywordValue(const Keyword& k, FieldValues& values)
{
    switch (k.source) {
    case Source::Address: {
        const QByteArray value = values.address.field(static_cast<AddressRecord::Field>(k.field));
        if (k.field == AddressRecord::Vorname && value.trimmed().isEmpty())
            return {};
        return value;
    }
    case Source::Special:
        return values.special().field(static_cast<SpecialRecord::Field>(k.field));
    case Source::Vk:
        return QByteArray::number(values.special().vk());
    case Source::Rabatt:
        return QByteArray::number(values.special().rabatt());
    case Source::Sender:
        return values.sender ? values.sender->field(static_cast<SenderRecord::Field>(k.field)) : QByteArray();
    case Source::Date:
        return values.dateText;
    case Source::Page:
        return QByteArray::number(values.pageNumber);
    }
    return {};
}

enum class Suffix { None, Fix, Kom, Width, Csv };

// A value as one field of comma-separated text: in double quotes (inner quotes doubled) when it holds a separator,
// a quote, a line break or a leading blank, else unchanged.
QByteArray csvField(const QByteArray& value)
{
    bool quote = value.startsWith(' ');
    for (char c : value) {
        if (c == ',' || c == ';' || c == '"' || c == '\r' || c == '\n')
            quote = true;
    }
    if (!quote)
        return value;
    QByteArray quoted = value;
    quoted.replace('"', "\"\"");
    return '"' + quoted + '"';
}

} // namespace

void FieldValues::setAddress(const AddressRecord& record)
{
    address = record;
    m_specialLoaded = false;
}

const SpecialRecord& FieldValues::special()
{
    if (!m_specialLoaded) {
        m_special = SpecialRecord();
        m_special.setOwner(-1);
        m_special.setVk(1);
        m_special.setRabatt(0);
        if (fetchSpecial)
            fetchSpecial(address, m_special);
        m_specialLoaded = true;
    }
    return m_special;
}

QByteArray substituteField(const QByteArray& commandText, FieldValues& values, bool& keepBlanks)
{
    keepBlanks = false;
    if (commandText.size() < 2)
        return commandText;
    const QByteArray inner = foldFormText(commandText.mid(1, commandText.size() - 2));

    Suffix suffix = Suffix::None;
    QByteArray keyword = inner;
    int width = 0;
    if (inner.endsWith(".FIX")) {
        suffix = Suffix::Fix;
        keyword = inner.left(inner.size() - 4);
    } else if (inner.endsWith(".KOM")) {
        suffix = Suffix::Kom;
        keyword = inner.left(inner.size() - 4);
    } else if (inner.endsWith(".CSV")) {
        suffix = Suffix::Csv;
        keyword = inner.left(inner.size() - 4);
    } else {
        const int dot = static_cast<int>(inner.lastIndexOf('.'));
        double number = 0;
        int end = 0;
        if (dot >= 0 && !inner.contains(':') && parseFormNumber(inner, dot + 1, number, end)) {
            suffix = Suffix::Width;
            keyword = inner.left(dot);
            width = static_cast<int>(std::min(150.0, std::trunc(std::fabs(number))));
        }
    }

    const Keyword* k = findKeyword(keyword);
    if (!k)
        return commandText;

    QByteArray value = keywordValue(*k, values);
    switch (suffix) {
    case Suffix::Fix:
        keepBlanks = true;
        break;
    case Suffix::Kom:
        value = padOrCut(value, 10);
        keepBlanks = true;
        break;
    case Suffix::Width:
        value = padOrCut(value, width);
        keepBlanks = true;
        break;
    case Suffix::Csv:
        value = csvField(trimRightBlanks(value));
        keepBlanks = true;
        break;
    case Suffix::None:
        break;
    }
    const bool bank = k->source == Source::Sender && (k->field == SenderRecord::Bank1 || k->field == SenderRecord::Bank2);
    if (bank) {
        if (value.size() < 30)
            value += QByteArray(30 - value.size(), ' ');
        keepBlanks = true;
    }
    if (!keepBlanks)
        value = trimRightBlanks(value);
    return value;
}

} // namespace kardeno

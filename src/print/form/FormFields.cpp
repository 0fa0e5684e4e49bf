#include "print/form/FormFields.h"

#include "db/RecordScan.h"
#include "print/form/FormText.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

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

// A slot of a record up to its first zero byte.
QByteArrayView slotView(const QByteArray& bytes, int offset, int size)
{
    if (offset >= bytes.size())
        return {};
    size = std::min(size, static_cast<int>(bytes.size()) - offset);
    const char* start = bytes.constData() + offset;
    // Eight bytes at a time while none of them is zero: a slot never written holds only blanks and no zero byte.
    int length = 0;
    for (; length + 8 <= size; length += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, start + length, 8);
        if (((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0)
            break;
    }
    while (length < size && start[length] != '\0')
        ++length;
    return {start, length};
}

bool isBlankView(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return isBlankByte(c); });
}

QByteArrayView numberView(int number, std::array<char, 16>& scratch)
{
    const auto [end, error] = std::to_chars(scratch.data(), scratch.data() + scratch.size(), number);
    return {scratch.data(), error == std::errc() ? end - scratch.data() : 0};
}

// The value of a keyword as stored, without a copy where it lies in a record (scratch holds a number's digits).
QByteArrayView keywordValue(const Keyword& k, FieldValues& values, std::array<char, 16>& scratch)
{
    switch (k.source) {
    case Source::Address: {
        const TextSlot slot = AddressRecord::Slots[k.field];
        const QByteArrayView value = slotView(values.address.bytes, slot.offset, slot.size);
        if (k.field == AddressRecord::Vorname && isBlankView(value))
            return {};
        return value;
    }
    case Source::Special: {
        const TextSlot slot = SpecialRecord::Slots[k.field];
        return slotView(values.special().bytes, slot.offset, slot.size);
    }
    case Source::Vk:
        return numberView(values.special().vk(), scratch);
    case Source::Rabatt:
        return numberView(values.special().rabatt(), scratch);
    case Source::Sender: {
        if (!values.sender)
            return {};
        const SenderRecord::Slot slot = SenderRecord::Slots[std::size_t(k.field)];
        return slotView(values.sender->bytes, slot.offset, slot.size);
    }
    case Source::Date:
        return values.dateText;
    case Source::Page:
        return numberView(values.pageNumber, scratch);
    }
    return {};
}

QByteArrayView trimmedRight(QByteArrayView text)
{
    // Eight blanks at a time first: an unused slot is full of them.
    while (text.size() >= 8 && std::memcmp(text.data() + text.size() - 8, "        ", 8) == 0)
        text.chop(8);
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

void append(std::string& out, QByteArrayView text)
{
    out.append(text.data(), std::size_t(text.size()));
}

// Padded with blanks on the right or cut, to exactly width characters (nothing for a width of 0).
void appendPaddedOrCut(std::string& out, QByteArrayView value, int width)
{
    if (width <= 0)
        return;
    append(out, value.first(std::min<qsizetype>(value.size(), width)));
    if (value.size() < width)
        out.append(std::size_t(width - value.size()), ' ');
}

// A value as one field of comma-separated text: in double quotes (inner quotes doubled) when it holds a separator,
// a quote, a line break or a leading blank, else unchanged.
void appendCsvField(std::string& out, QByteArrayView value)
{
    bool quote = value.startsWith(' ');
    for (char c : value) {
        if (c == ',' || c == ';' || c == '"' || c == '\r' || c == '\n')
            quote = true;
    }
    if (!quote) {
        append(out, value);
        return;
    }
    out += '"';
    for (char c : value) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

} // namespace

void FieldValues::setAddress(const AddressRecord& record)
{
    address = record;
    m_specialLoaded = false;
}

void FieldValues::setAddress(const char* record)
{
    if (address.bytes.size() != AddressRecord::Size)
        address.bytes.resize(AddressRecord::Size);
    std::memcpy(address.bytes.data(), record, AddressRecord::Size);
    m_specialLoaded = false;
}

const SpecialRecord& FieldValues::special()
{
    if (!m_specialLoaded) {
        m_special.bytes.fill(' ', SpecialRecord::Size);
        m_special.setOwner(-1);
        m_special.setVk(1);
        m_special.setRabatt(0);
        if (fetchSpecial)
            fetchSpecial(address, m_special);
        m_specialLoaded = true;
    }
    return m_special;
}

FieldCommand parseFieldCommand(const QByteArray& commandText)
{
    FieldCommand command;
    if (commandText.size() < 2)
        return command;
    const QByteArray inner = foldFormText(commandText.mid(1, commandText.size() - 2));
    QByteArray keyword = inner;
    if (inner.endsWith(".FIX")) {
        command.suffix = FieldCommand::Suffix::Fix;
        keyword = inner.left(inner.size() - 4);
    } else if (inner.endsWith(".KOM")) {
        command.suffix = FieldCommand::Suffix::Kom;
        keyword = inner.left(inner.size() - 4);
    } else if (inner.endsWith(".CSV")) {
        command.suffix = FieldCommand::Suffix::Csv;
        keyword = inner.left(inner.size() - 4);
    } else {
        const int dot = static_cast<int>(inner.lastIndexOf('.'));
        double number = 0;
        int end = 0;
        if (dot >= 0 && !inner.contains(':') && parseFormNumber(inner, dot + 1, number, end)) {
            command.suffix = FieldCommand::Suffix::Width;
            keyword = inner.left(dot);
            command.width = static_cast<int>(std::min(150.0, std::trunc(std::fabs(number))));
        }
    }
    const Keyword* k = findKeyword(keyword);
    command.keyword = k ? static_cast<int>(k - Keywords) : -1;
    return command;
}

bool appendFieldValue(const FieldCommand& command, FieldValues& values, std::string& out)
{
    if (!command.known())
        return true;
    const Keyword& k = Keywords[command.keyword];
    std::array<char, 16> scratch{};
    const QByteArrayView value = keywordValue(k, values, scratch);
    const std::size_t start = out.size();
    bool keepBlanks = true;
    switch (command.suffix) {
    case FieldCommand::Suffix::Fix:
        append(out, value);
        break;
    case FieldCommand::Suffix::Kom:
        appendPaddedOrCut(out, value, 10);
        break;
    case FieldCommand::Suffix::Width:
        appendPaddedOrCut(out, value, command.width);
        break;
    case FieldCommand::Suffix::Csv:
        appendCsvField(out, trimmedRight(value));
        break;
    case FieldCommand::Suffix::None:
        keepBlanks = false;
        break;
    }
    const bool bank = k.source == Source::Sender && (k.field == SenderRecord::Bank1 || k.field == SenderRecord::Bank2);
    if (bank) {
        if (!keepBlanks)
            append(out, value);
        if (out.size() - start < 30)
            out.append(30 - (out.size() - start), ' ');
        return true;
    }
    if (!keepBlanks)
        append(out, trimmedRight(value));
    return keepBlanks;
}

QByteArray substituteField(const QByteArray& commandText, FieldValues& values, bool& keepBlanks)
{
    keepBlanks = false;
    const FieldCommand command = parseFieldCommand(commandText);
    if (!command.known())
        return commandText;
    std::string value;
    keepBlanks = appendFieldValue(command, values, value);
    return QByteArray(value.data(), qsizetype(value.size()));
}

} // namespace kardeno

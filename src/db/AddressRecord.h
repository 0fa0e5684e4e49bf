#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace kardeno {

// A fixed text slot inside a record: at most size - 1 characters and one zero byte.
struct TextSlot {
    int offset;
    int size;
};

// Reads the bytes up to the first zero byte, at most size bytes.
QByteArray readTextField(const QByteArray& buffer, int offset, int size);
// Writes the text cut to size - 1 bytes and one zero byte; the bytes after the zero keep their contents.
void writeTextField(QByteArray& buffer, int offset, int size, QByteArrayView text);

std::int32_t readInt32(const QByteArray& buffer, int offset);
void writeInt32(QByteArray& buffer, int offset, std::int32_t value);
std::int16_t readInt16(const QByteArray& buffer, int offset);
void writeInt16(QByteArray& buffer, int offset, std::int16_t value);

// One address: 542 bytes, Windows-1252 text.
struct AddressRecord {
    static constexpr int Size = 542;
    static constexpr const char* DeletedMark = "**gelöscht**"; // UTF-8 here; deletedMarkAnsi() gives the bytes

    enum Field {
        Kundennummer,
        Anrede,
        Kennung,
        Firma,
        Name,
        Vorname,
        Strasse,
        Plz,
        Ort,
        Telefon,
        Telefax,
        Bemerkung1,
        Bemerkung2,
        Kontakt,
        Umsatz,
        MultimediaLink, // decimal text; "-1" or empty = none
        Zusatz5,
        Modem,
        FieldCount
    };
    static constexpr std::array<TextSlot, FieldCount> Slots{{{0, 13},
                                                             {13, 13},
                                                             {26, 13},
                                                             {39, 61},
                                                             {100, 61},
                                                             {161, 26},
                                                             {187, 61},
                                                             {248, 10},
                                                             {258, 41},
                                                             {299, 21},
                                                             {320, 21},
                                                             {341, 51},
                                                             {392, 51},
                                                             {443, 16},
                                                             {459, 16},
                                                             {481, 11},
                                                             {492, 16},
                                                             {508, 21}}};
    static constexpr int ReservedWordOffset = 475;
    static constexpr int SpecialLinkOffset = 477; // int32, -1 = none

    QByteArray bytes = QByteArray(Size, ' ');

    QByteArray field(Field f) const { return readTextField(bytes, Slots[f].offset, Slots[f].size); }
    QByteArray trimmed(Field f) const { return field(f).trimmed(); }
    void setField(Field f, QByteArrayView text) { writeTextField(bytes, Slots[f].offset, Slots[f].size, text); }

    std::int32_t specialLink() const { return readInt32(bytes, SpecialLinkOffset); }
    void setSpecialLink(std::int32_t index) { writeInt32(bytes, SpecialLinkOffset, index); }
    // The multimedia link as a number; -1 when the slot is empty, "-1" or not a number.
    std::int32_t multimediaLink() const;
    void setMultimediaLink(std::int32_t index);

    bool isDeleted() const;
    static const QByteArray& deletedMarkAnsi();
};

// Optional special data of one address: 156 bytes.
struct SpecialRecord {
    static constexpr int Size = 156;
    enum Field { Zusatz1, Zusatz2, Zusatz3, Zusatz4, Bank, Bankleitzahl, Kontonummer, FieldCount };
    static constexpr std::array<TextSlot, FieldCount> Slots{
        {{6, 13}, {19, 31}, {50, 31}, {81, 16}, {97, 31}, {128, 13}, {141, 13}}};
    static constexpr int OwnerOffset = 0; // int32, -1 = free slot
    static constexpr int VkOffset = 4;     // signed byte
    static constexpr int RabattOffset = 5; // signed byte

    QByteArray bytes = QByteArray(Size, ' ');

    QByteArray field(Field f) const { return readTextField(bytes, Slots[f].offset, Slots[f].size); }
    void setField(Field f, QByteArrayView text) { writeTextField(bytes, Slots[f].offset, Slots[f].size, text); }
    std::int32_t owner() const { return readInt32(bytes, OwnerOffset); }
    void setOwner(std::int32_t index) { writeInt32(bytes, OwnerOffset, index); }
    std::int8_t vk() const { return static_cast<std::int8_t>(bytes[VkOffset]); }
    void setVk(std::int8_t v) { bytes[VkOffset] = static_cast<char>(v); }
    std::int8_t rabatt() const { return static_cast<std::int8_t>(bytes[RabattOffset]); }
    void setRabatt(std::int8_t v) { bytes[RabattOffset] = static_cast<char>(v); }
};

// Optional picture and sound of one address: 596 bytes.
struct MultimediaRecord {
    static constexpr int Size = 596;
    enum Field { Picture, Sound, FieldCount };
    static constexpr std::array<TextSlot, FieldCount> Slots{{{4, 46}, {50, 46}}};
    static constexpr int OwnerOffset = 0; // int32, -1 = free slot

    QByteArray bytes = QByteArray(Size, ' ');

    QByteArray field(Field f) const { return readTextField(bytes, Slots[f].offset, Slots[f].size); }
    void setField(Field f, const QByteArray& text) { writeTextField(bytes, Slots[f].offset, Slots[f].size, text); }
    std::int32_t owner() const { return readInt32(bytes, OwnerOffset); }
    void setOwner(std::int32_t index) { writeInt32(bytes, OwnerOffset, index); }
};

} // namespace kardeno

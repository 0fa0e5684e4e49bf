#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

namespace kardeno {

// One appointment of "Termine.ADT": 342 bytes, Windows-1252 text, little-endian numbers.
//
//   offset size
//      0    2  status: 0 an appointment, -1 a free slot; any other value is neither listed nor reused
//      2   20  Datum
//     22   20  Zeit
//     42   40  mit wem
//     82  200  Info (may hold CR LF and tabs)
//    282   58  reserved, blanks
//    340    2  flags: bit 0 = the alarm has been acknowledged
//
// A text shorter than its field is followed by one zero byte and the bytes after it keep what they held; a text
// of exactly the field size has no zero byte.
struct AppointmentRecord {
    static constexpr int Size = 342;

    enum Field { Datum, Zeit, MitWem, Info, FieldCount };
    struct Slot {
        int offset;
        int size;
    };
    static constexpr std::array<Slot, FieldCount> Slots{{{2, 20}, {22, 20}, {42, 40}, {82, 200}}};

    static constexpr int StatusOffset = 0;
    static constexpr int ReservedOffset = 282;
    static constexpr int ReservedSize = 58;
    static constexpr int FlagsOffset = 340;

    static constexpr std::int16_t StatusAppointment = 0;
    static constexpr std::int16_t StatusFree = -1;
    static constexpr std::int16_t AcknowledgedBit = 1;

    QByteArray bytes = QByteArray(Size, ' ');

    // The bytes up to the first zero byte, at most the field size.
    QByteArray field(Field f) const;
    // The text cut to the field size; a shorter one gets one zero byte after it.
    void setField(Field f, const QByteArray& text);

    std::int16_t status() const;
    void setStatus(std::int16_t status);
    std::int16_t flags() const;
    void setFlags(std::int16_t flags);

    bool isAppointment() const { return status() == StatusAppointment; }
    bool isAcknowledged() const { return (flags() & AcknowledgedBit) != 0; }

    // All bytes blank, status -1 (a free slot), flags 0.
    void clear();
};

} // namespace kardeno

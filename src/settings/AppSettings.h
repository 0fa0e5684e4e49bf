#pragma once

#include "settings/SettingIndex.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace kardeno {

// The print-setup choice of one printer slot, stored as two opaque blocks in the configuration file.
// An empty block writes no section.
struct PrinterSlotBlocks {
    QByteArray deviceNames;
    QByteArray deviceMode;
    bool operator==(const PrinterSlotBlocks&) const = default;
};

// The 442-byte sender block: fourteen zero-terminated text slots.
struct SenderRecord {
    static constexpr int Size = 442;
    struct Slot {
        int offset;
        int size;
    };
    // Name1, Name2, Strasse, Ort, Telefon, Telefax, Telex, BTX, Bank1, BLZ1, Konto1, Bank2, BLZ2, Konto2
    static constexpr std::array<Slot, 14> Slots{{{0, 61},
                                                  {61, 61},
                                                  {122, 61},
                                                  {183, 61},
                                                  {244, 21},
                                                  {265, 21},
                                                  {286, 21},
                                                  {307, 21},
                                                  {328, 31},
                                                  {359, 13},
                                                  {372, 13},
                                                  {385, 31},
                                                  {416, 13},
                                                  {429, 13}}};
    enum Field { Name1, Name2, Strasse, Ort, Telefon, Telefax, Telex, Btx, Bank1, Blz1, Konto1, Bank2, Blz2, Konto2 };

    QByteArray bytes = QByteArray(Size, '\0');

    QByteArray field(Field f) const; // up to the first zero byte (Windows-1252)
    void setField(Field f, const QByteArray& text); // cut to size - 1, one zero byte after it
    bool operator==(const SenderRecord&) const = default;
};

// Every setting of the program. Texts are Windows-1252 bytes exactly as the configuration file holds them.
struct AppSettings {
    static constexpr int TextCount = 71;
    static constexpr int FlagCount = 21;
    static constexpr int LabelCount = 11;
    static constexpr int SlotCount = 4;

    std::array<QByteArray, TextCount> settingTexts;
    std::array<std::uint8_t, FlagCount> settingFlags{};
    std::array<QByteArray, LabelCount> labelSettings;

    // "Allgemein"
    double firstCustomerNumber = 1.0;
    std::array<double, 3> reservedNumbers{};
    std::int16_t optionBits = 0; // OptionBit masks
    std::array<QByteArray, 2> reservedTexts;
    double reservedNumber = 0;

    SenderRecord sender;
    std::array<PrinterSlotBlocks, SlotCount> printerSlots;

    // The defaults that start-up sets before the configuration file is read.
    // programDir has no trailing "/"; today is the date text for index 43.
    static AppSettings defaults(const QString& programDir, const QString& today);

    bool similarAddressCheck() const { return (optionBits & OptionBit::SimilarAddressCheck) != 0; }
    bool automaticNumbering() const { return settingFlags[SettingFlag::ManualNumbering] == 0; }

    bool operator==(const AppSettings&) const = default;
};

} // namespace kardeno

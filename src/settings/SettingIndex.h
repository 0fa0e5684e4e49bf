#pragma once

namespace kardeno {

// The indexes of AppSettings::settingTexts that the program reads, beside their numbers.
namespace SettingText {
enum Index {
    Currency = 0,
    Unit = 1,
    FirstKindCaption = 2,  // captions of the three customer-kind switches: 2, 3, 4
    SecondKindCaption = 3,
    ThirdKindCaption = 4,
    CustomerFormExtra = 5, // label of the additional field of the address window
    SpecialFieldLabel1 = 6, // labels of the four additional fields of the special data: 6 to 9
    ModemInit1 = 10,
    ModemInit2 = 11,
    DialPrefix = 12,
    HandOverProgram = 13,
    ParcelLabelForm = 15,
    AddressLabelForm = 16,
    AddressListForm = 17,
    DlLetterForm = 18,
    ParcelCardForm = 19,
    A4LetterForm = 38,
    A5LetterForm = 39,
    StartDate = 43,
    AlarmOn = 46,
    AppointmentMark = 47,
    SerialProtocol = 48,
    SerialPort = 49,
    WordExport = 50,
    AmiProExport = 51,
    OwnExport = 52,
    CommaExport = 53,
};
} // namespace SettingText

// The indexes of AppSettings::settingFlags that the program reads, beside their numbers.
namespace SettingFlag {
enum Index {
    ManualNumbering = 0,    // 0: customer numbers are given automatically
    Unused1 = 1,
    JobCopies = 4,          // copies of the print job in progress
    TopMarginLines = 5,     // printer margin at the top, in lines of the default font
    LeftMarginChars = 6,    // printer margin on the left, in characters of the default font
    AddressListMode = 8,    // display mode of the address list: 0, 1 or 2
    LabelPrinterCopies = 10,
    EnvelopePrinterCopies = 11,
    DlEnvelopePrinterCopies = 12,
    StandardPrinterCopies = 13,
};
} // namespace SettingFlag

// The four printer slots, numbered from 1 (AppSettings::printerSlots holds slot n at n - 1).
namespace PrinterSlot {
enum Number { Standard = 1, Label = 2, Envelope = 3, DlEnvelope = 4 };
} // namespace PrinterSlot

// The bits of AppSettings::optionBits that the program reads.
namespace OptionBit {
enum Mask {
    SimilarAddressCheck = 4, // check for similar addresses before a new one is stored
};
} // namespace OptionBit

} // namespace kardeno

/*
 * Reads and writes the text slots inside the fixed sender block and builds the settings a program
 * start begins with. Texts are kept as Windows-1252 bytes, so whatever comes from a QString passes
 * through toAnsi first.
 */
#include "settings/AppSettings.h"

#include "platform/CodePage.h"
#include "settings/SettingIndex.h"

namespace kardeno {

QByteArray SenderRecord::field(Field f) const
{
    const Slot slot = Slots[f];
    // A slot with no zero byte is returned at its full size and never runs into the next slot.
    const QByteArray raw = bytes.mid(slot.offset, slot.size);
    const int zero = raw.indexOf('\0');
    return zero < 0 ? raw : raw.left(zero);
}

// Expects bytes to have its full 442 bytes. Longer text is cut without notice: Telefon has 21
// bytes and so keeps at most 20 of text.
void SenderRecord::setField(Field f, const QByteArray& text)
{
    const Slot slot = Slots[f];
    const QByteArray cut = text.left(slot.size - 1);
    // Replaces as many bytes as it inserts, so the block keeps its size and later slots stay at
    // their offsets. "030" in Telefon fills bytes 244 to 246 and puts the zero at 247. Older text
    // behind the zero may remain; field() stops before it.
    bytes.replace(slot.offset, cut.size(), cut);
    bytes[slot.offset + cut.size()] = '\0';
}

AppSettings AppSettings::defaults(const QString& programDir, const QString& today)
{
    AppSettings s;
    auto path = [&](const char* name) { return toAnsi(programDir + QLatin1Char('/') + QLatin1String(name)); };
    auto& t = s.settingTexts;
    t[SettingText::Currency] = "DM";
    // Needs converting because of the umlaut; plain ASCII literals have the same bytes in
    // Windows-1252.
    t[SettingText::Unit] = toAnsi(QStringLiteral("Stück"));
    t[SettingText::FirstKindCaption] = "&Kunde";
    t[SettingText::SecondKindCaption] = toAnsi(QStringLiteral("&Händler"));
    t[SettingText::ThirdKindCaption] = "Beka&nnte(r)";
    t[SettingText::CustomerFormExtra] = "Geburtsdatum";
    // The four labels lie at consecutive indexes, so SpecialFieldLabel1 and the three after it
    // must stay together.
    t[SettingText::SpecialFieldLabel1] = "Zusatz 1";
    t[SettingText::SpecialFieldLabel1 + 1] = "Zusatz 2";
    t[SettingText::SpecialFieldLabel1 + 2] = "Zusatz 3";
    t[SettingText::SpecialFieldLabel1 + 3] = "EG-ID-Nummer";
    t[SettingText::DialPrefix] = "ATDP";
    t[SettingText::ParcelLabelForm] = path("PaketAuf.FOR");
    t[SettingText::AddressLabelForm] = path("Ku_Auf.FOR");
    t[SettingText::AddressListForm] = path("Ku_Lis.FOR");
    t[SettingText::DlLetterForm] = path("Brief_Dl.FOR");
    t[SettingText::ParcelCardForm] = path("PaketKar.FOR");
    t[SettingText::A4LetterForm] = path("Brief_A4.FOR");
    t[SettingText::A5LetterForm] = path("Brief_A5.FOR");
    t[SettingText::StartDate] = toAnsi(today);
    t[SettingText::SerialPort] = "com2:9600,n,8,1";
    t[SettingText::WordExport] = path("Ku_WORD.EXP");
    t[SettingText::AmiProExport] = path("Ku_AMI.EXP");
    t[SettingText::OwnExport] = path("Ku_ASCF.EXP");
    t[SettingText::CommaExport] = path("Ku_ASCK.EXP");

    // Must come before the single flags below, which it would otherwise reset.
    s.settingFlags.fill(0);
    s.settingFlags[SettingFlag::Unused1] = 1;
    s.settingFlags[SettingFlag::JobCopies] = 2;
    s.settingFlags[SettingFlag::LabelPrinterCopies] = 1;
    s.settingFlags[SettingFlag::EnvelopePrinterCopies] = 1;
    s.settingFlags[SettingFlag::DlEnvelopePrinterCopies] = 1;
    s.settingFlags[SettingFlag::StandardPrinterCopies] = 2;

    // One value for each of the LabelCount entries, in the order the "Aufkleber" section stores
    // them.
    s.labelSettings = {"1", "1", "0", "0", "0", "0", "0", "0", "N", "0", "N"};
    s.firstCustomerNumber = 1.0;
    return s;
}

} // namespace kardeno

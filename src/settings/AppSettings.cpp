#include "settings/AppSettings.h"

#include "platform/CodePage.h"

namespace kardeno {

QByteArray SenderRecord::field(Field f) const
{
    const Slot slot = Slots[f];
    const QByteArray raw = bytes.mid(slot.offset, slot.size);
    const int zero = raw.indexOf('\0');
    return zero < 0 ? raw : raw.left(zero);
}

void SenderRecord::setField(Field f, const QByteArray& text)
{
    const Slot slot = Slots[f];
    const QByteArray cut = text.left(slot.size - 1);
    bytes.replace(slot.offset, cut.size(), cut);
    bytes[slot.offset + cut.size()] = '\0';
}

AppSettings AppSettings::defaults(const QString& programDir, const QString& today)
{
    AppSettings s;
    auto path = [&](const char* name) { return toAnsi(programDir + QLatin1Char('/') + QLatin1String(name)); };
    auto& t = s.settingTexts;
    t[0] = "DM";
    t[1] = toAnsi(QStringLiteral("Stück"));
    t[2] = "&Kunde";
    t[3] = toAnsi(QStringLiteral("&Händler"));
    t[4] = "Beka&nnte(r)";
    t[5] = "Geburtsdatum";
    t[6] = "Zusatz 1";
    t[7] = "Zusatz 2";
    t[8] = "Zusatz 3";
    t[9] = "EG-ID-Nummer";
    t[12] = "ATDP";
    t[15] = path("PaketAuf.FOR");
    t[16] = path("Ku_Auf.FOR");
    t[17] = path("Ku_Lis.FOR");
    t[18] = path("Brief_Dl.FOR");
    t[19] = path("PaketKar.FOR");
    t[38] = path("Brief_A4.FOR");
    t[39] = path("Brief_A5.FOR");
    t[43] = toAnsi(today);
    t[49] = "com2:9600,n,8,1";
    t[50] = path("Ku_WORD.EXP");
    t[51] = path("Ku_AMI.EXP");
    t[52] = path("Ku_ASCF.EXP");
    t[53] = path("Ku_ASCK.EXP");

    s.settingFlags.fill(0);
    s.settingFlags[1] = 1;
    s.settingFlags[4] = 2;
    s.settingFlags[10] = 1;
    s.settingFlags[11] = 1;
    s.settingFlags[12] = 1;
    s.settingFlags[13] = 2;

    s.labelSettings = {"1", "1", "0", "0", "0", "0", "0", "0", "N", "0", "N"};
    s.firstCustomerNumber = 1.0;
    return s;
}

} // namespace kardeno

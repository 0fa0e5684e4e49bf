// Writes a database for the print benchmarks and for looking at the standard forms:
//     print_bench_data DIR COUNT [--long]
// DIR/Bench.ADR holds COUNT addresses (every fifth a company); DIR/ZEKKarde.CFG holds a sender and the standard
// forms of the source tree. With --long the names, company, street and town have 40 characters.

#include "db/AddressDatabase.h"
#include "db/AddressRecord.h"
#include "platform/CodePage.h"
#include "settings/AppContext.h"
#include "settings/ConfigFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

using namespace kardeno;

namespace {

// Pads the text to exactly length bytes, or cuts it if it is longer. Conversion comes first
// because the limit counts Windows-1252 bytes, where an umlaut is one byte.
QByteArray filled(const QString& start, int length)
{
    QByteArray text = toAnsi(start);
    // The current size is also the position of the next character: each seventh position gets a
    // space, the others a letter chosen by position. "Schulze-Wöllner" has 15 bytes and goes on
    // with "pqrst", a space at position 20, then "v".
    while (text.size() < length)
        text += text.size() % 7 == 6 ? ' ' : char('a' + text.size() % 26);
    return text.left(length);
}

// Builds the record from its index alone, so every run with the same arguments writes the same
// database.
AddressRecord address(int i, bool longFields)
{
    AddressRecord r;
    // Indices 4, 9, 14 and so on are companies, that is customer numbers 5, 10, 15.
    const bool company = i % 5 == 4;
    // For Unicode text only. The results of filled() are already converted and go straight to
    // setField().
    auto set = [&r](AddressRecord::Field f, const QString& text) { r.setField(f, toAnsi(text)); };
    set(AddressRecord::Kundennummer, QString::number(i + 1));
    set(AddressRecord::Kennung, QStringLiteral("Kunde"));
    if (longFields) {
        // Names, company, street and town of 40 characters: what the parcel forms must hold.
        r.setField(AddressRecord::Anrede, company ? "Firma" : "Herrn");
        // Other addresses leave the company field as the new record has it. Companies still get a
        // surname and first name below, so their records carry both.
        if (company)
            r.setField(AddressRecord::Firma, filled(QStringLiteral("Großhandel Wöllner"), 40));
        set(AddressRecord::Vorname, QStringLiteral("Hans-Jürgen"));
        r.setField(AddressRecord::Name, filled(QStringLiteral("Schulze-Wöllner"), 40));
        r.setField(AddressRecord::Strasse, filled(QStringLiteral("Bürgermeister-Smidt-Straße"), 40));
        r.setField(AddressRecord::Plz, "12345");
        r.setField(AddressRecord::Ort, filled(QStringLiteral("Garmisch-Partenkirchen"), 40));
    } else {
        set(AddressRecord::Anrede, company ? QStringLiteral("Firma") : i % 2 ? QStringLiteral("Herrn")
                                                                               : QStringLiteral("Frau"));
        // Salutation and first name both go by the parity of the index, so odd ones are "Herrn"
        // with "Hans" and even ones "Frau" with "Erika". A company keeps the first name of its
        // parity: index 4 is "Firma" with "Erika".
        if (company)
            set(AddressRecord::Firma, QStringLiteral("Kühn & Söhne GmbH"));
        set(AddressRecord::Name, QStringLiteral("Mustermann%1").arg(i));
        set(AddressRecord::Vorname, i % 2 ? QStringLiteral("Hans") : QStringLiteral("Erika"));
        set(AddressRecord::Strasse, QStringLiteral("Hauptstraße %1").arg(i % 200 + 1));
        set(AddressRecord::Plz, QString::number(10000 + i % 89999));
        set(AddressRecord::Ort, QStringLiteral("Musterstadt"));
        set(AddressRecord::Telefon, QStringLiteral("0228 %1").arg(100000 + i));
    }
    r.setSpecialLink(-1);
    r.setMultimediaLink(-1);
    return r;
}

} // namespace

// Returns 2 for missing arguments, 1 when the database cannot be opened and 0 otherwise.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as the first argument, so three entries mean that both DIR and COUNT
    // are present.
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: print_bench_data DIR COUNT [--long]\n");
        return 2;
    }
    const QDir dir(args[1]);
    // Text that is not a number gives 0: the database is then created empty and the settings are
    // still written.
    const int count = args[2].toInt();
    // Looked for among all arguments, but DIR and COUNT are taken by position and so must come
    // first.
    const bool longFields = args.contains(QStringLiteral("--long"));
    // Creates missing parent directories too, and succeeds if the directory exists. If it fails,
    // opening the database below fails as well and ends the program.
    QDir().mkpath(dir.path());

    QFile db(dir.filePath(QStringLiteral("Bench.ADR")));
    if (!db.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    for (int i = 0; i < count; ++i)
        db.write(address(i, longFields).bytes);
    // Flushes the records before the settings are written. fileName() remains valid on a closed
    // file and is used for the paths below.
    db.close();

    AppContext context;
    context.state.programDir = dir.path();
    context.state.databasePath = db.fileName();
    const CompanionPaths companions = deriveCompanionPaths(db.fileName());
    context.state.specialPath = companions.special;
    context.state.multimediaPath = companions.multimedia;
    // The forms directory and the program directory differ here: the defaults are built on the
    // source tree, while programDir is the output directory.
    context.settings = AppSettings::defaults(QStringLiteral(KARDENO_SOURCE_DIR "/forms"), QStringLiteral("05.03.2024"));
    SenderRecord& sender = context.settings.sender;
    auto set = [&sender](SenderRecord::Field f, const QString& text) { sender.setField(f, toAnsi(text)); };
    set(SenderRecord::Name1, QStringLiteral("Muster Bürobedarf GmbH"));
    set(SenderRecord::Name2, QStringLiteral("Inh. Karl Muster"));
    set(SenderRecord::Strasse, QStringLiteral("Königsallee 12"));
    set(SenderRecord::Ort, QStringLiteral("40212 Düsseldorf"));
    set(SenderRecord::Telefon, QStringLiteral("0211 123456"));
    set(SenderRecord::Telefax, QStringLiteral("0211 123457"));
    set(SenderRecord::Bank1, QStringLiteral("Stadtsparkasse Düsseldorf"));
    set(SenderRecord::Blz1, QStringLiteral("30050110"));
    set(SenderRecord::Konto1, QStringLiteral("1234567"));
    // Comes last because it saves what the context holds at this moment; a sender field set
    // afterwards would not reach the file.
    saveSettings(context);
    return 0;
}
